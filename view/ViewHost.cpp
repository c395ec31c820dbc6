/*
 * Connects the views with the main frame in both directions. Messages and commands go up to
 * whichever frame window is found and are dropped when there is none. A text-position command
 * comes back down to the views showing the noted page.
 */
#include "view/ViewHost.h"

#include "common/AppShell.h"
#include "common/HostSlot.h"
#include "document/PageView.h"
#include "platform/afx/Document.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "render/PaintState.h"

#include <vector>

void CViewHost::GetScreenSize(int& cx, int& cy)
{
    cx = GetSystemMetrics(SM_CXSCREEN);
    cy = GetSystemMetrics(SM_CYSCREEN);
}

CViewHost& ViewHost() { return TheHostSlot<CViewHost>().Get(); }
void SetViewHost(CViewHost* host) { TheHostSlot<CViewHost>().Install(host); }

HWND KvViewFrameWindow()
{
    if (HWND frame = KvAppShell().GetMainFrameWindow())
        return frame;
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

LRESULT KvSendToViewFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND frame = KvViewFrameWindow();
    return frame != nullptr ? ::SendMessage(frame, message, wParam, lParam) : 0;
}

void KvPostViewFrameCommand(UINT commandId)
{
    if (HWND frame = KvViewFrameWindow())
        ::PostMessage(frame, WM_COMMAND, commandId, 0);
}

LRESULT KvFrameInFrontAnswer(HWND frame)
{
    const HWND foreground = ::GetForegroundWindow();
    // Without the null test, a null frame would match the null parent of an unowned foreground
    // window and answer 1.
    if (foreground == nullptr || frame == nullptr)
        return 0;
    // GetParent gives a popup's owner, so a dialog the frame owns counts as the frame being in
    // front.
    return foreground == frame || ::GetParent(foreground) == frame ? 1 : 0;
}

void KvRelayTextPositionCommand(UINT id)
{
    const KvDrawingToolState& state = TheDrawingToolState();
    CDocument* doc = state.textDocument;
    if (doc == nullptr)
        return;
    // Taken first: a view that handles the command may not change the list.
    std::vector<CView*> views;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        views.push_back(doc->GetNextView(pos));
    for (CView* view : views) {
        const auto* page = dynamic_cast<const CPageView*>(view);
        // A view that is not a CPageView counts as page 0, so it gets the command only when
        // textPage is 0.
        if ((page != nullptr ? page->GetViewPageNo() : 0) == state.textPage)
            view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
}
