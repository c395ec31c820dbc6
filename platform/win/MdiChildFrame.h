#pragma once
// Private to platform: the non-client part of a child frame inside an MDI
// client (a window of class "MDIClient"): its caption and sizing border,
// which the window system draws for such children.

#include "platform/core/Types.h"

class QMargins;
class QMouseEvent;
class QPainter;
class QPoint;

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

}  // namespace kvwin
