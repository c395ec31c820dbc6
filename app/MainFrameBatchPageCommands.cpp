// The frame's side of the batch alterations of page information and sheet
// names: each opens its dialog on the active drawing's page records.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "exchange/CollectiveChangePageInfoDlg.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "exchange/CollectiveChangeSheetnameDialog.h"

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
