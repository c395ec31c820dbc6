/*
 * Wraps a progress bar window: after Create, each call sends one PBM_ message, and the class
 * itself stores no range, position or step.
 */
#pragma once
// CProgressCtrl: a bar filled from a position within a range.

#include "platform/win/Wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both limits share one LPARAM as 16-bit halves, so 40000 needs SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // A negative n wraps in the unsigned WPARAM; the receiver must cast it back to int.
    int OffsetPos(int n) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(n))); }
    int SetStep(int n) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(n))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};
