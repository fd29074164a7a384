// One calendar of the project as a live module object: created through the module, given its identity and
// rectangle, and loaded from its settings block with Serialize, in the order the interface expects.
#pragma once

#include "host/module/ExtensionModule.h"
#include "host/project/Project.h"

#include <string>
#include <string_view>

class CCalendarObject
{
public:
    // Creates the object, SetID, Move, then Serialize from the block. Throws CHostError when the module
    // cannot read the block, or reads a different amount of it than the block holds.
    CCalendarObject(const CExtensionModule& module, const SProjectCalendar& calendar, std::string_view block);
    // A new object with the module's defaults, given its identity and rectangle.
    CCalendarObject(const CExtensionModule& module, const SProjectCalendar& calendar);

    CQuorvaneExtension* operator->() const { return m_pObject.get(); }

    // The object's settings as Serialize writes them.
    std::string Store() const;

    // Shows the module's property sheet over hParent with nBreakpoint as the current breakpoint, and makes
    // nDefaultBreakpoint current again when it closes: the block then keeps the default breakpoint's font
    // size as its own, while the size confirmed for nBreakpoint is in the breakpoint map, where the module
    // records it after OK. The sheet does not say whether it ended with OK; Store() before and after does.
    void ShowProperties(HWND hParent, int nBreakpoint, int nDefaultBreakpoint);

    // The calendar's block as the host loads it into an object: with the default breakpoint's entry
    // carrying the block's font size (CSettingsBlock::SyncDefaultBreakpoint), so that switching back to
    // the default breakpoint restores that size. The stored block itself is not changed.
    static std::string LoadableBlock(const SProjectCalendar& calendar, int nDefaultBreakpoint);

    // The settings block of a new calendar with the module's defaults, its font size recorded for the
    // project's default breakpoint.
    static std::string NewBlock(const CExtensionModule& module, const SProjectCalendar& calendar,
                                int nDefaultBreakpoint);
    // Checks changed settings with the module before they are saved: they are loaded into an object and
    // stored again, and what the module stores is returned. Throws CHostError when the module cannot read
    // them or the host cannot read back what the module wrote.
    static std::string Validate(const CExtensionModule& module, const SProjectCalendar& calendar,
                                const std::string& strBlock);

private:
    void Place(const SProjectCalendar& calendar);

    std::string m_strHtmlId;
    CExtensionObjectPtr m_pObject;
};
