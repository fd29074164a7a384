// The "Edit" control (single line): one window procedure over a QLineEdit. Characters arrive as WM_CHAR and
// the procedure decides what goes in (digits only, case, the limit, the box's width), so that a subclass sees
// and may refuse them as on Windows; the QLineEdit then edits, moves the caret and selects as it does for a
// user. Clipboard keys become WM_CUT, WM_COPY, WM_PASTE and WM_UNDO.
#include "platform/user/EditControl.h"

#include "platform/user/ControlKitQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace orvelle::user
{
namespace
{
// The limit a new single-line edit control starts with.
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaximumLimit = 0x7FFFFFFE;
// The password character of an ES_PASSWORD control with visual styles: a black circle.
constexpr char16_t kDefaultPassword = u'\x25CF';

class CEditState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
    size_t m_nLimit = kDefaultLimit;
    bool m_bModified = false;
    int m_nProgrammatic = 0; // changes made by messages, not by the user
    char16_t m_chPassword = 0;
    QString m_strCue;
    bool m_bCueWhenFocused = false;
    bool m_bCueSet = false;
    // The selection while the control has no focus (Qt drops it then; Windows only hides it).
    bool m_bSavedSelection = false;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};

CEditState* StateOf(HWND hWnd)
{
    return ControlState<CEditState>(hWnd);
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
}

// A QLineEdit that takes its colours from the parent each time it paints.
class CEditWidget : public QLineEdit
{
public:
    explicit CEditWidget(QWidget* pParent) : QLineEdit(pParent) { setContextMenuPolicy(Qt::NoContextMenu); }

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Shortcut)
        {
            return true;
        }
        return QLineEdit::event(pEvent);
    }

    void paintEvent(QPaintEvent* pEvent) override
    {
        CWindowRecord* pRecord = WindowBoundTo(this);
        if (pRecord && pRecord->IsAlive())
        {
            HWND hWnd = pRecord->m_hWnd;
            ValidateControl(hWnd);
            bool bStatic = (pRecord->m_dwStyle & (ES_READONLY | WS_DISABLED)) != 0;
            ControlColors colors = AskControlColors(hWnd, bStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
            if (!FindWindowRecord(hWnd))
            {
                return;
            }
            ApplyControlColors(this, colors, QPalette::Base, QPalette::Text);
        }
        QLineEdit::paintEvent(pEvent);
    }
};

CEditWidget* EditOf(HWND hWnd)
{
    return dynamic_cast<CEditWidget*>(WidgetOf(hWnd));
}

// Changes the text with no notification from the widget (the caller sends what Windows sends).
class CProgrammatic
{
public:
    explicit CProgrammatic(CEditState* pState) : m_pState(pState)
    {
        if (m_pState)
        {
            ++m_pState->m_nProgrammatic;
        }
    }
    ~CProgrammatic()
    {
        if (m_pState)
        {
            --m_pState->m_nProgrammatic;
        }
    }
    CProgrammatic(const CProgrammatic&) = delete;
    CProgrammatic& operator=(const CProgrammatic&) = delete;

private:
    CEditState* m_pState;
};

QString CaseOf(DWORD dwStyle, QString text)
{
    if (dwStyle & ES_UPPERCASE)
    {
        return text.toUpper();
    }
    if (dwStyle & ES_LOWERCASE)
    {
        return text.toLower();
    }
    return text;
}

void NotifyChange(HWND hWnd)
{
    NotifyParent(hWnd, EN_UPDATE);
    if (IsWindow(hWnd))
    {
        NotifyParent(hWnd, EN_CHANGE);
    }
}

// Every change of the text: the window's text follows; a change the user made marks the control modified
// and tells the parent.
void OnTextChanged(HWND hWnd, const QString& text)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    CEditState* pState = StateOf(hWnd);
    if (!pRecord || !pState)
    {
        return;
    }
    pRecord->m_strText = ToU16(text);
    if (pState->m_nProgrammatic == 0)
    {
        pState->m_bModified = true;
        NotifyChange(hWnd);
    }
}

void UpdateCue(HWND hWnd)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pState || !pEdit)
    {
        return;
    }
    bool bShow = pState->m_bCueSet && (GetFocus() != hWnd || pState->m_bCueWhenFocused);
    pEdit->setPlaceholderText(bShow ? pState->m_strCue : QString());
}

