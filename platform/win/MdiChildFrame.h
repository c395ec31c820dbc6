#pragma once
// Private to platform: the non-client part of a child frame inside an MDI
// client (a window of class "MDIClient"): its caption and sizing border,
// which the window system draws for such children.

#include "platform/core/Types.h"

class QMargins;
class QMouseEvent;
class QPainter;
class QPoint;
class QRect;

// Asks an MDI client to fit its scroll bars to its children again.
#define WM_MDICALCCHILDSCROLL 0x003F

namespace kvwin {

struct WndData;

bool IsMdiChildFrame(const WndData* d);
// Border and caption of such a frame.
QMargins MdiChildFrameInsets(const WndData* d);
// Draws the border and the caption (title, active or not) around the client.
void PaintMdiChildFrame(WndData* d, QPainter& p);
// Repaints the caption after activation moved.
void RefreshMdiChildFrame(HWND h);
// Where a point of the frame's widget lies: HTCLIENT inside the client,
// HTCAPTION on the caption, HTLEFT ... HTBOTTOMRIGHT on the border.
int MdiChildFrameHitTest(const WndData* d, const QPoint& at);
// The mouse on the caption and border: a press activates the frame, a drag
// moves it (caption) or sizes it (border), a double click on the caption
// maximises or restores it. True when the event was the frame's own.
bool MdiChildFrameMouse(WndData* d, QMouseEvent* e);
// The frame's system menu as a popup at a screen point; the choice comes
// back to the frame as WM_SYSCOMMAND.
void ShowSystemMenu(HWND frame, int x, int y);
// A caption button's glyph (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE),
// on a frame's caption or on the main frame's menu bar.
void DrawCaptionGlyph(QPainter& p, const QRect& r, int hit, bool zoomed);
// The default WM_SYSCOMMAND of an MDI child frame: maximising, restoring
// and the next window go through its MDI client. True when it was one.
bool MdiChildSysCommand(WndData* d, UINT cmd);
// Puts the buttons of a maximised child frame on the menu bar of the main
// frame (null: none), as the window system does (Menu.cpp).
void SetMenuBarChildButtons(HWND frame, HWND child);

}  // namespace kvwin
