/*
 * Keeps one process-wide window handle, null until set and stored unchecked.
 */
#include "document/MainWindowLink.h"

namespace {
HWND g_hMainWindow = nullptr;
}

void SetDocumentMainWindow(HWND hWnd) { g_hMainWindow = hWnd; }

HWND GetDocumentMainWindow() { return g_hMainWindow; }
