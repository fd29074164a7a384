// The subclass helper: one procedure of ours replaces the window's own, and runs the window's subclasses,
// newest first, each handing on with DefSubclassProc.
#include "platform/comctl/CommCtrlSubclass.h"
#include "platform/user/User.h"

#include "platform/win/WinError.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
struct SubclassEntry
{
    SUBCLASSPROC pfnSubclass;
    UINT_PTR uId;
    DWORD_PTR dwRefData;
    bool bRemoved;
};

struct SubclassChain
{
    WNDPROC pfnOriginal = nullptr;
    // The newest subclass is the last entry; it runs first.
    std::vector<SubclassEntry> entries;
    int nRunning = 0;
};

using ChainPtr = std::shared_ptr<SubclassChain>;

// One message passing down one window's chain: which entry comes next.
struct ChainCall
{
    HWND hWnd;
    ChainPtr pChain;
    size_t nNext;
};

// Windows' handles are never handed out twice, so a chain left behind by a window destroyed without our
// procedure seeing WM_NCDESTROY can never be found by another window.
std::unordered_map<HWND, ChainPtr>& Chains()
{
    static std::unordered_map<HWND, ChainPtr> s_chains;
    return s_chains;
}

std::vector<ChainCall*>& Calls()
{
    static std::vector<ChainCall*> s_calls;
    return s_calls;
}

ChainPtr FindChain(HWND hWnd)
{
    auto it = Chains().find(hWnd);
    return it == Chains().end() ? nullptr : it->second;
}

SubclassEntry* FindEntry(SubclassChain& chain, SUBCLASSPROC pfnSubclass, UINT_PTR uId)
{
    for (SubclassEntry& entry : chain.entries)
    {
        if (!entry.bRemoved && entry.pfnSubclass == pfnSubclass && entry.uId == uId)
        {
            return &entry;
        }
    }
    return nullptr;
}

LRESULT CallNext(ChainCall& call, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    while (call.nNext > 0)
    {
        --call.nNext;
        SubclassEntry entry = call.pChain->entries[call.nNext];
        if (!entry.bRemoved)
        {
            return entry.pfnSubclass(call.hWnd, uMsg, wParam, lParam, entry.uId, entry.dwRefData);
        }
    }
    return CallWindowProcW(call.pChain->pfnOriginal, call.hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK SubclassedWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Entries removed while a message runs down the chain go once no message does.
void Compact(HWND hWnd, const ChainPtr& pChain)
{
    if (pChain->nRunning > 0)
    {
        return;
    }
    std::erase_if(pChain->entries, [](const SubclassEntry& entry) { return entry.bRemoved; });
    if (pChain->entries.empty() &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &SubclassedWindowProc)
    {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pChain->pfnOriginal));
        Chains().erase(hWnd);
    }
}

LRESULT CALLBACK SubclassedWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    ChainPtr pChain = FindChain(hWnd);
    if (!pChain)
    {
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    ChainCall call{hWnd, pChain, pChain->entries.size()};
    Calls().push_back(&call);
    ++pChain->nRunning;
    LRESULT nResult = CallNext(call, uMsg, wParam, lParam);
    --pChain->nRunning;
    Calls().pop_back();
    if (uMsg == WM_NCDESTROY)
    {
        // The window is gone: its subclasses go with it.
        if (FindChain(hWnd) == pChain)
        {
            Chains().erase(hWnd);
        }
    }
    else
    {
        Compact(hWnd, pChain);
    }
    return nResult;
}
} // namespace

BOOL SetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR dwRefData)
{
    if (!pfnSubclass || !IsWindow(hWnd))
    {
        SetLastError(pfnSubclass ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ChainPtr pChain = FindChain(hWnd);
    if (!pChain)
    {
        pChain = std::make_shared<SubclassChain>();
        pChain->pfnOriginal = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassedWindowProc)));
        Chains()[hWnd] = pChain;
    }
    if (SubclassEntry* pEntry = FindEntry(*pChain, pfnSubclass, uIdSubclass))
    {
        pEntry->dwRefData = dwRefData;
    }
    else
    {
        pChain->entries.push_back({pfnSubclass, uIdSubclass, dwRefData, false});
    }
    return TRUE;
}

BOOL GetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR* pdwRefData)
{
    ChainPtr pChain = FindChain(hWnd);
    SubclassEntry* pEntry = pChain ? FindEntry(*pChain, pfnSubclass, uIdSubclass) : nullptr;
    if (pdwRefData)
    {
        *pdwRefData = pEntry ? pEntry->dwRefData : 0;
    }
    return pEntry ? TRUE : FALSE;
}

BOOL RemoveWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass)
{
    ChainPtr pChain = FindChain(hWnd);
    SubclassEntry* pEntry = pChain ? FindEntry(*pChain, pfnSubclass, uIdSubclass) : nullptr;
    if (!pEntry)
    {
        return FALSE;
    }
    pEntry->bRemoved = true;
    if (IsWindow(hWnd))
    {
        Compact(hWnd, pChain);
    }
    return TRUE;
}

LRESULT DefSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    std::vector<ChainCall*>& calls = Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    {
        if ((*it)->hWnd == hWnd)
        {
            return CallNext(**it, uMsg, wParam, lParam);
        }
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}
