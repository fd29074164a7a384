// The font-name box on fonts the tests name: Liberation Sans and Mono and DejaVu Sans (installed), OpenSymbol
// (installed, a symbol font by its scripts), and fonts added from files: the gdi tests' TrueType, symbol and
// BDF bitmap fonts and a TrueType font named like a vertical-writing face ("@Orvelle Test Vertical").
#include "tests/controls/FontHistoryDialogs.h"
#include "tests/support/ModuleWindowTest.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Each byte becomes one UTF-16 unit, which is right only for ASCII, so the source folder's path
// must hold nothing else.
std::u16string FontFile(const char* pszFolder, const char* pszName)
{
    const std::string strPath = std::string(ORVELLE_SOURCE_DIR) + "/tests/" + pszFolder + "/" + pszName;
    return std::u16string(strPath.begin(), strPath.end());
}

// The paths are built at the first call and kept, so adding and removing the fonts use the same
// strings. The index must be from 0 to kAddedFontCount - 1; nothing checks it.
const std::u16string& AddedFont(int i)
{
    static const std::u16string kFonts[] = {
        FontFile("platform/gdi/fonts", "OrvelleTestOutline.ttf"),
        FontFile("platform/gdi/fonts", "OrvelleTestSymbol.ttf"),
        FontFile("platform/gdi/fonts", "OrvelleTestBitmap.bdf"),
        FontFile("controls/fonts", "OrvelleTestVertical.ttf"),
    };
    return kFonts[i];
}
// Must equal the number of paths in kFonts: set-up and tear-down count up to it, and a larger
// value would read past the array.
constexpr int kAddedFontCount = 4;

std::string U8(const std::u16string& str)
{
    return CString(str.c_str()).ToUtf8();
}

struct Report
{
    LOGFONTW lf;
    DWORD dwType;
};

// Gets the map through lParam. emplace keeps the first report of a face name and ignores a later
// one of the same name. Returning non-zero keeps the enumeration going; 0 would end it at the
// first font.
int CALLBACK Collect(const LOGFONTW* plf, const TEXTMETRICW*, DWORD dwType, LPARAM lParam)
{
    auto* pReports = reinterpret_cast<std::map<std::u16string, Report>*>(lParam);
    pReports->emplace(plf->lfFaceName, Report{*plf, dwType});
    return 1;
}

// What the font list reports, one face each.
std::map<std::u16string, Report> FontList()
{
    std::map<std::u16string, Report> reports;
    HDC hDC = CreateCompatibleDC(nullptr);
    // With no face name given, the call reports one font of each family. It calls Collect before
    // it returns, so a pointer to the local map is enough.
    EnumFontsW(hDC, nullptr, Collect, reinterpret_cast<LPARAM>(&reports));
    DeleteDC(hDC);
    return reports;
}

std::vector<std::u16string> Entries(CComboBox& combo)
{
    std::vector<std::u16string> entries;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString strText;
        combo.GetLBText(i, strText);
        entries.push_back(strText.GetStdString());
    }
    return entries;
}

class ControlsFontComboBox : public CModuleWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        for (int i = 0; i < kAddedFontCount; ++i)
        {
            // The return value is the number of fonts added, so 1 also says that the file was
            // found and read. The tests below need these fonts in the list before a dialog fills
            // its box.
            EXPECT_EQ(AddFontResourceExW(AddedFont(i).c_str(), FR_PRIVATE, nullptr), 1) << U8(AddedFont(i));
        }
    }
    static void TearDownTestSuite()
    {
        for (int i = 0; i < kAddedFontCount; ++i)
        {
            // Removal has to name the same path and the same flag as the adding did, or the font
            // stays loaded.
            RemoveFontResourceExW(AddedFont(i).c_str(), FR_PRIVATE, nullptr);
        }
    }
};

