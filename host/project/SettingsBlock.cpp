#include "host/project/SettingsBlock.h"

#include "host/ByteReader.h"
#include "host/HostError.h"
#include "host/HostText.h"
#include "platform/base/Archive.h"
#include "platform/base/Crt.h"
#include "platform/base/Exception.h"
#include "platform/base/MemFile.h"
#include "platform/base/TextConversion.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
using K = ESettingKind;
using R = ESettingRule;

std::string Quoted(std::string_view str)
{
    return "\"" + std::string(str) + "\"";
}

std::string ChoiceList(const SSettingItem& item)
{
    std::string str;
    for (int i = item.nMin; i <= item.nMax; ++i)
    {
        if (!str.empty())
            str += ", ";
        str += std::to_string(i) + " (" + item.choices[i] + ")";
    }
    return str;
}

// How many names a comma list holds, each trimmed; -1 when one of them is empty, which the page script
// would take as a missing name.
int CountNames(const CString& str)
{
    int nCount = 0;
    int nStart = 0;
    while (nStart <= str.GetLength())
    {
        int nComma = str.Find(u',', nStart);
        int nEnd = nComma < 0 ? str.GetLength() : nComma;
        CString strName = str.Mid(nStart, nEnd - nStart);
        if (!strName.Trim().IsEmpty())
            ++nCount;
        else
            return -1;
        if (nComma < 0)
            break;
        nStart = nComma + 1;
    }
    return nCount;
}
} // namespace

CSettingsBlock::CSettingsBlock() = default;

std::span<const SSettingItem> CSettingsBlock::GetItems()
{
    return s_settingItems;
}

const SSettingItem* CSettingsBlock::FindItem(std::string_view strName)
{
    for (const SSettingItem& item : s_settingItems)
        if (strName == item.pszName)
            return &item;
    return nullptr;
}

CSettingsBlock CSettingsBlock::Decode(std::string_view bytes, std::uint64_t nBase)
{
    CSettingsBlock block;
    CByteReader reader(bytes, nBase);
    for (const SSettingItem& item : s_settingItems)
    {
        // Messages name the item only when something fails: blocks hold thousands of events.
        std::uint32_t nEntry = 0, nCount = 0;
        try
        {
            switch (item.kind)
            {
                case K::Version:
                case K::Int:
                case K::Colour: block.m_ints[item.nNumber - 1] = reader.ReadInt("its value"); break;
                case K::String:
                    block.m_strings[item.nNumber - 1] = reader.ReadArchiveString("its text");
                    break;
                case K::EventList:
                    nCount = reader.ReadArchiveCount("the event count");
                    for (nEntry = 1; nEntry <= nCount; ++nEntry)
                        block.m_arrEvents.Add(reader.ReadArchiveString("the event"));
                    break;
                case K::BreakpointMap:
                    nCount = reader.ReadArchiveCount("the entry count");
                    for (nEntry = 1; nEntry <= nCount; ++nEntry)
                    {
                        CString strKey = reader.ReadArchiveString("the entry's key");
                        CString strValue = reader.ReadArchiveString("the entry's value");
                        block.m_mapBreakpointData.SetAt(strKey, strValue);
                    }
                    break;
            }
        }
        catch (const CFormatError& e)
        {
            std::string strWhere =
                "settings item " + std::to_string(item.nNumber) + " (" + item.pszName + "): ";
            if (nEntry != 0)
                strWhere += "entry " + std::to_string(nEntry) + " of " + std::to_string(nCount) + ", ";
            throw CFormatError(e.m_nOffset, strWhere + e.m_strExpected);
        }
    }
    if (!reader.AtEnd())
        reader.Fail("the end of the settings block after its " + std::to_string(kItemCount) + " items, but " +
                    std::to_string(reader.GetRemaining()) + " more bytes follow");
    return block;
}

