// The calendar object's life cycle, its defaults, its placement, its breakpoints and the operations whose
// answer never changes. Persistence is in QuorvaneExtensionSerialize.cpp; generation lives in codegen/.
#include "core/QuorvaneExtension.h"

#include "platform/win/AfxWin.h"

namespace
{
// The sample events are written for August 2023; SetDefaults moves them into the current month.
const WCHAR s_szSampleMonth[] = u"2023-08";
const LPCWSTR s_apszSampleEvents[] = {
    u"All Day Event|2023-08-01||||#3788d8",
    u"Long Event|2023-08-07||2023-08-10||#3788d8",
    u"Conference|2023-08-11||2023-08-13||#3788d8",
    u"Meeting|2023-08-12|10:30:00|2023-08-12|12:30:00|#3788d8",
    u"Lunch|2023-08-12|12:00:00|||#3788d8",
    u"Meeting|2023-08-12|14:30:00|||#3788d8",
    u"Happy Hour|2023-08-12|17:30:00|||#3788d8",
    u"Dinner|2023-08-12|20:00:00|||#3788d8",
    u"Birthday Party|2023-08-13|07:00:00|||#3788d8",
    u"Click for Google|2023-08-28||||#3788d8|https://www.google.com/",
};

CString BreakpointKey(int nBreakpoint)
{
    CString strKey;
    strKey.Format(u"%d", nBreakpoint);
    return strKey;
}
} // namespace

CQuorvaneExtension::CQuorvaneExtension() : m_rcBounds{}, m_nBreakpoint(-1), m_mapBreakpointData(10)
{
    SetDefaults();
}

CQuorvaneExtension::~CQuorvaneExtension() = default;

void CQuorvaneExtension::SetDefaults()
{
    m_nID = 0;

    m_nDataSource = SOURCE_INLINE;
    m_strSeparator = u";";

    m_strNextIcon = u"&gt;";
    m_strPrevIcon = u"&lt;";
    m_strMonthNames = u"January,February,March,April,May,June,July,August,September,October,November,December";
    m_strDayNames = u"SUN,MON,TUE,WED,THU,FRI,SAT";
    m_nWeekStart = 0;
    m_nDisplayMode = 1;

    m_strFontFamily = u"Arial";
    m_nFontSize = 10;
    m_nHeaderFontSize = 20;
    m_nHeaderFontStyle = 2;
    m_nDayFontSize = 18;
    m_nDayFontStyle = 2;

    m_crBorder = RGB(0xEB, 0xEB, 0xEB);
    m_nBorderWidth = 1;
    m_nBorderRadius = 0;
    m_nPadding = 10;
    m_nHeaderPadding = 10;
    m_crBackground = RGB(0xFF, 0xFF, 0xFF);
    m_crText = RGB(0x38, 0x38, 0x5C);
    m_crHeaderText = RGB(0x38, 0x38, 0x5C);
    m_crHeaderBackground = RGB(0xFF, 0xFF, 0xFF);
    m_crDayNames = 1; // #010000, not black
    m_crBlankDays = RGB(0xB5, 0xB5, 0xBD);
    m_crHoverBackground = RGB(0xE1, 0xE8, 0xFF);
    m_crLine = RGB(0x8F, 0x8F, 0x93);
    m_crEventText = RGB(0xFF, 0xFF, 0xFF);
    m_crToday = RGB(0x4C, 0x6F, 0xFF);

    m_nAnimation = 2;
    m_nAnimationDuration = 300;
    m_nEasing = 0;

    m_nReserved1 = 1;
    m_nReserved2 = 0;

    for (LPCWSTR pszEvent : s_apszSampleEvents)
    {
        m_arrEvents.Add(pszEvent);
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString strMonth;
    strMonth.Format(u"%d-%02d", now.wYear, now.wMonth);
    for (CString& strEvent : m_arrEvents)
    {
        strEvent.Replace(s_szSampleMonth, strMonth);
    }

    StoreBreakpointData();
}

void CQuorvaneExtension::StoreBreakpointData()
{
    CString strValue;
    strValue.Format(u"%d", m_nFontSize);
    m_mapBreakpointData.SetAt(BreakpointKey(m_nBreakpoint), strValue);
}

void CQuorvaneExtension::LoadBreakpointData(int nBreakpoint, int)
{
    m_nBreakpoint = nBreakpoint;
    CString strValues;
    if (m_mapBreakpointData.Lookup(BreakpointKey(nBreakpoint), strValues))
    {
        CString strFontSize;
        AfxExtractSubString(strFontSize, strValues, 0, u'|');
        m_nFontSize = _wtoi(strFontSize);
    }
}

CString CQuorvaneExtension::GetBreakPointCSS(int, int, int, int)
{
    // The general font size already follows the breakpoint through LoadBreakpointData, which is all that
    // differs between breakpoints; there are no rules of a breakpoint's own.
    return CString();
}

int CQuorvaneExtension::GetDisplayMode()
{
    return m_nDisplayMode;
}

void CQuorvaneExtension::Draw(HDC hDC, const RECT* pRect)
{
    if (hDC == nullptr || pRect == nullptr)
    {
        return;
    }
    // The host's device context, borrowed for this paint and given back as it was.
    CDC dc;
    dc.Attach(hDC);
    CRect rect(pRect);
    dc.Draw3dRect(rect, m_crBorder, m_crBorder);

    LOGFONT lf;
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&font);
    COLORREF crOldText = dc.SetTextColor(m_crText);
    int nOldBkMode = dc.SetBkMode(TRANSPARENT);

    dc.DrawText(u"Orvelle-Calendar", -1, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);

    dc.SetTextColor(crOldText);
    dc.SetBkMode(nOldBkMode);
    dc.SelectObject(pOldFont);
    font.DeleteObject();
    dc.Detach();
}

