// The "Button" control against what Windows does: the messages a click, Space and BM_CLICK give, check boxes
// and radio groups, the notifications that need BS_NOTIFY, owner drawing, the parent's colours, and what
// assistive technology reads.
#include "tests/platform/user/ControlTestSupport.h"

namespace
{
// The default control ID, which the expected notifications and the owner-draw checks compare
// against.
constexpr int kId = 14;

class UserButton : public CControlTest
{
protected:
    // The name is the label under which the expected sequences list this window. The default size
    // of 100 by 24 matters to tests that click at fixed coordinates.
    HWND Button(const char* pszName, LPCWSTR lpszText, DWORD dwStyle, int nId = kId, int x = 10, int y = 10,
                int cx = 100, int cy = 24)
    {
        return Control(pszName, u"Button", lpszText, dwStyle, x, y, cx, cy, nId);
    }
};

TEST_F(UserButton, DialogCodesTellTheDialogManagerWhatEachTypeIs)
{
    // The dialog manager uses these codes to move the default button and to handle radio groups. A
    // group box answers as a static, not as a button, and an owner-drawn button doesn't say
    // whether it can be the default.
    struct Case
    {
        DWORD dwStyle;
        LRESULT nCode;
    };
    static const Case kCases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_3STATE, DLGC_BUTTON},
        {BS_AUTO3STATE, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
        {BS_OWNERDRAW, DLGC_BUTTON},
    };
    for (const Case& c : kCases)
    {
        HWND hButton = Button("button", u"Text", c.dwStyle);
        EXPECT_EQ(SendMessageW(hButton, WM_GETDLGCODE, 0, 0), c.nCode) << "style " << c.dwStyle;
        // Each button goes before the next is made, as all of them use the same ID and position.
        DestroyWindow(hButton);
    }
}

TEST_F(UserButton, AClickReleasedInsideSendsClickedAfterTheButtonComesUp)
{
    HWND hButton = Button("button", u"OK", BS_PUSHBUTTON);
    LogControlMessages(hButton);
    Settle();
    ASSERT_TRUE(OrvelleTestClickCenter(hButton));
    // The focus messages name the other window in wParam: the parent loses focus to the button,
    // and the button takes it from the parent. BN_CLICKED comes last, after the button is up and
    // the capture is released, so a parent that opens a dialog or destroys the button in its
    // handler finds no press still under way.
    const ExpectedMessage kClick[] = {
        {"button", WM_LBUTTONDOWN},
        {"parent", WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(hButton)},
        {"button", WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(m_hParent)},
        {"button", BM_SETSTATE, kWParam, TRUE},
        {"button", WM_LBUTTONUP},
        {"button", BM_SETSTATE, kWParam, FALSE},
        {"button", WM_CAPTURECHANGED},
        Notification("parent", kId, BN_CLICKED),
    };
    ExpectSequence(kClick, "click on a push button");
    EXPECT_EQ(GetFocus(), hButton);
    EXPECT_EQ(GetCapture(), nullptr);
    // The whole state is compared, not a masked bit, so a leftover BST_PUSHED would fail here.
    EXPECT_EQ(SendMessageW(hButton, BM_GETSTATE, 0, 0), BST_FOCUS);
}

