/*
 * Runs the interactive commands that draw circuit wiring: connect lines, power lines and OR
 * branches of three or four points, plus the move of one corner of an element already placed. The
 * drawing commands collect clicks in m_points, with m_nPoints as the step counter, while a
 * provisional entity in m_pRubberBand shows the result so far. The last click copies that entity,
 * or builds new lines from the stored points, drops the preview and hands the result to the view
 * by message. Back undoes one step and Cancel repeats it until nothing is left. Prompts are chosen
 * from m_nPoints, so the counter has to be updated before Finish or Start is called.
 */
#include "circuit/CircuitLineCommands.h"
#include "circuit/CircuitGridCommands.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/CircuitLineDefaults.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewServiceMessages.h"

#include <cmath>
#include <utility>

namespace {

// Text ids that go to the view with VM_WARNING_TEXT or VM_INFO_TEXT. IDS_SAME_POINT also answers a
// decided click for which no opposite power line was found.
constexpr UINT IDS_SAME_POINT = 24128;
constexpr UINT IDS_SIDES = 24742;
constexpr UINT IDS_OR_CONTINUED = 24330;
constexpr UINT IDS_SERIAL_LINE = 25358;
constexpr UINT IDS_OR_UNDECIDED = 24324;
constexpr UINT IDS_OR_START_OFF_LINE = 24327;
constexpr UINT IDS_UNSUITABLE = 24329;
constexpr UINT IDS_NO_EFFECT = 24148;

constexpr int kLineBandMode = 47;
constexpr int kSerialBandMode = 66;
constexpr UINT kRefreshCircuitDirection = 33685;

// GetKeyState sets the high bit of a SHORT while the key is down, which makes the value negative.
// It reports the state as of the message being handled, so it matches the click.
bool KeyHeld(int vk)
{
    return GetKeyState(vk) < 0;
}

// Ties go to the horizontal.
CDoublePoint Orthogonal(const CDoublePoint& p, const CDoublePoint& from)
{
    // From (10, 10), a click at (14, 7) is 4 across and 3 up or down, so the result is (14, 10).
    if (std::fabs(p.x - from.x) >= std::fabs(p.y - from.y))
        return CDoublePoint(p.x, from.y);
    return CDoublePoint(from.x, p.y);
}

// Compares within kCircuitSamePoint and not exactly, so two clicks that nearly coincide count as
// one point.
bool Same(const CDoublePoint& a, const CDoublePoint& b)
{
    return a.IsSame(b, kCircuitSamePoint) != 0;
}

// A setting outside 1 to 4 counts as phase 1, so Phase() - 1 stays within 0 to 3 when it indexes
// the per-phase settings.
int Phase()
{
    const int phase = TheProgramSettings().circuit.phase;
    return phase < 1 || phase > 4 ? 1 : phase;
}

// Deleting a CObList frees its nodes but not the objects they point to, so the lines are deleted
// one by one first. The cast requires that the list holds nothing but CDoubleLine objects.
void DeleteLineList(CObList* list)
{
    if (list == nullptr)
        return;
    while (!list->IsEmpty())
        delete static_cast<CDoubleLine*>(list->RemoveHead());
    delete list;
}

}  // namespace

// Called just before the SetCircuitLineDefaults functions, so that a new or restyled entity takes
// the settings as they are now and not as they were at an earlier step.
void SyncCircuitLineDefaults()
{
    HandCircuitLineDefaults(TheProgramSettings());
}

// True when a and b lie in different halves of a page with grid layout 2; other layouts, and page
// kinds above 6, have no such border. A point exactly on the middle belongs to the right half:
// with origin 20 and offset 200 the middle is 220, so x = 219 and x = 220 are on different sides.
bool IsAcrossCircuitSides(const CPageInfo& page, const CDoublePoint& a, const CDoublePoint& b)
{
    if (page.pageKind > 6 || page.gridLayout != 2)
        return false;
    const double middle = static_cast<double>(page.gridOriginX) + static_cast<double>(page.rightOffset);
    return (a.x >= middle) != (b.x >= middle);
}

// ---- OR point moves ----

int OrMoveDirection(const COR& branch, int m)
{
    // Returns 1 for horizontal and 0 for vertical. An inner point is described by the branch's
    // first segment, an end point by the one segment that touches it. MoveOrPoint reads the value
    // in the same way, so the two must change together. The branch needs at least two points and m
    // must be a valid index.
    const int n = branch.m_nCount;
    const bool inner = m > 0 && m < n - 1;
    if (inner)
        return branch.m_Points[0].y == branch.m_Points[1].y ? 1 : 0;
    const int k = m == 0 ? 1 : m - 1;
    return branch.m_Points[m].y == branch.m_Points[k].y ? 1 : 0;
}

// Moves point m to q and shifts its direct neighbours so that the segments stay horizontal and
// vertical in turn. With (0,0), (10,0), (10,20), (30,20), m = 1, direction 1 and q = (12,3), point
// 0 becomes (0,3) and point 2 becomes (12,20), while point 3 stays. A false result leaves the
// branch as it was.
bool MoveOrPoint(COR& branch, int m, int direction, const CDoublePoint& q)
{
    const int n = branch.m_nCount;
    if (n < 2 || n > 4 || m < 0 || m >= n)
        return false;
    const bool inner = m > 0 && m < n - 1;
    // Segment s joins points s and s + 1; the segments alternate.
    const int reference = inner ? 0 : (m == 0 ? 0 : m - 1);
    // The direction belongs to the reference segment; segments an even number of steps away share
    // it and the others take the opposite one.
    auto horizontal = [&](int s) {
        const bool same = ((s - reference) % 2 + 2) % 2 == 0;
        return same ? direction == 1 : direction != 1;
    };
    // The move is worked out on a copy, so that a refusal further down has nothing to undo.
    CDoublePoint pts[4];
    for (int i = 0; i < n; ++i)
        pts[i] = branch.m_Points[i];
    pts[m] = q;
    if (m > 0) {
        if (horizontal(m - 1))
            pts[m - 1].y = q.y;
        else
            pts[m - 1].x = q.x;
    }
    if (m < n - 1) {
        if (horizontal(m))
            pts[m + 1].y = q.y;
        else
            pts[m + 1].x = q.x;
    }
    // True when segment s has shrunk to a single point. An index outside the branch counts as not
    // shrunk, which lets a two-point branch ask about its missing second segment.
    auto zero = [&](int s) { return s >= 0 && s + 1 < n && pts[s].x == pts[s + 1].x && pts[s].y == pts[s + 1].y; };
    if (inner) {
        if (zero(m - 1) || zero(m))
            return false;
    } else if (m == 0) {
        if (zero(0) || zero(1))
            return false;
    } else if (zero(m - 1) || zero(m - 2)) {
        return false;
    }
    for (int i = 0; i < n; ++i)
        branch.m_Points[i] = pts[i];
    return true;
}