void CQuorvaneExtension::Properties(HWND)
{
    // Nothing to show yet: the platform layer has no windows for the property sheet and its pages.
}

void CQuorvaneExtension::Move(const RECT* pRect)
{
    if (pRect != nullptr)
    {
        m_rcBounds = *pRect;
    }
}

void CQuorvaneExtension::GetMinimumSize(int& nWidth, int& nHeight)
{
    nWidth = 100;
    nHeight = 100;
}

void CQuorvaneExtension::SetSiteStructure(LPCWSTR pszText)
{
    m_siteStructure.Parse(pszText);
}

void CQuorvaneExtension::SetID(int nID)
{
    m_nID = nID;
}

// The host asks every extension these; the calendar has nothing to add to any of them.

int CQuorvaneExtension::GetVersion()
{
    return 10;
}

int CQuorvaneExtension::UseDIV()
{
    return 1;
}

CString CQuorvaneExtension::GetBkColor()
{
    return CString();
}

CString CQuorvaneExtension::GetBkImage()
{
    return CString();
}

CString CQuorvaneExtension::GetUniqueName()
{
    return CString();
}

void CQuorvaneExtension::SetUniqueName(LPCWSTR)
{
}

int CQuorvaneExtension::IncludePngFix()
{
    return 0;
}

int CQuorvaneExtension::GetURLCount()
{
    return 0;
}

CString CQuorvaneExtension::GetURL(int)
{
    return CString();
}

void CQuorvaneExtension::SetURL(int, LPCWSTR)
{
}

CString CQuorvaneExtension::GetStartofPageHTML()
{
    return CString();
}

CString CQuorvaneExtension::GetTheme()
{
    return CString();
}

void CQuorvaneExtension::SetRootFolder(LPCWSTR)
{
}

void CQuorvaneExtension::SetSharedFolder(LPCWSTR)
{
}

void CQuorvaneExtension::SetStyleSheet(LPCWSTR)
{
}

CString CQuorvaneExtension::GetBeginOfBodyHTML()
{
    return CString();
}

CString CQuorvaneExtension::GetEndOfBodyHTML()
{
    return CString();
}
