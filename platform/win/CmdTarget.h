#pragma once
// CCmdTarget: an object with a message map that commands are routed to.

#include "platform/core/Object.h"
#include "platform/win/MsgMap.h"

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The extra data of a routed notification (nCode = MAKELONG(code, WM_NOTIFY)).
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks the command up in this object's message map (WM_COMMAND channel
    // only). nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI, a control code, or
    // MAKELONG(code, WM_NOTIFY) for notifications (pExtra: AFX_NOTIFY*).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while a long command runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Marks the object as one other programs may drive. There is no object
    // model to offer them here: no methods or properties are published, the
    // mark is only kept.
    void EnableAutomation() { m_bAutomationEnabled = TRUE; }
    BOOL IsAutomationEnabled() const { return m_bAutomationEnabled; }

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Calls a WM_COMMAND-channel entry with its signature; FALSE when the
    // handler declined (the _EX forms).
    BOOL DispatchCmdEntry(const AFX_MSGMAP_ENTRY* entry, UINT nID, int nCode, void* pExtra);

private:
    BOOL m_bAutomationEnabled = FALSE;
};
