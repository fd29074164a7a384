// The palette driven as a person would: opened with a click on a picker, items made hot with the pointer
// and the arrow keys, ended with a click, Enter, Space, Escape or the application losing activation, the
// system colour dialog behind "More Colors...", and the messages the picker's parent gets.
#include "tests/controls/PickerFixture.h"

#include <functional>

namespace
{
// In decimal this is 25, 25, 112, the three numbers that the colour dialog test reads back from
// the dialog's fields.
const COLORREF kMidnightBlue = RGB(0x19, 0x19, 0x70); // the text picker's colour, cell 1
const int kMidnightBlueCell = 1;
// With this colour on the picker no cell matches, so the palette chooses the More Colors button
// when it opens and every cell starts unmarked.
const COLORREF kNotInTheTable = RGB(0x01, 0x02, 0x03);

using ControlsColorPopup = CPickerDialogTest;

// The sizes are written out from 18-pixel cells, 14 columns, 10 rows and the edge metric, so they
// hold at 96 dots per inch. They are not taken from the palette's own fields, which are checked
// against the same numbers.
TEST_F(ControlsColorPopup, OpensBelowThePickerWithTheGridAndTheMoreColorsButton)
{
    CColorPicker& picker = Dialog().m_btnText;
    CColorPopup* pPalette = Open(picker);
    ASSERT_NE(pPalette, nullptr);
    // Exactly one message is expected: opening reports the picker's colour but previews nothing,
    // because no item is hot yet.
    EXPECT_EQ(Received(), (std::vector<SPickerMessage>{Sent(CPM_DROPDOWN, kMidnightBlue)}))
        << Describe(Received());
    EXPECT_TRUE(picker.m_bDropped);

    const HWND hPalette = pPalette->GetSafeHwnd();
    const int m = GetSystemMetrics(SM_CXEDGE);
    EXPECT_EQ(pPalette->m_nCellSize, 18) << "at 96 dots per inch";
    EXPECT_EQ(pPalette->m_nMargin, m);
    EXPECT_EQ(pPalette->m_nColumns, 14);
    EXPECT_EQ(pPalette->m_nRows, 10);
    // Chosen and hot are two different states. Chosen is the item holding the colour the palette
    // opened with; hot is the item reached by pointer or arrow key, and it stays kNoItem until one
    // of them moves.
    EXPECT_EQ(pPalette->m_nChosen, kMidnightBlueCell);
    EXPECT_EQ(pPalette->m_nHot, CColorPopup::kNoItem);

    // Its own borderless window, owned by the picker's dialog, at the picker's left-bottom corner.
    EXPECT_EQ(::GetWindowLongW(hPalette, GWL_STYLE) & (WS_POPUP | WS_CHILD | WS_CAPTION | WS_BORDER),
              WS_POPUP);
    // The owner is the dialog and not the picker button, which as a child window cannot own
    // another. Windows destroys owned windows with their owner, and
    // DestroyingTheDialogTakesAnOpenPaletteAlong relies on that.
    EXPECT_EQ(::GetWindow(hPalette, GW_OWNER), Dialog().GetSafeHwnd());
    EXPECT_EQ(::GetClassLongPtrW(hPalette, GCL_STYLE),
              static_cast<ULONG_PTR>(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW));
    CRect rcPicker;
    picker.GetWindowRect(&rcPicker);
    CRect rcPalette;
    ::GetWindowRect(hPalette, &rcPalette);
    // m_rcWindow is in screen coordinates, so it can be compared directly with what GetWindowRect
    // returns. The tests below take just the width and height from it when they need client
    // positions.
    EXPECT_EQ(rcPalette, pPalette->m_rcWindow);
    EXPECT_EQ(rcPalette.TopLeft(), CPoint(rcPicker.left, rcPicker.bottom));
    // With an edge metric of 2 this is 14 * 18 + 4 = 256 pixels: the columns and one margin on
    // either side.
    EXPECT_EQ(rcPalette.Width(), 14 * 18 + 2 * m);

    // The More Colors button under the grid: its caption's height and four margins and two pixels high,
    // and two margins between it and the window's bottom.
    CClientDC dc(pPalette);
    // The text extent depends on the font selected in the device context, so the palette's own
    // font has to be selected before measuring. With another font the expected caption height
    // would be wrong.
    CFont* pOldFont = dc.SelectObject(&pPalette->m_font);
    const CSize sizeText = dc.GetTextExtent(u"More Colors...");
    // The window class has CS_CLASSDC, so its windows share one device context. The old font goes
    // back before the context is released, or the palette's font would stay selected in it.
    dc.SelectObject(pOldFont);
    const int nCaptionHeight = sizeText.cy + 4 * m + 2;
    // With m = 2 the button's rectangle runs from x 2 to 254 and from y 184 to 186 +
    // nCaptionHeight. The window then ends at 190 + nCaptionHeight, which leaves the two margins
    // (4 pixels) under the button.
    EXPECT_EQ(pPalette->m_rcCustom, CRect(m, 10 * 18 + 2 * m, 14 * 18 + m, 10 * 18 + 3 * m + nCaptionHeight));
    EXPECT_EQ(rcPalette.Height(), 10 * 18 + 5 * m + nCaptionHeight);

    // One tooltip tool for each cell.
    EXPECT_EQ(pPalette->m_tooltip.GetToolCount(), 140);
    // The capture is what lets the palette see a click outside its own window and cancel on it.
    // The tests that end the palette check that it has been released again.
    EXPECT_EQ(::GetCapture(), hPalette);
    EXPECT_EQ(::GetActiveWindow(), hPalette);
}

// Each cell, the hot one, the More Colors button and the window's frame, pixel by pixel.
TEST_F(ControlsColorPopup, PaintsTheHotCellTheOthersTheButtonAndTheFrame)
{
    CColorPicker& picker = Dialog().m_btnText;
    // A colour outside the table makes the button the chosen item, so one picture shows both a hot
    // cell and a marked button, with no second marked cell to allow for.
    picker.SetColor(kNotInTheTable);
    CColorPopup* pPalette = Open(picker);
    ASSERT_NE(pPalette, nullptr);
    const HWND hPalette = pPalette->GetSafeHwnd();
    const int nHot = 61; // Red
    // Cell 60 is made hot first and then loses that state to cell 61. The loop below expects cell
    // 60 in the plain window colour, so a highlight left behind after the move would show up
    // there.
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, CenterOf(*pPalette, 60).x, CenterOf(*pPalette, 60).y));
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, CenterOf(*pPalette, nHot).x, CenterOf(*pPalette, nHot).y));
    ASSERT_EQ(pPalette->m_nHot, nHot);

    const CWindowPixels pixels(hPalette);
    ASSERT_TRUE(pixels.IsValid());
    const int m = pPalette->m_nMargin;
    const COLORREF crWindow = GetSysColor(COLOR_WINDOW);
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF crHighlightFill = RGB(0xFC, 0xF1, 0xC2);
    const COLORREF crHighlightFrame = RGB(0xF2, 0x95, 0x36);
    const CRect rcClient(0, 0, pixels.Width(), pixels.Height());

    // The window's frame.
    EXPECT_TRUE(pixels.AllOf(CRect(0, 0, rcClient.right, 1), crShadow)) << "top";
    EXPECT_TRUE(pixels.AllOf(CRect(0, rcClient.bottom - 1, rcClient.right, rcClient.bottom), crShadow))
        << "bottom";
    EXPECT_TRUE(pixels.AllOf(CRect(0, 0, 1, rcClient.bottom), crShadow)) << "left";
    EXPECT_TRUE(pixels.AllOf(CRect(rcClient.right - 1, 0, rcClient.right, rcClient.bottom), crShadow))
        << "right";

    for (int nCell = 0; nCell < 140; ++nCell)
    {
        const CPoint center = CenterOf(*pPalette, nCell);
        // A cell is 18 pixels wide and high, so it reaches 9 pixels to either side of its centre.
        // The right and bottom edges are exclusive, as in any CRect.
        const CRect rcCell(center.x - 9, center.y - 9, center.x + 9, center.y + 9);
        CRect rcSwatch = rcCell;
        // With m = 2 this takes 3 pixels off each side and leaves a 12 by 12 swatch. Taking one
        // more pixel off for the outline leaves a 10 by 10 area that must hold nothing but the
        // cell's colour.
        rcSwatch.DeflateRect(m + 1, m + 1);
        CRect rcInside = rcSwatch;
        rcInside.DeflateRect(1, 1);
        const std::string strCell = "cell " + std::to_string(nCell);
        // The swatch: outlined in the shadow colour, filled with the cell's colour.
        EXPECT_TRUE(pixels.AllOf(rcInside, ColorOf(nCell))) << strCell;
        EXPECT_TRUE(
            pixels.AllOf(CRect(rcSwatch.left, rcSwatch.top, rcSwatch.right, rcSwatch.top + 1), crShadow))
            << strCell;
        EXPECT_TRUE(pixels.AllOf(CRect(rcSwatch.left, rcSwatch.bottom - 1, rcSwatch.right, rcSwatch.bottom),
                                 crShadow))
            << strCell;
        // Around it the highlight (a fill inside an orange frame) or the window's colour.
        const bool bHot = nCell == nHot;
        // The top pixel row of the cell belongs to the highlight frame. In a cell that is not hot,
        // the same row shows the plain window colour.
        EXPECT_TRUE(pixels.AllOf(CRect(rcCell.left, rcCell.top, rcCell.right, rcCell.top + 1),
                                 bHot ? crHighlightFrame : crWindow))
            << strCell;
        // This strip lies between the cell's left frame line and the swatch. With m = 2 it is 2
        // pixels wide, and it stops one pixel short of the cell's top and bottom so that it does
        // not touch the frame.
        EXPECT_TRUE(pixels.AllOf(CRect(rcCell.left + 1, rcCell.top + 1, rcSwatch.left, rcCell.bottom - 1),
                                 bHot ? crHighlightFill : crWindow))
            << strCell;
    }

    // The button: the separator of a shadow line and a highlight line, then the window's colour (it is not
    // hot), the caption in the middle.
    const CRect& rcCustom = pPalette->m_rcCustom;
    // The separator starts and ends two margins inside the button's rectangle, 4 pixels on either
    // side when m = 2, and takes up its top two rows: the shadow line here and the light line
    // under it.
    EXPECT_TRUE(pixels.AllOf(
        CRect(rcCustom.left + 2 * m, rcCustom.top, rcCustom.right - 2 * m, rcCustom.top + 1), crShadow));
    EXPECT_TRUE(
        pixels.AllOf(CRect(rcCustom.left + 2 * m, rcCustom.top + 1, rcCustom.right - 2 * m, rcCustom.top + 2),
                     GetSysColor(COLOR_BTNHIGHLIGHT)));
    // A colour in no row marks the button: a frame inside its filled part, the fill within.
    const CRect rcButton(rcCustom.left + 1, rcCustom.top + 2 * m + 1, rcCustom.right - 1,
                         rcCustom.bottom - 1);
    EXPECT_TRUE(
        pixels.AllOf(CRect(rcButton.left, rcButton.top, rcButton.right, rcButton.top + 1), crHighlightFrame));
    EXPECT_TRUE(pixels.AllOf(CRect(rcButton.left, rcButton.top, rcButton.left + 1, rcButton.bottom),
                             crHighlightFrame));
    // The check covers just the 19 columns next to the left frame line, because the caption in the
    // middle of the button is drawn over the fill and its pixels would not match.
    EXPECT_TRUE(
        pixels.AllOf(CRect(rcButton.left + 1, rcButton.top + 1, rcButton.left + 20, rcButton.bottom - 1),
                     crHighlightFill));

    // Pointing at the button moves the highlight there: the cell gives it up, the button shows it.
    const CPoint ptCustom = CenterOf(*pPalette, CColorPopup::kCustomItem);
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, ptCustom.x, ptCustom.y));
    // The pixels are read again because the first set was taken before the pointer moved to the
    // button.
    const CWindowPixels after(hPalette);
    const CPoint ptHot = CenterOf(*pPalette, nHot);
    // Nine pixels up and left of the centre is the cell's top-left corner, which is part of the
    // orange frame while the cell is hot. The window colour there shows that the frame has been
    // removed.
    EXPECT_EQ(Hex(after.At(ptHot.x - 9, ptHot.y - 9)), Hex(crWindow));
    EXPECT_EQ(Hex(after.At(rcCustom.left + 1, rcCustom.top + 2 * m + 1)), Hex(crHighlightFrame));
    EXPECT_EQ(Hex(after.At(rcCustom.left + 3, rcCustom.top + 2 * m + 3)), Hex(crHighlightFill));
}

