// The frame's side of the PLC address tools: each runs on the active
// drawing and works through the open drawing file.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/CircuitChgBanti.h"
#include "plc/CircuitchgFunctionOperand.h"
#include "plc/CircuitchgSoftAddress.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnDeleteSoftAddresses()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    KvOnDeleteSoftAddresses(*doc);
}

void CMainFrame::OnAllocatePlcAddresses()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    KvOnAllocatePlcAddresses(*doc);
}

void CMainFrame::OnAllocateFunctionOperands()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    KvOnAllocateFunctionOperands(*doc);
}

void CMainFrame::OnBatchLineRowAddresses()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    KvOnBatchLineRowAddresses(*doc, GetActiveChildView());
}

void CMainFrame::OnUpdatePlcDrawingCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvIsDrawingDocument(ActiveDrawing()));
}
