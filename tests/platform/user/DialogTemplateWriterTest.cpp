// Templates written into bytes: a compiled template comes out as the compiler wrote it, and what is written
// reads back as the template it was made from (fonts, ordinals, creation data, the classic form's fields).
#include "platform/user/DialogTemplateWriter.h"

#include "platform/win/Windows.h"
#include "tests/platform/user/UserTestIds.h"

#include <gtest/gtest.h>

#include <vector>

using orvelle::user::DialogItemTemplate;
using orvelle::user::DialogTemplate;
using orvelle::user::ParseDialogTemplate;
using orvelle::user::WriteDialogTemplate;

namespace
{
std::vector<BYTE> ResourceBytes(int nId)
{
    HRSRC hResource = FindResourceW(nullptr, MAKEINTRESOURCEW(nId), RT_DIALOG);
    EXPECT_NE(hResource, nullptr) << nId;
    if (!hResource)
    {
        return {};
    }
    const BYTE* pData = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    return std::vector<BYTE>(pData, pData + SizeofResource(nullptr, hResource));
}

TEST(UserDialogTemplateWriter, ACompiledTemplateIsWrittenAsTheCompilerWroteIt)
{
    for (int nId : {IDD_EVERY_CONTROL, IDD_KEYS, IDD_NO_DEFAULT, IDD_PAGE, IDD_CENTERED, IDD_LISTS})
    {
        const std::vector<BYTE> original = ResourceBytes(nId);
        DialogTemplate dialog;
        ASSERT_TRUE(ParseDialogTemplate(original.data(), original.size(), dialog)) << nId;
        const std::vector<BYTE> written = WriteDialogTemplate(dialog);
        ASSERT_LE(written.size(), original.size()) << nId;
        EXPECT_TRUE(std::equal(written.begin(), written.end(), original.begin())) << nId;
        // Past the last control only padding may follow.
        EXPECT_TRUE(std::all_of(original.begin() + static_cast<ptrdiff_t>(written.size()), original.end(),
                                [](BYTE b) { return b == 0; }))
            << nId;
    }
}

TEST(UserDialogTemplateWriter, WhatIsWrittenReadsBack)
{
    DialogTemplate dialog;
    dialog.dwStyle = WS_POPUP | WS_CAPTION; // DS_SETFONT comes with the font
    dialog.dwExStyle = WS_EX_CONTROLPARENT;
    dialog.dwHelpId = 77;
    dialog.x = -5;
    dialog.cx = 300;
    dialog.cy = 200;
    dialog.menu = {true, 12, {}};
    dialog.windowClass.strName = u"MyClass";
    dialog.strTitle = u"Title";
    dialog.bHasFont = true;
    dialog.wPointSize = 9;
    dialog.wWeight = 700;
    dialog.bItalic = 1;
    dialog.strFace = u"Arial"; // read from the classic form: no character set of its own
    DialogItemTemplate push;
    push.dwStyle = WS_CHILD | WS_VISIBLE;
    push.x = 3;
    push.cx = 50;
    push.cy = 14;
    push.dwId = 0x12345;
    push.windowClass = {true, 0x80, {}};
    push.text.strName = u"Push";
    push.creationData = {7, 8, 9};
    DialogItemTemplate custom;
    custom.dwId = 9;
    custom.windowClass.strName = u"Custom";
    custom.text = {true, 42, {}};
    dialog.items = {push, custom};

    const std::vector<BYTE> bytes = WriteDialogTemplate(dialog);
    DialogTemplate read;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(read.bExtended);
    EXPECT_EQ(read.dwStyle, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(read.dwExStyle, static_cast<DWORD>(WS_EX_CONTROLPARENT));
    EXPECT_EQ(read.dwHelpId, 77u);
    EXPECT_EQ(read.x, -5);
    EXPECT_EQ(read.cx, 300);
    EXPECT_EQ(read.menu, dialog.menu);
    EXPECT_EQ(read.windowClass, dialog.windowClass);
    EXPECT_EQ(read.strTitle, u"Title");
    EXPECT_TRUE(read.bHasFont);
    EXPECT_EQ(read.wPointSize, 9);
    EXPECT_EQ(read.wWeight, 700);
    EXPECT_EQ(read.bItalic, 1);
    EXPECT_EQ(read.bCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(read.strFace, u"Arial");
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].dwId, 0x12345u);
    EXPECT_EQ(read.items[0].windowClass, push.windowClass);
    EXPECT_EQ(read.items[0].text, push.text);
    EXPECT_EQ(read.items[0].creationData, push.creationData);
    EXPECT_EQ(read.items[1].windowClass, custom.windowClass);
    EXPECT_EQ(read.items[1].text, custom.text);
    EXPECT_TRUE(read.items[1].creationData.empty());
    EXPECT_EQ(WriteDialogTemplate(read), bytes);

    // Without a font nothing of one is written, and DS_SETFONT goes.
    dialog.bHasFont = false;
    dialog.dwStyle |= DS_SETFONT;
    const std::vector<BYTE> plain = WriteDialogTemplate(dialog);
    ASSERT_TRUE(ParseDialogTemplate(plain.data(), plain.size(), read));
    EXPECT_FALSE(read.bHasFont);
    EXPECT_EQ(read.items.size(), 2u);
}
} // namespace
