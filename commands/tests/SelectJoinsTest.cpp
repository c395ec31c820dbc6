// Corner joins of two lines: where the crossing lies, the patterns each
// case offers, the fillet and chamfer previews, one undo step, and ESC
// keeping the pattern last previewed.

#include "commands/tests/SelectModesKit.h"

#include "commands/CornerJoin.h"
#include "commands/CornerPatternDialogs.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/AfxRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

constexpr double kJoinTestPi = 3.14159265358979323846;

// Carries data both ways: the test sets pattern and answer, and the runner fills in the rest. Kind
// and patterns start at -1, which no real call is expected to give, so an unopened dialog shows.
struct JoinDialogRecord {
    int calls = 0;
    int kind = -1;
    int patterns = -1;
    int pattern = 0;           // previewed before closing
    int answer = IDOK;
};
// Global because the runner is installed as a plain function pointer and has no other way to reach
// the test.
JoinDialogRecord g_dialog;

// Plays the user's part without a window: it previews the pattern the test chose and closes with
// the chosen answer.
int RecordJoinDialog(CView*, int kind, int patterns)
{
    ++g_dialog.calls;
    g_dialog.kind = kind;
    g_dialog.patterns = patterns;
    TheCornerJoin().Preview(g_dialog.pattern);
    return g_dialog.answer;
}

class SelectJoins : public SelectModes {
protected:
    void SetUp() override
    {
        SelectModes::SetUp();
        // The record outlives each test, so counts and choices of the test before are dropped
        // here.
        g_dialog = JoinDialogRecord();
        KvSetCornerJoinDialogRunner(&RecordJoinDialog);
        // The join values are shared by the whole program. They are saved here and written back in
        // TearDown, as the tests change the last radius and length.
        saved = TheCornerJoinValues();
    }
    void TearDown() override
    {
        KvSetCornerJoinDialogRunner(nullptr);
        TheCornerJoinValues() = saved;
        // The shared join can hold pointers to entities of the page, so it is cleared before the
        // base fixture is torn down.
        TheCornerJoin().Clear();
        SelectModes::TearDown();
    }
    // Two lines selected and ready to join.
    void Pick(CLine* a, CLine* b)
    {
        probe.Select({a, b});
        // This call has to come before a join. A failed ASSERT here only leaves this helper, not
        // the test that called it.
        ASSERT_NE(probe.GetJoinableLines(), 0);
    }
    // Finds the first arc in the page's list, or null when there is none. That is enough here, as
    // a join adds one arc.
    CArc* TheArc() const
    {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_ARC) {
                return static_cast<CArc*>(e);
            }
        }
        return nullptr;
    }
    // A segment of the page within rounding of a computed corner.
    bool HasSegmentNear(CDoublePoint a, CDoublePoint b) const
    {
        // Computed corners carry rounding errors, so points closer than 1e-9 count as equal.
        auto near = [](CDoublePoint p, CDoublePoint q) { return std::hypot(p.x - q.x, p.y - q.y) < 1e-9; };
        for (const auto& s : Segments()) {
            // Either direction matches, since a join may store a segment from the corner outwards
            // or towards it.
            if ((near(s.first, a) && near(s.second, b)) || (near(s.first, b) && near(s.second, a))) {
                return true;
            }
        }
        return false;
    }
    CornerJoinValues saved;
};

