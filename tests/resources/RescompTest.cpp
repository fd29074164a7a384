#include "platform/user/DialogTemplate.h"
#include "platform/user/User.h"
#include "platform/win/MessageBox.h"
#include "tests/platform/win/WinTestSupport.h"

#include <sys/wait.h>

namespace
{
struct RunResult
{
    int nExit;
    std::string strOutput;
};

// Runs the compiler on a manifest in the folder; its standard error is the output. strOptions go first.
RunResult RunCompiler(const CTempFolder& folder, const std::string& strOptions = "")
{
    const std::string strOutputs = strOptions.rfind("--dump", 0) == 0
                                       ? ""
                                       : "' '" + folder.Path("out.cpp") + "' '" + folder.Path("out.cpp.d");
    const std::string strCommand = std::string("'") + ORVELLE_RESCOMP + "' " + strOptions + " '" +
                                   folder.Path("list.rc.txt") + strOutputs + "' 2>'" +
                                   folder.Path("stderr.txt") + "'";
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
        {"kind not compiled yet", "3 CURSOR app.cur\n", nullptr,
         "list.rc.txt:1: resources of type CURSOR are not compiled yet"},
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

namespace
{
// The compiled bytes of one dialog script (manifest "7 DIALOG src.dlg.txt"), through --dump.
std::string DumpDialog(const CTempFolder& folder, const std::string& strScript, const char* pszResource)
{
    WriteWholeFile(folder.Path("list.rc.txt"), "7 DIALOG src.dlg.txt\n");
    WriteWholeFile(folder.Path("src.dlg.txt"), strScript);
    RunResult result = RunCompiler(folder, "--dump '" + folder.Path() + "'");
    EXPECT_EQ(result.nExit, 0) << result.strOutput;
    return std::filesystem::exists(folder.Path(pszResource)) ? ReadWholeFile(folder.Path(pszResource)) : "";
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
    {
        out += static_cast<char>(b);
    }
    return out;
}
} // namespace

// The layout of the extended template, written out by hand: header, font, then each control on its
// double-word boundary, with an atom class, a string class, a text ordinal, NOT and the trailing fields.
TEST(ResourcesCompiler, ADialogScriptBecomesTheExtendedTemplate)
{
    CTempFolder folder;
    const std::string strDialog =
        DumpDialog(folder,
                   "7 DIALOGEX 1, 2, 30, 40\n"
                   "STYLE WS_POPUP\n"
                   "CAPTION \"Hi\"\n"
                   "FONT 8, \"A\"\n"
                   "BEGIN\n"
                   "    LTEXT \"&X\", IDC_STATIC, 1, 2, 3, 4\n"
                   "    CONTROL 5, 100, \"My\", NOT WS_VISIBLE | 0x7, -1, -2, 3, 4, "
                   "WS_EX_CLIENTEDGE, 9\n"
                   "END\n",
                   "5-7");
    const std::string strExpected = Bytes({
        0x01, 0x00, 0xFF, 0xFF,                         // version 1, signature
        0x00, 0x00, 0x00, 0x00,                         // help ID
        0x00, 0x00, 0x00, 0x00,                         // extended style
        0x40, 0x00, 0x00, 0x80,                         // WS_POPUP | DS_SETFONT (added by FONT)
        0x02, 0x00,                                     // two controls
        0x01, 0x00, 0x02, 0x00, 0x1E, 0x00, 0x28, 0x00, // 1, 2, 30, 40
        0x00, 0x00, 0x00, 0x00,                         // no menu, the dialog class
        'H',  0x00, 'i',  0x00, 0x00, 0x00,             // caption
        0x08, 0x00, 0x00, 0x00, 0x00, 0x01,             // 8 points, weight 0, not italic, DEFAULT_CHARSET
        'A',  0x00, 0x00, 0x00,                         // face
        0x00, 0x00,                                     // to the double word
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // help ID, extended style
        0x00, 0x00, 0x02, 0x50,                         // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, //
        0xFF, 0xFF, 0xFF, 0xFF,                         // IDC_STATIC
        0xFF, 0xFF, 0x82, 0x00,                         // Static
        '&',  0x00, 'X',  0x00, 0x00, 0x00,             //
        0x00, 0x00,                                     // no creation data
        0x09, 0x00, 0x00, 0x00,                         // help ID 9
        0x00, 0x02, 0x00, 0x00,                         // WS_EX_CLIENTEDGE
        0x07, 0x00, 0x00, 0x40,                         // WS_CHILD | 7
        0xFF, 0xFF, 0xFE, 0xFF, 0x03, 0x00, 0x04, 0x00, // -1, -2, 3, 4
        0x64, 0x00, 0x00, 0x00,                         // 100
        'M',  0x00, 'y',  0x00, 0x00, 0x00,             // class "My"
        0xFF, 0xFF, 0x05, 0x00,                         // text: ordinal 5
        0x00, 0x00,                                     //
    });
    EXPECT_EQ(strDialog, strExpected);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("240-7"))) << "no DLGINIT block, no resource";
}

