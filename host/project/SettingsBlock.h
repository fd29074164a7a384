// The calendar's settings block as the module's Serialize writes it: the 48 items of the module's settings
// table (core/QuorvaneExtensionSettings.h) without names or lengths, in the framework archive's encodings.
// The host decodes it into named values, shows and changes them by the member names, and encodes it again
// byte for byte in the same form. SetFromText applies each setting's rule from that table, so that the
// command line and any later caller refuse the same.
#pragma once

#include "core/QuorvaneExtensionSettings.h"
#include "core/QuorvaneNamedColors.h"
#include "platform/base/MapStringToString.h"
#include "platform/base/String.h"
#include "platform/base/StringArray.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CSettingsBlock
{
public:
    static constexpr int kItemCount = kSettingsItemCount;

    CSettingsBlock();

    static std::span<const SSettingItem> GetItems();
    // The item of that member name (exact), or null.
    static const SSettingItem* FindItem(std::string_view strName);

    // Reads a whole block; it must end exactly at the end of the bytes. nBase is the block's offset in
    // its file, for the messages of CFormatError.
    static CSettingsBlock Decode(std::string_view bytes, std::uint64_t nBase = 0);
    // The block's bytes, written through the framework archive as the module writes them.
    std::string Encode() const;

    // The value as `get` shows it (UTF-8): numbers in decimal, colours as #RRGGBB, texts as stored.
    // Secrets are masked unless bShowSecrets.
    std::string GetText(const SSettingItem& item, bool bShowSecrets = false) const;
    // Parses and checks a value given as text (UTF-8) and sets it; throws CHostError naming the setting and
    // what it accepts. Nothing changes when it throws.
    void SetFromText(std::string_view strName, std::string_view strValue);

    std::int32_t GetInt(int nNumber) const { return m_ints.at(nNumber - 1); }
    void SetInt(int nNumber, std::int32_t nValue) { m_ints.at(nNumber - 1) = nValue; }
    const CString& GetString(int nNumber) const { return m_strings.at(nNumber - 1); }
    void SetString(int nNumber, const CString& str) { m_strings.at(nNumber - 1) = str; }

    // The per-breakpoint font size: the map entry of the breakpoint (its first "|" field, read as the
    // module reads it), or the block's own font size when the breakpoint has no entry.
    int GetFontSizeAt(int nBreakpoint) const;
    void SetBreakpointFontSize(int nBreakpoint, int nFontSize);
    // The host's default breakpoint carries the block's font size, so that switching back to it restores
    // that size.
    // Returns whether the block changed.
    bool SyncDefaultBreakpoint(int nDefaultBreakpoint);

    // Throws CHostError unless the text is one of the offered font sizes.
    static int ParseFontSize(std::string_view strValue, const char* pszName = "m_nFontSize");

    CStringArray m_arrEvents;
    CMapStringToString m_mapBreakpointData;

    // Item numbers the rest of the host uses.
    static constexpr int itemVersion = SettingNumber("version");
    static constexpr int itemID = SettingNumber("m_nID");
    static constexpr int itemDataSource = SettingNumber("m_nDataSource");
    static constexpr int itemFileName = SettingNumber("m_strFileName");
    static constexpr int itemSeparator = SettingNumber("m_strSeparator");
    static constexpr int itemFontSize = SettingNumber("m_nFontSize");
    static constexpr int itemFontFamily = SettingNumber("m_strFontFamily");
    static constexpr int itemEvents = SettingNumber("m_arrEvents");
    static constexpr int itemBreakpoints = SettingNumber("m_mapBreakpointData");

private:
    std::array<std::int32_t, kItemCount> m_ints{};
    std::array<CString, kItemCount> m_strings;
};

// A colour value (red in the low byte) as #RRGGBB, and back; FALSE when the text is not of that form.
std::string ColourToHexText(std::uint32_t crColour);
bool ParseHexColour(std::string_view strText, std::uint32_t& crColour);
// A colour setting's value: #RRGGBB, or the name of one of the colour picker's colours (s_namedColors) in
// any letter case, its blanks optional ("Dark Orange", "darkorange"). FALSE when it is neither.
bool ParseColourSetting(std::string_view strText, std::uint32_t& crColour);
