// Dimensions over several points and the sum of line lengths through the
// command manager: the five layouts, rectangle collection with its merge and
// preference, the point limit, the leader line of XSP_FLAT, outside marks of
// short chain dimensions, and the sum placed as a text.

#include "tools/tests/DimensionToolTestKit.h"

#include "commands/SelectMessages.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "tools/PDMeasureTrace.h"
#include "tools/PDMeasureXPoints.h"
#include "tools/ToolSupport.h"

namespace {

// Runs the multi-point dimension commands from collecting to placing: clicks or a rectangle gather
// points, Decide closes the set, Space changes the layout and a last click places the dimension
// line. The checks read the resulting dimensions, plus the tool's own counters while it is still
// collecting. Begin(5, 6) gives horizontal dimensions and Begin(5, 7) vertical ones. Further down,
// a second fixture covers the command that sums line lengths and places the total as a text.
class PointDimensions : public DimensionToolFixture {
protected:
    CPDMeasureXPoints* Points() const { return dynamic_cast<CPDMeasureXPoints*>(CPDFuncManager::GetActiveTool()); }
    // Points at these x on y 100, decided, the layout chosen by Space.
    void Collect(std::initializer_list<double> xs, int layout)
    {
        Begin(5, 6);
        for (double x : xs) {
            Click(x, 100);
        }
        ASSERT_TRUE(Decide());
        // Each Space moves one layout on from 0, so the layout number is also the number of key
        // presses; it has to follow Decide.
        for (int i = 0; i < layout; ++i) {
            Key(32);
        }
    }
    struct Span {
        double from;
        double to;
        double lineY;
    };
    // Compares spans in the order in which the tool made them, so the expected list must keep that
    // order too. All points must lie on y = 100. For these horizontal dimensions the height of the
    // line is read from m_ptMid.y.
    void ExpectSpans(const std::vector<Span>& spans)
    {
        const std::vector<CMeasurement*> dims = Dimensions();
        ASSERT_EQ(dims.size(), spans.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_TRUE(IsNear(dims[i]->m_pPoints[0], spans[i].from, 100)) << i;
            EXPECT_TRUE(IsNear(dims[i]->m_pPoints[1], spans[i].to, 100)) << i;
            EXPECT_DOUBLE_EQ(dims[i]->m_ptMid.y, spans[i].lineY) << i;
            EXPECT_EQ(dims[i]->m_nKind, 1);
        }
        EXPECT_EQ(view.Count(WM_COMMAND, VC_COMMIT), 1) << "the set is one undo step";
    }
};

} // namespace

TEST_F(PointDimensions, TheLayoutsOfThreePoints)
{
    struct Case {
        int layout;
        std::vector<Span> spans;
        std::vector<std::wstring> values;
    } cases[] = {
        {0, {{50, 150, 200}, {150, 300, 200}}, {L"100", L"150"}},
        {1, {{50, 150, 200}, {50, 300, 250}}, {L"100", L"250"}},
        {2, {{300, 150, 200}, {300, 50, 250}}, {L"150", L"250"}},
        {3, {{50, 150, 200}, {50, 300, 200}}, {L"100", L"250"}},
    };
    for (const Case& c : cases) {
        ClearPage();
        // The points are clicked out of order on purpose: the expected spans need them sorted by x
        // as 50, 150, 300.
        Collect({150, 50, 300}, c.layout);
        EXPECT_EQ(frame.LastPrompt(),
                  L"[ Horizontal Dimension (Mult. Points) ] It can arrange to a free position by using the [Ctrl] "
                  L"key together. ([Space bar] switches a type.)");
        // The click is 80 above the points, yet the first line is expected at 200, which is 100
        // above them.
        Click(200, 180);
        ExpectSpans(c.spans);
        const std::vector<CMeasurement*> dims = Dimensions();
        // A failed ASSERT in ExpectSpans leaves only that helper, not this test, so the loop
        // limits itself to the shorter list.
        for (size_t i = 0; i < dims.size() && i < c.values.size(); ++i) {
            EXPECT_EQ(ValueOf(dims[i]), c.values[i]) << "layout " << c.layout;
        }
        if (c.layout == 3) {
            // Cumulative: each value across the line at its point.
            EXPECT_DOUBLE_EQ(dims[1]->m_Text.m_dAngle, 90.0);
            // The value stands at its own point's x, 300, and 10 above the line at 200.
            EXPECT_TRUE(IsNear(dims[1]->m_Text.m_ptOrigin, 300, 210));
            EXPECT_EQ(dims[1]->m_Text.m_nPosiH, 1);
            EXPECT_EQ(dims[1]->m_bOuterArrow1, 1);
            EXPECT_DOUBLE_EQ(dims[1]->m_dChgVal, 0.0);
        }
        int marked = 0;
        for (const KvSentMessage& m : view.m_sent) {
            // Setting a marker counts +1 and clearing it -1, so zero means that the two balance.
            marked += m.message == VM_MARK_POINT ? (m.lParam == 0 ? 1 : -1) : 0;
        }
        EXPECT_EQ(marked, 0) << "every marker is taken away again";
        EXPECT_EQ(CPDFuncManager::HasInput(), 0);
    }
}

