#include "platform/user/DialogTemplate.h"

#include "platform/win/Windows.h"
#include "tests/platform/user/UserTestIds.h"
#include "tools/rescomp/Bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orvelle::user::DialogInitEntry;
using orvelle::user::DialogTemplate;
using orvelle::user::ParseDialogInit;
using orvelle::user::ParseDialogTemplate;
using orvelle::user::TemplateError;
using orvelle::user::TemplateErrorText;
using orvelle::user::TemplateName;

namespace
{
std::vector<BYTE> ResourceBytes(int nId, LPCWSTR pszType)
{
    HRSRC hResource = FindResourceW(nullptr, MAKEINTRESOURCEW(nId), pszType);
    EXPECT_NE(hResource, nullptr) << nId;
    if (!hResource)
    {
        return {};
    }
    const BYTE* pData = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    return std::vector<BYTE>(pData, pData + SizeofResource(nullptr, hResource));
}

TemplateName Atom(WORD wAtom)
{
    return {true, wAtom, {}};
}

TemplateName Text(const char16_t* psz)
{
    return {false, 0, psz};
}

std::vector<BYTE> Ansi(const char* psz)
{
    return std::vector<BYTE>(psz, psz + std::char_traits<char>::length(psz) + 1);
}

void String(rescomp::CBytes& out, const char16_t* psz)
{
    for (; *psz; ++psz)
    {
        out.Word(*psz);
    }
    out.Word(0);
}

// A small extended template with one push button, "Go", and cbExtra bytes of creation data; the offsets of
// the fields the damage cases change.
struct SmallTemplate
{
    std::vector<unsigned char> bytes;
    size_t nCount = 0;
    size_t nClass = 0;
    size_t nText = 0;
    size_t nExtra = 0;
};

SmallTemplate MakeSmall(unsigned cbExtra)
{
    rescomp::CBytes out;
    SmallTemplate small;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);
    out.Dword(0);
    out.Dword(0x80000000); // WS_POPUP
    small.nCount = out.Size();
    out.Word(1);
    for (int i = 0; i < 4; ++i)
    {
        out.Word(10);
    }
    out.Word(0);
    out.Word(0);
    String(out, u"T");
    out.Align4();
    out.Dword(0);
    out.Dword(0);
    out.Dword(0x50010000);
    for (int i = 0; i < 4; ++i)
    {
        out.Word(5);
    }
    out.Dword(1);
    small.nClass = out.Size();
    out.Word(0xFFFF);
    out.Word(0x80);
    small.nText = out.Size();
    String(out, u"Go");
    small.nExtra = out.Size();
    out.Word(cbExtra);
    for (unsigned i = 0; i < cbExtra; ++i)
    {
        out.Byte(i);
    }
    small.bytes = out.Take();
    return small;
}

void PatchWord(std::vector<unsigned char>& bytes, size_t nOffset, unsigned value)
{
    bytes[nOffset] = static_cast<unsigned char>(value & 0xFF);
    bytes[nOffset + 1] = static_cast<unsigned char>(value >> 8);
}
} // namespace