TEST_F(UserButton, AClickReleasedOutsideIsNoClick)
{
    HWND hButton = Button("button", u"OK", BS_PUSHBUTTON);
    Settle();
    // The button is 100 pixels wide, so x = 50 and x = 40 are inside and x = 150 is outside. The
    // moves to 150 still reach the button because it holds the mouse capture from press to
    // release.
    ASSERT_TRUE(OrvelleTestMouseButton(hButton, 50, 12, VK_LBUTTON, TRUE));
    EXPECT_EQ(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    // Leaving the button lifts it; coming back pushes it again; letting go outside clicks nothing.
    ASSERT_TRUE(OrvelleTestMouseMove(hButton, 150, 12));
    EXPECT_EQ(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
    ASSERT_TRUE(OrvelleTestMouseMove(hButton, 40, 12));
    EXPECT_EQ(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    ASSERT_TRUE(OrvelleTestMouseMove(hButton, 150, 12));
    ASSERT_TRUE(OrvelleTestMouseButton(hButton, 150, 12, VK_LBUTTON, FALSE));
    EXPECT_TRUE(NotificationsFrom(hButton).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserButton, SpaceAndBmClickClickTheButtonAsTheMouseDoes)
{
    HWND hButton = Button("button", u"OK", BS_PUSHBUTTON);
    SetFocus(hButton);
    Settle();
    // Pressing Space only pushes the button and takes the capture. The click is reported when the
    // key comes up, so the notifications are checked both before and after the release.
    ASSERT_TRUE(OrvelleTestKeyDown(VK_SPACE));
    EXPECT_EQ(GetCapture(), hButton);
    EXPECT_EQ(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    EXPECT_TRUE(NotificationsFrom(hButton).empty());
    ASSERT_TRUE(OrvelleTestKeyUp(VK_SPACE));
    EXPECT_EQ(NotificationsFrom(hButton), std::vector<WORD>{BN_CLICKED});

    // Clearing drops the click made by Space, so the sequence below belongs to BM_CLICK alone. It
    // has no focus messages because the button has had the focus since the start of the test.
    CMessageLog::Get().Clear();
    LogControlMessages(hButton);
    SendMessageW(hButton, BM_CLICK, 0, 0);
    const ExpectedMessage kClick[] = {
        {"button", BM_CLICK},
        {"button", WM_LBUTTONDOWN},
        {"button", BM_SETSTATE, kWParam, TRUE},
        {"button", WM_LBUTTONUP},
        {"button", BM_SETSTATE, kWParam, FALSE},
        {"button", WM_CAPTURECHANGED},
        Notification("parent", kId, BN_CLICKED),
    };
    ExpectSequence(kClick, "BM_CLICK");
}

TEST_F(UserButton, FocusAndDoubleClickNotificationsNeedBsNotify)
{
    struct Case
    {
        DWORD dwStyle;
        std::vector<WORD> codes;
    };
    // Focus in, double click, focus out. Without BS_NOTIFY the second press of a double click is a click.
    const Case kCases[] = {
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
        {BS_PUSHBUTTON | BS_NOTIFY, {BN_SETFOCUS, BN_CLICKED, BN_DOUBLECLICKED, BN_KILLFOCUS}},
        {BS_CHECKBOX, {BN_CLICKED, BN_CLICKED}},
        {BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}},
    };
    for (const Case& c : kCases)
    {
        HWND hButton = Button("button", u"OK", c.dwStyle);
        Settle();
        ASSERT_TRUE(OrvelleTestDoubleClick(hButton, 20, 12));
        // Taking the focus away before the log is read is what produces BN_KILLFOCUS in the
        // BS_NOTIFY case.
        SetFocus(m_hParent);
        EXPECT_EQ(NotificationsFrom(hButton), c.codes) << "style " << c.dwStyle;
        DestroyWindow(hButton);
    }
}

TEST_F(UserButton, CheckBoxesChangeOnTheirOwnOnlyWhenAutomatic)
{
    struct Case
    {
        DWORD dwStyle;
        std::vector<LRESULT> states; // BM_GETCHECK after each of three clicks
    };
    // Automatic boxes step on with each click: two states alternate, and three states go
    // unchecked, checked, indeterminate, unchecked. The others stay as they are, because changing
    // them is left to the parent.
    static const Case kCases[] = {
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_3STATE, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
    };
    for (const Case& c : kCases)
    {
        HWND hBox = Button("box", u"Check", c.dwStyle);
        Settle();
        for (size_t i = 0; i < c.states.size(); ++i)
        {
            ASSERT_TRUE(OrvelleTestClickCenter(hBox));
            EXPECT_EQ(SendMessageW(hBox, BM_GETCHECK, 0, 0), c.states[i])
                << "style " << c.dwStyle << " click " << i;
        }
        // The parent hears of all three clicks whatever the type, including those that changed no
        // state.
        EXPECT_EQ(NotificationsFrom(hBox), (std::vector<WORD>{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        // A change by a message tells the parent nothing.
        CMessageLog::Get().Clear();
        SendMessageW(hBox, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageW(hBox, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_TRUE(NotificationsFrom(hBox).empty());
        // A two-state box takes BST_INDETERMINATE as checked.
        SendMessageW(hBox, BM_SETCHECK, BST_INDETERMINATE, 0);
        bool bThreeState = (c.dwStyle == BS_3STATE || c.dwStyle == BS_AUTO3STATE);
        EXPECT_EQ(SendMessageW(hBox, BM_GETCHECK, 0, 0), bThreeState ? BST_INDETERMINATE : BST_CHECKED);
        DestroyWindow(hBox);
    }
    // Push buttons have no check state.
    HWND hPush = Button("push", u"OK", BS_PUSHBUTTON);
    SendMessageW(hPush, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK is ignored here, so the state stays at BST_UNCHECKED.
    EXPECT_EQ(SendMessageW(hPush, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(UserButton, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly)
{
    // WS_GROUP starts a group that runs to the next control with the same style. Creation order
    // therefore puts the first three buttons in one group and leaves the fourth in its own.
    HWND hFirst = Button("first", u"One", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    HWND hSecond = Button("second", u"Two", BS_AUTORADIOBUTTON, 2, 10, 40);
    HWND hPlain = Button("plain", u"Three", BS_RADIOBUTTON, 3, 10, 70);
    HWND hOther = Button("other", u"Elsewhere", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
    // Setting a check by message does not clear the rest of the group, so hFirst and hPlain are
    // both checked when the click comes. These messages are sent before logging is set up for the
    // buttons, which keeps them out of the count below.
    SendMessageW(hFirst, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(hPlain, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(hOther, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    LogControlMessages(hFirst);
    LogControlMessages(hSecond);
    LogControlMessages(hPlain);
    ASSERT_TRUE(OrvelleTestClickCenter(hSecond));
    CMessageLog::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_PAINT, WM_ERASEBKGND, WM_MOUSEMOVE,
                               WM_CTLCOLORSTATIC, WM_GETTEXT, WM_QUERYUISTATE, WM_MOUSEACTIVATE,
                               WM_STYLECHANGING, WM_STYLECHANGED, WM_KILLFOCUS, WM_SETFOCUS, WM_LBUTTONDOWN,
                               WM_LBUTTONUP, WM_CAPTURECHANGED});
    std::vector<LoggedMessage> checks = CMessageLog::Get().Only(BM_SETCHECK);
    // The clicked button checks itself first and then clears the others in their order. The plain
    // radio button is cleared too, although it isn't automatic. The fourth button lies beyond the
    // group and stays checked.
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].hWnd, hSecond);
    EXPECT_EQ(checks[0].wParam, static_cast<WPARAM>(BST_CHECKED));
    EXPECT_EQ(checks[1].hWnd, hFirst);
    EXPECT_EQ(checks[2].hWnd, hPlain);
    EXPECT_EQ(SendMessageW(hFirst, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(hSecond, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(hPlain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(hOther, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(NotificationsFrom(hSecond), std::vector<WORD>{BN_CLICKED});
    // The checked radio button is the group's tab stop.
    EXPECT_TRUE(GetWindowLongW(hSecond, GWL_STYLE) & WS_TABSTOP);
    // The tab stop moves with the check, so Tab enters the group at the selected button.
    EXPECT_FALSE(GetWindowLongW(hFirst, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(UserButton, ARadioButtonReachedByTheKeyboardReportsAClick)
{
    HWND hRadio = Button("radio", u"One", BS_AUTORADIOBUTTON | WS_GROUP);
    Settle();
    // No mouse button is down, so the focus counts as having come from the keyboard, and an
    // unchecked radio button answers with BN_CLICKED.
    SetFocus(hRadio);
    EXPECT_EQ(NotificationsFrom(hRadio), std::vector<WORD>{BN_CLICKED});
    // Checked already: nothing to report.
    SetFocus(m_hParent);
    SendMessageW(hRadio, BM_SETCHECK, BST_CHECKED, 0);
    // Drops the first click from the log; otherwise the last check would find it and fail.
    CMessageLog::Get().Clear();
    SetFocus(hRadio);
    EXPECT_TRUE(NotificationsFrom(hRadio).empty());
}

TEST_F(UserButton, BmSetStyleMovesTheDefaultLook)
{
    HWND hButton = Button("button", u"OK", BS_PUSHBUTTON | BS_NOTIFY);
    LogControlMessages(hButton);
    Settle();
    // BS_BOTTOM is passed along on purpose: the mask in the check below covers it, and it must not
    // appear in the result. BS_NOTIFY, which is not passed, must survive.
    SendMessageW(hButton, BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_BOTTOM, TRUE);
    const ExpectedMessage kSetStyle[] = {
        {"button", BM_SETSTYLE},
        {"button", WM_STYLECHANGING, kWParam, static_cast<WPARAM>(GWL_STYLE)},
        {"button", WM_STYLECHANGED, kWParam, static_cast<WPARAM>(GWL_STYLE)},
    };
    ExpectSequence(kSetStyle, "BM_SETSTYLE");
    // Only the type changes.
    EXPECT_EQ(GetWindowLongW(hButton, GWL_STYLE) & (BS_TYPEMASK | BS_BOTTOM | BS_NOTIFY),
              BS_DEFPUSHBUTTON | BS_NOTIFY);
    EXPECT_EQ(SendMessageW(hButton, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(UserButton, OwnerDrawnButtonsPaintThroughWmDrawItemWithTheirState)
{
    struct Drawn
    {
        UINT nAction;
        UINT nState;
    };
    std::vector<Drawn> drawn;
    HWND hButton = nullptr;
    // The handler is installed before the button exists so that the first drawing is caught too.
    // It captures hButton by reference because the handle is assigned afterwards.
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg != WM_DRAWITEM)
            {
                return std::nullopt;
            }
            const auto* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            EXPECT_EQ(wParam, static_cast<WPARAM>(kId));
            EXPECT_EQ(pDis->CtlType, static_cast<UINT>(ODT_BUTTON));
            EXPECT_EQ(pDis->CtlID, static_cast<UINT>(kId));
            EXPECT_EQ(pDis->hwndItem, hButton);
            RECT client;
            GetClientRect(hButton, &client);
            EXPECT_TRUE(EqualRect(&pDis->rcItem, &client));
            drawn.push_back({pDis->itemAction, pDis->itemState});
            // Red when pushed, blue otherwise; a one-pixel green mark at the top left when focused.
            if (pDis->itemAction & ODA_DRAWENTIRE || pDis->itemAction & ODA_SELECT)
            {
                HBRUSH hBrush =
                    CreateSolidBrush((pDis->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
                FillRect(pDis->hDC, &pDis->rcItem, hBrush);
                DeleteObject(hBrush);
            }
            // Drawn after the fill, which would otherwise cover it. It is painted on each call,
            // black without the focus, so an old green mark doesn't stay behind.
            RECT mark{0, 0, 1, 1};
            HBRUSH hMark = CreateSolidBrush((pDis->itemState & ODS_FOCUS) ? RGB(0, 255, 0) : RGB(0, 0, 0));
            FillRect(pDis->hDC, &mark, hMark);
            DeleteObject(hMark);
            return TRUE;
        });
    hButton = Button("owner", u"", BS_OWNERDRAW, kId, 10, 10, 40, 20);
    Settle();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().nAction, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(drawn.back().nState, 0u);

    // Pixels are stored row by row, so (20, 10) in a window 40 wide is at 10 * 40 + 20 = 420. The
    // values read 0xRRGGBB, the reverse of a COLORREF: RGB(0, 0, 255) comes back as 0x0000FF.
    auto pixel = [&](int x, int y)
    {
        std::vector<DWORD> pixels;
        SIZE size{};
        EXPECT_TRUE(OrvelleTestGrabWindowPixels(hButton, pixels, size));
        return pixels.empty() ? 0u : pixels[static_cast<size_t>(y * size.cx + x)];
    };
    EXPECT_EQ(pixel(20, 10), 0x0000FFu);

    struct Step
    {
        const char* pszWhat;
        std::function<void()> act;
        Drawn expected;
        DWORD crCentre;
        DWORD crCorner;
    };
    // The order matters, as each step starts from the state the one before left. "Pressed" still
    // has ODS_FOCUS from "focused", and "released" keeps it. Losing the focus and being disabled
    // redraw the whole button, so those steps expect ODA_DRAWENTIRE.
    const Step kSteps[] = {
        {"focused", [&] { SetFocus(hButton); }, {ODA_FOCUS, ODS_FOCUS}, 0x0000FF, 0x00FF00},
        {"pressed",
         [&] { OrvelleTestMouseButton(hButton, 20, 10, VK_LBUTTON, TRUE); },
         {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
         0xFF0000,
         0x00FF00},
        {"released",
         [&] { OrvelleTestMouseButton(hButton, 20, 10, VK_LBUTTON, FALSE); },
         {ODA_SELECT, ODS_FOCUS},
         0x0000FF,
         0x00FF00},
        {"unfocused", [&] { SetFocus(m_hParent); }, {ODA_DRAWENTIRE, 0}, 0x0000FF, 0x000000},
        {"disabled",
         [&] { EnableWindow(hButton, FALSE); },
         {ODA_DRAWENTIRE, ODS_DISABLED},
         0x0000FF,
         0x000000},
    };
    for (const Step& step : kSteps)
    {
        // Clearing first makes front() the first drawing this step caused. Events are processed
        // before the checks so that paints still waiting are included.
        drawn.clear();
        step.act();
        OrvelleTestProcessEvents();
        ASSERT_FALSE(drawn.empty()) << step.pszWhat;
        EXPECT_EQ(drawn.front().nAction, step.expected.nAction) << step.pszWhat;
        EXPECT_EQ(drawn.front().nState, step.expected.nState) << step.pszWhat;
        EXPECT_EQ(pixel(20, 10), step.crCentre) << step.pszWhat;
        EXPECT_EQ(pixel(0, 0), step.crCorner) << step.pszWhat;
    }
    // InvalidateRect and UpdateWindow draw the whole button again at once.
    EnableWindow(hButton, TRUE);
    OrvelleTestProcessEvents();
    drawn.clear();
    InvalidateRect(hButton, nullptr, TRUE);
    UpdateWindow(hButton);
    // No events are processed between the calls and this check: UpdateWindow has to send the
    // drawing itself, and exactly once.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().nAction, static_cast<UINT>(ODA_DRAWENTIRE));
}

TEST_F(UserButton, CheckBoxesPaintTheParentsBrushAndTextColour)
{
    HBRUSH hRed = CreateSolidBrush(RGB(200, 0, 0));
    HWND hBox = nullptr;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == hBox)
            {
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
                return reinterpret_cast<LRESULT>(hRed);
            }
            return std::nullopt;
        });
    hBox = Button("box", u"", BS_AUTOCHECKBOX, kId, 10, 10, 120, 24);
    Settle();
    std::vector<DWORD> pixels;
    SIZE size{};
    // The box is 120 by 24, so the pixel at x = 110 on row 12 is near the right edge at
    // mid-height. The brush's red of 200 is C8 in hex, which gives 0xC80000.
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hBox, pixels, size));
    // Far right of the box, where neither the indicator nor any text is.
    EXPECT_EQ(pixels[static_cast<size_t>(12 * size.cx + 110)], 0xC80000u);
    // The box still exists and would ask for its colours on another paint, so the handler must go
    // before the brush it returns is deleted.
    SetMessageHandler(nullptr);
    DeleteObject(hRed);
}

TEST_F(UserButton, AClickInsideAGroupBoxReachesTheControlUnderIt)
{
    HWND hGroup = Button("group", u"&Group", BS_GROUPBOX, 1, 5, 5, 200, 100);
    HWND hButton = Button("button", u"Inside", BS_PUSHBUTTON, 2, 20, 30, 80, 24);
    Settle();
    // The group box was created first and so is on top of the button, whose centre lies within it.
    // Answering HTTRANSPARENT passes the mouse on to the window beneath.
    EXPECT_EQ(GetWindow(m_hParent, GW_CHILD), hGroup);
    ASSERT_TRUE(OrvelleTestClickCenter(hButton));
    EXPECT_EQ(NotificationsFrom(hButton), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(SendMessageW(hGroup, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

// The frame's top edge runs through the middle of the caption's line (half the font's height, less one), as
// Windows draws it, so that a template's first row of controls lies inside the frame; the caption stands on
// the edge 7 pixels in.
TEST_F(UserButton, AGroupBoxFramesThroughTheMiddleOfItsCaption)
{
    HWND hGroup = Button("group", u"Options", BS_GROUPBOX, 1, 5, 5, 200, 100);
    // A negative height asks for a character height of 11 pixels. The edge is worked out from the
    // measured tmHeight, so the test doesn't depend on which font the system picks.
    HFONT hFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                              u"MS Shell Dlg");
    SendMessageW(hGroup, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    Settle();
    HDC hDC = GetDC(hGroup);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(hDC, &tm));
    SelectObject(hDC, hOld);
    ReleaseDC(hGroup, hDC);
    std::vector<DWORD> pixels;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hGroup, pixels, size));
    auto At = [&](int x, int y) { return pixels[static_cast<size_t>(y * size.cx + x)]; };
    // A point well inside the frame serves as the background colour; anything that differs from it
    // counts as drawn.
    const DWORD crInside = At(100, 50);
    // Integer division rounds down: a height of 13 puts the edge on row 5, and 14 puts it on row
    // 6.
    const int nEdge = tm.tmHeight / 2 - 1;

    // Right of the caption: nothing above the edge.
    int nFirst = 0;
    // Counts the background rows down to the first drawn one. The size check comes first, so a
    // missing frame ends the loop at the bottom instead of reading past the pixels.
    while (nFirst < size.cy && At(190, nFirst) == crInside)
        ++nFirst;
    EXPECT_EQ(nFirst, nEdge);
    EXPECT_NE(At(0, 50), crInside) << "the left edge";
    EXPECT_NE(At(3, nEdge), crInside) << "the top edge left of the caption";
    // Above the edge only the caption's letters, from 7 pixels in.
    int nLeftmost = size.cx;
    // Starting from the full width means a caption that isn't drawn leaves nLeftmost at size.cx
    // and fails the upper limit. The range of 7 to 9 leaves room for the blank margin a letter may
    // have on its left.
    for (int y = 0; y < nEdge; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (At(x, y) != crInside)
                nLeftmost = std::min(nLeftmost, x);
    EXPECT_GE(nLeftmost, 7);
    EXPECT_LE(nLeftmost, 9);
    // The group box still uses the font, so it is destroyed first.
    DestroyWindow(hGroup);
    DeleteObject(hFont);
}

TEST_F(UserButton, AssistiveTechnologyReadsRoleNameAndCheckState)
{
    HWND hPush = Button("push", u"&Save", BS_PUSHBUTTON, 1);
    HWND hCheck = Button("check", u"Bold", BS_AUTOCHECKBOX, 2, 10, 40);
    HWND hRadio = Button("radio", u"Left", BS_AUTORADIOBUTTON, 3, 10, 70);
    HWND hGroup = Button("group", u"Options", BS_GROUPBOX, 4, 150, 10, 100, 100);
    SendMessageW(hCheck, BM_SETCHECK, BST_CHECKED, 0);
    Settle();
    // The role follows the button type. The name is the window text without the mnemonic's
    // ampersand, and it is read again after SetWindowTextW to show that it isn't fixed at
    // creation.
    EXPECT_EQ(AccessibleOf(hPush).strRole, "Button");
    EXPECT_EQ(AccessibleOf(hPush).strName, u"Save");
    EXPECT_EQ(AccessibleOf(hCheck).strRole, "CheckBox");
    EXPECT_TRUE(AccessibleOf(hCheck).bChecked);
    EXPECT_EQ(AccessibleOf(hRadio).strRole, "RadioButton");
    EXPECT_FALSE(AccessibleOf(hRadio).bChecked);
    // The check made by the click must show without any further call from the test.
    ASSERT_TRUE(OrvelleTestClickCenter(hRadio));
    EXPECT_TRUE(AccessibleOf(hRadio).bChecked);
    EXPECT_EQ(AccessibleOf(hGroup).strName, u"Options");
    SetWindowTextW(hPush, u"Close");
    EXPECT_EQ(AccessibleOf(hPush).strName, u"Close");
}

TEST_F(UserButton, TheMnemonicIsUnderlinedAndTheFontFollowsWmSetFont)
{
    HWND hPlain = Button("plain", u"Ok", BS_PUSHBUTTON, 1, 10, 10);
    HWND hMnemonic = Button("mnemonic", u"&Ok", BS_PUSHBUTTON, 2, 10, 50);
    Settle();
    std::vector<DWORD> plain;
    std::vector<DWORD> mnemonic;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hPlain, plain, size));
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hMnemonic, mnemonic, size));
    // Both buttons have the same size, style and visible text, so the underline is what can make
    // the images differ.
    EXPECT_NE(plain, mnemonic);

    // Zero means that no font has been set and the system font is in use.
    EXPECT_EQ(SendMessageW(hPlain, WM_GETFONT, 0, 0), 0);
    // A stock object, so it needs no DeleteObject.
    HFONT hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(hPlain, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hPlain, WM_GETFONT, 0, 0)), hFont);
}
} // namespace