std::string CSettingsBlock::Encode() const
{
    CMemFile file;
    try
    {
        CArchive ar(&file, CArchive::store);
        for (const SSettingItem& item : s_settingItems)
        {
            switch (item.kind)
            {
                case K::Version:
                case K::Int:
                case K::Colour: ar << m_ints[item.nNumber - 1]; break;
                case K::String: ar << m_strings[item.nNumber - 1]; break;
                case K::EventList: const_cast<CStringArray&>(m_arrEvents).Serialize(ar); break;
                case K::BreakpointMap:
                    const_cast<CMapStringToString&>(m_mapBreakpointData).Serialize(ar);
                    break;
            }
        }
        ar.Close();
    }
    catch (CException* e)
    {
        throw CHostError("cannot encode the settings block: " + TakeFrameworkErrorText(e));
    }
    std::vector<BYTE> bytes = file.DetachBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string ColourToHexText(std::uint32_t crColour)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%02X%02X%02X", crColour & 0xFF, (crColour >> 8) & 0xFF,
                  (crColour >> 16) & 0xFF);
    return sz;
}

bool ParseHexColour(std::string_view strText, std::uint32_t& crColour)
{
    if (strText.size() != 7 || strText[0] != '#')
        return false;
    std::uint32_t nRgb = 0;
    for (char c : strText.substr(1))
    {
        int nDigit;
        if (c >= '0' && c <= '9')
            nDigit = c - '0';
        else if (c >= 'a' && c <= 'f')
            nDigit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nDigit = c - 'A' + 10;
        else
            return false;
        nRgb = (nRgb << 4) | static_cast<std::uint32_t>(nDigit);
    }
    crColour = ((nRgb >> 16) & 0xFF) | (nRgb & 0xFF00) | ((nRgb & 0xFF) << 16);
    return true;
}

namespace
{
// The name without its blanks, in ASCII lower case, so that "Dark Orange" and "darkorange" compare equal.
std::string ColourNameKey(std::u16string_view name)
{
    std::string str;
    for (char16_t ch : name)
    {
        if (ch == u' ')
            continue;
        if (ch >= 0x80)
            return std::string(); // the picker's names are ASCII; nothing else matches them
        str += static_cast<char>(ch);
    }
    return AsciiLower(str);
}
} // namespace

bool ParseColourSetting(std::string_view strText, std::uint32_t& crColour)
{
    if (ParseHexColour(strText, crColour))
        return true;
    const std::string strKey = ColourNameKey(CString::FromUtf8(strText).GetView());
    if (strKey.empty())
        return false;
    for (const SNamedColor& row : s_namedColors)
        if (ColourNameKey(row.pszName) == strKey)
        {
            crColour = row.crColor;
            return true;
        }
    return false;
}

int CSettingsBlock::ParseFontSize(std::string_view strValue, const char* pszName)
{
    int nValue = 0;
    if (ParseWholeNumber(strValue, INT_MIN, INT_MAX, nValue) &&
        std::find(std::begin(s_fontSizes), std::end(s_fontSizes), nValue) != std::end(s_fontSizes))
        return nValue;
    throw CHostError(
        std::string(pszName) + ": " + Quoted(strValue) +
        " is not one of the offered font sizes (points): 6 to 16, 18, 20, 22, 24, 26, 28, 32, 36, "
        "or 40 to 160 in steps of 8");
}

std::string CSettingsBlock::GetText(const SSettingItem& item, bool bShowSecrets) const
{
    switch (item.kind)
    {
        case K::Version:
        case K::Int: return std::to_string(m_ints[item.nNumber - 1]);
        case K::Colour: return ColourToHexText(static_cast<std::uint32_t>(m_ints[item.nNumber - 1]));
        case K::String:
            if (item.rule == R::Secret && !bShowSecrets && !m_strings[item.nNumber - 1].IsEmpty())
                return "********";
            return m_strings[item.nNumber - 1].ToUtf8();
        case K::EventList: return std::to_string(m_arrEvents.GetSize()) + " events";
        case K::BreakpointMap:
        {
            std::string str;
            POSITION pos = m_mapBreakpointData.GetStartPosition();
            while (pos != nullptr)
            {
                CString strKey, strValue;
                m_mapBreakpointData.GetNextAssoc(pos, strKey, strValue);
                if (!str.empty())
                    str += ",";
                str += strKey.ToUtf8() + ":" + strValue.ToUtf8();
            }
            return str;
        }
    }
    return std::string();
}

