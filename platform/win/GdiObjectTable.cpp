#include "platform/win/GdiObjectTable.h"

namespace orvelle::win
{
CGdiObjectTable& CGdiObjectTable::Instance()
{
    // Never destroyed: modules may delete their objects while the process ends.
    static auto* s_pTable = new CGdiObjectTable;
    return *s_pTable;
}

HGDIOBJ CGdiObjectTable::Add(std::unique_ptr<CGdiObject> pObject)
{
    std::lock_guard lock(m_mutex);
    // Handles are never reused, so a stale handle finds nothing instead of another object.
    UINT_PTR nHandle = m_nNext;
    m_nNext += 4;
    m_objects.emplace(nHandle, std::move(pObject));
    return reinterpret_cast<HGDIOBJ>(nHandle);
}

CGdiObject* CGdiObjectTable::Get(HGDIOBJ hObject, DWORD dwKind)
{
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
    if (it == m_objects.end() || (dwKind != 0 && it->second->Kind() != dwKind))
    {
        return nullptr;
    }
    return it->second.get();
}

bool CGdiObjectTable::Delete(HGDIOBJ hObject)
{
    std::unique_ptr<CGdiObject> pObject;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_objects.find(reinterpret_cast<UINT_PTR>(hObject));
        if (it == m_objects.end())
        {
            return false;
        }
        pObject = std::move(it->second);
        m_objects.erase(it);
    }
    return true;
}

size_t CGdiObjectTable::LiveCount()
{
    std::lock_guard lock(m_mutex);
    return m_objects.size();
}

CGdiBitmap* GetBitmapObject(HBITMAP hBitmap)
{
    return static_cast<CGdiBitmap*>(CGdiObjectTable::Instance().Get(hBitmap, OBJ_BITMAP));
}
} // namespace orvelle::win
