// The labels of the module's dialogs stand on one line in their controls: in the real sheet's pages, with the
// font and width each static control has, and in every template's own font at the common DPIs. A label that
// wraps shows only its first line.
#include "platform/user/DialogTemplate.h"
#include "platform/user/DialogUnits.h"
#include "tests/ui/UiTestSupport.h"

#include <set>

namespace
{
class UiLabels : public CUiTest
{
};

// The labels sized most tightly for the dialog face.
const char* const kTightLabels[] = {
    "&Data source:", "MySQL username:", "MySQL password:", "Background - hover:"};

bool IsWrappingText(DWORD dwStyle)
{
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    return dwType == SS_LEFT || dwType == SS_CENTER || dwType == SS_RIGHT;
}

// The height DrawTextW gives the text broken into lines of the width, as a static control breaks it.
int WrappedHeight(HFONT hFont, const std::u16string& strText, int cx, DWORD dwStyle, int& nLineHeight)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(hDC, &tm);
    nLineHeight = tm.tmHeight;
    RECT rect{0, 0, cx, 0};
    UINT nFormat = DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK;
    if (dwStyle & SS_NOPREFIX)
    {
        nFormat |= DT_NOPREFIX;
    }
    const int nHeight = ::DrawTextW(hDC, strText.c_str(), static_cast<int>(strText.size()), &rect, nFormat);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return nHeight;
}

// Every wrapping static control among the page's children on one line; their texts go into checked.
void ExpectLabelsOnOneLine(HWND hPage, const char* pszPage, std::set<std::string>& checked)
{
    for (HWND hChild = ::GetWindow(hPage, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        WCHAR szClass[32] = {};
        ::GetClassNameW(hChild, szClass, 32);
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hChild, GWL_STYLE));
        const std::string strText = TextOf(hChild);
        if (std::u16string_view(szClass) != u"Static" || !IsWrappingText(dwStyle) || strText.empty())
        {
            continue;
        }
        RECT client{};
        ::GetClientRect(hChild, &client);
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hChild, WM_GETFONT, 0, 0));
        ASSERT_NE(hFont, nullptr) << pszPage << ": " << strText;
        WCHAR szText[256] = {};
        ::GetWindowTextW(hChild, szText, 256);
        int nLineHeight = 0;
        EXPECT_EQ(WrappedHeight(hFont, szText, client.right, dwStyle, nLineHeight), nLineHeight)
            << pszPage << ": \"" << strText << "\" in " << client.right << " pixels";
        checked.insert(strText);
    }
}
} // namespace

TEST_F(UiLabels, TheLabelsOfBothPagesStandOnOneLine)
{
    CQuorvaneExtension calendar;
    std::set<std::string> checked;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ExpectLabelsOnOneLine(CurrentPage(hSheet), "General", checked);
                 ClickTab(hSheet, 1);
                 ExpectLabelsOnOneLine(CurrentPage(hSheet), "Style", checked);
                 Click(hSheet, IDCANCEL);
             });
    for (const char* pszLabel : kTightLabels)
    {
        EXPECT_EQ(checked.count(pszLabel), 1u) << pszLabel << " is among the labels measured";
    }
}

// The templates' static texts measured as the dialog manager sizes them: the template's font at the DPI, its
// base units, the control's width in pixels.
TEST_F(UiLabels, TheTemplatesLabelsStandOnOneLineAtEveryDpi)
{
    std::set<std::string> checked;
    for (int nDialog : {IDD_GENERAL, IDD_STYLE, IDD_EVENT})
    {
        HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nDialog), RT_DIALOG);
        HRSRC hResource = ::FindResourceW(hInstance, MAKEINTRESOURCEW(nDialog), RT_DIALOG);
        ASSERT_NE(hResource, nullptr) << nDialog;
        orvelle::user::DialogTemplate dialog;
        ASSERT_TRUE(orvelle::user::ParseDialogTemplate(::LockResource(::LoadResource(hInstance, hResource)),
                                                       ::SizeofResource(hInstance, hResource), dialog))
            << nDialog;
        ASSERT_TRUE(dialog.bHasFont) << nDialog;
        const orvelle::user::DialogFont font{dialog.strFace, dialog.wPointSize, dialog.wWeight,
                                             dialog.bItalic != 0, dialog.bCharSet};
        for (int nDpi : {96, 120, 144, 192})
        {
            HFONT hFont = orvelle::user::CreateDialogFont(font, nDpi);
            orvelle::user::DialogBaseUnits units;
            ASSERT_TRUE(orvelle::user::BaseUnitsOfFont(hFont, units)) << nDialog << " at " << nDpi;
            for (const auto& item : dialog.items)
            {
                if (!item.windowClass.bOrdinal || item.windowClass.wOrdinal != 0x82 ||
                    !IsWrappingText(item.dwStyle) || item.text.bOrdinal || item.text.strName.empty())
                {
                    continue;
                }
                const int cx = ::MulDiv(item.cx, units.cx, 4);
                int nLineHeight = 0;
                EXPECT_EQ(WrappedHeight(hFont, item.text.strName, cx, item.dwStyle, nLineHeight), nLineHeight)
                    << "dialog " << nDialog << " at " << nDpi << " DPI: \"" << U8(item.text.strName.c_str())
                    << "\" in " << cx << " pixels";
                checked.insert(U8(item.text.strName.c_str()));
            }
            ::DeleteObject(hFont);
        }
    }
    for (const char* pszLabel : kTightLabels)
    {
        EXPECT_EQ(checked.count(pszLabel), 1u) << pszLabel << " is among the labels measured";
    }
}
