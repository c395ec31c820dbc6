#pragma once
// CScriptedMouse: the mouse of headless tests. Each call is one event at a
// client point of the window, delivered as the user's mouse would be (the
// program's OnLButtonDown, OnMouseMove ... get the point and the MK_ flags;
// the capture redirects). The pointer moves to each event's point, so the
// program finds it there (GetCursorPos), offscreen too. Buttons pressed stay
// held until released; keys held with HoldKeys go with every event.
//
//   CScriptedMouse mouse(view);
//   mouse.HoldKeys(MK_SHIFT);
//   mouse.Drag(CPoint(10, 10), CPoint(80, 40));   // down, moves, up
//   CScriptedUser::Pump();

#include "platform/core/Point.h"
#include "platform/win/WinStructs.h"

class CWnd;

class CScriptedMouse {
public:
    explicit CScriptedMouse(HWND target);
    explicit CScriptedMouse(CWnd* target);

    // MK_SHIFT and MK_CONTROL, held from now on (0: none).
    void HoldKeys(UINT keys) { m_keys = keys & (MK_SHIFT | MK_CONTROL); }
    void Move(CPoint p);
    // button: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON.
    void Down(CPoint p, UINT button = MK_LBUTTON);
    void Up(CPoint p, UINT button = MK_LBUTTON);
    void Click(CPoint p, UINT button = MK_LBUTTON);
    // A quick click as the window system brings it: the press and the
    // release wait together in the toolkit's queue for the window under the
    // pointer and reach the program when it next takes events (whatever
    // capture the press takes, the release was made before it).
    void PostClick(CPoint p, UINT button = MK_LBUTTON);
    void DoubleClick(CPoint p, UINT button = MK_LBUTTON);
    // Down at from, moves in equal steps, up at to.
    void Drag(CPoint from, CPoint to, int steps = 4, UINT button = MK_LBUTTON);
    // delta in WHEEL_DELTA (120) units per notch; negative turns towards the user.
    void Wheel(CPoint p, int delta);

    CPoint Position() const { return m_at; }
    UINT ButtonsHeld() const { return m_buttons; }

private:
    void Send(UINT message, CPoint p, int wheel = 0);
    HWND m_hwnd = nullptr;
    UINT m_buttons = 0;
    UINT m_keys = 0;
    CPoint m_at;
};
