// The frame's side of the batch alterations of page information, sheet
// names, program numbers and main/sub comments: each opens its dialog on the active drawing's
// page records.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "exchange/CollectiveChangeCommentMS.h"
#include "exchange/CollectiveChangePageInfoDlg.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "exchange/CollectiveChangeProgramNbDlg.h"
#include "exchange/CollectiveChangeSheetnameDialog.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnBatchPageInfo()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnBatchPageInfo(*doc);
}

void CMainFrame::OnBatchSheetName()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnBatchSheetName(*doc);
}

void CMainFrame::OnBatchProgramNumber()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchProgramNumber(doc))
        return;
    KvOnBatchProgramNumber(*doc);
}

void CMainFrame::OnUpdateBatchProgramNumber(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchProgramNumber(ActiveDrawing()));
}

void CMainFrame::OnSwapMainSubComments()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnSwapMainSubComments(*doc);
}
