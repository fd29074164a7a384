// The "ComboBox" control: one window procedure over the widgets of ComboBoxWidgetsQt.h. The procedure keeps
// the choice, the heights and the edit's rules (limit, case, width) and handles the keys as Windows does; the
// widgets show the list and report the user's picks, which become the notifications here.
#include "platform/user/ComboBoxControl.h"

#include "platform/user/ComboBoxWidgetsQt.h"
#include "platform/user/ControlKitQt.h"
#include "platform/user/EditControl.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>

namespace orvelle::user
{
namespace
{
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaximumLimit = 0x7FFFFFFE;
// The list's items that CB_GETMINVISIBLE reports before CB_SETMINVISIBLE.
constexpr int kDefaultMinVisible = 30;

class CComboState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
    CListModel* m_pModel = nullptr; // owned by the widget
    int m_nCurSel = -1;
    int m_nProgrammatic = 0;
    int m_nFieldHeight = 0;   // CB_GETITEMHEIGHT -1: the selection field
    int m_nDroppedHeight = 0; // the window's height with the list dropped down
    bool m_bResizing = false;
    size_t m_nLimit = kDefaultLimit;
    int m_nMinVisible = 0;
    int m_nDroppedWidth = 0;
    bool m_bExtendedUI = false;
};

CComboState* StateOf(HWND hWnd)
{
    return ControlState<CComboState>(hWnd);
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
}

DWORD TypeOf(HWND hWnd)
{
    return StyleOf(hWnd) & 0x3;
}

// Changes that a message makes: the widgets' reports of them are no user's doing.
class CProgrammatic
{
public:
    explicit CProgrammatic(HWND hWnd) : m_hWnd(hWnd)
    {
        if (CComboState* pState = StateOf(hWnd))
        {
            ++pState->m_nProgrammatic;
        }
    }
    ~CProgrammatic()
    {
        if (CComboState* pState = StateOf(m_hWnd))
        {
            --pState->m_nProgrammatic;
        }
    }
    CProgrammatic(const CProgrammatic&) = delete;
    CProgrammatic& operator=(const CProgrammatic&) = delete;

private:
    HWND m_hWnd;
};

bool IsProgrammatic(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    return !pState || pState->m_nProgrammatic > 0;
}

QLineEdit* EditOf(HWND hWnd)
{
    IComboView* pView = ComboViewOf(hWnd);
    return pView ? pView->Edit() : nullptr;
}

// The widgets show the state's choice; with bText the edit shows its text, selected, as after CB_SETCURSEL.
void ShowChoice(HWND hWnd, bool bText)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return;
    }
    CProgrammatic programmatic(hWnd);
    pView->ShowChoice(pState->m_nCurSel, bText);
    if (bText && pView->Edit())
    {
        pView->Edit()->selectAll();
    }
    if (WindowPtr pRecord = FindWindowRecord(hWnd); pRecord && pView->Edit())
    {
        pRecord->m_strText = ToU16(pView->Edit()->text());
    }
}

int ClosedHeight(const CComboState& state)
{
    return state.m_nFieldHeight + 6;
}

// A drop-down combo box is one field high; what the window was given beyond that is the dropped list's room.
void FitWindow(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return;
    }
    RECT rect;
    GetWindowRect(hWnd, &rect);
    if (TypeOf(hWnd) != CBS_SIMPLE && rect.bottom - rect.top != ClosedHeight(*pState) && !pState->m_bResizing)
    {
        pState->m_bResizing = true;
        SetWindowPos(hWnd, nullptr, 0, 0, rect.right - rect.left, ClosedHeight(*pState),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if ((pState = StateOf(hWnd)) == nullptr)
        {
            return;
        }
        pState->m_bResizing = false;
    }
    pView->SetHeights(pState->m_nFieldHeight, pState->m_nDroppedHeight);
}

// After the edit's text changed, the list's choice follows it (CBUpdateLBox on Windows): while the list shows
// (dropped, or simple), the first item the text begins with; otherwise none.
void ChoiceFromText(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    QLineEdit* pEdit = pView ? pView->Edit() : nullptr;
    if (!pState || !pEdit)
    {
        return;
    }
    int nFound = -1;
    if (TypeOf(hWnd) == CBS_SIMPLE || pView->IsDropped())
    {
        std::u16string strText = ToU16(pEdit->text());
        if (!strText.empty())
        {
            nFound = pState->m_pModel->Find(-1, reinterpret_cast<LPARAM>(strText.c_str()), false);
        }
    }
    pState->m_nCurSel = nFound;
    ShowChoice(hWnd, false);
}

