#pragma once
// Private to platform: the non-client part of a plain window (border, edges,
// size box) and its standard scroll bars.

#include "platform/core/Types.h"

class QPainter;
class QScrollBar;
class QWidget;

namespace kvwin {

struct WndData;

// Border and edges of a child window, around its client area.
void PaintNonClient(WndData* d, QPainter& p);
// The corner between two shown scroll bars.
void PaintSizeBox(WndData* d, QPainter& p);
// Creates, places and fills the widgets of the window's WS_HSCROLL and
// WS_VSCROLL bars from its scroll information; hides those not shown.
void SyncWindowScrollBars(WndData* d);
// Turns the user's work on a bar widget into WM_HSCROLL/WM_VSCROLL with the
// Windows codes. bar: SB_HORZ or SB_VERT of the window owner, or SB_CTL for
// a scroll-bar control (sent to its parent).
// Keeps the bars above the window's children (a raised child would cover them).
void RaiseScrollBars(WndData* d);
void ConnectScrollBar(QScrollBar* s, HWND owner, int bar);
// A bar that shows kept pictures of its look while nothing hovers or presses it
// (windows/KeptScrollBar.h).
QScrollBar* NewScrollBar(bool vertical, QWidget* parent);

}  // namespace kvwin