// The item that holds the colour the palette opened with is highlighted, and only that one.
TEST_F(ControlsColorPopup, TheColourOfThePickerMarksOneCellOrTheMoreColorsButton)
{
    // The first four colours form two pairs that differ by one unit in two channels, yet each
    // belongs to a cell of its own. A search for the nearest colour, or one that ignored small
    // differences, would pick the wrong row.
    static const struct
    {
        const char* pszName;
        COLORREF crColor;
        // The index is the zero-based row times 14 plus the zero-based column: Magenta in row 4 is
        // 3 * 14 + 12 = 54. The colour 0x01FF00FF has the same low 24 bits as Magenta, but its top
        // byte is 1, so it matches no cell and falls to the button.
        int nChosen;
    } kCases[] = {
        {"#FF00FF is Magenta (row 4)", RGB(0xFF, 0x00, 0xFF), 3 * 14 + 12},
        {"#FE00FE is Fuchsia (row 3)", RGB(0xFE, 0x00, 0xFE), 2 * 14 + 12},
        {"#00FFFF is Cyan (row 10)", RGB(0x00, 0xFF, 0xFF), 9 * 14 + 11},
        {"#00FEFE is Aqua (row 9)", RGB(0x00, 0xFE, 0xFE), 8 * 14 + 11},
        {"Black, the first cell", RGB(0, 0, 0), 0},
        {"a colour in no row", kNotInTheTable, CColorPopup::kCustomItem},
        {"all 32 bits count", 0x01FF00FF, CColorPopup::kCustomItem},
    };
    for (const auto& c : kCases)
    {
        CColorPicker& picker = Dialog().m_btnText;
        picker.SetColor(c.crColor);
        // The pointer is not moved after this, so a mark found in the pixels comes from the chosen
        // item and not from a hot one.
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        EXPECT_EQ(pPalette->m_nChosen, c.nChosen) << c.pszName;
        const CWindowPixels pixels(pPalette->GetSafeHwnd());
        for (int nCell = 0; nCell < 140; ++nCell)
        {
            const CPoint center = CenterOf(*pPalette, nCell);
            // One pixel is enough to tell whether a cell is marked, because its top-left corner is
            // orange when the highlight is drawn and has another colour when it is not.
            const bool bMarked = pixels.At(center.x - 9, center.y - 9) == RGB(0xF2, 0x95, 0x36);
            EXPECT_EQ(bMarked, nCell == c.nChosen) << c.pszName << ", cell " << nCell;
        }
        const CRect& rcCustom = pPalette->m_rcCustom;
        const bool bButtonMarked =
            pixels.At(rcCustom.left + 1, rcCustom.top + 2 * pPalette->m_nMargin + 1) == RGB(0xF2, 0x95, 0x36);
        EXPECT_EQ(bButtonMarked, c.nChosen == CColorPopup::kCustomItem) << c.pszName;
        OrvelleTestKey(VK_ESCAPE);
        // The palette has to be gone before the next case opens one. ASSERT leaves the test here,
        // so that the remaining cases do not run against a palette that stayed open.
        ASSERT_EQ(Palette(), nullptr) << c.pszName;
    }
}

