#include "tests/core/CoreTestSupport.h"
#include "tests/platform/base/AllocationProbe.h"

#include <algorithm>

namespace
{
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> bytes;
    for (int n : values)
    {
        bytes.push_back(static_cast<BYTE>(n));
    }
    return bytes;
}

std::vector<BYTE> Concat(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An object whose every persisted setting differs from the defaults, non-ASCII text included.
void SetDistinctSettings(CQuorvaneExtension& object)
{
    object.m_nID = 4711;
    object.m_nDataSource = 2;
    object.m_strFileName = u"C:\\Users\\Zoë\\events.csv";
    object.m_strSeparator = u",";
    object.m_strMySqlDatabase = u"calendar";
    object.m_strMySqlPassword = u"pa\u00dfword \u20ac";
    object.m_strMySqlServer = u"db.example.com";
    object.m_strMySqlTable = u"events";
    object.m_strMySqlUsername = u"webuser";
    object.m_strUrl = u"https://example.com/events.json";
    object.m_nFontSize = 12;
    object.m_strFontFamily = u"Verdana";
    object.m_strNextIcon = u"&raquo;";
    object.m_strPrevIcon = u"&laquo;";
    object.m_strMonthNames = u"Jan,Feb,Mär,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez";
    object.m_strDayNames = u"So,Mo,Di,Mi,Do,Fr,Sa";
    object.m_crBorder = 0x112233;
    object.m_nHeaderFontStyle = 3;
    object.m_nHeaderFontSize = 24;
    object.m_nDayFontSize = 14;
    object.m_nDayFontStyle = 1;
    object.m_nReserved2 = -77;
    object.m_nBorderWidth = 3;
    object.m_nBorderRadius = 8;
    object.m_nReserved1 = 99;
    object.m_strAccessTable = u"Termine";
    object.m_strReserved = u"kept as it is";
    object.m_strMySqlFilter = u"startdate > '2024-01-01'";
    object.m_nDisplayMode = 0;
    object.m_nWeekStart = 1;
    object.m_crBackground = 0x010203;
    object.m_crHeaderText = 0x040506;
    object.m_crHeaderBackground = 0x070809;
    object.m_crDayNames = 0x0A0B0C;
    object.m_crBlankDays = 0x0D0E0F;
    object.m_crHoverBackground = 0x101112;
    object.m_crLine = 0x131415;
    object.m_crEventText = 0x161718;
    object.m_crToday = 0x191A1B;
    object.m_nPadding = 4;
    object.m_nHeaderPadding = 6;
    object.m_nAnimationDuration = 750;
    object.m_nAnimation = 1;
    object.m_nEasing = 14;
    object.m_arrEvents.RemoveAll();
    object.m_arrEvents.Add(u"Release|2024-06-03|09:00|2024-06-03|10:00|#FF0000|https://example.com/");
    object.m_arrEvents.Add(u"Sommerfest \U0001F389|2024-06-21");
    object.m_arrEvents.Add(CString());
    object.m_mapBreakpointData.SetAt(u"-1", u"12");
    object.m_mapBreakpointData.SetAt(u"0", u"9|ignored");
}

// Non-persisted state that loading must leave alone.
void SetPlacement(CQuorvaneExtension& object)
{
    object.SetID(5);
    RECT rc = {1, 2, 300, 400};
    object.Move(&rc);
    object.m_arrPublishFolders.Add(u"js|scripts");
    object.SetSiteStructure(u"<site name=\"S\"><page name=\"P\" url=\"p.html\"/></site>");
    object.LoadBreakpointData(3, 0);
    object.m_mapBreakpointData.SetAt(u"7", u"11");
}

int ItemInt(const std::vector<SBlockItem>& items, int nItem)
{
    return items.at(nItem - 1).nValue;
}
} // namespace

