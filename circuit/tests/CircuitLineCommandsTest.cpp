// The ladder drawing commands driven through the command manager with the
// circuit group selected, against a view that answers the circuit questions
// (grid, direction, opposite power lines, lines at a point, bundle pitches)
// from what the test set.
#include "circuit/CircuitLineCommands.h"
#include "commands/tests/SelectTestKit.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewQueryMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test picks a command with Begin, feeds it points with Click and DoubleClick, and judges the
// outcome by the entities in the page list and the messages in the view's m_sent. The command
// manager is static, so SetUp and TearDown both reset it around the view, document and page that
// the fixture lends it. Previews are reached through the manager's rubber band, and some tests
// shape them by hand in place of mouse movement. The corner point tests build on the same fixture,
// while the OR move and circuit side tests call free functions on plain data.
class CCircuitTestView : public CSelectTestView {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        switch (message) {
        case VM_HAS_CIRCUIT_GRID:
            return m_hasGrid;
        case VM_QUERY_CIRCUIT_LAYOUT:
            return m_direction;
        case VM_POWER_LINE_ACROSS:
        case VM_POWER_LINE_ALONG: {
            // Recorded by hand because this case returns without reaching the base class, and the
            // double click test counts both messages to tell which way a command looked.
            m_sent.push_back({message, w, l});
            // The answer travels back through lParam: the caller's point is overwritten only when
            // the result is 1 and stays as it was when the result is 0.
            if (!m_hasOpposite)
                return 0;
            *reinterpret_cast<CDoublePoint*>(l) = m_opposite;
            return 1;
        }
        case VM_ON_CONNECTION: {
            // wParam carries a pointer to the asked point. With m_onLine left empty the answer is
            // -1 for every point, so all line ends count as free unless a test lists them.
            const CDoublePoint p = *reinterpret_cast<const CDoublePoint*>(w);
            for (const CDoublePoint& q : m_onLine)
                if (p.IsSame(q, 1e-9))
                    return 1;
            return -1;
        }
        case VM_BUNDLE_SPACING_AT:
            // lParam picks the axis, 0 for x and anything else for y. The default of -1 on both
            // means that no multi-phase line lies under the point.
            return l == 0 ? m_bundleX : m_bundleY;
        case VM_QUERY_DOCUMENT:
            return 0;
        default:
            return CSelectTestView::WindowProc(message, w, l);
        }
    }
    int m_hasGrid = 1;
    // 0 makes a connect line run horizontally and a power line vertically; 1 turns both round.
    int m_direction = 0;
    bool m_hasOpposite = true;
    CDoublePoint m_opposite;
    std::vector<CDoublePoint> m_onLine;
    int m_bundleX = -1;
    int m_bundleY = -1;
};

class CircuitLineCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings are one shared object handed out by reference, so they are copied here, set
        // to defaults for the test and put back in TearDown. Tests rely on those defaults, such as
        // the OR pitches 30 and 60.
        saved = TheProgramSettings();
        TheProgramSettings() = CProgramSettings();
        // A document with this flag set deletes itself when its last view is removed. This one is
        // a member of the fixture, so the RemoveView in TearDown must not delete it.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        page = doc.AddLoadedPage(c);
        view.m_page = page;
        view.m_takesRemovals = true;
        doc.AddView(&view);
        // Reset comes before the new view and page are handed over, so that no tool or point from
        // an earlier test carries into this one.
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(TRUE);
        RegisterCircuitTools();
        CPDFuncManager::SetView(&view);
        CPDFuncManager::SetDataContainer(page);
    }
    void TearDown() override
    {
        // The simulated key state outlives the fixture, so a modifier left down would change the
        // meaning of clicks in the next test.
        for (UINT vk : {VK_CONTROL, VK_SHIFT, VK_MENU})
            KvUserSetKeyDown(vk, FALSE);
        // The manager was given pointers to the view and page of this fixture, so it is reset
        // while both still exist.
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        doc.RemoveView(&view);
        TheProgramSettings() = saved;
    }
    CPDFunc* Begin(int kind)
    {
        // The kind counts within the circuit type: 0 connect line, 1 power line, 2 three-point OR,
        // 3 four-point OR. The message record is cleared after the choice, so counts in a test
        // start at its first click, and start again with each Begin.
        CPDFuncManager::SetFuncType(&view, page, kCircuitCommandType);
        CPDFuncManager::SetFuncKind(&view, page, kind);
        view.m_sent.clear();
        return CPDFuncManager::GetCurrentTool();
    }
    // The key is down only while OnPoint runs, which is when the command looks at it. The last
    // argument of OnPoint is 0 for a single click and 1 for a double click.
    void Click(double x, double y, UINT heldKey = 0)
    {
        if (heldKey != 0)
            KvUserSetKeyDown(heldKey, TRUE);
        CDoublePoint p(x, y);
        CPDFuncManager::OnPoint(&p, nullptr, 0);
        if (heldKey != 0)
            KvUserSetKeyDown(heldKey, FALSE);
    }
    // Follows the order in which Windows reports a double click: the first press arrives as an
    // ordinary click and may itself add a point or be refused. The second point is sent only if
    // the current tool accepts double clicks.
    void DoubleClick(double x, double y)
    {
        Click(x, y);
        if (CPDFuncManager::OnDoubleClick()) {
            CDoublePoint p(x, y);
            CPDFuncManager::OnPoint(&p, nullptr, 1);
        }
    }
    template <class T>
    std::vector<T*> OnPage() const
    {
        // Keeps the order of the page list, so index 0 is the entity added first. The pointers are
        // borrowed: the entities stay in the list.
        std::vector<T*> out;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* e = dynamic_cast<T*>(page->m_pList->GetNext(pos)))
                out.push_back(e);
        return out;
    }
    int Warnings(UINT id) const { return view.Count(VM_WARNING_TEXT, id); }
    int Points() const { return CPDFuncManager::GetPointCount(); }

    // Members are built in this order and destroyed in reverse, so the resources exist before the
    // frame, view and document and outlast them.
    CommandResourceScope resources;
    CSelectTestFrame frame;
    CCircuitTestView view;
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    CProgramSettings saved;
};