// ---- shared steps ----

CPageInfo* CPDCircuitBase::PageRecord() const
{
    // The command's own container comes first; the view is asked only when there is none and its
    // window exists. The result is null when neither supplies a page.
    CDataContainer* page = m_pDataContainer;
    if (page == nullptr && m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
        page = reinterpret_cast<CDataContainer*>(m_pView->SendMessage(VM_QUERY_PAGE, 0, 0));
    return page != nullptr ? &page->m_PageInfo : nullptr;
}

// A true result means the warning has been sent and the caller must drop the click. Without a page
// record nothing is refused.
bool CPDCircuitBase::RefusedAcrossSides(const CDoublePoint& a, const CDoublePoint& b)
{
    const CPageInfo* page = PageRecord();
    if (page == nullptr || !IsAcrossCircuitSides(*page, a, b))
        return false;
    Warn(IDS_SIDES);
    return true;
}

void CPDCircuitBase::Warn(UINT id)
{
    SendToView(VM_WARNING_TEXT, id, 0);
}

void CPDCircuitBase::Inform(UINT id)
{
    SendToView(VM_INFO_TEXT, id, 0);
}

// The view gets the address of a local copy, so the caller's point cannot change. A reply of -1
// means no connection at that point. The test of m_pView gives a command without a view the
// elsewhere shape, whatever SendToView returned.
WORD CPDCircuitBase::ShapeAt(const CDoublePoint& p, WORD onLine, WORD elsewhere) const
{
    CDoublePoint at = p;
    const LRESULT r = SendToView(VM_ON_CONNECTION, reinterpret_cast<WPARAM>(&at), 0);
    return r != -1 && m_pView != nullptr ? onLine : elsewhere;
}

bool CPDCircuitBase::HasCircuitGrid() const
{
    return SendToView(VM_HAS_CIRCUIT_GRID, 0, 0) != 0;
}

int CPDCircuitBase::CircuitDirection() const
{
    return static_cast<int>(SendToView(VM_QUERY_CIRCUIT_LAYOUT, 0, 0));
}

// The output starts as the point itself, so it holds a defined value even when the view finds no
// line and the result is false.
bool CPDCircuitBase::OppositePowerLine(const CDoublePoint& from, bool across, CDoublePoint& out) const
{
    CDoublePoint p = from;
    out = from;
    return SendToView(across ? VM_POWER_LINE_ACROSS : VM_POWER_LINE_ALONG, reinterpret_cast<WPARAM>(&p),
                      reinterpret_cast<LPARAM>(&out))
           != 0;
}

// Collects the connection pieces from a to b just to learn inSymbol; the pieces belong to this
// method and are freed at once. The run is taken as exactly straight: a horizontal one uses a.y,
// and b.y is not looked at. Without a document the answer is false, so callers keep their
// connection flags.
bool CPDCircuitBase::EndInSymbol(const CDoublePoint& a, const CDoublePoint& b, bool horizontal, BOOL startFlag,
                                 BOOL endFlag) const
{
    auto* doc = reinterpret_cast<CLentraxDoc*>(SendToView(VM_QUERY_DOCUMENT, 0, 0));
    if (doc == nullptr)
        return false;
    const int page = static_cast<int>(SendToView(VM_QUERY_PAGE_NUMBER, 0, 0));
    int inSymbol = 0;
    CObList* pieces = horizontal
                          ? doc->CollectHorzConnections(page, a.y, a.x, startFlag, b.x, endFlag, &inSymbol, 1, 0, nullptr)
                          : doc->CollectVertConnections(page, a.x, a.y, startFlag, b.y, endFlag, &inSymbol, 1, 0, 0, 0);
    DeleteLineList(pieces);
    return inSymbol != 0;
}

bool CPDCircuitBase::StartBetweenSymbolTerminals(const CDoublePoint& p) const
{
    auto* doc = reinterpret_cast<CLentraxDoc*>(SendToView(VM_QUERY_DOCUMENT, 0, 0));
    if (doc == nullptr)
        return false;
    const int page = static_cast<int>(SendToView(VM_QUERY_PAGE_NUMBER, 0, 0));
    return doc->IsInsideSymbolOnRow(page, p.y, p.x) != FALSE;
}

// Leaves m_pRubberBand null on every path. The view may take the band and clear the pointer while
// it handles the message; otherwise the band is deleted here. The previewed entity can go with it,
// so callers copy what they need from the preview before this call.
void CPDCircuitBase::EndPreview()
{
    if (m_pRubberBand == nullptr)
        return;
    if (SendToView(VM_BAND_DROP, 1, 0) == 0 || m_pRubberBand != nullptr) {
        // No view took it.
        delete m_pRubberBand;
        m_pRubberBand = nullptr;
    }
}

// Takes over the entity whatever happens: either the view accepts it or it is deleted here.
// Callers must not use the pointer afterwards.
void CPDCircuitBase::AddToPage(CEntity* e)
{
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr) {
        delete e;
        return;
    }
    // An entity the view did not take stays ours.
    if (SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(e), 0) == 0)
        delete e;
}

// Sends the view a pointer move, so that a changed preview is brought up to date without waiting
// for the mouse.
void CPDCircuitBase::RedrawAtPointer()
{
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
}

// Called after each accepted step and not just the last one. Start is virtual, so the prompt is
// that of the actual command and matches the current m_nPoints.
void CPDCircuitBase::Finish()
{
    Start();
    ShowInputBar();
}

// ---- connect line ----

void CPDCircuitLine::Start()
{
    // The default step text remains for a plain line with one point and for a branch with two; a
    // branch with three points has its own text because its next click must end it.
    UINT step = 24318;
    if (m_bSerial)
        step = m_nPoints == 0 ? 25356 : 25357;
    else if (m_nPoints == 0)
        step = 25356;
    else if (m_nPoints == 3)
        step = 24018;
    ShowPrompt(m_bSerial ? 25355 : 24316, step);
}

UINT CPDCircuitLine::NameId() const { return m_bSerial ? 25355 : 24316; }

