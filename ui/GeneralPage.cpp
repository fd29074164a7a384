#include "ui/GeneralPage.h"

#include "codegen/AccessConnection.h"
#include "codegen/Format.h"
#include "core/OrvelleCalendar.h"
#include "core/QuorvaneExtensionSettings.h"
#include "ui/EventDialog.h"
#include "ui/Resource.h"
#include "ui/Tables.h"

#include <algorithm>
#include <iterator>

namespace
{
// The data sources a control is shown for, one bit per source.
constexpr unsigned Sources(std::initializer_list<int> sources)
{
    unsigned nMask = 0;
    for (int nSource : sources)
        nMask |= 1u << nSource;
    return nMask;
}

struct SSourceControl
{
    int nID;
    unsigned nSources;
};

const SSourceControl kSourceControls[] = {
    {IDC_FILENAME, Sources({SOURCE_LOCAL_CSV, SOURCE_ACCESS})},
    {IDC_BROWSE, Sources({SOURCE_LOCAL_CSV, SOURCE_ACCESS})},
    {IDC_FILENAME_LABEL, Sources({SOURCE_LOCAL_CSV, SOURCE_ONLINE_CSV, SOURCE_ACCESS, SOURCE_JSON})},
    {IDC_URL, Sources({SOURCE_ONLINE_CSV, SOURCE_JSON})},
    {IDC_SEPARATOR_LABEL, Sources({SOURCE_LOCAL_CSV, SOURCE_ONLINE_CSV})},
    {IDC_SEPARATOR, Sources({SOURCE_LOCAL_CSV, SOURCE_ONLINE_CSV})},
    {IDC_MYSQL_SERVER_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_SERVER, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_DATABASE_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_DATABASE, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_USERNAME_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_USERNAME, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_PASSWORD_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_PASSWORD, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_TABLE_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_TABLE, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_FILTER_LABEL, Sources({SOURCE_MYSQL})},
    {IDC_MYSQL_FILTER, Sources({SOURCE_MYSQL})},
    {IDC_TABLE_LABEL, Sources({SOURCE_ACCESS})},
    {IDC_TABLE, Sources({SOURCE_ACCESS})},
    {IDC_EVENTS, Sources({SOURCE_INLINE})},
    {IDC_ADD_EVENT, Sources({SOURCE_INLINE})},
    {IDC_EDIT_EVENT, Sources({SOURCE_INLINE})},
    {IDC_DELETE_EVENT, Sources({SOURCE_INLINE})},
    {IDC_MOVE_UP, Sources({SOURCE_INLINE})},
    {IDC_MOVE_DOWN, Sources({SOURCE_INLINE})},
};

const LPCWSTR kColumnHeadings[] = {u"Name",     u"Date",  u"Start Time", u"End Date",
                                   u"End Time", u"Color", u"URL"};
// The columns whose fields the list carries without showing them.
const int kHiddenColumns[] = {2, 3, 4};
const int kColorColumn = 5;

const COLORREF kNewEventColor = 0xC0C0C0;
// What HexToColor gives for a text without "#".
const COLORREF kNoColor = static_cast<COLORREF>(-1);

int HexDigitValue(WCHAR ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}
} // namespace

BEGIN_MESSAGE_MAP(CGeneralPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_DATA_SOURCE, OnSelchangeDataSource)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
ON_CBN_SELCHANGE(IDC_TABLE, OnSelchangeTable)
ON_BN_CLICKED(IDC_ADD_EVENT, OnAddEvent)
ON_BN_CLICKED(IDC_EDIT_EVENT, OnEditEvent)
ON_BN_CLICKED(IDC_DELETE_EVENT, OnDeleteEvent)
ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
ON_NOTIFY(NM_DBLCLK, IDC_EVENTS, OnDblclkEvents)
END_MESSAGE_MAP()

CGeneralPage::CGeneralPage()
    : CPropertyPage(IDD_GENERAL), m_nDataSource(SOURCE_INLINE), m_nWeekStart(0), m_nDisplayMode(0),
      m_pSiteStructure(nullptr)
{
}

CGeneralPage::~CGeneralPage() = default;

void CGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EVENTS, m_wndEvents);
    DDX_Control(pDX, IDC_TABLE, m_wndTable);
    DDX_CBIndex(pDX, IDC_DATA_SOURCE, m_nDataSource);
    DDX_Text(pDX, IDC_FILENAME, m_strFileName);
    DDX_Text(pDX, IDC_URL, m_strUrl);
    DDX_Text(pDX, IDC_SEPARATOR, m_strSeparator);
    DDX_Text(pDX, IDC_MYSQL_SERVER, m_strMySqlServer);
    DDX_Text(pDX, IDC_MYSQL_DATABASE, m_strMySqlDatabase);
    DDX_Text(pDX, IDC_MYSQL_USERNAME, m_strMySqlUsername);
    DDX_Text(pDX, IDC_MYSQL_PASSWORD, m_strMySqlPassword);
    DDX_Text(pDX, IDC_MYSQL_TABLE, m_strMySqlTable);
    DDX_Text(pDX, IDC_MYSQL_FILTER, m_strMySqlFilter);
    DDX_Text(pDX, IDC_MONTH_NAMES, m_strMonthNames);
    DDX_Text(pDX, IDC_DAY_NAMES, m_strDayNames);
    DDX_Text(pDX, IDC_NEXT_ICON, m_strNextIcon);
    DDX_Text(pDX, IDC_PREV_ICON, m_strPrevIcon);
    DDX_CBIndex(pDX, IDC_WEEK_START, m_nWeekStart);
    DDX_CBIndex(pDX, IDC_DISPLAY_MODE, m_nDisplayMode);
}

BOOL CGeneralPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    UpdateSourceControls();
    if (m_nDataSource == SOURCE_ACCESS)
    {
        FillTableList();
    }

    for (int nColumn = 0; nColumn < kColumns; ++nColumn)
    {
        m_wndEvents.InsertColumn(nColumn, kColumnHeadings[nColumn], LVCFMT_LEFT);
    }
    m_wndEvents.SetExtendedStyle(m_wndEvents.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    for (const CString& strRecord : m_arrEvents)
    {
        CString cells[kColumns];
        int nStart = 0;
        for (int nField = 0; nField < kColumns && nStart >= 0; ++nField)
        {
            int nBar = strRecord.Find(u'|', nStart);
            cells[nField] = nBar < 0 ? strRecord.Mid(nStart) : strRecord.Mid(nStart, nBar - nStart);
            nStart = nBar < 0 ? -1 : nBar + 1;
        }
        // nStart is past the "|" after the seventh field when the record goes on.
        InsertRow(m_wndEvents.GetItemCount(), cells, nStart < 0 ? CString() : strRecord.Mid(nStart - 1));
    }

    AutoSizeColumns(m_wndEvents);
    for (int nColumn : kHiddenColumns)
    {
        m_wndEvents.SetColumnWidth(nColumn, 0);
    }
    return TRUE;
}

void CGeneralPage::OnOK()
{
    m_arrEvents.RemoveAll();
    const int nCount = m_wndEvents.GetItemCount();
    for (int nItem = 0; nItem < nCount; ++nItem)
    {
        CString cells[kColumns];
        CString strTail;
        ReadRow(nItem, cells, strTail);
        CString strRecord = cells[0];
        for (int nColumn = 1; nColumn < kColumns; ++nColumn)
        {
            strRecord += u'|';
            strRecord += cells[nColumn];
        }
        m_arrEvents.Add(strRecord + strTail);
    }
    CPropertyPage::OnOK();
}

