// The marking and mark commands: the marking rectangle, each mark's
// entities at the mark size, Space turning arrows and terms, Back.

#include "commands/tests/SelectTestKit.h"

#include "commands/CreateMark.h"
#include "commands/MarkSet.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Marking.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marktest {

// Marking tools and mark tools run through the same manager calls here, so the tests see what a
// user's clicks and keys would do. The fixture fixes the sizes first and empties the page
// afterwards.
class MarkCommands : public SelectFixture {
protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // Both sizes get the same value, so the tables below can be written for a size of 10
        // whichever of the two a kind reads.
        TheProgramSettings().circuit.dot2r = 10;
        TheProgramSettings().circuit.dot2r16 = 10;
    }
    void TearDown() override
    {
        // The active tool goes first, while the page and its entities still exist. The base
        // teardown comes last because the loop still uses the page.
        CPDFuncManager::Reset();
        // The list holds plain pointers, so each entity is taken out and deleted here.
        while (!page->m_pList->IsEmpty()) {
            delete page->m_pList->RemoveHead();
        }
        SelectFixture::TearDown();
    }
    // Types 15 to 22 select the mark kinds. The cast gives null when the active tool is not a
    // CMarkSet, so callers check the result before using it.
    CMarkSet* StartMark(int type)
    {
        CPDFuncManager::StartInterruptTool(&view, page, type);
        return dynamic_cast<CMarkSet*>(CPDFuncManager::GetActiveTool());
    }
    void Place(double x, double y)
    {
        CDoublePoint p(x, y);
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    // The page's entities from index from on.
    std::vector<CEntity*> Added(int from = 0) const
    {
        // The returned pointers are borrowed: the page's list keeps ownership, and teardown
        // deletes the entities.
        std::vector<CEntity*> out;
        int i = 0;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos; ++i) {
            CEntity* e = page->m_pList->GetNext(pos);
            if (i >= from) {
                out.push_back(e);
            }
        }
        return out;
    }
};

// The tolerance of 1e-3 matches the three decimals in the expected tables: 10 * cos 15° is
// 9.65926, written as 9.659.
void ExpectNear(const CDoublePoint& got, double x, double y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-3) << what;
    EXPECT_NEAR(got.y, y, 1e-3) << what;
}

// All cases share one page, so each looks only at the entities added after its own start.
TEST_F(MarkCommands, EachKindBuildsItsEntitiesAtTheMarkSize)
{
    struct Case {
        int type;
        const char* what;
        CDoublePoint at;
        std::vector<CDoublePoint> points;   // pen, line (, pen, line)
    };
    // With size 10, the slash reaches 10 each way on both axes, and a term reaches 5, half the
    // size, to each side of the click. An arrow has its tip at the click and two strokes of length
    // 10 at 15° to its axis: 10 * sin 15° = 2.588 and 10 * cos 15° = 9.659. Y grows upward, so the
    // up arrow's strokes end at negative Y.
    const Case cases[] = {
        {16, "slash", {0, 0}, {{-10, -10}, {10, 10}}},
        {17, "arrow up", {0, 0}, {{0, 0}, {2.588, -9.659}, {0, 0}, {-2.588, -9.659}}},
        {18, "arrow down", {0, 0}, {{0, 0}, {-2.588, 9.659}, {0, 0}, {2.588, 9.659}}},
        {19, "arrow left", {0, 0}, {{0, 0}, {9.659, 2.588}, {0, 0}, {9.659, -2.588}}},
        {20, "arrow right", {0, 0}, {{0, 0}, {-9.659, -2.588}, {0, 0}, {-9.659, 2.588}}},
        {21, "term horizontal", {50, 20}, {{45, 20}, {55, 20}}},
        {22, "term vertical", {50, 20}, {{50, 15}, {50, 25}}},
    };
    for (const Case& c : cases) {
        CMarkSet* mark = StartMark(c.type);
        ASSERT_NE(mark, nullptr) << c.what;
        // Every kind reports 15 here, whatever type started it, so this number can't tell the
        // kinds apart.
        EXPECT_EQ(mark->GetInterruptType(), 15) << c.what;
        const int before = static_cast<int>(page->m_pList->GetCount());
        // Dropping the messages sent at the start makes the counts below cover this one placement.
        view.m_sent.clear();
        Place(c.at.x, c.at.y);
        const std::vector<CEntity*> added = Added(before);
        ASSERT_EQ(added.size(), c.points.size()) << c.what;
        for (std::size_t i = 0; i < added.size(); ++i) {
            // Entities come in pairs: a pen move to the start of a stroke, then the line to its
            // end.
            EXPECT_EQ(added[i]->m_nType, i % 2 == 0 ? ENTITY_MOVEPEN : ENTITY_LINE) << c.what;
            ExpectNear(added[i]->GetFirstPoint(), c.points[i].x, c.points[i].y, c.what);
        }
        // Arrows, with two strokes, send one message per entity, while the single-stroke kinds
        // send one message for the whole group.
        if (c.points.size() == 4) {
            // One undo step: the commit only on the last line.
            std::vector<LPARAM> commits;
            for (const KvSentMessage& m : view.m_sent) {
                if (m.message == VM_ADD_ENTITY) {
                    commits.push_back(m.lParam);
                }
            }
            EXPECT_EQ(commits, (std::vector<LPARAM>{0, 0, 0, 1})) << c.what;
        } else {
            EXPECT_EQ(view.CountMessage(VM_ADD_ENTITIES), 1) << c.what;
        }
        EXPECT_EQ(view.Count(VM_BAND_ERASE, 1), 1) << c.what;
        EXPECT_EQ(CPDFuncManager::GetActiveTool(), mark) << c.what;   // stays for the next mark
        CPDFuncManager::EndInterruptTool();
    }
}

