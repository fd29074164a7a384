// The property sheet's pages: the records behind HPROPSHEETPAGE and what the sheet reads from a page's
// template. Internal to the window layer.
#pragma once

#include "platform/comctl/PropSheet.h"
#include "platform/user/DialogTemplate.h"

#include <string>
#include <vector>

struct OrvellePropSheetPage
{
    // The caller's description, dwSize bytes of it, followed by zeros up to the full structure; a page's
    // WM_INITDIALOG gets a pointer to it.
    std::vector<BYTE> m_desc;
    bool m_bInSheet = false; // taken over by a sheet, which destroys it

    PROPSHEETPAGEW& Desc() { return *reinterpret_cast<PROPSHEETPAGEW*>(m_desc.data()); }
};

namespace orvelle::comctl
{
// Whether the handle is a page that exists.
bool IsPageHandle(HPROPSHEETPAGE hPage);
// Destroys a page (PSPCB_RELEASE to its callback), in a sheet or not.
void FreePage(HPROPSHEETPAGE hPage);

// What the sheet knows of a page before its window exists: its template (found in the page's module, or
// the one it points to with PSP_DLGINDIRECT), the tab's text and the template's size in pixels of its font.
struct PageTemplate
{
    bool bFound = false;
    orvelle::user::DialogTemplate dialog;
    std::u16string strTitle;
    SIZE size{};
};
PageTemplate ReadPageTemplate(const PROPSHEETPAGEW& desc);

// The template as a child dialog inside the sheet.
std::vector<BYTE> ChildTemplateOf(const orvelle::user::DialogTemplate& dialog);
} // namespace orvelle::comctl