BOOL CGeneralPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (pHeader && pHeader->code == static_cast<UINT>(PSN_HELP))
    {
        ShowHelpFile();
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CGeneralPage::UpdateSourceControls()
{
    const unsigned nSource = m_nDataSource >= 0 && m_nDataSource < 32 ? 1u << m_nDataSource : 0;
    for (const SSourceControl& control : kSourceControls)
    {
        if (CWnd* pWnd = GetDlgItem(control.nID))
        {
            pWnd->ShowWindow((control.nSources & nSource) ? SW_SHOW : SW_HIDE);
        }
    }
    const bool bOnline = m_nDataSource == SOURCE_ONLINE_CSV || m_nDataSource == SOURCE_JSON;
    SetDlgItemText(IDC_FILENAME_LABEL, bOnline ? u"URL:" : u"Filename:");
}

void CGeneralPage::OnSelchangeDataSource()
{
    UpdateData(TRUE);
    UpdateSourceControls();
    if (m_nDataSource == SOURCE_ACCESS)
    {
        FillTableList();
    }
}

void CGeneralPage::OnBrowse()
{
    const bool bAccess = m_nDataSource == SOURCE_ACCESS;
    CFileDialog dialog(TRUE, bAccess ? u"mdb" : u"csv", bAccess ? u"*.mdb" : u"*.csv",
                       OFN_HIDEREADONLY | OFN_NOVALIDATE,
                       bAccess ? u"MS Access Database (*.mdb)|*.mdb|All files (*.*)|*.*||"
                               : u"CSV (*.csv)|*.csv|All files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK)
    {
        return;
    }
    UpdateData(TRUE);
    m_strFileName = dialog.GetPathName();
    UpdateData(FALSE);
    if (m_nDataSource == SOURCE_ACCESS)
    {
        FillTableList();
    }
}

void CGeneralPage::OnSelchangeTable()
{
    const int nSelected = m_wndTable.GetCurSel();
    if (nSelected != CB_ERR)
    {
        m_wndTable.GetLBText(nSelected, m_strAccessTable);
    }
}

BOOL CGeneralPage::FileExists(LPCTSTR lpszPath, BOOL bFolder)
{
    const DWORD dwAttributes = GetFileAttributesW(lpszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
    {
        return FALSE;
    }
    return ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (bFolder != FALSE);
}

void CGeneralPage::FillTableList()
{
    m_wndTable.ResetContent();
    if (m_strFileName.IsEmpty() || !FileExists(m_strFileName, FALSE))
    {
        return;
    }
    CString strConnect;
    if (!AccessConnectString(m_strFileName, strConnect))
    {
        AfxMessageBox(AccessPathRefusedText(m_strFileName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    try
    {
        CDatabase database;
        if (database.OpenEx(strConnect, 0))
        {
            CTables tables(&database);
            tables.m_strTableTypeParam = u"'TABLE'";
            if (tables.Open(CRecordset::forwardOnly))
            {
                if (!tables.IsBOF())
                {
                    while (!tables.IsEOF())
                    {
                        // Drivers that ignore the type filter list views and system tables too.
                        if (tables.m_strTableType.CompareNoCase(u"TABLE") == 0)
                        {
                            m_wndTable.AddString(tables.m_strTableName);
                        }
                        tables.MoveNext();
                    }
                }
                tables.Close();
            }
        }
    }
    catch (CDBException* e)
    {
        // The driver's own text; ours when it gave none (this Access driver says nothing about a file that
        // is not a database).
        const CString strText = e->m_strError.IsEmpty() ? AccessUnopenableText(m_strFileName) : e->m_strError;
        e->Delete();
        AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    }

    // The stored table itself first: a search for names that begin with it would take Events for Event.
    // Every name begins with an empty one, so without a stored table the first entry is taken.
    int nFound = CB_ERR;
    if (!m_strAccessTable.IsEmpty())
    {
        nFound = m_wndTable.FindStringExact(-1, m_strAccessTable);
        if (nFound == CB_ERR)
        {
            nFound = m_wndTable.FindString(0, m_strAccessTable);
        }
    }
    m_wndTable.SetCurSel(nFound == CB_ERR ? 0 : nFound);
    OnSelchangeTable();
}

void CGeneralPage::OnAddEvent()
{
    CEventDialog dialog(this);
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_crColor = kNewEventColor;
    if (dialog.DoModal() != IDOK)
    {
        return;
    }
    const CString cells[kColumns] = {dialog.m_strEventName, dialog.m_strDate,    dialog.m_strStartTime,
                                     dialog.m_strEndDate,   dialog.m_strEndTime, ColorToHex(dialog.m_crColor),
                                     dialog.m_strLink};
    InsertRow(m_wndEvents.GetItemCount(), cells, CString());
}

void CGeneralPage::OnEditEvent()
{
    const int nItem = SelectedRow();
    if (nItem < 0)
    {
        return;
    }
    CString cells[kColumns];
    CString strTail;
    ReadRow(nItem, cells, strTail);

    CEventDialog dialog(this);
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_strEventName = cells[0];
    dialog.m_strDate = cells[1];
    dialog.m_strStartTime = cells[2];
    dialog.m_strEndDate = cells[3];
    dialog.m_strEndTime = cells[4];
    const COLORREF crStored = ColorOfCell(cells[kColorColumn]);
    dialog.m_crColor = crStored;
    dialog.m_strLink = cells[6];
    if (dialog.DoModal() != IDOK)
    {
        return;
    }
    m_wndEvents.SetItemText(nItem, 0, dialog.m_strEventName);
    m_wndEvents.SetItemText(nItem, 1, dialog.m_strDate);
    m_wndEvents.SetItemText(nItem, 2, dialog.m_strStartTime);
    m_wndEvents.SetItemText(nItem, 3, dialog.m_strEndDate);
    m_wndEvents.SetItemText(nItem, 4, dialog.m_strEndTime);
    // A colour the list cannot read stays as it was unless the user picked one; written as ColorToHex it
    // would silently become #FFFFFF.
    if (dialog.m_crColor != kNoColor || crStored != kNoColor)
    {
        m_wndEvents.SetItemText(nItem, kColorColumn, ColorToHex(dialog.m_crColor));
    }
    m_wndEvents.SetItemText(nItem, 6, dialog.m_strLink);
}

void CGeneralPage::OnDeleteEvent()
{
    const int nItem = SelectedRow();
    if (nItem >= 0)
    {
        m_wndEvents.DeleteItem(nItem);
    }
}

void CGeneralPage::OnMoveUp()
{
    const int nItem = SelectedRow();
    if (nItem <= 0)
    {
        return;
    }
    const int nMoved = MoveRow(nItem, nItem - 1);
    m_wndEvents.SetItemState(nMoved, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CGeneralPage::OnMoveDown()
{
    const int nItem = SelectedRow();
    if (nItem < 0 || nItem >= m_wndEvents.GetItemCount() - 1)
    {
        return;
    }
    MoveRow(nItem, nItem + 1);
}

void CGeneralPage::OnDblclkEvents(NMHDR*, LRESULT* pResult)
{
    OnEditEvent();
    *pResult = 0;
}

int CGeneralPage::MoveRow(int nItem, int nTo)
{
    CString cells[kColumns];
    CString strTail;
    ReadRow(nItem, cells, strTail);
    // The row keeps its place in m_arrRecordTails rather than adding its tail again.
    const DWORD_PTR nTail = m_wndEvents.GetItemData(nItem);
    m_wndEvents.DeleteItem(nItem);
    const int nMoved = InsertRow(nTo, cells, CString());
    m_wndEvents.SetItemData(nMoved, nTail);
    return nMoved;
}

int CGeneralPage::InsertRow(int nItem, const CString (&cells)[kColumns], const CString& strTail)
{
    nItem = m_wndEvents.InsertItem(nItem, cells[0]);
    for (int nColumn = 1; nColumn < kColumns; ++nColumn)
    {
        m_wndEvents.SetItemText(nItem, nColumn, cells[nColumn]);
    }
    if (!strTail.IsEmpty())
    {
        m_wndEvents.SetItemData(nItem, static_cast<DWORD_PTR>(m_arrRecordTails.Add(strTail) + 1));
    }
    return nItem;
}

void CGeneralPage::ReadRow(int nItem, CString (&cells)[kColumns], CString& strTail) const
{
    for (int nColumn = 0; nColumn < kColumns; ++nColumn)
    {
        cells[nColumn] = m_wndEvents.GetItemText(nItem, nColumn);
    }
    const DWORD_PTR nTail = m_wndEvents.GetItemData(nItem);
    strTail = nTail > 0 && nTail <= static_cast<DWORD_PTR>(m_arrRecordTails.GetSize())
                  ? m_arrRecordTails[static_cast<INT_PTR>(nTail - 1)]
                  : CString();
}

int CGeneralPage::SelectedRow() const
{
    return m_wndEvents.GetNextItem(-1, LVNI_SELECTED);
}

COLORREF CGeneralPage::HexToColor(LPCTSTR lpszText)
{
    const CString strText(lpszText);
    const int nHash = strText.Find(u'#');
    if (nHash < 0)
    {
        return kNoColor;
    }
    DWORD nValue = 0;
    for (int i = nHash + 1; i < strText.GetLength(); ++i)
    {
        const int nDigit = HexDigitValue(strText[i]);
        if (nDigit < 0)
        {
            break;
        }
        nValue = (nValue << 4) | static_cast<DWORD>(nDigit);
    }
    return RGB((nValue >> 16) & 0xFF, (nValue >> 8) & 0xFF, nValue & 0xFF);
}

COLORREF CGeneralPage::ColorOfCell(const CString& strCell)
{
    const COLORREF crColor = HexToColor(strCell);
    if (crColor != kNoColor || strCell.GetLength() != 6)
    {
        return crColor;
    }
    for (int i = 0; i < 6; ++i)
    {
        if (HexDigitValue(strCell[i]) < 0)
        {
            return kNoColor;
        }
    }
    return HexToColor(u"#" + strCell);
}

void CGeneralPage::AutoSizeColumns(CListCtrl& list)
{
    list.SetRedraw(FALSE);
    LVCOLUMN column = {};
    column.mask = LVCF_WIDTH;
    for (int nColumn = 0; list.GetColumn(nColumn, &column); ++nColumn)
    {
        list.SetColumnWidth(nColumn, LVSCW_AUTOSIZE);
        const int nCells = list.GetColumnWidth(nColumn);
        list.SetColumnWidth(nColumn, LVSCW_AUTOSIZE_USEHEADER);
        const int nWithHeader = list.GetColumnWidth(nColumn);
        const int nWidth = std::max(nCells, nWithHeader);
        list.SetColumnWidth(nColumn, nWidth < 10 ? 10 : nWidth);
    }
    list.SetRedraw(TRUE);
}

CString CGeneralPage::HelpFileOf(const CString& strModulePath)
{
    CString strPath = strModulePath;
    strPath.Replace(u".qvx64", u".pdf");
    strPath.Replace(u".qvx", u".pdf");
    strPath.Replace(u".uqvx", u".pdf");
    return strPath;
}

void CGeneralPage::ShowHelpFile()
{
    WCHAR szPath[MAX_PATH] = {};
    ::GetModuleFileNameW(GetModuleInstance(), szPath, MAX_PATH);
    const CString strManual = HelpFileOf(CString(szPath));
    ::ShellExecuteW(nullptr, u"open", strManual, nullptr, nullptr, SW_SHOWNORMAL);
}
