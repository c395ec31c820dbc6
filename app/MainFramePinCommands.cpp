// The frame's side of the pin commands: the dialog runs on the active
// drawing.
#include "app/MainFrame.h"

#include "devices/pins/PinCommands.h"
#include "document/LentraxDoc.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnPinAllocation()
{
    if (CLentraxDoc* doc = ActiveDrawing(); KvCanPinAllocation(doc))
        KvOnPinAllocation(*doc, 0);
}

void CMainFrame::OnCoilSpecSetup()
{
    if (CLentraxDoc* doc = ActiveDrawing(); KvCanPinAllocation(doc))
        KvOnPinAllocation(*doc, 1);
}

void CMainFrame::OnDeletePinNumbers()
{
    if (CLentraxDoc* doc = ActiveDrawing(); KvCanPinAllocation(doc))
        doc->DeleteAllPinNumbers();
}

void CMainFrame::OnUpdatePinAllocation(CCmdUI* cmdUI) { cmdUI->Enable(KvCanPinAllocation(ActiveDrawing())); }
