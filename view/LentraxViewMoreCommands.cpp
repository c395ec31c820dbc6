// Further commands of the view: zoom at the pointer and back to the whole
// page, the circuit-grid division, the connection-pattern menu, cancelling
// the active command, the symbol-number input at a line number, the
// version-4.0 cycle-data warning, the refresh of transient marks, the text
// command's follow-up cross, and the small commands tools and the frame send.

#include "view/LentraxView.h"
#include "view/ViewServiceMessages.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "common/EntityListUtil.h"
#include "common/GeometryHelpers.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "files/OptionAreas.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "platform/win/CmdUI.h"
#include "platform/win/ClientDC.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "view/ViewBandMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewHost.h"
#include "view/ViewInputMessages.h"
#include "view/ViewMessages.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewState.h"

#include <cmath>

namespace {

// The "Warning" about version-4.0 cycle data is off once its check box was
// set; kept for the program's run.
int g_disable40CycleData = 0;
// 33726 dispatches messages; a paint it runs must not start it again.
bool g_pumpingPaints = false;

// Half the length of each arm of the cross, in device units. OnFollowUpCross and
// OnEraseFollowUpCross must use the same value, or parts of the cross stay on the screen.
constexpr int kFollowUpArm = 10;

// Each axis is compared by itself with a tolerance, as computed coordinates seldom match to the
// last bit: x values 5e-11 apart count as equal, 2e-10 apart do not.
bool PatternPointIs(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}

} // namespace

// Returns a reference to shared state. Drawing and erasing the cross both read it, so the point
// must not change between the two.
CDoublePoint& KvTextFollowUpPoint()
{
    // The placing text command notes it there.
    return TheDrawingToolState().textPoint;
}

// ---- zoom ----

CDoublePoint CLentraxView::CursorWorldPoint()
{
    POINT screen{};
    // Without a cursor position the result is a default-constructed point, which callers cannot
    // tell from a real one.
    if (!TheFeedbackSources().cursorPos(&screen))
        return CDoublePoint();
    CPoint client(screen);
    ScreenToClient(&client);
    // The order matters: screen to client first, then the scroll offset, and only then device to
    // world.
    return DeviceToWorld(ClientToScrolled(client));
}

void CLentraxView::OnZoomInAtCursor()
{
    CDoublePoint world = CursorWorldPoint();
    // The address of a local is passed, which works because SendMessage returns only after the
    // handler has run; a posted message would find the point gone.
    SendMessage(VM_ZOOM_POINT, reinterpret_cast<WPARAM>(&world), 0);
}

void CLentraxView::OnZoomOutAtCursor()
{
    // The setting chooses between zooming out around the pointer and going back to the previous
    // zoom.
    if (TheProgramSettings().mouse.wheelReductionCursorpos != 0) {
        CDoublePoint world = CursorWorldPoint();
        SendMessage(VM_ZOOM_OUT_AT_POINT, reinterpret_cast<WPARAM>(&world), 0);
        return;
    }
    ZoomPrevious();
}

void CLentraxView::OnZoomOutStep()
{
    CDoublePoint origin(0.0, 0.0);
    SendMessage(VM_ZOOM_POINT, reinterpret_cast<WPARAM>(&origin), 1);
}

void CLentraxView::OnStandardScreen()
{
    // The band has to be erased while the view still has the mapping it was drawn with; after the
    // zoom the erasing would hit other pixels.
    if (CRubberBand* band = CPDFuncManager::GetRubberBand(); band != nullptr && GetSafeHwnd() != nullptr) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        band->Erase(&dc);
    }
    SendMessage(WM_COMMAND, ID_VIEW_FIT_WHOLE_PAGE, 0);
    ReportVisibleArea();
    // The fit changes what lies where in the window, so the band's points are refreshed and the
    // mouse is tracked again at its present place, as if it had moved.
    RefreshRubberBandPoints();
    POINT screen{};
    if (TheFeedbackSources().cursorPos(&screen)) {
        CPoint client(screen);
        ScreenToClient(&client);
        TrackMouse(client);
    }
}

// ---- circuit-grid division ----

void CLentraxView::OnDivideCircuitGrid(UINT id)
{
    int division = 1;
    // The second to fourth ids give 2 to 4; the first id and any outside the range give 1.
    if (id >= ID_VIEW_DIVIDE_GRID_1 + 1 && id <= ID_VIEW_DIVIDE_GRID_4)
        division = static_cast<int>(id - ID_VIEW_DIVIDE_GRID_1) + 1;
    TheViewState().circuitGridDivision = division;
}