void ApplyPassword(HWND hWnd)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pState || !pEdit)
    {
        return;
    }
    if (pState->m_chPassword)
    {
        SetPasswordCharacter(pEdit, pState->m_chPassword);
        pEdit->setEchoMode(QLineEdit::Password);
    }
    else
    {
        pEdit->setEchoMode(QLineEdit::Normal);
    }
}

// The selection as Windows reports it: start and end, the caret at one of them.
void SelectionOf(HWND hWnd, int& nStart, int& nEnd)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    nStart = nEnd = 0;
    if (!pEdit)
    {
        return;
    }
    if (pState && pState->m_bSavedSelection && GetFocus() != hWnd)
    {
        int nLength = static_cast<int>(pEdit->text().size());
        nStart = std::min(pState->m_nSelStart, nLength);
        nEnd = std::min(pState->m_nSelEnd, nLength);
        return;
    }
    if (pEdit->hasSelectedText())
    {
        nStart = pEdit->selectionStart();
        nEnd = pEdit->selectionEnd();
    }
    else
    {
        nStart = nEnd = pEdit->cursorPosition();
    }
}

void Select(HWND hWnd, int nStart, int nEnd)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pEdit)
    {
        return;
    }
    int nLength = static_cast<int>(pEdit->text().size());
    if (nStart < 0)
    {
        // -1: no selection; the caret stays where it is.
        int nCaret = pEdit->cursorPosition();
        pEdit->deselect();
        pEdit->setCursorPosition(nCaret);
        nStart = nEnd = nCaret;
    }
    else
    {
        nStart = std::min(nStart, nLength);
        nEnd = nEnd < 0 ? nLength : std::min(nEnd, nLength);
        if (nStart == nEnd)
        {
            pEdit->setCursorPosition(nEnd);
        }
        else
        {
            // The caret goes to the end given.
            pEdit->setSelection(nStart, nEnd - nStart);
        }
    }
    if (pState && GetFocus() != hWnd)
    {
        pState->m_bSavedSelection = true;
        pState->m_nSelStart = std::min(nStart, nEnd);
        pState->m_nSelEnd = std::max(nStart, nEnd);
    }
}

// Replaces the selection with text, as far as the limit allows; bUser: the user's doing (typing, pasting),
// which the widget's change reports; otherwise the caller reports.
bool ReplaceSelection(HWND hWnd, QString text, bool bUser, bool& bTruncated)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    bTruncated = false;
    if (!pState || !pEdit)
    {
        return false;
    }
    int nStart = 0;
    int nEnd = 0;
    SelectionOf(hWnd, nStart, nEnd);
    size_t nKept = static_cast<size_t>(pEdit->text().size()) - static_cast<size_t>(std::abs(nEnd - nStart));
    size_t nRoom = pState->m_nLimit > nKept ? pState->m_nLimit - nKept : 0;
    if (static_cast<size_t>(text.size()) > nRoom)
    {
        text.truncate(static_cast<qsizetype>(nRoom));
        bTruncated = true;
    }
    if (text.isEmpty() && nStart == nEnd)
    {
        return false;
    }
    QString strBefore = pEdit->text();
    if (pState->m_bSavedSelection && GetFocus() != hWnd)
    {
        pEdit->setSelection(pState->m_nSelStart, pState->m_nSelEnd - pState->m_nSelStart);
        pState->m_bSavedSelection = false;
    }
    if (bUser)
    {
        pEdit->insert(text);
    }
    else
    {
        CProgrammatic programmatic(pState);
        pEdit->insert(text);
        pState->m_bModified = true;
    }
    return pEdit->text() != strBefore;
}

void Paste(HWND hWnd)
{
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pEdit || (StyleOf(hWnd) & ES_READONLY))
    {
        return;
    }
    QString text = CaseOf(StyleOf(hWnd), FirstLine(QGuiApplication::clipboard()->text()));
    bool bTruncated = false;
    ReplaceSelection(hWnd, text, true, bTruncated);
    if (bTruncated && IsWindow(hWnd))
    {
        NotifyParent(hWnd, EN_MAXTEXT);
    }
}

