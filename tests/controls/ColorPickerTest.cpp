// The colour button: sized from the arrow box, drawn pixel by pixel (frame, swatch, focus, the themed or
// classic arrow in each state), its colour exchanged with a dialog's variable, and a palette that cannot be
// made.
#include "tests/controls/PickerFixture.h"
#include "tests/support/PixelCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace
{
const COLORREF kMidnightBlue = RGB(0x19, 0x19, 0x70);
const COLORREF kSwatchColor = RGB(0x12, 0x34, 0x56);

int ArrowSide()
{
    return std::max({GetSystemMetrics(SM_CXHTHUMB), 5 * GetSystemMetrics(SM_CXEDGE),
                     GetSystemMetrics(SM_CYVTHUMB), 5 * GetSystemMetrics(SM_CYEDGE)});
}

CRect RectIn(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

using ControlsColorPicker = CPickerDialogTest;

// A template button only 12 dialog units high (and narrower than two arrow boxes) and one of the usual size
// both get the arrow box's height; only the narrow one is widened; both stay where the template put them.
TEST_F(ControlsColorPicker, TheSizingRuleFitsTemplateButtonsToTheArrowBox)
{
    const int s = ArrowSide();
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    CPickerTestDialog& dialog = Dialog();
    static const struct
    {
        const char* pszName;
        int nId;
        CRect rcUnits; // in the template
    } kCases[] = {
        {"12 by 12 dialog units", IDC_EVENT_COLOR, CRect(70, 7, 82, 19)},
        {"60 by 16 dialog units", IDC_TEXT_COLOR, CRect(70, 30, 130, 46)},
    };
    for (const auto& c : kCases)
    {
        CRect rcTemplate = c.rcUnits;
        dialog.MapDialogRect(&rcTemplate);
        auto* pPicker = DYNAMIC_DOWNCAST(CColorPicker, dialog.GetDlgItem(c.nId));
        ASSERT_NE(pPicker, nullptr) << c.pszName;
        const CRect rcPicker = RectIn(dialog, *pPicker);
        const int nWidth = std::max(rcTemplate.Width(), 2 * (s + cxEdge));
        EXPECT_EQ(rcPicker, CRect(rcTemplate.left, rcTemplate.top, rcTemplate.left + nWidth,
                                  rcTemplate.top + s + 2 * cyEdge))
            << c.pszName << " from " << rcTemplate.Width() << " by " << rcTemplate.Height();
        EXPECT_EQ(pPicker->m_rcArrow, CRect(nWidth - s - cxEdge, cyEdge, nWidth - cxEdge, s + cyEdge))
            << c.pszName;
        EXPECT_EQ(pPicker->GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW)) << c.pszName;
    }
    CRect rcTemplate(70, 7, 82, 19);
    dialog.MapDialogRect(&rcTemplate);
    EXPECT_LT(rcTemplate.Width(), 2 * (s + cxEdge)) << "the narrow button is narrower than two arrow boxes";
    EXPECT_NE(rcTemplate.Height(), s + 2 * cyEdge) << "and of another height";

    // A picker made directly is sized when it is created.
    CColorPicker direct;
    ASSERT_TRUE(
        direct.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 60, 14, 64), &dialog, 900));
    EXPECT_EQ(RectIn(dialog, direct), CRect(10, 60, 10 + 2 * (s + cxEdge), 60 + s + 2 * cyEdge));
    EXPECT_EQ(direct.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_TRUE(direct.IsKindOf(RUNTIME_CLASS(CColorPicker)));
    EXPECT_EQ(std::string(RUNTIME_CLASS(CColorPicker)->m_lpszClassName), "CColorPicker");
}

