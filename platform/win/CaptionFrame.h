#pragma once
// Private to platform: the caption and frame the window system draws around
// a child window of style WS_CAPTION: a child frame inside an MDI client, or
// a captioned child standing free inside its parent (a floating map window).
// What only MDI child frames do is in MdiChildFrame.h.

#include "platform/core/Types.h"

class QMouseEvent;
class QPainter;
class QPoint;
class QRect;

namespace kvwin {

struct WndData;

// A child window with the caption style. The window system draws a caption
// on every such child; the property sheet and DS_CONTROL dialogs take the
// style off their pages when they create them, so a page, a dialog bar or a
// form placed inside another window never shows one.
bool HasCaptionFrame(const WndData* d);
// Draws the border and the caption (title, buttons) around the client.
void PaintCaptionFrame(WndData* d, QPainter& p);
// Where a point of the frame's widget lies: HTCLIENT inside the client,
// HTCAPTION on the caption, a button's code on it, HTLEFT ... HTBOTTOMRIGHT
// on a sizing border, HTBORDER on a fixed one.
int CaptionFrameHitTest(const WndData* d, const QPoint& at);
// The mouse on the caption and border: a drag moves the window (caption) or
// sizes it (border) within the limits of WM_GETMINMAXINFO; a press on a
// button sends its WM_SYSCOMMAND. An MDI child frame is activated first and
// maximised by a double click on its caption. True when the event was the
// frame's own.
bool CaptionFrameMouse(WndData* d, QMouseEvent* e);
// The window's system menu as a popup at a screen point; the choice comes
// back to the window as WM_SYSCOMMAND.
void ShowSystemMenu(HWND frame, int x, int y);
// A caption button's glyph (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE),
// on a frame's caption or on the main frame's menu bar.
void DrawCaptionGlyph(QPainter& p, const QRect& r, int hit, bool zoomed);

}  // namespace kvwin
