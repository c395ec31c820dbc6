// The circuit previews change the band's own working entity: a connect
// line's end follows the pointer by the rule of the command that runs, an
// OR branch takes its points and pitches as the pointer moves. Every
// drawing is exclusive-or, so drawing twice must leave the picture as it was.

#include "commands/tests/BandTestKit.h"
#include "commands/tests/CommandTestKit.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/flatten/PageInfo.h"

#include <gtest/gtest.h>

namespace {

// A line lies at (100, 100) and a three-wire bundle at (300, 200) whose
// spacing is 45 across a vertical and 35 across a horizontal run.
class CCircuitBandView : public CBandTestView {
public:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == 33298) {
            const auto* at = reinterpret_cast<const CDoublePoint*>(w);
            if (at == nullptr)
                return -1;
            int wires = 0;
            if (*at == CDoublePoint(100, 100))
                wires = 1;
            else if (*at == CDoublePoint(300, 200))
                wires = 3;
            if (wires == 0)
                return -1;
            if (l != 0)
                *reinterpret_cast<int*>(l) = wires;
            return 1;
        }
        if (message == 33092)
            return l == 0 ? 45 : 35;
        return CBandTestView::WindowProc(message, w, l);
    }
    CPageInfo* GetRenderPageRecord() const override { return m_pRecord; }
    CPageInfo* m_pRecord = nullptr;
};

CPDFunc* MakeCircuitProbe(int, int)
{
    return new CProbeCommand(-1);
}

CPDFunc* MakeRestructureProbe(int type, INT_PTR, INT_PTR, INT_PTR)
{
    return new CProbeCommand(type);
}

// Makes the command of the given kind current (-1: the select command), or
// starts the corner-point change over it.
class CircuitBand : public testing::Test {
protected:
    void SetUp() override
    {
        CPDFuncManager::Reset();
        CPDFuncManager::RegisterDrawTool(12, &MakeCircuitProbe);
        CPDFuncManager::RegisterInterruptTool(23, &MakeRestructureProbe);
    }
    void TearDown() override
    {
        CPDFuncManager::Reset();
        CPDFuncManager::RegisterDrawTool(12, nullptr);
        CPDFuncManager::RegisterInterruptTool(23, nullptr);
    }
    void RunCircuitCommand(int kind)
    {
        CPDFuncManager::SetCommandSelection(TRUE);
        CPDFuncManager::SetFuncType(&view, nullptr, 12);
        CPDFuncManager::SetFuncKind(&view, nullptr, kind);
    }
    void StartRestructuring() { CPDFuncManager::StartInterruptTool(&view, nullptr, 23); }

    static void Track(CRubberBand& band, const CDoublePoint& pointer)
    {
        band.m_ptWorld[band.m_nCount] = pointer;
        CRecordingDC dc;
        band.Draw(&dc, BandClientOf(pointer));
    }

    CommandResourceScope resources;
    KvBandSettingsScope settings;
    CCircuitBandView view;
};

CElecLine* ConnectLine(CDoublePoint a, CDoublePoint b, int kind = 1)
{
    auto* line = new CElecLine;
    line->m_nLineKind = kind;
    line->m_ptStart = a;
    line->m_ptEnd = b;
    line->m_bHorizontal = a.y == b.y ? 1 : 0;
    return line;
}

}  // namespace