void CLentraxView::OnUpdateDivideCircuitGrid(CCmdUI* cmdUI, UINT id)
{
    const int division = static_cast<int>(id - ID_VIEW_DIVIDE_GRID_1) + 1;
    cmdUI->SetCheck(TheViewState().circuitGridDivision == division ? 1 : 0);
}

// ---- connection pattern ----

void CLentraxView::OnConnectPattern(UINT id)
{
    CPDFuncManager::ChangeConnectPattern(static_cast<int>(id - ID_VIEW_CONNECT_PATTERN_FIRST));
}

int CLentraxView::IsConnectPatternChecked(int index)
{
    const auto* select = dynamic_cast<CPDSelect*>(CPDFuncManager::GetActiveTool());
    // Only the select command has a picked entity and base point to compare, so under another tool
    // no entry is checked.
    if (select == nullptr)
        return 0;
    return ConnectPatternCheckFor(select->GetGripEntity(), select->GetBasePoint(), index);
}

// Finds the pattern at the end of the picked entity that was grabbed and compares it with one cell
// of the settings table. Returns 1 on a match and 0 otherwise, also for entities that are neither
// an electric line nor an OR.
int CLentraxView::ConnectPatternCheckFor(const CEntity* picked, const CDoublePoint& at, int index)
{
    if (picked == nullptr)
        return 0;
    int group = 0;
    DWORD pattern = 0;
    if (const auto* line = dynamic_cast<const CElecLine*>(picked); line != nullptr && picked->m_nType == ENTITY_ELECLINE) {
        // Taken as a signed 16-bit number, so 0xFFFF becomes -1 and is turned away by the range
        // test below.
        group = static_cast<short>(line->m_nPatternGroup);
        // The point is tested against the start only; anything that does not match it counts as
        // the other end. The branch below works the same way with its patterns 0 and 3.
        pattern = PatternPointIs(at, line->m_ptStart) ? line->m_nPatternStart : line->m_nPatternEnd;
    } else if (const auto* branch = dynamic_cast<const COR*>(picked); branch != nullptr && picked->m_nType == ENTITY_OR) {
        group = static_cast<short>(branch->m_nPatternGroup);
        pattern = PatternPointIs(at, branch->m_Points[0]) ? branch->m_nPattern[0] : branch->m_nPattern[3];
    }
    // The table has rows 0-3; group 0 means no pattern group.
    if (group <= 0 || group >= 4 || pattern == 0 || index < 0 || index > 9)
        return 0;
    // With group 2 and index 3 the cell is pattern[2][3]. A pattern of 0 was already refused, so
    // cells holding 0 never show a check.
    return static_cast<DWORD>(TheAppSettingValues().pattern[group][index]) == pattern ? 1 : 0;
}

void CLentraxView::OnUpdateConnectPattern(CCmdUI* cmdUI, UINT id)
{
    cmdUI->SetCheck(IsConnectPatternChecked(static_cast<int>(id - ID_VIEW_CONNECT_PATTERN_FIRST)));
}

// ---- cancelling ----

void CLentraxView::CancelActiveCommand(BOOL onlyWithInput)
{
    // Whichever way the function ends early, the crosshair is left switched off; only a nonzero
    // result from Cancel switches it on again.
    ShowCrosshair(TRUE);
    EraseCursorTip(nullptr);
    ShowCrosshair(FALSE);
    // In this mode a command that has no input yet keeps running.
    if (onlyWithInput && CPDFuncManager::HasInput() == 0)
        return;
    if (CPDFuncManager::Cancel() != 0)
        ShowCrosshair(TRUE);
}

void CLentraxView::OnCancelCommand()
{
    CancelActiveCommand(FALSE);
}

void CLentraxView::OnCancelWithInput()
{
    CancelActiveCommand(TRUE);
}

void CLentraxView::OnArrowUpCommand()
{
    CPDFuncManager::OnArrowUp();
}

void CLentraxView::OnArrowDownCommand()
{
    CPDFuncManager::OnArrowDown();
}

// ---- symbol-number input at a line number ----

BOOL CLentraxView::CanStartSymbolInput(int runningInterrupt) const
{
    // Minus one stands for "no interrupt running", so a caller can ask for a certain interrupt, as
    // OnSymbolArrangement does with 24, or with -1 for none.
    const int running = CPDFuncManager::IsInterruptActive() ? CPDFuncManager::GetInterruptType() : -1;
    return TheProgramSettings().circuit.symbolnbInput != 0 && running == runningInterrupt &&
           CPDFuncManager::GetFuncType() == 12 && CPDFuncManager::HasInput() == 0 && m_bOnLineNumber;
}

