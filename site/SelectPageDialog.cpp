#include "site/SelectPageDialog.h"

#include "site/Resource.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// The items' images, in the order the list holds them.
enum EImage
{
    kImageWebSite = 0,
    kImagePage = 1,
    kImageFolder = 2,
};
const UINT s_imageIcons[] = {IDI_WEB_SITE, IDI_PAGE, IDI_FOLDER};

// What the Event dialog shows while no page is chosen; it names no page.
const WCHAR s_szNoPage[] = u"Click 'Select' to choose a page";
const WCHAR s_szSection[] = u"Settings";
const WCHAR s_szLastExpanded[] = u"LastExpanded";

const CResizableDialog::ANCHOR_ENTRY s_anchors[] = {
    {IDC_SITE_TREE, ANCHOR_RIGHT | ANCHOR_BOTTOM},
    {IDOK, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
    {IDCANCEL, ANCHOR_MOVE_X | ANCHOR_MOVE_Y},
    {-1, 0},
};

BOOL IsFolder(const CSiteNode* pNode)
{
    return pNode->m_strName.CompareNoCase(u"folder") == 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CSelectPageDialog, CResizableDialog)
ON_NOTIFY(NM_DBLCLK, IDC_SITE_TREE, OnDblclkSiteTree)
ON_NOTIFY(TVN_ITEMEXPANDED, IDC_SITE_TREE, OnItemexpandedSiteTree)
ON_NOTIFY(TVN_SELCHANGED, IDC_SITE_TREE, OnSelchangedSiteTree)
END_MESSAGE_MAP()

CSelectPageDialog::CSelectPageDialog()
    : CResizableDialog(IDD_SELECT_PAGE, nullptr), m_pSiteStructure(nullptr), m_pSelected(nullptr)
{
}

CSelectPageDialog::~CSelectPageDialog() = default;

int CSelectPageDialog::IconSizeAt(int nDpi)
{
    if (nDpi == 96)
    {
        return 16;
    }
    return nDpi < 192 ? 24 : 32;
}

const CResizableDialog::ANCHOR_ENTRY* CSelectPageDialog::GetAnchorTable() const
{
    return s_anchors;
}

void CSelectPageDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SITE_TREE, m_tree);
}

BOOL CSelectPageDialog::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    SetupResizing(TRUE, TRUE, WS_CLIPCHILDREN | WS_THICKFRAME);
    LoadImages();

    const HTREEITEM hRoot = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, u"Web Site",
                                              kImageWebSite, kImageWebSite, 0, 0, 0, TVI_ROOT, TVI_LAST);
    if (m_pSiteStructure)
    {
        FillTree(hRoot, &m_pSiteStructure->m_root);
    }
    m_tree.Expand(hRoot, TVE_EXPAND);
    Preselect();
    return TRUE;
}

void CSelectPageDialog::LoadImages()
{
    CWindowDC screen(nullptr);
    const int nSize = IconSizeAt(screen.GetDeviceCaps(LOGPIXELSX));
    if (!m_imageList.Create(nSize, nSize, ILC_COLOR32 | ILC_MASK, 1, 1))
    {
        return;
    }
    for (UINT nIcon : s_imageIcons)
    {
        HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nIcon), RT_GROUP_ICON);
        auto hIcon =
            static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(nIcon), IMAGE_ICON, nSize, nSize, 0));
        m_imageList.Add(hIcon);
        if (hIcon)
        {
            ::DestroyIcon(hIcon);
        }
    }
    m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);
}

