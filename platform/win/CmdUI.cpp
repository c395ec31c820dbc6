/*
 * Applies what a command's update handler decides about an item: the setters record each value
 * and, when m_pOther is set, pass it on to that control. DoUpdate starts the round by sending the
 * update through the target.
 */
#include "platform/win/CmdUI.h"

#include "platform/win/CmdTarget.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_nEnabled = bOn ? 1 : 0;
    m_bEnableChanged = TRUE;
    if (m_pOther != nullptr) {
        // A control that loses the enabled state hands on its focus first.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
            m_pOther->GetParent()->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        m_pOther->EnableWindow(bOn);
    }
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nChecked = nCheck;
    if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) != 0)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText)
{
    m_bTextSet = TRUE;
    // A null text is kept as an empty string.
    m_strText = lpszText != nullptr ? lpszText : L"";
    if (m_pOther != nullptr)
        m_pOther->SetWindowText(m_strText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || pTarget == nullptr)
        return TRUE;
    // Cleared first, so a TRUE below can only come from an Enable call during this update.
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        // With no update handler, the item follows whether a command handler exists.
        const BOOL hasCommand = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasCommand);
    }
    return handled;
}
