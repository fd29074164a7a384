// The framework's file and colour dialogs: their constructors fill the structures as the framework does (the
// filter text with "|" separators, the initial colour), DoModal runs the system's dialog over the parent's
// top-level window, and the accessors read what it gave.
#include "platform/win/AfxWin.h"
#include "tests/platform/user/UserTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const UINT kCbGetCount = 0x0146;
const UINT kCbGetLbText = 0x0148;

std::u16string Wide(const std::string& str)
{
    return std::u16string(str.begin(), str.end());
}

struct Seen
{
    const char16_t* pszType = nullptr;
    UINT nKey = VK_RETURN;
    HWND hOwner = nullptr;
    std::vector<std::u16string> filters;
};

void TypeAndPress(HWND hDialog, void* pContext)
{
    auto* pSeen = static_cast<Seen*>(pContext);
    pSeen->hOwner = GetWindow(hDialog, GW_OWNER);
    if (HWND hTypes = GetDlgItem(hDialog, cmb1))
    {
        for (LRESULT i = 0; i < SendMessageW(hTypes, kCbGetCount, 0, 0); ++i)
        {
            WCHAR sz[128] = {};
            SendMessageW(hTypes, kCbGetLbText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            pSeen->filters.push_back(sz);
        }
    }
    if (pSeen->pszType)
    {
        OrvelleTestType(pSeen->pszType);
    }
    OrvelleTestKey(pSeen->nKey);
}

class ComdlgFrameworkDialogs : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        m_hTop = CreateTestWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
        m_hPage = CreateTestWindow("page", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, m_hTop, 1);
        m_page.Attach(m_hPage);
    }
    void TearDown() override
    {
        m_page.Detach();
        CUserTest::TearDown();
    }

    HWND m_hTop = nullptr;
    HWND m_hPage = nullptr;
    CWnd m_page;
};

TEST_F(ComdlgFrameworkDialogs, TheFileDialogTakesTheFrameworksFilterAndGivesThePartsOfThePath)
{
    CTempFolder folder;
    std::ofstream(folder / "events.csv") << "x";
    const std::u16string strFolder = Wide(folder.Path());

    CFileDialog dialog(TRUE, u"csv", u"*.csv", OFN_HIDEREADONLY | OFN_NOVALIDATE,
                       u"CSV (*.csv)|*.csv|All files (*.*)|*.*||", &m_page);
    EXPECT_EQ(dialog.m_ofn.lStructSize, sizeof(OPENFILENAMEW));
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrFile), u"*.csv");
    EXPECT_EQ(dialog.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_NOVALIDATE),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_NOVALIDATE));
    const WCHAR kZeroSeparated[] = u"CSV (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    EXPECT_EQ(std::u16string(dialog.m_ofn.lpstrFilter, std::size(kZeroSeparated)),
              std::u16string(kZeroSeparated, std::size(kZeroSeparated)));
    dialog.m_ofn.lpstrInitialDir = strFolder.c_str();

    Seen seen;
    seen.pszType = u"events";
    OrvelleTestWhenModal(TypeAndPress, &seen);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen.hOwner, m_hTop) << "owned by the parent's top-level window";
    EXPECT_EQ(seen.filters, (std::vector<std::u16string>{u"CSV (*.csv)", u"All files (*.*)"}));
    EXPECT_EQ(std::u16string(dialog.GetPathName()), strFolder + u"/events.csv");
    EXPECT_EQ(std::u16string(dialog.GetFileName()), u"events.csv");
    EXPECT_EQ(std::u16string(dialog.GetFileExt()), u"csv");
    EXPECT_EQ(std::u16string(dialog.GetFileTitle()), u"events");

    // Cancelled, and a filter text without its final "||".
    CFileDialog save(FALSE, u"mdb", nullptr, OFN_OVERWRITEPROMPT, u"MS Access Database (*.mdb)|*.mdb",
                     &m_page);
    seen = Seen();
    seen.nKey = VK_ESCAPE;
    OrvelleTestWhenModal(TypeAndPress, &seen);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.filters, (std::vector<std::u16string>{u"MS Access Database (*.mdb)"}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ComdlgFrameworkDialogs, TheColourDialogStartsFromItsColourAndKeepsTheCustomColours)
{
    COLORREF* pSaved = CColorDialog::GetSavedCustomColors();
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(pSaved[i], RGB(255, 255, 255)) << i;
    }
    CColorDialog dialog(RGB(0x10, 0x20, 0x30), CC_FULLOPEN | CC_ANYCOLOR, &m_page);
    EXPECT_EQ(dialog.m_cc.Flags, static_cast<DWORD>(CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT));
    EXPECT_EQ(dialog.m_cc.lpCustColors, pSaved);
    Seen seen;
    OrvelleTestWhenModal(
        [](HWND hDialog, void* pContext)
        {
            static_cast<Seen*>(pContext)->hOwner = GetWindow(hDialog, GW_OWNER);
            EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hDialog, COLOR_ADD)));
            // The button pressed has the focus now, and Enter would press it again.
            EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hDialog, IDOK)));
        },
        &seen);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen.hOwner, m_hTop);
    EXPECT_EQ(dialog.GetColor(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(pSaved[0], RGB(0x10, 0x20, 0x30)) << "the colour added is saved for the next dialog";
    EXPECT_EQ(pSaved[1], RGB(255, 255, 255));

    // Black is no initial colour of its own: without CC_RGBINIT the dialog starts from black anyway.
    CColorDialog black(0, 0, &m_page);
    EXPECT_EQ(black.m_cc.Flags & CC_RGBINIT, 0u);
    seen = Seen();
    seen.nKey = VK_ESCAPE;
    OrvelleTestWhenModal(TypeAndPress, &seen);
    EXPECT_EQ(black.DoModal(), IDCANCEL);
    pSaved[0] = RGB(255, 255, 255);
}
} // namespace