TEST(CoreSerialize, ANewObjectStoresTheDefaultBlock)
{
    CFixedLocalDate date(2024, 5, 17);
    CQuorvaneExtension object;
    std::vector<BYTE> block = StoreBlock(object);

    // Version, identity, data source, the empty file name and the separator ";".
    EXPECT_EQ(Hex(block, 0, 22), "64 00 00 00 00 00 00 00 05 00 00 00 FF FE FF 00 FF FE FF 01 3B 00");
    // The breakpoint map closes the block: one pair, "-1" and "10".
    const std::string strMap = "01 00 FF FE FF 02 2D 00 31 00 FF FE FF 02 31 00 30 00";
    ASSERT_GT(block.size(), 18u);
    EXPECT_EQ(Hex(block, block.size() - 18), strMap);
    // Before it, the ten events: the count 10, then "All Day Event|2024-05-01||||#3788d8" (35 units).
    std::size_t nListBytes = 2;
    for (const CString& str : object.m_arrEvents)
    {
        nListBytes += 4 + 2 * static_cast<std::size_t>(str.GetLength());
    }
    EXPECT_EQ(Hex(block, block.size() - 18 - nListBytes, 8), "0A 00 FF FE FF 23 41 00");

    std::vector<SBlockItem> items = DecodeBlock(block);
    ASSERT_EQ(items.size(), 48u);
    EXPECT_EQ(ItemInt(items, 35), 1) << "the day-name colour is the value 1";
    EXPECT_EQ(ItemInt(items, 41), 6043704) << "the text colour";
    // The test's own encoder writes the same bytes, so the blocks built from it below are faithful.
    EXPECT_EQ(EncodeItems(items, 48), block);
}

TEST(CoreSerialize, StringLengthsUseTheShortestOfTheThreeForms)
{
    static const struct
    {
        int nLength;
        const char* pszHeader;
    } kCases[] = {
        {0, "FF FE FF 00"},
        {1, "FF FE FF 01 78 00"},
        {254, "FF FE FF FE 78 00"},
        {255, "FF FE FF FF FF 00 78 00"},
        {65533, "FF FE FF FF FD FF 78 00"},
        {65534, "FF FE FF FF FF FF FE FF 00 00 78 00"},
        {70000, "FF FE FF FF FF FF 70 11 01 00 78 00"},
    };
    for (const auto& c : kCases)
    {
        CQuorvaneExtension object;
        object.m_strFileName = CString(u'x', c.nLength);
        std::vector<BYTE> block = StoreBlock(object);
        // The file name is item 4, after three ints.
        std::size_t nHeader = (std::count(c.pszHeader, c.pszHeader + std::strlen(c.pszHeader), ' ') + 1);
        EXPECT_EQ(Hex(block, 12, nHeader), c.pszHeader) << c.nLength << " characters";

        CQuorvaneExtension loaded;
        LoadBlock(loaded, block);
        EXPECT_EQ(loaded.m_strFileName.GetLength(), c.nLength) << c.nLength << " characters";
        EXPECT_EQ(StoreBlock(loaded), block) << c.nLength << " characters";
    }
}