// A choice the user made with the keys (or the wheel) while the list is closed: CBN_SELENDOK, CBN_SELCHANGE.
void ChooseByKey(HWND hWnd, int nIndex)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState || !pState->m_pModel->IsValid(nIndex) || nIndex == pState->m_nCurSel)
    {
        return;
    }
    pState->m_nCurSel = nIndex;
    ShowChoice(hWnd, true);
    NotifyParent(hWnd, CBN_SELENDOK);
    if (IsWindow(hWnd))
    {
        NotifyParent(hWnd, CBN_SELCHANGE);
    }
}

void MoveBy(HWND hWnd, int nDelta)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return;
    }
    int nCount = pState->m_pModel->Count();
    if (nCount == 0)
    {
        return;
    }
    if (pView->IsDropped())
    {
        return;
    }
    int nIndex = pState->m_nCurSel < 0 ? 0 : std::clamp(pState->m_nCurSel + nDelta, 0, nCount - 1);
    ChooseByKey(hWnd, nIndex);
}

int PageOf(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 1;
    }
    int nItem = std::max(1, pState->m_pModel->FixedHeight());
    return std::max(1, (pState->m_nDroppedHeight - ClosedHeight(*pState)) / nItem - 1);
}

QString CaseOf(HWND hWnd, QString text)
{
    DWORD dwStyle = StyleOf(hWnd);
    if (dwStyle & CBS_UPPERCASE)
    {
        return text.toUpper();
    }
    if (dwStyle & CBS_LOWERCASE)
    {
        return text.toLower();
    }
    return text;
}

// ---- The window procedure's helpers ----

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto pState = std::make_unique<CComboState>();
    IComboView* pView = ComboViewOf(hWnd);
    pState->m_pModel = pView ? pView->Model() : nullptr;
    SetControlState(hWnd, std::move(pState));
    LRESULT nResult = DefWindowProcW(hWnd, nMsg, wParam, lParam);
    if (QLineEdit* pEdit = EditOf(hWnd))
    {
        CProgrammatic programmatic(hWnd);
        if (WindowPtr pRecord = FindWindowRecord(hWnd))
        {
            pEdit->setText(ToQString(pRecord->m_strText));
        }
    }
    return pView ? nResult : FALSE;
}

LRESULT OnCreate(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState)
    {
        return -1;
    }
    RECT rect;
    GetWindowRect(hWnd, &rect);
    pState->m_nDroppedHeight = rect.bottom - rect.top;
    int nFontHeight = FontHeightOf(nullptr);
    pState->m_nFieldHeight = nFontHeight + 2;
    CListModel* pModel = pState->m_pModel;
    pModel->SetFixedHeight(nFontHeight);
    if (pModel->IsOwnerDrawn())
    {
        // The parent measures the selection field (item -1) and, for a list of fixed height, its items.
        HWND hParent = GetParent(hWnd);
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX,
                              static_cast<UINT>(GetDlgCtrlID(hWnd)),
                              static_cast<UINT>(-1),
                              static_cast<UINT>(rect.right - rect.left),
                              static_cast<UINT>(nFontHeight),
                              0};
        if (hParent)
        {
            SendMessageW(hParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        }
        if ((pState = StateOf(hWnd)) == nullptr)
        {
            return -1;
        }
        pState->m_nFieldHeight = static_cast<int>(std::max(1u, mis.itemHeight)) + 2;
        pModel->MeasureFixed();
    }
    FitWindow(hWnd);
    return 0;
}

LRESULT OnSize(HWND hWnd)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState || pState->m_bResizing || pState->m_nFieldHeight == 0)
    {
        return 0;
    }
    RECT rect;
    GetWindowRect(hWnd, &rect);
    // Taller than the box: the new height is the dropped height.
    if (TypeOf(hWnd) != CBS_SIMPLE && rect.bottom - rect.top > ClosedHeight(*pState))
    {
        pState->m_nDroppedHeight = rect.bottom - rect.top;
    }
    FitWindow(hWnd);
    return 0;
}