// Pointing previews each item that becomes hot, once; a point off the grid changes nothing.
TEST_F(ControlsColorPopup, PointingAtAnItemMakesItHotAndPreviewsItsColour)
{
    CColorPicker& picker = Dialog().m_btnText;
    CColorPopup* pPalette = Open(picker);
    ASSERT_NE(pPalette, nullptr);
    const HWND hPalette = pPalette->GetSafeHwnd();
    const int m = pPalette->m_nMargin;
    const CRect rcPalette = pPalette->m_rcWindow;
    const CPoint ptRed = CenterOf(*pPalette, 61);
    static const struct
    {
        const char* pszName;
        CPoint pt;
        // The moves run in order on one palette, so an expected value can depend on the move
        // before it. The two points off the palette keep the button hot because the button was hot
        // when they came.
        int nHot;
    } kMoves[] = {
        {"Red", ptRed, 61},
        {"Red again, a pixel further", ptRed + CPoint(1, 1), 61},
        {"the first cell's top-left pixel inside the margin", CPoint(1, 1), 0},
        {"the last cell", CenterOf(*pPalette, 139), 139},
        {"the margin under the last row keeps the last cell", CPoint(ptRed.x, 10 * 18 + m + 1), 139},
        {"the More Colors button", CenterOf(*pPalette, CColorPopup::kCustomItem), CColorPopup::kCustomItem},
        {"far right of the palette: ignored", CPoint(rcPalette.Width() + 40, 20), CColorPopup::kCustomItem},
        {"above the palette: ignored", CPoint(30, -40), CColorPopup::kCustomItem},
        {"Midnight Blue", CenterOf(*pPalette, 1), 1},
    };
    for (const auto& move : kMoves)
    {
        ASSERT_TRUE(OrvelleTestMouseMove(hPalette, move.pt.x, move.pt.y)) << move.pszName;
        EXPECT_EQ(pPalette->m_nHot, move.nHot) << move.pszName;
    }
    // Nine moves give five previews: the second move on Red, the margin under the grid and the two
    // ignored points add none. The last two messages are equal, since the button and cell 1 stand
    // for the same colour, so a preview follows a change of item even when the colour stays the
    // same.
    const std::vector<SPickerMessage> kPreviews =
        {
            Sent(CPM_DROPDOWN, kMidnightBlue), Sent(CPM_PREVIEW, ColorOf(61)),
            Sent(CPM_PREVIEW, ColorOf(0)),     Sent(CPM_PREVIEW, ColorOf(139)),
            Sent(CPM_PREVIEW, kMidnightBlue), // the button stands for the colour the palette opened with
            Sent(CPM_PREVIEW, kMidnightBlue),
        };
    EXPECT_EQ(Received(), kPreviews) << Describe(Received());
    EXPECT_EQ(picker.GetColor(), kMidnightBlue) << "browsing does not change the picker's colour";
    OrvelleTestKey(VK_ESCAPE);
}