// The one-pixel frame, the swatch inset by three pixels and reaching one pixel further down than the null
// pen would leave it, the focus rectangle inside it, and the colours that show the button face.
TEST_F(ControlsColorPicker, DrawsTheFrameTheSwatchAndTheFocusPixelByPixel)
{
    CPickerTestDialog& dialog = Dialog();
    CColorPicker& picker = dialog.m_btnText;
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDOK));
    static const struct
    {
        const char* pszName;
        COLORREF crColor;
        bool bEnabled;
        bool bFocus;
        COLORREF crSwatch; // 0xFFFFFFFF: the button face
    } kCases[] = {
        {"a colour", kSwatchColor, true, false, kSwatchColor},
        {"the colour that stands for none", CLR_DEFAULT, true, false, CLR_INVALID},
        {"disabled", kSwatchColor, false, false, CLR_INVALID},
        {"with the focus", kSwatchColor, true, true, kSwatchColor},
    };
    for (const auto& c : kCases)
    {
        picker.EnableWindow(c.bEnabled);
        picker.SetColor(c.crColor);
        dialog.GotoDlgCtrl(c.bFocus ? static_cast<CWnd*>(&picker) : dialog.GetDlgItem(IDOK));
        const CWindowPixels pixels(picker.GetSafeHwnd());
        ASSERT_TRUE(pixels.IsValid()) << c.pszName;
        const int W = pixels.Width();
        const int H = pixels.Height();
        const int nArrow = picker.m_rcArrow.Width();
        const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
        const COLORREF crSwatch = c.crSwatch == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : c.crSwatch;
        EXPECT_TRUE(pixels.AllOf(CRect(0, 0, W, 1), crShadow)) << c.pszName << ": top";
        EXPECT_TRUE(pixels.AllOf(CRect(0, H - 1, W, H), crShadow)) << c.pszName << ": bottom";
        EXPECT_TRUE(pixels.AllOf(CRect(0, 0, 1, H), crShadow)) << c.pszName << ": left";
        EXPECT_TRUE(pixels.AllOf(CRect(W - 1, 0, W, H), crShadow)) << c.pszName << ": right";
        // The swatch: from (3, 3) to the left of the arrow box, and down to three pixels above the bottom.
        const CRect rcSwatch(3, 3, W - 3 - nArrow - 1, H - 3);
        if (c.bFocus)
        {
            // The focus rectangle one pixel inside inverts every other pixel of its edge.
            const COLORREF crInverted =
                RGB(0xFF - GetRValue(crSwatch), 0xFF - GetGValue(crSwatch), 0xFF - GetBValue(crSwatch));
            for (int x = rcSwatch.left + 1; x < rcSwatch.right - 1; ++x)
            {
                EXPECT_EQ(Hex(pixels.At(x, rcSwatch.top + 1)),
                          Hex((x + rcSwatch.top + 1) % 2 ? crSwatch : crInverted))
                    << c.pszName << " at x " << x;
            }
            CRect rcInside = rcSwatch;
            rcInside.DeflateRect(2, 2);
            EXPECT_TRUE(pixels.AllOf(rcInside, crSwatch)) << c.pszName;
            EXPECT_TRUE(
                pixels.AllOf(CRect(rcSwatch.left, rcSwatch.top, rcSwatch.right, rcSwatch.top + 1), crSwatch))
                << c.pszName;
        }
        else
        {
            EXPECT_TRUE(pixels.AllOf(rcSwatch, crSwatch)) << c.pszName;
        }
        if (crSwatch == GetSysColor(COLOR_BTNFACE))
        {
            continue;
        }
        // Where the swatch ends.
        for (int y = 1; y < H - 1; ++y)
        {
            EXPECT_NE(pixels.At(rcSwatch.right, y), crSwatch)
                << c.pszName << ": right of the swatch, y " << y;
        }
        for (int x = 1; x < rcSwatch.right; ++x)
        {
            EXPECT_NE(pixels.At(x, rcSwatch.bottom), crSwatch) << c.pszName << ": under the swatch, x " << x;
            EXPECT_NE(pixels.At(x, 2), crSwatch) << c.pszName << ": above the swatch, x " << x;
        }
    }
    picker.EnableWindow(TRUE);
}

// What the arrow box must show, drawn the way the visual-styles setting asks for on canvases of its own: on
// the button face and on black, so that the pixels the theme only blends (its rounded corners) are known and
// left out: the picker draws them over what it drew before.
class CArrowReference
{
public:
    CArrowReference(const CRect& rcArrow, bool bThemed, int nState, UINT nClassicState)
        : m_onFace(rcArrow.Width(), rcArrow.Height(), GetSysColor(COLOR_BTNFACE)),
          m_onBlack(rcArrow.Width(), rcArrow.Height(), RGB(0, 0, 0))
    {
        for (CPixelCanvas* pCanvas : {&m_onFace, &m_onBlack})
        {
            CRect rect(0, 0, rcArrow.Width(), rcArrow.Height());
            if (bThemed)
            {
                DrawThemed(pCanvas->DC(), rect, nState);
            }
            else
            {
                DrawFrameControl(pCanvas->DC(), &rect, DFC_SCROLL, nClassicState);
            }
        }
    }