TEST_F(PointDimensions, APlacementAmongThePointsIsRefusedAndPlacingGoesOn)
{
    Begin(5, 6);
    Click(50, 80);
    Click(150, 120);
    ASSERT_TRUE(Decide());
    // The points lie at y 80 and 120, so a line at 100 would run between them.
    Click(100, 100);
    EXPECT_EQ(Warnings(IDS_DIM_UNSUITABLE), 1);
    EXPECT_TRUE(Dimensions().empty());
    ASSERT_NE(Points(), nullptr);
    EXPECT_EQ(Points()->m_bPlacing, 1);
    // Below all points, a multiple of the pitch under the lowest.
    Click(100, 20);
    ASSERT_EQ(Dimensions().size(), 1u);
    EXPECT_DOUBLE_EQ(Dimensions()[0]->m_ptMid.y, -20.0);
}

TEST_F(PointDimensions, ClicksToggleAndRefuseASharedPositionAndBackStepsOut)
{
    Begin(5, 6);
    Click(50, 100);
    Click(120, 100);
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Horizontal Dimension (Mult. Points) ] Specify the  3 point. ([+SHIFT] Specify the range/Double "
              L"click or PAUSE key decides it)");
    // Shares x = 120 with the second point; a horizontal dimension between the two would measure
    // 0.
    Click(120, 140);
    EXPECT_EQ(Warnings(IDS_DIM_UNSUITABLE), 1);
    Click(50, 100);
    ASSERT_NE(Points(), nullptr);
    EXPECT_EQ(Points()->m_nMarkCount, 1) << "a click on a held point takes it away";
    // One point is left, and a span needs two.
    EXPECT_EQ(Decide(), false);
    // 8 is the Backspace key; it takes away the last held point, after which Escape may cancel and
    // Back has nothing to undo.
    Key(8);
    EXPECT_EQ(Points()->m_nMarkCount, 0);
    EXPECT_EQ(CPDFuncManager::EscapeCancels(), 1);
    EXPECT_EQ(BackStep(), 0);
}

TEST_F(PointDimensions, ARectangleKeepsOnePointPerPositionByItsDirectionAndTogglesHeldPoints)
{
    // Both ends share x = 100, so only one of them can be kept. A rectangle drawn upwards keeps
    // the end at 120, one drawn downwards the end at 50.
    AddPageSegment({100, 50}, {100, 120});
    AddPageSegment({200, 60}, {260, 60});
    struct Case {
        CDoublePoint from;
        CDoublePoint to;
        double keptY;
    } cases[] = {{{90, 40}, {110, 130}, 120}, {{90, 130}, {110, 40}, 50}};
    for (const Case& c : cases) {
        Begin(5, 6);
        // Shift matters only at the first corner, where it makes the click open a rectangle
        // instead of picking a point; the diagonal click is made without it.
        Hold(VK_SHIFT, true);
        Click(c.from.x, c.from.y);
        Hold(VK_SHIFT, false);
        EXPECT_EQ(frame.LastPrompt(), L"[ Horizontal Dimension (Mult. Points) ] Specify a diagonal point.");
        Click(c.to.x, c.to.y);
        ASSERT_NE(Points(), nullptr);
        ASSERT_EQ(Points()->m_nMarkCount, 1);
        EXPECT_TRUE(IsNear(Points()->m_markPoints[0], 100, c.keptY));
    }
    // Over a held point again: it goes.
    Hold(VK_SHIFT, true);
    Click(90, 40);
    Hold(VK_SHIFT, false);
    // The second case left (100, 50) held. This rectangle ends at y = 55, so it covers that end
    // but not the one at 120, and the held point is toggled off.
    Click(110, 55);
    EXPECT_EQ(Points()->m_nMarkCount, 0);
    // Nothing in the rectangle.
    Hold(VK_SHIFT, true);
    Click(300, 200);
    Hold(VK_SHIFT, false);
    Click(320, 220);
    EXPECT_EQ(Warnings(IDS_DIM_NO_POINT_FOUND), 1);
}

