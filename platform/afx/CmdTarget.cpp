#include "platform/afx/CmdTarget.h"

#include "platform/user/UserMessages.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace
{
const AFX_MSGMAP_ENTRY s_noEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP s_rootMap = {nullptr, &s_noEntries[0]};

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT nMessage, UINT nCode, UINT nID)
{
    if (entry.pnRegisteredMessage)
    {
        return *entry.pnRegisteredMessage == nMessage && nMessage != 0;
    }
    return entry.nMessage == nMessage && entry.nCode == nCode && nID >= entry.nID && nID <= entry.nLastID;
}
} // namespace

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &s_rootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnDispatch; ++pEntry)
        {
            if (Matches(*pEntry, nMessage, nCode, nID))
            {
                return pEntry;
            }
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMessage = HIWORD(static_cast<DWORD>(nCode));
    if (nMessage == 0)
    {
        nMessage = WM_COMMAND;
    }
    const AFX_MSGMAP_ENTRY* pEntry =
        FindMessageEntry(nMessage, LOWORD(static_cast<DWORD>(nCode)), static_cast<WORD>(nID));
    if (!pEntry)
    {
        return FALSE;
    }
    if (pHandlerInfo)
    {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = pEntry;
        return TRUE;
    }
    AFX_MSGCALL call{nMessage, 0, 0, 0, nID, pExtra, 0};
    return pEntry->pfnDispatch(this, call);
}
