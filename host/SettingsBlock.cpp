#include "host/SettingsBlock.h"

#include "host/ByteReader.h"
#include "host/HostError.h"
#include "host/Project.h"
#include "platform/base/Archive.h"
#include "platform/base/Crt.h"
#include "platform/base/Exception.h"
#include "platform/base/MemFile.h"
#include "platform/base/TextConversion.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

namespace
{
const char* const s_dataSources[] = {"csv-local", "csv-online", "mysql", "access", "json", "none"};
const char* const s_fontStyles[] = {"normal", "italic", "bold", "bold-italic"};
const char* const s_weekStarts[] = {"sunday", "monday"};
const char* const s_displayModes[] = {"false", "true"};
const char* const s_animations[] = {"none", "fade", "slide"};
const char* const s_easings[] = {"linear",         "ease",           "ease-in",        "ease-out",
                                 "ease-in-out",    "cubic-bezier-1", "cubic-bezier-2", "cubic-bezier-3",
                                 "cubic-bezier-4", "cubic-bezier-5", "cubic-bezier-6", "cubic-bezier-7",
                                 "cubic-bezier-8", "cubic-bezier-9", "cubic-bezier-10"};

using K = ESettingKind;
using R = ESettingRule;

// The block in its order. The ranges are those of the style page's arrows; the choices its lists.
const SSettingItem s_items[CSettingsBlock::kItemCount] = {
    {1, "version", K::Version, R::Reserved, 0, 0, nullptr},
    {2, "m_nID", K::Int, R::HostManaged, 0, 0, nullptr},
    {3, "m_nDataSource", K::Int, R::Choice, 0, 5, s_dataSources},
    {4, "m_strFileName", K::String, R::Text, 0, 0, nullptr},
    {5, "m_strSeparator", K::String, R::Separator, 0, 1, nullptr},
    {6, "m_strMySqlDatabase", K::String, R::Text, 0, 0, nullptr},
    {7, "m_strMySqlPassword", K::String, R::Secret, 0, 0, nullptr},
    {8, "m_strMySqlServer", K::String, R::Text, 0, 0, nullptr},
    {9, "m_strMySqlTable", K::String, R::Text, 0, 0, nullptr},
    {10, "m_strMySqlUsername", K::String, R::Text, 0, 0, nullptr},
    {11, "m_strUrl", K::String, R::Text, 0, 0, nullptr},
    {12, "m_nFontSize", K::Int, R::FontSize, 0, 0, nullptr},
    {13, "m_strFontFamily", K::String, R::Text, 0, 0, nullptr},
    {14, "m_strNextIcon", K::String, R::Text, 0, 0, nullptr},
    {15, "m_strPrevIcon", K::String, R::Text, 0, 0, nullptr},
    {16, "m_strMonthNames", K::String, R::NameList, 0, 12, nullptr},
    {17, "m_strDayNames", K::String, R::NameList, 0, 7, nullptr},
    {18, "m_crBorder", K::Colour, R::Colour, 0, 0, nullptr},
    {19, "m_nHeaderFontStyle", K::Int, R::Choice, 0, 3, s_fontStyles},
    {20, "m_nHeaderFontSize", K::Int, R::FontSize, 0, 0, nullptr},
    {21, "m_nDayFontSize", K::Int, R::FontSize, 0, 0, nullptr},
    {22, "m_nDayFontStyle", K::Int, R::Choice, 0, 3, s_fontStyles},
    {23, "m_nReserved2", K::Int, R::Reserved, 0, 0, nullptr},
    {24, "m_nBorderWidth", K::Int, R::Range, 0, 99, nullptr},
    {25, "m_nBorderRadius", K::Int, R::Range, 0, 99, nullptr},
    {26, "m_nReserved1", K::Int, R::Reserved, 0, 0, nullptr},
    {27, "m_strAccessTable", K::String, R::Text, 0, 0, nullptr},
    {28, "m_strReserved", K::String, R::Reserved, 0, 0, nullptr},
    {29, "m_strMySqlFilter", K::String, R::Text, 0, 0, nullptr},
    {30, "m_nDisplayMode", K::Int, R::Choice, 0, 1, s_displayModes},
    {31, "m_nWeekStart", K::Int, R::Choice, 0, 1, s_weekStarts},
    {32, "m_crBackground", K::Colour, R::Colour, 0, 0, nullptr},
    {33, "m_crHeaderText", K::Colour, R::Colour, 0, 0, nullptr},
    {34, "m_crHeaderBackground", K::Colour, R::Colour, 0, 0, nullptr},
    {35, "m_crDayNames", K::Colour, R::Colour, 0, 0, nullptr},
    {36, "m_crBlankDays", K::Colour, R::Colour, 0, 0, nullptr},
    {37, "m_crHoverBackground", K::Colour, R::Colour, 0, 0, nullptr},
    {38, "m_crLine", K::Colour, R::Colour, 0, 0, nullptr},
    {39, "m_crEventText", K::Colour, R::Colour, 0, 0, nullptr},
    {40, "m_crToday", K::Colour, R::Colour, 0, 0, nullptr},
    {41, "m_crText", K::Colour, R::Colour, 0, 0, nullptr},
    {42, "m_nPadding", K::Int, R::Range, 0, 100, nullptr},
    {43, "m_nHeaderPadding", K::Int, R::Range, 0, 100, nullptr},
    {44, "m_nAnimationDuration", K::Int, R::Range, 0, 32000, nullptr},
    {45, "m_nAnimation", K::Int, R::Choice, 0, 2, s_animations},
    {46, "m_nEasing", K::Int, R::Choice, 0, 14, s_easings},
    {47, "m_arrEvents", K::EventList, R::Events, 0, 0, nullptr},
    {48, "m_mapBreakpointData", K::BreakpointMap, R::Breakpoints, 0, 0, nullptr},
};

const int s_fontSizes[] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  18,  20,  22,  24,  26,  28, 32,
                           36, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160};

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
        str += std::to_string(i) + " (" + item.ppszChoices[i] + ")";
    }
    return str;
}

