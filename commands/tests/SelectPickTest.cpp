// The select command's picking, areas, grips, grip context rows, the offer
// table and the selection summary.

#include "commands/tests/SelectTestKit.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Ellipse.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using SelectPicking = SelectFixture;

TEST_F(SelectPicking, AreaTakesTouchingOrEnclosedByDirectionAndSetting)
{
    struct Case {
        int onlyAllSee;
        bool rightToLeft;
        bool crossingTaken;
    };
    const Case cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {1, true, true}};
    CLine* inside = AddSegment({10, -10}, {20, -20});
    CLine* crossing = AddSegment({15, -30}, {100, -30});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ONLYALLSEE " << c.onlyAllSee << " right to left " << c.rightToLeft);
        CPDFuncManager::Cancel();
        TheProgramSettings().search.onlyallsee = c.onlyAllSee;
        view.m_sent.clear();
        Click(c.rightToLeft ? 50 : 5, -5);
        EXPECT_EQ(select->HasInput(), 1);
        EXPECT_EQ(view.Count(VM_BAND_CREATE, 15), 1);
        Click(c.rightToLeft ? 5 : 50, -50);
        EXPECT_EQ(view.Count(VM_BAND_DROP, 1), 1);
        EXPECT_TRUE(IsSelected(inside));
        EXPECT_EQ(IsSelected(crossing), c.crossingTaken);
    }
}

TEST_F(SelectPicking, KeysDecideToggleAddOrExclude)
{
    struct Case {
        const char* what;
        UINT key;
        bool onA;
        bool wantA, wantB;
    };
    const Case cases[] = {
        {"click on a selected one drops it", 0, true, false, false},
        {"CTRL on a selected one keeps it", VK_CONTROL, true, true, false},
        {"SHIFT on an unselected one does nothing", VK_SHIFT, false, true, false},
        {"click on an unselected one adds it", 0, false, true, true},
        {"CTRL on an unselected one adds it", VK_CONTROL, false, true, true},
        {"SHIFT on a selected one drops it", VK_SHIFT, true, false, false},
    };
    CLine* a = AddSegment({0, -10}, {40, -10});
    CLine* b = AddSegment({0, -60}, {40, -60});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPDFuncManager::Cancel();
        Click(10, -10);
        ASSERT_TRUE(IsSelected(a));
        const int restoresBefore = frame.CountOf(FM_SET_STYLE_INDEX);
        if (c.key != 0) {
            KvUserSetKeyDown(c.key, TRUE);
        }
        Click(10, c.onA ? -10 : -60);
        if (c.key != 0) {
            KvUserSetKeyDown(c.key, FALSE);
        }
        EXPECT_EQ(IsSelected(a), c.wantA);
        EXPECT_EQ(IsSelected(b), c.wantB);
        const bool empty = !c.wantA && !c.wantB;
        // The emptied selection is gone and the attributes of the first pick are back.
        EXPECT_EQ(select->GetSelectionList() == nullptr, empty);
        EXPECT_EQ(frame.CountOf(FM_SET_STYLE_INDEX) - restoresBefore, empty ? 1 : 0);
        EXPECT_EQ(a->m_nSelect != 0, c.wantA);
    }
}

TEST_F(SelectPicking, ClickOnAGroupMemberTakesTheWholeGroup)
{
    CLine* a = AddSegment({0, -10}, {40, -10});
    CLine* b = AddSegment({0, -60}, {40, -60});
    CLine* other = AddSegment({0, -100}, {40, -100});
    int code = 1;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
        if (e == other->m_pStart) {
            break;
        }
        e->m_nGroup = static_cast<WORD>(code);
        e->m_nGroupNo = 7;
        code = 2;
    }
    b->m_nGroup = 3;
    Click(10, -60);
    EXPECT_TRUE(IsSelected(a));
    EXPECT_TRUE(IsSelected(b));
    EXPECT_FALSE(IsSelected(other));
    Click(10, -10);   // toggles the whole group off
    EXPECT_EQ(select->GetSelectionList(), nullptr);
}