TEST_F(CircuitLineCommands, FactoryMakesTheFourKindsAndNothingElse)
{
    EXPECT_NE(dynamic_cast<CPDCircuitLine*>(Begin(0)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuitPowerline*>(Begin(1)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuit3pOR*>(Begin(2)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuit4pOR*>(Begin(3)), nullptr);
    // A kind past the known ones and a foreign command type both give null instead of some default
    // tool.
    EXPECT_EQ(CreateCircuitTool(12, 8), nullptr);
    EXPECT_EQ(CreateCircuitTool(11, 0), nullptr);
}

TEST_F(CircuitLineCommands, TwoClickLineIsProjectedOntoTheStartRowWithTheSettingsOfThePhaseCount)
{
    TheProgramSettings().circuit.phase = 3;
    // Per-phase settings are indexed by phase count minus one, so a phase of 3 reads slot 2 and
    // the line must carry 321.
    TheProgramSettings().phaseLines.sPattern[2] = 321;
    TheProgramSettings().circuit.pitchX = 45;
    // Only the start is listed as lying on a line, which is why the two ends get different shapes
    // below.
    view.m_onLine = {CDoublePoint(100, 200)};
    Begin(0);
    Click(100, 200);
    EXPECT_EQ(Points(), 1);
    Click(400, 260);  // above the start: still horizontal
    const auto lines = OnPage<CElecLine>();
    ASSERT_EQ(lines.size(), 1u);
    const CElecLine* line = lines[0];
    EXPECT_EQ(line->m_ptStart, CDoublePoint(100, 200));
    EXPECT_EQ(line->m_ptEnd, CDoublePoint(400, 200));
    EXPECT_EQ(line->m_nLineKind, 1);
    EXPECT_EQ(line->m_bHorizontal, 1);
    EXPECT_EQ(line->m_nPhaseStart, 3);
    EXPECT_EQ(line->m_nPatternStart, 321u);
    EXPECT_EQ(line->m_nPitchX, 45);
    // Start on a line: SHAPE_EL/START_OL (1); end free: SHAPE_EL/END (0).
    EXPECT_EQ(line->m_nShapeStart, 1);
    EXPECT_EQ(line->m_nShapeEnd, 0);
    // The finished line leaves no point behind, so the command is ready for a new start without
    // being chosen again.
    EXPECT_EQ(Points(), 0);
    EXPECT_EQ(view.CountMessage(VM_ADD_ENTITIES), 1);
}

TEST_F(CircuitLineCommands, SamePointAndOppositeSideAreRefusedAndKeepTheStart)
{
    // These values split the page in two at x = 100 + 500 = 600. The start at x = 200 lies on the
    // left side.
    page->m_PageInfo.pageKind = 1;
    page->m_PageInfo.gridLayout = 2;
    page->m_PageInfo.gridOriginX = 100;
    page->m_PageInfo.rightOffset = 500;
    Begin(0);
    Click(200, 300);
    Click(200, 300);
    EXPECT_EQ(Warnings(24128), 1);
    // The middle line itself is the right side.
    Click(600, 300);
    EXPECT_EQ(Warnings(24742), 1);
    EXPECT_EQ(Points(), 1);
    EXPECT_TRUE(OnPage<CElecLine>().empty());
    // One unit short of the middle, 599 still belongs to the left side. The line can be finished
    // without a new start because neither refusal dropped the first point.
    Click(599, 300);
    EXPECT_EQ(OnPage<CElecLine>().size(), 1u);
}

// Ties a circuit direction to the query each command must send. The connect line and the power
// line run at right angles, so they use opposite messages.
struct DoubleClickCase {
    int direction;
    UINT lineMessage;   // connect line
    UINT powerMessage;  // power line
    WORD lineHorizontal;
};

TEST_F(CircuitLineCommands, DoubleClickGoesToTheOppositePowerLineByTheCircuitDirection)
{
    const DoubleClickCase cases[] = {
        {1, VM_POWER_LINE_ALONG, VM_POWER_LINE_ACROSS, 0},
        {0, VM_POWER_LINE_ACROSS, VM_POWER_LINE_ALONG, 1},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.direction);
        view.m_direction = c.direction;
        // The opposite point shares one coordinate with the start (100, 200): x for direction 1, y
        // for direction 0. The resulting line is therefore parallel to an axis.
        view.m_opposite = c.direction == 1 ? CDoublePoint(100, 900) : CDoublePoint(1000, 200);
        for (int kind : {0, 1}) {
            Begin(kind);
            Click(100, 200);
            DoubleClick(100, 200);  // its first click is the same point
            EXPECT_EQ(Warnings(24128), 1);
            EXPECT_EQ(view.CountMessage(kind == 0 ? c.lineMessage : c.powerMessage), 1);
            EXPECT_EQ(view.CountMessage(kind == 0 ? c.powerMessage : c.lineMessage), 0);
        }
        // Kind 0 was drawn first, so lines[0] is the connect line and lines[1] the power line,
        // whose line kind is 0 rather than 1.
        const auto lines = OnPage<CElecLine>();
        ASSERT_EQ(lines.size(), 2u);
        // The library may put the ends in its own order.
        auto joins = [&](const CElecLine* l) {
            return (l->m_ptStart == CDoublePoint(100, 200) && l->m_ptEnd == view.m_opposite)
                   || (l->m_ptEnd == CDoublePoint(100, 200) && l->m_ptStart == view.m_opposite);
        };
        EXPECT_TRUE(joins(lines[0]));
        EXPECT_EQ(lines[0]->m_bHorizontal, c.lineHorizontal);
        EXPECT_EQ(lines[1]->m_nLineKind, 0);
        EXPECT_EQ(lines[1]->m_ptEnd, view.m_opposite);
        // RemoveHead only unlinks, so each entity is deleted here. Without emptying the page the
        // second direction would find four lines instead of two.
        while (!page->m_pList->IsEmpty())
            delete page->m_pList->RemoveHead();
    }
}

TEST_F(CircuitLineCommands, DoubleClickWithoutGridOrPowerLineIsRefusedAsTheSamePointAndKeepsTheStart)
{
    for (int kind : {0, 1}) {
        for (bool grid : {false, true}) {
            SCOPED_TRACE(kind * 10 + grid);
            view.m_hasGrid = grid ? 1 : 0;
            // There is no opposite line in any pass. The grid flag therefore separates the two
            // reasons for refusal: no grid at all, and a grid without a power line to reach.
            view.m_hasOpposite = false;
            Begin(kind);
            Click(100, 200);
            CDoublePoint p(300, 200);
            // Sent directly with the double click flag, because the single click that DoubleClick
            // sends first would finish a line at (300, 200). That point differs from the start, so
            // the warning comes from the failed search and not from equal points.
            CPDFuncManager::OnPoint(&p, nullptr, 1);
            EXPECT_EQ(Warnings(24128), 1);
            EXPECT_EQ(Points(), 1);
        }
    }
    EXPECT_TRUE(OnPage<CElecLine>().empty());
}

TEST_F(CircuitLineCommands, CtrlClicksTurnTheLineIntoThreeAndFourPointOrs)
{
    Begin(0);
    Click(100, 200);
    // Ctrl turns the click into a corner instead of the end. Its y of 260 is dropped, which puts
    // the corner at (300, 200).
    Click(300, 260, VK_CONTROL);
    EXPECT_EQ(view.Count(VM_INFO_TEXT, 24330), 1);
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->m_pOR, nullptr);
    // The turn lies on the line's axis.
    EXPECT_EQ(band->m_pOR->m_Points[1], CDoublePoint(300, 200));
    Click(300, 500);
    auto ors = OnPage<COR>();
    ASSERT_EQ(ors.size(), 1u);
    EXPECT_EQ(ors[0]->m_nCount, 3);
    EXPECT_EQ(ors[0]->m_Points[2], CDoublePoint(300, 500));

    // The same tool starts over without Begin. Each Ctrl click adds a corner and the first plain
    // click ends the OR: one corner gives three points, two give four.
    Click(100, 200);
    Click(300, 200, VK_CONTROL);
    Click(320, 500, VK_CONTROL);
    EXPECT_EQ(Points(), 3);
    Click(600, 500);
    ors = OnPage<COR>();
    ASSERT_EQ(ors.size(), 2u);
    EXPECT_EQ(ors[1]->m_nCount, 4);
    // The third point is aligned under the second.
    EXPECT_EQ(ors[1]->m_Points[2], CDoublePoint(300, 500));
    EXPECT_EQ(ors[1]->m_Points[3], CDoublePoint(600, 500));
    EXPECT_TRUE(OnPage<CElecLine>().empty());
}

TEST_F(CircuitLineCommands, BackAfterCtrlClickReturnsToALineFromTheSameStart)
{
    Begin(0);
    Click(100, 200);
    Click(300, 200, VK_CONTROL);
    // Back undoes the corner, and the preview changes from an OR back to a line. The next plain
    // click then has to draw a line and no OR.
    ASSERT_EQ(CPDFuncManager::GetActiveTool()->Back(), 1);
    CRubberBand* band = CPDFuncManager::GetRubberBand();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->m_pElecLine, nullptr);
    EXPECT_EQ(band->m_pElecLine->m_ptStart, CDoublePoint(100, 200));
    Click(500, 200);
    ASSERT_EQ(OnPage<CElecLine>().size(), 1u);
    EXPECT_TRUE(OnPage<COR>().empty());
}

