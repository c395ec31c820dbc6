// The view's services for commands: the snap of a pointer position and its
// grid candidates, the scroll layout, the Alt-key circuit commands,
// removing symbols at a point, editing the selected symbols one by one and
// the parts-list codes of texts.

#include "view/tests/ViewChangeKit.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/win/UserInput.h"
#include "render/EntitySearch.h"
#include "view/ViewHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A command that wants snapping, as every drawing command does.
class CSnapWantingProbe : public CPDFunc {};

// A factory in the form RegisterDrawTool() takes. Both arguments are ignored, since the probe has
// no variants.
CPDFunc* MakeSnapWantingProbe(int, int)
{
    return new CSnapWantingProbe;
}

// Makes the probe the current command for as long as the object lives, so that SnapAtPoint() finds
// a command that wants snapping. Declare it after the harness: it then ends before the view and
// page it points to.
class SnappingCommand {
public:
    SnappingCommand(CView* view, CDataContainer* page) : m_view(view), m_page(page)
    {
        // The factory has to be registered before SetFuncType() selects number 1, because that is
        // the number the tool is looked up by.
        CPDFuncManager::SetCommandSelection(TRUE);
        CPDFuncManager::RegisterDrawTool(1, &MakeSnapWantingProbe);
        CPDFuncManager::SetFuncType(view, page, 1);
    }
    ~SnappingCommand()
    {
        // The reverse order of the constructor: the command is left first, so number 1 is no
        // longer current when its factory is taken away.
        CPDFuncManager::SetFuncType(m_view, m_page, 0);
        CPDFuncManager::RegisterDrawTool(1, nullptr);
        CPDFuncManager::SetCommandSelection(FALSE);
    }
    SnappingCommand(const SnappingCommand&) = delete;
    SnappingCommand& operator=(const SnappingCommand&) = delete;

private:
    // Both pointers are borrowed and used again in the destructor, so view and page must still
    // exist then.
    CView* m_view;
    CDataContainer* m_page;
};

// Keeps the settings and view state a test changes.
class SettingsScope {
public:
    // Takes full copies of both shared objects and writes them back whole, so a test may change
    // any of their fields. Declared first in a test, it is destroyed last, after the view has
    // gone.
    SettingsScope() : m_settings(TheProgramSettings()), m_state(TheViewState()) {}
    ~SettingsScope()
    {
        TheProgramSettings() = m_settings;
        TheViewState() = m_state;
    }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

private:
    CProgramSettings m_settings;
    KvViewState m_state;
};

void AddToPage(CDataContainer* page, CEntity* e)
{
    page->m_pList->AddTail(e);
    // An entity remembers its own place in the list. The tail position is right only straight
    // after AddTail(), before anything else is appended.
    e->m_Pos = page->m_pList->GetTailPosition();
}

// The symbol gets no figures of its own. The page's list holds the pointer, and the returned one
// serves the tests for comparing identity.
CSymbol* PlaceSymbol(CDataContainer* page, double x, double y)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    AddToPage(page, s);
    return s;
}

void SelectOnly(std::initializer_list<CEntity*> entities)
{
    // The 10 is the list's block size for allocation, not a length; the list starts empty.
    auto* list = new CObList(10);
    for (CEntity* e : entities)
        list->AddTail(e);
    // Cleared first, so that nothing from an earlier selection is left beside the given entities.
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
}

// Goes from world to device units and then takes off the scroll position. The result is in whole
// pixels, so converting it back can miss the world point by up to about a pixel.
CPoint ClientOf(CLentraxView* view, const CDoublePoint& world)
{
    return view->ScrolledToClient(view->WorldToDevice(world));
}

// Lets a test choose the system class the view asks for. In the layout test 0 brings the 16-bit
// limit and 1 does not.
class VersionHost : public CViewHost {
public:
    int versionClass = 0;
    int GetWindowsVersionClass() override { return versionClass; }
};

