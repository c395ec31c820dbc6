/*
 * Carries the state of a command from its handler to the menu item or control that shows it.
 * KvUpdateMenuItems aims one CCmdUI at the items of a popup in turn, and DoUpdate sends it along
 * the target's command route, where a handler may call Enable, SetCheck or SetText. These write to
 * the menu when m_pMenu is set and otherwise to m_pOther.
 */
#include "platform/win/CmdUI.h"

#include "platform/win/CmdTarget.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_nEnabled = bOn ? 1 : 0;
    // Set even if the state stays the same, so that DoUpdate does not replace the handler's choice
    // with its own.
    m_bEnableChanged = TRUE;
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
        return;
    }
    if (m_pOther != nullptr) {
        // A control that loses the enabled state hands on its focus first.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
            m_pOther->GetParent()->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        m_pOther->EnableWindow(bOn);
    }
}

void CCmdUI::SetCheck(int nCheck)
{
    // A button receives the value unchanged, so 2 shows as indeterminate, while a menu item treats
    // any nonzero value as checked.
    m_nChecked = nCheck;
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) != 0)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText)
{
    m_bTextSet = TRUE;
    m_strText = lpszText != nullptr ? lpszText : L"";
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr) {
            // Same command, same state: only the label changes.
            const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
            // ModifyMenu replaces the item's flags along with its text, so without the saved state
            // a checked or greyed item would lose its mark.
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, m_strText);
        }
        return;
    }
    if (m_pOther != nullptr)
        m_pOther->SetWindowText(m_strText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || pTarget == nullptr)
        return TRUE;
    // The same object serves many items, so a flag left from the previous one would suppress the
    // default below.
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // A handler that leaves the enabled state alone gets the state of the
    // command itself: enabled when someone on the route takes it.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        // Passing a handler info makes OnCmdMsg look the command up without running it.
        const BOOL hasCommand = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(hasCommand);
    }
    return handled;
}

void KvUpdateMenuItems(CCmdTarget* pTarget, HMENU hPopup, BOOL bDisableIfNoHndler)
{
    CMenu* menu = CMenu::FromHandle(hPopup);
    if (menu == nullptr || pTarget == nullptr)
        return;
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndexMax = menu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = menu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1) || state.m_nID >= 0xF000)
            continue;  // separator, popup, system command
        state.m_pSubMenu = nullptr;
        // -1 stands for a state no handler has set for this item.
        state.m_nEnabled = state.m_nChecked = -1;
        state.m_bTextSet = FALSE;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        // A handler may have added or removed items.
        const UINT count = menu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // If a handler removes its own item at index 4 of 6, the index drops to 3 and the
            // loop's increment returns to 4, where the next item now lies.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count && menu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}
