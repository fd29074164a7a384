#include "platform/afx/ImageList.h"

#include "platform/afx/Bitmap.h"
#include "platform/afx/DC.h"
#include "platform/afx/HandleMap.h"

#include <memory>

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace
{
orvelle::afx::CHandleMap<CImageList>& Map()
{
    thread_local orvelle::afx::CHandleMap<CImageList> s_map([](CImageList& list)
                                                            { list.m_hImageList = nullptr; });
    return s_map;
}
} // namespace

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList()
{
    DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    return Map().FromHandle(hImageList,
                            [hImageList]
                            {
                                auto pList = std::make_unique<CImageList>();
                                pList->m_hImageList = hImageList;
                                return pList;
                            });
}

CImageList* CImageList::FromHandlePermanent(HIMAGELIST hImageList)
{
    return Map().LookupPermanent(hImageList);
}

void CImageList::DeleteTempMap()
{
    Map().DeleteTemporaries(-1);
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList || m_hImageList)
    {
        return FALSE;
    }
    m_hImageList = hImageList;
    Map().SetPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hImageList = m_hImageList;
    if (hImageList)
    {
        Map().RemovePermanent(hImageList, this);
    }
    m_hImageList = nullptr;
    return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
    {
        return FALSE;
    }
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
    {
        return FALSE;
    }
    return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

int CImageList::Add(HICON hIcon)
{
    return ImageList_AddIcon(m_hImageList, hIcon);
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (!pbmImage)
    {
        return -1;
    }
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         pbmMask ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

BOOL CImageList::Remove(int nImage)
{
    return ImageList_Remove(m_hImageList, nImage);
}

int CImageList::Replace(int nImage, HICON hIcon)
{
    // -1 would append, which Replace never does.
    if (nImage < 0)
    {
        return -1;
    }
    return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon);
}

HICON CImageList::ExtractIcon(int nImage)
{
    return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ImageList_SetBkColor(m_hImageList, cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(m_hImageList);
}