void CLentraxView::OnSymbolArrangement()
{
    // Interrupt 25 may start only while 24 is running on top of command type 12, with no input yet
    // and the cursor on a line number.
    if (!CanStartSymbolInput(24))
        return;
    CPDFuncManager::StartInterruptTool(this, nullptr, 25, 0, 0, 0, 1.0);
}

void CLentraxView::OnFinishSymbolNumber()
{
    // Interrupt 24 has to end before the point is handed on below; otherwise OnPoint would be
    // called while it still runs.
    if (CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetInterruptType() == 24)
        CPDFuncManager::Cancel();
    if (!m_bOnLineNumber || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // OnPoint takes a pointer, so it gets a copy and the view's remembered point cannot be altered
    // through it.
    CDoublePoint point = m_lineNumberPoint;
    CPDFuncManager::OnPoint(&point, &dc, 0);
}

void CLentraxView::OnStepLineCursor()
{
    if (GetDocKind() != 1 || m_pPage == nullptr || m_pPage->m_PageInfo.pageKind > 6 || !m_bOnLineNumber)
        return;
    // The page's grid layout picks the arrow code, by the same test with which OnVerticalPage sets
    // its flag.
    SendMessage(VM_CIRCUIT_ARROW, m_pPage->m_PageInfo.gridLayout == 1 ? 40 : 39, 0);
}

void CLentraxView::OnAttributeOrder()
{
    if (!CPDFuncManager::IsInterruptActive() || CPDFuncManager::GetInterruptType() != 10 || m_pPage == nullptr ||
        GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CEntityRenderer renderer(this);
    renderer.DrawAttributeInputOrder(&dc, m_pPage->m_pList);
}

void CLentraxView::OnAfterShortcut()
{
    if (CPDFuncManager::GetFuncType() == 12 && CPDFuncManager::GetFuncKind() == 6 &&
        TheViewServiceHost().GetLastShortcutCommand() == 33580) {
        // The first command is sent and has finished when the second is posted; the second waits
        // in the queue until this handler is done.
        SendMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        PostMessage(WM_COMMAND, 33089, 0);
    }
}

// ---- the version-4.0 cycle-data warning ----

void CLentraxView::OnV40CycleWarning()
{
    // The profile is read on each call and replaces the value held in memory; without an
    // application object the last value stays.
    if (CWinApp* app = AfxGetApp())
        g_disable40CycleData = static_cast<int>(app->GetProfileInt(L"ALERT", L"DISABLE_40CYCLEDATA", 0));
    if (m_pPage != nullptr && m_pPage->m_bCycle40 && g_disable40CycleData == 0) {
        ++m_nV40Warnings;
        BOOL dontShowAgain = FALSE;
        // The choice is taken over and stored only when the host returns true; otherwise the
        // warning can come up again.
        if (TheViewServiceHost().ShowV40CycleWarning(dontShowAgain)) {
            g_disable40CycleData = dontShowAgain ? 1 : 0;
            if (CWinApp* app = AfxGetApp())
                app->WriteProfileInt(L"ALERT", L"DISABLE_40CYCLEDATA", g_disable40CycleData);
        }
    }
    // The tool is started on every path, whether the warning appeared, was switched off or did not
    // apply.
    if (CPDFunc* tool = CPDFuncManager::GetActiveTool())
        tool->Start();
}

// ---- refresh, paints, marks ----

void CLentraxView::OnRefreshMarks()
{
    if (GetSafeHwnd() == nullptr)
        return;
    EraseCursorTip(nullptr);
    ClearSnapEntities();
}

void CLentraxView::OnRefreshMarksRelay()
{
    SendMessage(WM_COMMAND, ID_VIEW_CLEAR_MARKS, 0);
}

void CLentraxView::OnPumpPaints()
{
    // Messages dispatched below can lead back here, and the flag turns such a nested call into
    // nothing.
    if (g_pumpingPaints || GetSafeHwnd() == nullptr)
        return;
    g_pumpingPaints = true;
    // Entered only when a paint is pending, but the loop then takes out all messages of the
    // thread, input and commands included, until the queue is empty.
    if (::GetQueueStatus(QS_PAINT) != 0 || GetUpdateRect(nullptr, FALSE)) {
        MSG msg{};
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PM_REMOVE has taken the quit message off the queue, so it is posted again for the
            // main loop, and the pumping stops.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (!IsDialogMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    g_pumpingPaints = false;
    // A dispatched message may have destroyed the window, so the handle is tested again before the
    // tip is shown.
    if (GetSafeHwnd() != nullptr)
        ShowStatusTip();
}

void CLentraxView::OnResetHover()
{
    m_nHoverResult = 0;
}

void CLentraxView::OnDropHeldEntity()
{
    // Only the view's pointer is dropped; the entity itself is not deleted here.
    m_pHeldEditEntity = nullptr;
}

void CLentraxView::OnEraseFeedbackCommand()
{
    SendMessage(VM_BAND_ERASE, 0, 0);
}

void CLentraxView::OnNoAction()
{
}

void CLentraxView::OnRefreshOptionAreas()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // The option data is updated before the references are rebuilt, and the views are invalidated
    // only after both.
    UpdateOptionAreaData(*doc);
    RebuildReferences(*doc);
    DrawingSideData().InvalidateAllPageViews(*doc);
    TheViewServiceHost().ReadOptionSideFile(*doc);
}

void CLentraxView::OnSaveAndClose()
{
    CLentraxDoc* doc = GetDocument();
    // When saving fails the window stays open, so unsaved work is not closed away.
    if (doc == nullptr || !doc->SavePage(m_nPage, TRUE))
        return;
    // Posted, so the frame closes after this handler has returned and not while the view is still
    // running it.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE, 0, 0);
}

void CLentraxView::OnFollowUpCross()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    EraseCursorTip(nullptr);
    const CPoint p = WorldToDevice(KvTextFollowUpPoint());
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    // LineTo leaves out its end point: with p.x = 100 the horizontal arm covers 90 to 109.
    dc.MoveTo(p.x - kFollowUpArm, p.y);
    dc.LineTo(p.x + kFollowUpArm, p.y);
    dc.MoveTo(p.x, p.y - kFollowUpArm);
    dc.LineTo(p.x, p.y + kFollowUpArm);
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while it is selected.
    dc.SelectObject(old);
}

void CLentraxView::OnEraseFollowUpCross()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CPoint p = WorldToDevice(KvTextFollowUpPoint());
    const CPoint arms[2][2] = {{CPoint(p.x - kFollowUpArm, p.y), CPoint(p.x + kFollowUpArm, p.y)},
                               {CPoint(p.x, p.y - kFollowUpArm), CPoint(p.x, p.y + kFollowUpArm)}};
    // Each arm is invalidated as its own narrow region, so the square between the arms is not
    // repainted.
    for (const auto& arm : arms) {
        POINT corners[4];
        // InvalidateRgn works in client coordinates, so the scroll offset is taken off here; the
        // drawing needed no such step because its DC was prepared for scrolling.
        if (MakeLineOutlinePoints(ScrolledToClient(arm[0]), ScrolledToClient(arm[1]), corners, 1) == 0)
            continue;
        CRgn region;
        if (region.CreatePolygonRgn(corners, 4, WINDING))
            InvalidateRgn(&region, TRUE);
    }
}

