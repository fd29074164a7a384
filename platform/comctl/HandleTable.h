// Checked handles for the objects of the common controls (image lists, icons, tree items): a handle is a
// number handed out once, never again after its object went, so a stale or made-up handle finds nothing.
// Internal to the platform layer; the objects belong to the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace orvelle::comctl
{
template <class T>
class CHandleTable
{
public:
    // nBase keeps the handles of different tables apart, so that a handle of one kind is never taken for
    // another's.
    explicit CHandleTable(std::uintptr_t nBase) : m_nNext(nBase) {}

    template <class H>
    H Add(std::unique_ptr<T> pObject)
    {
        m_nNext += 4;
        m_objects.emplace(m_nNext, std::move(pObject));
        return reinterpret_cast<H>(m_nNext);
    }
    template <class H>
    T* Find(H handle) const
    {
        auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == m_objects.end() ? nullptr : it->second.get();
    }
    template <class H>
    std::unique_ptr<T> Remove(H handle)
    {
        auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == m_objects.end())
        {
            return nullptr;
        }
        std::unique_ptr<T> pObject = std::move(it->second);
        m_objects.erase(it);
        return pObject;
    }
    size_t Count() const { return m_objects.size(); }

private:
    std::uintptr_t m_nNext;
    std::unordered_map<std::uintptr_t, std::unique_ptr<T>> m_objects;
};
} // namespace orvelle::comctl
