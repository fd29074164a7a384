#include "ui/StylePage.h"

#include "core/QuorvaneExtensionSettings.h"
#include "ui/GeneralPage.h"
#include "ui/Resource.h"

IMPLEMENT_DYNCREATE(CStylePage, CPropertyPage)

namespace
{
// The arrows' range of a setting: its range in the settings table.
void SetArrowRange(CSpinButtonCtrl& spin, int nSetting)
{
    const SSettingItem& item = s_settingItems[nSetting - 1];
    spin.SetRange32(item.nMin, item.nMax);
}

// Selects the entry whose text is the size, or none when the boxes do not offer it.
void SelectFontSize(CComboBox& box, int nSize)
{
    CString strSize;
    strSize.Format(u"%d", nSize);
    box.SetCurSel(box.FindStringExact(-1, strSize));
}
} // namespace

BEGIN_MESSAGE_MAP(CStylePage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_FONT_FAMILY, OnSelchangeFontFamily)
    ON_CBN_SELCHANGE(IDC_FONT_SIZE, OnSelchangeFontSize)
    ON_CBN_SELCHANGE(IDC_HEADER_FONT_SIZE, OnSelchangeHeaderFontSize)
    ON_CBN_SELCHANGE(IDC_DAY_FONT_SIZE, OnSelchangeDayFontSize)
END_MESSAGE_MAP()

CStylePage::CStylePage()
    : CPropertyPage(IDD_STYLE), m_nFontSize(0), m_nHeaderFontSize(0), m_nHeaderFontStyle(0), m_nDayFontSize(0),
      m_nDayFontStyle(0), m_crBackground(0), m_crBorder(0), m_nBorderWidth(0), m_nBorderRadius(0),
      m_nPadding(0), m_crHeaderBackground(0), m_crHeaderText(0), m_crDayNames(0), m_nHeaderPadding(0),
      m_crHoverBackground(0), m_crBlankDays(0), m_crLine(0), m_crEventText(0), m_crText(0), m_crToday(0),
      m_nAnimation(0), m_nAnimationDuration(0), m_nEasing(0)
{
}

CStylePage::~CStylePage() = default;

void CStylePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BORDER_COLOR, m_btnBorder);
    DDX_Control(pDX, IDC_TEXT_COLOR, m_btnText);
    DDX_Control(pDX, IDC_BACKGROUND, m_btnBackground);
    DDX_Control(pDX, IDC_HEADER_TEXT, m_btnHeaderText);
    DDX_Control(pDX, IDC_HEADER_BACKGROUND, m_btnHeaderBackground);
    DDX_Control(pDX, IDC_HOVER_BACKGROUND, m_btnHoverBackground);
    DDX_Control(pDX, IDC_LINE, m_btnLine);
    DDX_Control(pDX, IDC_BLANK_DAYS, m_btnBlankDays);
    DDX_Control(pDX, IDC_EVENT_TEXT, m_btnEventText);
    DDX_Control(pDX, IDC_TODAY, m_btnToday);
    DDX_Control(pDX, IDC_DAY_NAMES_COLOR, m_btnDayNames);
    DDX_Control(pDX, IDC_BORDER_WIDTH_SPIN, m_spinBorderWidth);
    DDX_Control(pDX, IDC_RADIUS_SPIN, m_spinBorderRadius);
    DDX_Control(pDX, IDC_PADDING_SPIN, m_spinPadding);
    DDX_Control(pDX, IDC_HEADER_PADDING_SPIN, m_spinHeaderPadding);
    DDX_Control(pDX, IDC_DURATION_SPIN, m_spinAnimationDuration);
    DDX_Control(pDX, IDC_FONT_SIZE, m_cbFontSize);
    DDX_Control(pDX, IDC_HEADER_FONT_SIZE, m_cbHeaderFontSize);
    DDX_Control(pDX, IDC_DAY_FONT_SIZE, m_cbDayFontSize);
    DDX_Control(pDX, IDC_FONT_FAMILY, m_cbFontFamily);

    DDX_Text(pDX, IDC_RADIUS, m_nBorderRadius);
    DDX_Text(pDX, IDC_BORDER_WIDTH, m_nBorderWidth);
    DDX_CBIndex(pDX, IDC_HEADER_FONT_STYLE, m_nHeaderFontStyle);
    DDX_CBIndex(pDX, IDC_DAY_FONT_STYLE, m_nDayFontStyle);
    DDX_Text(pDX, IDC_HEADER_PADDING, m_nHeaderPadding);
    DDX_Text(pDX, IDC_PADDING, m_nPadding);
    DDX_CBIndex(pDX, IDC_ANIMATION, m_nAnimation);
    DDX_CBIndex(pDX, IDC_EASING, m_nEasing);
    DDX_Text(pDX, IDC_DURATION, m_nAnimationDuration);

    DDX_PickerColor(pDX, IDC_BORDER_COLOR, m_crBorder);
    DDX_PickerColor(pDX, IDC_TEXT_COLOR, m_crText);
    DDX_PickerColor(pDX, IDC_BACKGROUND, m_crBackground);
    DDX_PickerColor(pDX, IDC_HEADER_TEXT, m_crHeaderText);
    DDX_PickerColor(pDX, IDC_HEADER_BACKGROUND, m_crHeaderBackground);
    DDX_PickerColor(pDX, IDC_HOVER_BACKGROUND, m_crHoverBackground);
    DDX_PickerColor(pDX, IDC_LINE, m_crLine);
    DDX_PickerColor(pDX, IDC_BLANK_DAYS, m_crBlankDays);
    DDX_PickerColor(pDX, IDC_EVENT_TEXT, m_crEventText);
    DDX_PickerColor(pDX, IDC_TODAY, m_crToday);
    DDX_PickerColor(pDX, IDC_DAY_NAMES_COLOR, m_crDayNames);
}

