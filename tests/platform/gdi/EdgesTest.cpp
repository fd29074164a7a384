// Three-dimensional edges and frame controls, against pictures drawn in the system colours' letters.
#include "platform/gdi/Painting.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
const COLORREF kBack = RGB(1, 2, 3);

COLORREF ColourOf(char ch)
{
    switch (ch)
    {
        case 'H': return GetSysColor(COLOR_BTNHIGHLIGHT);
        case 'L': return GetSysColor(COLOR_3DLIGHT);
        case 'S': return GetSysColor(COLOR_BTNSHADOW);
        case 'D': return GetSysColor(COLOR_3DDKSHADOW);
        case 'F': return GetSysColor(COLOR_BTNFACE);
        case 'W': return GetSysColor(COLOR_WINDOW);
        case 'K': return GetSysColor(COLOR_WINDOWFRAME);
        case 'T': return GetSysColor(COLOR_BTNTEXT);
        case 'G': return GetSysColor(COLOR_GRAYTEXT);
        case 'X': return GetSysColor(COLOR_WINDOWTEXT);
        default: return kBack;
    }
}

// A picture given as rows of letters; '.' is the background.
::testing::AssertionResult LooksLike(const CPixelCanvas& canvas, const std::string& strPicture)
{
    return canvas.Matches([&](int x, int y)
                          { return ColourOf(strPicture[static_cast<size_t>(y * canvas.Width() + x)]); });
}
} // namespace