TEST_F(PointDimensions, TheTwoHundredFiftySixthPointIsRefusedAndTheSetCanStillBeDecided)
{
    Begin(5, 7);
    CPDMeasureXPoints* f = Points();
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < kToolPointLimit; ++i) {
        // The command is vertical, so each point needs a y of its own; a repeated y would be
        // refused as a shared position before the limit is reached.
        CDoublePoint p(10, 10 + i);
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    EXPECT_EQ(f->m_nMarkCount, kToolPointLimit);
    CDoublePoint extra(10, 300);
    CPDFuncManager::OnPoint(&extra, nullptr, 0);
    EXPECT_EQ(Warnings(IDS_TOOL_POINT_LIMIT), 1);
    EXPECT_EQ(f->m_nMarkCount, kToolPointLimit);
    ASSERT_TRUE(Decide());
    Hold(VK_CONTROL, true);
    Click(200, 100);
    Hold(VK_CONTROL, false);
    const std::vector<CMeasurement*> dims = Dimensions();
    // A chain over n points has n - 1 spans, so the refused point must not add one.
    ASSERT_EQ(dims.size(), static_cast<size_t>(kToolPointLimit - 1));
    EXPECT_EQ(dims[0]->m_nKind, 2);
    EXPECT_DOUBLE_EQ(dims[0]->m_ptMid.x, 200.0) << "CTRL: the line through the click";
    EXPECT_DOUBLE_EQ(dims[0]->m_Text.m_dAngle, 90.0);
}

TEST_F(PointDimensions, WithALeaderLineEveryExtensionStartsAtItsLevel)
{
    // With this setting placing takes two clicks after Decide: the first fixes the level where the
    // extension lines start, the second the dimension line. No band exists until the first is
    // made.
    TheProgramSettings().dimension.xspFlat = 1;
    Begin(5, 6);
    Click(50, 80);
    Click(150, 120);
    Click(180, 90);
    ASSERT_TRUE(Decide());
    EXPECT_EQ(Band(), nullptr);
    EXPECT_EQ(frame.LastPrompt(),
              L"[ Horizontal Dimension (Mult. Points) ] Specify the starting position of a leader line.");
    Click(100, 150);
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_bFlat, 1);
    Click(100, 190);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    for (const CMeasurement* m : dims) {
        EXPECT_DOUBLE_EQ(m->m_pPoints[0].y, 150.0);
        EXPECT_DOUBLE_EQ(m->m_pPoints[1].y, 150.0);
        // Counted from the leader level, not from the points: 150 + 100 = 250, while the highest
        // point at 120 would have given 220.
        EXPECT_DOUBLE_EQ(m->m_ptMid.y, 250.0);
    }
}

TEST_F(PointDimensions, ShortNeighboursInAChainDrawTheirMarksOutside)
{
    // The spans are 50, 30 and 170 long. Only the end at 100 has a short span on both sides, so
    // just the two marks meeting there become 1; the end at 130 borders the long span and keeps
    // -1.
    Collect({50, 100, 130, 300}, 0);
    Click(200, 180);
    const std::vector<CMeasurement*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 3u);
    // -1: the end keeps the dimension's own mark.
    const int want[3][2] = {{-1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dims[i]->m_bOuterArrow1, want[i][0]) << i;
        EXPECT_EQ(dims[i]->m_bOuterArrow2, want[i][1]) << i;
    }
}

TEST_F(PointDimensions, VerticalCumulativeLayoutsWriteEachValueBesideItsPoint)
{
    // Layout 3 measures down from the highest point and layout 4 up from the lowest; the vertical
    // anchor of the text changes with it, 2 against 0.
    struct Case {
        int layout;
        double from;
        double to[2];
        int originV;
    } cases[] = {{3, 300, {150, 50}, 2}, {4, 50, {150, 300}, 0}};
    for (const Case& c : cases) {
        ClearPage();
        Begin(5, 7);
        for (double y : {150.0, 50.0, 300.0}) {
            Click(100, y);
        }
        ASSERT_TRUE(Decide());
        for (int i = 0; i < c.layout; ++i) {
            Key(32);
        }
        Click(180, 120);
        const std::vector<CMeasurement*> dims = Dimensions();
        ASSERT_EQ(dims.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const CMeasurement* m = dims[i];
            EXPECT_EQ(m->m_nKind, 2);
            EXPECT_TRUE(IsNear(m->m_pPoints[0], 100, c.from));
            EXPECT_TRUE(IsNear(m->m_pPoints[1], 100, c.to[i]));
            EXPECT_DOUBLE_EQ(m->m_ptMid.x, 200.0);
            EXPECT_DOUBLE_EQ(m->m_Text.m_dAngle, 0.0);
            // The value sits 10 beyond the line at x = 200, at the height of the point it belongs
            // to.
            EXPECT_TRUE(IsNear(m->m_Text.m_ptOrigin, 210, c.to[i])) << "layout " << c.layout;
            EXPECT_EQ(m->m_Text.m_nPosiH, 1);
            EXPECT_EQ(m->m_Text.m_nPosiV, c.originV);
            EXPECT_EQ(m->m_bOuterArrow1, 1);
        }
    }
}