class CircuitHost : public CViewHost {
public:
    BOOL confirm = TRUE;
    BOOL dontShowAgain = FALSE;
    int confirmations = 0;
    int moves = 0;
    // Keeps the line of the last move and is not reset between cases, so it means something only
    // when a move was counted.
    int movedLine = -1;
    // The tick for not showing the caution again is handed back through `flag`, independently of
    // the answer, so a test can combine the two freely.
    BOOL ConfirmLineMoveToNewPage(BOOL& flag) override
    {
        ++confirmations;
        flag = dontShowAgain;
        return confirm;
    }
    BOOL MoveLinesToNewPage(CLentraxDoc&, int, int line) override
    {
        ++moves;
        movedLine = line;
        return TRUE;
    }
};

// Installs a host without owning it. Declare it after the host, so that the host is uninstalled
// before it is destroyed.
class HostInstalled {
public:
    explicit HostInstalled(CViewHost* host) { SetViewHost(host); }
    ~HostInstalled() { SetViewHost(nullptr); }
    HostInstalled(const HostInstalled&) = delete;
    HostInstalled& operator=(const HostInstalled&) = delete;
};

} // namespace

TEST(ViewServices, ScrollLayoutTakesTheSystemsClassFromTheHost)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {MakeEmptyPage(1)}));
    ASSERT_NE(view, nullptr);
    VersionHost host;
    HostInstalled installed(&host);
    struct Case {
        const char* name;
        int versionClass;
        CSize total;
        CPoint position;
        CPoint offset;
        CSize totalAfter;
    };
    // A page area of 4000 x 3000 with the window at (1000, 750) of 500 x 400.
    const Case cases[] = {
        {"newer systems: one pixel on, no size limit", 1, CSize(40000, 30000), CPoint(10001, 7501), CPoint(0, 0),
         CSize(40000, 30000)},
        {"older systems within 16 bits", 0, CSize(8000, 6000), CPoint(2000, 1500), CPoint(0, 0), CSize(8000, 6000)},
        {"older systems beyond 16 bits shrink keeping the ratio", 0, CSize(40000, 30000), CPoint(13883, 10287),
         CPoint(-3883, -2787), CSize(32767, 24575)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.versionClass = c.versionClass;
        // The call may shrink the total it is given, so each case passes a fresh copy.
        CSize total = c.total;
        CPoint position;
        CPoint offset;
        view->ComputeScrollLayout(total, 4000, 3000, 1000, 750, 500, 400, position, offset);
        EXPECT_EQ(position.x, c.position.x);
        EXPECT_EQ(position.y, c.position.y);
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
        EXPECT_EQ(total.cx, c.totalAfter.cx);
        EXPECT_EQ(total.cy, c.totalAfter.cy);
    }
}

TEST(ViewServices, SnapModesCentreDivisionAndEdges)
{
    SettingsScope keep;
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    // The pen move sets the start and CLine holds only its end, so the pair makes a line from
    // (200, 1500) to (800, 1500). The order in the list matters.
    AddToPage(page, new CMovePen(CDoublePoint(200, 1500)));
    AddToPage(page, new CLine(CDoublePoint(800, 1500)));
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 800);
    circle->m_dRadius = 200;
    AddToPage(page, circle);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    SnappingCommand command(view, page);
    // With the grid out of the search, a result can come only from the entities, and the last case
    // can expect none.
    TheProgramSettings().detect.grid = 0;

    struct Case {
        const char* name;
        BOOL centre;
        BOOL division;
        CDoublePoint at;
        int kind;
        CDoublePoint snapped;
    };
    // The centre case points at the rim, 200 away from the centre it gets. The division case
    // points at the line, 148 away from its middle, (200 + 800) / 2 = 500. So the pointer has to
    // be near the entity, not near the snapped point.
    const Case cases[] = {
        {"centre detection: the circle's centre", TRUE, FALSE, {1200, 801}, SNAPKIND_CENTER, {1000, 800}},
        {"division detection: the line's middle", FALSE, TRUE, {352, 1501}, SNAPKIND_MIDDLE, {500, 1500}},
        {"edges: the line's end", FALSE, FALSE, {802, 1502}, SNAPKIND_EDGE, {800, 1500}},
        {"nothing near: no snap, the point stays", FALSE, FALSE, {1700, 300}, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheViewState().snapCentre = c.centre;
        TheViewState().snapDivision = c.division;
        // A marker value: the last case expects it back, which shows that the output is left
        // untouched when nothing is found.
        CDoublePoint snapped(1, 2);
        CObList owners;
        const int kind = view->SnapAtPoint(nullptr, ClientOf(view, c.at), c.at, snapped, &owners);
        EXPECT_EQ(kind, c.kind);
        EXPECT_NEAR(snapped.x, c.snapped.x, 1e-6);
        EXPECT_NEAR(snapped.y, c.snapped.y, 1e-6);
    }
}