// The resource compiler's output, read back by the reader: every field of the header and of each control.
TEST(UserDialogTemplate, ACompiledTemplateReadsBackAsItsScriptSays)
{
    const std::vector<BYTE> bytes = ResourceBytes(IDD_EVERY_CONTROL, RT_DIALOG);
    DialogTemplate dialog;
    auto result = ParseDialogTemplate(bytes.data(), bytes.size(), dialog);
    ASSERT_TRUE(result) << TemplateErrorText(result.error) << " at " << result.nOffset;
    EXPECT_TRUE(dialog.bExtended);
    EXPECT_EQ(dialog.dwStyle, 0x80C800C0u); // DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    EXPECT_EQ(dialog.dwExStyle, 0x00010000u);
    EXPECT_EQ(dialog.dwHelpId, 0u);
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
              (std::vector<int>{10, 20, 250, 160}));
    EXPECT_EQ(dialog.menu, TemplateName());
    EXPECT_EQ(dialog.windowClass, TemplateName());
    EXPECT_EQ(dialog.strTitle, u"Every Control");
    EXPECT_TRUE(dialog.bHasFont);
    EXPECT_EQ(dialog.wPointSize, 8);
    EXPECT_EQ(dialog.wWeight, 400);
    EXPECT_EQ(dialog.bItalic, 0);
    EXPECT_EQ(dialog.bCharSet, 1);
    EXPECT_EQ(dialog.strFace, u"MS Shell Dlg");

    static const struct
    {
        TemplateName windowClass;
        TemplateName text;
        DWORD dwId;
        DWORD dwStyle;
        DWORD dwExStyle;
        int x, y, cx, cy;
    } kItems[] = {
        {Atom(0x82), Text(u"&Name:"), 0xFFFFFFFF, 0x50020000, 0, 7, 9, 40, 8},
        {Atom(0x81), Text(u""), IDC_NAME, 0x50810080, 0, 50, 7, 120, 12},
        {Atom(0x82), Text(u"&Kind:"), 0xFFFFFFFF, 0x50020002, 0, 7, 25, 40, 8},
        {Atom(0x85), Text(u""), IDC_KIND, 0x50210003, 0, 50, 23, 120, 60},
        {Atom(0x82), Text(u"Notes"), 0xFFFFFFFF, 0x50000001, 0, 7, 41, 40, 8},
        {Atom(0x83), Text(u""), IDC_NOTES, 0x50A10101, 0, 50, 39, 120, 30},
        {Atom(0x80), Text(u"Style"), 0xFFFFFFFF, 0x50000007, 0, 7, 72, 163, 40},
        {Atom(0x80), Text(u"&Bold"), IDC_BOLD, 0x50030003, 0, 14, 84, 60, 10},
        {Atom(0x80), Text(u"&Italic"), IDC_ITALIC, 0x50010002, 0, 80, 84, 60, 10},
        {Atom(0x80), Text(u"&Left"), IDC_LEFT, 0x50030009, 0, 14, 97, 60, 10},
        {Atom(0x80), Text(u"&Right"), IDC_RIGHT, 0x50010004, 0, 80, 97, 60, 10},
        {Atom(0x84), Text(u""), IDC_SCROLL, 0x50000000, 0, 7, 116, 163, 10},
        {Text(u"SysTreeView32"), Text(u""), IDC_TREE, 0x50810003, 0x200, 177, 7, 66, 105},
        {Atom(0x80), Text(u"OK"), IDOK, 0x50010001, 0, 139, 139, 50, 14},
        {Atom(0x80), Text(u"Cancel"), IDCANCEL, 0x50010000, 0, 193, 139, 50, 14},
        {Atom(0x84), Text(u""), IDC_GRIP, 0x50000014, 0, 240, 150, 10, 10},
    };
    ASSERT_EQ(dialog.items.size(), std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i)
    {
        const auto& item = dialog.items[i];
        const auto& expected = kItems[i];
        EXPECT_EQ(item.windowClass, expected.windowClass) << "control " << i;
        EXPECT_EQ(item.text, expected.text) << "control " << i;
        EXPECT_EQ(item.dwId, expected.dwId) << "control " << i;
        EXPECT_EQ(item.dwStyle, expected.dwStyle) << "control " << i;
        EXPECT_EQ(item.dwExStyle, expected.dwExStyle) << "control " << i;
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{expected.x, expected.y, expected.cx, expected.cy}))
            << "control " << i;
        EXPECT_EQ(item.nCreationDataOffset, 0u) << "control " << i;
        EXPECT_TRUE(item.creationData.empty()) << "control " << i;
    }

    const std::vector<BYTE> init = ResourceBytes(IDD_EVERY_CONTROL, RT_DLGINIT);
    std::vector<DialogInitEntry> entries;
    result = ParseDialogInit(init.data(), init.size(), entries);
    ASSERT_TRUE(result) << TemplateErrorText(result.error) << " at " << result.nOffset;
    const std::vector<DialogInitEntry> expectedEntries = {
        {IDC_KIND, 0x0403, Ansi("")},        {IDC_KIND, 0x0403, Ansi("Birthday")},
        {IDC_KIND, 0x0403, Ansi("Meeting")}, {IDC_KIND, 0x0403, Ansi("Caf\xE9")},
        {IDC_NOTES, 0x0401, Ansi("first")},  {IDC_NOTES, 0x0401, Ansi("second")},
    };
    EXPECT_EQ(entries, expectedEntries);
}