void Copy(HWND hWnd)
{
    CEditWidget* pEdit = EditOf(hWnd);
    if (pEdit && !(StyleOf(hWnd) & ES_PASSWORD) && pEdit->hasSelectedText())
    {
        QGuiApplication::clipboard()->setText(pEdit->selectedText());
    }
}

void Clear(HWND hWnd)
{
    CEditWidget* pEdit = EditOf(hWnd);
    if (pEdit && !(StyleOf(hWnd) & ES_READONLY) && pEdit->hasSelectedText())
    {
        pEdit->del();
    }
}

// ---- The window procedure's helpers ----

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto pNew = std::make_unique<CEditState>();
    DWORD dwStyle = StyleOf(hWnd);
    if (dwStyle & ES_PASSWORD)
    {
        pNew->m_chPassword = kDefaultPassword;
    }
    CEditState* pState = pNew.get();
    SetControlState(hWnd, std::move(pNew));
    LRESULT nResult = DefWindowProcW(hWnd, nMsg, wParam, lParam);
    WindowPtr pRecord = FindWindowRecord(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (pRecord && pEdit)
    {
        CProgrammatic programmatic(pState);
        pRecord->m_strText = ToU16(CaseOf(dwStyle, FirstLine(ToQString(pRecord->m_strText))));
        pEdit->setText(ToQString(pRecord->m_strText));
        pEdit->setCursorPosition(0);
        ApplyPassword(hWnd);
    }
    return nResult;
}

LRESULT OnSetText(HWND hWnd, LPARAM lParam)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pState || !pEdit)
    {
        return FALSE;
    }
    QString text = CaseOf(StyleOf(hWnd), FirstLine(ToQString(reinterpret_cast<LPCWSTR>(lParam))));
    {
        CProgrammatic programmatic(pState);
        pEdit->setText(text);
        pEdit->setCursorPosition(0);
    }
    pState->m_bModified = false;
    pState->m_bSavedSelection = false;
    if (WindowPtr pRecord = FindWindowRecord(hWnd))
    {
        pRecord->m_strText = ToU16(text);
    }
    // A single-line edit control tells its parent of every WM_SETTEXT.
    NotifyChange(hWnd);
    return TRUE;
}

// The characters typed; control characters stand for the editing keys as on Windows.
LRESULT OnChar(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pState || !pEdit)
    {
        return 0;
    }
    auto ch = static_cast<char16_t>(wParam);
    DWORD dwStyle = StyleOf(hWnd);
    bool bReadOnly = (dwStyle & ES_READONLY) != 0;
    switch (ch)
    {
        case 0x01: SendMessageW(hWnd, EM_SETSEL, 0, -1); return 0;
        case 0x03: SendMessageW(hWnd, WM_COPY, 0, 0); return 0;
        case 0x16: SendMessageW(hWnd, WM_PASTE, 0, 0); return 0;
        case 0x18: SendMessageW(hWnd, bReadOnly ? WM_COPY : WM_CUT, 0, 0); return 0;
        case 0x1A: SendMessageW(hWnd, WM_UNDO, 0, 0); return 0;
        case 0x08:
            if (!bReadOnly)
            {
                pEdit->backspace();
            }
            return 0;
        default: break;
    }
    if (ch < 0x20 || ch == 0x7F)
    {
        return 0;
    }
    if (bReadOnly || ((dwStyle & ES_NUMBER) && (ch < u'0' || ch > u'9')))
    {
        MessageBeep(0);
        return 0;
    }
    QString text = CaseOf(dwStyle, QString(QChar(ch)));
    int nStart = 0;
    int nEnd = 0;
    SelectionOf(hWnd, nStart, nEnd);
    QString after = pEdit->text();
    after.replace(std::min(nStart, nEnd), std::abs(nEnd - nStart), text);
    bool bOverLimit = static_cast<size_t>(after.size()) > pState->m_nLimit;
    // Without ES_AUTOHSCROLL the text stops at the box's right edge.
    bool bTooWide = !(dwStyle & ES_AUTOHSCROLL) && !FitsLineEdit(pEdit, after);
    if (bOverLimit || bTooWide)
    {
        NotifyParent(hWnd, EN_MAXTEXT);
        return 0;
    }
    return DefControlProc(hWnd, nMsg, text.at(0).unicode(), lParam);
}