// The answer is -1 at or before the start, 1 at or past the end and 0 strictly between. A point
// only 1e-11 inside an end still counts as that end, so rounding cannot leave a tiny piece.
TEST(CornerJoinPosition, EndsCountExactlyAndBeyondIsBySide)
{
    struct Case {
        CDoublePoint x;
        int expected;
    } cases[] = {
        {{0, 0}, -1}, {{10, 0}, 1}, {{5, 0}, 0}, {{-3, 0}, -1}, {{14, 0}, 1}, {{1e-11, 0}, -1}, {{10 - 1e-11, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CornerJoinPosition({0, 0}, {10, 0}, c.x), c.expected) << c.x.x;
    }
}

TEST_F(SelectJoins, ConnectBeyondBothEndsExtendsWithoutADialogInOneStep)
{
    // The lines meet at (20, 0), which is past the end of the first and before the start of the
    // second. Both can only be extended, so there is nothing to choose.
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({20, 5}, {20, 15});
    Pick(a, b);
    // Messages sent before this mark, such as those from selecting, are left out of the counts.
    const std::size_t mark = view.m_sent.size();
    EXPECT_EQ(probe.JoinLines(), 1);
    EXPECT_EQ(g_dialog.calls, 0);
    EXPECT_EQ(Commits(mark), 1);
    // Each line is added as two entities, a pen move and the line itself, so two lines make four.
    EXPECT_EQ(Adds(mark), 4);
    EXPECT_EQ(Segments().size(), 2u);
    EXPECT_TRUE(HasSegment({0, 0}, {20, 0}));
    EXPECT_TRUE(HasSegment({20, 0}, {20, 15}));
    EXPECT_EQ(probe.GetSelectionCount(), 2);
}

TEST_F(SelectJoins, ConnectOffersTwoOrFourPatternsByWhereTheCrossingLies)
{
    // Two input lines, the pattern to preview, the number of patterns to offer and the two
    // segments expected afterwards.
    struct Case {
        CDoublePoint s1, e1, s2, e2;
        int pattern, patterns;
        CDoublePoint a0, a1, b0, b1;   // the page's segments after the pattern
    } cases[] = {
        // Line 1 crossed inside, line 2 reaches it from below.
        {{0, 0}, {10, 0}, {4, -8}, {4, -2}, 1, 2, {4, 0}, {10, 0}, {4, -8}, {4, 0}},
        {{0, 0}, {10, 0}, {4, -8}, {4, -2}, 0, 2, {0, 0}, {4, 0}, {4, -8}, {4, 0}},
        // Both crossed inside.
        {{0, 0}, {10, 0}, {4, -5}, {4, 5}, 2, 4, {4, 0}, {10, 0}, {4, 0}, {4, 5}},
        // Line 2 crossed inside: line 1's pieces stay with line 1.
        {{4, -8}, {4, -2}, {0, 0}, {10, 0}, 1, 2, {4, -8}, {4, 0}, {4, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        // The selection is emptied before the page, so it does not keep pointers to entities that
        // are gone.
        probe.Select({});
        ClearPage();
        // Different layers, so the loop at the end can tell which line a resulting piece came
        // from.
        CLine* a = AddSegment(c.s1, c.e1, 1);
        CLine* b = AddSegment(c.s2, c.e2, 2);
        Pick(a, b);
        // Also sets the call count back to 0, which is why one call is expected in each round.
        g_dialog = JoinDialogRecord();
        g_dialog.pattern = c.pattern;
        probe.JoinLines();
        EXPECT_EQ(g_dialog.calls, 1);
        EXPECT_EQ(g_dialog.patterns, c.patterns);
        EXPECT_EQ(g_dialog.kind, kJoinConnect);
        EXPECT_TRUE(HasSegment(c.a0, c.a1)) << c.pattern;
        EXPECT_TRUE(HasSegment(c.b0, c.b1)) << c.pattern;
        // Each line keeps its own layer.
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (e->m_nType == ENTITY_LINE) {
                const CDoublePoint p = e->GetFirstPoint();
                const bool onLine1 = (c.s1.y == c.e1.y) ? p.y == c.s1.y : p.x == c.s1.x;
                const bool onLine2 = (c.s2.y == c.e2.y) ? p.y == c.s2.y : p.x == c.s2.x;
                // A piece that starts at the crossing lies on both lines and says nothing about
                // its origin, so such pieces are not checked.
                if (onLine1 && !onLine2) {
                    EXPECT_EQ(e->m_nLayer, 1);
                }
                if (onLine2 && !onLine1) {
                    EXPECT_EQ(e->m_nLayer, 2);
                }
            }
        }
    }
}

TEST_F(SelectJoins, CornerArcFilletsWithTheLastRadiusTimesTheScale)
{
    TheCornerJoinValues().lastRadius = 2.0;
    // The radius used is the last radius times this factor: 2.0 * 2.5 = 5.
    TheCommandViewState().unitFactor = 2.5;
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({20, 5}, {20, 15});
    Pick(a, b);
    const std::size_t mark = view.m_sent.size();
    probe.JoinLinesWithArc();
    // Put back before the checks, so that a failed ASSERT cannot leave the changed factor for
    // other tests.
    TheCommandViewState().unitFactor = 1.0;
    // The dialog opens even though there is only one pattern, as the radius can still be changed
    // in it.
    EXPECT_EQ(g_dialog.patterns, 1);
    EXPECT_EQ(g_dialog.kind, kJoinArc);
    EXPECT_EQ(Commits(mark), 1);
    // Four entities for the two lines, as in a plain join, and the arc as the fifth.
    EXPECT_EQ(Adds(mark), 5);
    CArc* arc = TheArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->m_dRadius, 5.0, 1e-12);
    // The corner is (20, 0). With radius 5 the arc touches the lines at (15, 0) and (20, 5), so
    // its centre is (15, 5). It starts straight below the centre, at 1.5 pi, and sweeps a quarter
    // turn.
    EXPECT_NEAR(arc->m_ptCenter.x, 15.0, 1e-9);
    EXPECT_NEAR(arc->m_ptCenter.y, 5.0, 1e-9);
    EXPECT_NEAR(arc->m_dStartAngle, 1.5 * kJoinTestPi, 1e-9);
    EXPECT_NEAR(arc->m_dSweepAngle, kJoinTestPi / 2, 1e-9);
    EXPECT_TRUE(HasSegmentNear({0, 0}, {15, 0}));
    EXPECT_TRUE(HasSegmentNear({20, 15}, {20, 5}));
    EXPECT_EQ(probe.GetSelectionCount(), 3);
}

TEST_F(SelectJoins, CornerCutJoinsPointsTheLastLengthFromTheCorner)
{
    TheCornerJoinValues().lastLength = 4.0;
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({4, -5}, {4, 5});
    Pick(a, b);
    // The crossing is (4, 0). Measured 4 along each kept piece, the cut runs from (8, 0) to (4,
    // 4).
    g_dialog.pattern = 2;   // keep (E1, X) and (E2, X)
    probe.JoinLinesWithCut();
    EXPECT_EQ(g_dialog.patterns, 4);
    EXPECT_TRUE(HasSegment({10, 0}, {8, 0}));
    EXPECT_TRUE(HasSegment({4, 5}, {4, 4}));
    EXPECT_TRUE(HasSegment({8, 0}, {4, 4}));
    EXPECT_EQ(Segments().size(), 3u);
}

TEST_F(SelectJoins, EscKeepsTheLastPreviewedPattern)
{
    TheCornerJoinValues().lastLength = 4.0;
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({4, -5}, {4, 5});
    Pick(a, b);
    // The dialog previews pattern 2 and then answers as if ESC was pressed. The result must equal
    // that of OK, as one step and without an undo command.
    g_dialog.answer = IDCANCEL;
    g_dialog.pattern = 2;
    const std::size_t mark = view.m_sent.size();
    probe.JoinLinesWithCut();
    for (std::size_t i = mark; i < view.m_sent.size(); ++i) {
        EXPECT_FALSE(view.m_sent[i].message == WM_COMMAND && view.m_sent[i].wParam == ID_EDIT_UNDO);
    }
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_TRUE(HasSegment({10, 0}, {8, 0}));
    EXPECT_TRUE(HasSegment({4, 5}, {4, 4}));
    EXPECT_TRUE(HasSegment({8, 0}, {4, 4}));
    EXPECT_EQ(probe.GetSelectionCount(), 3);
}

TEST_F(SelectJoins, ParallelLinesAreLeftAlone)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({0, 5}, {10, 5});
    probe.Select({a, b});
    // Called as before any join, but its answer is not checked here, unlike in Pick.
    probe.GetJoinableLines();
    const std::size_t mark = view.m_sent.size();
    // The command still answers 1, although there is no crossing and it neither adds anything nor
    // opens the dialog.
    EXPECT_EQ(probe.JoinLines(), 1);
    EXPECT_EQ(Adds(mark), 0);
    EXPECT_EQ(g_dialog.calls, 0);
}

