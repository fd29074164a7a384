#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <cstring>

namespace orvelle::user
{
namespace
{
bool ExtraBytesFit(const CWindowRecord& record, int nIndex, size_t nSize)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) + nSize <= record.m_extraBytes.size();
}

HWND HandleOf(const CWindowRecord* pRecord)
{
    return pRecord ? pRecord->m_hWnd : nullptr;
}

CWindowRecord* RootOf(CWindowRecord* pRecord)
{
    while (pRecord->m_pParent)
    {
        pRecord = pRecord->m_pParent;
    }
    return pRecord;
}

LONG_PTR SetStyle(const WindowPtr& pRecord, int nIndex, LONG_PTR dwNewLong)
{
    CWindowRecord& record = *pRecord;
    bool bExStyle = nIndex == GWL_EXSTYLE;
    DWORD& dwField = bExStyle ? record.m_dwExStyle : record.m_dwStyle;
    STYLESTRUCT style{dwField, static_cast<DWORD>(dwNewLong)};
    SendTo(pRecord, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&style));
    if (!record.IsAlive())
    {
        return 0;
    }
    DWORD dwNew = style.styleNew;
    if (bExStyle)
    {
        // WS_EX_TOPMOST changes only through SetWindowPos.
        dwNew = (dwNew & ~WS_EX_TOPMOST) | (style.styleOld & WS_EX_TOPMOST);
    }
    else
    {
        if (record.IsTopLevel())
        {
            dwNew |= WS_CLIPSIBLINGS;
        }
        dwNew = (dwNew & ~WS_MINIMIZE) | (style.styleOld & WS_MINIMIZE);
    }
    dwField = dwNew;
    style.styleNew = dwNew;
    if (!bExStyle && ((style.styleOld ^ dwNew) & WS_DISABLED) && record.m_pWidget && !record.IsTopLevel())
    {
        CApplyingToQt applying;
        record.m_pWidget->setEnabled(!(dwNew & WS_DISABLED));
    }
    if (!bExStyle && ((style.styleOld ^ dwNew) & WS_VISIBLE))
    {
        ApplyWidgetVisibility(record);
    }
    SendTo(pRecord, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&style));
    return static_cast<LONG_PTR>(style.styleOld);
}

void SetOwner(CWindowRecord& record, HWND hOwner)
{
    WindowPtr pOwner = FindWindowRecord(hOwner);
    record.m_pOwner = pOwner && pOwner.get() != &DesktopRecord() ? RootOf(pOwner.get()) : nullptr;
    if (record.m_pOwner == &record)
    {
        record.m_pOwner = nullptr;
    }
    ApplyWindowFlags(record);
}
} // namespace

void ApplyWindowTitle(CWindowRecord& record)
{
    if (record.IsTopLevel() && record.m_pWidget)
    {
        record.m_pWidget->setWindowTitle(
            QString::fromUtf16(record.m_strText.data(), static_cast<qsizetype>(record.m_strText.size())));
    }
}
} // namespace orvelle::user

