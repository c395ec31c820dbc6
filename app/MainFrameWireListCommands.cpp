// The frame's side of the wire-number list and the wire information
// export: both run on the active drawing.
#include "app/MainFrame.h"

#include "devices/WireInfoExport.h"
#include "devices/WireNumberList.h"
#include "document/LentraxDoc.h"
#include "platform/win/CmdUI.h"
#include "view/ViewState.h"
#include "view/LentraxView.h"

void CMainFrame::OnWireNumberList()
{
    CLentraxDoc* doc = ActiveDrawing();
    CLentraxView* view = TheViewState().activeView;
    if (!KvCanWireNumberList(doc) || view == nullptr || view->GetDocument() != doc)
        return;
    KvOnWireNumberList(*doc, ViewPageNo(view));
}

void CMainFrame::OnUpdateWireNumberList(CCmdUI* cmdUI) { cmdUI->Enable(KvCanWireNumberList(ActiveDrawing())); }

void CMainFrame::OnExportWireInfo()
{
    if (CLentraxDoc* doc = ActiveDrawing(); KvCanExportWireInfo(doc))
        KvOnExportWireInfo(*doc);
}

void CMainFrame::OnUpdateExportWireInfo(CCmdUI* cmdUI) { cmdUI->Enable(KvCanExportWireInfo(ActiveDrawing())); }