TEST_F(CircuitLineCommands, SerialChainGivesOneLinePerSegmentInOneUndoStep)
{
    // Three different pitches show which one each segment picks: 40 for a horizontal segment
    // ending in an inner joint, 70 for a vertical one, and 99 for the segment that ends the chain.
    TheProgramSettings().circuit.pitchX = 40;
    TheProgramSettings().circuit.pitchY = 70;
    TheProgramSettings().circuit.pitchT = 99;
    // Only (100, 100) is an end of a segment. (400, 400) lies in the middle of the last one, so it
    // gives no shape.
    view.m_onLine = {CDoublePoint(100, 100), CDoublePoint(400, 400)};
    CPDFunc* f = Begin(0);
    // Alt on the first click switches the connect line into chain mode, which shows in the
    // command's name until the chain is finished.
    Click(100, 100, VK_MENU);
    CString name;
    EXPECT_EQ(f->GetName(name), CString(L"Serial Connect Line"));
    // The larger distance from the previous point decides the axis. From (100, 100) the distances
    // are 200 and 50, giving (300, 100); the next click is 20 and 300 away from there, giving
    // (300, 400).
    Click(300, 150);  // made horizontal
    Click(320, 400);  // made vertical
    DoubleClick(450, 550);  // its first click adds the fourth point; |dx| = |dy|: horizontal
    const auto lines = OnPage<CElecLine>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_ptEnd, CDoublePoint(300, 100));
    EXPECT_EQ(lines[1]->m_ptEnd, CDoublePoint(300, 400));
    EXPECT_EQ(lines[2]->m_ptEnd, CDoublePoint(450, 400));
    // Inner joints: pattern 1234, no shapes, terminal pitch of the segment's axis.
    EXPECT_EQ(lines[0]->m_nPatternEnd, 1234u);
    EXPECT_EQ(lines[1]->m_nPatternStart, 1234u);
    EXPECT_EQ(lines[1]->m_nPatternEnd, 1234u);
    EXPECT_EQ(lines[2]->m_nPatternStart, 1234u);
    EXPECT_NE(lines[2]->m_nPatternEnd, 1234u);
    EXPECT_EQ(lines[0]->m_nPitchT, 40);
    EXPECT_EQ(lines[1]->m_nPitchT, 70);
    EXPECT_EQ(lines[2]->m_nPitchT, 99);
    EXPECT_EQ(lines[0]->m_nShapeStart, 1);
    EXPECT_EQ(lines[0]->m_nShapeEnd, 0);
    EXPECT_EQ(lines[1]->m_nShapeStart, 0);
    EXPECT_EQ(lines[1]->m_nShapeEnd, 0);
    EXPECT_EQ(lines[2]->m_nShapeEnd, 0);
    std::vector<LPARAM> commits;
    // The last segment alone is sent with lParam 1. That closes the undo step, so the three lines
    // are undone together.
    for (const KvSentMessage& m : view.m_sent)
        if (m.message == VM_ADD_ENTITY)
            commits.push_back(m.lParam);
    EXPECT_EQ(commits, (std::vector<LPARAM>{0, 0, 1}));
    EXPECT_EQ(f->GetName(name), CString(L"Connect Line"));
    EXPECT_EQ(Points(), 0);
}

