#include "platform/user/Hook.h"

#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace orvelle::user
{
namespace
{
struct Hook
{
    HOOKPROC pfnProc;
};

// Newest first; a hook is a heap object whose address is its handle.
std::vector<std::unique_ptr<Hook>>& CbtHooks()
{
    static std::vector<std::unique_ptr<Hook>>* s_pHooks = new std::vector<std::unique_ptr<Hook>>;
    return *s_pHooks;
}

LRESULT CallFrom(size_t nIndex, int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nIndex >= CbtHooks().size())
    {
        return 0;
    }
    CCallOut callOut;
    return CbtHooks()[nIndex]->pfnProc(nCode, wParam, lParam);
}
} // namespace

LRESULT CallCbtHooks(int nCode, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(0, nCode, wParam, lParam);
}
} // namespace orvelle::user

using namespace orvelle::user;

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD)
{
    if (idHook != WH_CBT || !lpfn)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CbtHooks().insert(CbtHooks().begin(), std::make_unique<Hook>(Hook{lpfn}));
    return reinterpret_cast<HHOOK>(CbtHooks().front().get());
}

BOOL UnhookWindowsHookEx(HHOOK hhk)
{
    auto it =
        std::find_if(CbtHooks().begin(), CbtHooks().end(),
                     [&](const std::unique_ptr<Hook>& p) { return reinterpret_cast<HHOOK>(p.get()) == hhk; });
    if (it == CbtHooks().end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    CbtHooks().erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam)
{
    auto it =
        std::find_if(CbtHooks().begin(), CbtHooks().end(),
                     [&](const std::unique_ptr<Hook>& p) { return reinterpret_cast<HHOOK>(p.get()) == hhk; });
    if (it == CbtHooks().end())
    {
        return 0;
    }
    return CallFrom(static_cast<size_t>(it - CbtHooks().begin()) + 1, nCode, wParam, lParam);
}