TEST(CoreSerialize, EveryItemIsStoredInItsPlaceAndLoadsBackIntoItsMember)
{
    static const struct
    {
        int nItem;
        const char* pszName;
        int CQuorvaneExtension::* pInt;
        COLORREF CQuorvaneExtension::* pColour;
        CString CQuorvaneExtension::* pText;
    } kItems[] = {
        {2, "m_nID", &CQuorvaneExtension::m_nID, nullptr, nullptr},
        {3, "m_nDataSource", &CQuorvaneExtension::m_nDataSource, nullptr, nullptr},
        {4, "m_strFileName", nullptr, nullptr, &CQuorvaneExtension::m_strFileName},
        {5, "m_strSeparator", nullptr, nullptr, &CQuorvaneExtension::m_strSeparator},
        {6, "m_strMySqlDatabase", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlDatabase},
        {7, "m_strMySqlPassword", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlPassword},
        {8, "m_strMySqlServer", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlServer},
        {9, "m_strMySqlTable", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlTable},
        {10, "m_strMySqlUsername", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlUsername},
        {11, "m_strUrl", nullptr, nullptr, &CQuorvaneExtension::m_strUrl},
        {12, "m_nFontSize", &CQuorvaneExtension::m_nFontSize, nullptr, nullptr},
        {13, "m_strFontFamily", nullptr, nullptr, &CQuorvaneExtension::m_strFontFamily},
        {14, "m_strNextIcon", nullptr, nullptr, &CQuorvaneExtension::m_strNextIcon},
        {15, "m_strPrevIcon", nullptr, nullptr, &CQuorvaneExtension::m_strPrevIcon},
        {16, "m_strMonthNames", nullptr, nullptr, &CQuorvaneExtension::m_strMonthNames},
        {17, "m_strDayNames", nullptr, nullptr, &CQuorvaneExtension::m_strDayNames},
        {18, "m_crBorder", nullptr, &CQuorvaneExtension::m_crBorder, nullptr},
        {19, "m_nHeaderFontStyle", &CQuorvaneExtension::m_nHeaderFontStyle, nullptr, nullptr},
        {20, "m_nHeaderFontSize", &CQuorvaneExtension::m_nHeaderFontSize, nullptr, nullptr},
        {21, "m_nDayFontSize", &CQuorvaneExtension::m_nDayFontSize, nullptr, nullptr},
        {22, "m_nDayFontStyle", &CQuorvaneExtension::m_nDayFontStyle, nullptr, nullptr},
        {23, "m_nReserved2", &CQuorvaneExtension::m_nReserved2, nullptr, nullptr},
        {24, "m_nBorderWidth", &CQuorvaneExtension::m_nBorderWidth, nullptr, nullptr},
        {25, "m_nBorderRadius", &CQuorvaneExtension::m_nBorderRadius, nullptr, nullptr},
        {26, "m_nReserved1", &CQuorvaneExtension::m_nReserved1, nullptr, nullptr},
        {27, "m_strAccessTable", nullptr, nullptr, &CQuorvaneExtension::m_strAccessTable},
        {28, "m_strReserved", nullptr, nullptr, &CQuorvaneExtension::m_strReserved},
        {29, "m_strMySqlFilter", nullptr, nullptr, &CQuorvaneExtension::m_strMySqlFilter},
        {30, "m_nDisplayMode", &CQuorvaneExtension::m_nDisplayMode, nullptr, nullptr},
        {31, "m_nWeekStart", &CQuorvaneExtension::m_nWeekStart, nullptr, nullptr},
        {32, "m_crBackground", nullptr, &CQuorvaneExtension::m_crBackground, nullptr},
        {33, "m_crHeaderText", nullptr, &CQuorvaneExtension::m_crHeaderText, nullptr},
        {34, "m_crHeaderBackground", nullptr, &CQuorvaneExtension::m_crHeaderBackground, nullptr},
        {35, "m_crDayNames", nullptr, &CQuorvaneExtension::m_crDayNames, nullptr},
        {36, "m_crBlankDays", nullptr, &CQuorvaneExtension::m_crBlankDays, nullptr},
        {37, "m_crHoverBackground", nullptr, &CQuorvaneExtension::m_crHoverBackground, nullptr},
        {38, "m_crLine", nullptr, &CQuorvaneExtension::m_crLine, nullptr},
        {39, "m_crEventText", nullptr, &CQuorvaneExtension::m_crEventText, nullptr},
        {40, "m_crToday", nullptr, &CQuorvaneExtension::m_crToday, nullptr},
        {41, "m_crText", nullptr, &CQuorvaneExtension::m_crText, nullptr},
        {42, "m_nPadding", &CQuorvaneExtension::m_nPadding, nullptr, nullptr},
        {43, "m_nHeaderPadding", &CQuorvaneExtension::m_nHeaderPadding, nullptr, nullptr},
        {44, "m_nAnimationDuration", &CQuorvaneExtension::m_nAnimationDuration, nullptr, nullptr},
        {45, "m_nAnimation", &CQuorvaneExtension::m_nAnimation, nullptr, nullptr},
        {46, "m_nEasing", &CQuorvaneExtension::m_nEasing, nullptr, nullptr},
    };
    // Each item gets a value that no other item has, so an item out of place shows.
    CQuorvaneExtension object;
    for (const auto& c : kItems)
    {
        if (c.pInt)
        {
            object.*c.pInt = -1000 - c.nItem;
        }
        else if (c.pColour)
        {
            object.*c.pColour = 0x00A00000u + static_cast<COLORREF>(c.nItem);
        }
        else
        {
            (object.*c.pText).Format(u"item %d: \u00e9\u20ac\U0001F600", c.nItem);
        }
    }
    object.m_arrEvents.RemoveAll();
    object.m_arrEvents.Add(u"One|2024-01-01");
    object.m_arrEvents.Add(u"Two|2024-01-02||||#ABCDEF|mailto:x@example.com");
    object.m_mapBreakpointData.SetAt(u"4", u"16");

    std::vector<BYTE> block = StoreBlock(object);
    std::vector<SBlockItem> items = DecodeBlock(block);
    ASSERT_EQ(items.size(), 48u);
    EXPECT_EQ(ItemInt(items, 1), 100) << "the format version";

    CQuorvaneExtension loaded;
    loaded.m_mapBreakpointData.RemoveAll();
    LoadBlock(loaded, block);
    for (const auto& c : kItems)
    {
        const SBlockItem& item = items[c.nItem - 1];
        if (c.pInt)
        {
            EXPECT_EQ(item.nValue, object.*c.pInt) << "item " << c.nItem << " " << c.pszName;
            EXPECT_EQ(loaded.*c.pInt, object.*c.pInt) << c.pszName;
        }
        else if (c.pColour)
        {
            EXPECT_EQ(static_cast<COLORREF>(item.nValue), object.*c.pColour) << "item " << c.nItem << " " << c.pszName;
            EXPECT_EQ(loaded.*c.pColour, object.*c.pColour) << c.pszName;
        }
        else
        {
            EXPECT_EQ(U8(item.strValue), U8(object.*c.pText)) << "item " << c.nItem << " " << c.pszName;
            EXPECT_EQ(U8(loaded.*c.pText), U8(object.*c.pText)) << c.pszName;
        }
    }
    ASSERT_EQ(items[46].list.size(), 2u);
    EXPECT_EQ(U8(items[46].list[1]), "Two|2024-01-02||||#ABCDEF|mailto:x@example.com");
    ASSERT_EQ(loaded.m_arrEvents.GetSize(), 2);
    EXPECT_EQ(U8(loaded.m_arrEvents[0]), "One|2024-01-01");
    EXPECT_EQ(U8(loaded.m_arrEvents[1]), "Two|2024-01-02||||#ABCDEF|mailto:x@example.com");
    ASSERT_EQ(items[47].pairs.size(), 2u);
    EXPECT_EQ(U8(items[47].pairs[0].first) + "=" + U8(items[47].pairs[0].second), "-1=10");
    EXPECT_EQ(U8(items[47].pairs[1].first) + "=" + U8(items[47].pairs[1].second), "4=16");
    EXPECT_EQ(StoreBlock(loaded), block);
}

