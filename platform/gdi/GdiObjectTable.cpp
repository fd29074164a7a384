#include "platform/gdi/GdiObjectTable.h"

namespace orvelle::gdi
{
GdiObjectTable& GdiObjectTable::Instance()
{
    // Never destroyed: modules may delete their objects while the process ends.
    static auto* s_pTable = new GdiObjectTable;
    return *s_pTable;
}

HGDIOBJ GdiObjectTable::Insert(std::unique_ptr<GdiObject> pObject, bool bStock)
{
    std::lock_guard lock(m_mutex);
    pObject->m_bStock = bStock;
    if (bStock)
    {
        ++m_nStock;
    }
    // Handles are never reused, so a stale handle finds nothing instead of another object.
    UINT_PTR nHandle = m_nNext;
    m_nNext += 4;
    m_objects.emplace(nHandle, std::move(pObject));
    return reinterpret_cast<HGDIOBJ>(nHandle);
}

HGDIOBJ GdiObjectTable::Add(std::unique_ptr<GdiObject> pObject)
{
    return Insert(std::move(pObject), false);
}

HGDIOBJ GdiObjectTable::AddStock(std::unique_ptr<GdiObject> pObject)
{
    return Insert(std::move(pObject), true);
}

GdiObject* GdiObjectTable::Get(HGDIOBJ hObject, DWORD dwKind)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
    if (it == m_objects.end() || (dwKind != 0 && it->second->Kind() != dwKind))
    {
        return nullptr;
    }
    return it->second.get();
}

GdiObjectTable::DeleteResult GdiObjectTable::Delete(HGDIOBJ hObject)
{
    // Destroyed outside the lock: a device context's destructor releases what it holds.
    std::unique_ptr<GdiObject> pObject;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
        if (it == m_objects.end())
        {
            return DeleteResult::NotFound;
        }
        if (it->second->m_bStock)
        {
            return DeleteResult::Stock;
        }
        if (it->second->m_nUses > 0)
        {
            it->second->m_bDeletePending = true;
            return DeleteResult::Deferred;
        }
        pObject = std::move(it->second);
        m_objects.erase(it);
    }
    return DeleteResult::Deleted;
}

void GdiObjectTable::AddUse(HGDIOBJ hObject)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
    if (it != m_objects.end())
    {
        ++it->second->m_nUses;
    }
}

void GdiObjectTable::ReleaseUse(HGDIOBJ hObject)
{
    std::unique_ptr<GdiObject> pObject;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
        if (it == m_objects.end() || it->second->m_nUses == 0)
        {
            return;
        }
        if (--it->second->m_nUses == 0 && it->second->m_bDeletePending)
        {
            pObject = std::move(it->second);
            m_objects.erase(it);
        }
    }
}

size_t GdiObjectTable::LiveCount()
{
    std::lock_guard lock(m_mutex);
    return m_objects.size() - m_nStock;
}

BitmapObject* GetBitmapObject(HBITMAP hBitmap)
{
    return GdiObjectTable::Instance().GetAs<BitmapObject>(hBitmap, OBJ_BITMAP);
}
} // namespace orvelle::gdi