TEST(CornerJoinPreview, APatternWithoutAFilletLeavesThePreviewAsItWas)
{
    // Pattern 1 keeps two pieces on the same side of the corner: no circle
    // touches both, so what pattern 0 showed stays.
    CCornerJoin join;
    join.kind = kJoinArc;
    join.patterns = 2;
    join.cross = CDoublePoint(0, 0);
    // Index i of both rows holds the pieces kept by pattern i, each running from its far end to
    // the corner.
    join.rowA[0] = {CDoublePoint(-10, 0), CDoublePoint(0, 0)};
    join.rowB[0] = {CDoublePoint(0, 10), CDoublePoint(0, 0)};
    join.rowA[1] = {CDoublePoint(-10, 0), CDoublePoint(0, 0)};
    // This piece lies on top of the first one, along the negative x axis, so the two form no angle
    // to fillet.
    join.rowB[1] = {CDoublePoint(-5, 0), CDoublePoint(0, 0)};
    CMovePen s1, s2;
    CLine e1, e2;
    CArc arc;
    // The join gets pointers, and Preview writes its result straight into these entities.
    join.start1 = &s1;
    join.end1 = &e1;
    join.start2 = &s2;
    join.end2 = &e2;
    join.arc = &arc;
    TheCornerJoinValues().lastRadius = 2.0;
    ASSERT_EQ(join.Preview(0), 1);
    // With radius 2 the second piece runs from (0, 10) to (0, 2) only. This shows that pattern 0
    // really changed the entities before they are compared.
    ASSERT_NEAR(e2.m_Point.y, 2.0, 1e-9);
    const CDoublePoint start2 = s2.m_Point, end1 = e1.m_Point, end2 = e2.m_Point, centre = arc.m_ptCenter;
    // The answer is 1 here too, so only lastPattern and the unchanged points show that nothing was
    // previewed.
    EXPECT_EQ(join.Preview(1), 1);
    EXPECT_EQ(join.lastPattern, 0);
    for (const auto& [now, before] : {std::pair{s2.m_Point, start2}, std::pair{e1.m_Point, end1},
                                      std::pair{e2.m_Point, end2}, std::pair{arc.m_ptCenter, centre}}) {
        EXPECT_DOUBLE_EQ(now.x, before.x);
        EXPECT_DOUBLE_EQ(now.y, before.y);
    }
    // This test has no fixture to restore the shared values, so it resets them itself.
    TheCornerJoinValues() = CornerJoinValues();
}

