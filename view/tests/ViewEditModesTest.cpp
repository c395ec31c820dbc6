// The select command's edit-mode commands, the deletion at the held point,
// the division points, the title-keyword expansion and the origin and
// frame messages.

#include "view/tests/ViewTestKit.h"

#include "commands/SelectEditModes.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/ScriptedUser.h"
#include "view/ViewScreenCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs view commands through an open view and checks the page's entity list, its undo count and
// its header values afterwards. The helpers build entities on the heap, and a test hands them to a
// page before the document opens. Selection, edit mode, division settings and the installed
// callbacks live outside the view, so a test that installs a callback takes it out again at its
// end. Undo counts are compared with a count taken just before the edit.
CSymbol* EditModeSymbol(double x, double y)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    return s;
}

CElecLine* EditModeConnectLine(CDoublePoint a, CDoublePoint b)
{
    auto* l = new CElecLine;
    l->m_ptStart = a;
    l->m_ptEnd = b;
    return l;
}

// Replaces the shared selection with a new list that is handed over and not deleted here. The
// entities' own select marks are left as they are.
void EditModeSelect(std::initializer_list<CEntity*> entities)
{
    auto* list = new CObList(10);
    for (CEntity* e : entities)
        list->AddTail(e);
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
}

bool EditModeOnPage(const CDataContainer* page, CEntity* e)
{
    // Find compares pointers only, so the question may also be asked about an entity that has left
    // the page.
    return page->m_pList->Find(e) != nullptr;
}

int CountKind(const CDataContainer* page, WORD kind)
{
    int n = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (page->m_pList->GetNext(pos)->m_nType == kind)
            ++n;
    return n;
}

} // namespace

TEST(ViewEditModes, EveryCommandOfTheTableSelectsItsModeAndNoneSelectsTwentyFive)
{
    // Command numbers do not follow the mode order: 33297 gives 19 while 33296 gives 20, and 33269
    // gives 4 while 33037 gives 6. The mode therefore cannot be computed from the number.
    const std::pair<UINT, int> table[] = {
        {33033, 0},  {33034, 1},  {33035, 2},  {33036, 3},  {33269, 4},  {33270, 5},  {33037, 6},  {33038, 7},
        {33039, 8},  {33040, 9},  {33041, 10}, {33042, 11}, {33043, 12}, {33044, 13}, {33045, 14}, {33166, 15},
        {33274, 16}, {33292, 17}, {33295, 18}, {33297, 19}, {33296, 20}, {33319, 21}, {33635, 22}, {33699, 23},
        {33709, 24}, {33720, 26}, {33721, 27}, {33763, 28}, {33766, 29}, {33877, 30},
    };
    for (const auto& [command, mode] : table)
        EXPECT_EQ(KvEditModeOfViewCommand(command), mode) << command;
    // The range covers every command of the table, from 33033 to 33877, and the numbers around
    // them. Mode 25 is the gap between 33709 (24) and 33720 (26).
    for (UINT id = 33000; id < 34000; ++id)
        EXPECT_NE(KvEditModeOfViewCommand(id), 25) << id;
    // The number just below the first table entry; -1 means no mode, since 0 is a real one.
    EXPECT_EQ(KvEditModeOfViewCommand(33032), -1);

    // Sent to a view with nothing selected: the select command stays as it was.
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"E", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    // The mode is static state that an earlier test may have set, so it is compared with itself
    // and not with a fixed number.
    const int before = CPDFuncManager::GetEditMode();
    view->SendMessage(WM_COMMAND, 33033, 0);
    view->SendMessage(WM_COMMAND, 33032, 0);
    EXPECT_EQ(CPDFuncManager::GetEditMode(), before);
}

