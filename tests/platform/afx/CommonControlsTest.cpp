// The framework's image list, tree control and list control: each call reaches its control and brings its
// answer back, texts of any length included.
#include "tests/platform/afx/AfxTestSupport.h"

#include <string>
#include <vector>

namespace
{
// A square icon of one colour.
HICON SolidIcon(int nSize, DWORD dwColor)
{
    std::vector<DWORD> pixels(static_cast<size_t>(nSize * nSize), 0xFF000000u | dwColor);
    HBITMAP hColor = CreateBitmap(nSize, nSize, 1, 32, pixels.data());
    std::vector<DWORD> mask(pixels.size(), 0); // black: opaque
    HBITMAP hMask = CreateBitmap(nSize, nSize, 1, 32, mask.data());
    ICONINFO info{TRUE, 0, 0, hMask, hColor};
    HICON hIcon = CreateIconIndirect(&info);
    DeleteObject(hColor);
    DeleteObject(hMask);
    return hIcon;
}

DWORD PixelAt(CDC& dc, int x, int y)
{
    const COLORREF cr = dc.GetPixel(x, y);
    return (static_cast<DWORD>(GetRValue(cr)) << 16) | (static_cast<DWORD>(GetGValue(cr)) << 8) |
           GetBValue(cr);
}

std::string U8(const CString& str)
{
    return str.ToUtf8();
}

using AfxCommonControls = CAfxTest;

TEST_F(AfxCommonControls, CImageListOwnsItsListAndDrawsItsImages)
{
    CImageList list;
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    EXPECT_FALSE(list.Create(16, 16, ILC_COLOR32, 1, 1)) << "it holds a list already";
    EXPECT_EQ(static_cast<HIMAGELIST>(list), list.m_hImageList);

    HICON hRed = SolidIcon(16, 0xFF0000);
    HICON hBlue = SolidIcon(32, 0x0000FF);
    EXPECT_EQ(list.Add(hRed), 0);
    EXPECT_EQ(list.Add(hBlue), 1);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.Replace(0, hBlue), 0);
    EXPECT_EQ(list.Replace(5, hBlue), -1) << "no such image";
    EXPECT_EQ(list.Replace(-1, hBlue), -1) << "Replace never appends";
    EXPECT_EQ(list.GetImageCount(), 2);
    DestroyIcon(hRed);
    DestroyIcon(hBlue);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 32, nullptr));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    CRect all(0, 0, 40, 20);
    dc.FillRect(&all, &white);
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(20, 0), ILD_TRANSPARENT));
    EXPECT_EQ(PixelAt(dc, 8, 8), 0x0000FFu) << "image 0 is the blue icon scaled to 16";
    EXPECT_EQ(PixelAt(dc, 24, 8), 0xFFFFFFu);
    dc.SelectObject(pOld);

    HICON hCopy = list.ExtractIcon(1);
    EXPECT_NE(hCopy, nullptr);
    DestroyIcon(hCopy);

    // Attach and Detach hand the list over; a list nobody attached gets a temporary wrapper.
    HIMAGELIST hList = list.Detach();
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_EQ(CImageList::FromHandlePermanent(hList), nullptr);
    CImageList* pTemporary = CImageList::FromHandle(hList);
    ASSERT_NE(pTemporary, nullptr);
    EXPECT_EQ(pTemporary->GetSafeHandle(), hList);
    CImageList::DeleteTempMap();
    EXPECT_EQ(ImageList_GetImageCount(hList), 2) << "the temporary wrapper did not destroy the list";
    {
        CImageList owner;
        EXPECT_TRUE(owner.Attach(hList));
        EXPECT_FALSE(owner.Attach(hList));
        EXPECT_EQ(CImageList::FromHandle(hList), &owner);
    }
    EXPECT_EQ(ImageList_GetImageCount(hList), 0) << "destroyed with its owner";
    EXPECT_FALSE(list.DeleteImageList());
}