TEST_F(CircuitBand, ConnectLineEndFollowsThePointerByTheRunningCommand)
{
    TheProgramSettings().shapeEl.end = 2;
    TheProgramSettings().shapeEl.endOl = 5;
    TheProgramSettings().shapePl.end = 3;
    TheProgramSettings().shapePl.endOl = 7;

    // The select command slides the grabbed end along the line.
    {
        CRubberBand band(ConnectLine({0, 100}, {200, 100}), &view);
        band.m_nLineEnd = 1;
        Track(band, {150, 130});
        EXPECT_EQ(band.m_pElecLine->m_ptEnd, CDoublePoint(150, 100));
        EXPECT_EQ(band.m_pElecLine->m_ptStart, CDoublePoint(0, 100));
        EXPECT_EQ(band.m_pElecLine->m_nShapeEnd, 0);
    }
    {
        CRubberBand band(ConnectLine({50, 20}, {50, 220}), &view);
        band.m_nLineEnd = 0;
        Track(band, {80, 60});
        EXPECT_EQ(band.m_pElecLine->m_ptStart, CDoublePoint(50, 60));
    }

    // A drawing command: the end goes to the pointer, level or upright, and
    // takes the end shape of its kind for a free end or one on a line.
    RunCircuitCommand(0);
    struct Case {
        const char* what;
        int kind;
        CDoublePoint pointer, end;
        WORD shape;
        WORD horizontal;
    };
    const Case cases[] = {
        {"connect line ending free", 1, {160, 30}, {160, 20}, 2, 1},
        {"connect line ending on a line", 1, {100, 100}, {90, 100}, 5, 0},
        {"power line ending free", 0, {160, 30}, {160, 20}, 3, 1},
        {"power line ending on a line", 0, {100, 100}, {90, 100}, 7, 0},
    };
    for (const Case& c : cases) {
        CRubberBand band(ConnectLine({90, 20}, {90, 20}, c.kind), &view);
        Track(band, c.pointer);
        EXPECT_EQ(band.m_pElecLine->m_ptEnd, c.end) << c.what;
        EXPECT_EQ(band.m_pElecLine->m_nShapeEnd, c.shape) << c.what;
        EXPECT_EQ(band.m_pElecLine->m_bHorizontal, c.horizontal) << c.what;
    }

    // The corner-point change moves the end the same way but keeps its shape.
    StartRestructuring();
    CRubberBand band(ConnectLine({90, 20}, {90, 20}), &view);
    band.m_pElecLine->m_nShapeEnd = 9;
    Track(band, {100, 100});
    EXPECT_EQ(band.m_pElecLine->m_ptEnd, CDoublePoint(90, 100));
    EXPECT_EQ(band.m_pElecLine->m_nShapeEnd, 9);
}

TEST_F(CircuitBand, NewOrBranchTakesItsPointsAndPitchesFromThePointer)
{
    CProgramSettings::Circuit& circuit = TheProgramSettings().circuit;
    circuit.orPitchX = 30;
    circuit.orPitchY = 60;
    circuit.orPitchT = 70;
    struct Case {
        const char* what;
        WORD layout;
        CDoublePoint first, pointer;
        int orientation;
        WORD count;
        CDoublePoint corner;
        WORD x, y, t;
    };
    // The branch's own pitches are 11 (x) and 22 (y): the remembered pitch.
    const Case cases[] = {
        {"upright first, pointer aside", 0, {100, 20}, {160, 120}, 0, 3, {100, 120}, 30, 22, 70},
        {"upright first, pointer straight up", 0, {100, 20}, {100, 120}, 0, 2, {100, 120}, 30, 22, 70},
        {"level first, pointer aside", 0, {100, 20}, {200, 60}, 1, 3, {200, 20}, 30, 60, 11},
        {"level first, pointer straight along", 0, {100, 20}, {200, 20}, 1, 2, {200, 20}, 11, 60, 70},
        {"upright on an exchanged page", 1, {100, 20}, {160, 120}, 0, 3, {100, 120}, 60, 30, 22},
        {"level on an exchanged page", 1, {100, 20}, {200, 60}, 1, 3, {200, 20}, 11, 30, 70},
        {"upright ending on a bundle", 0, {250, 20}, {300, 200}, 0, 3, {250, 200}, 30, 22, 45},
        {"level ending on a bundle", 0, {100, 180}, {300, 200}, 1, 3, {300, 180}, 30, 35, 11},
    };
    for (const Case& c : cases) {
        CPageInfo page;
        page.gridLayout = c.layout;
        view.m_pRecord = &page;
        auto* branch = new COR;
        branch->m_nPitchX = 11;
        branch->m_nPitchY = 22;
        CRubberBand band(branch, &view, 1);
        band.m_ptWorld[0] = c.first;
        Track(band, c.pointer);
        EXPECT_EQ(band.m_nOROrientation, c.orientation) << c.what;
        EXPECT_EQ(branch->m_nDir, c.orientation) << c.what;
        ASSERT_EQ(branch->m_nCount, c.count) << c.what;
        EXPECT_EQ(branch->m_Points[0], c.first) << c.what;
        EXPECT_EQ(branch->m_Points[1], c.corner) << c.what;
        if (c.count == 3) {
            EXPECT_EQ(branch->m_Points[2], c.pointer) << c.what;
        }
        EXPECT_EQ(branch->m_nPitchX, c.x) << c.what;
        EXPECT_EQ(branch->m_nPitchY, c.y) << c.what;
        EXPECT_EQ(branch->m_nPitchT, c.t) << c.what;
        EXPECT_EQ(band.m_bORReversed, 0) << c.what;
        view.m_pRecord = nullptr;
    }
}