// Answers 1 for a serial run that has at least one point, and for a plain line only between its
// first and second click. A branch in progress, with two or three points, gives 0.
int CPDCircuitLine::OnDoubleClick()
{
    if (m_bSerial)
        return m_nPoints != 0 ? 1 : 0;
    return m_nPoints == 1 ? 1 : 0;
}

// Begins a line of zero length at start and makes it the preview. Back also uses this to return
// from a branch to the plain line.
void CPDCircuitLine::StartLinePreview(const CDoublePoint& start)
{
    SyncCircuitLineDefaults();
    auto* line = new CElecLine;
    line->m_ptStart = start;
    line->m_ptEnd = start;
    line->m_nLineKind = 1;
    line->m_bHorizontal = 1;
    SetCircuitLineDefaults2(*line);
    const auto& shapes = TheProgramSettings().shapeEl;
    line->m_nShapeStart = ShapeAt(start, shapes.startOl, shapes.start);
    // Both ends count as connected while the line is in progress. FinishLine applies the defaults
    // again and tests the ends for the line that is placed.
    line->m_bConnectStart = 1;
    line->m_bConnectEnd = 1;
    // Must come before the new band is assigned, or the pointer to the old one would be lost.
    EndPreview();
    m_pRubberBand = new CRubberBand(line, m_pView);
    m_pRubberBand->m_ptWorld[0] = start;
    m_pRubberBand->m_ptWorld[1] = start;
    // m_nCount is the number of fixed points and also the index of the slot that follows the
    // mouse: here slot 0 is fixed and slot 1 moves.
    m_pRubberBand->m_nCount = 1;
}

// Handles a click according to m_nPoints. At 0 it starts a line, or a serial run with Alt. At 1 it
// ends the line, or with Ctrl turns it into a branch. At 2 it ends the branch, or with Ctrl adds a
// corner, and at 3 it ends the branch. A nonzero decide replaces the click by the point on the
// opposite power line. Refusals leave m_nPoints unchanged, so the user can click again.
void CPDCircuitLine::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr)
        return;
    CDoublePoint p = *point;
    if (m_bSerial) {
        OnSerialPoint(p, decide);
        return;
    }
    if (m_nPoints == 0) {
        if (decide)
            return;
        m_points[0] = p;
        // Alt is read at the first click only and sets the mode for the whole run. The band is
        // created from m_points, so the first point must be stored before the message.
        if (KeyHeld(VK_MENU)) {
            m_bSerial = 1;
            m_nPoints = 1;
            SendToView(VM_BAND_CREATE, kSerialBandMode, reinterpret_cast<LPARAM>(m_points));
            Inform(IDS_SERIAL_LINE);
        } else {
            m_nPoints = 1;
            StartLinePreview(p);
        }
        Finish();
        return;
    }
    if (RefusedAcrossSides(m_points[0], p))
        return;
    CElecLine* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pElecLine : nullptr;
    if (decide) {
        if (!HasCircuitGrid()) {
            Warn(IDS_SAME_POINT);
            return;
        }
        // Circuit direction 1 gives a line with m_bHorizontal 0, any other direction gives 1. The
        // flag has to be set here because FinishLine uses it to choose which coordinate of the end
        // to keep. With direction 1, a start at (50,30) and an opposite point at (50,90), the line
        // keeps x = 50 and ends at y = 90.
        const bool along = CircuitDirection() == 1;
        CDoublePoint opposite;
        if (!OppositePowerLine(m_points[0], !along, opposite)) {
            Warn(IDS_SAME_POINT);
            return;
        }
        if (preview != nullptr)
            preview->m_bHorizontal = along ? 0 : 1;
        p = opposite;
    }
    if (Same(p, m_points[0])) {
        Warn(IDS_SAME_POINT);
        return;
    }
    // A decided click ends the element, so Ctrl does not count for it.
    const bool ctrl = KeyHeld(VK_CONTROL) && !decide;
    if (ctrl && m_nPoints == 1 && preview != nullptr) {
        // The line in progress turns into an OR branch.
        m_points[m_nPoints++] = p;
        SyncCircuitLineDefaults();
        auto* branch = new COR;
        SetCircuitLineDefaults(*branch);
        branch->m_nCount = 3;
        branch->m_Points[0] = preview->m_ptStart;
        // The corner lies on the line's own axis, below or beside the click. A horizontal line
        // from (10,10) with a click at (40,25) gives the points (10,10), (40,10) and (40,25).
        CDoublePoint turn = p;
        if (preview->m_bHorizontal == 1)
            turn.y = preview->m_ptStart.y;
        else
            turn.x = preview->m_ptStart.x;
        branch->m_Points[1] = turn;
        branch->m_Points[2] = p;
        const auto& shapes = TheProgramSettings().shapeOr;
        branch->m_nShapeStart = ShapeAt(branch->m_Points[0], shapes.startOl, shapes.start);
        // The branch takes its direction, phase and mark size from the line, after the defaults,
        // so that they replace the default values. This must happen before EndPreview, which gives
        // up the line.
        branch->m_nDir = preview->m_bHorizontal;
        branch->m_nPhase = preview->m_nPhaseStart;
        branch->m_nMarkSize = preview->m_nMarkSize;
        branch->m_bConnectStart = 1;
        branch->m_bConnectEnd = 1;
        EndPreview();
        m_pRubberBand = new CRubberBand(branch, m_pView, 0);
        m_pRubberBand->m_ptWorld[0] = branch->m_Points[0];
        m_pRubberBand->m_ptWorld[1] = turn;
        m_pRubberBand->m_ptWorld[2] = p;
        m_pRubberBand->m_nCount = 2;
        Inform(IDS_OR_CONTINUED);
        Finish();
        return;
    }
    if (ctrl && m_nPoints == 2 && m_pRubberBand != nullptr && m_pRubberBand->m_pOR != nullptr) {
        COR* branch = m_pRubberBand->m_pOR;
        // The band is erased while it still has the shape it was drawn with; the points change
        // after that.
        SendToView(VM_BAND_ERASE, 0, 0);
        m_points[m_nPoints++] = p;
        branch->m_nCount = 4;
        branch->m_Points[2] = p;
        // The second segment runs at right angles to the first, so point 2 shares one coordinate
        // with point 1. With m_nDir 1, point 1 at (40,10) and a click at (70,35), point 2 becomes
        // (40,35) and point 3 is (70,35).
        if (branch->m_nDir == 1)
            branch->m_Points[2].x = branch->m_Points[1].x;
        else
            branch->m_Points[2].y = branch->m_Points[1].y;
        branch->m_Points[3] = p;
        m_pRubberBand->m_nCount = 3;
        Inform(IDS_OR_CONTINUED);
        Finish();
        return;
    }
    if (m_nPoints == 1) {
        m_points[1] = p;
        FinishLine();
        return;
    }
    FinishOr(p);
}