TEST_F(CircuitLineCommands, OrStartTakesPitchesFromTheLineUnderItElseFromTheSettings)
{
    // A wanted direction of 1 means the first segment is horizontal, 0 vertical, and -1 that it is
    // still open. A pitch of -1 from the view falls back to the setting for that axis alone, so 45
    // and -1 give 45 and 60.
    struct Case {
        int bundleX, bundleY;
        int wantDirection;
        WORD wantPitchX, wantPitchY;
    };
    const Case cases[] = {
        {-1, -1, -1, 30, 60},  // off any multi-phase line: the settings, direction left to the mouse
        {45, -1, 1, 45, 60},   // on a vertical multi-phase line: first segment horizontal
        {-1, 55, 0, 30, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleX * 100 + c.bundleY);
        view.m_bundleX = c.bundleX;
        view.m_bundleY = c.bundleY;
        Begin(2);
        Click(100, 100);
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        ASSERT_NE(band, nullptr);
        ASSERT_NE(band->m_pOR, nullptr);
        EXPECT_EQ(band->m_nOROrientation, c.wantDirection);
        EXPECT_EQ(band->m_pOR->m_nPitchX, c.wantPitchX);
        EXPECT_EQ(band->m_pOR->m_nPitchY, c.wantPitchY);
    }
    // Both settings at -1 as well: the start is refused.
    view.m_bundleX = view.m_bundleY = -1;
    TheProgramSettings().circuit.orPitchX = -1;
    TheProgramSettings().circuit.orPitchY = -1;
    Begin(2);
    Click(100, 100);
    EXPECT_EQ(Warnings(24327), 1);
    EXPECT_EQ(Points(), 0);
}

TEST_F(CircuitLineCommands, LTypeOrIsRefusedUntilThePreviewHasTurned)
{
    Begin(2);
    Click(100, 100);
    // The preview still has two points because no mouse movement has bent it, so the click has no
    // corner to store and is refused with the start kept.
    Click(300, 300);
    EXPECT_EQ(Warnings(24324), 1);
    EXPECT_EQ(Points(), 1);
    // What the preview makes of the mouse: an L.
    COR* shaped = CPDFuncManager::GetRubberBand()->m_pOR;
    shaped->m_nCount = 3;
    shaped->m_Points[1] = CDoublePoint(300, 100);
    shaped->m_Points[2] = CDoublePoint(300, 300);
    CPDFuncManager::GetRubberBand()->m_bORReversed = 1;
    // Set after the start click yet still found in the result, so the shapes are read when the OR
    // is finished.
    TheProgramSettings().shapeOr.start = 3;
    TheProgramSettings().shapeOr.end = 4;
    Click(300, 300);
    const auto ors = OnPage<COR>();
    ASSERT_EQ(ors.size(), 1u);
    EXPECT_EQ(ors[0]->m_nCount, 3);
    // The swap flag exchanges the shapes.
    EXPECT_EQ(ors[0]->m_nShapeStart, 4);
    EXPECT_EQ(ors[0]->m_nShapeEnd, 3);
}