TEST(ViewEditModes, DeleteAtTheHeldPointTakesSymbolsBeforeLineEndsInOneStep)
{
    struct Case {
        const char* name;
        bool symbol;
        int removed;
    };
    for (const Case& c : {Case{"symbol and line end: only the symbol", true, 1},
                          Case{"line ends and an OR branch corner", false, 2}}) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        CDataContainer* page = MakeTestPage(1);
        const CDoublePoint held(500, 500);
        CSymbol* symbol = c.symbol ? EditModeSymbol(held.x, held.y) : nullptr;
        CElecLine* line = EditModeConnectLine(CDoublePoint(900, 500), held);
        // Ends half a unit beside the held point and must stay in both cases: being near is not
        // enough.
        CElecLine* away = EditModeConnectLine(CDoublePoint(900, 900), CDoublePoint(500.5, 500));
        auto* branch = new COR;
        branch->m_nCount = 3;
        branch->m_Points[0] = CDoublePoint(100, 900);
        branch->m_Points[1] = CDoublePoint(100, 700);
        // The last of the three corners in use lies on the held point, which is enough to take the
        // whole branch.
        branch->m_Points[2] = held;
        if (symbol != nullptr)
            page->m_pList->AddTail(symbol);
        page->m_pList->AddTail(line);
        page->m_pList->AddTail(away);
        page->m_pList->AddTail(branch);
        CNotingView* view = h.OpenView(h.NewDocument(1, L"D", {page}));
        ASSERT_NE(view, nullptr);
        // The held state is set directly, without mouse input; flag and point must both be in
        // place before the deletion is called.
        view->m_bOnLineNumber = 1;
        view->m_lineNumberPoint = held;
        const INT_PTR steps = page->m_UndoList.GetCount();
        EXPECT_EQ(view->DeleteAtHeldPoint(), c.removed);
        // Removing the line and the branch together still adds one step, so a single undo covers
        // both.
        EXPECT_EQ(page->m_UndoList.GetCount(), steps + 1);
        EXPECT_TRUE(EditModeOnPage(page, away));
        // With a symbol at the point, line and branch must remain; without one, both must be gone.
        // The flag c.symbol is thus the expected answer for each.
        EXPECT_EQ(EditModeOnPage(page, line), c.symbol);
        EXPECT_EQ(EditModeOnPage(page, branch), c.symbol);
        if (symbol != nullptr) {
            EXPECT_FALSE(EditModeOnPage(page, symbol));
        }
        // Nothing left there: no step at all.
        const INT_PTR after = page->m_UndoList.GetCount();
        // Asked only without a symbol: in the other case the line and the branch still end at the
        // point, so a second call would not come back empty.
        if (!c.symbol) {
            EXPECT_EQ(view->DeleteAtHeldPoint(), 0);
            EXPECT_EQ(page->m_UndoList.GetCount(), after);
        }
    }
}

TEST(ViewEditModes, DivisionPointsOfOneLineAreAuxiliaryPointsInOneStep)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"V", {page}));
    ASSERT_NE(view, nullptr);
    int asked = 0;
    BOOL circle = TRUE;
    // Answers in place of the dialog and notes how it was asked. It captures locals by reference,
    // so it must be removed before the test returns.
    KvSetDivisionDialogRunner([&](CLentraxView*, KvDivisionSettings& v, BOOL isCircle) {
        ++asked;
        circle = isCircle;
        v.count = 4;
        return IDOK;
    });
    // The second line of the frame: (2000,100) -> (2000,2870).
    POSITION pos = page->m_pList->FindIndex(2);
    CEntity* line = page->m_pList->GetAt(pos);
    // The index depends on the order in which the test page is filled; another kind of entity here
    // stops the test at once.
    ASSERT_EQ(line->m_nType, ENTITY_LINE);

    // Two selected: nothing asked, nothing added.
    EditModeSelect({line, page->m_pList->GetAt(page->m_pList->FindIndex(3))});
    EXPECT_EQ(view->InsertDivisionPoints(), 0);
    EXPECT_EQ(asked, 0);

    EditModeSelect({line});
    const INT_PTR steps = page->m_UndoList.GetCount();
    // A count of 4 means four parts, which need three inner points; the line's ends get none.
    EXPECT_EQ(view->InsertDivisionPoints(), 3);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(circle);
    EXPECT_EQ(CountKind(page, ENTITY_IPOINT), 3);
    EXPECT_EQ(page->m_UndoList.GetCount(), steps + 1);
    EXPECT_EQ(TheDivisionSettings().count, 4);
    // The points lie on the line, a quarter apart.
    std::vector<double> ys;
    for (POSITION p = page->m_pList->GetHeadPosition(); p;) {
        CEntity* e = page->m_pList->GetNext(p);
        if (e->m_nType == ENTITY_IPOINT) {
            EXPECT_EQ(e->GetFirstPoint().x, 2000.0);
            ys.push_back(e->GetFirstPoint().y);
        }
    }
    ASSERT_EQ(ys.size(), 3u);
    // Sorted first, so the order in which the points were added to the page does not matter.
    std::sort(ys.begin(), ys.end());
    // The line is 2770 long, a quarter is 692.5, so the points are at 792.5, 1485 and 2177.5.
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(ys[static_cast<size_t>(i)], 100 + 2770 * 0.25 * (i + 1));
    KvSetDivisionDialogRunner(nullptr);
    // The accepted count stays in the shared settings, so the defaults are put back for later
    // tests.
    TheDivisionSettings() = KvDivisionSettings();
    CPDFuncManager::ClearSelection();
}