// A straight new branch takes the remembered pitch only when there is one:
// a branch whose own pitch was 0 keeps what it has, not the setting.
TEST_F(CircuitBand, StraightNewOrBranchWithoutARememberedPitchKeepsItsOwn)
{
    CProgramSettings::Circuit& circuit = TheProgramSettings().circuit;
    circuit.orPitchX = 30;
    circuit.orPitchY = 60;
    circuit.orPitchT = 70;
    struct Case {
        CDoublePoint pointer;
        WORD x, y;
    };
    const Case cases[] = {
        {{100, 120}, 30, 0},   // straight up: the y pitch is the remembered one
        {{200, 20}, 0, 60},    // straight along: the x pitch
    };
    for (const Case& c : cases) {
        auto* branch = new COR;
        branch->m_nPitchX = 0;
        branch->m_nPitchY = 0;
        CRubberBand band(branch, &view, 1);
        band.m_ptWorld[0] = CDoublePoint(100, 20);
        Track(band, c.pointer);
        ASSERT_EQ(branch->m_nCount, 2);
        EXPECT_EQ(band.m_nORSavedPitch, 0);
        EXPECT_EQ(branch->m_nPitchX, c.x) << c.pointer.x;
        EXPECT_EQ(branch->m_nPitchY, c.y) << c.pointer.x;
        EXPECT_EQ(branch->m_nPitchT, 70);
    }
}

TEST_F(CircuitBand, NewOrBranchWaitsOffTheDiagonalAndKeepsItsFirstDecision)
{
    auto* branch = new COR;
    CRubberBand band(branch, &view, 1);
    band.m_ptWorld[0] = CDoublePoint(100, 20);
    band.m_ptWorld[1] = CDoublePoint(150, 70);
    CRecordingDC dc;
    band.Draw(&dc, BandClientOf({150, 70}));
    EXPECT_EQ(band.m_nOROrientation, -1);
    EXPECT_TRUE(dc.GetCalls().empty() || BandSegments(dc).empty());

    Track(band, {200, 40});  // off the diagonal, mostly level
    EXPECT_EQ(band.m_nOROrientation, 1);
    Track(band, {110, 200});  // now mostly upright: the decision stands
    EXPECT_EQ(band.m_nOROrientation, 1);
    EXPECT_EQ(branch->m_Points[1], CDoublePoint(110, 20));
}