TEST(GdiEdges, EdgesDrawTheirLinesInTheClassicColours)
{
    static const struct
    {
        const char* pszName;
        UINT nEdge;
        UINT nFlags;
        const char* pszPicture; // 6x5
        RECT adjusted;          // with BF_ADJUST
    } kCases[] = {
        {"raised",
         EDGE_RAISED,
         BF_RECT,
         "LLLLLD"
         "LHHHSD"
         "LH..SD"
         "LSSSSD"
         "DDDDDD",
         {2, 2, 4, 3}},
        {"sunken",
         EDGE_SUNKEN,
         BF_RECT,
         "SSSSSH"
         "SDDDLH"
         "SD..LH"
         "SLLLLH"
         "HHHHHH",
         {2, 2, 4, 3}},
        {"etched",
         EDGE_ETCHED,
         BF_RECT,
         "SSSSSH"
         "SHHHSH"
         "SH..SH"
         "SSSSSH"
         "HHHHHH",
         {2, 2, 4, 3}},
        {"bump",
         EDGE_BUMP,
         BF_RECT,
         "LLLLLD"
         "LDDDLD"
         "LD..LD"
         "LLLLLD"
         "DDDDDD",
         {2, 2, 4, 3}},
        {"sunken, flat, filled",
         EDGE_SUNKEN,
         BF_RECT | BF_FLAT | BF_MIDDLE,
         "SSSSSS"
         "SFFFFS"
         "SFWWFS"
         "SFFFFS"
         "SSSSSS",
         {2, 2, 4, 3}},
        {"raised, mono",
         EDGE_RAISED,
         BF_RECT | BF_MONO,
         "KKKKKK"
         "KWWWWK"
         "KW..WK"
         "KWWWWK"
         "KKKKKK",
         {2, 2, 4, 3}},
        {"raised, filled",
         EDGE_RAISED,
         BF_RECT | BF_MIDDLE,
         "LLLLLD"
         "LHHHSD"
         "LHFFSD"
         "LSSSSD"
         "DDDDDD",
         {2, 2, 4, 3}},
        {"top and left only",
         EDGE_RAISED,
         BF_TOPLEFT,
         "LLLLLL"
         "LHHHHH"
         "LH...."
         "LH...."
         "LH....",
         {2, 2, 6, 5}},
        {"inner border only",
         BDR_SUNKENINNER,
         BF_BOTTOMRIGHT,
         ".....L"
         ".....L"
         ".....L"
         ".....L"
         "LLLLLL",
         {0, 0, 5, 4}},
    };
    for (const auto& c : kCases)
    {
        CPixelCanvas canvas(6, 5, kBack);
        RECT rc{0, 0, 6, 5};
        EXPECT_TRUE(DrawEdge(canvas.DC(), &rc, c.nEdge, c.nFlags)) << c.pszName;
        EXPECT_EQ(rc.right, 6) << c.pszName << ": unchanged without BF_ADJUST";
        EXPECT_TRUE(LooksLike(canvas, c.pszPicture)) << c.pszName;
        EXPECT_TRUE(DrawEdge(canvas.DC(), &rc, c.nEdge, c.nFlags | BF_ADJUST)) << c.pszName;
        EXPECT_EQ(std::memcmp(&rc, &c.adjusted, sizeof(rc)), 0)
            << c.pszName << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

TEST(GdiEdges, ScrollArrowsAreSolidTrianglesOnARaisedFace)
{
    const std::string kFrame = "LLLLLLLLLLLLD"
                               "LHHHHHHHHHHSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LHFFFFFFFFFSD"
                               "LSSSSSSSSSSSD"
                               "DDDDDDDDDDDDD";
    const std::string kFlat = "SSSSSSSSSSSSS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SFFFFFFFFFFFS"
                              "SSSSSSSSSSSSS";
    // The arrow as (x, y, letter) runs over the face.
    struct Run
    {
        int x;
        int y;
        int nLength;
        bool bVertical;
        char ch;
    };
    static const struct
    {
        const char* pszName;
        UINT nState;
        bool bFlat;
        std::vector<Run> arrow;
    } kCases[] = {
        {"down",
         DFCS_SCROLLDOWN,
         false,
         {{4, 5, 5, false, 'T'}, {5, 6, 3, false, 'T'}, {6, 7, 1, false, 'T'}}},
        {"combo box",
         DFCS_SCROLLCOMBOBOX,
         false,
         {{4, 5, 5, false, 'T'}, {5, 6, 3, false, 'T'}, {6, 7, 1, false, 'T'}}},
        {"up", DFCS_SCROLLUP, false, {{6, 5, 1, false, 'T'}, {5, 6, 3, false, 'T'}, {4, 7, 5, false, 'T'}}},
        {"left", DFCS_SCROLLLEFT, false, {{5, 6, 1, true, 'T'}, {6, 5, 3, true, 'T'}, {7, 4, 5, true, 'T'}}},
        {"right",
         DFCS_SCROLLRIGHT,
         false,
         {{5, 4, 5, true, 'T'}, {6, 5, 3, true, 'T'}, {7, 6, 1, true, 'T'}}},
        {"down, pushed",
         DFCS_SCROLLDOWN | DFCS_PUSHED,
         true,
         {{5, 6, 5, false, 'T'}, {6, 7, 3, false, 'T'}, {7, 8, 1, false, 'T'}}},
        {"down, inactive",
         DFCS_SCROLLDOWN | DFCS_INACTIVE,
         false,
         {{5, 6, 5, false, 'H'},
          {6, 7, 3, false, 'H'},
          {7, 8, 1, false, 'H'},
          {4, 5, 5, false, 'G'},
          {5, 6, 3, false, 'G'},
          {6, 7, 1, false, 'G'}}},
    };
    for (const auto& c : kCases)
    {
        std::string picture = c.bFlat ? kFlat : kFrame;
        for (const Run& run : c.arrow)
        {
            for (int i = 0; i < run.nLength; ++i)
            {
                const int x = run.x + (run.bVertical ? 0 : i);
                const int y = run.y + (run.bVertical ? i : 0);
                picture[static_cast<size_t>(y * 13 + x)] = run.ch;
            }
        }
        CPixelCanvas canvas(13, 13, kBack);
        RECT rc{0, 0, 13, 13};
        EXPECT_TRUE(DrawFrameControl(canvas.DC(), &rc, DFC_SCROLL, c.nState)) << c.pszName;
        EXPECT_TRUE(LooksLike(canvas, picture)) << c.pszName;
    }
    CPixelCanvas canvas(4, 4, kBack);
    RECT rc{0, 0, 4, 4};
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &rc, DFC_SCROLL, 4));
    EXPECT_FALSE(DrawFrameControl(canvas.DC(), &rc, DFC_CAPTION, 0));
}

