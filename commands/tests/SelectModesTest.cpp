// The edit modes on a page: entering a mode at a grip (working list,
// reference points, refusals), switching modes, the in-place transform as
// one undo step, transformed copies, count-up copies and Auto Count-up.

#include "commands/tests/SelectModesKit.h"

#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using M = SelectEditMode;

class SelectModeEntry : public SelectModes {
protected:
    WPARAM LastWarning() const
    {
        for (auto it = view.m_sent.rbegin(); it != view.m_sent.rend(); ++it) {
            if (it->message == VM_WARNING_TEXT) {
                return it->wParam;
            }
        }
        return 0;
    }
};

TEST_F(SelectModes, MoveIsOneUndoStepAndTheMovedCopiesStaySelected)
{
    CLine* a = AddSegment({0, 0}, {100, 0});
    AddSegment({0, 50}, {100, 50});
    probe.Select({a});
    probe.Grip(a, 2, {50, 0});
    ASSERT_EQ(probe.IsDragging(), 1);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Move));
    ASSERT_NE(probe.m_pRubberBand, nullptr);
    EXPECT_EQ(probe.m_pRubberBand->m_nMode, 46);
    EXPECT_EQ(probe.WorkingList().GetCount(), 2);   // the move pen travels with the line

    const std::size_t mark = view.m_sent.size();
    probe.Point(50, 20);
    EXPECT_EQ(view.Count(VM_DELETE_SELECTION, 1), 1);
    const KvSentMessage* removal = nullptr;
    for (const KvSentMessage& m : view.m_sent) {
        if (m.message == VM_DELETE_SELECTION) {
            removal = &m;
        }
    }
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->lParam, 0x10000);
    EXPECT_EQ(Adds(mark), 2);
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_EQ(view.m_sent.back().message == VM_ADD_ENTITY && LOWORD(view.m_sent.back().lParam) == 0, false);
    EXPECT_TRUE(HasSegment({0, 20}, {100, 20}));
    EXPECT_FALSE(HasSegment({0, 0}, {100, 0}));
    ASSERT_EQ(probe.GetSelectionCount(), 1);
    CEntity* moved = probe.GetSelectedAt(0);
    EXPECT_EQ(moved->m_nSelect, 1);
    EXPECT_EQ(moved->GetFirstPoint(), CDoublePoint(100, 20));
    EXPECT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(probe.GetBasePoint(), CDoublePoint(50, 20));

    // The working list holds the moved entities: a second move goes on from there.
    probe.Point(50, 45);
    EXPECT_TRUE(HasSegment({0, 45}, {100, 45}));
    EXPECT_FALSE(HasSegment({0, 20}, {100, 20}));
    EXPECT_TRUE(HasSegment({0, 50}, {100, 50}));
}

TEST_F(SelectModes, TypedCopiesLandAtMultiplesOfTheOffsetInOneCommit)
{
    struct Case {
        double quantity;
        int copies;
        bool refused;   // above the bound: a message, nothing else
    };
    const Case cases[] = {{3, 3, false}, {2.7, 2, false}, {0, 0, false}, {-4, 0, false}, {101, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        ClearPage();
        CLine* a = AddSegment({0, 0}, {0, 10});
        probe.Select({a});
        probe.Grip(a, 2, {0, 5}, 1);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Copy));
        probe.m_pRubberBand->m_dScale = 1.5;
        host.m_values[0] = 10;
        host.m_values[1] = 0;
        host.m_values[2] = c.quantity;
        const std::size_t mark = view.m_sent.size();
        view.m_texts.clear();
        probe.ApplyTypedInput();
        EXPECT_EQ(Segments().size(), static_cast<std::size_t>(1 + c.copies));
        for (int k = 1; k <= c.copies; ++k) {
            // Moved k offsets, then scaled 1.5 about the copy's base point.
            EXPECT_TRUE(HasSegment({10.0 * k, -2.5}, {10.0 * k, 12.5})) << k;
        }
        EXPECT_EQ(Commits(mark), c.refused ? 0 : 1);
        for (std::size_t i = mark; i < view.m_sent.size(); ++i) {
            if (view.m_sent[i].message == VM_ADD_ENTITY) {
                EXPECT_EQ(LOWORD(view.m_sent[i].lParam), 0);   // only the view command commits
            }
        }
        EXPECT_EQ(probe.m_pRubberBand->m_dScale, c.refused ? 1.5 : 1.0);
        EXPECT_EQ(view.Count(VM_WARNING_TEXT, IDS_COPY_QUANTITY_RANGE) > 0, c.refused);
        EXPECT_EQ(probe.GetSelectionCount(), 1);
        EXPECT_EQ(probe.GetSelectedAt(0), a);   // the copies are not selected
        probe.Cancel();
        view.m_sent.clear();
    }
}

TEST_F(SelectModes, TurnsSnapToExactAxisAnglesAndAxisLinesStayAxisParallel)
{
    struct Case {
        double degrees;
        double radians;
    };
    const Case cases[] = {
        {90, 1.5707963267948966},
        {-270, 1.5707963267948966},
        {180.000004, 3.141592653589793},
        {270, 4.71238898},
        {-90.000009, 4.71238898},
        {90.001, 90.001 * 0.017453292},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        ClearPage();
        CLine* v = AddSegment({10, 0}, {10, 30});
        CLine* h = AddSegment({10, 30}, {50, 30});
        probe.Select({v, h});
        probe.Grip(v, 1, {10, 0}, 2);
        ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Rotate));
        host.m_values[0] = c.degrees;
        host.m_args.clear();
        probe.ApplyTypedInput();
        ASSERT_EQ(host.m_args.size(), 1u);
        EXPECT_EQ(host.m_args[0].angle, c.radians);
        if (c.radians != 90.001 * 0.017453292) {
            for (const auto& s : Segments()) {
                EXPECT_TRUE(s.first.x == s.second.x || s.first.y == s.second.y);
            }
        }
        probe.Cancel();
    }
}

TEST_F(SelectModes, MirroringIgnoresTheTurnOfThePreview)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 4);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::Mirror));
    EXPECT_EQ(probe.m_pRubberBand->m_bMirror, 1);
    probe.m_pRubberBand->m_bHidden = 0;
    probe.m_pRubberBand->m_dRotation = 45;
    probe.Point(25, 0);
    ASSERT_FALSE(host.m_args.empty());
    EXPECT_EQ(host.m_args.back().angle, 0.0);
    EXPECT_EQ(host.m_args.back().mirror, 1);
}

TEST_F(SelectModeEntry, RefusalsLeaveNoModeNoPreviewAndNoCopies)
{
    // Everything locked.
    CLine* locked = AddSegment({0, 0}, {10, 0}, 3);
    LockLayer(3);
    probe.Select({locked});
    probe.Grip(locked, 2, {5, 0});
    EXPECT_EQ(probe.IsDragging(), 0);
    EXPECT_EQ(LastWarning(), IDS_EDIT_ALL_LOCKED);
    EXPECT_EQ(probe.m_pRubberBand, nullptr);
    EXPECT_TRUE(probe.WorkingList().IsEmpty());

    // Some locked: the rest is edited, with a notice.
    CLine* free = AddSegment({0, 20}, {10, 20});
    probe.Select({locked, free});
    probe.Grip(free, 2, {5, 20});
    EXPECT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(LastWarning(), IDS_EDIT_SOME_LOCKED);
    probe.Cancel();

    // An option area gripped off its corners: the preview and copies go too.
    auto* area = Add(new COption);
    area->m_rcArea = CDoubleRect(0, 0, 40, 30);
    probe.Select({area});
    probe.Grip(area, 1, {20, 0}, 0);
    EXPECT_EQ(probe.IsDragging(), 0);
    EXPECT_EQ(probe.m_pRubberBand, nullptr);
    EXPECT_TRUE(probe.WorkingList().IsEmpty());

    // At a corner: the opposite corner is the fixed one.
    probe.Select({area});
    probe.Grip(area, 1, {40, 30}, 0);
    EXPECT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(probe.Reference(1), CDoublePoint(40, 30));
    EXPECT_EQ(probe.Reference(0), CDoublePoint(0, 0));
}

