// The settings block in the host's project file: 48 items without names or lengths, in the archive's
// encodings. Loading reads the whole block into a copy first and takes it only when every item was read,
// so a block that ends early changes nothing and the archive's end-of-file error still reaches the host.
#include "core/QuorvaneExtension.h"

#include <utility>

namespace
{
const int kFormatVersion = 100;
} // namespace

// Items 2 to 46, in the order of the block; the event list (47) and the breakpoint map (48) follow them.
#define ORVELLE_SETTINGS_ITEMS(ITEM)                                                                         \
    ITEM(m_nID)                                                                                              \
    ITEM(m_nDataSource)                                                                                      \
    ITEM(m_strFileName)                                                                                      \
    ITEM(m_strSeparator)                                                                                     \
    ITEM(m_strMySqlDatabase)                                                                                 \
    ITEM(m_strMySqlPassword)                                                                                 \
    ITEM(m_strMySqlServer)                                                                                   \
    ITEM(m_strMySqlTable)                                                                                    \
    ITEM(m_strMySqlUsername)                                                                                 \
    ITEM(m_strUrl)                                                                                           \
    ITEM(m_nFontSize)                                                                                        \
    ITEM(m_strFontFamily)                                                                                    \
    ITEM(m_strNextIcon)                                                                                      \
    ITEM(m_strPrevIcon)                                                                                      \
    ITEM(m_strMonthNames)                                                                                    \
    ITEM(m_strDayNames)                                                                                      \
    ITEM(m_crBorder)                                                                                         \
    ITEM(m_nHeaderFontStyle)                                                                                 \
    ITEM(m_nHeaderFontSize)                                                                                  \
    ITEM(m_nDayFontSize)                                                                                     \
    ITEM(m_nDayFontStyle)                                                                                    \
    ITEM(m_nReserved2)                                                                                       \
    ITEM(m_nBorderWidth)                                                                                     \
    ITEM(m_nBorderRadius)                                                                                    \
    ITEM(m_nReserved1)                                                                                       \
    ITEM(m_strAccessTable)                                                                                   \
    ITEM(m_strReserved)                                                                                      \
    ITEM(m_strMySqlFilter)                                                                                   \
    ITEM(m_nDisplayMode)                                                                                     \
    ITEM(m_nWeekStart)                                                                                       \
    ITEM(m_crBackground)                                                                                     \
    ITEM(m_crHeaderText)                                                                                     \
    ITEM(m_crHeaderBackground)                                                                               \
    ITEM(m_crDayNames)                                                                                       \
    ITEM(m_crBlankDays)                                                                                      \
    ITEM(m_crHoverBackground)                                                                                \
    ITEM(m_crLine)                                                                                           \
    ITEM(m_crEventText)                                                                                      \
    ITEM(m_crToday)                                                                                          \
    ITEM(m_crText)                                                                                           \
    ITEM(m_nPadding)                                                                                         \
    ITEM(m_nHeaderPadding)                                                                                   \
    ITEM(m_nAnimationDuration)                                                                               \
    ITEM(m_nAnimation)                                                                                       \
    ITEM(m_nEasing)

namespace
{
// A loaded block before it replaces the object's settings.
struct CLoadedSettings
{
#define ORVELLE_DECLARE_ITEM(member) decltype(CQuorvaneExtension::member) member{};
    ORVELLE_SETTINGS_ITEMS(ORVELLE_DECLARE_ITEM)
#undef ORVELLE_DECLARE_ITEM
    CStringArray m_arrEvents;
    CMapStringToString m_mapBreakpointData;
};
} // namespace

void CQuorvaneExtension::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << kFormatVersion;
#define ORVELLE_STORE_ITEM(member) ar << member;
        ORVELLE_SETTINGS_ITEMS(ORVELLE_STORE_ITEM)
#undef ORVELLE_STORE_ITEM
        m_arrEvents.Serialize(ar);
        m_mapBreakpointData.Serialize(ar);
        return;
    }

    // There is one format: the version is read past, whatever it says.
    int nVersion;
    ar >> nVersion;
    CLoadedSettings loaded;
#define ORVELLE_LOAD_ITEM(member) ar >> loaded.member;
    ORVELLE_SETTINGS_ITEMS(ORVELLE_LOAD_ITEM)
#undef ORVELLE_LOAD_ITEM
    loaded.m_arrEvents.Serialize(ar);
    loaded.m_mapBreakpointData.Serialize(ar);

    // The stored pairs replace those of the same keys; the others stay. Merged into a copy, so that
    // nothing below can fail half-way.
    CMapStringToString mapMerged(m_mapBreakpointData);
    CString strKey;
    CString strValue;
    for (POSITION pos = loaded.m_mapBreakpointData.GetStartPosition(); pos != nullptr;)
    {
        loaded.m_mapBreakpointData.GetNextAssoc(pos, strKey, strValue);
        mapMerged.SetAt(strKey, strValue);
    }

#define ORVELLE_COMMIT_ITEM(member) member = std::move(loaded.member);
    ORVELLE_SETTINGS_ITEMS(ORVELLE_COMMIT_ITEM)
#undef ORVELLE_COMMIT_ITEM
    m_arrEvents = std::move(loaded.m_arrEvents);
    m_mapBreakpointData = std::move(mapMerged);
}