// How the palette ends, and what the parent and the picker's swatch get.
TEST_F(ControlsColorPopup, AClickInsideAcceptsAndAClickOutsideCancels)
{
    enum class Action
    {
        ClickCell,
        ClickOutside,
        ClickBeforeAnyItemIsHot,
        ClickInTheMarginAfterACell,
    };
    static const struct
    {
        const char* pszName;
        Action action;
        // The messages are listed from after the opening, and their order counts: CPM_CLOSEUP
        // comes before CPM_ACCEPT or CPM_CANCEL. On a cancel both carry the opening colour,
        // although Red was the last colour previewed.
        std::vector<SPickerMessage> expected;
        COLORREF crAfter;
    } kCases[] = {
        {"a click on Red",
         Action::ClickCell,
         {Sent(CPM_PREVIEW, ColorOf(61)), Sent(CPM_CLOSEUP, ColorOf(61)), Sent(CPM_ACCEPT, ColorOf(61))},
         ColorOf(61)},
        {"a click outside the palette, after pointing at Red",
         Action::ClickOutside,
         {Sent(CPM_PREVIEW, ColorOf(61)), Sent(CPM_CLOSEUP, kMidnightBlue), Sent(CPM_CANCEL, kMidnightBlue)},
         kMidnightBlue},
        {"a click inside before any item became hot",
         Action::ClickBeforeAnyItemIsHot,
         {Sent(CPM_CLOSEUP, kMidnightBlue), Sent(CPM_ACCEPT, kMidnightBlue)},
         kMidnightBlue},
        {"a click in the margin after pointing at Red",
         Action::ClickInTheMarginAfterACell,
         {Sent(CPM_PREVIEW, ColorOf(61)), Sent(CPM_CLOSEUP, ColorOf(61)), Sent(CPM_ACCEPT, ColorOf(61))},
         ColorOf(61)},
    };
    for (const auto& c : kCases)
    {
        CColorPicker& picker = Dialog().m_btnText;
        // The first case leaves Red in the picker, so the colour is put back before each opening.
        // Otherwise the later cases would expect the wrong colour on a cancel.
        picker.SetColor(kMidnightBlue);
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        // This drops the CPM_DROPDOWN that opening has just sent, so the expected lists begin with
        // what the pointer causes.
        Dialog().m_received.clear();
        // The handle is kept because the palette object deletes itself when it ends. After the
        // click pPalette must not be used, but IsWindow can still be asked about the handle.
        const HWND hPalette = pPalette->GetSafeHwnd();
        const CPoint ptRed = CenterOf(*pPalette, 61);
        // The last pixel column of the window lies inside the palette but to the right of the
        // grid. A click there counts as inside without making a cell hot.
        const int nRight = pPalette->m_rcWindow.Width() - 1;
        switch (c.action)
        {
            case Action::ClickCell: EXPECT_TRUE(OrvelleTestClick(hPalette, ptRed.x, ptRed.y)); break;
            case Action::ClickOutside:
                EXPECT_TRUE(OrvelleTestMouseMove(hPalette, ptRed.x, ptRed.y));
                // On the dialog, beside the palette: the palette holds the capture, so the click is its.
                EXPECT_TRUE(OrvelleTestClick(Dialog().GetSafeHwnd(), 5, 5));
                break;
            // No preview is expected here, since this point makes nothing hot. The palette still
            // accepts, and with no hot item it answers with the colour it opened with.
            case Action::ClickBeforeAnyItemIsHot: EXPECT_TRUE(OrvelleTestClick(hPalette, nRight, 1)); break;
            case Action::ClickInTheMarginAfterACell:
                EXPECT_TRUE(OrvelleTestMouseMove(hPalette, ptRed.x, ptRed.y));
                // The point is level with Red but in the right margin, so Red stays hot and is the
                // colour accepted.
                EXPECT_TRUE(OrvelleTestClick(hPalette, nRight, ptRed.y));
                break;
        }
        EXPECT_EQ(Received(), c.expected) << c.pszName << Describe(Received());
        EXPECT_FALSE(::IsWindow(hPalette)) << c.pszName;
        EXPECT_EQ(::GetCapture(), nullptr) << c.pszName;
        EXPECT_FALSE(picker.m_bDropped) << c.pszName;
        EXPECT_EQ(picker.GetColor(), c.crAfter) << c.pszName;
        // The swatch shows it at once.
        const CWindowPixels pixels(picker.GetSafeHwnd());
        EXPECT_EQ(Hex(pixels.At(5, 5)), Hex(c.crAfter)) << c.pszName;
    }
}