TEST(CoreSerialize, LoadingReplacesTheEventsMergesTheBreakpointsAndKeepsWhatIsNotStored)
{
    CQuorvaneExtension source;
    SetDistinctSettings(source);
    std::vector<SBlockItem> items = DecodeBlock(StoreBlock(source));
    items[0].nValue = 7; // a version other than 100 reads the same

    CQuorvaneExtension object;
    SetPlacement(object);
    object.m_nFontSize = 30;
    LoadBlock(object, EncodeItems(items, 48));

    ASSERT_EQ(object.m_arrEvents.GetSize(), 3);
    EXPECT_EQ(U8(object.m_arrEvents[1]), U8(source.m_arrEvents[1]));
    EXPECT_EQ(object.m_nFontSize, 12) << "the stored font size, not the breakpoint's";
    EXPECT_EQ(U8(object.m_strMySqlPassword), U8(source.m_strMySqlPassword));
    // "-1" and "0" come from the block, "7" stays; "-1" keeps its place.
    EXPECT_EQ(MapText(object.m_mapBreakpointData), "-1=12;7=11;0=9|ignored;");
    // Identity is persisted; placement, publish table, site structure and the current breakpoint are not.
    EXPECT_EQ(object.m_nID, 4711);
    EXPECT_EQ(object.m_nBreakpoint, 3);
    EXPECT_EQ(object.m_rcBounds.right, 300);
    EXPECT_EQ(object.m_arrPublishFolders.GetSize(), 1);
    EXPECT_EQ(U8(object.m_siteStructure.m_root.m_strName), "site");
}