// The classic form, as code builds it in memory: a WORD ID, no help ID, the font without weight, a menu
// ordinal, a class name, and creation data whose size word the control receives.
TEST(UserDialogTemplate, TheClassicFormReadsWithItsOwnLayout)
{
    rescomp::CBytes out;
    out.Dword(0x80000040); // WS_POPUP | DS_SETFONT
    out.Dword(0x00000200);
    out.Word(2);
    for (int n : {1, 2, 100, 50})
    {
        out.Word(static_cast<unsigned>(n));
    }
    out.Word(0xFFFF);
    out.Word(5);
    String(out, u"MyDialog");
    String(out, u"Old");
    out.Word(10);
    String(out, u"Arial");
    out.Align4();
    out.Dword(0x50010000);
    out.Dword(0x4);
    for (int n : {-3, 4, 40, 14})
    {
        out.Word(static_cast<unsigned>(n) & 0xFFFF);
    }
    out.Word(0x1234);
    out.Word(0xFFFF);
    out.Word(0x80);
    String(out, u"Push");
    const size_t nExtra = out.Size();
    out.Word(3);
    out.Byte(7);
    out.Byte(8);
    out.Byte(9);
    out.Align4();
    out.Dword(0x50000000);
    out.Dword(0);
    for (int n : {0, 0, 1, 1})
    {
        out.Word(static_cast<unsigned>(n));
    }
    out.Word(7);
    String(out, u"Custom");
    out.Word(0xFFFF);
    out.Word(42);
    out.Word(0);
    const std::vector<unsigned char> bytes = out.Take();

    DialogTemplate dialog;
    auto result = ParseDialogTemplate(bytes.data(), bytes.size(), dialog);
    ASSERT_TRUE(result) << TemplateErrorText(result.error) << " at " << result.nOffset;
    EXPECT_FALSE(dialog.bExtended);
    EXPECT_EQ(dialog.dwStyle, 0x80000040u);
    EXPECT_EQ(dialog.dwExStyle, 0x200u);
    EXPECT_EQ(dialog.menu, Atom(5));
    EXPECT_EQ(dialog.windowClass, Text(u"MyDialog"));
    EXPECT_EQ(dialog.strTitle, u"Old");
    EXPECT_TRUE(dialog.bHasFont);
    EXPECT_EQ(dialog.wPointSize, 10);
    EXPECT_EQ(dialog.strFace, u"Arial");
    ASSERT_EQ(dialog.items.size(), 2u);
    EXPECT_EQ(dialog.items[0].dwId, 0x1234u);
    EXPECT_EQ(dialog.items[0].x, -3);
    EXPECT_EQ(dialog.items[0].dwExStyle, 4u);
    EXPECT_EQ(dialog.items[0].windowClass, Atom(0x80));
    EXPECT_EQ(dialog.items[0].text, Text(u"Push"));
    EXPECT_EQ(dialog.items[0].nCreationDataOffset, nExtra);
    EXPECT_EQ(dialog.items[0].creationData, (std::vector<BYTE>{7, 8, 9}));
    EXPECT_EQ(dialog.items[1].dwId, 7u);
    EXPECT_EQ(dialog.items[1].windowClass, Text(u"Custom"));
    EXPECT_EQ(dialog.items[1].text, Atom(42));
    EXPECT_EQ(dialog.items[1].nCreationDataOffset, 0u);
}

TEST(UserDialogTemplate, DamagedTemplatesAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* pszName;
        std::vector<unsigned char> bytes;
        TemplateError error;
        size_t nOffset;
    };
    std::vector<Case> cases;
    {
        SmallTemplate small = MakeSmall(0);
        PatchWord(small.bytes, 0, 2);
        cases.push_back({"version 2", small.bytes, TemplateError::BadVersion, 0});
    }
    {
        SmallTemplate small = MakeSmall(0);
        PatchWord(small.bytes, small.nCount, 0xFFFF);
        cases.push_back({"more controls than bytes", small.bytes, TemplateError::CountPastEnd, small.nCount});
    }
    {
        SmallTemplate small = MakeSmall(0);
        PatchWord(small.bytes, small.nClass + 2, 0x86);
        cases.push_back({"unknown class atom", small.bytes, TemplateError::UnknownClassAtom, small.nClass});
    }
    {
        SmallTemplate small = MakeSmall(0);
        small.bytes.erase(small.bytes.begin() + static_cast<long>(small.nClass),
                          small.bytes.begin() + static_cast<long>(small.nText));
        small.bytes.insert(small.bytes.begin() + static_cast<long>(small.nClass), {0, 0});
        cases.push_back({"empty class", small.bytes, TemplateError::MissingClass, small.nClass});
    }
    {
        SmallTemplate small = MakeSmall(0);
        small.bytes.resize(small.nText + 4); // "Go" without its zero
        cases.push_back({"text without its zero", small.bytes, TemplateError::UnterminatedText, small.nText});
    }
    {
        SmallTemplate small = MakeSmall(4);
        PatchWord(small.bytes, small.nExtra, 40);
        cases.push_back(
            {"creation data past the end", small.bytes, TemplateError::CountPastEnd, small.nExtra + 2});
    }
    {
        // A second control whose double-word boundary lies past the end: the first ends 1 past a boundary.
        SmallTemplate small = MakeSmall(41);
        PatchWord(small.bytes, small.nCount, 2);
        cases.push_back(
            {"alignment past the end", small.bytes, TemplateError::AlignmentPastEnd, small.bytes.size()});
    }
    {
        SmallTemplate small = MakeSmall(0);
        small.bytes.resize(10);
        cases.push_back({"cut in the header", small.bytes, TemplateError::Truncated, 8});
    }
    cases.push_back({"no bytes", {}, TemplateError::Truncated, 0});

    for (const Case& c : cases)
    {
        DialogTemplate dialog;
        dialog.strTitle = u"left over";
        auto result = ParseDialogTemplate(c.bytes.data(), c.bytes.size(), dialog);
        EXPECT_EQ(result.error, c.error) << c.pszName << ": " << TemplateErrorText(result.error);
        EXPECT_EQ(result.nOffset, c.nOffset) << c.pszName;
        EXPECT_TRUE(dialog.items.empty() && dialog.strTitle.empty())
            << c.pszName << ": nothing half-read is kept";
    }
    DialogTemplate dialog;
    EXPECT_EQ(ParseDialogTemplate(nullptr, 100, dialog).error, TemplateError::Truncated);
}