// The keys the QLineEdit handles itself (the caret, the selection, Delete) go to it; the editing shortcuts
// arrive as characters or as the clipboard messages instead.
LRESULT OnKeyDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    bool bControl = GetKeyState(VK_CONTROL) < 0;
    switch (wParam)
    {
        case VK_INSERT:
            if (bShift)
            {
                SendMessageW(hWnd, WM_PASTE, 0, 0);
            }
            else if (bControl)
            {
                SendMessageW(hWnd, WM_COPY, 0, 0);
            }
            return 0;
        case VK_DELETE:
            if (bShift)
            {
                SendMessageW(hWnd, (StyleOf(hWnd) & ES_READONLY) ? WM_COPY : WM_CUT, 0, 0);
                return 0;
            }
            return DefControlProc(hWnd, nMsg, wParam, lParam);
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END: return DefControlProc(hWnd, nMsg, wParam, lParam);
        default: return 0;
    }
}

LRESULT OnGetSel(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    int nStart = 0;
    int nEnd = 0;
    SelectionOf(hWnd, nStart, nEnd);
    if (nStart > nEnd)
    {
        std::swap(nStart, nEnd);
    }
    if (wParam)
    {
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(nStart);
    }
    if (lParam)
    {
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(nEnd);
    }
    if (nStart > 0xFFFF || nEnd > 0xFFFF)
    {
        return -1;
    }
    return MAKELRESULT(nStart, nEnd);
}

LRESULT OnReplaceSel(HWND hWnd, LPARAM lParam)
{
    QString text = CaseOf(StyleOf(hWnd), FirstLine(ToQString(reinterpret_cast<LPCWSTR>(lParam))));
    bool bTruncated = false;
    bool bChanged = ReplaceSelection(hWnd, text, false, bTruncated);
    if (bTruncated)
    {
        NotifyParent(hWnd, EN_MAXTEXT);
    }
    if (bChanged && IsWindow(hWnd))
    {
        NotifyChange(hWnd);
    }
    return 0;
}

LRESULT OnSetLimit(HWND hWnd, WPARAM wParam)
{
    if (CEditState* pState = StateOf(hWnd))
    {
        pState->m_nLimit = wParam == 0 ? kMaximumLimit : std::min<size_t>(wParam, kMaximumLimit);
    }
    return 0;
}

LRESULT OnSetReadOnly(HWND hWnd, WPARAM wParam)
{
    DWORD dwStyle = StyleOf(hWnd);
    SetWindowLongPtrW(hWnd, GWL_STYLE, wParam ? (dwStyle | ES_READONLY) : (dwStyle & ~ES_READONLY));
    if (CEditWidget* pEdit = EditOf(hWnd))
    {
        pEdit->setReadOnly(wParam != 0);
        pEdit->update();
    }
    return TRUE;
}

LRESULT OnSetPasswordChar(HWND hWnd, WPARAM wParam)
{
    CEditState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    pState->m_chPassword = static_cast<char16_t>(wParam);
    DWORD dwStyle = StyleOf(hWnd);
    SetWindowLongPtrW(hWnd, GWL_STYLE, wParam ? (dwStyle | ES_PASSWORD) : (dwStyle & ~ES_PASSWORD));
    ApplyPassword(hWnd);
    return 0;
}

LRESULT OnSetCueBanner(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CEditState* pState = StateOf(hWnd);
    if (!pState || !lParam)
    {
        return FALSE;
    }
    pState->m_strCue = ToQString(reinterpret_cast<LPCWSTR>(lParam));
    pState->m_bCueWhenFocused = wParam != 0;
    pState->m_bCueSet = true;
    UpdateCue(hWnd);
    return TRUE;
}

LRESULT OnGetCueBanner(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CEditState* pState = StateOf(hWnd);
    if (!pState || !pState->m_bCueSet)
    {
        return FALSE;
    }
    if (wParam && lParam > 0)
    {
        CopyTextTo(pState->m_strCue, reinterpret_cast<LPWSTR>(wParam), static_cast<size_t>(lParam));
    }
    return TRUE;
}

