#pragma once
// CLockBar: a hook on a docked tool bar. Locked, the bar has no gripper and
// a press on its background (on no button) is swallowed, so the bar cannot
// be dragged away; its buttons work as usual.

#include "platform/win/SubclassWnd.h"

class CToolBar;

class CLockBar : public CSubclassWnd {
public:
    CLockBar();
    ~CLockBar() override;

    BOOL Attach(CToolBar* bar);
    void SetLock(BOOL lock);
    BOOL IsLocked() const { return m_bLock; }
    CToolBar* GetBar() const { return m_pBar; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    BOOL m_bLock = FALSE;
    CToolBar* m_pBar = nullptr;
};
