// The framework's maps from handles to the C++ objects that wrap them, one per thread: objects that attached
// a handle, and temporary wrappers that FromHandle makes for handles nobody attached. Temporary wrappers live
// until DeleteTemporaries (the framework's idle time, or CGdiObject::DeleteTempMap); they never own their
// handle. Internal to the afx layer.
#pragma once

#include <memory>
#include <unordered_map>

namespace orvelle::afx
{
template <class TObject> class CHandleMap
{
public:
    // A handle that another object attached first stays that object's: code that attaches a borrowed handle
    // for a moment does not take it from its owner.
    void SetPermanent(const void* hHandle, TObject* pObject) { m_permanent.emplace(hHandle, pObject); }
    void RemovePermanent(const void* hHandle, const TObject* pObject)
    {
        auto it = m_permanent.find(hHandle);
        if (it != m_permanent.end() && it->second == pObject)
        {
            m_permanent.erase(it);
        }
    }
    TObject* LookupPermanent(const void* hHandle) const
    {
        auto it = m_permanent.find(hHandle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // The wrapper of a handle: the attached object, or a temporary one made by makeTemporary().
    template <class TMake> TObject* FromHandle(const void* hHandle, TMake makeTemporary)
    {
        if (!hHandle)
        {
            return nullptr;
        }
        if (TObject* pObject = LookupPermanent(hHandle))
        {
            return pObject;
        }
        auto it = m_temporary.find(hHandle);
        if (it == m_temporary.end())
        {
            it = m_temporary.emplace(hHandle, makeTemporary()).first;
        }
        return it->second.get();
    }
    // Drops the temporary wrappers; each is first released from its handle by release(object).
    template <class TRelease> void DeleteTemporaries(TRelease release)
    {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [hHandle, pObject] : temporary)
        {
            release(*pObject);
        }
    }

private:
    std::unordered_map<const void*, TObject*> m_permanent;
    std::unordered_map<const void*, std::unique_ptr<TObject>> m_temporary;
};
} // namespace orvelle::afx
