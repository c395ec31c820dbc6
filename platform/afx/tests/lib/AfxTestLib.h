#pragma once
// A shared library of the framework's tests: what it makes must be the same
// objects the executable sees.

#include "platform/win/Wnd.h"

class CWinApp;

// AfxGetApp() as the library sees it.
CWinApp* KvTestLibApp();
// A child window of a class defined in the library.
HWND KvTestLibCreateWindow(HWND parent, UINT id);
// The library's window object of that handle, as the library sees it.
CWnd* KvTestLibWindowObject(HWND h);