void CSettingsBlock::SetFromText(std::string_view strName, std::string_view strValue)
{
    const SSettingItem* pItem = FindItem(strName);
    if (pItem == nullptr)
        throw CHostError("unknown setting " + Quoted(strName) +
                         "; `orvelle-host get PROJECT CALENDAR` lists the settings by name");
    const SSettingItem& item = *pItem;
    const std::string strWhat = item.pszName;
    int nValue = 0;
    switch (item.rule)
    {
        case R::HostManaged:
            throw CHostError(strWhat +
                             " is the calendar's identity, which the host assigns; it cannot be set");
        case R::Reserved: throw CHostError(strWhat + " is reserved and kept as stored; it cannot be set");
        case R::Events:
            throw CHostError(strWhat +
                             " is the event list; change it with `orvelle-host events PROJECT CALENDAR "
                             "list|add|remove|clear|import`");
        case R::Breakpoints:
            throw CHostError(strWhat +
                             " holds the per-breakpoint font sizes; set them with `orvelle-host set "
                             "PROJECT CALENDAR --breakpoint N m_nFontSize=SIZE`");
        case R::Choice:
        {
            std::string strLower = AsciiLower(strValue);
            bool bFound = ParseWholeNumber(strValue, item.nMin, item.nMax, nValue);
            for (int i = item.nMin; !bFound && i <= item.nMax; ++i)
                if (strLower == item.choices[i])
                {
                    nValue = i;
                    bFound = true;
                }
            if (!bFound)
                throw CHostError(strWhat + ": " + Quoted(strValue) + " is not one of " + ChoiceList(item));
            m_ints[item.nNumber - 1] = nValue;
            return;
        }
        case R::Range:
            if (!ParseWholeNumber(strValue, item.nMin, item.nMax, nValue))
                throw CHostError(strWhat + ": " + Quoted(strValue) + " is not a whole number from " +
                                 std::to_string(item.nMin) + " to " + std::to_string(item.nMax));
            m_ints[item.nNumber - 1] = nValue;
            return;
        case R::FontSize: m_ints[item.nNumber - 1] = ParseFontSize(strValue, item.pszName); return;
        case R::Colour:
        {
            std::uint32_t crColour = 0;
            if (!ParseColourSetting(strValue, crColour))
                throw CHostError(strWhat + ": " + Quoted(strValue) +
                                 " is not a colour; write # and six hexadecimal digits, red first (#RRGGBB), "
                                 "or a name of the colour picker such as \"Dark Orange\"");
            m_ints[item.nNumber - 1] = static_cast<std::int32_t>(crColour);
            return;
        }
        case R::Text:
        case R::Secret: m_strings[item.nNumber - 1] = CheckedText(strValue, item.pszName); return;
        case R::Separator:
        {
            CString str = CheckedText(strValue, item.pszName);
            if (str.GetLength() > 1)
                throw CHostError(
                    strWhat + ": " + Quoted(strValue) +
                    " is more than one character; the separator is one character (empty means \",\")");
            m_strings[item.nNumber - 1] = str;
            return;
        }
        case R::NameList:
        {
            CString str = CheckedText(strValue, item.pszName);
            if (!str.IsEmpty() && CountNames(str) != item.nMax)
                throw CHostError(
                    strWhat + ": " + Quoted(strValue) + " is not " + std::to_string(item.nMax) +
                    " non-empty names separated by commas (empty means the calendar's own names)");
            m_strings[item.nNumber - 1] = str;
            return;
        }
    }
}

int CSettingsBlock::GetFontSizeAt(int nBreakpoint) const
{
    CString strValue;
    if (m_mapBreakpointData.Lookup(BreakpointKey(nBreakpoint), strValue))
        return BreakpointFontSize(strValue);
    return m_ints[itemFontSize - 1];
}

void CSettingsBlock::SetBreakpointFontSize(int nBreakpoint, int nFontSize)
{
    m_mapBreakpointData.SetAt(BreakpointKey(nBreakpoint), BreakpointValue(nFontSize));
}

bool CSettingsBlock::SyncDefaultBreakpoint(int nDefaultBreakpoint)
{
    CString strValue;
    const CString strWanted = BreakpointValue(m_ints[itemFontSize - 1]);
    if (m_mapBreakpointData.Lookup(BreakpointKey(nDefaultBreakpoint), strValue) && strValue == strWanted)
        return false;
    m_mapBreakpointData.SetAt(BreakpointKey(nDefaultBreakpoint), strWanted);
    return true;
}