// The arrow keys as the keyboard table has them, from a palette with nothing hot.
TEST_F(ControlsColorPopup, TheArrowKeysMoveTheHotItemAsTheTableSays)
{
    const int kButton = CColorPopup::kCustomItem;
    static const struct
    {
        const char* pszName;
        std::vector<UINT> keys;
        // The button acts as the link between the last cell and the first, and any arrow with
        // nothing hot goes to it. Left and Right step by one index across row ends; Up and Down
        // step by 14. For example Up, Up, Up, Right goes button, 139, 125, 126, and Down, Down,
        // Down, Left goes button, 0, 14, 13.
        int nHot;
    } kCases[] = {
        {"nothing hot, Down", {VK_DOWN}, kButton},
        {"nothing hot, Up", {VK_UP}, kButton},
        {"nothing hot, Right", {VK_RIGHT}, kButton},
        {"nothing hot, Left", {VK_LEFT}, kButton},
        {"Down from the button reaches Black", {VK_DOWN, VK_DOWN}, 0},
        {"Right from the button reaches Black", {VK_UP, VK_RIGHT}, 0},
        {"Up from the button reaches Sea Shell", {VK_LEFT, VK_UP}, 139},
        {"Left from the button reaches Sea Shell", {VK_RIGHT, VK_LEFT}, 139},
        {"Right on Sea Shell returns to the button", {VK_LEFT, VK_LEFT, VK_RIGHT}, kButton},
        {"Down on the last row returns to the button", {VK_UP, VK_UP, VK_DOWN}, kButton},
        {"Right on the last cell of a row: the next row's first", {VK_UP, VK_UP, VK_UP, VK_RIGHT}, 126},
        {"Left on the first cell of a row: the row above's last", {VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT}, 13},
        {"Left on Black returns to the button", {VK_DOWN, VK_DOWN, VK_LEFT}, kButton},
        {"Up on the first row returns to the button", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP}, kButton},
        {"Down, Down, Up", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}, 14},
        {"another key changes nothing", {VK_DOWN, VK_DOWN, 'A', VK_HOME}, 0},
    };
    for (const auto& c : kCases)
    {
        CColorPicker& picker = Dialog().m_btnText;
        picker.SetColor(kNotInTheTable);
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        for (UINT nKey : c.keys)
        {
            EXPECT_TRUE(OrvelleTestKey(nKey)) << c.pszName;
        }
        EXPECT_EQ(pPalette->m_nHot, c.nHot) << c.pszName;
        // Escape ends the palette with the item still hot, so the picker's colour is not changed
        // by the keys of this case.
        OrvelleTestKey(VK_ESCAPE);
        ASSERT_EQ(Palette(), nullptr) << c.pszName;
    }
}

// The arrow keys send previews just as the pointer does, and the key that ends the palette adds
// the closing pair. With nothing hot, Enter and Space accept the opening colour instead of being
// ignored.
TEST_F(ControlsColorPopup, EnterAndSpaceAcceptAndEscapeCancels)
{
    static const struct
    {
        const char* pszName;
        std::vector<UINT> keys;
        // For Navy the keys lead to the button, then to cells 0, 14 and 15, with a preview for
        // each, and Enter accepts cell 15. The first arrow goes to the button even though the
        // opening colour has cell 1, which is why the second Down previews Black.
        std::vector<SPickerMessage> expected;
    } kCases[] = {
        {"Enter with nothing hot keeps the colour",
         {VK_RETURN},
         {Sent(CPM_CLOSEUP, kMidnightBlue), Sent(CPM_ACCEPT, kMidnightBlue)}},
        {"Space with nothing hot keeps the colour",
         {VK_SPACE},
         {Sent(CPM_CLOSEUP, kMidnightBlue), Sent(CPM_ACCEPT, kMidnightBlue)}},
        {"Space on Black",
         {VK_DOWN, VK_DOWN, VK_SPACE},
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_PREVIEW, ColorOf(0)), Sent(CPM_CLOSEUP, ColorOf(0)),
          Sent(CPM_ACCEPT, ColorOf(0))}},
        {"Enter on Navy",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN},
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_PREVIEW, ColorOf(0)), Sent(CPM_PREVIEW, ColorOf(14)),
          Sent(CPM_PREVIEW, ColorOf(15)), Sent(CPM_CLOSEUP, ColorOf(15)), Sent(CPM_ACCEPT, ColorOf(15))}},
        {"Escape after pointing at Black",
         {VK_DOWN, VK_DOWN, VK_ESCAPE},
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_PREVIEW, ColorOf(0)), Sent(CPM_CLOSEUP, kMidnightBlue),
          Sent(CPM_CANCEL, kMidnightBlue)}},
    };
    for (const auto& c : kCases)
    {
        CColorPicker& picker = Dialog().m_btnText;
        picker.SetColor(kMidnightBlue);
        // The last message carries the colour the picker must end with, whether it is an accept or
        // a cancel, so no separate expected colour is kept in the table.
        const COLORREF crAfter = c.expected.back().wParam;
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        Dialog().m_received.clear();
        const HWND hPalette = pPalette->GetSafeHwnd();
        for (UINT nKey : c.keys)
        {
            // The last key of each case destroys the palette, so this loop sends keys without
            // touching pPalette.
            EXPECT_TRUE(OrvelleTestKey(nKey)) << c.pszName;
        }
        EXPECT_EQ(Received(), c.expected) << c.pszName << Describe(Received());
        EXPECT_FALSE(::IsWindow(hPalette)) << c.pszName;
        EXPECT_EQ(picker.GetColor(), crAfter) << c.pszName;
        // The key that ended the palette does not reach the picker, which has the focus again.
        EXPECT_EQ(::GetFocus(), picker.GetSafeHwnd()) << c.pszName;
        EXPECT_EQ(Palette(), nullptr) << c.pszName << ": not opened again";
        EXPECT_FALSE(picker.m_bDropped) << c.pszName;
    }
}