namespace {

// Adds nothing to the fixture; it gives the sum command a suite name of its own.
class LineSums : public DimensionToolFixture {};

} // namespace

TEST_F(LineSums, ACircleLineAndPolylineAddUpAndTheSumIsPlacedAsAText)
{
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(300, 200);
    circle->m_dRadius = circle->m_dRadius2 = 10;
    AddPageEntity(circle);
    Begin(5, 8);
    EXPECT_EQ(CPDFuncManager::GetSnapFilter(), 8215);
    // Picks the circle on its outline, at the rightmost point; its length is 2 * pi * 10 = 62.83.
    Click(310, 200);
    CString status;
    CPDFuncManager::GetStatusText(status, nullptr);
    EXPECT_EQ(std::wstring(status), L"62.83");
    EXPECT_EQ(frame.LastPrompt(), L"[ Measure Sum Length of Lines ] Add / except a line segment or decide.");

    AddPageSegment({20, 20}, {120, 20});
    auto* poly = new CPlLine;
    const CDoublePoint more[2] = {CDoublePoint(230, 40), CDoublePoint(230, 80)};
    poly->SetPoints(CDoublePoint(200, 40), more, 2);
    AddPageEntity(poly);
    Click(70, 20);
    // A click on the first leg counts the whole polyline: 30 along and 40 up make 70.
    Click(215, 40);
    auto* f = dynamic_cast<CPDMeasureTrace*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->m_dSum, 20 * M_PI + 100 + 70, 1e-9);
    // A second click on the circle takes it out again.
    Click(310, 200);
    EXPECT_NEAR(f->m_dSum, 170.0, 1e-9);

    ASSERT_TRUE(Decide());
    ASSERT_NE(Band(), nullptr);
    EXPECT_EQ(Band()->m_nMode, 46);
    // Once the sum is being placed, deciding has no position to use; only a click sets the label
    // down.
    EXPECT_EQ(Decide(), false) << "the label follows the pointer";
    Click(50, 250);
    const std::vector<CEntity*> added = Added();
    ASSERT_FALSE(added.empty());
    auto* label = dynamic_cast<CText*>(added.back());
    ASSERT_NE(label, nullptr);
    // A whole number is written without decimals, unlike the 62.83 in the status text.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(label->m_Text)), L"170");
    EXPECT_TRUE(IsNear(label->m_ptOrigin, 50, 250));
    EXPECT_EQ(label->m_nPosiH, 1);
    EXPECT_EQ(label->m_nPosiV, 2);
    EXPECT_EQ(f->m_pLabelList, nullptr) << "the preview's list goes with the placement";
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    // The same tool object stays active after placing, with its sum back at zero and ready for
    // another selection.
    EXPECT_DOUBLE_EQ(f->m_dSum, 0.0);
    EXPECT_EQ(CPDFuncManager::HasInput(), 0);
}

TEST_F(LineSums, BackStepsOutOfPlacingAndAnEmptyRectangleSaysSo)
{
    AddPageSegment({20, 20}, {120, 20});
    Begin(5, 8);
    // No line is near this click, so it becomes the first corner of a rectangle.
    Click(300, 250);
    EXPECT_EQ(frame.LastPrompt(), L"[ Measure Sum Length of Lines ] Specify an end point.");
    Click(350, 280);
    EXPECT_EQ(Warnings(IDS_DIM_TRACE_NONE), 1);
    Click(70, 20);
    ASSERT_TRUE(Decide());
    // Back unwinds one stage at a time: from placing to the selection, from there to an empty
    // selection, and then it reports 0.
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(Band(), nullptr);
    int shown = 0;
    for (const KvSentMessage& m : frame.m_sent) {
        shown += m.message == FM_DECISION_BAR && m.wParam == 1 ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "shown for the choice and again after Back";
    EXPECT_EQ(BackStep(), 1);
    EXPECT_EQ(CPDFuncManager::GetSelectionList(), nullptr);
    EXPECT_EQ(BackStep(), 0);
}