TEST_F(MarkCommands, TheDotIsAFilledCircleOfHalfTheSizeReadAtEachPlacement)
{
    CMarkSet* mark = StartMark(15);
    ASSERT_NE(mark, nullptr);
    // The band mode is the start type plus 39: 15 gives 54 here, and the arrows 17 to 20 give 56
    // to 59 in the next test.
    EXPECT_EQ(view.Count(VM_BAND_CREATE, 54), 1);
    Place(100, 100);
    // The size changes while the tool is running. The second dot gets radius 30 / 2 = 15, so a
    // size kept from the start would fail here.
    TheProgramSettings().circuit.dot2r16 = 30;
    Place(0, 0);
    std::vector<CEntity*> added = Added();
    ASSERT_EQ(added.size(), 2u);
    ASSERT_EQ(added[0]->m_nType, ENTITY_CIRCLE);
    auto* dot = static_cast<CCircle*>(added[0]);
    EXPECT_EQ(dot->m_ptCenter, CDoublePoint(100, 100));
    EXPECT_DOUBLE_EQ(dot->m_dRadius, 5.0);
    EXPECT_DOUBLE_EQ(dot->m_dRadius2, 5.0);
    EXPECT_EQ(dot->m_bPaint, 1);
    EXPECT_DOUBLE_EQ(static_cast<CCircle*>(added[1])->m_dRadius, 15.0);
}

TEST_F(MarkCommands, SpaceTurnsArrowsClockwiseSwapsTermsAndLeavesDotAndSlash)
{
    CMarkSet* mark = StartMark(17);
    ASSERT_NE(mark, nullptr);
    // Clockwise from up is right, down, left, up, which is not the order of the start types. The
    // fourth press checks the wrap back to the first kind.
    const int expected[] = {MarkArrowRight, MarkArrowDown, MarkArrowLeft, MarkArrowUp};
    const int modes[] = {59, 57, 58, 56};
    for (int i = 0; i < 4; ++i) {
        view.m_sent.clear();
        CPDFuncManager::OnKeyDown(VK_SPACE, 0);
        EXPECT_EQ(mark->m_markKind, expected[i]) << i;
        EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1) << i;
        EXPECT_EQ(view.Count(VM_BAND_CREATE, static_cast<WPARAM>(modes[i])), 1) << i;
        EXPECT_EQ(view.Count(WM_COMMAND, VC_POINTER_MOVE), 1) << i;
    }
    CPDFuncManager::EndInterruptTool();

    mark = StartMark(21);
    CPDFuncManager::OnKeyDown(VK_SPACE, 0);
    EXPECT_EQ(mark->m_markKind, MarkTermVertical);
    CPDFuncManager::OnKeyDown(VK_SPACE, 0);
    EXPECT_EQ(mark->m_markKind, MarkTermHorizontal);
    CPDFuncManager::EndInterruptTool();

    // These kinds look the same after a quarter turn or have no partner, so a press must send
    // nothing at all. The messages are cleared after the start, which sends some of its own.
    for (int type : {15, 16}) {
        mark = StartMark(type);
        view.m_sent.clear();
        CPDFuncManager::OnKeyDown(VK_SPACE, 0);
        EXPECT_EQ(mark->m_markKind, type - 15);
        EXPECT_TRUE(view.m_sent.empty());
        CPDFuncManager::EndInterruptTool();
    }
}