    // The reference against the pixels of the arrow box in the picker, where the reference is opaque.
    ::testing::AssertionResult Matches(const CWindowPixels& picker, const CRect& rcArrow) const
    {
        int nOpaque = 0;
        const ::testing::AssertionResult result = m_onFace.Matches(
            [&](int x, int y)
            {
                if (m_onFace.At(x, y) != m_onBlack.At(x, y))
                {
                    return m_onFace.At(x, y);
                }
                ++nOpaque;
                return picker.At(rcArrow.left + x, rcArrow.top + y);
            });
        if (result && nOpaque < rcArrow.Width() * rcArrow.Height() / 2)
        {
            return ::testing::AssertionFailure() << "the reference is mostly transparent";
        }
        return result;
    }

private:
    static void DrawThemed(HDC hDC, const RECT& rect, int nState)
    {
        HMODULE hLibrary = LoadLibraryW(u"UxTheme.dll");
        ASSERT_NE(hLibrary, nullptr);
        auto pfnOpen = reinterpret_cast<PFN_OpenThemeData>(GetProcAddress(hLibrary, "OpenThemeData"));
        auto pfnDraw =
            reinterpret_cast<PFN_DrawThemeBackground>(GetProcAddress(hLibrary, "DrawThemeBackground"));
        auto pfnClose = reinterpret_cast<PFN_CloseThemeData>(GetProcAddress(hLibrary, "CloseThemeData"));
        HTHEME hTheme = pfnOpen(nullptr, u"COMBOBOX");
        EXPECT_NE(hTheme, nullptr);
        pfnDraw(hTheme, hDC, CP_DROPDOWNBUTTON, nState, &rect, &rect);
        pfnClose(hTheme);
        FreeLibrary(hLibrary);
    }

    CPixelCanvas m_onFace;
    CPixelCanvas m_onBlack;
};

// With visual styles the arrow is the theme's drop-down button, pressed while the palette is open; without
// them (switched off, or no library at all) it is the classic scroll arrow, pushed while open and inactive
// when the picker is disabled.
TEST_F(ControlsColorPicker, TheArrowIsThemedOrClassicAsTheVisualStylesAllow)
{
    static const struct
    {
        const char* pszName;
        const char* pszVisualStyles; // nullptr: unset
        bool bThemed;
    } kSettings[] = {
        {"themed", nullptr, true},
        {"visual styles off", "off", false},
        {"no visual-styles library", "absent", false},
    };
    enum class State
    {
        Normal,
        Dropped,
        Disabled,
    };
    for (const auto& setting : kSettings)
    {
        if (setting.pszVisualStyles)
        {
            setenv("ORVELLE_VISUAL_STYLES", setting.pszVisualStyles, 1);
        }
        else
        {
            unsetenv("ORVELLE_VISUAL_STYLES");
        }
        // The pickers bind the library when they are made.
        m_pDialog.reset();
        CPickerTestDialog& dialog = Dialog();
        CColorPicker& picker = dialog.m_btnText;
        EXPECT_EQ(picker.m_theme.IsAppThemed() != FALSE, setting.bThemed) << setting.pszName;
        for (State state : {State::Normal, State::Dropped, State::Disabled})
        {
            const char* pszState = state == State::Normal    ? "normal"
                                   : state == State::Dropped ? "dropped"
                                                             : "disabled";
            dialog.GotoDlgCtrl(dialog.GetDlgItem(IDOK));
            picker.EnableWindow(state != State::Disabled);
            if (state == State::Dropped)
            {
                ASSERT_NE(Open(picker), nullptr) << setting.pszName;
            }
            const CWindowPixels pixels(picker.GetSafeHwnd());
            const UINT nClassic = DFCS_SCROLLDOWN | (state == State::Dropped ? DFCS_PUSHED : 0) |
                                  (state == State::Disabled ? DFCS_INACTIVE : 0);
            const int nThemed = state == State::Dropped ? CBXS_PRESSED : CBXS_NORMAL;
            const CArrowReference reference(picker.m_rcArrow, setting.bThemed, nThemed, nClassic);
            EXPECT_TRUE(reference.Matches(pixels, picker.m_rcArrow)) << setting.pszName << ", " << pszState;
            if (state == State::Dropped)
            {
                OrvelleTestKey(VK_ESCAPE);
            }
        }
        picker.EnableWindow(TRUE);
    }
    unsetenv("ORVELLE_VISUAL_STYLES");
}

