#pragma once
// Private to platform: what a child frame inside an MDI client (a window of
// class "MDIClient") does beyond the caption and sizing border every
// captioned child has (CaptionFrame.h): activation, maximising through the
// client, and its buttons on the main frame's menu bar while maximised.

#include "platform/core/Types.h"

// Asks an MDI client to fit its scroll bars to its children again.
#define WM_MDICALCCHILDSCROLL 0x003F

namespace kvwin {

struct WndData;

bool IsMdiChildFrame(const WndData* d);
// Repaints the caption after activation moved.
void RefreshMdiChildFrame(HWND h);
// The default WM_SYSCOMMAND of an MDI child frame: maximising, restoring
// and the next window go through its MDI client. True when it was one.
bool MdiChildSysCommand(WndData* d, UINT cmd);
// Puts the buttons of a maximised child frame on the menu bar of the main
// frame (null: none), as the window system does (Menu.cpp).
void SetMenuBarChildButtons(HWND frame, HWND child);

}  // namespace kvwin