BOOL CStylePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();

    // The stored family, or a name it begins; else Arial, searched from the second entry (the first is the
    // template's empty one). The setting itself changes only when the user picks.
    if (m_cbFontFamily.SelectString(-1, m_strFontFamily) == CB_ERR)
    {
        m_cbFontFamily.SelectString(0, u"Arial");
    }

    for (int nSize : s_fontSizes)
    {
        CString strSize;
        strSize.Format(u"%d", nSize);
        m_cbFontSize.AddString(strSize);
        m_cbHeaderFontSize.AddString(strSize);
        m_cbDayFontSize.AddString(strSize);
    }
    SelectFontSize(m_cbFontSize, m_nFontSize);
    SelectFontSize(m_cbHeaderFontSize, m_nHeaderFontSize);
    SelectFontSize(m_cbDayFontSize, m_nDayFontSize);

    SetArrowRange(m_spinBorderWidth, SettingNumber("m_nBorderWidth"));
    SetArrowRange(m_spinBorderRadius, SettingNumber("m_nBorderRadius"));
    SetArrowRange(m_spinPadding, SettingNumber("m_nPadding"));
    SetArrowRange(m_spinHeaderPadding, SettingNumber("m_nHeaderPadding"));
    SetArrowRange(m_spinAnimationDuration, SettingNumber("m_nAnimationDuration"));
    return TRUE;
}

BOOL CStylePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader && pHeader->code == static_cast<UINT>(PSN_HELP))
    {
        CGeneralPage::ShowHelpFile();
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CStylePage::OnSelchangeFontFamily()
{
    const int nSelected = m_cbFontFamily.GetCurSel();
    if (nSelected != CB_ERR)
    {
        m_cbFontFamily.GetLBText(nSelected, m_strFontFamily);
    }
}

void CStylePage::TakeFontSize(CComboBox& box, int& nSize)
{
    const int nSelected = box.GetCurSel();
    if (nSelected != CB_ERR)
    {
        CString strSize;
        box.GetLBText(nSelected, strSize);
        nSize = _wtoi(strSize);
    }
}

void CStylePage::OnSelchangeFontSize()
{
    TakeFontSize(m_cbFontSize, m_nFontSize);
}

void CStylePage::OnSelchangeHeaderFontSize()
{
    TakeFontSize(m_cbHeaderFontSize, m_nHeaderFontSize);
}

void CStylePage::OnSelchangeDayFontSize()
{
    TakeFontSize(m_cbDayFontSize, m_nDayFontSize);
}