TEST_F(CircuitLineCommands, ThreePointOrEndClickChangesOneCoordinateAndBackKeepsTheStart)
{
    Begin(3);
    Click(100, 100);
    Click(300, 300);
    EXPECT_EQ(Warnings(24329), 1);
    // This pointer is used to the end of the test, across Back as well, so the preview must keep
    // the same OR object and only change its contents.
    COR* shaped = CPDFuncManager::GetRubberBand()->m_pOR;
    shaped->m_nCount = 3;
    shaped->m_nDir = 1;
    shaped->m_Points[1] = CDoublePoint(300, 100);
    shaped->m_Points[2] = CDoublePoint(300, 300);
    CPDFuncManager::GetRubberBand()->m_nOROrientation = 1;
    Click(250, 300);
    EXPECT_EQ(Points(), 2);
    EXPECT_EQ(shaped->m_nCount, 4);
    // Back: the two-point preview from the same start.
    ASSERT_EQ(CPDFuncManager::GetActiveTool()->Back(), 1);
    EXPECT_EQ(Points(), 1);
    EXPECT_EQ(shaped->m_nCount, 2);
    EXPECT_EQ(shaped->m_Points[0], CDoublePoint(100, 100));
    // Restoring the count is enough to make the two-point preview pass for a bent one, so the next
    // click is accepted as the second point.
    shaped->m_nCount = 3;
    Click(250, 300);
    // The last segment is horizontal, so the end click may change x only: (650, 999) moves the end
    // from 700 to 650 and leaves y at 300.
    shaped->m_Points[3] = CDoublePoint(700, 300);
    Click(650, 999);
    const auto ors = OnPage<COR>();
    ASSERT_EQ(ors.size(), 1u);
    EXPECT_EQ(ors[0]->m_nCount, 4);
    EXPECT_EQ(ors[0]->m_Points[3], CDoublePoint(650, 300));
}

TEST_F(CircuitLineCommands, PhaseOutsideOneToFourDrawsAsOnePhase)
{
    // The phase count selects slot phase - 1, so 7 would point at slot 6 of the per-phase
    // settings. Falling back to one phase keeps the index in range and gives the default pattern
    // 1.
    TheProgramSettings().circuit.phase = 7;
    Begin(0);
    Click(100, 100);
    Click(400, 100);
    const auto lines = OnPage<CElecLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nPhaseStart, 1);
    EXPECT_EQ(lines[0]->m_nPatternStart, 1u);
}

// ---- corner point change ----

class CircuitRestructure : public CircuitLineCommands {
protected:
    // The element must be in the page list first, since the tool takes it out while the change
    // runs. The index names the point to move, 0 for the start and 1 for the end of a line.
    void StartOn(CEntity* e, int index)
    {
        page->m_pList->AddTail(e);
        CPDFuncManager::StartInterruptTool(&view, page, kCircuitRestructureInterrupt, reinterpret_cast<INT_PTR>(e),
                                           index);
    }
    bool InList(CEntity* e) const { return page->m_pList->Find(e) != nullptr; }
};

TEST_F(CircuitRestructure, DraggingTheStartKeepsTheLineDirectionAndItsAxis)
{
    auto* line = new CElecLine;
    line->m_ptStart = CDoublePoint(100, 200);
    line->m_ptEnd = CDoublePoint(500, 200);
    line->m_bHorizontal = 1;
    StartOn(line, 0);
    EXPECT_FALSE(InList(line));
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), kCircuitRestructureInterrupt);
    // The preview turns its copy as the mouse goes above the line; the axis
    // stays the picked line's.
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    CPDFuncManager::GetRubberBand()->m_pElecLine->m_bHorizontal = 0;
    // Onto the axis gives the end itself: refused.
    Click(500, 260);
    EXPECT_EQ(Warnings(24128), 1);
    EXPECT_FALSE(InList(line));
    Click(50, 300);
    const auto lines = OnPage<CElecLine>();
    ASSERT_EQ(lines.size(), 1u);
    // The change adds a new element. The picked one is not edited, so it can serve as the old
    // state for undo.
    EXPECT_NE(lines[0], line);
    EXPECT_EQ(lines[0]->m_ptStart, CDoublePoint(50, 200));
    EXPECT_EQ(lines[0]->m_ptEnd, CDoublePoint(500, 200));
    EXPECT_EQ(lines[0]->m_bReverse, 0);
    // The picked line went through the view's removal (the undo record).
    EXPECT_EQ(view.Count(VM_REMOVE_ENTITY, reinterpret_cast<WPARAM>(line)), 1);
}