TEST_F(SelectModes, ALinkedTextMovesAloneAndTheRestIsReAddedInTheSameStep)
{
    auto* text = Add(new CText);
    text->SetText(L"K1");
    text->SetPoint({0, 0});
    text->m_nLink = 1;
    CLine* a = AddSegment({0, -10}, {20, -10});
    probe.Select({text, a});
    probe.Grip(text, 1, {0, 0}, 0);
    ASSERT_EQ(probe.IsDragging(), 1);
    EXPECT_EQ(probe.IsSingleText(), 1);
    ASSERT_EQ(probe.WorkingList().GetCount(), 1);

    const std::size_t mark = view.m_sent.size();
    probe.Point(5, 7);
    EXPECT_EQ(Commits(mark), 1);
    EXPECT_TRUE(HasSegment({0, -10}, {20, -10}));   // re-added unchanged
    int texts = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        if (e->m_nType == ENTITY_TEXT) {
            ++texts;
            EXPECT_EQ(e->GetFirstPoint(), CDoublePoint(5, 7));
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(probe.GetSelectionCount(), 2);
    ASSERT_EQ(probe.WorkingList().GetCount(), 1);
    EXPECT_EQ(probe.GetWorkingEntity(0)->GetFirstPoint(), CDoublePoint(5, 7));
}

TEST_F(SelectModes, CyclingSkipsForbiddenModesAndSlideWithoutItsList)
{
    CLine* a = AddSegment({0, 0}, {10, 0});
    probe.Select({a});
    probe.Grip(a, 2, {5, 0}, 6);   // row 2: ... 8 Middle point Addition, 16 Slide
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::MiddlePointAddition));
    EXPECT_EQ(probe.GetSlideList(), nullptr);
    probe.Cycle(0);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::Move));
    EXPECT_EQ(probe.GetColumn(), 0);
    SelectionSummary s = probe.Summary();
    s.noRotate = 1;
    s.noMirror = 1;
    probe.SetSummaryFlags(s);
    probe.Cycle(0);
    probe.Cycle(0);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::MiddlePointAddition));
    probe.Cycle(1);
    EXPECT_EQ(probe.GetEditMode(), static_cast<int>(M::Copy));
    EXPECT_FALSE(frame.m_prompts.empty());
}

TEST_F(SelectModes, CountupCopiesCountUpByAGrowingValue)
{
    auto* text = Add(new CText);
    text->SetText(L"R1");
    text->SetPoint({0, 0});
    probe.Select({text});
    probe.Grip(text, 1, {0, 0}, 2);
    ASSERT_EQ(probe.GetEditMode(), static_cast<int>(M::CountupCopy));
    EXPECT_EQ(probe.GetCountupValue(), 0);
    host.m_values[0] = 0;
    host.m_values[1] = 10;
    host.m_values[2] = 2;
    probe.ApplyTypedInput();
    // Then a click: the value goes on from the last one used.
    probe.Point(0, -30);
    const std::vector<std::wstring> expected = {L"R1", L"R2", L"R3", L"R4"};
    EXPECT_EQ(PageTexts(), expected);
    EXPECT_EQ(probe.GetCountupValue(), 3);

    // A step typed in the bar; the parameter returns to the offset.
    probe.SetInputParameter(1);
    host.m_values[0] = 5;
    probe.ApplyTypedInput();
    EXPECT_EQ(probe.GetCountupStep(), 5);
    EXPECT_EQ(probe.m_inputMode, 0);
}

TEST_F(SelectModes, AutoCountupReAddsTheSymbolsOnlyAfterOk)
{
    auto* symbol = Add(new CSymbol);
    symbol->m_ptOrigin = CDoublePoint(10, 10);
    probe.Select({symbol});
    probe.AutoCountup();
    EXPECT_EQ(view.CountMessage(33199), 0);
    EXPECT_EQ(probe.GetSelectionCount(), 1);

    host.m_dialogAnswer = IDOK;
    probe.AutoCountup();
    EXPECT_EQ(view.Count(33199, 1), 1);
    EXPECT_EQ(view.CountMessage(32999), 1);
    EXPECT_EQ(view.CountMessage(33000), 1);
    EXPECT_EQ(Adds(), 1);
    EXPECT_EQ(view.Count(WM_COMMAND, 32887), 1);
    ASSERT_EQ(probe.GetSelectionCount(), 2);
    EXPECT_NE(probe.GetSelectedAt(1), symbol);
    EXPECT_TRUE(probe.WorkingList().IsEmpty());
}

} // namespace