// A dialog's colour variables reach the pickers when it opens and come back from them after OK, not after
// Cancel; the parent sees the palette's messages with the picker's ID, never the click itself.
TEST_F(ControlsColorPicker, DDX_PickerColorExchangesTheColourWithTheDialogsVariable)
{
    const COLORREF kRed = RGB(0xFF, 0x00, 0x00);
    const int kRedCell = 61;
    for (const int nEnd : {IDOK, IDCANCEL})
    {
        const char* pszEnd = nEnd == IDOK ? "OK" : "Cancel";
        CPickerTestDialog dialog;
        dialog.m_crEvent = RGB(0xC0, 0xC0, 0xC0);
        dialog.m_crText = kMidnightBlue;
        COLORREF crShownAtFirst = 0;
        COLORREF crSwatchAtFirst = 0;
        WhenModal(
            [&](HWND hDialog)
            {
                crShownAtFirst = dialog.m_btnEvent.GetColor();
                crSwatchAtFirst = CWindowPixels(dialog.m_btnEvent.GetSafeHwnd()).At(5, 5);
                ASSERT_TRUE(OrvelleTestClickCenter(dialog.m_btnEvent.GetSafeHwnd()));
                CColorPopup* pPalette = Palette();
                ASSERT_NE(pPalette, nullptr);
                const CPoint pt = CenterOf(*pPalette, kRedCell);
                ASSERT_TRUE(OrvelleTestMouseMove(pPalette->GetSafeHwnd(), pt.x, pt.y));
                ASSERT_TRUE(OrvelleTestClick(pPalette->GetSafeHwnd(), pt.x, pt.y));
                EXPECT_EQ(dialog.m_btnEvent.GetColor(), kRed);
                EXPECT_TRUE(OrvelleTestClickCenter(::GetDlgItem(hDialog, nEnd)));
            });
        EXPECT_EQ(dialog.DoModal(), nEnd) << pszEnd;
        EXPECT_EQ(crShownAtFirst, RGB(0xC0, 0xC0, 0xC0)) << pszEnd;
        EXPECT_EQ(Hex(crSwatchAtFirst), "#C0C0C0") << pszEnd;
        EXPECT_EQ(dialog.m_crEvent, nEnd == IDOK ? kRed : RGB(0xC0, 0xC0, 0xC0)) << pszEnd;
        EXPECT_EQ(dialog.m_crText, kMidnightBlue) << pszEnd;
        const std::vector<SPickerMessage> kExpected = {
            Sent(CPM_DROPDOWN, RGB(0xC0, 0xC0, 0xC0), IDC_EVENT_COLOR),
            Sent(CPM_PREVIEW, kRed, IDC_EVENT_COLOR),
            Sent(CPM_CLOSEUP, kRed, IDC_EVENT_COLOR),
            Sent(CPM_ACCEPT, kRed, IDC_EVENT_COLOR),
        };
        EXPECT_EQ(dialog.m_received, kExpected) << pszEnd << Describe(dialog.m_received);
    }
}

// Refuses the creation of every palette: a popup window owned by the picker.
HHOOK s_hRefusingHook = nullptr;
HWND s_hRefusedOwner = nullptr;

LRESULT CALLBACK RefusePalettes(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND)
    {
        const CREATESTRUCTW* pcs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        if ((pcs->style & WS_POPUP) && pcs->hwndParent == s_hRefusedOwner)
        {
            return 1;
        }
    }
    return CallNextHookEx(s_hRefusingHook, nCode, wParam, lParam);
}

// A palette whose window cannot be made: nothing is shown, no capture is taken, the picker is idle again and
// the parent sees the drop-down closed at once with the colour unchanged.
TEST_F(ControlsColorPicker, APaletteThatCannotBeMadeLeavesThePickerIdle)
{
    CColorPicker& picker = Dialog().m_btnText;
    s_hRefusedOwner = picker.GetSafeHwnd();
    s_hRefusingHook = SetWindowsHookExW(WH_CBT, RefusePalettes, nullptr, 0);
    ASSERT_NE(s_hRefusingHook, nullptr);
    EXPECT_EQ(Open(picker), nullptr);
    UnhookWindowsHookEx(s_hRefusingHook);
    s_hRefusingHook = nullptr;
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(picker.m_bDropped);
    EXPECT_EQ(picker.GetColor(), kMidnightBlue);
    const std::vector<SPickerMessage> kExpected = {
        Sent(CPM_DROPDOWN, kMidnightBlue),
        Sent(CPM_CLOSEUP, kMidnightBlue),
        Sent(CPM_CANCEL, kMidnightBlue),
    };
    EXPECT_EQ(Received(), kExpected) << Describe(Received());
    // The next click opens the palette.
    CColorPopup* pPalette = Open(picker);
    ASSERT_NE(pPalette, nullptr);
    OrvelleTestKey(VK_ESCAPE);
}
} // namespace