// The colour dialog's fields, read when it opens, and what to answer.
struct SColorDialogSteps
{
    // When this is null nothing is typed and the red field keeps the value the dialog opened with.
    const char16_t* pszRed = nullptr; // typed into the red field before OK
    bool bTurnAway = false;           // the user turns to another program while the dialog is open
    // Enter confirms the dialog and Escape cancels it, even after a new red has been typed.
    UINT nEndKey = VK_RETURN;
    // These strings and hOwner are results: the modal step fills them in while the dialog is open,
    // and the test reads them after it has closed.
    std::u16string strRed, strGreen, strBlue;
    HWND hOwner = nullptr;
};

std::u16string FieldText(HWND hDialog, int nId)
{
    // The buffer starts zeroed, so a field that does not exist gives an empty string. The 32
    // passed with WM_GETTEXT counts the terminating null, which leaves room for 31 characters.
    WCHAR sz[32] = {};
    ::SendMessageW(::GetDlgItem(hDialog, nId), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(sz));
    return sz;
}

// Must be called before the click or key that opens the dialog, because that call does not return
// until the modal dialog has ended. The step keeps a reference to steps, so the object has to live
// until then.
void AnswerColorDialog(SColorDialogSteps& steps)
{
    WhenModal(
        [&steps](HWND hDialog)
        {
            // The three fields are read before anything is typed, so they show the colour the
            // palette handed to the dialog.
            steps.strRed = FieldText(hDialog, COLOR_RED);
            steps.strGreen = FieldText(hDialog, COLOR_GREEN);
            steps.strBlue = FieldText(hDialog, COLOR_BLUE);
            steps.hOwner = ::GetWindow(hDialog, GW_OWNER);
            if (steps.bTurnAway)
            {
                // Another program becomes active and then the dialog is brought back. The palette
                // cancels on a lost activation at other times, but it must stay open here because
                // the dialog's answer is still to come.
                EXPECT_TRUE(OrvelleTestDesktopActivateOtherProgram());
                EXPECT_TRUE(OrvelleTestDesktopActivate(hDialog));
            }
            EXPECT_TRUE(OrvelleTestClickCenter(::GetDlgItem(hDialog, COLOR_RED)));
            if (steps.pszRed)
            {
                // Ctrl+A selects the number already in the field so that the typed text replaces
                // it. Without it the digits of 200 would be added to the 25 that is there.
                OrvelleTestKey('A', ORVELLE_TEST_CONTROL);
                OrvelleTestType(steps.pszRed);
            }
            OrvelleTestKey(steps.nEndKey);
        });
}