using namespace orvelle::user;

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    const CWindowRecord& record = *pRecord;
    if (nIndex >= 0)
    {
        if (!ExtraBytesFit(record, nIndex, sizeof(LONG_PTR)))
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR nValue;
        std::memcpy(&nValue, record.m_extraBytes.data() + nIndex, sizeof(nValue));
        return nValue;
    }
    switch (nIndex)
    {
        case GWL_STYLE: return static_cast<LONG_PTR>(record.m_dwStyle);
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(record.m_dwExStyle);
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record.m_pfnWndProc);
        case GWLP_ID: return record.m_nId;
        case GWLP_USERDATA: return record.m_nUserData;
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record.m_hInstance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(record.IsChild() ? HandleOf(record.m_pParent)
                                                               : HandleOf(record.m_pOwner));
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    CWindowRecord& record = *pRecord;
    if (nIndex >= 0)
    {
        if (!ExtraBytesFit(record, nIndex, sizeof(LONG_PTR)))
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG_PTR nOld;
        std::memcpy(&nOld, record.m_extraBytes.data() + nIndex, sizeof(nOld));
        std::memcpy(record.m_extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return nOld;
    }
    LONG_PTR nOld = 0;
    switch (nIndex)
    {
        case GWL_STYLE:
        case GWL_EXSTYLE: return SetStyle(pRecord, nIndex, dwNewLong);
        case GWLP_WNDPROC:
            nOld = reinterpret_cast<LONG_PTR>(record.m_pfnWndProc);
            record.m_pfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong);
            return nOld;
        case GWLP_ID:
            nOld = record.m_nId;
            record.m_nId = dwNewLong;
            return nOld;
        case GWLP_USERDATA:
            nOld = record.m_nUserData;
            record.m_nUserData = dwNewLong;
            return nOld;
        case GWLP_HINSTANCE:
            nOld = reinterpret_cast<LONG_PTR>(record.m_hInstance);
            record.m_hInstance = reinterpret_cast<HINSTANCE>(dwNewLong);
            return nOld;
        case GWLP_HWNDPARENT:
            if (record.IsChild())
            {
                return reinterpret_cast<LONG_PTR>(SetParent(hWnd, reinterpret_cast<HWND>(dwNewLong)));
            }
            nOld = reinterpret_cast<LONG_PTR>(HandleOf(record.m_pOwner));
            SetOwner(record, reinterpret_cast<HWND>(dwNewLong));
            return nOld;
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

LONG GetWindowLongW(HWND hWnd, int nIndex)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    if (nIndex >= 0)
    {
        if (!ExtraBytesFit(*pRecord, nIndex, sizeof(LONG)))
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG nValue;
        std::memcpy(&nValue, pRecord->m_extraBytes.data() + nIndex, sizeof(nValue));
        return nValue;
    }
    return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    if (nIndex >= 0)
    {
        if (!ExtraBytesFit(*pRecord, nIndex, sizeof(LONG)))
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG nOld;
        std::memcpy(&nOld, pRecord->m_extraBytes.data() + nIndex, sizeof(nOld));
        std::memcpy(pRecord->m_extraBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return nOld;
    }
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
    {
        return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, static_cast<DWORD>(dwNewLong)));
    }
    return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}