TEST(CornerJoinValues, PreviewTakesValuesAboveZeroUpTo25600)
{
    // The range is open at 0 and closed at 25600, so 0.5 is valid and 0 is not.
    struct Case {
        double v;
        bool ok;
    } cases[] = {{25600.0, true}, {25600.5, false}, {1.0, true}, {0.5, true}, {0.0, false}, {-3.0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsJoinValueValid(c.v), c.ok) << c.v;
    }
}

}   // namespace

namespace {

// The radius dialog on its own (modeless): what a typed value previews and
// keeps.
class CornerJoinDialog : public SelectJoins {};

TEST_F(CornerJoinDialog, TypedRadiiInRangeArePreviewedAndKeptOthersNot)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    CLine* b = AddSegment({20, 5}, {20, 15});
    Pick(a, b);
    probe.JoinLinesWithArc();   // the recording runner: the join stays
    TheCornerJoinValues().lastRadius = 3.0;
    CCombineRPatternDialog dialog(1, nullptr, 3.0);
    ASSERT_TRUE(dialog.Create(IDD_COMBINE_R_PATTERN, nullptr));
    EXPECT_NEAR(TheArc()->m_dRadius, 3.0, 1e-12);   // previewed at opening
    // The rows build on each other: a refused value keeps the one before. So 25600.5 leaves 25600,
    // and 0 leaves 0.5.
    struct Case {
        const wchar_t* text;
        double kept;
    } cases[] = {{L"4", 4.0}, {L"25600", 25600.0}, {L"25600.5", 25600.0}, {L"0.5", 0.5}, {L"0", 0.5}, {L"6", 6.0}};
    for (const Case& c : cases) {
        dialog.SetDlgItemText(IDC_COMBINE_RADIUS, c.text);
        // The update notice is sent by hand after the text is set, because it is what makes the
        // dialog read the field.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBINE_RADIUS, EN_UPDATE), 0);
        EXPECT_DOUBLE_EQ(TheCornerJoinValues().lastRadius, c.kept) << c.text;
        EXPECT_NEAR(TheArc()->m_dRadius, c.kept, 1e-9) << c.text;
    }
    CString item;
    dialog.SendDlgItemMessage(IDC_COMBINE_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(item.GetBuffer(64)));
    // The text was written into the raw buffer, so the string must find its length again before it
    // is used.
    item.ReleaseBuffer();
    // The list shows pattern numbers from 1, while the code counts them from 0.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(item)), Res(IDS_COMBINE_PATTERN) + L"1");
    // The window is closed while the dialog object on the stack still exists.
    dialog.DestroyWindow();
}

}   // namespace
