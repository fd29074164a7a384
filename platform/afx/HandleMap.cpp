#include "platform/afx/HandleMap.h"

#include <vector>

namespace orvelle::afx
{
namespace
{
std::vector<CHandleMapBase*>& Maps()
{
    thread_local std::vector<CHandleMapBase*> s_maps;
    return s_maps;
}
} // namespace

CHandleMapBase::CHandleMapBase()
{
    Maps().push_back(this);
}

CHandleMapBase::~CHandleMapBase()
{
    std::vector<CHandleMapBase*>& maps = Maps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
}

void DeleteTemporaryWrappers(int nDepth)
{
    for (CHandleMapBase* pMap : std::vector<CHandleMapBase*>(Maps()))
    {
        pMap->DeleteTemporaries(nDepth);
    }
}
} // namespace orvelle::afx
