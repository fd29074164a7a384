// The colour dialog driven as a person would, over an owner window: its fields show the initial colour, a
// value typed into a field and OK give the colour chosen, and the custom colours go both ways.
#include "platform/win/Windows.h"
#include "tests/platform/user/UserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::u16string FieldText(HWND hDialog, int nId)
{
    WCHAR sz[32] = {};
    SendMessageW(GetDlgItem(hDialog, nId), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(sz));
    return sz;
}

struct ColorSteps
{
    bool bTurnAway = false; // the user turns to another program and comes back first
    bool bWasInactive = false;
    const char16_t* pszRed = nullptr; // typed into the red field
    bool bAddCustom = false;          // presses "Add to Custom Colors"
    UINT nEndKey = VK_RETURN;
    // Seen:
    std::u16string strRed, strGreen, strBlue;
    bool bOwnerEnabled = true;
    HWND hOwnerOfDialog = nullptr;
};

void RunColorSteps(HWND hDialog, void* pContext)
{
    auto* pSteps = static_cast<ColorSteps*>(pContext);
    pSteps->strRed = FieldText(hDialog, COLOR_RED);
    pSteps->strGreen = FieldText(hDialog, COLOR_GREEN);
    pSteps->strBlue = FieldText(hDialog, COLOR_BLUE);
    pSteps->hOwnerOfDialog = GetWindow(hDialog, GW_OWNER);
    pSteps->bOwnerEnabled = IsWindowEnabled(pSteps->hOwnerOfDialog);
    if (pSteps->bTurnAway)
    {
        pSteps->bWasInactive = OrvelleTestDesktopActivateOtherProgram() && GetActiveWindow() == nullptr;
        EXPECT_TRUE(OrvelleTestDesktopActivate(hDialog));
    }
    if (pSteps->pszRed)
    {
        EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hDialog, COLOR_RED)));
        OrvelleTestKey('A', ORVELLE_TEST_CONTROL);
        OrvelleTestType(pSteps->pszRed);
    }
    if (pSteps->bAddCustom)
    {
        EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hDialog, COLOR_ADD)));
    }
    OrvelleTestKey(pSteps->nEndKey);
}

class ComdlgColorDialog : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        m_hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
        for (int i = 0; i < 16; ++i)
        {
            m_custom[i] = RGB(i * 16, 255 - i * 16, 0x40);
        }
        m_cc = {};
        m_cc.lStructSize = sizeof(m_cc);
        m_cc.hwndOwner = m_hOwner;
        m_cc.rgbResult = RGB(0x12, 0x34, 0x56);
        m_cc.lpCustColors = m_custom;
        m_cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    }

    BOOL Run(ColorSteps& steps)
    {
        OrvelleTestWhenModal(RunColorSteps, &steps);
        const BOOL bResult = ChooseColorW(&m_cc);
        EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
        return bResult;
    }

    HWND m_hOwner = nullptr;
    COLORREF m_custom[16] = {};
    CHOOSECOLORW m_cc{};
};

TEST_F(ComdlgColorDialog, ShowsTheInitialColourAndGivesTheOneTypedIn)
{
    ColorSteps steps;
    steps.pszRed = u"200";
    ASSERT_TRUE(Run(steps));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(steps.strRed, u"18");
    EXPECT_EQ(steps.strGreen, u"52");
    EXPECT_EQ(steps.strBlue, u"86");
    EXPECT_EQ(m_cc.rgbResult, RGB(200, 0x34, 0x56));
    EXPECT_EQ(steps.hOwnerOfDialog, m_hOwner);
    EXPECT_FALSE(steps.bOwnerEnabled);
    EXPECT_TRUE(IsWindowEnabled(m_hOwner));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m_custom[i], RGB(i * 16, 255 - i * 16, 0x40)) << "custom colour " << i << " kept";
    }

    // Without CC_RGBINIT the dialog starts from black.
    m_cc.Flags = CC_FULLOPEN;
    steps = ColorSteps();
    ASSERT_TRUE(Run(steps));
    EXPECT_EQ(steps.strRed, u"0");
    EXPECT_EQ(m_cc.rgbResult, RGB(0, 0, 0));
}

// The user turns to another program while the dialog is open and comes back: the application hears both,
// and the dialog still takes the keyboard.
TEST_F(ComdlgColorDialog, TheApplicationLosesAndRegainsActivationWhileTheDialogIsOpen)
{
    ColorSteps steps;
    steps.bTurnAway = true;
    steps.pszRed = u"99";
    ASSERT_TRUE(Run(steps));
    EXPECT_TRUE(steps.bWasInactive);
    EXPECT_EQ(m_cc.rgbResult, RGB(99, 0x34, 0x56));
}

TEST_F(ComdlgColorDialog, CancelKeepsTheColourAndAnAddedCustomColourComesBack)
{
    ColorSteps steps;
    steps.bAddCustom = true;
    steps.nEndKey = VK_ESCAPE;
    EXPECT_FALSE(Run(steps));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(m_cc.rgbResult, RGB(0x12, 0x34, 0x56));
    // The colour shown went into the first custom colour; the others are as they were.
    EXPECT_EQ(m_custom[0], RGB(0x12, 0x34, 0x56));
    for (int i = 1; i < 16; ++i)
    {
        EXPECT_EQ(m_custom[i], RGB(i * 16, 255 - i * 16, 0x40)) << "custom colour " << i;
    }

    m_cc.lStructSize = sizeof(m_cc) + 8;
    EXPECT_FALSE(ChooseColorW(&m_cc));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}
} // namespace