TEST(ViewServices, SnapTakesTheFormatsEntitiesForTheCallOnly)
{
    SettingsScope keep;
    // Declared outside the inner block so that the format outlives the view that borrows it.
    CDataContainer format;
    format.m_pList = new CEntityList(10);
    format.m_pList->AddTail(new CMovePen(CDoublePoint(100, 100)));
    format.m_pList->AddTail(new CLine(CDoublePoint(100, 2800)));
    {
        ViewChangeHarness k;
        CDataContainer* page = MakeEmptyPage(1);
        AddToPage(page, new CMovePen(CDoublePoint(600, 600)));
        AddToPage(page, new CLine(CDoublePoint(900, 600)));
        CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
        ASSERT_NE(view, nullptr);
        view->SetViewFormatData(&format);
        SnappingCommand command(view, page);
        TheProgramSettings().detect.grid = 0;
        // The list pointer is kept to show that the page has its own list back after the snap,
        // with no format entities left in it.
        CEntityList* own = page->m_pList;

        CDoublePoint snapped;
        // Close to the end of the format's line at (100, 2800) and far from the page's own line at
        // y 600, so only the format can give this snap.
        const CDoublePoint at(101, 2802);
        EXPECT_EQ(view->SnapAtPoint(nullptr, ClientOf(view, at), at, snapped, nullptr), SNAPKIND_EDGE);
        EXPECT_NEAR(snapped.x, 100.0, 1e-6);
        EXPECT_NEAR(snapped.y, 2800.0, 1e-6);
        EXPECT_EQ(page->m_pList, own);
        EXPECT_EQ(page->m_pList->GetCount(), 2);
        EXPECT_EQ(format.m_pList->GetCount(), 2);

        // A page that hides its format snaps to its own entities only.
        page->m_PageInfo.m_bFormatHidden = 1;
        EXPECT_EQ(view->SnapAtPoint(nullptr, ClientOf(view, at), at, snapped, nullptr), 0);
        // The view lets go of the format before its entities are deleted below.
        view->SetViewFormatData(nullptr);
    }
    // These entities were put in by the test and never passed to the page, so the test deletes
    // them itself.
    format.DeleteEntities();
}