// Every prefix of a real template is refused (each copied to a buffer of its own size, so that the sanitizer
// build catches a read past it), and the whole is read.
TEST(UserDialogTemplate, EveryTruncationOfARealTemplateIsRefused)
{
    const std::vector<BYTE> bytes = ResourceBytes(IDD_EVERY_CONTROL, RT_DIALOG);
    for (size_t cb = 0; cb < bytes.size(); ++cb)
    {
        std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + static_cast<long>(cb));
        DialogTemplate dialog;
        EXPECT_FALSE(ParseDialogTemplate(prefix.data(), prefix.size(), dialog)) << cb << " bytes";
    }
    DialogTemplate dialog;
    EXPECT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), dialog));
}

TEST(UserDialogTemplate, InitialListDataIsReadOrRefused)
{
    auto record = [](rescomp::CBytes& out, unsigned nId, unsigned nMessage, const std::string& data)
    {
        out.Word(nId);
        out.Word(nMessage);
        out.Dword(static_cast<unsigned>(data.size()));
        for (char ch : data)
        {
            out.Byte(static_cast<unsigned char>(ch));
        }
    };
    rescomp::CBytes sound;
    record(sound, 5, 0x0403, std::string("a\0", 2));
    record(sound, 6, 0x1234, std::string("\x01\x02\x03", 3)); // another message: its data as they are
    sound.Word(0);
    std::vector<unsigned char> soundBytes = sound.Take();
    std::vector<DialogInitEntry> entries;
    ASSERT_TRUE(ParseDialogInit(soundBytes.data(), soundBytes.size(), entries));
    EXPECT_EQ(entries, (std::vector<DialogInitEntry>{{5, 0x0403, {'a', 0}}, {6, 0x1234, {1, 2, 3}}}));

    rescomp::CBytes noZero;
    record(noZero, 5, 0x0403, "abc");
    noZero.Word(0);
    rescomp::CBytes listNoZero;
    record(listNoZero, 5, 0x0401, "");
    listNoZero.Word(0);
    rescomp::CBytes longer;
    record(longer, 5, 0x0403, std::string("a\0", 2));
    longer.Word(0);
    std::vector<unsigned char> longerBytes = longer.Take();
    longerBytes[4] = 0x40; // the length says 64
    static const std::vector<unsigned char> kNoEnd(soundBytes.begin(), soundBytes.end() - 2);
    static const std::vector<unsigned char> kCutInLength(soundBytes.begin(), soundBytes.begin() + 6);

    const struct
    {
        const char* pszName;
        std::vector<unsigned char> bytes;
        TemplateError error;
        size_t nOffset;
    } kCases[] = {
        {"no bytes", {}, TemplateError::MissingTerminator, 0},
        {"no end word", kNoEnd, TemplateError::MissingTerminator, kNoEnd.size()},
        {"cut in the length", kCutInLength, TemplateError::Truncated, 4},
        {"length past the end", longerBytes, TemplateError::CountPastEnd, 8},
        {"text without its zero", noZero.Take(), TemplateError::UnterminatedText, 8},
        {"empty text", listNoZero.Take(), TemplateError::UnterminatedText, 8},
    };
    for (const auto& c : kCases)
    {
        entries = {{1, 2, {3}}};
        auto result = ParseDialogInit(c.bytes.data(), c.bytes.size(), entries);
        EXPECT_EQ(result.error, c.error) << c.pszName << ": " << TemplateErrorText(result.error);
        EXPECT_EQ(result.nOffset, c.nOffset) << c.pszName;
        EXPECT_TRUE(entries.empty()) << c.pszName;
    }
}