LRESULT OnAdd(HWND hWnd, LPARAM lParam, int nIndex, bool bInsert)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState)
    {
        return CB_ERR;
    }
    // Qt makes the first item added to an empty list its current one, which puts the item's text into the
    // edit; on Windows the edit keeps its text and nothing is told.
    const QLineEdit* pEdit = EditOf(hWnd);
    const bool bEdit = pEdit != nullptr;
    const QString strText = bEdit ? pEdit->text() : QString();
    int nAt = -1;
    {
        CProgrammatic programmatic(hWnd);
        nAt = bInsert ? pState->m_pModel->Insert(nIndex, lParam) : pState->m_pModel->Add(lParam);
    }
    if ((pState = StateOf(hWnd)) == nullptr || nAt < 0)
    {
        return CB_ERR;
    }
    if (pState->m_nCurSel >= nAt)
    {
        ++pState->m_nCurSel;
    }
    if (QLineEdit* pNow = EditOf(hWnd); pNow && bEdit && pNow->text() != strText)
    {
        CProgrammatic programmatic(hWnd);
        pNow->setText(strText);
    }
    ShowChoice(hWnd, false);
    return nAt;
}

LRESULT OnDelete(HWND hWnd, WPARAM wParam)
{
    CComboState* pState = StateOf(hWnd);
    int nIndex = static_cast<int>(wParam);
    if (!pState || !pState->m_pModel->IsValid(nIndex))
    {
        return CB_ERR;
    }
    int nLeft = pState->m_pModel->Delete(nIndex);
    if ((pState = StateOf(hWnd)) == nullptr || nLeft < 0)
    {
        return CB_ERR;
    }
    if (pState->m_nCurSel == nIndex)
    {
        pState->m_nCurSel = -1;
    }
    else if (pState->m_nCurSel > nIndex)
    {
        --pState->m_nCurSel;
    }
    ShowChoice(hWnd, false);
    return nLeft;
}

LRESULT OnReset(HWND hWnd)
{
    if (CComboState* pState = StateOf(hWnd))
    {
        pState->m_pModel->Reset();
        if ((pState = StateOf(hWnd)))
        {
            pState->m_nCurSel = -1;
            ShowChoice(hWnd, TypeOf(hWnd) == CBS_DROPDOWNLIST);
        }
    }
    return CB_OKAY;
}

LRESULT OnSetCurSel(HWND hWnd, WPARAM wParam)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState)
    {
        return CB_ERR;
    }
    int nIndex = static_cast<int>(wParam);
    bool bValid = pState->m_pModel->IsValid(nIndex);
    pState->m_nCurSel = bValid ? nIndex : -1;
    ShowChoice(hWnd, true);
    return bValid ? nIndex : CB_ERR;
}

LRESULT OnSelectString(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    int nFound = pState ? pState->m_pModel->Find(static_cast<int>(wParam), lParam, false) : -1;
    if (nFound < 0)
    {
        return CB_ERR;
    }
    return OnSetCurSel(hWnd, static_cast<WPARAM>(nFound));
}

LRESULT OnSetText(HWND hWnd, LPARAM lParam)
{
    QLineEdit* pEdit = EditOf(hWnd);
    if (!pEdit)
    {
        return CB_ERR;
    }
    QString text = CaseOf(hWnd, ToQString(reinterpret_cast<LPCWSTR>(lParam)));
    {
        CProgrammatic programmatic(hWnd);
        pEdit->setText(text);
        pEdit->setCursorPosition(0);
    }
    if (WindowPtr pRecord = FindWindowRecord(hWnd))
    {
        pRecord->m_strText = ToU16(text);
    }
    // The edit tells the combo box of the change, which tells its parent, as for the user's typing.
    NotifyParent(hWnd, CBN_EDITUPDATE);
    ChoiceFromText(hWnd);
    if (IsWindow(hWnd))
    {
        NotifyParent(hWnd, CBN_EDITCHANGE);
    }
    return TRUE;
}

QString CurrentText(HWND hWnd)
{
    if (QLineEdit* pEdit = EditOf(hWnd))
    {
        return pEdit->text();
    }
    CComboState* pState = StateOf(hWnd);
    if (pState && pState->m_pModel->IsValid(pState->m_nCurSel))
    {
        return pState->m_pModel->At(pState->m_nCurSel).strText;
    }
    return QString();
}