TEST_F(SelectPicking, RefusalsShowTheirTextsAndLeaveTheSelection)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        UINT message, text;
        int areaOpen;
    };
    AddSegment({0, -10}, {40, -10}, 3);      // locked
    CLine* free = AddSegment({0, -200}, {40, -200});
    AddSegment({200, -200}, {240, -200}, 3);  // locked
    LockLayer(3);
    const Case cases[] = {
        {"click on a locked element", [&] { Click(10, -10); }, VM_WARNING_TEXT, 24395, 0},
        {"area over nothing", [&] { Click(300, -300); Click(350, -350); }, VM_WARNING_TEXT, 24331, 0},
        {"area over locked only", [&] { Click(-5, -5); Click(50, -20); }, VM_WARNING_TEXT, 24397, 0},
        {"area over locked and free", [&] { Click(-5, -150); Click(250, -250); }, VM_INFO_TEXT, 24396, 0},
        {"ALT click off any symbol",
         [&] {
             KvUserSetKeyDown(VK_MENU, TRUE);
             Click(300, -300);
             KvUserSetKeyDown(VK_MENU, FALSE);
         },
         VM_WARNING_TEXT, 24499, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPDFuncManager::Cancel();
        view.m_sent.clear();
        c.act();
        EXPECT_EQ(view.Count(c.message, c.text), 1);
        EXPECT_EQ(select->HasInput() != 0 && select->GetSelectionList() == nullptr, c.areaOpen != 0);
    }
    // Only the free line came in through the mixed area.
    CPDFuncManager::Cancel();
    Click(-5, -150);
    Click(250, -250);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(IsSelected(free));
}

TEST_F(SelectPicking, GripOfEqualDistanceGoesToTheEarlierSelected)
{
    CLine* a = AddSegment({0, -10}, {40, -10});
    CLine* b = AddSegment({40, -10}, {40, -50});   // starts where a ends
    struct Case {
        bool aFirst;
        CLine* want;
    };
    for (const Case& c : {Case{true, a}, Case{false, b}}) {
        CPDFuncManager::Cancel();
        if (c.aFirst) {
            SelectByClicks({{10, -10}, {40, -35}});
        } else {
            SelectByClicks({{40, -35}, {10, -10}});
        }
        ASSERT_EQ(Selected(), 2);
        int code = 0;
        CDoublePoint at;
        EXPECT_EQ(select->FindGrip(CPoint(41, 11), nullptr, code, at), c.want);
        EXPECT_EQ(code, 1);
        EXPECT_DOUBLE_EQ(at.x, 40.0);
        EXPECT_DOUBLE_EQ(at.y, -10.0);
    }
}

TEST_F(SelectPicking, GripApertureFollowsTheArrowSetting)
{
    AddSegment({0, -10}, {40, -10});
    Click(10, -10);
    struct Case {
        int useArrow, pixelsAway;
        bool found;
    };
    const Case cases[] = {{0, 3, true}, {0, 6, false}, {1, 6, true}, {1, 10, false}};
    for (const Case& c : cases) {
        TheProgramSettings().dataSelect.useArrow = c.useArrow;
        int code = 0;
        CDoublePoint at;
        CPoint client(40 + c.pixelsAway, 10);
        EXPECT_EQ(select->FindGrip(client, nullptr, code, at) != nullptr, c.found)
            << "arrow " << c.useArrow << " at " << c.pixelsAway;
        CPoint hover = client;
        EXPECT_EQ(select->OnHover(&hover, nullptr), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(hover.x, 40);   // the cursor moves onto the grip
        }
    }
}

TEST_F(SelectPicking, ClickOnAGripEntersTheRowsFirstMode)
{
    AddSegment({0, -10}, {40, -10});
    Click(10, -10);
    view.m_sent.clear();
    Click(40, -10);   // end grip of a single line: row 1, Move
    EXPECT_EQ(select->IsDragging(), 1);
    EXPECT_EQ(select->GetRow(), 1);
    EXPECT_EQ(select->GetEditMode(), static_cast<int>(SelectEditMode::Move));
    EXPECT_EQ(view.Count(WM_COMMAND, 33713), 1);
    EXPECT_EQ(select->GetSnapFilter(), 0);
}

// ---- grip context rows, without a page ----

class CRowProbe : public CPDSelect {
public:
    void SetGrip(CEntity* e) { m_pGripEntity = e; }
};

