// The calendar object's life cycle, its defaults, its placement, its breakpoints and the operations whose
// answer never changes. Persistence is in QuorvaneExtensionSerialize.cpp; generation lives in codegen/.
#include "core/QuorvaneExtension.h"

#include "platform/win/AfxWin.h"
#include "ui/GeneralPage.h"
#include "ui/StylePage.h"

namespace
{
// The sample events are written for August 2023; SetDefaults moves them into the current month.
const WCHAR kSampleMonth[] = u"2023-08";
const LPCWSTR kSampleEvents[] = {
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

    for (LPCWSTR pszEvent : kSampleEvents)
    {
        m_arrEvents.Add(pszEvent);
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString strMonth;
    strMonth.Format(u"%d-%02d", now.wYear, now.wMonth);
    for (CString& strEvent : m_arrEvents)
    {
        strEvent.Replace(kSampleMonth, strMonth);
    }

    StoreBreakpointData();
}

void CQuorvaneExtension::StoreBreakpointData()
{
    m_mapBreakpointData.SetAt(BreakpointKey(m_nBreakpoint), BreakpointValue(m_nFontSize));
}

void CQuorvaneExtension::LoadBreakpointData(int nBreakpoint, int)
{
    m_nBreakpoint = nBreakpoint;
    CString strValues;
    if (m_mapBreakpointData.Lookup(BreakpointKey(nBreakpoint), strValues))
    {
        m_nFontSize = BreakpointFontSize(strValues);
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

void CQuorvaneExtension::Properties(HWND hWndParent)
{
    // The host's window, wrapped for this call only; the sheet does not own it.
    CWnd* pParent = CWnd::FromHandle(hWndParent);
    CPropertySheet sheet(u"Orvelle-Calendar", pParent, 0);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    CGeneralPage general;
    CStylePage style;
    general.m_psp.dwFlags |= PSP_HASHELP;
    style.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&style);

    general.m_nDataSource = m_nDataSource;
    general.m_strFileName = m_strFileName;
    general.m_strSeparator = m_strSeparator;
    general.m_strMySqlServer = m_strMySqlServer;
    general.m_strMySqlDatabase = m_strMySqlDatabase;
    general.m_strMySqlUsername = m_strMySqlUsername;
    general.m_strMySqlPassword = m_strMySqlPassword;
    general.m_strMySqlTable = m_strMySqlTable;
    general.m_strMySqlFilter = m_strMySqlFilter;
    general.m_strUrl = m_strUrl;
    general.m_strAccessTable = m_strAccessTable;
    general.m_strNextIcon = m_strNextIcon;
    general.m_strPrevIcon = m_strPrevIcon;
    general.m_strMonthNames = m_strMonthNames;
    general.m_strDayNames = m_strDayNames;
    general.m_nWeekStart = m_nWeekStart;
    general.m_nDisplayMode = m_nDisplayMode;
    general.m_arrEvents.Copy(m_arrEvents);
    general.m_pSiteStructure = &m_siteStructure;

    style.m_strFontFamily = m_strFontFamily;
    style.m_nFontSize = m_nFontSize;
    style.m_nHeaderFontSize = m_nHeaderFontSize;
    style.m_nHeaderFontStyle = m_nHeaderFontStyle;
    style.m_nDayFontSize = m_nDayFontSize;
    style.m_nDayFontStyle = m_nDayFontStyle;
    style.m_crBackground = m_crBackground;
    style.m_crBorder = m_crBorder;
    style.m_nBorderWidth = m_nBorderWidth;
    style.m_nBorderRadius = m_nBorderRadius;
    style.m_nPadding = m_nPadding;
    style.m_crHeaderBackground = m_crHeaderBackground;
    style.m_crHeaderText = m_crHeaderText;
    style.m_crDayNames = m_crDayNames;
    style.m_nHeaderPadding = m_nHeaderPadding;
    style.m_crHoverBackground = m_crHoverBackground;
    style.m_crBlankDays = m_crBlankDays;
    style.m_crLine = m_crLine;
    style.m_crEventText = m_crEventText;
    style.m_crText = m_crText;
    style.m_crToday = m_crToday;
    style.m_nAnimation = m_nAnimation;
    style.m_nAnimationDuration = m_nAnimationDuration;
    style.m_nEasing = m_nEasing;

    if (sheet.DoModal() != IDOK)
    {
        return;
    }

    m_nDataSource = general.m_nDataSource;
    m_strFileName = general.m_strFileName;
    m_strSeparator = general.m_strSeparator;
    m_strMySqlServer = general.m_strMySqlServer;
    m_strMySqlDatabase = general.m_strMySqlDatabase;
    m_strMySqlUsername = general.m_strMySqlUsername;
    m_strMySqlPassword = general.m_strMySqlPassword;
    m_strMySqlTable = general.m_strMySqlTable;
    m_strMySqlFilter = general.m_strMySqlFilter;
    m_strUrl = general.m_strUrl;
    m_strAccessTable = general.m_strAccessTable;
    m_strNextIcon = general.m_strNextIcon;
    m_strPrevIcon = general.m_strPrevIcon;
    m_strMonthNames = general.m_strMonthNames;
    m_strDayNames = general.m_strDayNames;
    m_nWeekStart = general.m_nWeekStart;
    m_nDisplayMode = general.m_nDisplayMode;
    m_arrEvents.Copy(general.m_arrEvents);

    m_strFontFamily = style.m_strFontFamily;
    m_nFontSize = style.m_nFontSize;
    m_nHeaderFontSize = style.m_nHeaderFontSize;
    m_nHeaderFontStyle = style.m_nHeaderFontStyle;
    m_nDayFontSize = style.m_nDayFontSize;
    m_nDayFontStyle = style.m_nDayFontStyle;
    m_crBackground = style.m_crBackground;
    m_crBorder = style.m_crBorder;
    m_nBorderWidth = style.m_nBorderWidth;
    m_nBorderRadius = style.m_nBorderRadius;
    m_nPadding = style.m_nPadding;
    m_crHeaderBackground = style.m_crHeaderBackground;
    m_crHeaderText = style.m_crHeaderText;
    m_crDayNames = style.m_crDayNames;
    m_nHeaderPadding = style.m_nHeaderPadding;
    m_crHoverBackground = style.m_crHoverBackground;
    m_crBlankDays = style.m_crBlankDays;
    m_crLine = style.m_crLine;
    m_crEventText = style.m_crEventText;
    m_crText = style.m_crText;
    m_crToday = style.m_crToday;
    m_nAnimation = style.m_nAnimation;
    m_nAnimationDuration = style.m_nAnimationDuration;
    m_nEasing = style.m_nEasing;

    StoreBreakpointData();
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
    return kQuorvaneInterfaceVersion;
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
