#pragma once
// The application's main window as the document core sees it. Pages send
// their notices to it; the frame registers itself when it is created and
// unregisters when it is destroyed. Without a main window (a batch run, a
// test) notices go nowhere.

#include "platform/core/Types.h"

void SetDocumentMainWindow(HWND hWnd);
HWND GetDocumentMainWindow();