LRESULT OnGetEditSel(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* pEdit = EditOf(hWnd);
    if (!pEdit)
    {
        return CB_ERR;
    }
    int nStart = pEdit->hasSelectedText() ? pEdit->selectionStart() : pEdit->cursorPosition();
    int nEnd = pEdit->hasSelectedText() ? pEdit->selectionEnd() : nStart;
    if (wParam)
    {
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(nStart);
    }
    if (lParam)
    {
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(nEnd);
    }
    return MAKELRESULT(nStart, nEnd);
}

// CB_SETEDITSEL's start and end (-1: no selection, the caret at the end; an end of -1: to the end).
LRESULT SetEditSel(HWND hWnd, int nStart, int nEnd)
{
    QLineEdit* pEdit = EditOf(hWnd);
    if (!pEdit)
    {
        return CB_ERR;
    }
    int nLength = static_cast<int>(pEdit->text().size());
    if (nStart < 0)
    {
        pEdit->deselect();
        pEdit->setCursorPosition(nLength);
        return TRUE;
    }
    nStart = std::min(nStart, nLength);
    nEnd = nEnd < 0 ? nLength : std::min(nEnd, nLength);
    if (nStart == nEnd)
    {
        pEdit->setCursorPosition(nEnd);
    }
    else
    {
        pEdit->setSelection(nStart, nEnd - nStart);
    }
    return TRUE;
}

void Paste(HWND hWnd)
{
    QLineEdit* pEdit = EditOf(hWnd);
    CComboState* pState = StateOf(hWnd);
    if (!pEdit || !pState)
    {
        return;
    }
    QString text = FirstLine(QGuiApplication::clipboard()->text());
    size_t nKept = static_cast<size_t>(pEdit->text().size() - pEdit->selectedText().size());
    size_t nRoom = pState->m_nLimit > nKept ? pState->m_nLimit - nKept : 0;
    if (static_cast<size_t>(text.size()) > nRoom)
    {
        text.truncate(static_cast<qsizetype>(nRoom));
    }
    pEdit->insert(CaseOf(hWnd, text));
}

LRESULT OnChar(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return 0;
    }
    auto ch = static_cast<char16_t>(wParam);
    QLineEdit* pEdit = pView->Edit();
    if (!pEdit)
    {
        // A drop-down list: a letter chooses the next item beginning with it.
        if (ch >= 0x20 && ch != 0x7F && !pView->IsDropped())
        {
            const char16_t szPrefix[2] = {ch, 0};
            int nFound = pState->m_pModel->Find(pState->m_nCurSel, reinterpret_cast<LPARAM>(szPrefix), false);
            if (nFound >= 0)
            {
                ChooseByKey(hWnd, nFound);
            }
        }
        return 0;
    }
    switch (ch)
    {
        case 0x01: pEdit->selectAll(); return 0;
        case 0x03: pEdit->copy(); return 0;
        case 0x16: Paste(hWnd); return 0;
        case 0x18: pEdit->cut(); return 0;
        case 0x1A: pEdit->undo(); return 0;
        case 0x08: pEdit->backspace(); return 0;
        default: break;
    }
    if (ch < 0x20 || ch == 0x7F)
    {
        return 0;
    }
    QString text = CaseOf(hWnd, QString(QChar(ch)));
    QString after = pEdit->text();
    int nStart = pEdit->hasSelectedText() ? pEdit->selectionStart() : pEdit->cursorPosition();
    after.replace(nStart, pEdit->selectedText().size(), text);
    if (static_cast<size_t>(after.size()) > pState->m_nLimit ||
        (!(StyleOf(hWnd) & CBS_AUTOHSCROLL) && !FitsLineEdit(pEdit, after)))
    {
        MessageBeep(0);
        return 0;
    }
    return DefControlProc(hWnd, nMsg, text.at(0).unicode(), lParam);
}