struct OwnedEntities {
    std::vector<std::unique_ptr<CEntity>> all;
    template <class T>
    T* Make(std::function<void(T&)> set = nullptr)
    {
        auto* e = new T;
        if (set) {
            set(*e);
        }
        e->m_nSelect = 1;
        all.emplace_back(e);
        return e;
    }
};

CMeasurement* Dimension(OwnedEntities& own, int type, double angle = 0.0)
{
    return own.Make<CMeasurement>([&](CMeasurement& m) {
        m.m_nKind = static_cast<WORD>(type);
        m.m_nPointCount = 2;
        m.m_pPoints = new CDoublePoint[2];
        m.m_pPoints[0] = CDoublePoint(0, 0);
        m.m_pPoints[1] = CDoublePoint(std::cos(angle), std::sin(angle));
    });
}

int RowFor(std::vector<CEntity*> selection, CEntity* grip, int code)
{
    CRowProbe probe;
    auto* list = new CObList(10);
    for (CEntity* e : selection) {
        list->AddTail(e);
    }
    probe.AddSelectionList(list);
    probe.SelectCommandSummary();
    probe.SetGrip(grip);
    const int row = probe.GetGripContext(code);
    probe.GetSelectionList()->RemoveAll();
    for (CEntity* e : selection) {
        e->m_nSelect = 1;
    }
    return row;
}

TEST(SelectGripRows, OneEntityByKindAndGrip)
{
    OwnedEntities own;
    auto* line = own.Make<CLine>();
    auto* circle = own.Make<CCircle>([](CCircle& c) { c.m_dRadius = 5; });
    auto* oval = own.Make<CCircle>([](CCircle& c) { c.m_dRadius = 5; c.m_dRadius2 = 3; });
    auto* arc = own.Make<CArc>([](CArc& a) { a.m_dRadius = 5; });
    auto* framed = own.Make<CText>([](CText& t) { t.m_nAreaKind = 1; });
    auto* turned = own.Make<CText>([](CText& t) { t.m_nAreaKind = 1; t.m_dAngle = 30; });
    auto* plainLeader = own.Make<CArrow>([](CArrow& a) { a.m_nStyle = 0; });
    auto* commentLeader = own.Make<CArrow>([](CArrow& a) { a.m_nStyle = 1; });
    struct Case {
        const char* what;
        CEntity* e;
        int grip, row;
    };
    const Case cases[] = {
        {"line end", line, 1, 1},
        {"line middle", line, 2, 2},
        {"circle grip 3", circle, 3, 3},
        {"circle rim", circle, 1, 5},
        {"oval", oval, 3, 4},
        {"arc grip 3", arc, 3, 4},
        {"arc grip 1", arc, 1, 7},
        {"arc other", arc, 2, 9},
        {"framed text", framed, 1, 27},
        {"framed text grip 5", framed, 5, 18},
        {"turned framed text", turned, 1, 18},
        {"dimension 0 grip 9", Dimension(own, 0), 9, 30},
        {"dimension 3 grip 9", Dimension(own, 3), 9, 31},
        {"dimension 5 grip 9", Dimension(own, 5), 9, 15},
        {"dimension 1 grip 7", Dimension(own, 1), 7, 13},
        {"dimension 2 grip 8", Dimension(own, 2), 8, 14},
        {"dimension 4 grip 11", Dimension(own, 4), 11, 31},
        {"dimension 0 grip 2", Dimension(own, 0), 2, 16},
        {"leader grip 22", plainLeader, 22, 23},
        {"comment leader grip 22", commentLeader, 22, 12},
        {"connect line", own.Make<CElecLine>(), 1, 20},
        {"OR", own.Make<COR>(), 1, 26},
        {"option area", own.Make<COption>(), 1, 24},
        {"symbol", own.Make<CSymbol>(), 1, 19},
        {"balloon", own.Make<CFlow>(), 1, 17},
        {"ellipse has no row", own.Make<CEllipse>(), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowFor({c.e}, c.e, c.grip), c.row) << c.what;
    }
}

