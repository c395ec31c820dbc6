// The frame's side of the circuit offset batch change (33512) and of the
// contact display settings (33185).
#include "app/DisplayCommands.h"
#include "app/MainFrame.h"

#include "circuit/CircuitChgOffset.h"
#include "circuit/ContactorCommentDialog.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingFileServices.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CmdUI.h"

namespace {
// The same command number as ID_REDRAW_ALL in the display commands.
constexpr UINT ID_CONTACT_REDRAW_ALL = 32866;
} // namespace

void CMainFrame::OnBatchCircuitOffset()
{
    CLentraxDoc* doc = ActiveDrawing();
    // Repeats the test of OnUpdateBatchCircuitOffset, since a command can arrive without its menu
    // item having been updated first.
    if (doc == nullptr || doc->m_nDocKind != 1 || !HasCircuitPages(*doc))
        return;
    KvOnBatchCircuitOffset(*doc, GetActiveChildView());
}

void CMainFrame::OnUpdateBatchCircuitOffset(CCmdUI* cmdUI)
{
    CLentraxDoc* doc = ActiveDrawing();
    // The null test must stay first, as the rest dereferences doc.
    cmdUI->Enable(doc != nullptr && doc->m_nDocKind == 1 && HasCircuitPages(*doc));
}

void CMainFrame::OnContactDisplaySetting()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // Taken before the dialog opens, because KvStoreContactValues is given the old values beside
    // the new ones.
    const KvContactValues before = KvContactValues::Take();
    CContactorCommentDialog dialog(this);
    dialog.m_bDisp = before.disp;
    dialog.m_bStepLowered = before.stepLowered;
    dialog.m_bSurgesLeft = before.surgesLeft;
    dialog.m_nLimitBytes = static_cast<UINT>(before.limitBytes);
    dialog.m_nTurnBytes = static_cast<UINT>(before.turnBytes);
    dialog.m_bCoilBanti = before.coilbanti;
    dialog.m_bPlcAddress = before.plcaddress;
    dialog.m_nRows = before.rows;
    dialog.m_bTurn2bAfter = before.turn2bafter;
    dialog.m_nSubComment = before.subcomment;
    if (dialog.DoModal() != IDOK)
        return;
    // Starts as a fresh KvContactValues, not as a copy of before, so a new setting needs a line
    // here as well as in the fill above DoModal; otherwise the dialog's value is lost.
    KvContactValues after;
    after.disp = dialog.m_bDisp;
    after.stepLowered = dialog.m_bStepLowered;
    after.surgesLeft = dialog.m_bSurgesLeft;
    after.limitBytes = static_cast<int>(dialog.m_nLimitBytes);
    after.turnBytes = static_cast<int>(dialog.m_nTurnBytes);
    after.coilbanti = dialog.m_bCoilBanti;
    after.plcaddress = dialog.m_bPlcAddress;
    after.rows = dialog.m_nRows;
    after.turn2bafter = dialog.m_bTurn2bAfter;
    after.subcomment = dialog.m_nSubComment;
    BOOL subcommentChanged = FALSE;
    // On FALSE neither the comment tables nor the display are touched.
    if (!KvStoreContactValues(*app, before, after, subcommentChanged))
        return;
    // The texts taken from comments follow the display object.
    if (subcommentChanged)
        CDrawingFileServices::ReloadCommentTables();
    // Posted, so the redraw runs after this handler has returned and finds the comment tables
    // already reloaded.
    PostMessage(WM_COMMAND, ID_CONTACT_REDRAW_ALL, 0);
}
