// The frame's side of the exchange subsystem's document commands: each runs
// on the active drawing and its view's page.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "exchange/BatchCoilNames.h"
#include "exchange/BatchDeviceNames.h"
#include "exchange/BatchSymbolNumbers.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnBatchSymbolNumber()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchSymbolNumber(doc))
        return;
    KvOnBatchSymbolNumber(*doc, ViewPageNo(GetActiveChildView()));
}

void CMainFrame::OnUpdateBatchSymbolNumber(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchSymbolNumber(ActiveDrawing()));
}

void CMainFrame::OnBatchFormatFile()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnBatchFormatFile(*doc);
}

void CMainFrame::OnBatchSymbolFile()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnBatchSymbolFile(*doc);
}

void CMainFrame::OnUpdateBatchPageRecords(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchPageRecords(ActiveDrawing()));
}

void CMainFrame::OnBatchCoilName()
{
    // The dialog reads and writes the open drawing file.
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchCoilName(doc))
        return;
    KvOnBatchCoilName(*doc);
}

void CMainFrame::OnUpdateBatchCoilName(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchCoilName(ActiveDrawing()));
}

void CMainFrame::OnBatchExternalDeviceName()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchCoilName(doc))
        return;
    KvOnBatchExternalDeviceName(*doc);
}