LRESULT OnSetMargins(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pEdit)
    {
        return 0;
    }
    QMargins margins = pEdit->textMargins();
    bool bFromFont = LOWORD(lParam) == EC_USEFONTINFO;
    if (wParam & EC_LEFTMARGIN)
    {
        margins.setLeft(bFromFont ? 0 : LOWORD(lParam));
    }
    if (wParam & EC_RIGHTMARGIN)
    {
        margins.setRight(bFromFont ? 0 : HIWORD(lParam));
    }
    pEdit->setTextMargins(margins);
    return 0;
}

LRESULT OnGetLine(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CEditWidget* pEdit = EditOf(hWnd);
    auto* pBuffer = reinterpret_cast<LPWSTR>(lParam);
    if (!pEdit || !pBuffer || wParam > 0)
    {
        return 0;
    }
    // The buffer's first word holds its size; the line is copied without a terminator.
    size_t nSize = static_cast<size_t>(static_cast<WORD>(pBuffer[0]));
    QString text = pEdit->text();
    size_t nCount = std::min(nSize, static_cast<size_t>(text.size()));
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), nCount, pBuffer);
    return static_cast<LRESULT>(nCount);
}

LRESULT OnSetFocus(HWND hWnd)
{
    CEditState* pState = StateOf(hWnd);
    if (pState && pState->m_bSavedSelection)
    {
        pState->m_bSavedSelection = false;
        if (CEditWidget* pEdit = EditOf(hWnd))
        {
            if (pState->m_nSelStart == pState->m_nSelEnd)
            {
                pEdit->setCursorPosition(pState->m_nSelEnd);
            }
            else
            {
                pEdit->setSelection(pState->m_nSelStart, pState->m_nSelEnd - pState->m_nSelStart);
            }
        }
    }
    UpdateCue(hWnd);
    NotifyParent(hWnd, EN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hWnd)
{
    CEditState* pState = StateOf(hWnd);
    CEditWidget* pEdit = EditOf(hWnd);
    if (pState && pEdit)
    {
        int nStart = 0;
        int nEnd = 0;
        SelectionOf(hWnd, nStart, nEnd);
        pState->m_bSavedSelection = true;
        pState->m_nSelStart = std::min(nStart, nEnd);
        pState->m_nSelEnd = std::max(nStart, nEnd);
        if (pEdit->hasFocus())
        {
            CApplyingToQt applying;
            pEdit->clearFocus();
        }
    }
    UpdateCue(hWnd);
    if (GetCapture() == hWnd)
    {
        ReleaseCapture();
    }
    NotifyParent(hWnd, EN_KILLFOCUS);
    return 0;
}

LRESULT OnButtonDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (GetFocus() != hWnd)
    {
        SetFocus(hWnd);
    }
    if (!IsWindow(hWnd))
    {
        return 0;
    }
    SetCapture(hWnd);
    return DefControlProc(hWnd, nMsg, wParam, lParam);
}

LRESULT OnButtonUp(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT nResult = DefControlProc(hWnd, nMsg, wParam, lParam);
    if (GetCapture() == hWnd)
    {
        ReleaseCapture();
    }
    return nResult;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CEditState* pState = StateOf(hWnd);
    return pState ? SetControlFont(hWnd, pState->m_hFont, wParam, lParam) : 0;
}

