#pragma once
// What the project bar asks of the main frame and the application, which lie
// above files/. The frame installs its own; the default reaches the main
// window by messages and opens nothing itself.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CWnd;

class CProjectBarHost : public CHookInterface {
public:
    // The window that receives the tree's commands and frame messages
    // (default: the application's main window; none in a bare test).
    virtual CWnd* GetFrameWindow();
    // Opens a drawing's page; newWindow clear shows it in the active window.
    // Default: FALSE (no application to open it).
    virtual BOOL OpenDrawingAtPage(const CString& path, int page, BOOL newWindow);
    // The REPLACECONTENTS option (default from the profile, CONFIG, 1).
    virtual BOOL IsReplaceContents();
    // The desktop's opener for "open": above 32 success, else the error code.
    virtual INT_PTR ShellOpen(const CString& path);
    // The shell's Open With choice for a file without an opener.
    virtual BOOL OpenWith(const CString& path);
};
