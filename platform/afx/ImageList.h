// The framework's image list (platform/comctl/ImageList.h): owns one HIMAGELIST and destroys it when
// destroyed, unless it was detached. FromHandle wraps a list nobody attached in a temporary object, which
// lives as long as the framework's other temporary wrappers and never destroys its list.
#pragma once

#include "platform/base/Object.h"
#include "platform/comctl/ImageList.h"
#include "platform/win/WinTypes.h"

class CBitmap;
class CDC;

class ORVELLE_EXPORT CImageList : public CObject
{
    DECLARE_DYNAMIC(CImageList)

public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    static CImageList* FromHandle(HIMAGELIST hImageList);
    static CImageList* FromHandlePermanent(HIMAGELIST hImageList);
    static void DeleteTempMap();

    // FALSE for a null handle or when this object holds a list already.
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();

    // Images of cx x cy (ILC_ flags); nInitial and nGrow only reserve room. FALSE when this object holds a
    // list already or the list cannot be made.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Destroys the list held (if any); FALSE when there was none.
    BOOL DeleteImageList();

    int GetImageCount() const;
    // The index of the image added, -1 on failure. The icon stays the caller's.
    int Add(HICON hIcon);
    // Each image's part of a bitmap as wide as one or more images; the mask (may be null) gives the
    // transparency. The index of the first image added, -1 on failure.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    // nImage -1 removes every image.
    BOOL Remove(int nImage);
    // Replaces image nImage by the icon (scaled to the list's size); returns its index, -1 on failure.
    int Replace(int nImage, HICON hIcon);
    // A new icon the caller destroys, or nullptr.
    HICON ExtractIcon(int nImage);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
};