TEST(ViewServices, GridLinesAroundThePointerAndTheirSnap)
{
    SettingsScope keep;
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);  // A4 portrait: 2100 x 2970
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    TheViewState().currentScale10 = 1.0;
    view->m_bGrid = 1;
    view->m_dGridPitchX = 50;
    view->m_dGridPitchY = 50;
    view->m_dGridOriginOffset = 100;
    view->m_nGridOriginMode = 1;  // from (offset, offset): lines at 100 + 50 k

    struct Case {
        const char* name;
        CDoublePoint at;
        std::vector<double> xs;  // vertical lines
        std::vector<double> ys;  // horizontal lines
    };
    // For x 412 the neighbours are 100 + 50 * 6 = 400 and 100 + 50 * 7 = 450. The far edges lie
    // one offset inside the paper, at 2100 - 100 = 2000 and 2970 - 100 = 2870. The latter is no
    // multiple of the pitch from 100, so the edge counts as a line in its own right.
    const Case cases[] = {
        {"inside: the four lines around it", {412, 633}, {400, 450}, {600, 650}},
        {"beyond the right edge: that edge and two rows", {2050, 633}, {2000}, {600, 650}},
        {"beyond a corner: the two edges", {2050, 2950}, {2000}, {2870}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four is the most the call returns here: two lines in each direction.
        CDoubleLine lines[4];
        const int n = view->GetGridSnapLines(ClientOf(view, c.at), lines);
        ASSERT_EQ(n, static_cast<int>(c.xs.size() + c.ys.size()));
        std::vector<double> xs;
        std::vector<double> ys;
        for (int i = 0; i < n; ++i) {
            // A vertical line has the same x at both ends; anything else is taken as horizontal.
            // Sorting afterwards makes the check independent of the order returned.
            if (lines[i].m_ptStart.x == lines[i].m_ptEnd.x)
                xs.push_back(lines[i].m_ptStart.x);
            else
                ys.push_back(lines[i].m_ptStart.y);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        ASSERT_EQ(xs.size(), c.xs.size());
        ASSERT_EQ(ys.size(), c.ys.size());
        // Client pixels come back to world with a pixel's uncertainty.
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 1e-6);
        for (size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i], c.ys[i], 1e-6);
    }
    view->m_bGrid = 0;
    CDoubleLine none[4];
    EXPECT_EQ(view->GetGridSnapLines(ClientOf(view, {412, 633}), none), 0);

    // On an empty page the snap lands on the nearest grid line, only with
    // GRID on.
    view->m_bGrid = 1;
    SnappingCommand command(view, page);
    // The line x = 400 is 3 away and y = 600 only 2, so y moves to 600 while x stays at 403.
    const CDoublePoint at(403, 598);
    CDoublePoint snapped = at;
    EXPECT_EQ(view->SnapAtPoint(nullptr, ClientOf(view, at), at, snapped, nullptr), SNAPKIND_WORKLINE_EDGE);
    EXPECT_NEAR(snapped.x, 403, 1e-6);
    EXPECT_NEAR(snapped.y, 600, 1e-6);
    // The grid is still displayed here; switching off its detection alone is enough to stop the
    // snap.
    TheProgramSettings().detect.grid = 0;
    snapped = at;
    EXPECT_EQ(view->SnapAtPoint(nullptr, ClientOf(view, at), at, snapped, nullptr), 0);
}