void CPDCircuitLine::FinishLine()
{
    // Places the line with its end moved onto the axis of the preview: a horizontal line from
    // (10,10) with a click at (40,13) ends at (40,10).
    CElecLine* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pElecLine : nullptr;
    if (preview == nullptr)
        return;
    CDoublePoint end = m_points[1];
    if (preview->m_bHorizontal == 1)
        end.y = m_points[0].y;
    else
        end.x = m_points[0].x;
    // Tested again because the alignment can bring distinct points together: for that same line a
    // click at (10,40) falls back on (10,10). m_nPoints stays 1, so the line remains in progress.
    if (Same(end, m_points[0])) {
        Warn(IDS_SAME_POINT);
        return;
    }
    SyncCircuitLineDefaults();
    auto* line = new CElecLine;
    *line = *preview;
    line->m_ptEnd = end;
    SetCircuitLineDefaults2(*line);
    const bool horizontal = line->m_bHorizontal == 1;
    // The end is settled first, because the test of the start passes on the end's final flag.
    if (line->m_bConnectEnd
        && EndInSymbol(line->m_ptStart, line->m_ptEnd, horizontal, line->m_bConnectStart, line->m_bConnectEnd))
        line->m_bConnectEnd = 0;
    // The start is probed backwards, from the end towards it. It loses its connection only when it
    // also lies inside a symbol on its row.
    if (line->m_bConnectStart && StartBetweenSymbolTerminals(line->m_ptStart)
        && EndInSymbol(line->m_ptEnd, line->m_ptStart, horizontal, line->m_bConnectEnd, TRUE))
        line->m_bConnectStart = 0;
    const auto& shapes = TheProgramSettings().shapeEl;
    line->m_nShapeStart = ShapeAt(line->m_ptStart, shapes.startOl, shapes.start);
    line->m_nShapeEnd = ShapeAt(line->m_ptEnd, shapes.endOl, shapes.end);
    // Normalize comes after the shapes and flags, which were worked out for the start and end in
    // the order they were clicked.
    line->Normalize();
    EndPreview();
    m_nPoints = 0;
    AddToPage(line);
    Finish();
}

void CPDCircuitLine::FinishOr(const CDoublePoint& p)
{
    // Places a branch of three or four points. Only the last point is set from the click; the
    // corners are taken as the preview holds them.
    COR* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pOR : nullptr;
    if (preview == nullptr || preview->m_nCount < 3)
        return;
    SyncCircuitLineDefaults();
    auto* branch = new COR;
    *branch = *preview;
    const int n = branch->m_nCount;
    branch->m_Points[n - 1] = p;
    SetCircuitLineDefaults(*branch);
    // The defaults reset what the branch's shape took from the line.
    branch->m_nDir = preview->m_nDir;
    if (branch->m_bConnectEnd
        && EndInSymbol(branch->m_Points[n - 2], branch->m_Points[n - 1], branch->m_nDir == 0, branch->m_bConnectStart,
                       branch->m_bConnectEnd))
        branch->m_bConnectEnd = 0;
    const auto& shapes = TheProgramSettings().shapeOr;
    branch->m_nShapeStart = ShapeAt(branch->m_Points[0], shapes.startOl, shapes.start);
    branch->m_nShapeEnd = ShapeAt(branch->m_Points[n - 1], shapes.endOl, shapes.end);
    EndPreview();
    m_nPoints = 0;
    AddToPage(branch);
    Finish();
}

void CPDCircuitLine::OnSerialPoint(const CDoublePoint& point, int decide)
{
    // Ends the run and turns n stored points into n - 1 lines: four points give three lines, a
    // single point gives none. The deciding click adds no point of its own.
    if (decide) {
        EndPreview();
        const int segments = m_nPoints - 1;
        SyncCircuitLineDefaults();
        const auto& shapes = TheProgramSettings().shapeEl;
        for (int i = 0; i < segments; ++i) {
            auto* line = new CElecLine;
            line->m_ptStart = m_points[i];
            line->m_ptEnd = m_points[i + 1];
            line->m_nLineKind = 1;
            line->m_bHorizontal = 0;
            SetCircuitLineDefaults2(*line);
            const bool horizontal = std::fabs(line->m_ptEnd.x - line->m_ptStart.x)
                                    >= std::fabs(line->m_ptEnd.y - line->m_ptStart.y);
            if (horizontal)
                line->m_ptEnd.y = line->m_ptStart.y;
            else
                line->m_ptEnd.x = line->m_ptStart.x;
            // Lines that continue into another take the pitch of their own direction as m_nPitchT;
            // the last line keeps the value from the defaults.
            const bool last = i + 1 == segments;
            if (!last)
                line->m_nPitchT = horizontal ? line->m_nPitchX : line->m_nPitchY;
            // End shapes belong to the outer ends of the run, so both are cleared first and then
            // looked up for the first start and the last end.
            line->m_nShapeStart = 0;
            line->m_nShapeEnd = 0;
            if (i == 0)
                line->m_nShapeStart = ShapeAt(line->m_ptStart, shapes.startOl, shapes.start);
            if (last)
                line->m_nShapeEnd = ShapeAt(line->m_ptEnd, shapes.endOl, shapes.end);
            // The same pattern value goes on both sides of a joint, the end of one line and the
            // start of the next. The two outer ends keep their default patterns.
            if (!last)
                line->m_nPatternEnd = 1234;
            if (i > 0)
                line->m_nPatternStart = 1234;
            // The message carries 1 for the last line of the run and 0 for those before it. A line
            // the view does not accept is deleted here.
            if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr
                || SendToView(VM_ADD_ENTITY, reinterpret_cast<WPARAM>(line), last ? 1 : 0) == 0)
                delete line;
        }
        m_nPoints = 0;
        m_bSerial = 0;
        Finish();
        return;
    }
    // Serial mode starts with one point, and Back leaves the mode when the last one goes, so the
    // index is at least 0. The click is straightened before the checks, which therefore judge the
    // segment that will be drawn.
    const CDoublePoint& lastPoint = m_points[m_nPoints - 1];
    const CDoublePoint p = Orthogonal(point, lastPoint);
    if (Same(p, lastPoint)) {
        Warn(IDS_SAME_POINT);
        return;
    }
    if (RefusedAcrossSides(lastPoint, p))
        return;
    // One slot stays free for the band's moving point. With a capacity of 10, the ninth point is
    // the last one accepted: the band then uses slot 9 for the mouse. Further clicks are ignored.
    if (m_nPoints + 1 >= kCommandPointCapacity || m_nPoints + 1 >= kRubberBandPointCapacity)
        return;
    SendToView(VM_BAND_ERASE, 1, 0);
    if (m_pRubberBand != nullptr) {
        // The new point fills the moving slot, and the next slot starts from the same place until
        // the mouse moves.
        m_pRubberBand->m_ptWorld[m_pRubberBand->m_nCount] = p;
        ++m_pRubberBand->m_nCount;
        m_pRubberBand->m_ptWorld[m_pRubberBand->m_nCount] = p;
    }
    m_points[m_nPoints++] = p;
    RedrawAtPointer();
    Finish();
}

