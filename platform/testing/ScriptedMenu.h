#pragma once
// The scripted user's hand on a window's menu bar: opens a popup of the bar
// and rests the pointer on one of its items, as the user would (the owner
// hears WM_INITMENUPOPUP, then WM_MENUSELECT), and closes it again.

#include "platform/win/WinStructs.h"

#include <vector>

// Opens popup `popup` (position on the bar) and highlights its item at
// position `item`; FALSE when the window has no such bar, popup or item.
BOOL KvScriptedMenuHighlight(HWND window, int popup, int item);
// Closes the popups of the window's menu bar that are open.
void KvScriptedMenuClose(HWND window);
// Opens the bar's popup that holds `command`, and the nested popups on the
// way to it (their owner hears WM_INITMENUPOPUP, so the update handlers grey
// or enable the items) and clicks the item; the command arrives posted, as from the user's click.
// FALSE when no popup of the bar holds the command or its item is grey.
BOOL KvScriptedMenuChoose(HWND window, UINT command);
// Opens popup `popup` of the window's menu bar, writes the popup as the
// screen shows it to a PNG file at `path` and closes it again; FALSE when
// there is no such popup or the file cannot be written.
BOOL KvScriptedMenuPicture(HWND window, int popup, const char* path);
// Writes the window with its child controls, as the screen shows it, to a
// PNG file at `path`; FALSE when there is no such window or the file cannot
// be written.
BOOL KvScriptedWindowPicture(HWND window, const char* path);
// The window as the screen shows it (a child's border or caption and a
// control's own painting included; of a list, its items' area), row by row;
// FALSE when there is no such window.
BOOL KvScriptedWindowPixels(HWND window, std::vector<COLORREF>& pixels, int& width, int& height);
// Item index of a combo box's open drop-down list as the screen shows it,
// row by row; FALSE when the list is not open or has no such item.
BOOL KvScriptedComboItemPixels(HWND combo, int index, std::vector<COLORREF>& pixels, int& width, int& height);
