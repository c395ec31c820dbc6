/*
 * Routes commands, command-UI updates and notifications to member functions listed in message
 * maps. OnCmdMsg splits the incoming code into a channel and a code, then climbs from the object's
 * own map through its base maps to the first entry that fits. That entry is either reported to a
 * caller that passed a handler info, or called by DispatchCmdEntry in the form its signature tag
 * names.
 */
#include "platform/win/CmdTarget.h"

#include "platform/win/CmdUI.h"
#include "platform/win/WaitCursor.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The lone AfxSig_end entry stops the scan in OnCmdMsg, and the null base getter in the map
    // ends the climb.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchCmdEntry(const AFX_MSGMAP_ENTRY* e, UINT nID, int nCode, void* pExtra)
{
    // The tag must agree with the handler's real type, since it alone decides which pointer type
    // the call goes through.
    switch (e->nSig) {
    case AfxSig_vv:
        (this->*e->fn.pfn)();
        return TRUE;
    case AfxSig_bv:
        return (this->*e->fn.pfn_bv)();
    case AfxSig_vw:
        (this->*e->fn.pfn_vw)(nID);
        return TRUE;
    case AfxSig_bw:
        return (this->*e->fn.pfn_bw)(nID);
    case AfxSig_cmdui: {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        // Cleared before the call, so an update counts as handled unless the handler sets the flag
        // again.
        ui->m_bContinueRouting = FALSE;
        (this->*e->fn.pfn_cmdui)(ui);
        return !ui->m_bContinueRouting;
    }
    case AfxSig_cmduiw: {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        ui->m_bContinueRouting = FALSE;
        (this->*e->fn.pfn_cmduiw)(ui, nID);
        return !ui->m_bContinueRouting;
    }
    case AfxSig_vNMHDRpl: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        (this->*e->fn.pfn_vNMHDRpl)(n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSig_bNMHDRpl: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        return (this->*e->fn.pfn_bNMHDRpl)(n->pNMHDR, n->pResult);
    }
    case AfxSig_vwNMHDRpl: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        (this->*e->fn.pfn_vwNMHDRpl)(nID, n->pNMHDR, n->pResult);
        return TRUE;
    }
    default:
        (void)nCode;
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands and control codes live in the WM_COMMAND channel;
    // notifications come as MAKELONG(code, WM_NOTIFY).
    UINT msg = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) && HIWORD(static_cast<UINT>(nCode)) == WM_NOTIFY) {
        msg = WM_NOTIFY;
        // For example, MAKELONG(5, WM_NOTIFY) becomes message WM_NOTIFY with code 5.
        code = LOWORD(static_cast<UINT>(nCode));
    } else if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        code = LOWORD(static_cast<UINT>(nCode));
    }
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != msg || nID < e->nID || nID > e->nLastID)
                continue;
            // Notification codes can be negative: NM_CLICK, -2, arrives as 0xFFFE, so the entry's
            // code is cut to 16 bits as well. The update code keeps its full width on both sides.
            const UINT entryCode = msg == WM_NOTIFY || e->nCode == CN_UPDATE_COMMAND_UI ? (msg == WM_NOTIFY ? LOWORD(e->nCode) : e->nCode)
                                                                                        : LOWORD(e->nCode);
            if (entryCode != code)
                continue;
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                // A query only: the handler is not run, and its pointer is stored as the plain pfn
                // type whatever nSig says.
                pHandlerInfo->pmf = e->fn.pfn;
                return TRUE;
            }
            // The first match ends the search even if its handler returns FALSE; base maps are not
            // tried after it.
            return DispatchCmdEntry(e, nID, nCode, pExtra);
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor() { CWaitCursor::Begin(); }
void CCmdTarget::EndWaitCursor() { CWaitCursor::End(); }
void CCmdTarget::RestoreWaitCursor() { CWaitCursor::RestoreAll(); }