// Undoes one click and returns 1, or returns 0 when there is nothing to undo. Cancel loops on that
// result, so each successful call has to lower m_nPoints.
int CPDCircuitLine::Back()
{
    if (m_bSerial) {
        if (m_nPoints == 0)
            return 0;
        --m_nPoints;
        if (m_nPoints > 0) {
            // Lowering m_nCount turns the slot of the removed point back into the one that follows
            // the mouse.
            SendToView(VM_BAND_ERASE, 1, 0);
            if (m_pRubberBand != nullptr)
                m_pRubberBand->m_nCount = m_nPoints;
            RedrawAtPointer();
        } else {
            EndPreview();
            m_bSerial = 0;
        }
        Finish();
        return 1;
    }
    switch (m_nPoints) {
    case 1:
        m_nPoints = 0;
        EndPreview();
        Finish();
        RedrawAtPointer();
        m_bSerial = 0;
        return 1;
    case 2: {
        // From a branch with one corner back to the plain line: the entity is of another type, so
        // the preview is built anew from the first point.
        const CDoublePoint start = m_points[0];
        m_nPoints = 1;
        StartLinePreview(start);
        Finish();
        RedrawAtPointer();
        return 1;
    }
    case 3:
        m_nPoints = 2;
        // From four points to three the entity stays the same; lowering the two counts is enough,
        // once the old drawing is erased.
        SendToView(VM_BAND_ERASE, 0, 0);
        if (m_pRubberBand != nullptr && m_pRubberBand->m_pOR != nullptr) {
            m_pRubberBand->m_pOR->m_nCount = 3;
            m_pRubberBand->m_nCount = 2;
        }
        Finish();
        RedrawAtPointer();
        return 1;
    default:
        return 0;
    }
}

int CPDCircuitLine::Cancel()
{
    while (Back() != 0) {
    }
    return 1;
}

// Applies changed settings to the element in progress. The band is erased before the change and
// redrawn after it.
void CPDCircuitLine::OnCircuitLineOption(int)
{
    if (m_nPoints == 0 || m_pRubberBand == nullptr)
        return;
    SendToView(VM_BAND_ERASE, 0, 0);
    SyncCircuitLineDefaults();
    if (m_nPoints == 1 && m_pRubberBand->m_pElecLine != nullptr) {
        SetCircuitLineDefaults2(*m_pRubberBand->m_pElecLine);
        // Set again after the defaults, so that the preview keeps both ends connected as
        // StartLinePreview made it.
        m_pRubberBand->m_pElecLine->m_bConnectStart = 1;
        m_pRubberBand->m_pElecLine->m_bConnectEnd = 1;
    } else if (m_pRubberBand->m_pOR != nullptr) {
        SetCircuitLineDefaults(*m_pRubberBand->m_pOR);
    }
    RedrawAtPointer();
}

// ---- power line ----

void CPDCircuitPowerline::Start()
{
    ShowPrompt(24317, m_nPoints == 0 ? 24017 : 24018);
}

UINT CPDCircuitPowerline::NameId() const { return 24317; }

// The first click starts the preview, the second places the line; decide has no effect on the
// first. Unlike the connect line, there is no way to extend it into a branch.
void CPDCircuitPowerline::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr)
        return;
    CDoublePoint p = *point;
    const auto& shapes = TheProgramSettings().shapePl;
    if (m_nPoints == 0) {
        m_points[0] = p;
        m_nPoints = 1;
        SyncCircuitLineDefaults();
        auto* line = new CElecLine;
        line->m_ptStart = p;
        line->m_ptEnd = p;
        // Kind 0 is a power line, where connect lines use 1, and it takes its defaults from a
        // function of its own.
        line->m_nLineKind = 0;
        line->m_bHorizontal = 1;
        SetCircuitLineDefaults3(*line);
        line->m_nShapeStart = ShapeAt(p, shapes.startOl, shapes.start);
        line->m_bConnectStart = 1;
        line->m_bConnectEnd = 1;
        EndPreview();
        m_pRubberBand = new CRubberBand(line, m_pView);
        m_pRubberBand->m_ptWorld[0] = p;
        m_pRubberBand->m_ptWorld[1] = p;
        m_pRubberBand->m_nCount = 1;
        Finish();
        return;
    }
    if (RefusedAcrossSides(m_points[0], p))
        return;
    CElecLine* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pElecLine : nullptr;
    if (preview == nullptr)
        return;
    if (!decide) {
        if (preview->m_bHorizontal == 1)
            p.y = m_points[0].y;
        else
            p.x = m_points[0].x;
    } else {
        if (!HasCircuitGrid()) {
            Warn(IDS_SAME_POINT);
            return;
        }
        // The opposite choice of the connect line's.
        CDoublePoint opposite;
        if (!OppositePowerLine(m_points[0], CircuitDirection() == 1, opposite)) {
            Warn(IDS_SAME_POINT);
            return;
        }
        p = opposite;
    }
    if (Same(p, m_points[0])) {
        Warn(IDS_SAME_POINT);
        return;
    }
    m_points[1] = p;
    SyncCircuitLineDefaults();
    auto* line = new CElecLine;
    *line = *preview;
    line->m_ptEnd = p;
    // The start shape was found at the first click. It is saved here and written back because the
    // defaults are applied in between.
    const WORD startShape = preview->m_nShapeStart;
    SetCircuitLineDefaults3(*line);
    line->m_nShapeStart = startShape;
    line->m_nShapeEnd = ShapeAt(p, shapes.endOl, shapes.end);
    EndPreview();
    m_nPoints = 0;
    AddToPage(line);
    Finish();
}

