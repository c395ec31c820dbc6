#pragma once
// The user's shortcut keys as menu texts ("Copy   \tCtrl+C"), a command's
// position in a menu, and the owner-drawn combo boxes that dialogs put over
// a placeholder control.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CCmdUI;
class CComboBox;
class CMenu;
class CWnd;

// The separator between a menu text and its shortcut: three blanks, a tab.
extern const wchar_t kShortcutSeparator[];

// The name of a virtual key: digits and letters as themselves, the keypad
// signs and F1..F24 by name; empty for other keys.
CString KeyCodeText(UINT key);
// "text" + separator + modifiers + key, the last two in brackets when asked;
// empty when the key has no name. Modifiers: 1 Shift, 2 Ctrl, 3 both.
CString MakeShortcutMenuText(const CString& text, UINT key, int modifiers, const CString& separator, BOOL bracket);
// Rewrites a menu item's text with the user's shortcut of its command; 1
// when it was rewritten.
int UpdateMenuShortcutText(CCmdUI* cmdUI);
// Position of the first item with the command, -1 when none.
int FindMenuItemPosition(CMenu* menu, UINT id);
// Creates an owner-drawn drop-down list over a placeholder control of a
// dialog; 1 when created.
int CreateComboOverControl(CComboBox& combo, CWnd* dialog, CWnd* placeholder);
// 1 when the window's font is one of the tall interface faces.
int IsUiFontFace(CWnd* window);