TEST(ViewEditModes, TitleKeywordsExpandFourCharactersBeforeThree)
{
    const KvTitleKeywordLookup lookup = [](const CString& key, CString& value) {
        if (key == L"*DNO")
            value = L"D-001";
        else if (key == L"*DN")
            value = L"Drawing";
        else if (key == L"*PG")
            value = L"7";
        else
            return false;
        return true;
    };
    struct Case {
        const wchar_t* source;
        const wchar_t* expected;
        int result;
    };
    // In "x*DNX" the four characters "*DNX" are unknown, so "*DN" is replaced and the X stays. In
    // "**PG" the first star starts no known key and is kept, then "*PG" becomes 7. The result is 1
    // when anything was replaced, not a count: "*DNO-*PG" replaces two and gives 1.
    const Case cases[] = {
        {L"*DNO-*PG", L"D-001-7", 1},
        {L"**", L"**", 0},
        {L"A*D", L"A*D", 0},
        {L"x*DNX", L"xDrawingX", 1},
        {L"*ZZZ and *", L"*ZZZ and *", 0},
        {L"*DN", L"Drawing", 1},
        {L"", L"", 0},
        {L"**PG", L"*7", 1},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(KvExpandTitleKeywords(c.source, out, lookup), c.result) << CStringA(c.source).GetString();
        EXPECT_EQ(out, CString(c.expected)) << CStringA(c.source).GetString();
    }

    // Through the view's message, its page's values answering.
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"K", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    KvSetTitleKeywordSource([&](CLentraxView*, const CString& key, CString& value) { return lookup(key, value) ? 1 : 0; });
    // The message passes only a pointer and no length, so the buffer must have this full capacity.
    wchar_t buffer[kViewExpandedTextCapacity];
    EXPECT_EQ(view->SendMessage(VM_EXPAND_TITLE_KEYWORDS, reinterpret_cast<WPARAM>(L"No. *DNO"),
                                reinterpret_cast<LPARAM>(buffer)),
              1);
    EXPECT_EQ(CString(buffer), CString(L"No. D-001"));
    // A long text is cut at the room the senders give.
    const CString longText(L'x', 3000);
    EXPECT_EQ(view->SendMessage(VM_EXPAND_TITLE_KEYWORDS, reinterpret_cast<WPARAM>(longText.GetString()),
                                reinterpret_cast<LPARAM>(buffer)),
              0);
    // One place goes to the closing zero. The result is 0 as no keyword was found, yet the text is
    // still copied.
    EXPECT_EQ(CString(buffer).GetLength(), kViewExpandedTextCapacity - 1);
    KvSetTitleKeywordSource(nullptr);
}

TEST(ViewEditModes, SymbolFrameIsStoredInOrderAndFormatFrameOnlyInFormats)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(4, L"S", {page}));
    ASSERT_NE(view, nullptr);
    // Cleared so that the later check proves the message itself marked the page.
    page->m_bModified = 0;
    // The y values are given larger first, 900 then 300, and must be stored as 300 and 900.
    CDoubleRect given(100, 900, 400, 300);
    EXPECT_EQ(view->SendMessage(VM_SET_SYMBOL_FRAME, reinterpret_cast<WPARAM>(&given), 0), 0);
    // Points into the page's header, so the checks after the next message read the live values.
    // Slots 0 and 1 hold the origin, 2 to 5 the frame.
    const double* v = page->m_SymHeader.symbolValues;
    EXPECT_EQ(v[2], 100.0);
    EXPECT_EQ(v[3], 300.0);
    EXPECT_EQ(v[4], 400.0);
    EXPECT_EQ(v[5], 900.0);
    EXPECT_NE(page->m_bModified, 0);

    CDoublePoint origin(250, 260);
    view->SendMessage(VM_SET_SYMBOL_ORIGIN, reinterpret_cast<WPARAM>(&origin), 0);
    EXPECT_EQ(v[0], 250.0);
    EXPECT_EQ(v[1], 260.0);

    // Not a format: nothing changes.
    CDoubleRect area(10, 10, 20, 20);
    EXPECT_EQ(view->SendMessage(VM_SET_FORMAT_FRAME, reinterpret_cast<WPARAM>(&area), 0), 0);
    EXPECT_NE(page->m_RefArea.rect.x2, 20.0);
}

TEST(ViewEditModes, FormatFrameIsStoredInAFormat)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(3, L"F", {page}));
    ASSERT_NE(view, nullptr);
    page->m_bModified = 0;
    CDoubleRect area(10, 10, 2000, 2800);
    // Here the document is opened with 3 and the message answers 1; with 4, as in the test above,
    // it answers 0 and leaves the area alone.
    EXPECT_EQ(view->SendMessage(VM_SET_FORMAT_FRAME, reinterpret_cast<WPARAM>(&area), 0), 1);
    EXPECT_EQ(page->m_RefArea.rect.x2, 2000.0);
    EXPECT_NE(page->m_bModified, 0);
}
