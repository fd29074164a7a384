// Dialogs from templates: the creation messages and their order, the layout in dialog units, the font, the
// focus after WM_INITDIALOG, failures that leave nothing behind, and the modal loop of a dialog box.
#include "tests/platform/user/DialogTestSupport.h"
#include "tests/platform/user/UserTestIds.h"

#include "platform/user/ControlSupportQt.h"
#include "platform/win/ResourceTable.h"

#include <QAccessible>

#include <algorithm>
#include <memory>

namespace
{
class UserDialogBox : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        NameDialogControls({{IDC_NAME, "name"},
                            {IDC_KIND, "kind"},
                            {IDC_APPLY, "apply"},
                            {IDOK, "ok"},
                            {IDCANCEL, "cancel"}});
    }

    // What the dialog manager does, without the window core's own messages of creation, sizing and
    // activation.
    static void IgnoreWindowCoreMessages()
    {
        CMessageLog::Get().Ignore(
            {WM_NCCALCSIZE,       WM_SIZE,          WM_MOVE,        WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
             WM_WINDOWPOSCHANGED, WM_GETDLGCODE,    WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
             WM_GETMINMAXINFO,    WM_NCPAINT,       WM_ERASEBKGND,  WM_PAINT,      WM_CTLCOLORDLG,
             WM_GETTEXT,          WM_GETTEXTLENGTH, WM_NCHITTEST,   WM_SETCURSOR,  WM_MOUSEMOVE});
    }

    static std::vector<BYTE> TemplateBytes(int nId)
    {
        HRSRC hResource = FindResourceW(TestModule(), MAKEINTRESOURCEW(nId), RT_DIALOG);
        const BYTE* pData = static_cast<const BYTE*>(LockResource(LoadResource(TestModule(), hResource)));
        return std::vector<BYTE>(pData, pData + SizeofResource(TestModule(), hResource));
    }
};

// Damaged copies of the tests' templates, entered as resources of the test program for the length of a test
// (so that the reader knows where they end, as it does for every resource).
class CDamagedTemplates
{
public:
    enum
    {
        kTruncated = 901,
        kCountPastEnd,
        kTextWithoutZero,
        kUnknownAtom,
    };

    CDamagedTemplates(const std::vector<BYTE>& small, const std::vector<BYTE>& withStatics)
    {
        m_data[0].assign(small.begin(), small.begin() + 60);
        m_data[1] = small;
        m_data[1][16] = 40; // cDlgItems
        const std::u16string strApply = u"&Apply";
        const auto* pText = reinterpret_cast<const BYTE*>(strApply.data());
        auto it = std::search(small.begin(), small.end(), pText, pText + strApply.size() * 2);
        m_data[2].assign(small.begin(), it + 6); // "&Ap" and no more
        m_data[3] = withStatics;
        const BYTE kStaticAtom[] = {0xFF, 0xFF, 0x82, 0x00};
        auto atom =
            std::search(m_data[3].begin(), m_data[3].end(), std::begin(kStaticAtom), std::end(kStaticAtom));
        atom[2] = 0x86;
        for (int i = 0; i < 4; ++i)
        {
            s_entries[i] = {{5, nullptr},
                            {static_cast<WORD>(kTruncated + i), nullptr},
                            m_data[i].data(),
                            static_cast<DWORD>(m_data[i].size())};
        }
        m_pRegistration = std::make_unique<CResourceTableRegistration>(s_entries, 4);
    }

private:
    static inline ORVELLE_RESOURCE_ENTRY s_entries[4];
    std::vector<BYTE> m_data[4];
    std::unique_ptr<CResourceTableRegistration> m_pRegistration;
};

