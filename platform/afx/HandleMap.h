// The framework's maps from handles to the C++ objects that wrap them, one per thread: objects that attached
// a handle, and temporary wrappers that FromHandle makes for handles nobody attached. Temporary wrappers
// never own their handle. Each one remembers how deep in the framework's window procedures the thread was
// when it was last handed out; a message loop that takes its next message drops the wrappers handed out
// deeper than it runs (the handlers that asked for them have returned), and DeleteTempMap drops them all.
// Internal to the afx layer.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace orvelle::afx
{
// How many calls of the framework's window procedure are running on this thread.
int MessageDepth();

class CHandleMapBase
{
public:
    CHandleMapBase();
    virtual ~CHandleMapBase();
    CHandleMapBase(const CHandleMapBase&) = delete;
    CHandleMapBase& operator=(const CHandleMapBase&) = delete;

    // Drops the temporary wrappers last handed out deeper than nDepth (all of them for -1).
    virtual void DeleteTemporaries(int nDepth) = 0;
};

// DeleteTemporaries(nDepth) of every map of this thread.
void DeleteTemporaryWrappers(int nDepth);

template <class TObject> class CHandleMap : public CHandleMapBase
{
public:
    // pfnRelease takes a temporary wrapper off its handle before it is deleted.
    typedef void (*RELEASE)(TObject& object);
    explicit CHandleMap(RELEASE pfnRelease) : m_pfnRelease(pfnRelease) {}
    ~CHandleMap() override { DeleteTemporaries(-1); }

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
    size_t TemporaryCount() const { return m_temporary.size(); }
    TObject* LookupTemporary(const void* hHandle) const
    {
        auto it = m_temporary.find(hHandle);
        return it == m_temporary.end() ? nullptr : it->second.pObject.get();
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
        const int nDepth = MessageDepth();
        auto it = m_temporary.find(hHandle);
        if (it == m_temporary.end())
        {
            it = m_temporary.emplace(hHandle, Temporary{makeTemporary(), nDepth}).first;
        }
        else
        {
            it->second.nDepth = std::min(it->second.nDepth, nDepth);
        }
        return it->second.pObject.get();
    }
    void DeleteTemporaries(int nDepth) override
    {
        if (m_temporary.empty())
        {
            return;
        }
        // Releasing a wrapper may hand out others; those wait for the next round.
        std::unordered_map<const void*, Temporary> dropped;
        for (auto it = m_temporary.begin(); it != m_temporary.end();)
        {
            if (nDepth < 0 || it->second.nDepth > nDepth)
            {
                dropped.insert(m_temporary.extract(it++));
            }
            else
            {
                ++it;
            }
        }
        for (auto& [hHandle, temporary] : dropped)
        {
            m_pfnRelease(*temporary.pObject);
        }
    }

private:
    struct Temporary
    {
        std::unique_ptr<TObject> pObject;
        int nDepth;
    };

    RELEASE m_pfnRelease;
    std::unordered_map<const void*, TObject*> m_permanent;
    std::unordered_map<const void*, Temporary> m_temporary;
};
} // namespace orvelle::afx
