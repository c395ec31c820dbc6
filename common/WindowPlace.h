#pragma once
// A window's place as the program's profile keeps it under a section:
// "POSX", "POSY", "WIDTH" and "HEIGHT", after a prefix where one section
// keeps two windows. The resizable dialogs open where they were closed.

#include "platform/core/Types.h"

class CWnd;

// Moves the window to the kept place; FALSE, leaving it where it is, when
// none was kept (no width).
BOOL KvRestoreWindowPlace(CWnd& window, const wchar_t* section, const wchar_t* prefix = L"");
// Keeps the window's normal place (as it is when neither minimized nor
// maximized).
void KvSaveWindowPlace(const CWnd& window, const wchar_t* section, const wchar_t* prefix = L"");
