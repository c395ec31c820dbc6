// The frame's side of the exchange subsystem's document commands: each runs
// on the active drawing and its view's page.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "commands/PDFuncManager.h"
#include "exchange/BatchAlterLayers.h"
#include "exchange/BatchAlterStrings.h"
#include "exchange/BatchCoilNames.h"
#include "exchange/BatchDeviceNames.h"
#include "exchange/BatchLayerColors.h"
#include "exchange/BatchSymbolNumbers.h"
#include "exchange/CollectiveChangePageRecords.h"
#include "exchange/BatchTextSettings.h"
#include "exchange/CompareDataDialog.h"
#include "exchange/EraseDialogs.h"
#include "exchange/ReplaceDialog.h"
#include "exchange/TitleImport.h"
#include "exchange/ComplexSearchDialog.h"
#include "app/FrameToolWindowLink.h"
#include "files/FrameViewServices.h"
#include "platform/win/CmdUI.h"

// Runs the exchange commands on the document of the active window and keeps their menu state in
// step. A typical handler finds the document, asks a KvCan check, leaves quietly when the answer
// is no, and hands the document by reference to the matching KvOn or KvRun function, at times with
// the view's page number. The update handlers ask the same checks, so menu and command agree. The
// earlier commands take the document from ActiveDrawing, which accepts kind 1 alone; the later
// ones use ActiveLentraxDoc, which leaves the kind to the check.
void CMainFrame::OnBatchSymbolNumber()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchSymbolNumber(doc))
        return;
    KvOnBatchSymbolNumber(*doc, ViewPageNo(GetActiveChildView()));
}

void CMainFrame::OnUpdateBatchSymbolNumber(CCmdUI* cmdUI)
{
    // The pointer is null when no drawing is active, so the check has to accept null and answer
    // for it.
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

// Asks the condition that OnBatchFormatFile, OnBatchSymbolFile and OnBatchDeviceCode share.
// Changing KvCanBatchPageRecords therefore changes three commands at once.
void CMainFrame::OnUpdateBatchPageRecords(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchPageRecords(ActiveDrawing()));
}

void CMainFrame::OnBatchDeviceCode()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchPageRecords(doc))
        return;
    KvOnBatchDeviceCode(*doc);
}

void CMainFrame::OnBatchBasicNumber()
{
    CLentraxDoc* doc = ActiveDrawing();
    // The old-format state is part of the condition here, and OnUpdateBatchBasicNumber passes the
    // same pair of arguments. Both calls have to change together, or the menu would offer a
    // command that then does nothing.
    if (!KvCanBatchBasicNumber(doc, IsActiveDocOldFormat()))
        return;
    KvOnBatchBasicNumber(*doc);
}

void CMainFrame::OnUpdateBatchBasicNumber(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchBasicNumber(ActiveDrawing(), IsActiveDocOldFormat()));
}

void CMainFrame::OnBatchCoilName()
{
    // The dialog reads and writes the open drawing file.
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchCoilName(doc))
        return;
    // A double-clicked coil row marks its place in the view; the mark stays while the dialog is open.
    BatchDialogOpen = 1;
    KvOnBatchCoilName(*doc);
    // Lowered as soon as the call returns. A return added between the two assignments would leave
    // the flag up after the dialog has gone.
    BatchDialogOpen = 0;
}

void CMainFrame::OnUpdateBatchCoilName(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchCoilName(ActiveDrawing()));
}

// Guarded by the coil name condition, so it is available exactly when OnBatchCoilName is.
void CMainFrame::OnBatchExternalDeviceName()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (!KvCanBatchCoilName(doc))
        return;
    KvOnBatchExternalDeviceName(*doc);
}

void CMainFrame::OnComplexSearchDialog()
{
    KvOpenComplexSearch(this);
}

void CMainFrame::OnComplexSearchClosed()
{
    KvDeleteComplexSearch();
}

void CMainFrame::OnSoftCircuitHistory()
{
    CLentraxDoc* doc = ActiveDrawing();
    // g_BatchClosing goes into the check both here and in the update handler, so the two give the
    // same answer for the same state.
    if (!KvCanSoftCircuitHistory(doc, g_BatchClosing))
        return;
    KvOnSoftCircuitHistory(*doc);
}

void CMainFrame::OnUpdateSoftCircuitHistory(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanSoftCircuitHistory(ActiveDrawing(), g_BatchClosing));
}

namespace {

// Goes from the view straight to its document and does not look at m_nDocKind, unlike
// ActiveDrawing. The result is null without a view or when the document is of another class, so
// callers pass it through a check before dereferencing it.
CLentraxDoc* ActiveLentraxDoc(CView* view)
{
    return view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
}

}  // namespace

void CMainFrame::OnBatchTextSettings()
{
    CLentraxDoc* doc = ActiveLentraxDoc(GetActiveChildView());
    if (!KvCanBatchTextSettings(doc))
        return;
    // The old-format state does not decide whether this command may run, as it does for the basic
    // number; it is handed to the run instead.
    KvOnBatchTextSettings(*doc, IsActiveDocOldFormat());
}

