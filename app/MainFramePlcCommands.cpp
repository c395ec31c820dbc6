// The frame's side of the PLC address tools: each runs on the active
// drawing and works through the open drawing file.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/CircuitChgBanti.h"
#include "plc/CircuitchgFunctionOperand.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/CreateIODrawings.h"
#include "plc/IOAllocationExport.h"
#include "plc/OutputAddressesToSoftCoils.h"
#include "document/DataContainer.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "platform/win/CmdUI.h"

// The pattern of the handlers here: fetch the active drawing, test it, and dereference it for the
// tool after the test has passed. Keep that order, because the tools take a reference and cannot
// be given a missing document.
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
    // Like the circuit offset: only a drawing with a circuit page.
    CLentraxDoc* doc = ActiveDrawing();
    // The document test stands first, so HasCircuitPages is not handed a document that failed it.
    if (!KvIsDrawingDocument(doc) || !HasCircuitPages(*doc))
        return;
    KvOnBatchLineRowAddresses(*doc, GetActiveChildView());
}

void CMainFrame::OnUpdatePlcDrawingCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvIsDrawingDocument(ActiveDrawing()));
}

// Makes the same two tests as its update handler below; change both together, or the menu item and
// the command will disagree.
void CMainFrame::OnAllocateOutputAddressesToSoftCoils()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc) || !HasOutputAndSoftPages(doc->m_RefManagers))
        return;
    KvOnAllocateOutputAddressesToSoftCoils(*doc);
}

void CMainFrame::OnUpdateOutputAddressesToSoftCoils(CCmdUI* cmdUI)
{
    CLentraxDoc* doc = ActiveDrawing();
    // The && matters: the reference managers are read from doc only once it is known to be a
    // drawing.
    cmdUI->Enable(KvIsDrawingDocument(doc) && HasOutputAndSoftPages(doc->m_RefManagers));
}

void CMainFrame::OnExportIOAllocation()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    // The tool is told which page is in view. When the active child is not a page view, the cast
    // gives null and page 1 is used.
    auto* view = dynamic_cast<CPageView*>(GetActiveChildView());
    KvOnExportIOAllocation(*doc, view != nullptr ? view->GetViewPageNo() : 1);
}

namespace {
// I/O Allocation writes pages: offered for a drawing with a PLC type while
// pages may be written.
bool CanImportIOAllocation(const CLentraxDoc* doc)
{
    // Shared by the command and its update handler, so both follow one rule. The header is read
    // after the first test has accepted doc; a plcType of 0 refuses the import.
    return KvCanCreateIODrawings(doc) && doc->m_ZbnHeader.plcType != 0;
}
}  // namespace

void CMainFrame::OnImportIOAllocation()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!CanImportIOAllocation(doc))
        return;
    // As in the export, the page in view is passed on, or page 1 without a page view.
    auto* view = dynamic_cast<CPageView*>(GetActiveChildView());
    KvOnImportIOAllocation(*doc, view != nullptr ? view->GetViewPageNo() : 1);
}

void CMainFrame::OnUpdateImportIOAllocation(CCmdUI* cmdUI)
{
    cmdUI->Enable(CanImportIOAllocation(ActiveDrawing()));
}

void CMainFrame::OnExportIODrawings()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvIsDrawingDocument(doc))
        return;
    KvOnExportIODrawings(*doc);
}

namespace {
// The page the active view shows, when it is an input or output circuit
// page of the active drawing; 0 otherwise.
int ActiveIOPage(CMainFrame& frame, CLentraxDoc* doc)
{
    // The page number comes from the view and the record from the document, so the view is
    // expected to belong to doc.
    auto* view = dynamic_cast<CPageView*>(frame.GetActiveChildView());
    if (!KvIsDrawingDocument(doc) || view == nullptr)
        return 0;
    const int page = view->GetViewPageNo();
    // A page without loaded data has no kind to test and counts as no I/O page.
    CDataContainer* data = doc->GetPageData(page);
    if (data == nullptr)
        return 0;
    const int kind = data->m_PageInfo.pageKind;
    // With page 5 in view, kind 3 or 4 gives 5 and any other kind gives 0.
    return kind == 3 || kind == 4 ? page : 0;
}
}  // namespace

void CMainFrame::OnImportIODrawings()
{
    CLentraxDoc* doc = ActiveDrawing();
    // Pages count from 1, so 0 is free to mean that there is no suitable page, and nothing is
    // imported.
    if (const int page = ActiveIOPage(*this, doc); page != 0)
        KvOnImportIODrawings(*doc, page);
}

void CMainFrame::OnUpdateImportIODrawings(CCmdUI* cmdUI)
{
    cmdUI->Enable(ActiveIOPage(*this, ActiveDrawing()) != 0);
}

// Tests again at the moment of running, since creating drawings needs more than an open drawing
// document. The page in view is handed over, or page 1 when the active child is no page view.
void CMainFrame::OnCreateIODrawings()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanCreateIODrawings(doc))
        return;
    auto* view = dynamic_cast<CPageView*>(GetActiveChildView());
    KvOnCreateIODrawings(*doc, view != nullptr ? view->GetViewPageNo() : 1);
}

void CMainFrame::OnUpdateCreateIODrawings(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvIsDrawingDocument(ActiveDrawing()));
}

// Uses the same test that OnCreateIODrawings makes before it starts.
void CMainFrame::OnUpdateCreateIOFromCards(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanCreateIODrawings(ActiveDrawing()));
}