LRESULT OnKeyDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return 0;
    }
    DWORD dwType = TypeOf(hWnd);
    bool bList = dwType == CBS_DROPDOWNLIST;
    bool bAlt = (HIWORD(lParam) & KF_ALTDOWN) != 0;
    switch (wParam)
    {
        case VK_F4:
            if (!bAlt && dwType != CBS_SIMPLE)
            {
                pView->Drop(!pView->IsDropped());
            }
            return 0;
        case VK_UP:
        case VK_DOWN:
            if (bAlt || (wParam == VK_DOWN && pState->m_bExtendedUI && dwType != CBS_SIMPLE))
            {
                if (dwType != CBS_SIMPLE)
                {
                    pView->Drop(!pView->IsDropped());
                }
                return 0;
            }
            MoveBy(hWnd, wParam == VK_UP ? -1 : 1);
            return 0;
        case VK_PRIOR: MoveBy(hWnd, -PageOf(hWnd)); return 0;
        case VK_NEXT: MoveBy(hWnd, PageOf(hWnd)); return 0;
        case VK_HOME:
        case VK_END:
            if (bList)
            {
                MoveBy(hWnd, wParam == VK_HOME ? -pState->m_pModel->Count() : pState->m_pModel->Count());
                return 0;
            }
            return DefControlProc(hWnd, nMsg, wParam, lParam);
        case VK_LEFT:
        case VK_RIGHT:
            if (bList)
            {
                MoveBy(hWnd, wParam == VK_LEFT ? -1 : 1);
                return 0;
            }
            return DefControlProc(hWnd, nMsg, wParam, lParam);
        case VK_DELETE:
        case VK_INSERT: return bList ? 0 : DefControlProc(hWnd, nMsg, wParam, lParam);
        default: return 0;
    }
}