TEST(SelectGripRows, SeveralEntities)
{
    OwnedEntities own;
    auto* l1 = own.Make<CLine>();
    auto* l2 = own.Make<CLine>();
    auto* grouped = own.Make<CLine>([](CLine& l) { l.m_nGroup = 1; });
    auto* h1 = Dimension(own, 1);
    auto* h2 = Dimension(own, 1);
    auto* v = Dimension(own, 2);
    auto* a1 = Dimension(own, 0, 0.3);
    auto* a2 = Dimension(own, 0, 0.3 + 1e-7);
    auto* a3 = Dimension(own, 0, 0.3 + 1e-5);
    auto* k1 = own.Make<CArrow>();
    auto* k2 = own.Make<CArrow>();
    struct Case {
        const char* what;
        std::vector<CEntity*> sel;
        CEntity* grip;
        int code, row;
    };
    const Case cases[] = {
        {"lines, end", {l1, l2}, l1, 1, 21},
        {"lines, middle", {l1, l2}, l2, 2, 22},
        {"grouped line", {grouped, l2}, grouped, 1, 0},
        {"horizontal dimensions", {h1, h2}, h1, 8, 28},
        {"horizontal and vertical", {h1, v}, h1, 8, 0},
        {"aligned within 1e-6", {a1, a2}, a1, 9, 28},
        {"aligned beyond 1e-6", {a1, a3}, a1, 9, 0},
        {"dimensions at another grip", {h1, h2}, h1, 7, 0},
        {"leaders grip 23", {k1, k2}, k1, 23, 29},
        {"leaders other grip", {k1, k2}, k1, 22, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowFor(c.sel, c.grip, c.code), c.row) << c.what;
    }
}