LRESULT OnGetFont(HWND hWnd)
{
    CEditState* pState = StateOf(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
}

LRESULT OnUndo(HWND hWnd)
{
    CEditWidget* pEdit = EditOf(hWnd);
    if (!pEdit || (StyleOf(hWnd) & ES_READONLY) || !pEdit->isUndoAvailable())
    {
        return FALSE;
    }
    pEdit->undo();
    return TRUE;
}

LRESULT CALLBACK EditWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_SETTEXT: return OnSetText(hWnd, lParam);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return OnGetFont(hWnd);
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_CHAR: return OnChar(hWnd, nMsg, wParam, lParam);
        case WM_KEYDOWN: return OnKeyDown(hWnd, nMsg, wParam, lParam);
        case WM_KEYUP: return 0;
        case WM_SETFOCUS: return OnSetFocus(hWnd);
        case WM_KILLFOCUS: return OnKillFocus(hWnd);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnButtonDown(hWnd, nMsg, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(hWnd, nMsg, wParam, lParam);
        case WM_ENABLE:
            if (QWidget* pWidget = WidgetOf(hWnd))
            {
                pWidget->update();
            }
            return 0;
        case WM_PAINT: return PaintControlNow(hWnd);
        case WM_ERASEBKGND: return 1;
        case WM_CUT:
            Copy(hWnd);
            Clear(hWnd);
            return 0;
        case WM_COPY: Copy(hWnd); return 0;
        case WM_PASTE: Paste(hWnd); return 0;
        case WM_CLEAR: Clear(hWnd); return 0;
        case WM_UNDO:
        case EM_UNDO: return OnUndo(hWnd);
        case EM_CANUNDO: return EditOf(hWnd) && EditOf(hWnd)->isUndoAvailable();
        case EM_EMPTYUNDOBUFFER: return 0;
        case EM_GETSEL: return OnGetSel(hWnd, wParam, lParam);
        case EM_SETSEL: Select(hWnd, static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case EM_REPLACESEL: return OnReplaceSel(hWnd, lParam);
        case EM_LIMITTEXT: return OnSetLimit(hWnd, wParam);
        case EM_GETLIMITTEXT: return StateOf(hWnd) ? static_cast<LRESULT>(StateOf(hWnd)->m_nLimit) : 0;
        case EM_GETMODIFY: return StateOf(hWnd) && StateOf(hWnd)->m_bModified;
        case EM_SETMODIFY:
            if (CEditState* pState = StateOf(hWnd))
            {
                pState->m_bModified = wParam != 0;
            }
            return 0;
        case EM_GETLINECOUNT: return 1;
        case EM_LINEINDEX: return (static_cast<int>(wParam) <= 0) ? 0 : -1;
        case EM_LINEFROMCHAR:
        case EM_GETFIRSTVISIBLELINE: return 0;
        case EM_LINELENGTH: return EditOf(hWnd) ? static_cast<LRESULT>(EditOf(hWnd)->text().size()) : 0;
        case EM_GETLINE: return OnGetLine(hWnd, wParam, lParam);
        case EM_SCROLLCARET: return TRUE;
        case EM_SETREADONLY: return OnSetReadOnly(hWnd, wParam);
        case EM_SETPASSWORDCHAR: return OnSetPasswordChar(hWnd, wParam);
        case EM_GETPASSWORDCHAR: return StateOf(hWnd) ? StateOf(hWnd)->m_chPassword : 0;
        case EM_SETCUEBANNER: return OnSetCueBanner(hWnd, wParam, lParam);
        case EM_GETCUEBANNER: return OnGetCueBanner(hWnd, wParam, lParam);
        case EM_SETMARGINS: return OnSetMargins(hWnd, wParam, lParam);
        case EM_GETMARGINS:
            if (CEditWidget* pEdit = EditOf(hWnd))
            {
                return MAKELRESULT(pEdit->textMargins().left(), pEdit->textMargins().right());
            }
            return 0;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateEditWidget(CWindowRecord& record, QWidget* pParent)
{
    auto* pEdit = new CEditWidget(pParent);
    PrepareControlWidget(pEdit, record);
    DWORD dwStyle = record.m_dwStyle;
    pEdit->setFrame((dwStyle & WS_BORDER) || (record.m_dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
    Qt::Alignment alignment = Qt::AlignLeft;
    if ((dwStyle & (ES_CENTER | ES_RIGHT)) == ES_CENTER)
    {
        alignment = Qt::AlignHCenter;
    }
    else if (dwStyle & ES_RIGHT)
    {
        alignment = Qt::AlignRight;
    }
    pEdit->setAlignment(alignment | Qt::AlignVCenter);
    pEdit->setReadOnly((dwStyle & ES_READONLY) != 0);
    HWND hWnd = record.m_hWnd;
    QObject::connect(pEdit, &QLineEdit::textChanged, pEdit,
                     [hWnd](const QString& text) { OnTextChanged(hWnd, text); });
    return pEdit;
}

const CBuiltinClassRegistration s_editClass({u"Edit", CS_DBLCLKS | CS_PARENTDC, EditWndProc,
                                             static_cast<int>(sizeof(void*)), IDC_IBEAM, nullptr,
                                             CreateEditWidget});
} // namespace
} // namespace orvelle::user