LRESULT OnSysKeyDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_UP || wParam == VK_DOWN)
    {
        return OnKeyDown(hWnd, WM_KEYDOWN, wParam, lParam);
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT OnWheel(HWND hWnd, WPARAM wParam)
{
    IComboView* pView = ComboViewOf(hWnd);
    if (pView && TypeOf(hWnd) != CBS_SIMPLE && !pView->IsDropped())
    {
        MoveBy(hWnd, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
    }
    return 0;
}

LRESULT OnButtonDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (GetFocus() != hWnd)
    {
        SetFocus(hWnd);
    }
    return IsWindow(hWnd) ? DefControlProc(hWnd, nMsg, wParam, lParam) : 0;
}

LRESULT OnSetFocus(HWND hWnd)
{
    if (QLineEdit* pEdit = EditOf(hWnd))
    {
        pEdit->selectAll();
    }
    if (QWidget* pWidget = WidgetOf(hWnd))
    {
        pWidget->update();
    }
    NotifyParent(hWnd, CBN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hWnd)
{
    IComboView* pView = ComboViewOf(hWnd);
    if (!pView)
    {
        return 0;
    }
    if (pView->IsDropped())
    {
        pView->Drop(false);
    }
    else
    {
        NotifyParent(hWnd, CBN_SELENDCANCEL);
    }
    if ((pView = ComboViewOf(hWnd)) == nullptr)
    {
        return 0;
    }
    if (QLineEdit* pEdit = pView->Edit())
    {
        pEdit->setCursorPosition(0);
    }
    if (QWidget* pWidget = WidgetOf(hWnd); pWidget && pWidget->hasFocus())
    {
        CApplyingToQt applying;
        pWidget->clearFocus();
    }
    NotifyParent(hWnd, CBN_KILLFOCUS);
    return 0;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    SetControlFont(hWnd, pState->m_hFont, wParam, lParam);
    if (!pState->m_pModel->IsOwnerDrawn())
    {
        int nHeight = FontHeightOf(pState->m_hFont);
        pState->m_nFieldHeight = nHeight + 2;
        pState->m_pModel->SetFixedHeight(nHeight);
        FitWindow(hWnd);
    }
    return 0;
}

LRESULT OnSetItemHeight(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    int nHeight = static_cast<int>(lParam);
    if (!pState || nHeight <= 0 || nHeight > 255)
    {
        return CB_ERR;
    }
    if (static_cast<int>(wParam) == -1)
    {
        pState->m_nFieldHeight = nHeight;
        FitWindow(hWnd);
        return CB_OKAY;
    }
    pState->m_pModel->SetItemHeight(static_cast<int>(wParam), nHeight);
    return CB_OKAY;
}

LRESULT OnGetDroppedRect(HWND hWnd, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (!pState || !pRect)
    {
        return CB_ERR;
    }
    GetWindowRect(hWnd, pRect);
    if (TypeOf(hWnd) != CBS_SIMPLE)
    {
        pRect->bottom = pRect->top + pState->m_nDroppedHeight;
        if (pState->m_nDroppedWidth > pRect->right - pRect->left)
        {
            pRect->right = pRect->left + pState->m_nDroppedWidth;
        }
    }
    return TRUE;
}

LRESULT OnGetDlgCode(HWND hWnd, LPARAM lParam)
{
    LRESULT nCode = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (EditOf(hWnd))
    {
        nCode |= DLGC_HASSETSEL;
    }
    const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
    IComboView* pView = ComboViewOf(hWnd);
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        pView && pView->IsDropped())
    {
        nCode |= DLGC_WANTMESSAGE;
    }
    return nCode;
}

LRESULT OnDestroy(HWND hWnd)
{
    if (IComboView* pView = ComboViewOf(hWnd); pView && pView->IsDropped())
    {
        if (QWidget* pList = pView->List())
        {
            pList->window()->hide();
        }
    }
    return OnReset(hWnd);
}

LRESULT CALLBACK ComboBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CComboState* pState = StateOf(hWnd);
    CListModel* pModel = pState ? pState->m_pModel : nullptr;
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_CREATE: return OnCreate(hWnd);
        case WM_SIZE: return OnSize(hWnd);
        case WM_DESTROY: return OnDestroy(hWnd);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
        case WM_GETDLGCODE: return OnGetDlgCode(hWnd, lParam);
        case WM_SETTEXT: return OnSetText(hWnd, lParam);
        case WM_GETTEXT: return CopyTextTo(CurrentText(hWnd), reinterpret_cast<LPWSTR>(lParam), wParam);
        case WM_GETTEXTLENGTH: return CurrentText(hWnd).size();
        case WM_CHAR: return OnChar(hWnd, nMsg, wParam, lParam);
        case WM_KEYDOWN: return OnKeyDown(hWnd, nMsg, wParam, lParam);
        case WM_SYSKEYDOWN: return OnSysKeyDown(hWnd, nMsg, wParam, lParam);
        case WM_KEYUP: return 0;
        case WM_MOUSEWHEEL: return OnWheel(hWnd, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnButtonDown(hWnd, nMsg, wParam, lParam);
        case WM_SETFOCUS: return OnSetFocus(hWnd);
        case WM_KILLFOCUS: return OnKillFocus(hWnd);
        case WM_ENABLE:
            if (QWidget* pWidget = WidgetOf(hWnd))
            {
                pWidget->update();
            }
            return 0;
        case WM_PAINT: return PaintControlNow(hWnd);
        case WM_ERASEBKGND: return 1;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORDLG:
            // What its parts ask goes to the parent.
            return GetParent(hWnd) ? SendMessageW(GetParent(hWnd), nMsg, wParam, lParam) : 0;
        case WM_CUT:
        case WM_COPY:
        case WM_PASTE:
        case WM_CLEAR:
            if (QLineEdit* pEdit = EditOf(hWnd))
            {
                if (nMsg == WM_PASTE)
                {
                    Paste(hWnd);
                }
                else if (nMsg == WM_CUT)
                {
                    pEdit->cut();
                }
                else if (nMsg == WM_COPY)
                {
                    pEdit->copy();
                }
                else
                {
                    pEdit->del();
                }
            }
            return 0;
        case EM_GETSEL:
        case CB_GETEDITSEL: return OnGetEditSel(hWnd, wParam, lParam);
        case EM_SETSEL: return SetEditSel(hWnd, static_cast<int>(wParam), static_cast<int>(lParam));
        case CB_SETEDITSEL:
            return SetEditSel(hWnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        case CB_LIMITTEXT:
            if (!pState || !EditOf(hWnd))
            {
                return CB_ERR;
            }
            pState->m_nLimit = wParam == 0 ? kMaximumLimit : std::min<size_t>(wParam, kMaximumLimit);
            return TRUE;
        case CB_ADDSTRING: return OnAdd(hWnd, lParam, -1, false);
        case CB_INSERTSTRING: return OnAdd(hWnd, lParam, static_cast<int>(wParam), true);
        case CB_DELETESTRING: return OnDelete(hWnd, wParam);
        case CB_RESETCONTENT: return OnReset(hWnd);
        case CB_GETCOUNT: return pModel ? pModel->Count() : CB_ERR;
        case CB_GETCURSEL: return pState && pState->m_nCurSel >= 0 ? pState->m_nCurSel : CB_ERR;
        case CB_SETCURSEL: return OnSetCurSel(hWnd, wParam);
        case CB_FINDSTRING: return pModel ? pModel->Find(static_cast<int>(wParam), lParam, false) : CB_ERR;
        case CB_FINDSTRINGEXACT:
            return pModel ? pModel->Find(static_cast<int>(wParam), lParam, true) : CB_ERR;
        case CB_SELECTSTRING: return OnSelectString(hWnd, wParam, lParam);
        case CB_GETLBTEXT:
            return pModel ? pModel->CopyText(static_cast<int>(wParam), reinterpret_cast<LPWSTR>(lParam))
                          : CB_ERR;
        case CB_GETLBTEXTLEN: return pModel ? pModel->TextLength(static_cast<int>(wParam)) : CB_ERR;
        case CB_GETITEMDATA:
            if (!pModel || !pModel->IsValid(static_cast<int>(wParam)))
            {
                return CB_ERR;
            }
            return static_cast<LRESULT>(pModel->At(static_cast<int>(wParam)).nData);
        case CB_SETITEMDATA:
            return pModel && pModel->SetItemData(static_cast<int>(wParam), static_cast<ULONG_PTR>(lParam))
                       ? CB_OKAY
                       : CB_ERR;
        case CB_SETITEMHEIGHT: return OnSetItemHeight(hWnd, wParam, lParam);
        case CB_GETITEMHEIGHT:
            if (!pState)
            {
                return CB_ERR;
            }
            return static_cast<int>(wParam) == -1 ? pState->m_nFieldHeight
                                                  : pModel->ItemHeight(static_cast<int>(wParam));
        case CB_SHOWDROPDOWN:
            if (IComboView* pView = ComboViewOf(hWnd);
                pView && TypeOf(hWnd) != CBS_SIMPLE && (wParam != 0) != pView->IsDropped())
            {
                pView->Drop(wParam != 0);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE: return ComboViewOf(hWnd) && ComboViewOf(hWnd)->IsDropped();
        case CB_GETDROPPEDCONTROLRECT: return OnGetDroppedRect(hWnd, lParam);
        case CB_SETEXTENDEDUI:
            if (pState)
            {
                pState->m_bExtendedUI = wParam != 0;
            }
            return CB_OKAY;
        case CB_GETEXTENDEDUI: return pState && pState->m_bExtendedUI;
        case CB_SETMINVISIBLE:
            if (!pState || static_cast<int>(wParam) <= 0)
            {
                return FALSE;
            }
            pState->m_nMinVisible = static_cast<int>(wParam);
            return TRUE;
        case CB_GETMINVISIBLE:
            return pState && pState->m_nMinVisible ? pState->m_nMinVisible : kDefaultMinVisible;
        case CB_GETDROPPEDWIDTH:
        {
            RECT rect;
            GetWindowRect(hWnd, &rect);
            return pState ? std::max<LRESULT>(pState->m_nDroppedWidth, rect.right - rect.left) : CB_ERR;
        }
        case CB_SETDROPPEDWIDTH:
        {
            if (!pState)
            {
                return CB_ERR;
            }
            pState->m_nDroppedWidth = static_cast<int>(wParam);
            RECT rect;
            GetWindowRect(hWnd, &rect);
            return std::max<LRESULT>(pState->m_nDroppedWidth, rect.right - rect.left);
        }
        case CB_GETTOPINDEX:
            if (IComboView* pView = ComboViewOf(hWnd))
            {
                QModelIndex top = pView->List()->indexAt(QPoint(1, 1));
                return top.isValid() ? top.row() : 0;
            }
            return CB_ERR;
        case CB_SETTOPINDEX:
            if (IComboView* pView = ComboViewOf(hWnd);
                pView && pModel && pModel->IsValid(static_cast<int>(wParam)))
            {
                pView->List()->scrollTo(pModel->index(static_cast<int>(wParam)),
                                        QAbstractItemView::PositionAtTop);
                return CB_OKAY;
            }
            return CB_ERR;
        case CB_INITSTORAGE: return pModel ? pModel->Count() : CB_ERR;
        case CB_SETLOCALE:
        case CB_GETLOCALE: return 0x0400;
        case CB_GETHORIZONTALEXTENT:
        case CB_SETHORIZONTALEXTENT:
        case CB_DIR: return CB_ERR;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateComboWidget(CWindowRecord& record, QWidget* pParent)
{
    DWORD dwStyle = record.m_dwStyle;
    bool bOwnerDrawn = (dwStyle & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    auto* pModel = new CListModel(record.m_hWnd, ODT_COMBOBOX, (dwStyle & CBS_SORT) != 0,
                                  (dwStyle & CBS_HASSTRINGS) != 0, bOwnerDrawn,
                                  (dwStyle & CBS_OWNERDRAWVARIABLE) != 0, nullptr);
    QWidget* pWidget;
    if ((dwStyle & 0x3) == CBS_SIMPLE)
    {
        pWidget = new CSimpleComboWidget(record.m_hWnd, pModel, pParent);
    }
    else
    {
        pWidget = new CComboWidget(record.m_hWnd, pModel, (dwStyle & 0x3) == CBS_DROPDOWN, pParent);
    }
    pModel->setParent(pWidget);
    PrepareControlWidget(pWidget, record);
    if (auto* pCombo = dynamic_cast<CComboWidget*>(pWidget))
    {
        pCombo->view()->setVerticalScrollBarPolicy((dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
    }
    return pWidget;
}

const CBuiltinClassRegistration
    s_comboBoxClass({u"ComboBox", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, ComboBoxWndProc,
                     static_cast<int>(sizeof(void*)), IDC_ARROW, nullptr, CreateComboWidget});
} // namespace

bool OnComboDropping(HWND hWnd)
{
    NotifyParent(hWnd, CBN_DROPDOWN);
    CComboState* pState = StateOf(hWnd);
    IComboView* pView = ComboViewOf(hWnd);
    if (!pState || !pView)
    {
        return false;
    }
    if (pView->Edit())
    {
        // The list opens on the item the edit's text begins with.
        std::u16string strText = ToU16(pView->Edit()->text());
        int nFound = strText.empty()
                         ? -1
                         : pState->m_pModel->Find(-1, reinterpret_cast<LPARAM>(strText.c_str()), false);
        if (nFound >= 0)
        {
            pState->m_nCurSel = nFound;
        }
        ShowChoice(hWnd, false);
    }
    if (QAbstractItemView* pList = pView->List())
    {
        ControlColors colors = AskControlColors(hWnd, WM_CTLCOLORLISTBOX);
        if (!IsWindow(hWnd))
        {
            return false;
        }
        ApplyControlColors(pList, colors, QPalette::Base, QPalette::Text);
        if (pState->m_nMinVisible > 0)
        {
            pView->SetHeights(pState->m_nFieldHeight,
                              ClosedHeight(*pState) + 2 +
                                  pState->m_nMinVisible * pState->m_pModel->FixedHeight());
        }
        else
        {
            pView->SetHeights(pState->m_nFieldHeight, pState->m_nDroppedHeight);
        }
    }
    return true;
}

void OnComboClosed(HWND hWnd, bool bAccepted)
{
    NotifyParent(hWnd, bAccepted ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hWnd))
    {
        NotifyParent(hWnd, CBN_CLOSEUP);
    }
}

void OnComboChosen(HWND hWnd, int nIndex, bool bDropped)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState || IsProgrammatic(hWnd) || !pState->m_pModel->IsValid(nIndex))
    {
        return;
    }
    bool bChanged = nIndex != pState->m_nCurSel;
    pState->m_nCurSel = nIndex;
    ShowChoice(hWnd, true);
    if (!bChanged)
    {
        return;
    }
    if (!bDropped)
    {
        // A simple combo box's list takes the choice at once.
        NotifyParent(hWnd, CBN_SELENDOK);
        if (!IsWindow(hWnd))
        {
            return;
        }
    }
    NotifyParent(hWnd, CBN_SELCHANGE);
}

void OnComboTracked(HWND hWnd, int nIndex)
{
    CComboState* pState = StateOf(hWnd);
    if (!pState || IsProgrammatic(hWnd) || nIndex == pState->m_nCurSel)
    {
        return;
    }
    pState->m_nCurSel = nIndex;
    ShowChoice(hWnd, true);
    NotifyParent(hWnd, CBN_SELCHANGE);
}

void OnComboEdited(HWND hWnd)
{
    if (IsProgrammatic(hWnd))
    {
        return;
    }
    if (WindowPtr pRecord = FindWindowRecord(hWnd); pRecord && EditOf(hWnd))
    {
        pRecord->m_strText = ToU16(EditOf(hWnd)->text());
    }
    NotifyParent(hWnd, CBN_EDITUPDATE);
    if (!IsWindow(hWnd))
    {
        return;
    }
    ChoiceFromText(hWnd);
    NotifyParent(hWnd, CBN_EDITCHANGE);
}

void OnComboDoubleClicked(HWND hWnd)
{
    if (!IsProgrammatic(hWnd))
    {
        NotifyParent(hWnd, CBN_DBLCLK);
    }
}
} // namespace orvelle::user