TEST_F(CircuitBand, ThreePointOrCommandStartsFromTheFarEndWhereThePitchIsKept)
{
    TheProgramSettings().shapeOr.end = 4;
    RunCircuitCommand(2);
    auto* branch = new COR;
    branch->m_nShapeStart = 1;
    branch->m_nPitchX = 11;
    CRubberBand band(branch, &view, 1);
    band.m_ptWorld[0] = CDoublePoint(100, 20);
    // Level first leg on a normal page: the remembered pitch is at the joint.
    KvBandRaster raster;
    const std::vector<DWORD> before = raster.Pixels();
    band.m_ptWorld[1] = CDoublePoint(200, 60);
    band.Draw(&raster.dc, BandClientOf({200, 60}));
    EXPECT_EQ(band.m_bORReversed, 1);
    EXPECT_EQ(branch->m_Points[0], CDoublePoint(200, 60));
    EXPECT_EQ(branch->m_Points[2], CDoublePoint(100, 20));
    EXPECT_EQ(branch->m_nShapeStart, 4);
    EXPECT_EQ(branch->m_nShapeEnd, 1);
    EXPECT_NE(raster.Pixels(), before);
    // The erase draws the same branch, whatever the exchange did before.
    band.Draw(&raster.dc, BandClientOf({200, 60}));
    EXPECT_EQ(raster.Pixels(), before);
    EXPECT_EQ(branch->m_nShapeStart, 4);
    EXPECT_EQ(branch->m_nShapeEnd, 1);

    // An upright first leg ends with its own pitch: no exchange.
    auto* upright = new COR;
    CRubberBand second(upright, &view, 1);
    second.m_ptWorld[0] = CDoublePoint(100, 20);
    Track(second, {160, 120});
    EXPECT_EQ(second.m_bORReversed, 0);
    EXPECT_EQ(upright->m_Points[0], CDoublePoint(100, 20));
}

TEST_F(CircuitBand, OrLastPointAndMovedCornersKeepTheLegsAlternating)
{
    // Stage 0: the last point follows and lines up with the one before it.
    struct Last {
        const char* what;
        WORD count, dir;
        CDoublePoint pointer, expected;
    };
    const Last lasts[] = {
        {"three points, level first leg", 3, 1, {180, 95}, {150, 95}},
        {"three points, upright first leg", 3, 0, {180, 95}, {180, 60}},
        {"four points, upright first leg", 4, 0, {180, 95}, {150, 95}},
    };
    for (const Last& c : lasts) {
        auto* branch = new COR;
        branch->m_nCount = c.count;
        branch->m_nDir = c.dir;
        branch->m_Points[c.count - 2] = CDoublePoint(150, 60);
        CRubberBand band(branch, &view, 0);
        Track(band, c.pointer);
        EXPECT_EQ(branch->m_Points[c.count - 1], c.expected) << c.what;
    }

    // Stage 2: an inner corner of a level-upright-level branch moves and
    // both neighbours follow along their legs.
    auto* branch = new COR;
    branch->m_nCount = 4;
    branch->m_Points[0] = CDoublePoint(0, 100);
    branch->m_Points[1] = CDoublePoint(100, 100);
    branch->m_Points[2] = CDoublePoint(100, 200);
    branch->m_Points[3] = CDoublePoint(250, 200);
    CRubberBand band(branch, &view, 2);
    band.m_nGrip = 2;
    band.m_nOROrientation = 1;  // first leg level
    band.m_nCount = 3;
    Track(band, {130, 230});
    EXPECT_EQ(branch->m_Points[1], CDoublePoint(130, 100));
    EXPECT_EQ(branch->m_Points[2], CDoublePoint(130, 230));
    EXPECT_EQ(branch->m_Points[3], CDoublePoint(250, 230));
    EXPECT_EQ(branch->m_Points[0], CDoublePoint(0, 100));

    // The far end vertex of a three-point branch: its own leg is the reference.
    auto* three = new COR;
    three->m_nCount = 3;
    three->m_Points[0] = CDoublePoint(0, 100);
    three->m_Points[1] = CDoublePoint(100, 100);
    three->m_Points[2] = CDoublePoint(100, 200);
    CRubberBand end(three, &view, 2);
    end.m_nGrip = 2;
    end.m_nOROrientation = 0;  // the leg at the grabbed end is upright
    end.m_nCount = 2;
    Track(end, {120, 260});
    EXPECT_EQ(three->m_Points[2], CDoublePoint(120, 260));
    EXPECT_EQ(three->m_Points[1], CDoublePoint(120, 100));
}
