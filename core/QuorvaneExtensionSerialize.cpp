// The settings block in the host's project file: the 48 items of QUORVANE_SETTINGS_ITEMS without names or
// lengths, in the archive's encodings. Loading reads the whole block into a copy first and takes it only
// when every item was read, so a block that ends early changes nothing and the archive's end-of-file error
// still reaches the host.
#include "core/QuorvaneExtension.h"

#include <type_traits>
#include <utility>

namespace
{
// The encoding a member's type has in the block, which the settings table must name for it.
template <class T> constexpr ESettingKind KindOf()
{
    if constexpr (std::is_same_v<T, COLORREF>)
        return ESettingKind::Colour;
    else if constexpr (std::is_same_v<T, int>)
        return ESettingKind::Int;
    else if constexpr (std::is_same_v<T, CString>)
        return ESettingKind::String;
    else if constexpr (std::is_same_v<T, CStringArray>)
        return ESettingKind::EventList;
    else
        return ESettingKind::BreakpointMap;
}

#define ORVELLE_CHECK_KIND(nNumber, member, kind, rule, nMin, nMax, choices)                                 \
    static_assert(KindOf<decltype(CQuorvaneExtension::member)>() == ESettingKind::kind,                      \
                  "the settings table names the encoding of " #member);
#define ORVELLE_NO_VERSION(nNumber, name)
QUORVANE_SETTINGS_ITEMS(ORVELLE_NO_VERSION, ORVELLE_CHECK_KIND)

// Numbers, colours and texts have archive operators; the two lists write and read themselves.
template <class T> void StoreItem(CArchive& ar, T& value)
{
    ar << value;
}
void StoreItem(CArchive& ar, CStringArray& arr)
{
    arr.Serialize(ar);
}
void StoreItem(CArchive& ar, CMapStringToString& map)
{
    map.Serialize(ar);
}

template <class T> void LoadItem(CArchive& ar, T& value)
{
    ar >> value;
}
void LoadItem(CArchive& ar, CStringArray& arr)
{
    arr.Serialize(ar);
}
void LoadItem(CArchive& ar, CMapStringToString& map)
{
    map.Serialize(ar);
}

// A loaded block before it replaces the object's settings.
struct CLoadedSettings
{
#define ORVELLE_DECLARE_ITEM(nNumber, member, kind, rule, nMin, nMax, choices)                               \
    decltype(CQuorvaneExtension::member) member{};
    QUORVANE_SETTINGS_ITEMS(ORVELLE_NO_VERSION, ORVELLE_DECLARE_ITEM)
#undef ORVELLE_DECLARE_ITEM
};
} // namespace

void CQuorvaneExtension::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
#define ORVELLE_STORE_VERSION(nNumber, name) ar << kSettingsFormatVersion;
#define ORVELLE_STORE_ITEM(nNumber, member, kind, rule, nMin, nMax, choices) StoreItem(ar, member);
        QUORVANE_SETTINGS_ITEMS(ORVELLE_STORE_VERSION, ORVELLE_STORE_ITEM)
#undef ORVELLE_STORE_VERSION
#undef ORVELLE_STORE_ITEM
        return;
    }

    // There is one format: the version is read past, whatever it says.
    int nVersion;
    CLoadedSettings loaded;
#define ORVELLE_LOAD_VERSION(nNumber, name) ar >> nVersion;
#define ORVELLE_LOAD_ITEM(nNumber, member, kind, rule, nMin, nMax, choices) LoadItem(ar, loaded.member);
    QUORVANE_SETTINGS_ITEMS(ORVELLE_LOAD_VERSION, ORVELLE_LOAD_ITEM)
#undef ORVELLE_LOAD_VERSION
#undef ORVELLE_LOAD_ITEM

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
    loaded.m_mapBreakpointData = std::move(mapMerged);

#define ORVELLE_COMMIT_ITEM(nNumber, member, kind, rule, nMin, nMax, choices)                                \
    member = std::move(loaded.member);
    QUORVANE_SETTINGS_ITEMS(ORVELLE_NO_VERSION, ORVELLE_COMMIT_ITEM)
#undef ORVELLE_COMMIT_ITEM
}
