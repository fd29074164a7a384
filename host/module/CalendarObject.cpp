#include "host/module/CalendarObject.h"

#include "host/HostError.h"
#include "host/project/SettingsBlock.h"
#include "platform/base/Archive.h"
#include "platform/base/Exception.h"
#include "platform/base/MemFile.h"

namespace
{
// What the module stored must be readable by the host, or the project could not be edited again.
CSettingsBlock DecodeStored(const std::string& strBlock)
{
    try
    {
        return CSettingsBlock::Decode(strBlock);
    }
    catch (const CFormatError& e)
    {
        throw CHostError(std::string("the module stored settings that the host cannot read (") + e.what() +
                         "); nothing was saved");
    }
}
} // namespace

CCalendarObject::CCalendarObject(const CExtensionModule& module, const SProjectCalendar& calendar,
                                 std::string_view block)
    : m_strHtmlId(calendar.strHtmlId), m_pObject(module.CreateObject())
{
    Place(calendar);
    try
    {
        CMemFile file;
        file.AttachReadOnly(block.data(), block.size());
        CArchive ar(&file, CArchive::load);
        m_pObject->Serialize(ar);
        ar.Flush();
        ULONGLONG nRead = file.GetPosition();
        ar.Close();
        if (nRead != block.size())
            throw CHostError("the module read " + std::to_string(nRead) + " of the " +
                             std::to_string(block.size()) + " bytes of the settings of calendar " +
                             m_strHtmlId + "; the module and the host disagree on the settings block");
    }
    catch (CException* e)
    {
        throw CHostError("the module cannot read the settings of calendar " + m_strHtmlId + ": " +
                         TakeFrameworkErrorText(e));
    }
}

CCalendarObject::CCalendarObject(const CExtensionModule& module, const SProjectCalendar& calendar)
    : m_strHtmlId(calendar.strHtmlId), m_pObject(module.CreateObject())
{
    Place(calendar);
}

void CCalendarObject::Place(const SProjectCalendar& calendar)
{
    m_pObject->SetID(calendar.nID);
    RECT rc = {calendar.rc[0], calendar.rc[1], calendar.rc[2], calendar.rc[3]};
    m_pObject->Move(&rc);
}

std::string CCalendarObject::NewBlock(const CExtensionModule& module, const SProjectCalendar& calendar,
                                      int nDefaultBreakpoint)
{
    std::string strBlock = CCalendarObject(module, calendar).Store();
    CSettingsBlock settings = DecodeStored(strBlock);
    settings.SyncDefaultBreakpoint(nDefaultBreakpoint);
    return Validate(module, calendar, settings.Encode());
}

std::string CCalendarObject::Validate(const CExtensionModule& module, const SProjectCalendar& calendar,
                                      const std::string& strBlock)
{
    std::string strStored = CCalendarObject(module, calendar, strBlock).Store();
    DecodeStored(strStored);
    return strStored;
}

std::string CCalendarObject::LoadableBlock(const SProjectCalendar& calendar, int nDefaultBreakpoint)
{
    CSettingsBlock settings = CSettingsBlock::Decode(calendar.strBlock);
    return settings.SyncDefaultBreakpoint(nDefaultBreakpoint) ? settings.Encode() : calendar.strBlock;
}

void CCalendarObject::ShowProperties(HWND hParent, int nBreakpoint, int nDefaultBreakpoint)
{
    m_pObject->LoadBreakpointData(nBreakpoint, 0);
    m_pObject->Properties(hParent);
    m_pObject->LoadBreakpointData(nDefaultBreakpoint, 0);
}

std::string CCalendarObject::Store() const
{
    CMemFile file;
    try
    {
        CArchive ar(&file, CArchive::store);
        m_pObject->Serialize(ar);
        ar.Close();
    }
    catch (CException* e)
    {
        throw CHostError("the module cannot store the settings of calendar " + m_strHtmlId + ": " +
                         TakeFrameworkErrorText(e));
    }
    std::vector<BYTE> bytes = file.DetachBytes();
    return std::string(bytes.begin(), bytes.end());
}