HWND GetParent(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return nullptr;
    }
    if (pRecord->IsChild())
    {
        return HandleOf(pRecord->m_pParent);
    }
    return (pRecord->m_dwStyle & WS_POPUP) ? HandleOf(pRecord->m_pOwner) : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    WindowPtr pRecord = CheckWindow(hWndChild);
    if (!pRecord)
    {
        return nullptr;
    }
    CWindowRecord& record = *pRecord;
    WindowPtr pNewParent;
    if (hWndNewParent && hWndNewParent != GetDesktopWindow())
    {
        pNewParent = CheckWindow(hWndNewParent);
        if (!pNewParent)
        {
            return nullptr;
        }
        // A window cannot become its own descendant.
        for (CWindowRecord* p = pNewParent.get(); p; p = p->m_pParent)
        {
            if (p == &record)
            {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
    }
    HWND hOld = record.m_pParent ? record.m_pParent->m_hWnd : GetDesktopWindow();
    bool bWasVisible = (record.m_dwStyle & WS_VISIBLE) != 0;
    if (bWasVisible)
    {
        ShowWindowOf(pRecord, SW_HIDE);
    }
    UnlinkWindow(record);
    record.m_pParent = pNewParent.get();
    if (!pNewParent)
    {
        record.m_dwStyle &= ~WS_CHILD;
    }
    LinkWindow(record, HWND_TOP);
    if (record.m_pWidget)
    {
        CApplyingToQt applying;
        record.m_pWidget->setParent(pNewParent ? pNewParent->m_pWidget.data() : nullptr);
        if (!pNewParent)
        {
            ApplyWindowFlags(record);
        }
    }
    ApplyWidgetGeometry(record);
    if (bWasVisible)
    {
        ShowWindowOf(pRecord, SW_SHOW);
    }
    return hOld;
}

HWND GetDesktopWindow()
{
    return DesktopRecord().m_hWnd;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return nullptr;
    }
    CWindowRecord& record = *pRecord;
    if (uCmd == GW_CHILD)
    {
        const std::vector<CWindowRecord*>& children =
            &record == &DesktopRecord() ? TopLevelWindows() : record.m_children;
        return children.empty() ? nullptr : children.front()->m_hWnd;
    }
    if (uCmd == GW_OWNER)
    {
        return record.IsTopLevel() ? HandleOf(record.m_pOwner) : nullptr;
    }
    if (&record == &DesktopRecord())
    {
        return nullptr;
    }
    const std::vector<CWindowRecord*>& siblings = SiblingsOf(record);
    auto it = std::find(siblings.begin(), siblings.end(), &record);
    switch (uCmd)
    {
        case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front()->m_hWnd;
        case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back()->m_hWnd;
        case GW_HWNDNEXT:
            return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : (*(it + 1))->m_hWnd;
        case GW_HWNDPREV:
            return (it == siblings.end() || it == siblings.begin()) ? nullptr : (*(it - 1))->m_hWnd;
        case GW_ENABLEDPOPUP: return nullptr;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetAncestor(HWND hWnd, UINT gaFlags)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || pRecord.get() == &DesktopRecord())
    {
        return nullptr;
    }
    CWindowRecord* pRoot = RootOf(pRecord.get());
    switch (gaFlags)
    {
        case GA_PARENT: return pRecord->m_pParent ? pRecord->m_pParent->m_hWnd : GetDesktopWindow();
        case GA_ROOT: return pRoot->m_hWnd;
        case GA_ROOTOWNER:
            while (pRoot->m_pOwner)
            {
                pRoot = pRoot->m_pOwner;
            }
            return pRoot->m_hWnd;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (!pRecord || !hWndParent)
    {
        return FALSE;
    }
    for (CWindowRecord* p = pRecord->m_pParent; p; p = p->m_pParent)
    {
        if (p->m_hWnd == hWndParent)
        {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    WindowPtr pParent = hWndParent ? CheckWindow(hWndParent) : nullptr;
    if ((!pParent && hWndParent) || !lpEnumFunc)
    {
        return FALSE;
    }
    std::vector<HWND> handles;
    if (!pParent || pParent.get() == &DesktopRecord())
    {
        for (CWindowRecord* pTop : TopLevelWindows())
        {
            std::vector<CWindowRecord*> subtree;
            pTop->CollectSubtree(subtree);
            for (CWindowRecord* p : subtree)
            {
                handles.push_back(p->m_hWnd);
            }
        }
    }
    else
    {
        std::vector<CWindowRecord*> subtree;
        pParent->CollectSubtree(subtree);
        for (size_t i = 1; i < subtree.size(); ++i)
        {
            handles.push_back(subtree[i]->m_hWnd);
        }
    }
    for (HWND hWnd : handles)
    {
        if (IsWindow(hWnd) && !lpEnumFunc(hWnd, lParam))
        {
            break;
        }
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    if (!lpEnumFunc)
    {
        return FALSE;
    }
    std::vector<HWND> handles;
    for (CWindowRecord* pTop : TopLevelWindows())
    {
        handles.push_back(pTop->m_hWnd);
    }
    for (HWND hWnd : handles)
    {
        if (IsWindow(hWnd) && !lpEnumFunc(hWnd, lParam))
        {
            return FALSE;
        }
    }
    return TRUE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    WindowPtr pRecord = CheckWindow(hDlg);
    if (!pRecord)
    {
        return nullptr;
    }
    for (CWindowRecord* pChild : pRecord->m_children)
    {
        if (static_cast<int>(pChild->m_nId) == nIDDlgItem)
        {
            return pChild->m_hWnd;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    return pRecord ? static_cast<int>(pRecord->m_nId) : 0;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpString || nMaxCount <= 0)
    {
        return 0;
    }
    lpString[0] = 0;
    return static_cast<int>(
        SendTo(pRecord, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    return pRecord ? static_cast<int>(SendTo(pRecord, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    return pRecord ? static_cast<BOOL>(SendTo(pRecord, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)))
                   : FALSE;
}
