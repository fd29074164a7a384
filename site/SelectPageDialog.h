// The "Select Page" dialog: the project's folders and pages under a root item "Web Site", from which the user
// picks a page. The caller sets m_pSiteStructure and m_strPreselect (a page's name to select at the start),
// runs the dialog and, after IDOK, reads the picked element from m_pSelected. The tree's items point into
// the site structure, which must not be parsed again while the dialog runs. The folder expanded last is
// remembered in the application's profile ("Settings", "LastExpanded") and shown again when there is no
// page to preselect.
#pragma once

#include "site/ResizableDialog.h"
#include "site/SiteStructure.h"

class CSelectPageDialog : public CResizableDialog
{
public:
    CSelectPageDialog();
    ~CSelectPageDialog() override;

    CTreeCtrl m_tree;
    CImageList m_imageList;
    CSiteStructure* m_pSiteStructure;
    CString m_strPreselect;
    CSiteNode* m_pSelected;

    // The item icons' size at a screen's DPI: 16 pixels at exactly 96, 24 below 192, 32 from 192 on.
    static int IconSizeAt(int nDpi);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    const ANCHOR_ENTRY* GetAnchorTable() const override;

    afx_msg void OnDblclkSiteTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemexpandedSiteTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelchangedSiteTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void LoadImages();
    // Adds the "folder" and "page" elements below pElement, in document order, under hParent.
    void FillTree(HTREEITEM hParent, CSiteNode* pElement);
    // The first item in pre-order from the root item whose text equals strText ignoring case, or nullptr.
    HTREEITEM FindItem(const CString& strText) const;
    void Preselect();
};
