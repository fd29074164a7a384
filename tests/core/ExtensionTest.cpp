// The exports and the operations of the host interface whose answers are fixed or merely stored.
#include "core/OrvelleCalendar.h"
#include "tests/core/CoreTestSupport.h"

#include "platform/win/Windows.h"

#include <climits>

TEST(CoreExports, TextsAreCopiedAsLstrcpynDoesAndTheResultIsTheSmallerLength)
{
    static const struct
    {
        const char* pszName;
        PFN_GET_TOOLBAR_TEXT pfnExport;
        unsigned int nSize;
        const char* pszStored; // nullptr: the buffer is left alone
        int nResult;
    } kCases[] = {
        {"toolbar text, 64", GetToolbarText, 64, "Orvelle-Calendar", 16},
        {"toolbar text, 17", GetToolbarText, 17, "Orvelle-Calendar", 16},
        {"toolbar text, exactly its length", GetToolbarText, 16, "Orvelle-Calenda", 16},
        {"toolbar text, 5", GetToolbarText, 5, "Orve", 5},
        {"toolbar text, 1", GetToolbarText, 1, "", 1},
        {"toolbar text, 0", GetToolbarText, 0, nullptr, 0},
        {"description, 256", GetDescription, 256, "Orvelle-Calendar is a jQuery based responsive event calendar", 60},
        {"description, 60", GetDescription, 60, "Orvelle-Calendar is a jQuery based responsive event calenda", 60},
        {"description, 8", GetDescription, 8, "Orvelle", 8},
        {"description, above INT_MAX", GetDescription, 0x80000000u,
         "Orvelle-Calendar is a jQuery based responsive event calendar", 60},
    };
    for (const auto& c : kCases)
    {
        WCHAR szBuffer[300];
        std::fill(std::begin(szBuffer), std::end(szBuffer), u'#');
        EXPECT_EQ(c.pfnExport(szBuffer, c.nSize), c.nResult) << c.pszName;
        if (c.pszStored == nullptr)
        {
            EXPECT_EQ(szBuffer[0], u'#') << c.pszName;
        }
        else
        {
            EXPECT_EQ(U8(CString(szBuffer)), c.pszStored) << c.pszName;
            std::size_t nStored = std::strlen(c.pszStored);
            EXPECT_EQ(szBuffer[nStored + 1], u'#') << c.pszName << ": nothing written after the terminator";
        }
    }
    EXPECT_EQ(GetToolbarText(nullptr, 0), 0);
}

TEST(CoreExports, TheToolbarBitmapIsTheCallersSixteenBySixteenPicture)
{
    std::size_t nLive = OrvelleGetLiveGdiObjectCount();
    HBITMAP hBitmap = GetToolbarBitmap();
    ASSERT_NE(hBitmap, nullptr);
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive + 1);
    BITMAP bm = {};
    ASSERT_EQ(GetObjectW(hBitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    std::vector<DWORD> pixels(16 * 16);
    EXPECT_EQ(GetBitmapBits(hBitmap, 16 * 16 * 4, pixels.data()), 16 * 16 * 4);
    std::sort(pixels.begin(), pixels.end());
    EXPECT_GE(std::unique(pixels.begin(), pixels.end()) - pixels.begin(), 3) << "a picture, not a plain square";

    // Each call hands out a bitmap of its own, which the caller deletes.
    HBITMAP hSecond = GetToolbarBitmap();
    EXPECT_NE(hSecond, hBitmap);
    EXPECT_TRUE(DeleteObject(hSecond));
    EXPECT_TRUE(DeleteObject(hBitmap));
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive);
}

TEST(CoreExports, ObjectsAreCreatedWithTheirDefaultsAndDeletedThroughTheVirtualDestructor)
{
    CQuorvaneExtension* pObject = CreateExtensionObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_arrEvents.GetSize(), 10);
    DeleteExtensionObject(pObject);
    DeleteExtensionObject(nullptr);
}

