// The main frame's handlers of the snap bar's buttons and the Detect menu:
// each flips its mode, the mode's button and its flag, and gives the
// keyboard back to the frame.

#include "app/MainFrame.h"
#include "view/SnapModes.h"
#include "commands/PDFuncManager.h"
#include "common/ShortcutText.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnToggleDetect(UINT id)
{
    const int mode = CSnapModes::ModeOfCommand(id);
    if (mode < 0 || CSnapModes::IsTransient(mode))
        return;
    CSnapModes::Get().Toggle(mode);
    SetFocus();
    // The running tool closes or opens its line at once.
    if (mode == kSnapCloseLine)
        CPDFuncManager::OnCloseLine();
}

void CMainFrame::OnCenterPoint()
{
    CSnapModes::Get().ClickTransient(kSnapCenter, CSnapModes::Ticks());
    CSnapModes::Get().PublishToView();
    SetFocus();
}

void CMainFrame::OnDivisionPoint()
{
    CSnapModes::Get().ClickTransient(kSnapDivision, CSnapModes::Ticks());
    CSnapModes::Get().PublishToView();
    SetFocus();
}

void CMainFrame::OnUpdateSnapCommand(CCmdUI* cmdUI, UINT id)
{
    UpdateMenuShortcutText(cmdUI);
    const int mode = CSnapModes::ModeOfCommand(id);
    if (mode < 0)
        return;
    CSnapModes& modes = CSnapModes::Get();
    if (mode == kSnapCircuitGridOnly) {
        cmdUI->Enable(modes.UpdateCircuitGridItem(ActiveViewCircuitGridAnswer()));
        // The circuit-grid-only rule may have switched centre and division off.
        modes.PublishToView();
        return;
    }
    cmdUI->Enable(modes.IsItemEnabled(mode, CanSnapToCircuitGrid()));
}