// A single step clears everything, since m_nPoints is never more than 1 between clicks.
int CPDCircuitPowerline::Back()
{
    if (m_nPoints == 0)
        return 0;
    m_nPoints = 0;
    EndPreview();
    Finish();
    RedrawAtPointer();
    return 1;
}

// ---- ORs ----

void CPDCircuitOrBase::StartOr(const CDoublePoint& p)
{
    // Starts a branch at p with the line spacing found there, where -1 means unknown. If neither
    // spacing is known the settings supply both, and if those are also -1 the click is refused
    // with a warning.
    SendToView(WM_COMMAND, kRefreshCircuitDirection, 0);
    double xy[2] = {p.x, p.y};
    int pitchX = static_cast<int>(SendToView(VM_BUNDLE_SPACING_AT, reinterpret_cast<WPARAM>(xy), 0));
    int pitchY = static_cast<int>(SendToView(VM_BUNDLE_SPACING_AT, reinterpret_cast<WPARAM>(xy), 1));
    // Without a view the replies say nothing about the page, so both count as unknown and the
    // settings are used.
    if (m_pView == nullptr) {
        pitchX = -1;
        pitchY = -1;
    }
    bool bothKnown = pitchX != -1 && pitchY != -1;
    if (pitchX == -1 && pitchY == -1) {
        pitchX = TheProgramSettings().circuit.orPitchX;
        pitchY = TheProgramSettings().circuit.orPitchY;
        if (pitchX == -1 && pitchY == -1) {
            Warn(IDS_OR_START_OFF_LINE);
            return;
        }
        bothKnown = pitchX != -1 && pitchY != -1;
    }
    SyncCircuitLineDefaults();
    auto* branch = new COR;
    SetCircuitLineDefaults(*branch);
    const auto& shapes = TheProgramSettings().shapeOr;
    branch->m_nShapeStart = ShapeAt(p, shapes.startOl, shapes.start);
    int direction = -1;
    int pitch = 0;
    // Two known pitches leave the direction open, passed to the band as -1. A single one decides
    // it: pitchX = 5 with pitchY = -1 gives m_nDir 1, orientation 1 and a saved pitch of 5.
    if (bothKnown) {
        branch->m_nPitchX = static_cast<WORD>(pitchX);
        branch->m_nPitchY = static_cast<WORD>(pitchY);
    } else if (pitchX != -1) {
        branch->m_nPitchX = static_cast<WORD>(pitchX);
        branch->m_nDir = 1;
        direction = 1;
        pitch = pitchX;
    } else {
        branch->m_nPitchY = static_cast<WORD>(pitchY);
        branch->m_nDir = 0;
        direction = 0;
        pitch = pitchY;
    }
    branch->m_Points[0] = p;
    branch->m_Points[1] = p;
    // Two equal points mean that the shape is still undecided. The finishing clicks test for
    // m_nCount <= 2 and refuse until the preview has more points.
    branch->m_nCount = 2;
    branch->m_bConnectStart = 1;
    branch->m_bConnectEnd = 1;
    EndPreview();
    m_pRubberBand = new CRubberBand(branch, m_pView, 1);
    m_pRubberBand->m_nOROrientation = direction;
    m_pRubberBand->m_nORSavedPitch = pitch;
    m_pRubberBand->m_ptWorld[0] = p;
    m_pRubberBand->m_ptWorld[1] = p;
    m_pRubberBand->m_nCount = 1;
    m_points[0] = p;
    m_nPoints = 1;
    Finish();
}

// Common opening of the OR commands' OnPoint. It handles the first click itself through StartOr,
// so TRUE means that p is a later point on the same side of the page as the first.
BOOL CPDCircuitOrBase::TakeLaterPoint(const CDoublePoint* point, CDoublePoint& p)
{
    if (point == nullptr)
        return FALSE;
    p = *point;
    if (m_nPoints == 0) {
        StartOr(p);
        return FALSE;
    }
    return RefusedAcrossSides(m_points[0], p) ? FALSE : TRUE;
}

// The branch must be a copy and not the preview's own entity, because the preview is dropped
// before the branch is added.
void CPDCircuitOrBase::PlaceBranch(COR* branch)
{
    EndPreview();
    m_nPoints = 0;
    AddToPage(branch);
    Finish();
}

void CPDCircuitOrBase::FinishShapesAndFlags(COR& branch, const CDoublePoint& start, const CDoublePoint& end, bool swap)
{
    const CProgramSettings::PhaseLines& p = TheProgramSettings().phaseLines;
    // Phase 3 reads entry 2 of each table. These flags replace the connected state that the
    // preview was given.
    const int i = Phase() - 1;
    branch.m_bConnectStart = static_cast<DWORD>(p.orSPton[i]);
    branch.m_bConnectEnd = static_cast<DWORD>(p.orEPton[i]);
    const auto& shapes = TheProgramSettings().shapeOr;
    branch.m_nShapeStart = ShapeAt(start, shapes.startOl, shapes.start);
    branch.m_nShapeEnd = ShapeAt(end, shapes.endOl, shapes.end);
    // The shapes were looked up in click order; with swap set they change places to suit a branch
    // whose points run the other way.
    if (swap)
        std::swap(branch.m_nShapeStart, branch.m_nShapeEnd);
}

void CPDCircuit3pOR::Start()
{
    ShowPrompt(24322, m_nPoints == 0 ? 24326 : 24325);
}

UINT CPDCircuit3pOR::NameId() const { return 24322; }

