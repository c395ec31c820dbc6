/*
 * Looks at each call at which views, dialogs and tool windows are open now, so none has to report
 * its closing, and uses that for two independent steps, releasing the symbol library and erasing
 * the location marks.
 */
#include "app/FrameTimerHousekeeping.h"

#include "app/MainFrame.h"
#include "files/FrameViewServices.h"
#include "symbols/SymbolBar.h"

namespace {

// The symbol list's refresh: it clears its cells for the empty library.
constexpr UINT kSymbolListRefresh = 33280;

// A window that shows where something is: its marks stay while it is open.
bool PointsAtPlaces(const CMainFrame& frame)
{
    if (frame.BatchDialogOpen != 0)
        return true;
    CWnd* list = nullptr;
    CWnd* search = nullptr;
    frame.GetReferencePopups(list, search);
    if (list != nullptr || search != nullptr)
        return true;
    for (const CMainFrame::ToolDialog which : {CMainFrame::kCircuitCheck, CMainFrame::kCircuitCheck2,
                                               CMainFrame::kCoilRefSheet, CMainFrame::kSearchDeviceWireNb}) {
        // A tool dialog that exists but is hidden does not hold the marks; a popup above counts by
        // its pointer alone.
        const CWnd* window = frame.GetToolDialog(which);
        if (window != nullptr && window->GetSafeHwnd() != nullptr && window->IsWindowVisible())
            return true;
    }
    return false;
}

}  // namespace

void KvFrameTimerHousekeeping(CWnd* window)
{
    auto* frame = dynamic_cast<CMainFrame*>(window);
    if (frame == nullptr)
        return;
    if (frame->CountViews() == 0) {
        CSymbolBar* bar = KvSymbolBar();
        // With no library name there is nothing to release, so an idle bar is not cleared again on
        // each tick.
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr && !bar->GetLibraryName().IsEmpty()) {
            bar->SetSymbolFile(CString(), FALSE);
            bar->SendMessage(WM_COMMAND, kSymbolListRefresh, 0);
        }
    }
    if (!PointsAtPlaces(*frame))
        CFrameViewServices::EraseLocationMarks();
}