TEST(ViewServices, AltKeysOnCircuitLines)
{
    SettingsScope keep;
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    page->m_PageInfo.pageKind = 1;
    page->m_PageInfo.rowCount = 20;
    page->m_PageInfo.columnCount = 10;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    CircuitHost host;
    HostInstalled installed(&host);
    view->m_bOnLineNumber = 1;
    // Both indices are set because the page's direction decides which one counts: the column on a
    // vertical page, the row on a horizontal one.
    view->m_nGridColumn = 5;
    view->m_nGridRow = 8;

    // Without Alt held nothing happens.
    page->m_PageInfo.m_nDirection = 1;
    view->OnAltKey(VK_INSERT);
    EXPECT_EQ(view->Count(VM_INSERT_ROWS), 0);

    // OnAltKey() goes by this simulated key state. It is shared, so the key is released again at
    // the end of the test.
    KvUserSetKeyDown(VK_MENU, TRUE);
    struct Case {
        const char* name;
        int direction;
        int division;
        WPARAM insertAt;
        WPARAM deleteAt;
    };
    // The index is divided by the grid division, and a fraction goes to the next whole line: 5 / 2
    // = 2.5 gives 3, 8 / 3 = 2.67 gives 3, and 8 / 1 stays 8. Insert names that line, delete the
    // one after it.
    const Case cases[] = {
        {"vertical page, division 2: column 5 is line 3", 1, 2, 3, 4},
        {"horizontal page, no division: row 8", 0, 1, 8, 9},
        {"horizontal page, division 3: row 8 is line 3", 0, 3, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_PageInfo.m_nDirection = static_cast<WORD>(c.direction);
        TheViewState().circuitGridDivision = c.division;
        // Drops the messages of the case before; otherwise Last() could find an old one and hide a
        // key that did nothing.
        view->Forget();
        view->OnAltKey(VK_INSERT);
        view->OnAltKey(VK_DELETE);
        ASSERT_NE(view->Last(VM_INSERT_ROWS), nullptr);
        ASSERT_NE(view->Last(VM_DELETE_ROWS), nullptr);
        EXPECT_EQ(view->Last(VM_INSERT_ROWS)->wParam, c.insertAt);
        EXPECT_EQ(view->Last(VM_INSERT_ROWS)->lParam, 1);
        EXPECT_EQ(view->Last(VM_DELETE_ROWS)->wParam, c.deleteAt);
    }
    // Back to no division, so that the line moved by Enter below is row 8 itself.
    TheViewState().circuitGridDivision = 1;

    struct EnterCase {
        const char* name;
        int direction;
        int pageKind;
        int disabled;
        BOOL confirm;
        BOOL dontShowAgain;
        int confirmations;
        int moves;
        int disabledAfter;
    };
    // Direction and page kind are decided before any caution appears. A cancelled caution leaves
    // the setting at 0. A confirmed one with the tick sets it to 1, and with 1 already set the
    // lines move without asking.
    const EnterCase enterCases[] = {
        {"vertical page: nothing", 1, 1, 0, TRUE, FALSE, 0, 0, 0},
        {"page of kind 2: nothing", 0, 2, 0, TRUE, FALSE, 0, 0, 0},
        {"caution cancelled: nothing moves", 0, 1, 0, FALSE, FALSE, 1, 0, 0},
        {"caution confirmed, not again", 0, 1, 0, TRUE, TRUE, 1, 1, 1},
        {"caution switched off: moved without it", 0, 1, 1, TRUE, FALSE, 0, 1, 1},
    };
    for (const EnterCase& c : enterCases) {
        SCOPED_TRACE(c.name);
        page->m_PageInfo.m_nDirection = static_cast<WORD>(c.direction);
        page->m_PageInfo.pageKind = static_cast<WORD>(c.pageKind);
        TheProgramSettings().config.disableLmnp = c.disabled;
        host.confirm = c.confirm;
        host.dontShowAgain = c.dontShowAgain;
        host.confirmations = host.moves = 0;
        view->OnAltKey(VK_RETURN);
        EXPECT_EQ(host.confirmations, c.confirmations);
        EXPECT_EQ(host.moves, c.moves);
        EXPECT_EQ(TheProgramSettings().config.disableLmnp, c.disabledAfter);
        if (c.moves > 0) {
            EXPECT_EQ(host.movedLine, 8);
        }
    }
    // Off a circuit-grid node the keys do nothing.
    page->m_PageInfo.pageKind = 1;
    // The page is again one on which the keys work, so the missing node is the only thing that
    // stops them.
    view->m_bOnLineNumber = 0;
    view->Forget();
    view->OnAltKey(VK_INSERT);
    EXPECT_EQ(view->Count(VM_INSERT_ROWS), 0);
    KvUserSetKeyDown(VK_MENU, FALSE);
}

TEST(ViewServices, RemoveSymbolsAtAPointWithinTheTolerance)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    // `a` and `b` lie exactly on the point and `c` is less than 0.001 off in both directions, so
    // all three go. `far` is 0.01 off in x and stays.
    CSymbol* a = PlaceSymbol(page, 500, 500);
    CSymbol* b = PlaceSymbol(page, 500, 500);
    CSymbol* c = PlaceSymbol(page, 500.0009, 499.9995);
    CSymbol* far = PlaceSymbol(page, 500.01, 500);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RemoveSymbolsAt(500, 500), 3);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_EQ(page->m_pList->GetHead(), far);
    // Closes the removal as one undo step, so the single EditUndo() brings back all three symbols.
    doc->CommitUndo(1);
    EXPECT_EQ(view->EditUndo(), 1);
    for (CEntity* e : {static_cast<CEntity*>(a), static_cast<CEntity*>(b), static_cast<CEntity*>(c)})
        EXPECT_NE(page->m_pList->Find(e), nullptr);
    EXPECT_EQ(view->RemoveSymbolsAt(10, 10), 0);
}

