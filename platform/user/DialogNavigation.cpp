// The order the dialog manager walks a dialog's controls in: GetNextDlgTabItem and GetNextDlgGroupItem.
//
// The controls form one list in Z order (template order), in which a visible, enabled child with
// WS_EX_CONTROLPARENT is replaced by its own controls, recursively. Groups run from a WS_GROUP control to the
// next one. Moving on in a group wraps to the group's first control where the next group begins, and to the
// dialog's first control past its last, as Windows does; moving back wraps to the group's last control.
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialog.h"
#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"

namespace orvelle::user
{
namespace
{
DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
}

bool IsUsableStyle(DWORD dwStyle)
{
    return (dwStyle & WS_VISIBLE) && !(dwStyle & WS_DISABLED);
}

bool IsContainer(const CWindowRecord& record)
{
    return (record.m_dwExStyle & WS_EX_CONTROLPARENT) && IsUsableStyle(record.m_dwStyle);
}

bool IsContainer(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && IsContainer(*pRecord);
}

// The children in Z order, front first, as GW_CHILD and GW_HWNDNEXT give them; read from the records, since
// GetWindow would look each one up and search its siblings for it.
void Flatten(const CWindowRecord& parent, std::vector<HWND>& out)
{
    const std::vector<CWindowRecord*>& children =
        &parent == &DesktopRecord() ? TopLevelWindows() : parent.m_children;
    for (const CWindowRecord* pChild : children)
    {
        if (IsContainer(*pChild))
        {
            Flatten(*pChild, out);
        }
        else
        {
            out.push_back(pChild->m_hWnd);
        }
    }
}

void Flatten(HWND hParent, std::vector<HWND>& out)
{
    if (WindowPtr pParent = FindWindowRecord(hParent))
    {
        Flatten(*pParent, out);
    }
}

// The window whose list holds hCtl: its parent, or the first ancestor that is not a container entered from
// above (a control under a plain child window is walked among its own siblings, as Windows does).
HWND ListRoot(HWND hDlg, HWND hCtl)
{
    HWND hRoot = GetParent(hCtl);
    while (hRoot && hRoot != hDlg && IsContainer(hRoot))
    {
        HWND hUp = GetParent(hRoot);
        if (!hUp || !(StyleOf(hRoot) & WS_CHILD))
        {
            break;
        }
        hRoot = hUp;
    }
    return hRoot;
}

// Where hCtl stands in the list: its own place, or that of its ancestor in the list, or (for a container)
// just before its first control (bBefore).
bool Locate(const std::vector<HWND>& list, HWND hCtl, size_t& nIndex, bool& bBefore)
{
    bBefore = false;
    for (HWND hWnd = hCtl; hWnd; hWnd = (StyleOf(hWnd) & WS_CHILD) ? GetParent(hWnd) : nullptr)
    {
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (list[i] == hWnd)
            {
                nIndex = i;
                return true;
            }
        }
    }
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (IsChild(hCtl, list[i]))
        {
            nIndex = i;
            bBefore = true;
            return true;
        }
    }
    return false;
}

bool StartsGroup(HWND hWnd)
{
    return (StyleOf(hWnd) & WS_GROUP) != 0;
}
} // namespace

bool IsUsableControl(HWND hWnd)
{
    return IsUsableStyle(StyleOf(hWnd));
}

std::vector<HWND> DialogControlList(HWND hDlg)
{
    std::vector<HWND> list;
    Flatten(hDlg, list);
    return list;
}
} // namespace orvelle::user

using orvelle::user::IsUsableControl;

namespace
{
// Where a walk through the dialog's controls starts, for both calls.
struct CWalk
{
    std::vector<HWND> list; // the controls hCtl is walked among
    size_t nIndex = 0;      // hCtl's place in them
    bool bBefore = false;   // hCtl is a container: the walk starts just before its first control
};

// False when the call is answered before any walk (in hAnswer): a window that is neither the dialog nor one
// of its children is refused; with no control, or the dialog itself, moving on gives the first control that
// bTakes accepts and moving back gives none; a control with no place in its list gives none.
template <typename Takes>
bool BeginWalk(HWND hDlg, HWND hCtl, BOOL bPrevious, Takes bTakes, HWND& hAnswer, CWalk& walk)
{
    hAnswer = nullptr;
    if (!IsWindow(hDlg) || (hCtl && hCtl != hDlg && !IsChild(hDlg, hCtl)))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!hCtl || hCtl == hDlg)
    {
        if (!bPrevious)
        {
            for (HWND hWnd : orvelle::user::DialogControlList(hDlg))
            {
                if (bTakes(hWnd))
                {
                    hAnswer = hWnd;
                    break;
                }
            }
        }
        return false;
    }
    orvelle::user::Flatten(orvelle::user::ListRoot(hDlg, hCtl), walk.list);
    return orvelle::user::Locate(walk.list, hCtl, walk.nIndex, walk.bBefore);
}
} // namespace

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    HWND hAnswer = nullptr;
    CWalk walk;
    if (!BeginWalk(hDlg, hCtl, bPrevious, IsUsableControl, hAnswer, walk))
    {
        return hAnswer;
    }
    const std::vector<HWND>& list = walk.list;
    const size_t k = walk.nIndex;
    const bool bBefore = walk.bBefore;
    const size_t n = list.size();
    size_t i = k;
    for (size_t nSteps = 0; nSteps < 2 * n + 2; ++nSteps)
    {
        if (!bPrevious)
        {
            if (bBefore && nSteps == 0)
            {
                i = k;
            }
            else if (++i == n)
            {
                i = 0;
            }
            else if (orvelle::user::StartsGroup(list[i]))
            {
                // The next group begins: back to this group's first control.
                size_t j = k;
                while (j > 0 && !orvelle::user::StartsGroup(list[j]))
                {
                    --j;
                }
                i = j;
            }
        }
        else if (orvelle::user::StartsGroup(list[i]) || i == 0)
        {
            // Before the group's first control: its last.
            while (i + 1 < n && !orvelle::user::StartsGroup(list[i + 1]))
            {
                ++i;
            }
        }
        else
        {
            --i;
        }
        if (i == k && !bBefore)
        {
            return list[k];
        }
        if (IsUsableControl(list[i]))
        {
            return list[i];
        }
    }
    return nullptr;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    auto isTabStop = [](HWND hWnd)
    { return IsUsableControl(hWnd) && (static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE)) & WS_TABSTOP); };
    HWND hAnswer = nullptr;
    CWalk walk;
    if (!BeginWalk(hDlg, hCtl, bPrevious, isTabStop, hAnswer, walk))
    {
        return hAnswer;
    }
    const std::vector<HWND>& list = walk.list;
    const size_t k = walk.nIndex;
    const bool bBefore = walk.bBefore;
    const size_t n = list.size();
    for (size_t j = bBefore && !bPrevious ? 0 : 1; j <= n; ++j)
    {
        const size_t i = bPrevious ? (k + n - j % n) % n : (k + j) % n;
        if (isTabStop(list[i]))
        {
            return list[i];
        }
    }
    return nullptr;
}