void CPDCircuit3pOR::OnPoint(CDoublePoint* point, CDC*, int)
{
    CDoublePoint p;
    if (!TakeLaterPoint(point, p))
        return;
    if (Same(p, m_points[0])) {
        Warn(IDS_SAME_POINT);
        return;
    }
    COR* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pOR : nullptr;
    // The corner comes from the preview as the mouse moves, so with two points there is no shape
    // to place yet.
    if (preview == nullptr || preview->m_nCount <= 2) {
        Warn(IDS_OR_UNDECIDED);
        return;
    }
    m_points[m_nPoints++] = p;
    // The points are copied from the preview as they stand; the click itself serves for the end
    // shape and the same-point test.
    auto* branch = new COR;
    *branch = *preview;
    FinishShapesAndFlags(*branch, m_points[0], p, m_pRubberBand->m_bORReversed != 0);
    const int n = branch->m_nCount;
    auto probe = [&](const CDoublePoint& a, const CDoublePoint& b, BOOL from, BOOL to) {
        // A difference in y below 1.0 counts as horizontal: (10,20) to (60,20.4) is probed along
        // the row, while a difference of exactly 1.0 is probed as vertical.
        const bool horizontal = std::fabs(a.y - b.y) < 1.0;
        return EndInSymbol(a, b, horizontal, from, to);
    };
    // As with the connect line, the end is settled before the start, whose backward probe receives
    // the end's final flag.
    if (branch->m_bConnectEnd
        && probe(branch->m_Points[n - 2], branch->m_Points[n - 1], branch->m_bConnectStart, branch->m_bConnectEnd))
        branch->m_bConnectEnd = 0;
    if (branch->m_bConnectStart && probe(branch->m_Points[1], branch->m_Points[0], branch->m_bConnectEnd, TRUE))
        branch->m_bConnectStart = 0;
    PlaceBranch(branch);
}

int CPDCircuit3pOR::Back()
{
    if (m_nPoints == 0)
        return 0;
    m_nPoints = 0;
    EndPreview();
    Finish();
    RedrawAtPointer();
    return 1;
}

void CPDCircuit4pOR::Start()
{
    UINT step = 24018;
    if (m_nPoints == 0)
        step = 24326;
    else if (m_nPoints == 1)
        step = 24328;
    ShowPrompt(24323, step);
}

UINT CPDCircuit4pOR::NameId() const { return 24323; }

// The first click goes to StartOr, the second fixes the middle segment and the third sets the end.
void CPDCircuit4pOR::OnPoint(CDoublePoint* point, CDC*, int)
{
    CDoublePoint p;
    if (!TakeLaterPoint(point, p))
        return;
    COR* preview = m_pRubberBand != nullptr ? m_pRubberBand->m_pOR : nullptr;
    if (preview == nullptr)
        return;
    if (m_nPoints == 1) {
        if (Same(p, m_points[0])) {
            Warn(IDS_SAME_POINT);
            return;
        }
        if (preview->m_nCount <= 2) {
            Warn(IDS_UNSUITABLE);
            return;
        }
        m_points[m_nPoints++] = p;
        SendToView(VM_BAND_ERASE, 0, 0);
        // Worked example: with m_nDir 1, orientation 1, point 1 at y = 10 and a click at (40,30),
        // point 1 becomes (40,10), and points 2 and 3 both become (40,30). The last segment has no
        // length until the end is chosen.
        preview->m_nCount = 4;
        m_pRubberBand->m_nORStage = 0;
        if (preview->m_nDir == 1)
            preview->m_Points[1].x = p.x;
        else
            preview->m_Points[1].y = p.y;
        preview->m_Points[2] = p;
        // A direction fixed at the first click, from the single known pitch, overrides the one the
        // preview holds. An orientation of -1 leaves the preview's choice in place.
        if (m_pRubberBand->m_nOROrientation >= 0)
            preview->m_nDir = static_cast<WORD>(m_pRubberBand->m_nOROrientation);
        if (preview->m_nDir == 1)
            preview->m_Points[2].x = preview->m_Points[1].x;
        else
            preview->m_Points[2].y = preview->m_Points[1].y;
        preview->m_Points[3] = preview->m_Points[2];
        m_pRubberBand->m_nCount = 2;
        Finish();
        RedrawAtPointer();
        return;
    }
    // Continuing the example above, a third click at (70,55) moves point 3 from (40,30) to
    // (70,30), so the last segment runs parallel to the first.
    auto* branch = new COR;
    *branch = *preview;
    // Only one coordinate of the end comes from the click.
    if (branch->m_nDir == 1)
        branch->m_Points[3].x = p.x;
    else
        branch->m_Points[3].y = p.y;
    FinishShapesAndFlags(*branch, m_points[0], p, false);
    PlaceBranch(branch);
}

int CPDCircuit4pOR::Back()
{
    switch (m_nPoints) {
    case 1:
        m_nPoints = 0;
        EndPreview();
        Start();
        RedrawAtPointer();
        return 1;
    case 2:
        // Returns the band to the state StartOr gave it: two points, stage 1 and one fixed point,
        // so the shape is open to the mouse again.
        m_nPoints = 1;
        SendToView(VM_BAND_ERASE, 1, 0);
        if (m_pRubberBand != nullptr && m_pRubberBand->m_pOR != nullptr) {
            m_pRubberBand->m_pOR->m_nCount = 2;
            m_pRubberBand->m_nORStage = 1;
            m_pRubberBand->m_nCount = 1;
        }
        Start();
        RedrawAtPointer();
        return 1;
    default:
        return 0;
    }
}

int CPDCircuit4pOR::Cancel()
{
    while (m_nPoints != 0 && Back() != 0) {
    }
    return 1;
}

// ---- corner point change ----

CRestructCline::CRestructCline(CEntity* element, int index) : m_pElement(element), m_nIndex(index) {}

CRestructCline::~CRestructCline()
{
    // Without a preview the working copy is still ours.
    if (m_pRubberBand == nullptr)
        delete m_pWork;
}

void CRestructCline::Start()
{
    ShowPrompt(24165, 24027);
}

UINT CRestructCline::NameId() const { return 24165; }

// Takes the picked element out of the page's list without deleting it and edits a duplicate in the
// preview. m_bTakenOut records the removal, so that PutBack knows it has something to return.
void CRestructCline::Activate()
{
    if (m_pElement == nullptr)
        return;
    m_pWork = m_pElement->Duplicate();
    if (m_pWork == nullptr)
        return;
    SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(m_pElement), 10);
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        if (POSITION at = m_pDataContainer->m_pList->Find(m_pElement)) {
            m_pDataContainer->m_pList->RemoveAt(at);
            m_bTakenOut = 1;
        }
    }
    if (auto* line = dynamic_cast<CElecLine*>(m_pWork)) {
        // Moving the start is handled as moving the end: the copy is turned round, so the fixed
        // point is m_ptStart in both cases. m_bReversed tells OnPoint to turn the result back.
        if (m_nIndex == 0) {
            line->PointReverse();
            line->m_bReverse = 1;
            m_bReversed = 1;
        }
        m_points[0] = line->m_ptStart;
        m_nPoints = 1;
        m_pRubberBand = new CRubberBand(line, m_pView);
        m_pRubberBand->m_ptWorld[0] = line->m_ptStart;
        m_pRubberBand->m_ptWorld[1] = line->m_ptEnd;
        m_pRubberBand->m_nCount = 1;
        m_pRubberBand->m_nLineEnd = 1;
    } else if (auto* branch = dynamic_cast<COR*>(m_pWork)) {
        m_nPoints = branch->m_nCount - 1;
        m_pRubberBand = new CRubberBand(branch, m_pView, 2);
        m_pRubberBand->m_nGrip = m_nIndex;
        // The direction is read from the copy before the mouse reshapes it, and OnPoint later
        // passes it to MoveOrPoint.
        m_pRubberBand->m_nOROrientation = OrMoveDirection(*branch, m_nIndex);
        m_pRubberBand->m_nCount = m_nPoints;
        m_pRubberBand->m_nORSavedPitch = branch->m_nPitchX;
        for (int i = 0; i < branch->m_nCount && i < 4; ++i)
            m_pRubberBand->m_ptWorld[i] = branch->m_Points[i];
    } else {
        delete m_pWork;
        m_pWork = nullptr;
        return;
    }
    Start();
}