TEST_F(ControlsFontComboBox, ListsEachTrueTypeFamilyOnceInTheListsOwnOrderWithItsDescription)
{
    const std::map<std::u16string, Report> reports = FontList();
    // The fonts that make the filters' cases are there to be left out.
    static const struct
    {
        const char16_t* pszFace;
        bool bListed;
        const char* pszWhy;
    } kCases[] = {
        {u"Liberation Sans", true, "TrueType, Western"},
        {u"Liberation Mono", true, "TrueType, Western, fixed pitch"},
        {u"DejaVu Sans", true, "TrueType, Western"},
        {u"Orvelle Test Outline", true, "TrueType added by the program"},
        {u"OpenSymbol", false, "a symbol font"},
        {u"Orvelle Test Symbol", false, "a symbol character map"},
        {u"Orvelle Test Bitmap", false, "a bitmap font"},
        {u"@Orvelle Test Vertical", false, "a vertical-writing name"},
    };
    // These checks come first so that a font missing from the list is not taken for one filtered
    // out, and because at() throws for a missing face. The @ font is TrueType and not a symbol
    // font, so its name is the one reason left for leaving it out.
    ASSERT_EQ(reports.count(u"Orvelle Test Bitmap"), 1u);
    EXPECT_EQ(reports.at(u"Orvelle Test Bitmap").dwType, static_cast<DWORD>(RASTER_FONTTYPE));
    ASSERT_EQ(reports.count(u"@Orvelle Test Vertical"), 1u) << "the font list reports the @ face";
    EXPECT_EQ(reports.at(u"@Orvelle Test Vertical").dwType, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    EXPECT_NE(reports.at(u"@Orvelle Test Vertical").lf.lfCharSet, SYMBOL_CHARSET);

    CFontFamilyDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FONT_FAMILY));
    CFontComboBox& combo = dialog.m_cbFontFamily;
    const std::vector<std::u16string> entries = Entries(combo);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), u"") << "the template's empty entry sorts first";
    EXPECT_EQ(combo.GetItemDataPtr(0), nullptr) << "the template's entry has no description";
    // Skips the template's empty entry; the assertion above makes begin() + 1 valid. A set drops
    // repeats, so its size matches the list's only when no family appears twice.
    const std::set<std::u16string> listed(entries.begin() + 1, entries.end());
    EXPECT_EQ(listed.size(), entries.size() - 1) << "no family twice";
    for (const auto& c : kCases)
    {
        EXPECT_EQ(listed.count(c.pszFace) == 1, c.bListed) << U8(c.pszFace) << ": " << c.pszWhy;
    }

    // Exactly the faces kept, each with a copy of what the font list reported for it.
    std::set<std::u16string> kept;
    for (const auto& [strFace, report] : reports)
    {
        // The three conditions must stay in step with the box's own filter. The type is compared
        // as a whole, not as a flag, and an empty name would be harmless here, as strFace[0] is
        // then the terminating zero.
        if (report.dwType == TRUETYPE_FONTTYPE && report.lf.lfCharSet != SYMBOL_CHARSET && strFace[0] != u'@')
        {
            kept.insert(strFace);
        }
    }
    EXPECT_EQ(listed, kept);
    // Starts at 1 because entry 0 comes from the template and has no description. The index fits
    // both the box and entries, which was read from the box in order.
    for (int i = 1; i < combo.GetCount(); ++i)
    {
        const auto* pStored = static_cast<const LOGFONTW*>(combo.GetItemDataPtr(i));
        const std::u16string& strFace = entries[static_cast<size_t>(i)];
        ASSERT_NE(pStored, nullptr) << U8(strFace);
        ASSERT_EQ(reports.count(strFace), 1u) << U8(strFace);
        // Compares every byte, including those behind the end of the face name, so the box must
        // keep the reported structure as a whole and not rebuild it from single fields.
        EXPECT_EQ(std::memcmp(pStored, &reports.at(strFace).lf, sizeof(LOGFONTW)), 0) << U8(strFace);
    }

    // The order is the sorted list's, whatever order the names came in: a sorted list given them backwards
    // holds them in the same order.
    CComboBox oracle;
    // CBS_SORT makes the list place each string itself. As a child of the dialog, the box goes
    // when the dialog's window is destroyed below.
    ASSERT_TRUE(oracle.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 200), &dialog, 99));
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        oracle.AddString(it->c_str());
    }
    EXPECT_EQ(Entries(oracle), entries);
    dialog.DestroyWindow();
}

