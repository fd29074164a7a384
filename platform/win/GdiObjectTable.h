// The table of GDI objects behind every GDI handle, with the object's kind. Internal to the platform layer:
// the painter and device contexts reach pixels through it. GDI objects belong to the user-interface thread;
// the table's lock only keeps its bookkeeping whole.
#pragma once

#include "platform/win/Gdi.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orvelle::win
{
class CGdiObject
{
public:
    explicit CGdiObject(DWORD dwKind) : m_dwKind(dwKind) {}
    virtual ~CGdiObject() = default;
    DWORD Kind() const { return m_dwKind; }

private:
    DWORD m_dwKind;
};

class CGdiBitmap : public CGdiObject
{
public:
    CGdiBitmap(LONG nWidth, LONG nHeight)
        : CGdiObject(OBJ_BITMAP), m_nWidth(nWidth), m_nHeight(nHeight),
          m_pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), 0)
    {
    }
    LONG m_nWidth;
    LONG m_nHeight;
    std::vector<DWORD> m_pixels; // 0x00RRGGBB, rows top-down
};

class CGdiObjectTable
{
public:
    static CGdiObjectTable& Instance();

    HGDIOBJ Add(std::unique_ptr<CGdiObject> pObject);
    // The object behind a handle when it is of that kind (0: any kind), else nullptr.
    CGdiObject* Get(HGDIOBJ hObject, DWORD dwKind = 0);
    bool Delete(HGDIOBJ hObject);
    size_t LiveCount();

private:
    std::mutex m_mutex;
    std::unordered_map<UINT_PTR, std::unique_ptr<CGdiObject>> m_objects;
    UINT_PTR m_nNext = 0x10000;
};

CGdiBitmap* GetBitmapObject(HBITMAP hBitmap);
} // namespace orvelle::win