std::vector<LONG> RectOf(HWND hWnd, HWND hRelativeTo)
{
    RECT rect;
    GetWindowRect(hWnd, &rect);
    MapWindowPoints(nullptr, hRelativeTo, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(UserDialogBox, CreationSendsTheFontToEachControlAfterItAndThenWmInitDialog)
{
    IgnoreWindowCoreMessages();
    HFONT hFont = nullptr;
    SetDialogHandler(
        [&](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG)
            {
                hFont = reinterpret_cast<HFONT>(SendMessageW(hDlg, WM_GETFONT, 0, 0));
                return TRUE;
            }
            return std::nullopt;
        });
    HWND hDlg =
        CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_NO_DEFAULT), nullptr, TestDialogProc, 77);
    ASSERT_NE(hDlg, nullptr) << GetLastError();
    ASSERT_NE(hFont, nullptr);
    const WPARAM wFont = reinterpret_cast<WPARAM>(hFont);
    const ExpectedMessage kCreate[] = {
        {"dialog", WM_NCCREATE},
        {"dialog", WM_CREATE},
        {"dialog", WM_SETFONT, kWParam | kLParam, wFont, FALSE},
        {"name", WM_NCCREATE},
        {"name", WM_CREATE},
        {"name", WM_SETFONT, kWParam | kLParam, wFont, FALSE},
        {"apply", WM_NCCREATE},
        {"apply", WM_CREATE},
        {"apply", WM_SETFONT, kWParam | kLParam, wFont, FALSE},
        // The first tab stop in wParam, the creation's parameter in lParam; TRUE puts the focus there.
        {"dialog", WM_INITDIALOG, kWParam | kLParam, reinterpret_cast<WPARAM>(Control(hDlg, IDC_NAME)), 77},
        {"dialog", WM_GETFONT},
        {"name", EM_SETSEL, kWParam | kLParam, 0, -1},
        {"name", WM_SETFOCUS},
    };
    ExpectSequence(kCreate, "CreateDialogParamW");
    EXPECT_EQ(GetFocus(), Control(hDlg, IDC_NAME));
    EXPECT_FALSE(IsWindowVisible(hDlg)) << "the template has no WS_VISIBLE";
    EXPECT_EQ(GetWindowLongPtrW(hDlg, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
    EXPECT_TRUE(GetWindowLongW(Control(hDlg, IDC_NAME), GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
    EXPECT_TRUE(GetWindowLongW(hDlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) << "from DS_MODALFRAME";

    LOGFONTW lf{};
    ASSERT_TRUE(GetObjectW(hFont, sizeof(lf), &lf));
    EXPECT_EQ(lf.lfHeight, -11) << "8 points at 96 DPI";
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
}

// "MS Shell Dlg" 8 at 96 DPI has base units 6 by 12 (see DialogUnitsTest): the dialog's client area is
// 120 by 40 units, the edit field at 7, 7 and 100 by 12 units, the button at 7, 22 and 50 by 14.
TEST_F(UserDialogBox, ControlsLandOnTheirDialogUnitsInTheTemplatesFont)
{
    HWND hDlg =
        CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_NO_DEFAULT), nullptr, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    RECT client;
    GetClientRect(hDlg, &client);
    EXPECT_EQ((std::vector<LONG>{client.right, client.bottom}), (std::vector<LONG>{180, 60}));
    EXPECT_EQ(RectOf(Control(hDlg, IDC_NAME), hDlg), (std::vector<LONG>{11, 11, 161, 29}));
    EXPECT_EQ(RectOf(Control(hDlg, IDC_APPLY), hDlg), (std::vector<LONG>{11, 33, 86, 54}));
    RECT units{7, 22, 57, 36};
    ASSERT_TRUE(MapDialogRect(hDlg, &units));
    EXPECT_EQ((std::vector<LONG>{units.left, units.top, units.right, units.bottom}),
              (std::vector<LONG>{11, 33, 86, 54}));
    RECT ignored{};
    EXPECT_FALSE(MapDialogRect(Control(hDlg, IDC_NAME), &ignored)) << "only dialogs have dialog units";
}

// Assistive technology names each control after the label before it in the template, as Windows does.
TEST_F(UserDialogBox, ALabelNamesTheControlAfterIt)
{
    HWND hDlg = CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_KEYS), nullptr, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    for (const auto& [nId, strName] : {std::pair<int, QString>{IDC_NAME, "Name:"}, {IDC_KIND, "Kind:"}})
    {
        QAccessibleInterface* pAccessible =
            QAccessible::queryAccessibleInterface(orvelle::user::WidgetOf(GetDlgItem(hDlg, nId)));
        ASSERT_NE(pAccessible, nullptr);
        EXPECT_EQ(pAccessible->text(QAccessible::Name).remove(u'&'), strName) << nId;
    }
}

TEST_F(UserDialogBox, FalseFromWmInitDialogLeavesTheFocusWhereTheProcedurePutIt)
{
    SetDialogHandler(
        [](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG)
            {
                SetFocus(GetDlgItem(hDlg, IDC_APPLY));
                return FALSE;
            }
            return std::nullopt;
        });
    HWND hDlg =
        CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_NO_DEFAULT), nullptr, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(NameOfFocus(), "apply");
}