TEST(ViewServices, RenewSelectedSymbolsStopsAtACancelledDialog)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CSymbol* first = PlaceSymbol(page, 300, 1000);
    CSymbol* second = PlaceSymbol(page, 600, 1000);
    CSymbol* third = PlaceSymbol(page, 900, 1000);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    CPDFuncManager::SetView(view);

    // Nothing selected: none.
    CPDFuncManager::ClearSelection();
    // Starts as TRUE, so the FALSE expected after the call must have been written by it.
    BOOL answered = TRUE;
    view->RenewSelectedSymbols(FALSE, FALSE, 0, &answered);
    EXPECT_FALSE(answered);

    SelectOnly({first, second, third});
    // Answers for the dialogs in turn: the first symbol is accepted, the second cancelled. A third
    // is not needed, because the cancel ends the run.
    view->attributeAnswers = {1, 0};
    view->circuitSnapAnswer = 1;
    view->RenewSelectedSymbols(FALSE, TRUE, 3, &answered);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(view->GotCommand(VC_POINTER_MOVE));
    ASSERT_EQ(view->attributeFlags.size(), 2u);
    EXPECT_EQ(view->attributeFlags[0], MAKELONG(1, 0x8003));

    // The first was replaced by its edited copy, the second went back, the
    // third was never asked; the whole edit is one step.
    EXPECT_EQ(page->m_pList->Find(first), nullptr);
    CObList* selection = CPDFuncManager::GetSelectionList();
    ASSERT_NE(selection, nullptr);
    auto* copy = static_cast<CEntity*>(selection->GetHead());
    EXPECT_NE(copy, first);
    EXPECT_NE(page->m_pList->Find(copy), nullptr);
    EXPECT_NE(page->m_pList->Find(second), nullptr);
    // The cancelled symbol is put back by appending, so it moves from the middle of the list to
    // its end.
    EXPECT_EQ(page->m_pList->GetTail(), second);
    EXPECT_NE(page->m_pList->Find(third), nullptr);
    EXPECT_EQ(page->m_pList->GetCount(), 3);
    EXPECT_EQ(UndoCount(page), 1);

    // The selection still refers to the edited copy, which the undo is about to take off the page.
    CPDFuncManager::ClearSelection();
    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_NE(page->m_pList->Find(first), nullptr);
    EXPECT_EQ(page->m_pList->GetCount(), 3);

    // With the KP/KN filter a symbol without those codes is skipped.
    SelectOnly({third});
    view->attributeFlags.clear();
    view->circuitSnapAnswer = 0;
    view->RenewSelectedSymbols(TRUE, FALSE, 0, &answered);
    EXPECT_TRUE(view->attributeFlags.empty());
    EXPECT_FALSE(answered);
    CPDFuncManager::ClearSelection();
}