// Each shorthand's default style, what a written style adds or NOT removes, and the standard classes named
// in CONTROL (unquoted or in any case) turning into atoms.
TEST(ResourcesCompiler, ShorthandsHaveTheResourceCompilersDefaults)
{
    static const struct
    {
        const char* pszStatement;
        unsigned nStyle;
        unsigned nAtom;
    } kCases[] = {
        {"LTEXT \"t\", 1, 0, 0, 1, 1", 0x50020000, 0x82},
        {"RTEXT \"t\", 1, 0, 0, 1, 1", 0x50020002, 0x82},
        {"CTEXT \"t\", 1, 0, 0, 1, 1", 0x50020001, 0x82},
        {"PUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010000, 0x80},
        {"DEFPUSHBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010001, 0x80},
        {"GROUPBOX \"t\", 1, 0, 0, 1, 1", 0x50000007, 0x80},
        {"CHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010002, 0x80},
        {"AUTOCHECKBOX \"t\", 1, 0, 0, 1, 1", 0x50010003, 0x80},
        {"RADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010004, 0x80},
        {"AUTORADIOBUTTON \"t\", 1, 0, 0, 1, 1", 0x50010009, 0x80},
        {"EDITTEXT 1, 0, 0, 1, 1", 0x50810000, 0x81},
        {"EDITTEXT 1, 0, 0, 1, 1, ES_PASSWORD | NOT WS_BORDER", 0x50010020, 0x81},
        {"COMBOBOX 1, 0, 0, 1, 1", 0x50010001, 0x85},
        {"COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWNLIST | WS_VSCROLL", 0x50210003, 0x85},
        {"COMBOBOX 1, 0, 0, 1, 1, CBS_DROPDOWN | CBS_AUTOHSCROLL", 0x50010042, 0x85},
        {"COMBOBOX 1, 0, 0, 1, 1, WS_VSCROLL", 0x50210001, 0x85},
        {"LISTBOX 1, 0, 0, 1, 1", 0x50800001, 0x83},
        {"SCROLLBAR 1, 0, 0, 1, 1, SBS_SIZEGRIP", 0x50000010, 0x84},
        {"LTEXT \"t\", 1, 0, 0, 1, 1, NOT WS_VISIBLE | WS_DISABLED", 0x48020000, 0x82},
        {"CONTROL \"t\", 1, \"button\", BS_AUTORADIOBUTTON, 0, 0, 1, 1", 0x50000009, 0x80},
        {"CONTROL \"t\", 1, ComboBox, 3, 0, 0, 1, 1", 0x50000003, 0x85},
    };
    for (const auto& c : kCases)
    {
        CTempFolder folder;
        const std::string strDialog = DumpDialog(
            folder, std::string("DIALOGEX 0, 0, 10, 10\nBEGIN\n") + c.pszStatement + "\nEND\n", "5-7");
        ASSERT_GE(strDialog.size(), 60u) << c.pszStatement;
        // No font and an empty caption: the header is 32 bytes; the control's style is at 32 + 8, its class
        // at 56.
        auto dword = [&](size_t n)
        {
            return static_cast<unsigned>(static_cast<unsigned char>(strDialog[n])) |
                   static_cast<unsigned>(static_cast<unsigned char>(strDialog[n + 1])) << 8 |
                   static_cast<unsigned>(static_cast<unsigned char>(strDialog[n + 2])) << 16 |
                   static_cast<unsigned>(static_cast<unsigned char>(strDialog[n + 3])) << 24;
        };
        EXPECT_EQ(dword(12), 0x80880000u) << c.pszStatement << ": the dialog's default style";
        EXPECT_EQ(dword(40), c.nStyle) << c.pszStatement;
        EXPECT_EQ(dword(56), 0xFFFFu | (c.nAtom << 16)) << c.pszStatement;
    }
}

TEST(ResourcesCompiler, DialogInitBlocksBecomeTheInitialListResource)
{
    CTempFolder folder;
    const std::string strInit = DumpDialog(folder,
                                           "DIALOGEX 0, 0, 10, 10\n"
                                           "BEGIN\n"
                                           "    COMBOBOX 300, 0, 0, 1, 1\n"
                                           "    LISTBOX 301, 0, 0, 1, 1\n"
                                           "END\n"
                                           "DLGINIT\n"
                                           "BEGIN\n"
                                           "    300, \"a\", \"\"\n"
                                           "    301, \"caf\xc3\xa9\"\n"
                                           "END\n",
                                           "240-7");
    EXPECT_EQ(strInit,
              Bytes({
                  0x2C, 0x01, 0x03, 0x04, 0x02, 0x00, 0x00, 0x00, 'a',  0x00, // 300, CB_ADDSTRING, "a"
                  0x2C, 0x01, 0x03, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00,       // 300, the empty entry
                  0x2D, 0x01, 0x01, 0x04, 0x05, 0x00, 0x00, 0x00,             // 301, LB_ADDSTRING
                  'c',  'a',  'f',  0xE9, 0x00,                               // Windows-1252 text
                  0x00, 0x00,                                                 // the end
              }));
}

// A header's #define lines name IDs (its C++ is passed over), macros nest, and the header goes into the
// depfile so that editing it compiles the dialog again.
TEST(ResourcesCompiler, DialogScriptsUseTheModulesHeaders)
{
    CTempFolder folder;
    std::filesystem::create_directories(folder.Path("inc/ui"));
    WriteWholeFile(folder.Path("inc/ui/Ids.h"), "#pragma once\n"
                                                "// the IDs\n"
                                                "#define IDD_TEST 7\n"
                                                "#define IDC_BASE 1000\n"
                                                "#define IDC_NAME (IDC_BASE + 5) /* 1005 */\n"
                                                "#define CAPTION_TEXT \"From the header\"\n"
                                                "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
                                                "inline int Twice(int n) { return n * 2; }\n");
    WriteWholeFile(folder.Path("list.rc.txt"), "7 DIALOG src.dlg.txt\n");
    WriteWholeFile(folder.Path("src.dlg.txt"), "#include \"ui/Ids.h\"\n"
                                               "IDD_TEST DIALOGEX 0, 0, 10, 10\n"
                                               "CAPTION CAPTION_TEXT\n"
                                               "BEGIN\n"
                                               "    EDITTEXT IDC_NAME, 0, 0, 1, 1\n"
                                               "END\n");
    RunResult result = RunCompiler(folder, "-I '" + folder.Path("inc") + "'");
    ASSERT_EQ(result.nExit, 0) << result.strOutput;
    EXPECT_NE(ReadWholeFile(folder.Path("out.cpp.d")).find(folder.Path("inc") + "/ui/Ids.h"),
              std::string::npos);
    const std::string strCode = ReadWholeFile(folder.Path("out.cpp"));
    EXPECT_NE(strCode.find("{{5, nullptr}, {7, nullptr}, kResource0,"), std::string::npos) << strCode;
    // 1005 = 0x03ED, in the control's ID field.
    EXPECT_NE(strCode.find("0xed,0x03,0x00,0x00,0xff,0xff,0x81,0x00"), std::string::npos) << strCode;
    // "From the header", in UTF-16.
    EXPECT_NE(strCode.find("0x46,0x00,0x72,0x00,0x6f,0x00,0x6d,0x00"), std::string::npos) << strCode;
}

TEST(ResourcesCompiler, DialogScriptErrorsNameTheLineAndTheReason)
{
    static const struct
    {
        const char* pszName;
        const char* pszScript;
        const char* pszExpected;
    } kCases[] = {
        {"unknown statement", "DIALOGEX 0,0,1,1\nBEGIN\n  BUTTONX 1, 0,0,1,1\nEND\n",
         "src.dlg.txt:3: unknown control statement BUTTONX"},
        {"unknown style name", "DIALOGEX 0,0,1,1\nSTYLE WS_POPUP | WS_NOPE\nBEGIN\nEND\n",
         "src.dlg.txt:2: unknown name WS_NOPE"},
        {"coordinate out of range", "DIALOGEX 0,0,40000,1\nBEGIN\nEND\n",
         "src.dlg.txt:1: the width 40000 is not between -32768 and 32767"},
        {"missing comma", "DIALOGEX 0,0,1,1\nBEGIN\n  EDITTEXT 1 0,0,1,1\nEND\n",
         "src.dlg.txt:3: expected ',' after the control ID"},
        {"no END", "DIALOGEX 0,0,1,1\nBEGIN\n  EDITTEXT 1, 0,0,1,1\n",
         "the dialog's control list has no END"},
        {"set font without FONT", "DIALOGEX 0,0,1,1\nSTYLE DS_SHELLFONT\nBEGIN\nEND\n",
         "there is no FONT statement"},
        {"name of another dialog", "8 DIALOGEX 0,0,1,1\nBEGIN\nEND\n",
         "src.dlg.txt:1: the dialog's name is not 7, the manifest's"},
        {"classic form", "7 DIALOG 0,0,1,1\nBEGIN\nEND\n", "write the dialog as DIALOGEX"},
        {"string not closed", "DIALOGEX 0,0,1,1\nCAPTION \"Hi\nBEGIN\nEND\n",
         "src.dlg.txt:2: a string is not closed on its line"},
        {"not UTF-8", "DIALOGEX 0,0,1,1\nCAPTION \"\xff\"\nBEGIN\nEND\n",
         "src.dlg.txt:2: a string is not valid UTF-8"},
        {"stated twice", "DIALOGEX 0,0,1,1\nCAPTION \"a\"\nCAPTION \"b\"\nBEGIN\nEND\n",
         "src.dlg.txt:3: CAPTION is given twice"},
        {"text after the dialog", "DIALOGEX 0,0,1,1\nBEGIN\nEND\nEND\n",
         "src.dlg.txt:4: unexpected text after"},
        {"missing include", "#include \"nowhere.h\"\nDIALOGEX 0,0,1,1\nBEGIN\nEND\n",
         "src.dlg.txt:1: cannot find the included file nowhere.h"},
        {"conditional", "#ifdef X\nDIALOGEX 0,0,1,1\nBEGIN\nEND\n",
         "src.dlg.txt:1: #ifdef is not supported in a resource script"},
        {"comment not closed", "DIALOGEX 0,0,1,1 /* here\nBEGIN\nEND\n",
         "src.dlg.txt:1: a comment is not closed"},
        {"empty class", "DIALOGEX 0,0,1,1\nBEGIN\n CONTROL \"\", 1, \"\", 0, 0,0,1,1\nEND\n",
         "src.dlg.txt:3: a control's class name is empty"},
        {"entries for an edit",
         "DIALOGEX 0,0,1,1\nBEGIN\n EDITTEXT 5, 0,0,1,1\nEND\nDLGINIT\nBEGIN\n 5, \"x\"\nEND\n",
         "src.dlg.txt:7: DLGINIT entries are for a combo box or list box of the dialog; 5 is not one"},
        {"entry outside Windows-1252",
         "DIALOGEX 0,0,1,1\nBEGIN\n COMBOBOX 5, 0,0,1,1\nEND\nDLGINIT\nBEGIN\n 5, \"\xd0\xb6\"\nEND\n",
         "src.dlg.txt:7: the entry cannot be written in Windows-1252"},
    };
    for (const auto& c : kCases)
    {
        CTempFolder folder;
        WriteWholeFile(folder.Path("list.rc.txt"), "7 DIALOG src.dlg.txt\n");
        WriteWholeFile(folder.Path("src.dlg.txt"), c.pszScript);
        RunResult result = RunCompiler(folder);
        EXPECT_EQ(result.nExit, 1) << c.pszName;
        EXPECT_NE(result.strOutput.find(c.pszExpected), std::string::npos)
            << c.pszName << ": " << result.strOutput;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.cpp"))) << c.pszName;
    }
}

// The names a script may use have the values the platform's headers give them (for the headers there are;
// the controls' and common controls' headers join as they come).
TEST(ResourcesCompiler, TheScriptsNamesHaveThePlatformsValues)
{
#define NAMED(name)                                                                                          \
    {                                                                                                        \
#name, static_cast < DWORD>(name)                                                                    \
    }
    static const struct
    {
        const char* pszName;
        DWORD dwValue;
    } kNames[] = {
        NAMED(WS_OVERLAPPED),
        NAMED(WS_POPUP),
        NAMED(WS_CHILD),
        NAMED(WS_MINIMIZE),
        NAMED(WS_VISIBLE),
        NAMED(WS_DISABLED),
        NAMED(WS_CLIPSIBLINGS),
        NAMED(WS_CLIPCHILDREN),
        NAMED(WS_MAXIMIZE),
        NAMED(WS_CAPTION),
        NAMED(WS_BORDER),
        NAMED(WS_DLGFRAME),
        NAMED(WS_VSCROLL),
        NAMED(WS_HSCROLL),
        NAMED(WS_SYSMENU),
        NAMED(WS_THICKFRAME),
        NAMED(WS_GROUP),
        NAMED(WS_TABSTOP),
        NAMED(WS_MINIMIZEBOX),
        NAMED(WS_MAXIMIZEBOX),
        NAMED(WS_OVERLAPPEDWINDOW),
        NAMED(WS_POPUPWINDOW),
        NAMED(WS_CHILDWINDOW),
        NAMED(WS_EX_DLGMODALFRAME),
        NAMED(WS_EX_NOPARENTNOTIFY),
        NAMED(WS_EX_TOPMOST),
        NAMED(WS_EX_ACCEPTFILES),
        NAMED(WS_EX_TRANSPARENT),
        NAMED(WS_EX_MDICHILD),
        NAMED(WS_EX_TOOLWINDOW),
        NAMED(WS_EX_WINDOWEDGE),
        NAMED(WS_EX_CLIENTEDGE),
        NAMED(WS_EX_CONTEXTHELP),
        NAMED(WS_EX_RIGHT),
        NAMED(WS_EX_LEFT),
        NAMED(WS_EX_RTLREADING),
        NAMED(WS_EX_LTRREADING),
        NAMED(WS_EX_LEFTSCROLLBAR),
        NAMED(WS_EX_RIGHTSCROLLBAR),
        NAMED(WS_EX_CONTROLPARENT),
        NAMED(WS_EX_STATICEDGE),
        NAMED(WS_EX_APPWINDOW),
        NAMED(WS_EX_LAYERED),
        NAMED(WS_EX_NOINHERITLAYOUT),
        NAMED(WS_EX_LAYOUTRTL),
        NAMED(WS_EX_COMPOSITED),
        NAMED(WS_EX_NOACTIVATE),
        NAMED(WS_EX_OVERLAPPEDWINDOW),
        NAMED(WS_EX_PALETTEWINDOW),
        NAMED(DS_ABSALIGN),
        NAMED(DS_SYSMODAL),
        NAMED(DS_3DLOOK),
        NAMED(DS_FIXEDSYS),
        NAMED(DS_NOFAILCREATE),
        NAMED(DS_LOCALEDIT),
        NAMED(DS_SETFONT),
        NAMED(DS_MODALFRAME),
        NAMED(DS_NOIDLEMSG),
        NAMED(DS_SETFOREGROUND),
        NAMED(DS_CONTROL),
        NAMED(DS_CENTER),
        NAMED(DS_CENTERMOUSE),
        NAMED(DS_CONTEXTHELP),
        NAMED(DS_USEPIXELS),
        NAMED(DS_SHELLFONT),
        NAMED(SS_LEFT),
        NAMED(SS_CENTER),
        NAMED(SS_RIGHT),
        NAMED(SS_ICON),
        NAMED(SS_BLACKRECT),
        NAMED(SS_GRAYRECT),
        NAMED(SS_WHITERECT),
        NAMED(SS_BLACKFRAME),
        NAMED(SS_GRAYFRAME),
        NAMED(SS_WHITEFRAME),
        NAMED(SS_USERITEM),
        NAMED(SS_SIMPLE),
        NAMED(SS_LEFTNOWORDWRAP),
        NAMED(SS_OWNERDRAW),
        NAMED(SS_BITMAP),
        NAMED(SS_ENHMETAFILE),
        NAMED(SS_ETCHEDHORZ),
        NAMED(SS_ETCHEDVERT),
        NAMED(SS_ETCHEDFRAME),
        NAMED(SS_TYPEMASK),
        NAMED(SS_REALSIZECONTROL),
        NAMED(SS_NOPREFIX),
        NAMED(SS_NOTIFY),
        NAMED(SS_CENTERIMAGE),
        NAMED(SS_RIGHTJUST),
        NAMED(SS_REALSIZEIMAGE),
        NAMED(SS_SUNKEN),
        NAMED(SS_EDITCONTROL),
        NAMED(SS_ENDELLIPSIS),
        NAMED(SS_PATHELLIPSIS),
        NAMED(SS_WORDELLIPSIS),
        NAMED(SS_ELLIPSISMASK),
        NAMED(IDOK),
        NAMED(IDCANCEL),
        NAMED(IDABORT),
        NAMED(IDRETRY),
        NAMED(IDIGNORE),
        NAMED(IDYES),
        NAMED(IDNO),
    };
#undef NAMED
    std::string strScript = "DIALOGEX 0, 0, 10, 10\nBEGIN\n";
    for (const auto& name : kNames)
    {
        strScript += std::string("    CONTROL \"\", 1, \"X\", 0, 0, 0, 1, 1, ") + name.pszName + "\n";
    }
    CTempFolder folder;
    const std::string strDialog = DumpDialog(folder, strScript + "END\n", "5-7");
    orvelle::user::DialogTemplate dialog;
    ASSERT_TRUE(orvelle::user::ParseDialogTemplate(strDialog.data(), strDialog.size(), dialog));
    ASSERT_EQ(dialog.items.size(), std::size(kNames));
    for (size_t i = 0; i < std::size(kNames); ++i)
    {
        EXPECT_EQ(dialog.items[i].dwExStyle, kNames[i].dwValue) << kNames[i].pszName;
    }
}

TEST(ResourcesCompiler, AnIconGroupNamesItsPngImagesBySizeAndId)
{
    CTempFolder folder;
    // A PNG file's signature and header chunk: what the compiler reads of it (the width, height, depth and
    // colour type).
    auto png = [](unsigned char nSize, unsigned char nColorType) {
        std::string str("\x89PNG\r\n\x1a\n", 8);
        str += std::string("\0\0\0\x0dIHDR", 8);
        str += std::string("\0\0\0", 3) + static_cast<char>(nSize) + std::string("\0\0\0", 3) +
               static_cast<char>(nSize);
        str += std::string(1, '\x08') + static_cast<char>(nColorType) + std::string("\0\0\0", 3);
        return str + std::string("\0\0\0\0", 4);
    };
    WriteWholeFile(folder.Path("a-16.png"), png(16, 6));
    WriteWholeFile(folder.Path("a-32.png"), png(32, 2));
    WriteWholeFile(folder.Path("a.icon.txt"), "# two sizes\na-16.png\n\na-32.png\n");
    WriteWholeFile(folder.Path("b.icon.txt"), "a-16.png\n");
    WriteWholeFile(folder.Path("list.rc.txt"), "7 ICON a.icon.txt\nNAMED ICON b.icon.txt\n");
    ASSERT_EQ(RunCompiler(folder, "--dump '" + folder.Path("") + "'").nExit, 0);
    const std::string strGroup = ReadWholeFile(folder.Path("14-7"));
    const std::string strExpected = std::string("\0\0\x01\0\x02\0", 6) +
                                    std::string("\x10\x10\0\0\x01\0\x20\0\x21\0\0\0\x01\0", 14) +
                                    std::string("\x20\x20\0\0\x01\0\x18\0\x21\0\0\0\x02\0", 14);
    EXPECT_EQ(strGroup, strExpected);
    EXPECT_EQ(ReadWholeFile(folder.Path("3-1")), png(16, 6)) << "the image is the PNG file as it is";
    EXPECT_EQ(ReadWholeFile(folder.Path("3-3")), png(16, 6)) << "the next group's images go on numbering";
    EXPECT_EQ(ReadWholeFile(folder.Path("14-NAMED")).size(), 20u);

    static const struct
    {
        const char* pszList;
        const char* pszExpected;
    } kBad[] = {{"# nothing\n", "a.icon.txt: an icon group lists at least one PNG file"},
                {"a.icon.txt\n", "a.icon.txt:1: a.icon.txt: not a PNG file"},
                {"a-16.png\na-16.png\n", "a.icon.txt:2: the group has an image of 16x16 already"},
                {"missing.png\n", "a.icon.txt:1: cannot open"}};
    for (const auto& c : kBad)
    {
        WriteWholeFile(folder.Path("a.icon.txt"), c.pszList);
        WriteWholeFile(folder.Path("list.rc.txt"), "7 ICON a.icon.txt\n");
        const RunResult result = RunCompiler(folder);
        EXPECT_EQ(result.nExit, 1) << c.pszList;
        EXPECT_NE(result.strOutput.find(c.pszExpected), std::string::npos) << c.pszList << result.strOutput;
    }
}
