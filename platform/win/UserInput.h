#pragma once
// What a user does to controls, done by code: the scripted user of tests
// drives dialogs with these. Each acts like the person would, so the
// control changes and its notifications reach the parent (and through
// reflection the control) exactly as from the mouse or keyboard.

#include "platform/win/WinStructs.h"

// A click on a button (check boxes and radio buttons change first).
BOOL KvUserClick(HWND hWnd);
// Types a text into an edit or an editable combo box (focus first).
BOOL KvUserSetText(HWND hWnd, LPCWSTR text);
// Picks an item of a combo or list box (CBN_SELCHANGE / LBN_SELCHANGE).
BOOL KvUserSelect(HWND hWnd, int index);
// Sets a check box or radio button to a state by clicking it when needed.
BOOL KvUserSetCheck(HWND hWnd, int state);
// A key press and release on the window, through the pumps and
// PreTranslateMessage (Enter, Escape, Tab in dialogs).
BOOL KvUserKey(HWND hWnd, UINT vk);
// Holds or releases a key for GetKeyState/GetAsyncKeyState (Shift while
// clicking, say).
void KvUserSetKeyDown(UINT vk, BOOL down);
