#include "tests/platform/win/WinTestSupport.h"

#include <sys/wait.h>

namespace
{
struct RunResult
{
    int nExit;
    std::string strOutput;
};

// Runs the compiler on a manifest in the folder; its standard error is the output.
RunResult RunCompiler(const CTempFolder& folder)
{
    const std::string strCommand = std::string("'") + ORVELLE_RESCOMP + "' '" + folder.Path("list.rc.txt") +
                                   "' '" + folder.Path("out.cpp") + "' '" + folder.Path("out.cpp.d") +
                                   "' 2>'" + folder.Path("stderr.txt") + "'";
    int nStatus = std::system(strCommand.c_str());
    return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadWholeFile(folder.Path("stderr.txt"))};
}
} // namespace

TEST(ResourcesCompiler, BadInputFailsWithTheFileLineAndReasonAndWritesNothing)
{
    static const struct
    {
        const char* pszName;
        const char* pszManifest;
        const char* pszSource; // written as pic.bitmap.txt when set
        const char* pszExpected;
    } kCases[] = {
        {"missing source file", "1 BITMAP pic.bitmap.txt\nNAME JS missing.min.js\n",
         "size 1 1\ncolour a 000000\npixels\na\n", "list.rc.txt:2: resource NAME of type JS: cannot open "},
        {"two fields", "32752 BITMAP\n", nullptr, "list.rc.txt:1: a resource is written as NAME TYPE SOURCE"},
        {"listed twice ignoring case", "a JS x.js\nA js x.js\n", nullptr,
         "list.rc.txt:2: js A is listed twice"},
        {"kind not compiled yet", "32749 DIALOG general.dlg.txt\n", nullptr,
         "list.rc.txt:1: resources of type DIALOG are not compiled yet"},
        {"row too short", "1 BITMAP pic.bitmap.txt\n", "size 2 2\ncolour a 000000\npixels\naa\na\n",
         "pic.bitmap.txt:5: a row has 2 pixels, this one 1"},
        {"character without colour", "1 BITMAP pic.bitmap.txt\n", "size 1 1\ncolour a 000000\npixels\nb\n",
         "pic.bitmap.txt:4: the character 'b' has no colour"},
        {"rows missing", "1 BITMAP pic.bitmap.txt\n", "size 1 2\ncolour a 000000\npixels\na\n",
         "pic.bitmap.txt: the picture has 1 rows of 2"},
        {"bad version number", "1 VERSIONINFO pic.bitmap.txt\n", "[fixed]\nFileVersion = 1.0.70000.0\n",
         "pic.bitmap.txt:2: \"70000\" is not a number from 0 to 65535"},
    };
    for (const auto& c : kCases)
    {
        CTempFolder folder;
        WriteWholeFile(folder.Path("list.rc.txt"), c.pszManifest);
        WriteWholeFile(folder.Path("x.js"), "x");
        if (c.pszSource)
        {
            WriteWholeFile(folder.Path("pic.bitmap.txt"), c.pszSource);
        }
        RunResult result = RunCompiler(folder);
        EXPECT_EQ(result.nExit, 1) << c.pszName;
        EXPECT_NE(result.strOutput.find(c.pszExpected), std::string::npos)
            << c.pszName << ": " << result.strOutput;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.cpp"))) << c.pszName;
    }
}

TEST(ResourcesCompiler, TheDepfileNamesEverySource)
{
    CTempFolder folder;
    WriteWholeFile(folder.Path("list.rc.txt"),
                   "# two resources\nHELLO TXT \"hello world.txt\"\n7 RCDATA seven.bin\n");
    WriteWholeFile(folder.Path("hello world.txt"), "hi");
    WriteWholeFile(folder.Path("seven.bin"), "7");
    RunResult result = RunCompiler(folder);
    ASSERT_EQ(result.nExit, 0) << result.strOutput;
    EXPECT_EQ(ReadWholeFile(folder.Path("out.cpp.d")), folder.Path("out.cpp") + ": \\\n  " + folder.Path() +
                                                           "/hello\\ world.txt \\\n  " + folder.Path() +
                                                           "/seven.bin\n");
    const std::string strCode = ReadWholeFile(folder.Path("out.cpp"));
    EXPECT_NE(strCode.find("{{0, u\"TXT\"}, {0, u\"HELLO\"}, kResource0, 2}"), std::string::npos) << strCode;
    EXPECT_NE(strCode.find("{{10, nullptr}, {7, nullptr}, kResource1, 1}"), std::string::npos) << strCode;
}
