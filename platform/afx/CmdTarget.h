// The framework's command target and its message maps.
//
// A class that handles messages declares a map in its header and fills it in its .cpp:
//
//     class CPicker : public CButton { ... DECLARE_MESSAGE_MAP() };
//     BEGIN_MESSAGE_MAP(CPicker, CButton)
//         ON_WM_CREATE()
//         ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
//     END_MESSAGE_MAP()
//
// Every entry is bound to its handler when the map is compiled: the handler must have exactly the signature
// the entry's macro names (see MessageMap.h), so a wrong one fails to compile. A message is looked up in the
// class's own map first, then in its base class's map, and so on; the first entry that matches handles it.
#pragma once

#include "platform/base/Object.h"
#include "platform/win/WinTypes.h"

#include <type_traits>

class CCmdTarget;

// What one call of a handler is given and what it answers. Internal to the message maps.
struct AFX_MSGCALL
{
    UINT nMessage; // the window message (WM_REFLECT_BASE + the message for a reflected one)
    WPARAM wParam;
    LPARAM lParam;
    LRESULT lResult; // the window message's result
    UINT nID;        // commands and notifications: the control ID
    void* pExtra;    // notifications: the AFX_NOTIFY
    UINT nCtlType;   // WM_CTLCOLOR*: CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC
};

// Runs the entry's handler on pTarget (which is of the map's class); FALSE when the handler declined the
// message (an _EX handler returning FALSE, a reflected WM_CTLCOLOR* handler returning no brush).
typedef BOOL (*AFX_PMSGDISPATCH)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // a window message, WM_COMMAND or WM_NOTIFY, plus WM_REFLECT_BASE when reflected
    UINT nCode;    // commands and notifications: the notification code, in its low 16 bits
    UINT nID;      // commands and notifications: the first control ID
    UINT nLastID;  // and the last
    const UINT* pnRegisteredMessage; // ON_REGISTERED_MESSAGE: the variable holding the message's number
    AFX_PMSGDISPATCH pfnDispatch;    // nullptr ends the map
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What a WM_NOTIFY handler's entry receives through OnCmdMsg's pExtra.
struct NMHDR;
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// When given to OnCmdMsg, the entry that would handle the command is only looked up, not run.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// The codes of commands that come from no control.
#define CN_COMMAND 0
// Reflected messages: the control gets its own notification back as WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00
// The key under which the map keeps the WM_CTLCOLOR* handlers (the classic message number).
#define WM_CTLCOLOR 0x0019

class ORVELLE_EXPORT CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Runs the handler of a command or notification. nCode is the notification code in its low word and, in
    // its high word, the message it came with (0 or WM_COMMAND, WM_NOTIFY, or WM_REFLECT_BASE + either).
    // TRUE when an entry handled it (for an _EX entry: what its handler returned).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The entry of the maps (this class's first, then its bases') for a message, or nullptr.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        typedef theClass ThisClass;                                                                          \
        typedef baseClass TheBaseClass;                                                                      \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>,                                            \
                      "the base of a message map is a base class");                                          \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, nullptr, nullptr                                                                         \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }
