// New entities take the class-wide current values; a snapshot puts every one back.
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Leaves the class-wide values as it found them.
class CurrentStateTest : public ::testing::Test {
protected:
    // The current values are shared by the whole class, so without this save and restore a test's
    // settings would reach every test run after it in the same process.
    void SetUp() override { m_saved = CEntity::SaveCurrentState(); }
    void TearDown() override { CEntity::RestoreCurrentState(m_saved); }
    CEntityCurrentState m_saved;
};

// One setter per current value, each giving a value no default has.
std::vector<std::function<void()>> Setters()
{
    // Each value must differ from the one in force when a test starts, or the snapshot test sees
    // no change and fails. The list order matters as well: the cross state is set twice, as (1, 0)
    // and (0, 1), so that each argument is tried alone, and after a full run the second pair
    // remains. Other tests below expect the exact numbers given here.
    return {
        [] { CEntity::SetCurrentLayer(17); },
        [] { CEntity::SetCurrentColor(RGB(9, 8, 7)); },
        [] { CEntity::SetCurrentLst(5); },
        [] { CEntity::SetCurrentPen(6); },
        [] { CEntity::SetCurrentColorByLayer(TRUE); },
        [] { CEntity::SetCurrentLstByLayer(TRUE); },
        [] { CEntity::SetCurrentPenByLayer(TRUE); },
        [] { CEntity::SetCurrentScale(0.5); },
        [] { CEntity::SetCurrentSymAngle(90.0); },
        [] { CEntity::SetCurrentTextFont(L"MS Gothic", 128); },
        [] { CEntity::SetCurrentTextSize(35.0); },
        [] { CEntity::SetCurrentTextAngle(45.0); },
        [] { CEntity::SetCurrentTextSlant(30.0); },
        [] { CEntity::SetCurrentTextBold(TRUE); },
        [] { CEntity::SetCurrentTextUnderLine(TRUE); },
        [] { CEntity::SetCurrentTextPosiH(2); },
        [] { CEntity::SetCurrentTextPosiV(2); },
        [] { CEntity::SetCurrentTextWratio(0.8); },
        [] { CEntity::SetCurrentTextPratio(0.2); },
        [] { CEntity::SetCurrentTextPitch(3.0); },
        [] { CEntity::SetCurrentMMHeight(120.0); },
        [] { CEntity::SetCurrentMMTextSize(33.0); },
        [] { CEntity::SetCurrentMMDist(4.0); },
        [] { CEntity::SetCurrentMMAmount(6.0); },
        [] { CEntity::SetCurrentMMChgVal(70.0); },
        [] { CEntity::SetCurrentMMMimi(25.0); },
        [] { CEntity::SetCurrentMMArrow(15.0); },
        [] { CEntity::SetCurrentMMKeta(3); },
        [] { CEntity::SetCurrentMMDecimalCut(1); },
        [] { CEntity::SetCurrentMMMark(4); },
        [] { CEntity::SetCurrentArrowSize(22.0); },
        [] { CEntity::SetCurrentArrowTextSize(44.0); },
        [] { CEntity::SetCurrentArrowKind(5); },
        [] { CEntity::SetCurrentArrowBaloonR(55.0); },
        [] { CEntity::SetCurrentBaloonTextSize(66.0); },
        [] { CEntity::SetCurrentFlowTextSize(77.0); },
        [] { CEntity::SetCurrentFlowKind(1); },
        [] { CEntity::SetCurrentFlowFill(FALSE); },
        [] { CEntity::SetCurrentFlowRatio(0.5); },
        [] { CEntity::SetCurrentFlowArcRectRatio(0.4); },
        [] { CEntity::SetCurrentMark2R(14); },
        [] { CEntity::SetAutoLineCut(TRUE); },
        [] { CEntity::SetUseVectorFontFlag(TRUE); },
        [] { CEntity::SetCurrentCrossState(1, 0); },
        [] { CEntity::SetCurrentCrossState(0, 1); },
    };
}

// Tries each setter alone, so that a failure names the one at fault by its index, then all of them
// together. A new current value is covered only once its setter is added to the list.
TEST_F(CurrentStateTest, EverySetterIsPartOfTheSnapshotAndRestored)
{
    const CEntityCurrentState before = CEntity::SaveCurrentState();
    int i = 0;
    for (const auto& set : Setters()) {
        set();
        // A setter whose value is missing from the snapshot, or from its comparison, leaves both
        // sides equal and fails here.
        EXPECT_FALSE(CEntity::SaveCurrentState() == before) << "setter " << i << " reaches no saved value";
        // Going back after each setter keeps the next check independent; otherwise an earlier
        // change would hide a setter that reaches nothing.
        CEntity::RestoreCurrentState(before);
        EXPECT_TRUE(CEntity::SaveCurrentState() == before) << "setter " << i;
        ++i;
    }
    // All at once, then back.
    for (const auto& set : Setters())
        set();
    // Restoring in both directions shows that a snapshot carries the changed values too, not just
    // the starting ones.
    const CEntityCurrentState changed = CEntity::SaveCurrentState();
    CEntity::RestoreCurrentState(before);
    // Reads the values themselves, since comparing snapshots alone would miss an error shared by
    // saving and comparing.
    EXPECT_EQ(CEntity::GetCurrentLayer(), before.m_nCurrentLayer);
    EXPECT_EQ(CEntity::GetCurrentTextFontName(), before.m_strCurrentTextFontName);
    EXPECT_EQ(CEntity::m_nCurrentMMKeta, before.m_nCurrentMMKeta);
    EXPECT_EQ(CEntity::m_nCurrentFlowKind, before.m_nCurrentFlowKind);
    CEntity::RestoreCurrentState(changed);
    // The numbers from here on are those of the setter list, such as 3 from SetCurrentMMKeta(3).
    EXPECT_EQ(CEntity::m_nCurrentMMKeta, 3);
    EXPECT_EQ(CEntity::m_nCurrentFlowKind, 1);
    EXPECT_DOUBLE_EQ(CEntity::m_dCurrentFlowRatio, 0.5);
    EXPECT_DOUBLE_EQ(CEntity::m_dCurrentFlowArcRectRatio, 0.4);
    EXPECT_DOUBLE_EQ(CEntity::m_dCurrentFlowTextSize, 77.0);
}

TEST_F(CurrentStateTest, ProfileDefaults)
{
    // A freshly built state holds the defaults whatever the class-wide values are at the moment,
    // so this test needs no setter and no restore.
    const CEntityCurrentState d;
    EXPECT_EQ(d.m_nCurrentTextPosiV, 1);
    EXPECT_DOUBLE_EQ(d.m_dCurrentTextSize, 100.0);
    EXPECT_DOUBLE_EQ(d.m_dCurrentMMHeight, 100.0);
    EXPECT_EQ(d.m_nCurrentMMKeta, 2);
    EXPECT_EQ(d.m_nCurrentMMMark, 1);
    EXPECT_EQ(d.m_nCurrentArrowKind, 1);
    EXPECT_EQ(d.m_bCurrentFlowFill, TRUE);
    EXPECT_EQ(d.m_nCurrentMark2R, 10);
}

TEST_F(CurrentStateTest, NewEntitiesTakeTheCurrentValues)
{
    // Must run before any entity below is built: the constructors pick up the current values, and
    // the entities are checked straight after construction.
    for (const auto& set : Setters())
        set();

    CLine line;
    EXPECT_EQ(line.m_nLayer, 17);
    EXPECT_EQ(line.m_Color, RGB(9, 8, 7));
    EXPECT_EQ(line.m_nLst, 5);
    EXPECT_EQ(line.m_nPen, 6);
    EXPECT_TRUE(line.m_bColorByLayer && line.m_bLstByLayer && line.m_bPenByLayer);

    CText text;
    // The single font setter supplies both the face and the character set.
    EXPECT_EQ(text.m_FontName, CString(L"MS Gothic"));
    EXPECT_EQ(text.m_nCharSet, 128);
    EXPECT_DOUBLE_EQ(text.m_dHeight, 35.0);
    EXPECT_DOUBLE_EQ(text.m_dAngle, 45.0);
    EXPECT_DOUBLE_EQ(text.m_dSlant, 30.0);
    EXPECT_TRUE(text.m_bBold);
    EXPECT_EQ(text.m_bUnderLine, 1);
    EXPECT_EQ(text.m_nPosiH, 2);
    EXPECT_EQ(text.m_nPosiV, 2);
    EXPECT_DOUBLE_EQ(text.m_dWratio, 0.8);
    EXPECT_DOUBLE_EQ(text.m_dPitch, 0.2);
    EXPECT_DOUBLE_EQ(text.m_dLineSpace, 3.0);
    // The layer comes from the general entity settings, so a text must take it as a line does.
    EXPECT_EQ(text.m_nLayer, 17);

    CCircumStr circum;
    // Takes the general text size of 35, having no size setter of its own in the list.
    EXPECT_DOUBLE_EQ(circum.m_dHeight, 35.0);
    EXPECT_EQ(circum.m_FontName, CString(L"MS Gothic"));

    CMeasurement dim;
    EXPECT_DOUBLE_EQ(dim.m_dHeight, 120.0);
    // The text inside a dimension follows the dimension's own size of 33, not the general 35. The
    // arrow's 44 and the flow's 77 below check the same separation.
    EXPECT_DOUBLE_EQ(dim.m_Text.m_dHeight, 33.0);
    EXPECT_DOUBLE_EQ(dim.m_dDist, 4.0);
    EXPECT_DOUBLE_EQ(dim.m_dAmount, 6.0);
    EXPECT_DOUBLE_EQ(dim.m_dChgVal, 70.0);
    EXPECT_DOUBLE_EQ(dim.m_dMimi, 25.0);
    EXPECT_DOUBLE_EQ(dim.m_dArrow, 15.0);
    EXPECT_EQ(dim.m_nKeta, 3);
    EXPECT_EQ(dim.m_bDecimalCut, 1);
    EXPECT_EQ(dim.m_nMark, 4);
    // The dimension contains a text entity, so its own type is checked as well.
    EXPECT_EQ(dim.m_nType, ENTITY_MEASUREMENT);

    CArrow arrow;
    EXPECT_DOUBLE_EQ(arrow.m_dArrowSize, 22.0);
    EXPECT_EQ(arrow.m_nArrowKind, 5);
    EXPECT_DOUBLE_EQ(arrow.m_dBaloonR, 55.0);
    EXPECT_DOUBLE_EQ(arrow.m_Text.m_dHeight, 44.0);

    CFlow flow;
    // The current flow kind arrives in the member m_nShape, and the two flow ratios below become
    // the tail and corner ratios.
    EXPECT_EQ(flow.m_nShape, 1);
    EXPECT_EQ(flow.m_bFill, FALSE);
    EXPECT_DOUBLE_EQ(flow.m_dTailRatio, 0.5);
    EXPECT_DOUBLE_EQ(flow.m_dCornerRatio, 0.4);
    EXPECT_DOUBLE_EQ(flow.m_Text.m_dHeight, 77.0);

    CElecLine elec;
    COR orb;
    // Both entity kinds read the same current mark size, set by SetCurrentMark2R(14).
    EXPECT_EQ(elec.m_nMarkSize, 14);
    EXPECT_EQ(orb.m_nMarkSize, 14);
    // The last cross-state setter passed (0, 1), so the end state is 1 here; the earlier (1, 0)
    // has been overwritten.
    EXPECT_EQ(elec.m_nCrossStateEnd, 1u);
    EXPECT_EQ(orb.m_nCrossStateEnd, 1u);
}

TEST_F(CurrentStateTest, GeometryContextKeepsWhatWasSet)
{
    WofP w;
    w.cx = 800;
    w.cy = 600;
    w.left = 10.0;
    w.bottom = 20.0;
    CEntity::SetWofP(w);
    EXPECT_EQ(CEntity::GetWofP().cx, 800u);
    EXPECT_DOUBLE_EQ(CEntity::GetWofP().bottom, 20.0);

    CEntity::CanSeeParamSet(CDoublePoint(1, 2), CDoublePoint(3, 4), 0.5, 2.0);
    EXPECT_TRUE(CEntity::IsCanSeeParamSet());
    // The base is the second point passed, not the first.
    EXPECT_EQ(CEntity::m_ptCanSeeBase, CDoublePoint(3, 4));
    CEntity::CanSeeParamInitialize();
    EXPECT_FALSE(CEntity::IsCanSeeParamSet());
    // Initializing clears the set flag and also puts the scale back to 1.0, whichever values were
    // passed before.
    EXPECT_DOUBLE_EQ(CEntity::m_dCanSeeScale, 1.0);
}

} // namespace