void CRestructCline::PutBack()
{
    if (!m_bTakenOut)
        return;
    // The flag is cleared first, so a second call does nothing and the element cannot enter the
    // list twice. It returns at the tail and not at its former position.
    m_bTakenOut = 0;
    if (m_pElement != nullptr && m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr)
        m_pDataContainer->m_pList->AddTail(m_pElement);
}

// Builds the changed element as a new object and then exchanges it for the picked one. A refused
// point returns before anything is exchanged, so the edit stays open.
void CRestructCline::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr || m_pRubberBand == nullptr || m_nPoints == 0)
        return;
    CDoublePoint q = *point;
    CEntity* result = nullptr;
    if (auto* work = m_pRubberBand->m_pElecLine) {
        // The picked line's axis: the preview turns its copy with the mouse.
        const auto* picked = dynamic_cast<const CElecLine*>(m_pElement);
        const WORD horizontal = picked != nullptr ? picked->m_bHorizontal : work->m_bHorizontal;
        if (horizontal == 1)
            q.y = m_points[0].y;
        else
            q.x = m_points[0].x;
        if (Same(q, m_points[0])) {
            SendToView(VM_WARNING_TEXT, IDS_SAME_POINT, 0);
            return;
        }
        auto* line = static_cast<CElecLine*>(work->Duplicate());
        line->m_ptStart = m_points[0];
        line->m_ptEnd = q;
        line->m_bHorizontal = horizontal;
        line->m_bReverse = 0;
        // For a line (0,0) to (50,0) picked at its start, the copy runs from (50,0) to (0,0). A
        // click at (10,4) gives (50,0) to (10,0), and turning it back gives (10,0) to (50,0).
        if (m_bReversed)
            line->PointReverse();
        result = line;
    } else if (COR* work = m_pRubberBand->m_pOR) {
        auto* branch = static_cast<COR*>(work->Duplicate());
        // The picked element's points, not the preview's mouse-shaped ones.
        if (auto* picked = dynamic_cast<COR*>(m_pElement))
            for (int i = 0; i < 4; ++i)
                branch->m_Points[i] = picked->m_Points[i];
        if (!MoveOrPoint(*branch, m_nIndex, m_pRubberBand->m_nOROrientation, q)) {
            delete branch;
            SendToView(VM_WARNING_TEXT, IDS_NO_EFFECT, 0);
            return;
        }
        result = branch;
    } else {
        return;
    }
    m_nPoints = 0;
    SendToView(VM_BAND_DROP, 1, 0);
    if (m_pRubberBand != nullptr) {
        delete m_pRubberBand;
        m_pRubberBand = nullptr;
    }
    // The working copy went with the band; a pointer left here would make the destructor delete it
    // again.
    m_pWork = nullptr;
    // The element goes back into the list before the view is told to remove it, so the view finds
    // it in its place on the page.
    PutBack();
    SendToView(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(m_pElement), 0);
    SendToView(VM_CROSSHAIR, 0, 0);
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr
        || SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(result), 0) == 0)
        delete result;
    // The cancel command is posted and not sent, so it is handled after this method has returned
    // and cannot end the command in the middle of its own click.
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
        m_pView->PostMessage(WM_COMMAND, ID_VIEW_CANCEL_COMMAND, 0);
}

// Drops the whole edit in one step, since there are no intermediate clicks, and returns the
// unchanged element to the list.
int CRestructCline::Back()
{
    if (m_nPoints == 0)
        return 0;
    m_nPoints = 0;
    SendToView(VM_BAND_DROP, 1, 0);
    if (m_pRubberBand != nullptr) {
        delete m_pRubberBand;
        m_pRubberBand = nullptr;
    }
    m_pWork = nullptr;
    SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(m_pElement), 0);
    SendToView(VM_CROSSHAIR, 0, 0);
    PutBack();
    return 1;
}

int CRestructCline::Cancel()
{
    while (m_nPoints != 0 && Back() != 0) {
    }
    // An activation that found nothing to edit still gives the element back.
    PutBack();
    return 1;
}

// ---- factories ----

CPDFunc* CreateCircuitTool(int type, int kind)
{
    // Kinds 0 to 3 are created here; the rest go to the grid factory, which returns null for kinds
    // it does not know.
    if (type != kCircuitCommandType)
        return nullptr;
    switch (kind) {
    case 0:
        return new CPDCircuitLine;
    case 1:
        return new CPDCircuitPowerline;
    case 2:
        return new CPDCircuit3pOR;
    case 3:
        return new CPDCircuit4pOR;
    default:
        return CreateCircuitGridTool(type, kind);
    }
}

namespace {
CPDFunc* CreateRestructure(int type, INT_PTR element, INT_PTR index, INT_PTR)
{
    // The element's address and point index arrive as plain integers. An address of 0 gives no
    // command.
    if (type != kCircuitRestructureInterrupt || element == 0)
        return nullptr;
    return new CRestructCline(reinterpret_cast<CEntity*>(element), static_cast<int>(index));
}
}  // namespace

void RegisterCircuitTools()
{
    // One registration covers the grid commands as well, because CreateCircuitTool passes their
    // kinds on.
    CPDFuncManager::RegisterDrawTool(kCircuitCommandType, &CreateCircuitTool);
    CPDFuncManager::RegisterInterruptTool(kCircuitRestructureInterrupt, &CreateRestructure);
}