TEST(SelectOfferTable, RowsEndAndCommandsMapBack)
{
    struct Case {
        int row, first, length;
    };
    const Case cases[] = {{0, 0, 7}, {5, 0, 9}, {13, 18, 7}, {14, 19, 8}, {24, 0, 3},
                          {26, 23, 5}, {29, 26, 8}, {30, 20, 8}, {31, 30, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(OfferModeAt(c.row, 0), c.first) << c.row;
        EXPECT_EQ(OfferRowLength(c.row), c.length) << c.row;
    }
    for (int row = 0; row < kGripContextRows; ++row) {
        EXPECT_EQ(OfferColumnOf(row, static_cast<int>(SelectEditMode::DimensionsHeightChange)), -1);
    }
    for (int m = 0; m < kSelectEditModeCount; ++m) {
        const int back = EditModeOfCommand(EditModeCommandTable[m].command);
        EXPECT_EQ(back, m == 25 ? 19 : m) << m;
    }
    EXPECT_EQ(EditModeOfCommand(1), -1);
}

// ---- summary ----

TEST(SelectSummary, FlagsByKind)
{
    OwnedEntities own;
    auto text = [&](const wchar_t* s) {
        return own.Make<CText>([s](CText& t) { t.m_Text = s; });
    };
    struct Case {
        const char* what;
        CEntity* e;
        std::function<bool(const SelectionSummary&)> want;
        int notOnlyLines;
    };
    const Case cases[] = {
        {"plain line", own.Make<CLine>(), [](auto& s) { return !s.auxiliaryLine && !s.text; }, 0},
        {"auxiliary line", own.Make<CLine>([](CLine& l) { l.m_nAux = 1; }),
         [](auto& s) { return s.auxiliaryLine && s.auxiliaryData; }, 1},
        {"circle", own.Make<CCircle>(), [](auto& s) { return !s.noRotate; }, 0},
        {"parts layout text", text(L"!SC12"), [](auto& s) { return s.text && s.plainText && s.partsLayout; }, 1},
        {"short !SC text", text(L"!SC1"), [](auto& s) { return s.text && !s.partsLayout; }, 1},
        {"lower-case !sc text", text(L"!sc12"), [](auto& s) { return !s.partsLayout; }, 1},
        {"option area", own.Make<COption>(), [](auto& s) { return s.noRotate && s.noMirror && s.optionArea; }, 1},
        {"marking", own.Make<CMarking>(), [](auto& s) { return s.marking && s.noMirror; }, 1},
        {"connect line", own.Make<CElecLine>(), [](auto& s) { return s.connect && s.noRotate; }, 1},
        {"balloon", own.Make<CFlow>(), [](auto& s) { return s.text && s.noRotate; }, 1},
        {"leader with comment", own.Make<CArrow>([](CArrow& a) { a.m_bComment = 1; }),
         [](auto& s) { return s.leaderCount == 1 && s.text; }, 1},
        {"ellipse", own.Make<CEllipse>(), [](auto& s) { return !s.text; }, 1},
    };
    for (const Case& c : cases) {
        CRowProbe probe;
        auto* list = new CObList(10);
        list->AddTail(c.e);
        probe.AddSelectionList(list);
        probe.SelectCommandSummary();
        EXPECT_TRUE(c.want(probe.Summary())) << c.what;
        EXPECT_EQ(TheSelectSharedState().notOnlyLines, c.notOnlyLines) << c.what;
        EXPECT_EQ(TheSelectSharedState().optionArea, probe.Summary().optionArea) << c.what;
        EXPECT_EQ(probe.SelectionBlocksCrossCopy(), probe.Summary().connect || probe.Summary().marking) << c.what;
        EXPECT_EQ(probe.SelectionBlocksPattern(), probe.Summary().marking) << c.what;
        probe.GetSelectionList()->RemoveAll();
    }
    TheSelectSharedState() = SelectSharedState();
}

TEST(SelectSummary, SymbolsWithRestrictedDefinitionsCannotTurn)
{
    OwnedEntities own;
    auto* inner = own.Make<CSymbol>();
    inner->m_pOwnList = new CEntityList(10);
    inner->m_pOwnList->AddTail(new CElecLine);
    auto* outer = own.Make<CSymbol>();
    outer->m_pOwnList = new CEntityList(10);
    outer->m_pOwnList->AddTail(new CLine);
    auto* plain = own.Make<CSymbol>();
    plain->m_pOwnList = new CEntityList(10);
    plain->m_pOwnList->AddTail(new CLine);
    // A definition that holds itself must end, not recurse for ever.
    auto* looping = own.Make<CSymbol>();
    looping->m_pOwnList = new CEntityList(10);
    looping->m_pOwnList->AddTail(looping);
    struct Case {
        const char* what;
        CSymbol* symbol;
        bool restricted;
    };
    const Case cases[] = {{"connect line inside", inner, true}, {"lines only", plain, false},
                          {"holds itself", looping, false}};
    for (const Case& c : cases) {
        CRowProbe probe;
        auto* list = new CObList(10);
        list->AddTail(c.symbol);
        probe.AddSelectionList(list);
        probe.SelectCommandSummary();
        EXPECT_EQ(probe.Summary().noRotate != 0, c.restricted) << c.what;
        EXPECT_EQ(probe.Summary().symbol, 1) << c.what;
        EXPECT_EQ(probe.ContainsRestrictedEntities(list) != 0, c.restricted) << c.what;
        probe.GetSelectionList()->RemoveAll();
    }
    // A symbol nested in a definition counts by its own definition.
    outer->m_pOwnList->AddTail(inner);
    CRowProbe probe;
    EXPECT_EQ(probe.ContainsRestrictedEntities(outer->m_pOwnList), 1);
    outer->m_pOwnList->RemoveTail();
    looping->m_pOwnList->RemoveAll();
    TheSelectSharedState() = SelectSharedState();
}

TEST_F(SelectPicking, SelectAllTakesWhatIsNotLocked)
{
    CLine* free = AddSegment({0, -10}, {40, -10});
    AddSegment({0, -60}, {40, -60}, 5);
    LockLayer(5);
    EXPECT_EQ(CPDFuncManager::SelectAll(), 1);
    EXPECT_EQ(view.Count(VM_INFO_TEXT, 24396), 1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(IsSelected(free));
    EXPECT_DOUBLE_EQ(TheSelectSharedState().pasteReference.x, free->GetDefaultPoint().x);

    CPDFuncManager::Cancel();
    LockLayer(0);
    view.m_sent.clear();
    EXPECT_EQ(CPDFuncManager::SelectAll(), 0);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24397), 1);
    EXPECT_EQ(select->GetSelectionList(), nullptr);
}

} // namespace