TEST(ViewServices, PartsListCodesAtTheHeadOfTexts)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        UINT command;
        const wchar_t* result;
    };
    // A code is an exclamation mark, two characters and a blank, and it counts only if it is a
    // known one. So the unknown !XY is kept as text behind the new code, and !MNRelay, which lacks
    // the blank, is left as it is.
    const Case cases[] = {
        {"a code replaces the code there", L"!MN Relay 24V", 33839, L"!NJ Relay 24V"},
        {"no code strips the code there", L"!MN Relay 24V", 33862, L"Relay 24V"},
        {"an unknown code stays behind the new one", L"!XY Relay", 33839, L"!NJ !XY Relay"},
        {"a plain text gets the code", L"Relay", 33850, L"!PN Relay"},
        {"the last remark code", L"Relay", 33861, L"!R8 Relay"},
        {"a code without its blank is no code", L"!MNRelay", 33862, L"!MNRelay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewChangeHarness k;
        CDataContainer* page = MakeEmptyPage(1);
        auto* text = new CText;
        text->SetPoint(CDoublePoint(400, 400));
        text->SetText(c.text);
        AddToPage(page, text);
        // A selected entity that is not a text: it has to stay on the page and in the selection,
        // and must not be counted in the report.
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(900, 900);
        circle->m_dRadius = 30;
        AddToPage(page, circle);
        CLentraxDoc* doc = k.NewDocument(1, {page});
        CRecordingView* view = k.OpenView(doc);
        ASSERT_NE(view, nullptr);
        CPDFuncManager::SetView(view);
        SelectOnly({text, circle});
        view->Forget();

        view->SendMessage(WM_COMMAND, c.command, 0);
        // The text is replaced by a changed copy, even in the last case, where the string ends up
        // the same.
        EXPECT_EQ(page->m_pList->Find(text), nullptr);
        ASSERT_EQ(page->m_pList->GetCount(), 2);
        CText* changed = nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
            if (auto* t = dynamic_cast<CText*>(page->m_pList->GetNext(pos)))
                changed = t;
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(std::wstring(CString(changed->m_Text).GetString()), c.result);
        EXPECT_EQ(changed->m_nSelect, 1);
        CObList* selection = CPDFuncManager::GetSelectionList();
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->GetCount(), 2);
        EXPECT_NE(selection->Find(changed), nullptr);
        // One step; the report names the count.
        EXPECT_EQ(UndoCount(page), 1);
        EXPECT_EQ(view->promptTexts, std::vector<std::wstring>{L"Processed 1 strings."});

        CPDFuncManager::ClearSelection();
        EXPECT_EQ(view->EditUndo(), 1);
        EXPECT_NE(page->m_pList->Find(text), nullptr);
        // The edit was made on the copy, so the original object returns with its first string.
        EXPECT_EQ(std::wstring(CString(text->m_Text).GetString()), c.text);
    }
}

TEST(ViewServices, DecomposedSymbolComesBackWithOneUndo)
{
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);
    CSymbol* symbol = PlaceSymbol(page, 1000, 1000);
    symbol->m_dScale = 0.2;     // drawn twice as large
    symbol->m_dAngle = 90.0;
    // The symbol carries its figures in its own list, so the test needs no symbol library.
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    symbol->m_pOwnList->AddTail(new CMovePen(CDoublePoint(0, 0)));
    symbol->m_pOwnList->AddTail(new CLine(CDoublePoint(100, 0)));
    // A connection point of the definition, and an attribute text with its
    // value on the symbol.
    symbol->m_pOwnList->AddTail(new CContPoint);
    auto* code = new CText;
    // The text holds only the code. Its value is found through the symbol's attribute with the
    // same code, so *NA becomes MC1.
    code->SetText(L"*NA");
    symbol->m_pOwnList->AddTail(code);
    symbol->m_AttList.AddTail(new CSymAttText(L"*NA", L"MC1"));
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->DecomposeSymbol(symbol), 1);
    view->SendMessage(WM_COMMAND, ID_VIEW_COMMIT_UNDO, 0);
    EXPECT_EQ(page->m_pList->Find(symbol), nullptr);
    // The figures and the filled value; no connection point.
    ASSERT_EQ(page->m_pList->GetCount(), 3);
    // The text was last in the symbol's list, and the order is kept on the page, so its value is
    // found at the tail.
    auto* value = dynamic_cast<CText*>(page->m_pList->GetTail());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::wstring(CString(value->m_Text).GetString()), L"MC1");
    CLine* line = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;)
        if (auto* l = dynamic_cast<CLine*>(page->m_pList->GetNext(pos)))
            line = l;
    ASSERT_NE(line, nullptr);
    // Turned a quarter about the symbol's place and scaled by 2.
    EXPECT_NEAR(line->m_Point.x, 1000.0, 1e-3);
    // The end (100, 0) scaled by 2 is (200, 0), turned by 90 degrees (0, 200), and moved to the
    // symbol's origin (1000, 1200).
    EXPECT_NEAR(line->m_Point.y, 1200.0, 1e-3);
    EXPECT_EQ(UndoCount(page), 1);

    EXPECT_EQ(view->EditUndo(), 1);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
    EXPECT_EQ(page->m_pList->GetHead(), symbol);

    // A symbol without figures stays where it is.
    CSymbol* bare = PlaceSymbol(page, 200, 200);
    // The answer is 1 here too, so it does not tell whether anything was decomposed.
    EXPECT_EQ(view->DecomposeSymbol(bare), 1);
    EXPECT_NE(page->m_pList->Find(bare), nullptr);
}