TEST(GdiEdges, CheckBoxesAndRadioButtonsAreTheClassicShapes)
{
    static const struct
    {
        const char* pszName;
        UINT nState;
        int nSize;
        const char* pszPicture;
    } kCases[] = {
        {"check box, checked", DFCS_BUTTONCHECK | DFCS_CHECKED, 13,
         "SSSSSSSSSSSSH"
         "SDDDDDDDDDDLH"
         "SDWWWWWWWWWLH"
         "SDWWWWWWWXWLH"
         "SDWWWWWWXXWLH"
         "SDWXWWWXXXWLH"
         "SDWXXWXXXWWLH"
         "SDWXXXXXWWWLH"
         "SDWWXXXWWWWLH"
         "SDWWWXWWWWWLH"
         "SDWWWWWWWWWLH"
         "SLLLLLLLLLLLH"
         "HHHHHHHHHHHHH"},
        {"check box, inactive", DFCS_BUTTONCHECK | DFCS_INACTIVE, 13,
         "SSSSSSSSSSSSH"
         "SDDDDDDDDDDLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SDFFFFFFFFFLH"
         "SLLLLLLLLLLLH"
         "HHHHHHHHHHHHH"},
        {"radio button", DFCS_BUTTONRADIO, 12,
         "....SSSS...."
         "..SSDDDDSS.."
         ".SDDWWWWDLH."
         ".SDWWWWWWLH."
         "SDWWWWWWWWLH"
         "SDWWWWWWWWLH"
         "SDWWWWWWWWLH"
         "SDWWWWWWWWLH"
         ".SDWWWWWWLH."
         ".SLLWWWWLLH."
         "..HHLLLLHH.."
         "....HHHH...."},
        {"radio button, selected", DFCS_BUTTONRADIO | DFCS_CHECKED, 12,
         "....SSSS...."
         "..SSDDDDSS.."
         ".SDDWWWWDLH."
         ".SDWWWWWWLH."
         "SDWWWXXWWWLH"
         "SDWWXXXXWWLH"
         "SDWWXXXXWWLH"
         "SDWWWXXWWWLH"
         ".SDWWWWWWLH."
         ".SLLWWWWLLH."
         "..HHLLLLHH.."
         "....HHHH...."},
    };
    for (const auto& c : kCases)
    {
        CPixelCanvas canvas(c.nSize, c.nSize, kBack);
        RECT rc{0, 0, c.nSize, c.nSize};
        EXPECT_TRUE(DrawFrameControl(canvas.DC(), &rc, DFC_BUTTON, c.nState)) << c.pszName;
        EXPECT_TRUE(LooksLike(canvas, c.pszPicture)) << c.pszName;
    }
}

TEST(GdiEdges, PushButtonsAreRaisedAndSunkWhenPushed)
{
    static const struct
    {
        const char* pszName;
        UINT nState;
        const char* pszPicture;
        RECT adjusted;
    } kCases[] = {
        {"normal",
         DFCS_BUTTONPUSH,
         "LLLLD"
         "LHHSD"
         "LHFSD"
         "LSSSD"
         "DDDDD",
         {2, 2, 3, 3}},
        {"pushed",
         DFCS_BUTTONPUSH | DFCS_PUSHED,
         "SSSSH"
         "SDDLH"
         "SDFLH"
         "SLLLH"
         "HHHHH",
         {2, 2, 3, 3}},
    };
    for (const auto& c : kCases)
    {
        CPixelCanvas canvas(5, 5, kBack);
        RECT rc{0, 0, 5, 5};
        EXPECT_TRUE(DrawFrameControl(canvas.DC(), &rc, DFC_BUTTON, c.nState | DFCS_ADJUSTRECT)) << c.pszName;
        EXPECT_TRUE(LooksLike(canvas, c.pszPicture)) << c.pszName;
        EXPECT_EQ(std::memcmp(&rc, &c.adjusted, sizeof(rc)), 0) << c.pszName;
    }
}