// Records the items the list asks it to draw.
class CRecordingFontComboBox : public CFontComboBox
{
public:
    std::vector<UINT> m_drawn;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        // Noted before the base class draws. Calls made directly by the test are recorded here as
        // well as those the list makes.
        m_drawn.push_back(lpDrawItemStruct->itemID);
        CFontComboBox::DrawItem(lpDrawItemStruct);
    }
};

class CDrawnFontFamilyDialog : public CDialog
{
public:
    CDrawnFontFamilyDialog() : CDialog(IDD_TEST_FONT_FAMILY_DRAWN) {}
    CRecordingFontComboBox m_cbFontFamily;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // Attaches the recording class to the template's control, so that the list's own draw
        // requests reach the override above.
        DDX_Control(pDX, IDC_TEST_FONT_FAMILY, m_cbFontFamily);
    }
};

// A memory bitmap of one item's size, its pixels read back.
class CItemCanvas
{
public:
    CItemCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(cx, cy, 1, 32, nullptr);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        // An unlikely colour as the ground, so that a pixel the drawing leaves out differs from
        // the expected background.
        m_dc.FillSolidRect(0, 0, cx, cy, RGB(1, 2, 3));
    }
    // The bitmap must be out of the DC before it is deleted, and m_bitmap, declared after m_dc, is
    // destroyed first.
    ~CItemCanvas() { m_dc.SelectObject(m_pOld); }
    CDC& Dc() { return m_dc; }
    std::vector<DWORD> Pixels() const
    {
        // One DWORD per pixel, row after row without padding: the pixel at x, y is at y * cx + x.
        std::vector<DWORD> pixels(static_cast<size_t>(m_cx * m_cy));
        m_bitmap.GetBitmapBits(static_cast<DWORD>(pixels.size() * 4), pixels.data());
        for (DWORD& dw : pixels)
        {
            // The top byte is no part of the colour, so it is cleared to keep it out of the
            // comparisons.
            dw &= 0xFFFFFF;
        }
        return pixels;
    }

private:
    int m_cx;
    int m_cy;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld;
};

// A COLORREF has red in its lowest byte, a pixel read from the bitmap has blue there. RGB(1, 2, 3)
// is 0x030201 as a COLORREF and 0x010203 as a pixel.
DWORD Rgb(COLORREF cr)
{
    return (static_cast<DWORD>(GetRValue(cr)) << 16) | (static_cast<DWORD>(GetGValue(cr)) << 8) |
           GetBValue(cr);
}