TEST_F(AfxCommonControls, CTreeCtrlBuildsWalksAndChangesItsItems)
{
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(0, 0, 280, 280), &parent, 100));

    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(u"Root");
    insert.item.lParam = 7;
    HTREEITEM hRoot = tree.InsertItem(&insert);
    ASSERT_NE(hRoot, nullptr);
    HTREEITEM hFolder = tree.InsertItem(u"Folder", 2, 3, hRoot);
    HTREEITEM hPage = tree.InsertItem(u"Page", hFolder);
    HTREEITEM hFirst =
        tree.InsertItem(TVIF_TEXT | TVIF_STATE, u"First", 0, 0, TVIS_BOLD, TVIS_BOLD, 0, hRoot, TVI_FIRST);
    const CString strLong(u'x', 300);
    HTREEITEM hLong = tree.InsertItem(strLong, hRoot, hFolder);
    EXPECT_EQ(tree.InsertItem(u"Orphan", reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(0x1234))), nullptr);
    EXPECT_EQ(tree.GetCount(), 5u);

    EXPECT_EQ(tree.GetRootItem(), hRoot);
    EXPECT_EQ(tree.GetChildItem(hRoot), hFirst);
    EXPECT_EQ(tree.GetNextSiblingItem(hFirst), hFolder);
    EXPECT_EQ(tree.GetNextSiblingItem(hFolder), hLong);
    EXPECT_EQ(tree.GetNextSiblingItem(hLong), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(hFolder), hFirst);
    EXPECT_EQ(tree.GetParentItem(hPage), hFolder);
    EXPECT_EQ(tree.GetParentItem(hRoot), nullptr);
    EXPECT_EQ(tree.GetNextItem(hFolder, TVGN_CHILD), hPage);

    EXPECT_EQ(U8(tree.GetItemText(hFolder)), "Folder");
    EXPECT_EQ(tree.GetItemText(hLong), strLong) << "a text longer than the first buffer";
    EXPECT_TRUE(tree.SetItemText(hPage, u"Renamed"));
    EXPECT_EQ(U8(tree.GetItemText(hPage)), "Renamed");
    EXPECT_EQ(tree.GetItemData(hRoot), 7u);
    EXPECT_TRUE(tree.SetItemData(hPage, 0xBEEF));
    EXPECT_EQ(tree.GetItemData(hPage), 0xBEEFu);
    int nImage = -1, nSelected = -1;
    EXPECT_TRUE(tree.GetItemImage(hFolder, nImage, nSelected));
    EXPECT_EQ(nImage, 2);
    EXPECT_EQ(nSelected, 3);
    EXPECT_EQ(tree.GetItemState(hFirst, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    EXPECT_TRUE(tree.SetItemState(hFirst, 0, TVIS_BOLD));
    EXPECT_EQ(tree.GetItemState(hFirst, TVIS_BOLD), 0u);

    EXPECT_TRUE(tree.ItemHasChildren(hFolder));
    EXPECT_FALSE(tree.ItemHasChildren(hPage));
    EXPECT_TRUE(tree.Expand(hRoot, TVE_EXPAND));
    EXPECT_TRUE(tree.Expand(hFolder, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(hFolder, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
    EXPECT_TRUE(tree.Expand(hFolder, TVE_COLLAPSE));
    EXPECT_EQ(tree.GetItemState(hFolder, TVIS_EXPANDED), 0u);

    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_TRUE(tree.SelectItem(hPage));
    EXPECT_EQ(tree.GetSelectedItem(), hPage);
    EXPECT_TRUE(tree.EnsureVisible(hPage));
    CRect rcItem;
    EXPECT_TRUE(tree.GetItemRect(hPage, &rcItem, TRUE));
    UINT nFlags = 0;
    EXPECT_EQ(tree.HitTest(rcItem.CenterPoint(), &nFlags), hPage);
    EXPECT_TRUE(nFlags & TVHT_ONITEMLABEL);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1));
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr) << "no list before";
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    EXPECT_EQ(tree.SetImageList(nullptr, TVSIL_NORMAL), &images);

    EXPECT_TRUE(tree.DeleteItem(hFolder));
    EXPECT_EQ(tree.GetCount(), 3u) << "the folder went with its page";
    EXPECT_EQ(U8(tree.GetItemText(hPage)), "") << "a deleted item has no text";
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(AfxCommonControls, CListCtrlKeepsColumnsItemsAndTheSelection)
{
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 380, 280),
                            &parent, 101));

    EXPECT_EQ(list.InsertColumn(0, u"Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, u"Date", LVCFMT_LEFT, 80, 1), 1);
    EXPECT_EQ(list.InsertColumn(2, u"Spare"), 2);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_TRUE(list.SetColumnWidth(1, 90));
    EXPECT_EQ(list.GetColumnWidth(1), 90);
    EXPECT_TRUE(list.DeleteColumn(2));
    EXPECT_FALSE(list.DeleteColumn(2));

    EXPECT_EQ(list.InsertItem(0, u"Birthday"), 0);
    EXPECT_EQ(list.InsertItem(1, u"Meeting"), 1);
    EXPECT_EQ(list.InsertItem(0, u"Review"), 0) << "inserted before the others";
    EXPECT_EQ(list.InsertItem(99, u"Last"), 3) << "an index past the end appends";
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_TRUE(list.SetItemText(1, 1, u"2024-06-01"));
    EXPECT_EQ(U8(list.GetItemText(1, 0)), "Birthday");
    EXPECT_EQ(U8(list.GetItemText(1, 1)), "2024-06-01");
    EXPECT_EQ(U8(list.GetItemText(9, 0)), "") << "no such item";
    const CString strLong(u'y', 500);
    EXPECT_TRUE(list.SetItemText(2, 1, strLong));
    EXPECT_EQ(list.GetItemText(2, 1), strLong) << "a text longer than the first buffer";
    WCHAR szShort[4] = {};
    EXPECT_EQ(list.GetItemText(1, 0, szShort, 4), 3);
    EXPECT_EQ(std::u16string(szShort), u"Bir");
    EXPECT_TRUE(list.SetItemData(3, 42));
    EXPECT_EQ(list.GetItemData(3), 42u);

    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED),
              static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    std::vector<int> selected;
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
    {
        selected.push_back(list.GetNextSelectedItem(pos));
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));
    EXPECT_EQ(list.GetSelectedCount(), 0u);

    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    EXPECT_TRUE(list.EnsureVisible(3, FALSE));
    EXPECT_FALSE(list.EnsureVisible(4, FALSE));
    list.SetRedraw(FALSE);
    EXPECT_TRUE(list.DeleteItem(0));
    list.SetRedraw(TRUE);
    EXPECT_EQ(U8(list.GetItemText(0, 0)), "Birthday");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}
} // namespace