// "More Colors..." with the pointer or the keyboard opens the system colour dialog, owned by the palette and
// showing the colour the palette opened with; its answer ends the palette.
TEST_F(ControlsColorPopup, MoreColorsAsksTheColourDialogAndItsAnswerEndsThePalette)
{
    // Red is the one channel the steps change, from 25 to 200. Green and blue keep the values of
    // the opening colour, so the result also shows that the dialog started from that colour.
    const COLORREF kTyped = RGB(200, 0x19, 0x70);
    static const struct
    {
        const char* pszName;
        bool bKeyboard;
        const char16_t* pszRed;
        UINT nEndKey;
        bool bTurnAway;
        std::vector<SPickerMessage> expected;
    } kCases[] = {
        {"clicked, a red typed, OK",
         false,
         u"200",
         VK_RETURN,
         false,
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_CLOSEUP, kTyped), Sent(CPM_ACCEPT, kTyped)}},
        {"Enter on the button, the dialog cancelled",
         true,
         u"200",
         VK_ESCAPE,
         false,
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_CLOSEUP, kMidnightBlue),
          Sent(CPM_CANCEL, kMidnightBlue)}},
        // The application losing activation meanwhile does not end the palette a second time.
        {"the user turns to another program and back, then OK",
         false,
         u"200",
         VK_RETURN,
         true,
         {Sent(CPM_PREVIEW, kMidnightBlue), Sent(CPM_CLOSEUP, kTyped), Sent(CPM_ACCEPT, kTyped)}},
    };
    for (const auto& c : kCases)
    {
        CColorPicker& picker = Dialog().m_btnText;
        picker.SetColor(kMidnightBlue);
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        Dialog().m_received.clear();
        const HWND hPalette = pPalette->GetSafeHwnd();
        SColorDialogSteps steps;
        steps.pszRed = c.pszRed;
        steps.nEndKey = c.nEndKey;
        steps.bTurnAway = c.bTurnAway;
        AnswerColorDialog(steps);
        if (c.bKeyboard)
        {
            EXPECT_TRUE(OrvelleTestKey(VK_LEFT));
            EXPECT_TRUE(OrvelleTestKey(VK_LEFT));
            EXPECT_TRUE(OrvelleTestKey(VK_RIGHT)) << "from Sea Shell to the button";
            // The three arrow keys preview the button, Sea Shell and the button again. Removing
            // the first two messages leaves one preview of the opening colour, which is what a
            // click on the button gives, so both ways can share the same form of expected list.
            Dialog().m_received.erase(Dialog().m_received.begin(), Dialog().m_received.begin() + 2);
            // Enter on the hot button opens the dialog instead of accepting at once. The queued
            // step answers the dialog during this call, so its results are ready on the next line
            // after the branch.
            EXPECT_TRUE(OrvelleTestKey(VK_RETURN));
        }
        else
        {
            const CPoint pt = CenterOf(*pPalette, CColorPopup::kCustomItem);
            EXPECT_TRUE(OrvelleTestClick(hPalette, pt.x, pt.y));
        }
        EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u) << c.pszName << ": the colour dialog opened";
        // The palette owns the dialog, so the palette's window has to stay alive until the dialog
        // has closed.
        EXPECT_EQ(steps.hOwner, hPalette) << c.pszName;
        EXPECT_EQ(steps.strRed + u"," + steps.strGreen + u"," + steps.strBlue, u"25,25,112") << c.pszName;
        EXPECT_EQ(Received(), c.expected) << c.pszName << Describe(Received());
        EXPECT_FALSE(::IsWindow(hPalette)) << c.pszName;
        EXPECT_EQ(picker.GetColor(), c.expected.back().wParam) << c.pszName;
        EXPECT_FALSE(picker.m_bDropped) << c.pszName;
    }
}

// Red is previewed first so that the two closing messages have something to take back: they must
// carry the opening colour and not the one last shown. The messages are not cleared here, so the
// list starts with CPM_DROPDOWN.
TEST_F(ControlsColorPopup, TheApplicationLosingActivationCancels)
{
    CColorPicker& picker = Dialog().m_btnText;
    CColorPopup* pPalette = Open(picker);
    ASSERT_NE(pPalette, nullptr);
    const HWND hPalette = pPalette->GetSafeHwnd();
    const CPoint ptRed = CenterOf(*pPalette, 61);
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, ptRed.x, ptRed.y));
    EXPECT_TRUE(OrvelleTestDesktopActivateOtherProgram());
    const std::vector<SPickerMessage> kExpected = {
        Sent(CPM_DROPDOWN, kMidnightBlue),
        Sent(CPM_PREVIEW, ColorOf(61)),
        Sent(CPM_CLOSEUP, kMidnightBlue),
        Sent(CPM_CANCEL, kMidnightBlue),
    };
    EXPECT_EQ(Received(), kExpected) << Describe(Received());
    EXPECT_FALSE(::IsWindow(hPalette));
    EXPECT_EQ(picker.GetColor(), kMidnightBlue);
    EXPECT_FALSE(picker.m_bDropped);
}

// Near the bottom of the screen the palette opens above the picker; near the right edge it is moved left to
// end there; it never starts left of the screen.
TEST_F(ControlsColorPopup, ThePaletteFitsOnTheScreen)
{
    // These metrics describe the primary monitor, and the cases place the dialog against its
    // edges.
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    enum class Left
    {
        AtThePicker,
        EndingAtTheScreensEdge,
        AtTheScreensEdge,
    };
    static const struct
    {
        const char* pszName;
        // The distances are chosen against the palette's size. A dialog 150 pixels from the right
        // edge leaves too little room for the 14 * 18 = 252 pixels of columns, and one 80 pixels
        // from the bottom too little for the 180 pixels of rows.
        int xDialog;      // the dialog's left edge
        bool bFromRight;  // counted back from the screen's right edge
        int yDialog;      // the dialog's top edge
        bool bFromBottom; // counted back from the screen's bottom
        Left left;
        bool bAbove;
    } kCases[] = {
        {"room below and to the right", 100, false, 100, false, Left::AtThePicker, false},
        {"near the bottom", 100, false, 80, true, Left::AtThePicker, true},
        {"near the right edge", 150, true, 100, false, Left::EndingAtTheScreensEdge, false},
        {"near the bottom right corner", 150, true, 80, true, Left::EndingAtTheScreensEdge, true},
        {"partly left of the screen", -150, false, 100, false, Left::AtTheScreensEdge, false},
    };
    for (const auto& c : kCases)
    {
        CPickerTestDialog& dialog = Dialog();
        const int x = c.bFromRight ? cxScreen - c.xDialog : c.xDialog;
        const int y = c.bFromBottom ? cyScreen - c.yDialog : c.yDialog;
        dialog.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CColorPicker& picker = dialog.m_btnText;
        CRect rcPicker;
        // The picker's rectangle is read after the dialog has moved, since the expected positions
        // are measured from where the picker is now.
        picker.GetWindowRect(&rcPicker);
        CColorPopup* pPalette = Open(picker);
        ASSERT_NE(pPalette, nullptr) << c.pszName;
        CRect rcPalette;
        ::GetWindowRect(pPalette->GetSafeHwnd(), &rcPalette);
        const int nWidth = pPalette->m_rcWindow.Width();
        const int nHeight = pPalette->m_rcWindow.Height();
        switch (c.left)
        {
            case Left::AtThePicker: EXPECT_EQ(rcPalette.left, rcPicker.left) << c.pszName; break;
            // A rectangle's right edge is exclusive, so equality with the screen width means that
            // the palette's last column is the last one on the screen.
            case Left::EndingAtTheScreensEdge: EXPECT_EQ(rcPalette.right, cxScreen) << c.pszName; break;
            case Left::AtTheScreensEdge:
                // This checks the case itself: the picker must really begin left of the screen, or
                // a palette placed at the picker would pass for the wrong reason.
                ASSERT_LT(rcPicker.left, 0) << c.pszName;
                EXPECT_EQ(rcPalette.left, 0) << c.pszName;
                break;
        }
        if (c.bAbove)
        {
            // The bottom edge is exclusive too, so equal values mean that the two windows touch
            // without a gap and without overlapping.
            EXPECT_EQ(rcPalette.bottom, rcPicker.top) << c.pszName << ": right above the picker";
        }
        else
        {
            EXPECT_EQ(rcPalette.top, rcPicker.bottom) << c.pszName << ": right below the picker";
        }
        EXPECT_EQ(rcPalette.Size(), CSize(nWidth, nHeight)) << c.pszName;
        OrvelleTestKey(VK_ESCAPE);
    }
}

