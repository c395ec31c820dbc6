#pragma once
// The mouse of a user, done by code: an event at a client point of a window
// goes through the toolkit and the same translation as the person's mouse,
// so capture, key states and the message handlers see what they would.

#include "platform/win/WinStructs.h"

// message: WM_MOUSEMOVE, WM_LBUTTONDOWN/UP/DBLCLK, the R and M buttons'
// ones, or WM_MOUSEWHEEL (wheelDelta, in WHEEL_DELTA steps). keys: the MK_
// flags held during the event (buttons down, MK_SHIFT, MK_CONTROL); Shift and
// Control also read as held through GetKeyState. While a window has the
// capture, the event goes to it, at the same screen point. FALSE for a
// window without a toolkit widget.
BOOL KvUserMouse(HWND hWnd, UINT message, POINT client, UINT keys, int wheelDelta = 0);

// The open drop-down list of a combo box, as the person's mouse meets it:
// the item's rectangle on the screen, or FALSE when the list is not open or
// has no such item.
BOOL KvComboDropItemRect(HWND combo, int index, RECT* screen);
// The open drop-down list of a combo box on the screen, its frame
// included; FALSE when the list is not open.
BOOL KvComboDropListRect(HWND combo, RECT* screen);
// The mouse moved onto item index of the combo's open list and clicked
// there, through the toolkit's list; FALSE when the list is not open or has
// no such item.
BOOL KvUserClickComboDropItem(HWND combo, int index);