TEST_F(MarkCommands, EveryKindHasItsOwnName)
{
    const wchar_t* names[] = {L"Mark (Dot)",        L"Mark (Slash)",          L"Mark (Arrow Up)",
                              L"Mark (Arrow Down)", L"Mark (Arrow Left)",     L"Mark (Arrow Right)",
                              L"Mark (Term Horizontal)", L"Mark (Term Vertical)"};
    // The name table is indexed by type - 15, so its order must follow the start types. The prompt
    // is built from the same name.
    for (int type = 15; type <= 22; ++type) {
        CMarkSet* mark = StartMark(type);
        ASSERT_NE(mark, nullptr);
        CString name;
        mark->GetName(name);
        EXPECT_EQ(std::wstring(name), names[type - 15]);
        EXPECT_EQ(frame.LastPrompt(), std::wstring(L"[ ") + names[type - 15] +
                                          L" ] Specify the position to arrange a mark.");
        // With no point held, a single Back ends the command.
        CPDFuncManager::Back();
        EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
    }
}

TEST_F(MarkCommands, MarkingTakesTwoDistinctCornersNormalised)
{
    CPDFuncManager::StartInterruptTool(&view, page, 12);
    auto* marking = dynamic_cast<CCreateMark*>(CPDFuncManager::GetActiveTool());
    ASSERT_NE(marking, nullptr);
    EXPECT_EQ(frame.LastPrompt(), L"[ Marking ] Specify a vertex.");
    Place(10, 30);
    EXPECT_EQ(view.Count(VM_BAND_CREATE, 15), 1);
    EXPECT_EQ(frame.LastPrompt(), L"[ Marking ] Specify a diagonal point.");
    Place(10, 30);   // the same point: refused, the corner stays
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24128), 1);
    EXPECT_TRUE(page->m_pList->IsEmpty());
    // The scripted user has to exist before the second corner is placed, because that click opens
    // the dialog.
    CScriptedUser user;
    Place(40, 5);
    // The new marking's property dialog comes up.
    EXPECT_EQ(user.DialogsRun().size() + user.UnscriptedDialogs().size(), 1u);
    ASSERT_EQ(page->m_pList->GetCount(), 1);
    ASSERT_EQ(page->m_pList->GetHead()->m_nType, ENTITY_MARKING);
    auto* m = static_cast<CMarking*>(page->m_pList->GetHead());
    // The corners are given lower right after upper left. Normalising the expected rectangle with
    // the same helper leaves the choice of top and bottom to CDoubleRect.
    CDoubleRect expected(CDoublePoint(10, 30), CDoublePoint(40, 5));
    expected.NormalizeRect();
    EXPECT_EQ(m->m_ptTopLeft, expected.TopLeft());
    EXPECT_EQ(m->m_ptBottomRight, expected.BottomRight());
    EXPECT_EQ(frame.LastPrompt(), L"[ Marking ] Specify a vertex.");

    // Back with a corner held keeps the command at its first step.
    Place(0, 0);
    // The answer 0 means that Back was used up by dropping the corner. The next Back finds none
    // held and ends the command.
    EXPECT_EQ(CPDFuncManager::Back(), 0);
    EXPECT_EQ(CPDFuncManager::GetActiveTool(), marking);
    EXPECT_EQ(marking->m_nPoints2, 0);
    EXPECT_EQ(frame.LastPrompt(), L"[ Marking ] Specify a vertex.");
    CPDFuncManager::Back();
    EXPECT_EQ(CPDFuncManager::IsInterruptActive(), 0);
}

} // namespace marktest