TEST(CoreExports, TheModuleKnowsItsOwnInstanceHandle)
{
    // Linked into this test program, the module's objects belong to the program.
    HINSTANCE hInstance = GetModuleInstance();
    ASSERT_NE(hInstance, nullptr);
    EXPECT_EQ(hInstance, OrvelleModuleFromAddress(reinterpret_cast<const void*>(&GetModuleInstance)));
    EXPECT_NE(FindResourceW(hInstance, MAKEINTRESOURCEW(32752), RT_BITMAP), nullptr);
}

TEST(CoreExtension, FixedAnswersDoNotDependOnTheSettingsOrTheArguments)
{
    CQuorvaneExtension object;
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        EXPECT_EQ(object.GetVersion(), 10) << "round " << nRound;
        EXPECT_EQ(object.UseDIV(), 1) << "round " << nRound;
        EXPECT_EQ(object.IncludePngFix(), 0) << "round " << nRound;
        EXPECT_EQ(object.GetURLCount(), 0) << "round " << nRound;
        int nWidth = 0;
        int nHeight = 0;
        object.GetMinimumSize(nWidth, nHeight);
        EXPECT_EQ(nWidth, 100) << "round " << nRound;
        EXPECT_EQ(nHeight, 100) << "round " << nRound;
        static const struct
        {
            const char* pszName;
            CString (CQuorvaneExtension::*pfn)();
        } kEmpty[] = {
            {"GetBkColor", &CQuorvaneExtension::GetBkColor},
            {"GetBkImage", &CQuorvaneExtension::GetBkImage},
            {"GetUniqueName", &CQuorvaneExtension::GetUniqueName},
            {"GetStartofPageHTML", &CQuorvaneExtension::GetStartofPageHTML},
            {"GetTheme", &CQuorvaneExtension::GetTheme},
            {"GetBeginOfBodyHTML", &CQuorvaneExtension::GetBeginOfBodyHTML},
            {"GetEndOfBodyHTML", &CQuorvaneExtension::GetEndOfBodyHTML},
        };
        for (const auto& c : kEmpty)
        {
            EXPECT_TRUE((object.*c.pfn)().IsEmpty()) << c.pszName << ", round " << nRound;
        }
        EXPECT_TRUE(object.GetURL(nRound - 1).IsEmpty()) << "round " << nRound;

        // The second round runs with other settings and after the ignoring setters had their say.
        object.m_crBackground = 0x123456;
        object.m_nDataSource = 0;
        object.m_strFontFamily = u"Georgia";
        const SObjectState before(object);
        for (LPCWSTR psz : {static_cast<LPCWSTR>(nullptr), static_cast<LPCWSTR>(u""), static_cast<LPCWSTR>(u"x")})
        {
            object.SetUniqueName(psz);
            object.SetURL(0, psz);
            object.SetURL(-1, psz);
            object.SetRootFolder(psz);
            object.SetSharedFolder(psz);
            object.SetStyleSheet(psz);
        }
        EXPECT_TRUE(SObjectState(object) == before) << "the ignoring setters changed something";
    }
}

TEST(CoreExtension, IdentityAndRectangleAreStored)
{
    CQuorvaneExtension object;
    object.SetID(-3);
    EXPECT_EQ(object.m_nID, -3);
    RECT rc = {-5, 10, 640, 480};
    object.Move(&rc);
    EXPECT_EQ(object.m_rcBounds.left, -5);
    EXPECT_EQ(object.m_rcBounds.top, 10);
    EXPECT_EQ(object.m_rcBounds.right, 640);
    EXPECT_EQ(object.m_rcBounds.bottom, 480);
    object.Move(nullptr);
    EXPECT_EQ(object.m_rcBounds.right, 640);

    object.SetSiteStructure(u"<site name=\"Mine\"><page name=\"Home\" url=\"index.html\"/></site>");
    EXPECT_EQ(U8(object.m_siteStructure.m_root.m_strName), "site");
    EXPECT_EQ(U8(object.m_siteStructure.FindByName(u"home")->GetAttribute(u"url")), "index.html");
    object.SetSiteStructure(nullptr);
    EXPECT_TRUE(object.m_siteStructure.m_root.m_strName.IsEmpty());
    EXPECT_TRUE(object.m_siteStructure.m_root.m_children.IsEmpty());
}