TEST_F(ControlsColorPopup, TheTooltipNamesTheCellUnderThePointer)
{
    CColorPopup* pPalette = Open(Dialog().m_btnText);
    ASSERT_NE(pPalette, nullptr);
    const HWND hTip = pPalette->m_tooltip.GetSafeHwnd();
    ASSERT_NE(hTip, nullptr);
    // Cells 40 and 54 are Fuchsia and Magenta, whose colours differ by one unit in red and blue.
    // Their tooltips must still show different names, so the text has to follow the cell.
    for (int nCell : {61, 40, 54})
    {
        const CPoint pt = CenterOf(*pPalette, nCell);
        ASSERT_TRUE(OrvelleTestMouseMove(pPalette->GetSafeHwnd(), pt.x, pt.y));
        // The tooltip appears after a delay, so the condition is tried again until it holds or the
        // limit runs out.
        ASSERT_TRUE(RunUntil(
            [&]
            {
                WCHAR szText[64] = {};
                TTTOOLINFOW info{};
                info.cbSize = sizeof(info);
                // The control writes the text into the caller's buffer, so lpszText has to point
                // to one before the message is sent, and cbSize has to be set for the structure to
                // be accepted.
                info.lpszText = szText;
                // Both visibility and text are tested, because the tooltip may still show the name
                // of the previous cell for a while after the pointer has moved.
                return ::IsWindowVisible(hTip) &&
                       ::SendMessageW(hTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)) &&
                       std::u16string(szText) == s_namedColors[nCell].pszName;
            },
            5000))
            << "cell " << nCell;
        EXPECT_EQ(::GetCapture(), pPalette->GetSafeHwnd()) << "the palette keeps the capture";
    }
    OrvelleTestKey(VK_ESCAPE);
}

// Destroying the dialog while the palette is open takes the palette along; the palette deletes itself.
TEST_F(ControlsColorPopup, DestroyingTheDialogTakesAnOpenPaletteAlong)
{
    CColorPopup* pPalette = Open(Dialog().m_btnText);
    ASSERT_NE(pPalette, nullptr);
    const HWND hPalette = pPalette->GetSafeHwnd();
    // Nothing may use pPalette after this call, as the object goes with its window; the checks
    // below work on the handle.
    Dialog().DestroyWindow();
    EXPECT_FALSE(::IsWindow(hPalette));
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A change of the system's palette repaints the palette, unless the palette itself made it.
TEST_F(ControlsColorPopup, PaletteChangesRepaintThePalette)
{
    CColorPopup* pPalette = Open(Dialog().m_btnText);
    ASSERT_NE(pPalette, nullptr);
    const HWND hPalette = pPalette->GetSafeHwnd();
    static const struct
    {
        const char* pszName;
        UINT nMessage;
        bool bOwnChange;
        bool bRepaint;
    } kCases[] = {
        {"WM_QUERYNEWPALETTE", WM_QUERYNEWPALETTE, false, true},
        {"WM_PALETTECHANGED by another window", WM_PALETTECHANGED, false, true},
        {"WM_PALETTECHANGED by the palette", WM_PALETTECHANGED, true, false},
    };
    for (const auto& c : kCases)
    {
        ::ValidateRect(hPalette, nullptr);
        // For WM_PALETTECHANGED, wParam names the window that changed the system palette. A window
        // that repainted on its own change could change the palette again while painting and so
        // keep itself busy without end.
        const HWND hChanger = c.bOwnChange ? hPalette : Dialog().GetSafeHwnd();
        ::SendMessageW(hPalette, c.nMessage, reinterpret_cast<WPARAM>(hChanger), 0);
        // With no rectangle and no erasing, GetUpdateRect just tells whether an area is waiting to
        // be painted. The ValidateRect before each message empties that area, or the repaint asked
        // for by one case would be counted in the next.
        EXPECT_EQ(::GetUpdateRect(hPalette, nullptr, FALSE) != FALSE, c.bRepaint) << c.pszName;
    }
    OrvelleTestKey(VK_ESCAPE);
}
} // namespace