// The item as it should look: its background, and the name at 9 points in the face given.
std::vector<DWORD> ExpectedItem(const char16_t* pszFace, const char16_t* pszText, bool bSelected, int cx,
                                int cy)
{
    CItemCanvas canvas(cx, cy);
    CDC& dc = canvas.Dc();
    dc.FillSolidRect(0, 0, cx, cy, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CFont font;
    // The size is in tenths of a point, so 90 is 9 points, turned into pixels by the DC's
    // resolution.
    font.CreatePointFont(90, pszFace, &dc);
    CFont* pOld = dc.SelectObject(&font);
    CRect rcText(2, 0, cx, cy);
    dc.DrawText(pszText, -1, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The font must be out of the DC before it is destroyed, which happens ahead of the canvas at
    // the end of the function.
    dc.SelectObject(pOld);
    return canvas.Pixels();
}

TEST_F(ControlsFontComboBox, AnOwnerDrawnListShowsEachNameInItsOwnTypeface)
{
    CDrawnFontFamilyDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST_FONT_FAMILY_DRAWN));
    CRecordingFontComboBox& combo = dialog.m_cbFontFamily;
    EXPECT_EQ(combo.GetItemHeight(0), 14);
    // 14 pixels scaled from 96 to 120 dots per inch are 17.5, and 18 is expected, not 17; at 192
    // the height doubles to 28.
    EXPECT_EQ(CFontComboBox::ItemHeightAt(120), 18);
    EXPECT_EQ(CFontComboBox::ItemHeightAt(192), 28);

    constexpr int cx = 160;
    constexpr int cy = 14;
    static const struct
    {
        const char16_t* pszFace;
        bool bSelected;
    } kCases[] = {{u"Liberation Mono", false}, {u"DejaVu Sans", true}, {u"Orvelle Test Outline", false}};
    for (const auto& c : kCases)
    {
        const int nIndex = combo.FindStringExact(-1, c.pszFace);
        ASSERT_GE(nIndex, 0) << U8(c.pszFace);
        CItemCanvas canvas(cx, cy);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(nIndex);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hwndItem = combo.m_hWnd;
        dis.hDC = canvas.Dc().GetSafeHdc();
        dis.rcItem = {0, 0, cx, cy};
        dis.itemData = combo.GetItemData(nIndex);
        // A copy, not the pointer: DrawItem can reach the stored structure, and only a copy taken
        // beforehand shows whether it changed the height or the face in it.
        const LOGFONTW before = *static_cast<const LOGFONTW*>(combo.GetItemDataPtr(nIndex));
        combo.DrawItem(&dis);
        EXPECT_EQ(canvas.Pixels(), ExpectedItem(c.pszFace, c.pszFace, c.bSelected, cx, cy)) << U8(c.pszFace);
        // The match above would also hold if each face fell back to one common font. Requiring a
        // difference from the dialog's font shows that the face really counts.
        EXPECT_NE(canvas.Pixels(), ExpectedItem(u"MS Sans Serif", c.pszFace, c.bSelected, cx, cy))
            << U8(c.pszFace) << ": not in the dialog's font";
        EXPECT_EQ(std::memcmp(&before, combo.GetItemDataPtr(nIndex), sizeof(LOGFONTW)), 0)
            << "the stored description stays as reported";
    }

    // The template's empty entry and the empty box: the background, and the focus frame for the box.
    for (UINT nItem : {0u, static_cast<UINT>(-1)})
    {
        CItemCanvas canvas(cx, cy);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = nItem;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = combo.m_hWnd;
        dis.hDC = canvas.Dc().GetSafeHdc();
        dis.rcItem = {0, 0, cx, cy};
        combo.DrawItem(&dis);
        const std::vector<DWORD> pixels = canvas.Pixels();
        const DWORD dwWindow = Rgb(GetSysColor(COLOR_WINDOW));
        // The pixel in the middle, 7 * 160 + 80 = 1200, lies inside any frame and must be plain
        // background. Pixel 0 is the corner, where the frame shows.
        EXPECT_EQ(pixels[static_cast<size_t>(cy / 2 * cx + cx / 2)], dwWindow)
            << "item " << static_cast<int>(nItem);
        EXPECT_EQ(pixels[0] == dwWindow, nItem == 0u) << "the focus frame runs round the box alone";
    }

    // Opened, the list draws the items it shows through the class.
    combo.SetFocus();
    combo.ShowDropDown(TRUE);
    // The list paints when its messages are handled, so this has to come before the count.
    OrvelleTestProcessEvents();
    EXPECT_TRUE(combo.GetDroppedState());
    // The three named fonts drawn directly above are already in m_drawn and pass this filter, so
    // only a count above three shows that the opened list drew items itself.
    EXPECT_GT(std::count_if(combo.m_drawn.begin(), combo.m_drawn.end(),
                            [](UINT n) { return n != 0 && n != UINT(-1); }),
              3);
    combo.ShowDropDown(FALSE);
    dialog.DestroyWindow();
}
} // namespace