TEST(ViewServices, CircuitGridNodesOfATwoColumnPage)
{
    SettingsScope keep;
    ViewChangeHarness k;
    CDataContainer* page = MakeEmptyPage(1);  // A4 portrait: 2970 high
    // A reference into the live page, so the later change of the page kind takes effect without
    // opening the view again.
    CPageInfo& info = page->m_PageInfo;
    info.pageKind = 1;
    info.gridLayout = 2;
    info.gridOriginX = 200;
    info.gridOriginY = 300;  // from the top: the first row lies at y 2670
    info.columnCount = 3;
    info.rowCount = 10;
    info.columnPitch = 100;
    info.rowPitch = 200;
    // Rows 0 to 4 stand in the left block and rows 5 to 9 in the right one, which starts again at
    // the top.
    info.leftRows = 5;
    info.rightOffset = 1000;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);

    struct Case {
        const char* name;
        int division;
        CDoublePoint at;
        CDoublePoint node;
        int column;
        int row;
    };
    // The right block begins at 200 + 1000 = 1200, so its column 1 is at 1300, and row 5 is back
    // at y 2670. Row 4 lies at 2670 - 4 * 200 = 1870. Division 2 halves both pitches, giving 200 +
    // 50 = 250 and 2670 - 100 = 2570, and the indices then count the divided nodes.
    const Case cases[] = {
        {"first row, first column", 1, {205, 2660}, {200, 2670}, 0, 0},
        {"the row after the first column's last is the second column's first", 1, {1305, 2660}, {1300, 2670}, 1, 5},
        {"last row of the first column", 1, {395, 1880}, {400, 1870}, 2, 4},
        {"division 2 adds the nodes between", 2, {252, 2560}, {250, 2570}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheViewState().circuitGridDivision = c.division;
        CDoublePoint node;
        int indices[2] = {-1, -1};
        ASSERT_EQ(view->FindCircuitGridPoint(ClientOf(view, c.at), node, indices), 1);
        // The node is worked out from the page's pitches and not from the pointer's pixel, which
        // allows so tight a tolerance.
        EXPECT_NEAR(node.x, c.node.x, 1e-9);
        EXPECT_NEAR(node.y, c.node.y, 1e-9);
        EXPECT_EQ(indices[0], c.column);
        EXPECT_EQ(indices[1], c.row);
    }
    // With CGRID_ONLY the snap takes the node and answers 9.
    TheViewState().circuitGridDivision = 1;
    TheProgramSettings().detect.cgridOnly = 1;
    SnappingCommand command(view, page);
    CDoublePoint snapped;
    const CDoublePoint at(205, 2660);
    EXPECT_EQ(view->SnapAtPoint(nullptr, ClientOf(view, at), at, snapped, nullptr), 9);
    EXPECT_NEAR(snapped.x, 200, 1e-9);
    EXPECT_NEAR(snapped.y, 2670, 1e-9);
    // Not a circuit page: no node.
    info.pageKind = 7;
    CDoublePoint none;
    // The same point gave a node while the page was of kind 1, so the 0 comes from the page kind
    // alone.
    EXPECT_EQ(view->FindCircuitGridPoint(ClientOf(view, at), none, nullptr), 0);
}
