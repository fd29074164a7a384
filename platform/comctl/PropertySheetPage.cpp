/*
 * Keeps the set of living property sheet pages and turns a page's dialog template into what a
 * sheet needs to place it. CreatePropertySheetPageW copies the caller's description into a new
 * record and enters it in the set, against which handles are checked before use; FreePage takes it
 * out, calls back and deletes it. ReadPageTemplate finds, parses and measures the template, and
 * ChildTemplateOf rewrites the parsed result as a child dialog.
 */
#include "platform/comctl/PropertySheetPage.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/DialogTemplateWriter.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/UserStyles.h"
#include "platform/win/ModuleRegistry.h"
#include "platform/win/Resource.h"
#include "platform/win/WinError.h"

#include <cstring>
#include <limits>
#include <set>

namespace orvelle::comctl
{
namespace
{
using orvelle::user::DialogTemplate;

const WORD kMessageBoxFontSize = 0x7FFF;

std::set<HPROPSHEETPAGE>& LivePages()
{
    // The set is never deleted, so a page freed while other static objects are being destroyed
    // still finds it.
    static auto* s_pPages = new std::set<HPROPSHEETPAGE>;
    return *s_pPages;
}

// A template handed over as a pointer is bounded by its resource when it is one; otherwise it is taken at its
// word, as Windows takes it.
size_t BytesAvailable(const void* pTemplate)
{
    const size_t cbKnown = orvelle::win::CModuleRegistry::Instance().BytesFrom(pTemplate);
    return cbKnown ? cbKnown : std::numeric_limits<size_t>::max() / 2;
}

orvelle::user::DialogBaseUnits UnitsOf(const DialogTemplate& dialog)
{
    orvelle::user::DialogBaseUnits units = orvelle::user::SystemBaseUnits();
    if (dialog.bHasFont && dialog.wPointSize != kMessageBoxFontSize)
    {
        orvelle::user::DialogFont font{dialog.strFace, dialog.wPointSize, dialog.wWeight, dialog.bItalic != 0,
                                       dialog.bExtended ? dialog.bCharSet
                                                        : static_cast<BYTE>(DEFAULT_CHARSET)};
        orvelle::user::DialogBaseUnits measured;
        if (orvelle::user::BaseUnitsOfFont(font, orvelle::user::DialogScreenDpi(), measured))
        {
            units = measured;
        }
    }
    return units;
}
} // namespace

bool IsPageHandle(HPROPSHEETPAGE hPage)
{
    // Only the pointer's value is looked up, so a handle that is already freed can be asked about
    // without reading its memory.
    return hPage && LivePages().count(hPage) != 0;
}

void FreePage(HPROPSHEETPAGE hPage)
{
    if (!IsPageHandle(hPage))
    {
        return;
    }
    // Out of the set before the callback runs: a callback that tries to destroy the same page is
    // then refused instead of deleting it twice.
    LivePages().erase(hPage);
    PROPSHEETPAGEW& desc = hPage->Desc();
    if ((desc.dwFlags & PSP_USECALLBACK) && desc.pfnCallback)
    {
        desc.pfnCallback(nullptr, PSPCB_RELEASE, &desc);
    }
    delete hPage;
}

PageTemplate ReadPageTemplate(const PROPSHEETPAGEW& desc)
{
    PageTemplate page;
    const void* pData = nullptr;
    size_t cbData = 0;
    if (desc.dwFlags & PSP_DLGINDIRECT)
    {
        pData = desc.pResource;
        cbData = pData ? BytesAvailable(pData) : 0;
    }
    else if (HRSRC hResource = FindResourceW(desc.hInstance, desc.pszTemplate, RT_DIALOG))
    {
        pData = LockResource(LoadResource(desc.hInstance, hResource));
        cbData = SizeofResource(desc.hInstance, hResource);
    }
    if (!pData || !orvelle::user::ParseDialogTemplate(pData, cbData, page.dialog))
    {
        return page;
    }
    page.bFound = true;
    const orvelle::user::DialogBaseUnits units = UnitsOf(page.dialog);
    // Dialog units are quarters of the base width and eighths of the base height. With base units
    // of 6 by 13, a 200 by 100 template becomes 300 by 163 pixels, as MulDiv rounds 162.5 up.
    page.size = {static_cast<LONG>(MulDiv(page.dialog.cx, units.cx, 4)),
                 static_cast<LONG>(MulDiv(page.dialog.cy, units.cy, 8))};
    const bool bOwnTitle = (desc.dwFlags & PSP_USETITLE) && desc.pszTitle && !IS_INTRESOURCE(desc.pszTitle);
    page.strTitle = bOwnTitle ? std::u16string(desc.pszTitle) : page.dialog.strTitle;
    return page;
}

std::vector<BYTE> ChildTemplateOf(const DialogTemplate& dialog)
{
    DialogTemplate child = dialog;
    // A page cannot be both popup and child, and without WS_VISIBLE it is created hidden.
    child.dwStyle &= ~(WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_DISABLED | WS_VISIBLE | WS_THICKFRAME);
    child.dwStyle |= WS_CHILD | WS_TABSTOP | DS_3DLOOK | DS_CONTROL;
    return orvelle::user::WriteDialogTemplate(child);
}
} // namespace orvelle::comctl

using namespace orvelle::comctl;

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW lppsp)
{
    if (!lppsp || lppsp->dwSize < PROPSHEETPAGEW_V1_SIZE)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* pPage = new OrvellePropSheetPage;
    // A shorter, older structure is padded with zeros, so the newer fields can be read through
    // Desc() and count as not given.
    pPage->m_desc.assign(std::max<size_t>(lppsp->dwSize, sizeof(PROPSHEETPAGEW)), 0);
    std::memcpy(pPage->m_desc.data(), lppsp, lppsp->dwSize);
    LivePages().insert(pPage);
    PROPSHEETPAGEW& desc = pPage->Desc();
    if ((desc.dwFlags & PSP_USECALLBACK) && desc.pfnCallback && desc.dwSize > PROPSHEETPAGEW_V1_SIZE)
    {
        desc.pfnCallback(nullptr, PSPCB_ADDREF, &desc);
    }
    return pPage;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage)
{
    // The order matters: m_bInSheet may be read only once the handle is known to be alive.
    if (!IsPageHandle(hPage) || hPage->m_bInSheet)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FreePage(hPage);
    return TRUE;
}