TEST(CoreSerialize, ByteStringsLoadThroughWindows1252)
{
    CQuorvaneExtension source;
    SetDistinctSettings(source);
    std::vector<SBlockItem> items = DecodeBlock(StoreBlock(source));
    items[12].strValue = u"Caf\u00e9 \u20ac\u2019";  // item 13, the font family
    items[46].list = {CString(u"F\u00eate|2024-07-14"), CString(u"\u0081\u008d undefined bytes")};
    items[47].pairs = {{CString(u"2"), CString(u"15")}};

    CQuorvaneExtension object;
    LoadBlock(object, EncodeItems(items, 48, {13, 47, 48}));
    EXPECT_EQ(U8(object.m_strFontFamily), "Caf\u00e9 \u20ac\u2019");
    ASSERT_EQ(object.m_arrEvents.GetSize(), 2);
    EXPECT_EQ(U8(object.m_arrEvents[0]), "F\u00eate|2024-07-14");
    EXPECT_EQ(U8(object.m_arrEvents[1]), "\u0081\u008d undefined bytes");
    CString strValue;
    EXPECT_TRUE(object.m_mapBreakpointData.Lookup(u"2", strValue));
    EXPECT_EQ(U8(strValue), "15");
    // Stored again, the same texts carry the Unicode mark.
    EXPECT_EQ(U8(DecodeBlock(StoreBlock(object))[12].strValue), "Caf\u00e9 \u20ac\u2019");
}

TEST(CoreSerialize, ABlockThatEndsEarlyRaisesEndOfFileAndChangesNothing)
{
    CQuorvaneExtension source;
    SetDistinctSettings(source);
    const std::vector<BYTE> block = StoreBlock(source);

    CQuorvaneExtension object;
    SetPlacement(object);
    const SObjectState before(object);
    for (std::size_t n = 0; n < block.size(); ++n)
    {
        int nCause = -1;
        try
        {
            LoadBlock(object, block.data(), n);
        }
        catch (CArchiveException* e)
        {
            nCause = e->m_cause;
            e->Delete();
        }
        ASSERT_EQ(nCause, CArchiveException::endOfFile) << "block cut after " << n << " of " << block.size();
        ASSERT_TRUE(SObjectState(object) == before) << "block cut after " << n << " of " << block.size();
    }
    LoadBlock(object, block);
    EXPECT_EQ(object.m_nID, 4711);
}

TEST(CoreSerialize, AnAnnouncedLengthBeyondTheBlockFailsBeforeAllocatingIt)
{
    CQuorvaneExtension source;
    std::vector<BYTE> block = StoreBlock(source);
    std::vector<SBlockItem> items = DecodeBlock(block);
    // The huge prefix replaces item n; the real rest of the block follows it.
    static const struct
    {
        const char* pszName;
        std::size_t nItem;
        std::initializer_list<int> prefix;
    } kCases[] = {
        {"string of 2^31-1 units", 4, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"string of 4 billion units", 13, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"byte string of 2^31-1 bytes", 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"string of 65533 units", 27, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {"event list of 2^31-1 records", 47, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"event list of 65534 records", 47, {0xFE, 0xFF}},
        {"breakpoint map of 4 billion pairs", 48, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : kCases)
    {
        std::vector<BYTE> head = EncodeItems(items, c.nItem - 1);
        std::vector<BYTE> bad = Concat(Concat(head, Bytes(c.prefix)),
                                       std::vector<BYTE>(block.begin() + static_cast<std::ptrdiff_t>(head.size()), block.end()));
        CQuorvaneExtension object;
        SetPlacement(object);
        const SObjectState before(object);
        int nCause = -1;
        ResetLargestAllocation();
        try
        {
            LoadBlock(object, bad);
        }
        catch (CArchiveException* e)
        {
            nCause = e->m_cause;
            e->Delete();
        }
        EXPECT_LT(LargestAllocation(), std::size_t(1) << 20) << c.pszName;
        EXPECT_EQ(nCause, CArchiveException::endOfFile) << c.pszName;
        EXPECT_TRUE(SObjectState(object) == before) << c.pszName;
    }
}