TEST_F(CircuitRestructure, BackPutsThePickedElementBackUnchanged)
{
    auto* line = new CElecLine;
    line->m_ptStart = CDoublePoint(100, 200);
    line->m_ptEnd = CDoublePoint(500, 200);
    StartOn(line, 1);
    EXPECT_FALSE(InList(line));
    // No new point has been set, so Back ends the whole interrupt, and the type returns to -1.
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::GetInterruptType(), -1);
    ASSERT_TRUE(InList(line));
    EXPECT_EQ(page->m_pList->GetTail(), line);
    EXPECT_EQ(line->m_ptStart, CDoublePoint(100, 200));
    EXPECT_EQ(line->m_ptEnd, CDoublePoint(500, 200));

    // Cancel too.
    page->m_pList->RemoveAt(page->m_pList->Find(line));
    StartOn(line, 1);
    CPDFuncManager::Cancel();
    EXPECT_TRUE(InList(line));
}

TEST(CircuitOrMove, NeighboursFollowAndZeroLengthIsRefused)
{
    // L-shaped OR, first segment horizontal: (0,0) -> (100,0) -> (100,100).
    auto make = [] {
        COR b;
        b.m_nCount = 3;
        b.m_Points[0] = CDoublePoint(0, 0);
        b.m_Points[1] = CDoublePoint(100, 0);
        b.m_Points[2] = CDoublePoint(100, 100);
        return b;
    };
    {
        COR b = make();
        ASSERT_EQ(OrMoveDirection(b, 0), 1);
        // The moved point takes both coordinates. The corner takes only y = 30, which keeps the
        // first segment horizontal, and the last point is not touched.
        ASSERT_TRUE(MoveOrPoint(b, 0, 1, CDoublePoint(-50, 30)));
        EXPECT_EQ(b.m_Points[1], CDoublePoint(100, 30));  // the corner follows in y
        EXPECT_EQ(b.m_Points[2], CDoublePoint(100, 100));
    }
    {
        COR b = make();
        // The corner's x: the first segment would vanish.
        EXPECT_FALSE(MoveOrPoint(b, 0, 1, CDoublePoint(100, 30)));
        EXPECT_EQ(b.m_Points[0], CDoublePoint(0, 0));
    }
    {
        COR b = make();
        ASSERT_EQ(OrMoveDirection(b, 1), 1);
        // The corner has a neighbour on each side: the first point follows in y to (0, 20) and the
        // last in x to (60, 100), so both segments keep their direction.
        ASSERT_TRUE(MoveOrPoint(b, 1, 1, CDoublePoint(60, 20)));
        EXPECT_EQ(b.m_Points[0], CDoublePoint(0, 20));
        EXPECT_EQ(b.m_Points[2], CDoublePoint(60, 100));
    }
    {
        COR b = make();
        // The last point onto the corner's row: segment 1 would vanish.
        EXPECT_FALSE(MoveOrPoint(b, 2, OrMoveDirection(b, 2), CDoublePoint(100, 0)));
    }
}

TEST(CircuitSides, OnlyTwoCircuitPagesOfLadderKindsHaveSides)
{
    CPageInfo page;
    page.gridLayout = 2;
    page.gridOriginX = 100;
    // The middle lies at 100 + 400 = 500 and belongs to the right side, so 499 to 500 crosses it
    // while 500 to 900 does not.
    page.rightOffset = 400;
    page.pageKind = 6;
    EXPECT_TRUE(IsAcrossCircuitSides(page, CDoublePoint(499, 0), CDoublePoint(500, 0)));
    EXPECT_FALSE(IsAcrossCircuitSides(page, CDoublePoint(500, 0), CDoublePoint(900, 0)));
    page.pageKind = 7;
    EXPECT_FALSE(IsAcrossCircuitSides(page, CDoublePoint(499, 0), CDoublePoint(500, 0)));
    page.pageKind = 1;
    page.gridLayout = 1;
    EXPECT_FALSE(IsAcrossCircuitSides(page, CDoublePoint(499, 0), CDoublePoint(500, 0)));
}

} // namespace
