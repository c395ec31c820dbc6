#pragma once
// CCmdUI: the state a command's update handler sets for the item that shows
// it (menu item, tool-bar button, dialog control). This base records the
// state and, for a dialog control, applies it to the control.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CWnd* m_pOther = nullptr;   // a control, when the item is one
    CMenu* m_pMenu = nullptr;     // the popup, when the item is a menu item (m_nIndex: its position)
    CMenu* m_pSubMenu = nullptr;  // the item's own popup, when it opens one
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    // What the handler set; -1 when it set nothing.
    int m_nEnabled = -1;
    int m_nChecked = -1;
    BOOL m_bTextSet = FALSE;
    CString m_strText;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through the target; TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Runs the update handlers of a popup's items through target, as a frame
// does when the popup opens (WM_INITMENUPOPUP) and a dialog with a menu bar
// does on idle: each command item is enabled, checked or relabelled by its
// handler; an item without one is greyed when bDisableIfNoHndler says so and
// no command handler exists. Separators, popups and system commands stay.
void KvUpdateMenuItems(CCmdTarget* pTarget, HMENU hPopup, BOOL bDisableIfNoHndler = TRUE);