void CLentraxView::OnVerticalPage()
{
    m_bVerticalPage = m_pPage != nullptr && m_pPage->m_PageInfo.gridLayout == 1 ? 1 : 0;
}

void CLentraxView::OnSearchReference()
{
    CViewServiceHost& host = TheViewServiceHost();
    // The command works as a switch: an open popup is closed and nothing else happens, otherwise
    // the list opens.
    if (host.IsReferencePopupOpen()) {
        EraseCursorTip(nullptr);
        host.CloseReferencePopup();
        KvPostViewFrameCommand(33002);
        return;
    }
    host.OpenReferenceList(CString());
}

void CLentraxView::OnUpdateSearchReference(CCmdUI* cmdUI)
{
    cmdUI->Enable(SendMessage(VM_DOCUMENT_KIND, 0, 0) == 1 ? TRUE : FALSE);
}

void CLentraxView::OnRebuildOptionList()
{
    if (m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return;
    // The list is created on first need and kept on the page, so later calls fill the same one.
    if (m_pPage->m_pOptionList == nullptr)
        m_pPage->m_pOptionList = new CEntityList(10);
    CollectEntitiesOfKind15(m_pPage->m_pList, m_pPage->m_pOptionList);
}

void CLentraxView::OnMarkEditedSymbol()
{
    CEntity* edited = LiveEditedSymbol();
    if (edited == nullptr)
        return;
    // Set before the drawing, which happens at once and reads the entity as it is then.
    edited->m_nSelect = 1;
    DrawEntityNow(edited, static_cast<COLORREF>(-1));
}