void CMainFrame::OnUpdateBatchTextSettings(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchTextSettings(ActiveLentraxDoc(GetActiveChildView())));
}

void CMainFrame::OnBatchLayerColors()
{
    // The view is fetched once, so the document and the page number below belong to the same
    // window.
    CView* view = GetActiveChildView();
    CLentraxDoc* doc = ActiveLentraxDoc(view);
    if (!KvCanBatchLayerColors(doc))
        return;
    KvOnBatchLayerColors(*doc, ViewPageNo(view));
}

void CMainFrame::OnUpdateBatchLayerColors(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchLayerColors(ActiveLentraxDoc(GetActiveChildView())));
}

namespace {

// A missing list and an empty one both give FALSE; one selected entity is enough for TRUE.
BOOL ToolHasSelection()
{
    const CObList* selection = CPDFuncManager::GetSelectionList();
    return selection != nullptr && !selection->IsEmpty() ? TRUE : FALSE;
}

}  // namespace

void CMainFrame::OnBatchLayerState()
{
    CView* view = GetActiveChildView();
    CLentraxDoc* doc = ActiveLentraxDoc(view);
    if (!KvCanBatchLayerState(doc))
        return;
    KvOnBatchLayerState(*doc, ViewPageNo(view));
    // Comes after the layer run and is skipped when the guard turns the command away, so a refused
    // command leaves the function manager untouched.
    CPDFuncManager::Start();
}

void CMainFrame::OnUpdateBatchLayerState(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchLayerState(ActiveLentraxDoc(GetActiveChildView())));
}

void CMainFrame::OnBatchRemoveLayer()
{
    CLentraxDoc* doc = ActiveLentraxDoc(GetActiveChildView());
    if (!KvCanBatchRemoveLayer(doc, ToolHasSelection()))
        return;
    // The address of the frame's own layer list is passed, not a copy, so the run sees the layers
    // the frame holds.
    KvOnBatchRemoveLayer(*doc, &Layers());
}

void CMainFrame::OnUpdateBatchRemoveLayer(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchRemoveLayer(ActiveLentraxDoc(GetActiveChildView()), ToolHasSelection()));
}

void CMainFrame::OnBatchUnnecessaryAttributes()
{
    if (!KvCanBatchUnnecessaryAttributes(ActiveLentraxDoc(GetActiveChildView())))
        return;
    // The document serves the guard alone; the run itself takes no argument.
    KvOnBatchUnnecessaryAttributes();
}

void CMainFrame::OnUpdateBatchUnnecessaryAttributes(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchUnnecessaryAttributes(ActiveLentraxDoc(GetActiveChildView())));
}

void CMainFrame::OnBatchBasicDrawingInfo()
{
    CLentraxDoc* doc = ActiveLentraxDoc(GetActiveChildView());
    if (!KvCanBatchBasicDrawingInfo(doc))
        return;
    KvOnBatchBasicDrawingInfo(*doc);
}

void CMainFrame::OnUpdateBatchBasicDrawingInfo(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchBasicDrawingInfo(ActiveLentraxDoc(GetActiveChildView())));
}

void CMainFrame::OnUpdateDisabledCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(FALSE);
}

// A command of the drawing window: its window shows while one is active,
// and acts on nothing.
void CMainFrame::OnStringReplacement()
{
    if (GetActiveChildView() != nullptr)
        KvOnStringReplacement();
}

void CMainFrame::OnUpdateStringReplacement(CCmdUI* cmdUI)
{
    // A view of whatever document kind is enough, which matches the test in OnStringReplacement.
    cmdUI->Enable(GetActiveChildView() != nullptr);
}

// Import and export of DXF/DWG: nothing here reads or writes that data.
void CMainFrame::OnDxfDwgCommand() {}

void CMainFrame::OnBatchStringReplace()
{
    CLentraxDoc* doc = ActiveLentraxDoc(GetActiveChildView());
    if (!KvCanBatchStringReplace(doc, g_BatchClosing))
        return;
    // Cancelled after the guard and before the replacement: a refused command does not disturb the
    // current function, and an accepted one starts with it already cancelled.
    CPDFuncManager::Cancel();
    KvRunStringReplace(*doc);
}

void CMainFrame::OnUpdateBatchStringReplace(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanBatchStringReplace(ActiveLentraxDoc(GetActiveChildView()), g_BatchClosing));
}

void CMainFrame::OnImportCover()
{
    CLentraxDoc* doc = ActiveLentraxDoc(GetActiveChildView());
    // OnUpdateImportCover passes the same FALSE. The two have to stay equal for the menu state to
    // match what the command does.
    if (!KvCanImportCover(doc, FALSE))
        return;
    KvOnImportCover(*doc);
}

void CMainFrame::OnUpdateImportCover(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanImportCover(ActiveLentraxDoc(GetActiveChildView()), FALSE));
}