void CSelectPageDialog::FillTree(HTREEITEM hParent, CSiteNode* pElement)
{
    // The items still to fill, kept in a list rather than in a call per level: a document of many unclosed
    // elements nests as deep as it is long.
    std::vector<std::pair<HTREEITEM, CSiteNode*>> work{{hParent, pElement}};
    while (!work.empty())
    {
        const auto [hItem, pNode] = work.back();
        work.pop_back();
        const size_t nFirst = work.size();
        for (CSiteNode* pChild = pNode->GetFirstChild(); pChild; pChild = pNode->GetNextChild())
        {
            pChild->m_strName.MakeLower();
            const bool bFolder = pChild->m_strName == u"folder";
            if (!bFolder && pChild->m_strName != u"page")
            {
                continue;
            }
            const int nImage = bFolder ? kImageFolder : kImagePage;
            const HTREEITEM hChild = m_tree.InsertItem(
                TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pChild->GetAttribute(u"name"),
                nImage, nImage, 0, 0, reinterpret_cast<LPARAM>(pChild), hItem, TVI_LAST);
            if (hChild)
            {
                work.emplace_back(hChild, pChild);
            }
        }
        // The first child is filled next, so the document is read in its order.
        std::reverse(work.begin() + static_cast<std::ptrdiff_t>(nFirst), work.end());
    }
}

HTREEITEM CSelectPageDialog::FindItem(const CString& strText) const
{
    if (strText.IsEmpty())
    {
        return nullptr;
    }
    HTREEITEM hItem = m_tree.GetRootItem();
    while (hItem)
    {
        if (m_tree.GetItemText(hItem).CompareNoCase(strText) == 0)
        {
            return hItem;
        }
        HTREEITEM hNext = m_tree.GetChildItem(hItem);
        // At the end of a level, on to the next sibling of the nearest ancestor that has one.
        while (!hNext && hItem)
        {
            hNext = m_tree.GetNextSiblingItem(hItem);
            if (!hNext)
            {
                hItem = m_tree.GetParentItem(hItem);
            }
        }
        hItem = hNext;
    }
    return nullptr;
}

void CSelectPageDialog::Preselect()
{
    if (!m_strPreselect.IsEmpty() && m_strPreselect != s_szNoPage)
    {
        if (HTREEITEM hItem = FindItem(m_strPreselect))
        {
            m_tree.SelectItem(hItem);
        }
        return;
    }
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
    {
        return;
    }
    const CString strLast = pApp->GetProfileString(s_szSection, s_szLastExpanded, u"");
    if (HTREEITEM hItem = FindItem(strLast))
    {
        m_tree.EnsureVisible(hItem);
        m_tree.Expand(hItem, TVE_EXPAND);
    }
}

void CSelectPageDialog::OnOK()
{
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    if (!hItem || hItem == m_tree.GetRootItem())
    {
        return;
    }
    auto* pNode = reinterpret_cast<CSiteNode*>(m_tree.GetItemData(hItem));
    if (!pNode)
    {
        return;
    }
    m_pSelected = pNode;
    if (!IsFolder(pNode))
    {
        CResizableDialog::OnOK();
    }
}

void CSelectPageDialog::OnDblclkSiteTree(NMHDR*, LRESULT* pResult)
{
    OnOK();
    // The tree goes on to open or close a folder.
    *pResult = 0;
}

void CSelectPageDialog::OnItemexpandedSiteTree(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNMTreeView = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    const HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    if (pNMTreeView->itemNew.state == TVIS_EXPANDED && hItem != m_tree.GetRootItem())
    {
        if (CWinApp* pApp = AfxGetApp())
        {
            pApp->WriteProfileString(s_szSection, s_szLastExpanded, m_tree.GetItemText(hItem));
        }
    }
    *pResult = 0;
}

void CSelectPageDialog::OnSelchangedSiteTree(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pNMTreeView = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    const auto* pNode = reinterpret_cast<const CSiteNode*>(pNMTreeView->itemNew.lParam);
    if ((pNMTreeView->itemNew.state & TVIS_SELECTED) && pNode)
    {
        if (CWnd* pOk = GetDlgItem(IDOK))
        {
            pOk->EnableWindow(!IsFolder(pNode));
        }
    }
    *pResult = 0;
}
