// The table of GDI objects behind every GDI handle, with the object's kind and the bookkeeping of Windows'
// ownership rules: stock objects that deleting leaves alone, and objects in use by device contexts whose
// deletion waits until the last use ends. Internal to the platform layer. GDI objects belong to the
// user-interface thread; the table's lock only keeps its bookkeeping whole.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orvelle::gdi
{
class GdiObject
{
public:
    explicit GdiObject(DWORD dwKind) : m_dwKind(dwKind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    DWORD Kind() const { return m_dwKind; }
    bool IsStock() const { return m_bStock; }

private:
    friend class GdiObjectTable;
    DWORD m_dwKind;
    bool m_bStock = false;
    int m_nUses = 0;
    bool m_bDeletePending = false;
};

// Pixels as Qt's RGB32 format keeps them: 0xFFRRGGBB, rows top-down. The high byte is always 0xFF inside and
// reads as 0 through GetBitmapBits and GetPixel, as a 32-bit device bitmap on Windows.
class BitmapObject : public GdiObject
{
public:
    BitmapObject(LONG nWidth, LONG nHeight)
        : GdiObject(OBJ_BITMAP), m_nWidth(nWidth), m_nHeight(nHeight),
          m_pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0xFF000000u)
    {
    }
    LONG m_nWidth;
    LONG m_nHeight;
    std::vector<DWORD> m_pixels;
    HDC m_hSelectedInto = nullptr; // a bitmap is selected into one memory device context at a time
};

class GdiObjectTable
{
public:
    static GdiObjectTable& Instance();

    HGDIOBJ Add(std::unique_ptr<GdiObject> pObject);
    // A stock object: DeleteObject leaves it alone, and it is not counted as live.
    HGDIOBJ AddStock(std::unique_ptr<GdiObject> pObject);
    // The object behind a handle when it is of that kind (0: any kind), else nullptr.
    GdiObject* Get(HGDIOBJ hObject, DWORD dwKind = 0);
    template <class T> T* GetAs(HGDIOBJ hObject, DWORD dwKind)
    {
        return static_cast<T*>(Get(hObject, dwKind));
    }

    enum class DeleteResult
    {
        Deleted,
        Deferred, // in use: goes when its last use ends
        Stock,    // never deleted
        NotFound,
    };
    DeleteResult Delete(HGDIOBJ hObject);
    // A device context (or a state it saved) holds the object; an object whose deletion was asked for goes
    // when its last use ends.
    void AddUse(HGDIOBJ hObject);
    void ReleaseUse(HGDIOBJ hObject);
    size_t LiveCount();

private:
    HGDIOBJ Insert(std::unique_ptr<GdiObject> pObject, bool bStock);

    std::mutex m_mutex;
    std::unordered_map<UINT_PTR, std::unique_ptr<GdiObject>> m_objects;
    size_t m_nStock = 0;
    UINT_PTR m_nNext = 0x10000;
};

BitmapObject* GetBitmapObject(HBITMAP hBitmap);
} // namespace orvelle::gdi
