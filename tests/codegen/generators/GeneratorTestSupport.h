// Shared by the generators' tests: running the real interpreters (node, php) on generated text, with the
// CString printer of the base layer's tests and the temporary folders and files of tests/support.
#pragma once

#include "platform/base/Afx.h"
#include "tests/platform/base/TestSupport.h" // CString in failure messages
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <vector>

inline CString U8(const std::string& text)
{
    return CString::FromUtf8(text);
}

// Text written with LF line ends, as generators write it: with CR LF.
inline CString Crlf(const CString& strText)
{
    CString str(strText);
    str.Replace(u"\n", u"\r\n");
    return str;
}

// A page fragment that the plug-in's browser tests serve (tests/assets/fixtures/), with CR LF line ends as
// the module generates it; empty when the file is missing.
inline CString BrowserFixture(const std::string& strName)
{
    return Crlf(U8(ReadWholeFile(std::string(ORVELLE_SOURCE_DIR) + "/tests/assets/fixtures/" + strName)));
}

// One argument for /bin/sh, quoted so that it stays one word whatever it holds.
inline std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

struct COMMAND_RESULT
{
    int nExitCode;         // -1 when the command could not be run or did not exit normally
    std::string strOutput; // standard output and standard error together
};

inline COMMAND_RESULT RunCommand(const std::string& strCommand)
{
    COMMAND_RESULT result{-1, std::string()};
    FILE* pipe = popen((strCommand + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.strOutput.append(buffer, n);
    const int nStatus = pclose(pipe);
    if (nStatus != -1 && WIFEXITED(nStatus))
        result.nExitCode = WEXITSTATUS(nStatus);
    return result;
}

// One piece of a generated text and what stands there instead in another.
struct TEXT_CHANGE
{
    CString strOld;
    CString strNew;
};

// The text with each piece replaced. A piece that does not stand in the text exactly once fails the
// test, so that comparing a whole text with this one says exactly where and how the two differ.
inline CString WithChanges(const CString& strText, std::initializer_list<TEXT_CHANGE> changes)
{
    std::u16string text(strText.GetView());
    for (const TEXT_CHANGE& change : changes)
    {
        const std::u16string_view old = change.strOld.GetView();
        const std::size_t nAt = text.find(old);
        if (nAt == std::u16string::npos || text.find(old, nAt + 1) != std::u16string::npos)
        {
            ADD_FAILURE() << "\"" << change.strOld.ToUtf8() << "\" does not stand exactly once in the text";
            continue;
        }
        text.replace(nAt, old.size(), change.strNew.GetView());
    }
    return CString(std::move(text));
}

inline bool HasProgram(const std::string& strName)
{
    return RunCommand("command -v " + ShellQuote(strName)).nExitCode == 0;
}

// A JSON string literal of the text, for handing values to node or php: quotes, backslashes and control
// characters escaped, every other character as UTF-8.
inline std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    char sz[8];
    for (unsigned char c : utf8)
    {
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20)
                {
                    std::snprintf(sz, sizeof(sz), "\\u%04X", c);
                    out += sz;
                }
                else
                {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Values that break code written around them unless they are escaped for it. None holds "|" or ",",
// which separate event fields and list items, and none begins or ends with white space, which the
// name lists trim.
inline const std::vector<std::string>& HostileValues()
{
    static const std::vector<std::string> kValues = {
        "it's",
        "back\\slash\\",
        "\"double\"",
        "cr\rlf\nend",
        "</script><script>alert(1)</script>",
        "</SCRIPT >",
        "<?php echo 'x'; ?>",
        "?> after",
        "<!-- comment -->",
        "line\u2028sep\u2029end",
        "Zo\u00EB \u00DCn\u00EFc\u00F8d\u00E9",
        "emoji \U0001F600\U0001F389",
        "$var {$x} ${y} `tick`",
        "tab\tin",
        "\\'",
        "'\\",
        "\x01ctl\x1F",
    };
    return kValues;
}

inline std::string JsonStrings(const std::vector<std::string>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + JsonString(values[i]);
    return out + "]";
}

inline std::string Join(const std::vector<std::string>& values, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? separator : "") + values[i];
    return out;
}

// Where a generated text would end the script element it is written into, or open a PHP block.
inline std::string PageBreakingSequence(const std::string& text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* pszSequence : {"</script", "<?", "<!--"})
    {
        if (lower.find(pszSequence) != std::string::npos)
            return pszSequence;
    }
    return std::string();
}

inline std::string CaptureScript()
{
    return std::string(ORVELLE_SOURCE_DIR) + "/tests/codegen/generators/capture-call.cjs";
}