// The names of a comma list as the page script takes them: trimmed, empty ones left out.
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

// _wtoi's reading of a breakpoint value's first field, as the module reads it.
int FirstFieldAsInt(const CString& strValue)
{
    CString strField;
    if (!AfxExtractSubString(strField, strValue, 0, u'|'))
        strField = strValue;
    return _wtoi(strField);
}

CString BreakpointKey(int nBreakpoint)
{
    CString strKey;
    strKey.Format(u"%d", nBreakpoint);
    return strKey;
}
} // namespace

CSettingsBlock::CSettingsBlock() = default;

std::span<const SSettingItem> CSettingsBlock::GetItems()
{
    return std::span<const SSettingItem>(s_items, kItemCount);
}

const SSettingItem* CSettingsBlock::FindItem(std::string_view strName)
{
    for (const SSettingItem& item : s_items)
        if (strName == item.pszName)
            return &item;
    return nullptr;
}

CSettingsBlock CSettingsBlock::Decode(std::string_view bytes, std::uint64_t nBase)
{
    CSettingsBlock block;
    CByteReader reader(bytes, nBase);
    for (const SSettingItem& item : s_items)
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
        reader.Fail("the end of the settings block after its 48 items, but " +
                    std::to_string(reader.GetRemaining()) + " more bytes follow");
    return block;
}

std::string CSettingsBlock::Encode() const
{
    CMemFile file;
    try
    {
        CArchive ar(&file, CArchive::store);
        for (const SSettingItem& item : s_items)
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

bool ParseWholeNumber(std::string_view strText, long long nMin, long long nMax, int& nValue)
{
    long long n = 0;
    const char* pEnd = strText.data() + strText.size();
    auto [p, ec] = std::from_chars(strText.data(), pEnd, n);
    if (strText.empty() || strText[0] == '+' || ec != std::errc() || p != pEnd || n < nMin || n > nMax)
        return false;
    nValue = static_cast<int>(n);
    return true;
}

CString CheckedText(std::string_view strText, const char* pszWhat)
{
    if (!IsValidUtf8(strText))
        throw CHostError(std::string(pszWhat) + ": the value is not valid UTF-8 text");
    for (unsigned char c : strText)
        if (c < 0x20 || c == 0x7F)
            throw CHostError(std::string(pszWhat) +
                             ": the value contains a control character (such as a line break or a tab), "
                             "which the generated page cannot carry");
    return CString::FromUtf8(strText);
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
                if (strLower == item.ppszChoices[i])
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
            if (!ParseHexColour(strValue, crColour))
                throw CHostError(strWhat + ": " + Quoted(strValue) +
                                 " is not a colour; write # and six hexadecimal digits, red first (#RRGGBB)");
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
        return FirstFieldAsInt(strValue);
    return m_ints[itemFontSize - 1];
}

void CSettingsBlock::SetBreakpointFontSize(int nBreakpoint, int nFontSize)
{
    CString strValue;
    strValue.Format(u"%d", nFontSize);
    m_mapBreakpointData.SetAt(BreakpointKey(nBreakpoint), strValue);
}

bool CSettingsBlock::SyncDefaultBreakpoint(int nDefaultBreakpoint)
{
    CString strValue, strWanted;
    strWanted.Format(u"%d", m_ints[itemFontSize - 1]);
    if (m_mapBreakpointData.Lookup(BreakpointKey(nDefaultBreakpoint), strValue) && strValue == strWanted)
        return false;
    m_mapBreakpointData.SetAt(BreakpointKey(nDefaultBreakpoint), strWanted);
    return true;
}
