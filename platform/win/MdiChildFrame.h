#pragma once
// Private to platform: the non-client part of a child frame inside an MDI
// client (a window of class "MDIClient"): its caption and sizing border,
// which the window system draws for such children.

#include "platform/core/Types.h"

class QMargins;
class QPainter;

namespace kvwin {

struct WndData;

bool IsMdiChildFrame(const WndData* d);
// Border and caption of such a frame.
QMargins MdiChildFrameInsets(const WndData* d);
// Draws the border and the caption (title, active or not) around the client.
void PaintMdiChildFrame(WndData* d, QPainter& p);
// Repaints the caption after activation moved.
void RefreshMdiChildFrame(HWND h);

}  // namespace kvwin