TEST_F(UserDialogBox, AModelessDialogWithWsVisibleShowsCentredAfterWmInitDialog)
{
    bool bVisibleDuringInit = true;
    SetDialogHandler(
        [&](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG)
            {
                bVisibleDuringInit = IsWindowVisible(hDlg);
                return TRUE;
            }
            return std::nullopt;
        });
    HWND hDlg = CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_CENTERED), nullptr, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_FALSE(bVisibleDuringInit);
    EXPECT_TRUE(IsWindowVisible(hDlg));
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT window;
    GetWindowRect(hDlg, &window);
    EXPECT_LE(std::abs((window.left + window.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((window.top + window.bottom) - (work.top + work.bottom)), 1);
}

// A dialog box's loop ends with the value EndDialog gave, after the message that called it; the owner is
// disabled while the box runs, and the box shows only when its loop first finds the queue empty.
TEST_F(UserDialogBox, ADialogBoxRunsModallyOverItsDisabledOwnerAndReturnsEndDialogsValue)
{
    HWND hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    bool bVisibleAtInit = true;
    bool bAfterEndDialog = false;
    SetDialogHandler(
        [&](HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG)
            {
                bVisibleAtInit = (GetWindowLongW(hDlg, GWL_STYLE) & WS_VISIBLE) != 0;
                return TRUE;
            }
            if (nMsg == WM_COMMAND && LOWORD(wParam) == IDC_APPLY)
            {
                EndDialog(hDlg, 1234);
                bAfterEndDialog = IsWindow(hDlg) != FALSE;
                return TRUE;
            }
            return std::nullopt;
        });
    bool bOwnerEnabledMeanwhile = true;
    bool bVisibleMeanwhile = false;
    const INT_PTR nResult = RunDialogBox(
        IDD_NO_DEFAULT,
        [&](HWND hDlg)
        {
            bOwnerEnabledMeanwhile = IsWindowEnabled(hOwner);
            bVisibleMeanwhile = IsWindowVisible(hDlg);
            EXPECT_EQ(GetWindow(hDlg, GW_OWNER), hOwner);
            OrvelleTestKey(VK_TAB); // to Apply, which Enter then presses
            OrvelleTestKey(VK_RETURN);
        },
        hOwner);
    EXPECT_EQ(nResult, 1234);
    EXPECT_TRUE(bAfterEndDialog) << "the dialog lives on until its loop ends";
    EXPECT_FALSE(bVisibleAtInit);
    EXPECT_TRUE(bVisibleMeanwhile);
    EXPECT_FALSE(bOwnerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(hOwner));
    EXPECT_EQ(GetActiveWindow(), hOwner);
}

TEST_F(UserDialogBox, NestedDialogBoxesEndInnermostFirstAndGiveTheActivationBack)
{
    HWND hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    HWND hOuter = nullptr;
    bool bOuterEnabledMeanwhile = true;
    HWND hActiveAfterInner = nullptr;
    const INT_PTR nOuter = RunDialogBox(
        IDD_NO_DEFAULT,
        [&](HWND hDlg)
        {
            hOuter = hDlg;
            const INT_PTR nInner = RunDialogBox(
                IDD_NO_DEFAULT,
                [&](HWND hInner)
                {
                    bOuterEnabledMeanwhile = IsWindowEnabled(hOuter);
                    EndDialog(hInner, 7);
                },
                GetDlgItem(hDlg, IDC_APPLY));
            EXPECT_EQ(nInner, 7);
            EXPECT_TRUE(IsWindowEnabled(hOuter));
            hActiveAfterInner = GetActiveWindow();
            EndDialog(hDlg, 8);
        },
        hOwner);
    EXPECT_EQ(nOuter, 8);
    EXPECT_FALSE(bOuterEnabledMeanwhile) << "the inner box is owned by the outer one's top-level window";
    EXPECT_EQ(hActiveAfterInner, hOuter);
    EXPECT_EQ(GetActiveWindow(), hOwner);
    EXPECT_FALSE(IsWindow(hOuter));
}

TEST_F(UserDialogBox, EndDialogDuringWmInitDialogEndsTheBoxBeforeItShows)
{
    IgnoreWindowCoreMessages();
    SetDialogHandler(
        [](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG)
            {
                EndDialog(hDlg, LOWORD(SendMessageW(hDlg, DM_GETDEFID, 0, 0)));
                return TRUE;
            }
            return std::nullopt;
        });
    EXPECT_EQ(DialogBoxParamW(TestModule(), MAKEINTRESOURCEW(IDD_NO_DEFAULT), nullptr, TestDialogProc, 0),
              IDOK)
        << "a dialog without a default push button answers IDOK to DM_GETDEFID";
    for (const LoggedMessage& message : CMessageLog::Get().Messages())
    {
        EXPECT_NE(message.nMsg, WM_PAINT);
    }
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

// Whatever makes the creation fail, the result is Windows' and no window is left: a damaged template, a
// control of a class that does not exist, a missing resource, a dialog its procedure destroys, a bad owner.
TEST_F(UserDialogBox, FailedCreationsReturnTheWindowsResultAndLeaveNoWindow)
{
    CDamagedTemplates damaged(TemplateBytes(IDD_NO_DEFAULT), TemplateBytes(IDD_KEYS));
    const HWND hBogusOwner = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4444));
    static const auto destroyAtInit = [](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
    {
        if (nMsg == WM_INITDIALOG)
        {
            DestroyWindow(hDlg);
            return TRUE;
        }
        return std::nullopt;
    };
    const struct
    {
        const char* pszName;
        int nId;
        HWND hOwner;
        bool bDestroyAtInit;
        INT_PTR nBoxResult;
        DWORD dwError; // 0: not checked
    } kCases[] = {
        {"truncated template", CDamagedTemplates::kTruncated, nullptr, false, -1, ERROR_INVALID_DATA},
        {"more controls than bytes", CDamagedTemplates::kCountPastEnd, nullptr, false, -1,
         ERROR_INVALID_DATA},
        {"text without its zero", CDamagedTemplates::kTextWithoutZero, nullptr, false, -1,
         ERROR_INVALID_DATA},
        {"unknown class atom", CDamagedTemplates::kUnknownAtom, nullptr, false, -1, ERROR_INVALID_DATA},
        {"unknown class name", IDD_UNKNOWN_CLASS, nullptr, false, -1, ERROR_CANNOT_FIND_WND_CLASS},
        {"no such resource", 999, nullptr, false, -1, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"destroyed in WM_INITDIALOG", IDD_NO_DEFAULT, nullptr, true, -1, 0},
        {"owner is not a window", IDD_NO_DEFAULT, hBogusOwner, false, 0, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const auto& c : kCases)
    {
        for (int nForm = 0; nForm < 4; ++nForm)
        {
            const bool bModal = nForm % 2 == 0;
            const bool bIndirect = nForm >= 2;
            const std::string strCase = std::string(c.pszName) + (bModal ? ", modal" : ", modeless") +
                                        (bIndirect ? ", indirect" : ", by ID");
            HRSRC hResource = FindResourceW(TestModule(), MAKEINTRESOURCEW(c.nId), RT_DIALOG);
            if (bIndirect && !hResource)
            {
                continue;
            }
            auto pTemplate =
                bIndirect ? static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(TestModule(), hResource)))
                          : nullptr;
            CMessageLog::Get().Clear();
            SetDialogHandler(c.bDestroyAtInit ? DialogHandler(destroyAtInit) : DialogHandler());
            SetLastError(0);
            if (bModal)
            {
                const INT_PTR nResult =
                    bIndirect
                        ? DialogBoxIndirectParamW(TestModule(), pTemplate, c.hOwner, TestDialogProc, 0)
                        : DialogBoxParamW(TestModule(), MAKEINTRESOURCEW(c.nId), c.hOwner, TestDialogProc, 0);
                EXPECT_EQ(nResult, c.nBoxResult) << strCase;
            }
            else
            {
                HWND hDlg = bIndirect ? CreateDialogIndirectParamW(TestModule(), pTemplate, c.hOwner,
                                                                   TestDialogProc, 0)
                                      : CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(c.nId), c.hOwner,
                                                           TestDialogProc, 0);
                EXPECT_EQ(hDlg, nullptr) << strCase;
            }
            if (c.dwError)
            {
                EXPECT_EQ(GetLastError(), c.dwError) << strCase;
            }
            EXPECT_EQ(GetTopWindow(nullptr), nullptr) << strCase << ": a window was left";
            // What was created was destroyed as a whole: every WM_NCCREATE has its WM_NCDESTROY.
            EXPECT_EQ(CMessageLog::Get().Only(WM_NCCREATE).size(),
                      CMessageLog::Get().Only(WM_NCDESTROY).size())
                << strCase << "\n"
                << CMessageLog::Get().Describe();
        }
    }
}
} // namespace
