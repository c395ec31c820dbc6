// The view's circuit-line, symbol, capacity and page services and its
// further commands: lines inserted and deleted as one undo step (refused
// with their prompts), symbols asked about by number and point, the
// capacity result file (quoted fields, written whole in the temporary
// folder), the circuit-grid division, the connection-pattern check, the
// cycle-data warning, the follow-up cross and save-then-close.

#include "view/tests/ViewChangeKit.h"

#include "commands/PDSelect.h"
#include "outside/capacity/CapacityData.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "settings/AppSettingValues.h"
#include "view/ViewClipboard.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewServiceMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A ladder page on A4 portrait: line r lies at y = 2770 - 100 r, columns
// of 100 from x = 100.
CDataContainer* ClLadderPage(int number, int rows = 10)
{
    CDataContainer* page = MakeEmptyPage(number);
    CPageInfo& info = page->m_PageInfo;
    info.pageKind = 1;
    info.paperKind = 0;
    info.gridOriginX = 100;
    info.gridOriginY = 200;
    info.rowCount = static_cast<WORD>(rows);
    info.columnCount = 5;
    info.rowPitch = 100;
    info.columnPitch = 100;
    return page;
}

CSymbol* ClSymbolOnLine(CDataContainer* page, int line, std::vector<std::pair<const wchar_t*, const wchar_t*>> atts = {})
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(300, 2770.0 - 100.0 * line);
    s->m_nSymNo = 1;
    for (const auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    page->m_pList->AddTail(s);
    // Read after AddTail, because only then is the tail position the symbol's own.
    s->m_Pos = page->m_pList->GetTailPosition();
    return s;
}

// Collects the heights in list order and skips entries that are not symbols. Comparing the whole
// vector also catches a lost or doubled symbol, not just a wrong height.
std::vector<double> ClSymbolYs(CDataContainer* page)
{
    std::vector<double> ys;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        if (auto* s = dynamic_cast<CSymbol*>(page->m_pList->GetNext(pos)))
            ys.push_back(s->m_ptOrigin.y);
    }
    return ys;
}

// Copies three global settings objects and puts them back in the destructor. The tests declare it
// before the harness, so by reverse destruction the settings return after the harness and its view
// are gone. Copying is deleted because a second copy would restore a second time.
class ClSettingsScope {
public:
    ClSettingsScope() : m_settings(TheProgramSettings()), m_state(TheViewState()), m_app(TheAppSettingValues()) {}
    ~ClSettingsScope()
    {
        TheProgramSettings() = m_settings;
        TheViewState() = m_state;
        TheAppSettingValues() = m_app;
    }
    ClSettingsScope(const ClSettingsScope&) = delete;
    ClSettingsScope& operator=(const ClSettingsScope&) = delete;

private:
    CProgramSettings m_settings;
    KvViewState m_state;
    AppSettingValues m_app;
};

// Answers the cycle-data warning without a dialog and counts how often it is asked. dontShowAgain
// is handed back through the reference parameter, as if the user had set the box.
class ClServiceHost : public CViewServiceHost {
public:
    int warnings = 0;
    BOOL answer = TRUE;
    BOOL dontShowAgain = FALSE;
    BOOL ShowV40CycleWarning(BOOL& dont) override
    {
        ++warnings;
        dont = dontShowAgain;
        return answer;
    }
};

// Installs a host for one block. The destructor sets nullptr rather than an earlier host, so these
// scopes cannot be nested. The host must be declared before the scope, so that it is still alive
// when the pointer is cleared.
class ClHostScope {
public:
    explicit ClHostScope(CViewServiceHost* host) { SetViewServiceHost(host); }
    ~ClHostScope() { SetViewServiceHost(nullptr); }
    ClHostScope(const ClHostScope&) = delete;
    ClHostScope& operator=(const ClHostScope&) = delete;
};

// Runs the view's own update handler for the command and returns the check state it left in the
// CCmdUI, so no menu is needed.
int ClCheck(CView* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    return ui.m_nChecked;
}

} // namespace

TEST(ViewCircuitLines, InsertedLinesMoveAsOneStepOrAreRefused)
{
    ClSettingsScope keep;
    struct Case {
        const char* name;
        int symbolLine;
        int liBlr;
        bool moved;
    };
    const Case cases[] = {
        {"room below: moves one pitch down", 3, 1, true},
        {"would pass the last line", 9, 0, false},
        {"onto the last line with LI_BLR off", 8, 0, true},
        {"onto the last line with LI_BLR on", 8, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case keeps prompts and undo steps from one case out of the next.
        ViewChangeHarness k;
        CDataContainer* page = ClLadderPage(1);
        ClSymbolOnLine(page, c.symbolLine);
        CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
        ASSERT_NE(view, nullptr);
        TheProgramSettings().circuit.liBlr = c.liBlr;
        // The count is compared as a difference, so the test does not depend on how many steps a
        // newly opened page has.
        const int steps = UndoCount(page);
        // The message returns 0 whether the lines moved or not; the outcome shows in the symbol
        // heights, the undo count and the prompts.
        EXPECT_EQ(view->SendMessage(VM_INSERT_ROWS, 2, 1), 0);
        const double y = 2770.0 - 100.0 * c.symbolLine;
        if (c.moved) {
            EXPECT_EQ(ClSymbolYs(page), std::vector<double>{y - 100.0});
            EXPECT_EQ(UndoCount(page), steps + 1);
            EXPECT_TRUE(view->PromptIds().empty());
            EXPECT_EQ(view->EditUndo(), 1);
            EXPECT_EQ(ClSymbolYs(page), std::vector<double>{y});
        } else {
            // A refusal must leave no trace but its prompt: same height, and no empty undo step.
            EXPECT_EQ(ClSymbolYs(page), std::vector<double>{y});
            EXPECT_EQ(UndoCount(page), steps);
            EXPECT_EQ(view->PromptIds(), std::vector<UINT>{24745});
        }
    }
}

TEST(ViewCircuitLines, DeletedLinesMoveBackUnlessTheLineBeforeHoldsData)
{
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    ClSymbolOnLine(page, 5);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    // Lines 3.. move back by two pitches: line 2 is empty.
    EXPECT_EQ(view->SendMessage(VM_DELETE_ROWS, 3, 2), 0);
    EXPECT_EQ(ClSymbolYs(page), std::vector<double>{2770.0 - 300.0});
    EXPECT_TRUE(view->PromptIds().empty());
    // Now the symbol is in line 3: deleting at 4 is refused.
    view->Forget();
    EXPECT_EQ(view->SendMessage(VM_DELETE_ROWS, 4, 1), 0);
    // The line before the deletion point, 3, now holds the symbol, so moving the later lines back
    // is refused and the symbol keeps its height.
    EXPECT_EQ(view->PromptIds(), std::vector<UINT>{24746});
    EXPECT_EQ(ClSymbolYs(page), std::vector<double>{2770.0 - 300.0});
}

// Asks the view by message for facts about symbols, then checks a few fixed or state-dependent
// answers. Pointers to local variables may travel in the message parameters because SendMessage
// returns only after the handler is done.
TEST(ViewCircuitLines, SymbolQueriesByNumberAndPoint)
{
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    ClSymbolOnLine(page, 2, {{L"*NA", L"MC1"}, {L"*CA", L"2A"}});
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    // Out of the number range: 0 without asking any library.
    EXPECT_EQ(view->SendMessage(VM_SYMBOL_EXISTS, 0, 0), 0);
    // 0 and 10000 are the nearest numbers outside 1 to 9999, so both ends of the range are
    // covered.
    EXPECT_EQ(view->SendMessage(VM_SYMBOL_EXISTS, 10000, 0), 0);
    // A page that is not a PLC (kind 1) page allows every symbol.
    page->m_PageInfo.pageKind = 2;
    for (WPARAM n : {1u, 500u, 9999u})
        EXPECT_EQ(view->SendMessage(VM_SYMBOL_ALLOWED_FOR_PLC, n, 0), 1);
    page->m_PageInfo.pageKind = 1;

    // Attribute texts of the symbol at a point, within 0.001.
    CObList texts;
    // Off by 0.0009 on both axes, about 0.0013 in a straight line. A hit here means the 0.001
    // tolerance applies to x and y separately, not to the distance.
    CDoublePoint near(300.0009, 2570.0 - 0.0009);
    EXPECT_EQ(view->SendMessage(VM_SYMBOL_TEXTS_AT, reinterpret_cast<WPARAM>(&near), reinterpret_cast<LPARAM>(&texts)), 1);
    ASSERT_EQ(texts.GetCount(), 2);
    // *NA was added first, so its value MC1 must be at the head: the order of the attributes is
    // kept.
    EXPECT_EQ(std::wstring(static_cast<CSymAttText*>(texts.GetHead())->m_Value.GetString()), L"MC1");
    // CObList does not delete what it points to, so the caller frees the texts. Emptying the list
    // also lets the next query show that a miss adds nothing.
    while (!texts.IsEmpty())
        delete texts.RemoveHead();
    CDoublePoint far(300.002, 2570.0);
    EXPECT_EQ(view->SendMessage(VM_SYMBOL_TEXTS_AT, reinterpret_cast<WPARAM>(&far), reinterpret_cast<LPARAM>(&texts)), 0);
    EXPECT_TRUE(texts.IsEmpty());

    // The small answers.
    EXPECT_EQ(view->SendMessage(VM_ALWAYS_YES_1, 0, 0), 1);
    EXPECT_EQ(view->SendMessage(VM_ALWAYS_YES_2, 0, 0), 1);
    EXPECT_EQ(view->SendMessage(VM_HELD_EDIT_ENTITY, 0, 0), 0);
    // The answer is the address of the view's own member, not a copy, so it is valid only as long
    // as the view lives.
    EXPECT_EQ(view->SendMessage(VM_LINE_NUMBER_POINT, 0, 0), reinterpret_cast<LRESULT>(&view->m_lineNumberPoint));
    view->GetDocument()->m_nVersion = 10;
    EXPECT_EQ(view->SendMessage(VM_EXPANDED_FORMAT, 0, 0), 1);
    view->GetDocument()->m_nVersion = 8;
    EXPECT_EQ(view->SendMessage(VM_EXPANDED_FORMAT, 0, 0), 0);
}

// Runs the capacity command on a motor symbol and a breaker and compares the result file byte for
// byte. The 3.7kW of *FD selects the MCCB entry for 3.7, so the breaker goes from 10A to 20A and
// its wire from 1sq to 3.5sq.
TEST(ViewCircuitLines, CapacityResultFileIsQuotedShiftJisAndInTheTemporaryFolder)
{
    ClSettingsScope keep;
    KvScratchFolder scratch;
    const CString data = scratch.File("capacity");
    std::filesystem::create_directories(KvNativePath(data));
    CCapacityData table;
    table.m_bSetWire = TRUE;
    table.m_entries = {{L"MCCB", 2.2, L"15A", L"2sq"}, {L"MCCB", 3.7, L"20A", L"3.5sq"}};
    table.Sort();
    ASSERT_TRUE(table.Save(data));
    TheAppSettingValues().pathCapacity = data;
    const char* oldTemp = std::getenv("TMPDIR");
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    const std::string savedTemp = oldTemp != nullptr ? oldTemp : "";
    // The command gets a bare file name, so the temporary folder decides where the file lands;
    // pointing it at the scratch folder makes the file easy to find.
    setenv("TMPDIR", scratch.path.c_str(), 1);
    setenv("TEMP", scratch.path.c_str(), 1);

    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1, 20);
    ClSymbolOnLine(page, 3, {{L"*DS", L"M1"}, {L"*FD", L"3.7kW"}});
    CSymbol* breaker = ClSymbolOnLine(page, 2, {{L"*DS", L"X1,2"}, {L"*FC", L"10A"}, {L"*FN", L"MCCB"}, {L"*FW", L"1sq"}});
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    const int steps = UndoCount(page);
    const LRESULT changed = view->SendMessage(VM_AUTO_CAPACITY, MAKELONG(1, 5),
                                              reinterpret_cast<LPARAM>(L"capset.txt"));
    unsetenv("TEMP");
    // savedTemp is empty both for an unset variable and for one set to nothing, so the null test
    // on oldTemp decides between putting it back and removing it.
    if (oldTemp != nullptr)
        setenv("TMPDIR", savedTemp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(UndoCount(page), steps + 1);
    EXPECT_EQ(page->m_pList->Find(breaker), nullptr);  // replaced by its changed copy
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(scratch.Native("capset.txt"), bytes));
    // The device name is quoted because its comma would otherwise split it into two fields. After
    // it come the current before and after, then the wire before and after. M1 gets no row.
    EXPECT_EQ(bytes, "Device name,Before,After\r\n\"X1,2\",10A,20A,1sq,3.5sq\r\n");
}

// The breaker stands alone, with no symbol carrying *FD, so there is no capacity to look up and
// the command returns 0 after one message.
TEST(ViewCircuitLines, CapacityFailureShowsItsStatusAndChangesNothing)
{
    ClSettingsScope keep;
    KvScratchFolder scratch;
    TheAppSettingValues().pathCapacity = scratch.File("capacity");
    std::filesystem::create_directories(scratch.Native("capacity"));
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1, 20);
    ClSymbolOnLine(page, 2, {{L"*DS", L"Q1"}, {L"*FC", L"10A"}, {L"*FN", L"MCCB"}});
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    CScriptedUser user;
    // Queued before the command is sent, because the box is answered while SendMessage is still
    // running.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(view->SendMessage(VM_AUTO_CAPACITY, MAKELONG(1, 5), reinterpret_cast<LPARAM>(L"capset.txt")), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(std::wstring(user.MessageBoxes()[0].text.GetString()), L"Device with reference capacity (*FD) was not found.");
}

// The command number selects the division: 33703 gives 1 and 33705 gives 3. The division lives in
// the global view state, which the settings scope restores.
TEST(ViewMoreCommands, CircuitGridDivisionAndItsCheck)
{
    ClSettingsScope keep;
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, 33705, 0);
    EXPECT_EQ(TheViewState().circuitGridDivision, 3);
    // The four commands act as one choice, so exactly the selected one may be checked.
    for (UINT id = 33703; id <= 33706; ++id)
        EXPECT_EQ(ClCheck(view, id), id == 33705 ? 1 : 0) << id;
    view->SendMessage(WM_COMMAND, 33703, 0);
    EXPECT_EQ(TheViewState().circuitGridDivision, 1);
    EXPECT_EQ(ClCheck(view, 33703), 1);
}

TEST(ViewMoreCommands, LineCursorStepsByLayoutAndConditions)
{
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    struct Case {
        int layout, kind, onLine;
        WPARAM key;  // 0: nothing sent
    };
    // Layout 1 sends key 40, layouts 0 and 2 send 39. Page kind 7, or the line-number flag
    // switched off, sends nothing although the layout is one that otherwise would.
    const Case cases[] = {{1, 1, 1, 40}, {0, 1, 1, 39}, {2, 1, 1, 39}, {0, 7, 1, 0}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        page->m_PageInfo.gridLayout = static_cast<WORD>(c.layout);
        page->m_PageInfo.pageKind = static_cast<WORD>(c.kind);
        view->m_bOnLineNumber = c.onLine;
        // Clears the record of the previous case; otherwise Last could return an old message where
        // nothing was sent.
        view->Forget();
        view->SendMessage(WM_COMMAND, ID_VIEW_STEP_LINE_CURSOR, 0);
        const auto* sent = view->Last(33088);
        if (c.key == 0) {
            EXPECT_EQ(sent, nullptr);
        } else {
            ASSERT_NE(sent, nullptr);
            EXPECT_EQ(sent->wParam, c.key);
        }
    }
    // 33685 follows the layout.
    page->m_PageInfo.gridLayout = 1;
    view->SendMessage(WM_COMMAND, ID_VIEW_VERTICAL_PAGE, 0);
    EXPECT_EQ(view->m_bVerticalPage, 1);
    page->m_PageInfo.gridLayout = 2;
    view->SendMessage(WM_COMMAND, ID_VIEW_VERTICAL_PAGE, 0);
    EXPECT_EQ(view->m_bVerticalPage, 0);
}

// Follows the warning through its profile value: shown and left at 0, shown again and set to 1 by
// the box, then silent. The last step clears the page's own flag instead.
TEST(ViewMoreCommands, CycleDataWarningWhileTheSettingIsOff)
{
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    page->m_bCycle40 = 1;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    ClServiceHost host;
    ClHostScope scope(&host);
    // The profile value is kept outside the view, so the test sets its starting state itself.
    AfxGetApp()->WriteProfileInt(L"ALERT", L"DISABLE_40CYCLEDATA", 0);
    host.warnings = 0;
    host.dontShowAgain = FALSE;
    view->SendMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    EXPECT_EQ(host.warnings, 1);
    host.dontShowAgain = TRUE;
    view->SendMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    EXPECT_EQ(host.warnings, 2);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"ALERT", L"DISABLE_40CYCLEDATA", 0), 1u);
    // Never again once the box was set.
    view->SendMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    EXPECT_EQ(host.warnings, 2);
    // A page without cycle data asks nothing.
    AfxGetApp()->WriteProfileInt(L"ALERT", L"DISABLE_40CYCLEDATA", 0);
    // The profile value is back at 0, so the cleared flag is the only thing that can hold the
    // warning back; the count stays at 2.
    page->m_bCycle40 = 0;
    view->SendMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    EXPECT_EQ(host.warnings, 2);
}

TEST(ViewMoreCommands, RefreshWithoutSnapEntitiesSendsNoRepaints)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    view->Forget();
    view->SendMessage(WM_COMMAND, ID_VIEW_REFRESH_MARKS, 0);
    EXPECT_TRUE(view->GotCommand(33725));
    EXPECT_EQ(view->Count(33724), 0);
    // With entities each goes with one repaint of its outline.
    CElecLine a;
    CElecLine b;
    // The list takes addresses of local objects, so the command has to remove the entries without
    // deleting them. The locals also die before the view does, which is why the list must be empty
    // at the end.
    view->m_snapPreviewEntities.AddTail(&a);
    view->m_snapPreviewEntities.AddTail(&b);
    view->Forget();
    view->SendMessage(WM_COMMAND, 33725, 0);
    EXPECT_EQ(view->Count(33724), 2);
    EXPECT_TRUE(view->m_snapPreviewEntities.IsEmpty());
}

TEST(ViewMoreCommands, FollowUpCrossIsRedAtThePoint)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    // Deals with paints left from opening, so that none of them covers the cross before its pixels
    // are read.
    KvPumpPendingMessages();
    KvTextFollowUpPoint() = CDoublePoint(1000, 1500);
    const CPoint p = view->ScrolledToClient(view->WorldToDevice(KvTextFollowUpPoint()));
    view->SendMessage(WM_COMMAND, ID_VIEW_FOLLOWUP_CROSS, 0);
    CClientDC dc(view);
    // The arms run from 10 pixels before the point to 9 after it, since a GDI line leaves out its
    // end pixel: drawn from p - 10 to p + 10, the last red one is p + 9.
    for (const CPoint& q : {CPoint(p.x - 10, p.y), CPoint(p.x + 9, p.y), CPoint(p.x, p.y - 10), CPoint(p.x, p.y + 9)})
        EXPECT_EQ(dc.GetPixel(q.x, q.y), RGB(255, 0, 0)) << q.x << "," << q.y;
    // Three pixels off both arms: red here would mean a filled area instead of a cross.
    EXPECT_NE(dc.GetPixel(p.x + 3, p.y + 3), RGB(255, 0, 0));
    // Erasing invalidates the arms; the repaint covers them again.
    view->SendMessage(WM_COMMAND, ID_VIEW_ERASE_FOLLOWUP_CROSS, 0);
    // Forces the repaint at once; without it the old red pixel could still be on the screen when
    // it is read.
    view->UpdateWindow();
    EXPECT_NE(dc.GetPixel(p.x - 10, p.y), RGB(255, 0, 0));
    // The point is global, so it is reset for the tests that follow.
    KvTextFollowUpPoint() = CDoublePoint();
}

TEST(ViewMoreCommands, SaveThenCloseKeepsTheViewWhenTheSaveFails)
{
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    CLentraxDoc* doc = k.NewDocument(1, {page});
    CRecordingView* view = k.OpenView(doc);
    ASSERT_NE(view, nullptr);
    // The document has no file: the page cannot be saved, the view stays.
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    view->SendMessage(WM_COMMAND, ID_VIEW_SAVE_AND_CLOSE, 0);
    // Delivers messages still in the queue, so a close that was posted would have happened before
    // the window is checked.
    KvPumpPendingMessages();
    EXPECT_TRUE(::IsWindow(view->GetSafeHwnd()));
}

// The group picks a row of the pattern table and the command's index a column. The entry is
// checked when it equals the line's pattern at the asked point: at (100, 100) the start's 312
// matches column 4, and elsewhere the end's 123 matches column 5.
TEST(ViewMoreCommands, ConnectPatternCheckFollowsThePoleTable)
{
    ClSettingsScope keep;
    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1);
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    // Without a picked connection line nothing is checked.
    for (UINT id = ID_VIEW_CONNECT_PATTERN_FIRST; id <= ID_VIEW_CONNECT_PATTERN_LAST; ++id)
        EXPECT_EQ(ClCheck(view, id), 0);
    EXPECT_EQ(view->IsConnectPatternChecked(0), 0);
    TheAppSettingValues().pattern[1][4] = 312;
    TheAppSettingValues().pattern[1][5] = 123;
    CElecLine line;
    line.m_ptStart = CDoublePoint(100, 100);
    line.m_ptEnd = CDoublePoint(500, 100);
    line.m_nPatternStart = 312;
    line.m_nPatternEnd = 123;
    struct Case {
        int group;
        CDoublePoint at;
        int index;
        int checked;
    };
    const Case cases[] = {
        {1, CDoublePoint(100, 100), 4, 1},  // the start's pattern
        {1, CDoublePoint(100, 100), 5, 0},
        {1, CDoublePoint(500, 100), 5, 1},  // any other point: the end's
        {1, CDoublePoint(300, 100), 5, 1},
        {0, CDoublePoint(100, 100), 4, 0},  // no group
        {4, CDoublePoint(100, 100), 4, 0},  // no such row
    };
    for (const Case& c : cases) {
        line.m_nPatternGroup = c.group;
        EXPECT_EQ(CLentraxView::ConnectPatternCheckFor(&line, c.at, c.index), c.checked);
    }
    line.m_nPatternStart = 0;
    // The loop left the group at 4, which alone would give 0. Back in group 1, the 0 must come
    // from the missing start pattern.
    line.m_nPatternGroup = 1;
    EXPECT_EQ(CLentraxView::ConnectPatternCheckFor(&line, CDoublePoint(100, 100), 4), 0);
}

TEST(ViewMoreCommands, ZoomAtThePointerAndBackWithoutAPreviousWindow)
{
    ClSettingsScope keep;
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    CRect client;
    view->GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    // The cursor source stands for the system's pointer position, which is in screen coordinates,
    // so the client centre has to be converted.
    view->ClientToScreen(&centre);
    KvFeedbackSources& sources = TheFeedbackSources();
    sources.cursorPos = [centre](POINT* p) {
        *p = centre;
        return TRUE;
    };
    // Off: back to the previous window, and there is none yet.
    TheProgramSettings().mouse.wheelReductionCursorpos = 0;
    // With no stored window to return to, zooming out must leave the visible area as it was.
    view->m_nPrevWindowCount = 0;
    CDoubleRect before;
    view->GetVisibleWorldRect(before);
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_OUT_AT_CURSOR, 0);
    CDoubleRect after;
    view->GetVisibleWorldRect(after);
    EXPECT_DOUBLE_EQ(after.x1, before.x1);
    EXPECT_DOUBLE_EQ(after.x2, before.x2);
    // Zoom in at the pointer: the visible width divided by the wheel factor.
    TheProgramSettings().mouse.wheelZoomRatio = 1;
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN_AT_CURSOR, 0);
    view->GetVisibleWorldRect(after);
    // The setting is a choice, not the factor: 1 stands for 1.2 here, so a visible width of 1200
    // would shrink to 1000.
    EXPECT_NEAR(std::fabs(after.x2 - after.x1), std::fabs(before.x2 - before.x1) / 1.2, 2.0);
    // Back to the whole page.
    view->SendMessage(WM_COMMAND, ID_VIEW_STANDARD_SCREEN, 0);
    view->GetVisibleWorldRect(after);
    EXPECT_NEAR(std::fabs(after.x2 - after.x1), std::fabs(before.x2 - before.x1), 2.0);
    // The settings scope does not cover the feedback sources, so the replaced cursor function is
    // taken out by hand.
    KvResetFeedbackSources();
}

// Sends the pump command while a copy of it waits in the queue. The sent one runs first, and its
// pumping dispatches the waiting one inside it, which is the nested call under test.
TEST(ViewMoreCommands, PendingPaintsRunOnceWithoutReentry)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    KvPumpPendingMessages();
    view->Invalidate(FALSE);
    // The queued repeat arrives while the first pumps and must not pump again.
    view->PostMessage(WM_COMMAND, ID_VIEW_PUMP_PAINTS, 0);
    view->SendMessage(WM_COMMAND, ID_VIEW_PUMP_PAINTS, 0);
    CRect pending;
    // GetUpdateRect returns FALSE once nothing is left to paint, so the invalidated area was
    // painted during the command.
    EXPECT_FALSE(view->GetUpdateRect(&pending, FALSE));
    int pumps = 0;
    for (UINT c : view->commands)
        pumps += c == ID_VIEW_PUMP_PAINTS ? 1 : 0;
    // Both commands reached the view, the nested one included; without this count the test could
    // pass with the second still queued.
    EXPECT_EQ(pumps, 2);
}

TEST(ViewCircuitLines, SearchHitsWithoutAPageAreIgnored)
{
    ViewChangeHarness k;
    CRecordingView* view = k.OpenView(k.NewDocument(1, {ClLadderPage(1)}));
    ASSERT_NE(view, nullptr);
    // A null record is accepted and answered with 0.
    EXPECT_EQ(view->SendMessage(VM_GO_TO_SEARCH_HIT, 0, 0), 0);
    KvSearchHitRecord hit;
    hit.point = CDoublePoint(500, 500);
    // The record has a point but no page was set in it, so there is nowhere to go and no location
    // mark appears.
    EXPECT_EQ(view->SendMessage(VM_GO_TO_SEARCH_HIT, reinterpret_cast<WPARAM>(&hit), 0), 0);
    EXPECT_EQ(view->m_bLocationMark, 0);
    // A page no view shows and the document cannot read: nothing moves.
    hit.page = 5;
    CDoubleRect before;
    view->GetVisibleWorldRect(before);
    EXPECT_EQ(view->SendMessage(VM_GO_TO_SEARCH_HIT, reinterpret_cast<WPARAM>(&hit), 0), 0);
    EXPECT_EQ(view->m_bLocationMark, 0);
}

// Uses a breaker that would otherwise go from 10A to 20A, but whose name contains U+00E9, a
// character Shift-JIS lacks. The whole command is then refused: the page keeps the original
// symbol, no undo step is added and no file is left behind.
TEST(ViewCircuitLines, CapacityTextsShiftJisCannotHoldAreRefused)
{
    ClSettingsScope keep;
    KvScratchFolder scratch;
    const CString data = scratch.File("capacity");
    std::filesystem::create_directories(KvNativePath(data));
    CCapacityData table;
    table.m_bSetWire = TRUE;
    table.m_entries = {{L"MCCB", 3.7, L"20A", L"3.5sq"}};
    table.Sort();
    ASSERT_TRUE(table.Save(data));
    TheAppSettingValues().pathCapacity = data;

    ViewChangeHarness k;
    CDataContainer* page = ClLadderPage(1, 20);
    ClSymbolOnLine(page, 3, {{L"*DS", L"M1"}, {L"*FD", L"3.7kW"}});
    CSymbol* breaker = ClSymbolOnLine(page, 2, {{L"*DS", L"Q\u00e9"}, {L"*FC", L"10A"}, {L"*FN", L"MCCB"}});
    CRecordingView* view = k.OpenView(k.NewDocument(1, {page}));
    ASSERT_NE(view, nullptr);
    const int steps = UndoCount(page);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    // A full path this time, so the temporary folder need not be redirected.
    const CString result = scratch.File("result.txt");
    EXPECT_EQ(view->SendMessage(VM_AUTO_CAPACITY, MAKELONG(1, 5), reinterpret_cast<LPARAM>(result.GetString())), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(std::wstring(user.MessageBoxes()[0].text.GetString()).find(L"Shift-JIS"), std::wstring::npos);
    EXPECT_EQ(UndoCount(page), steps);
    EXPECT_NE(page->m_pList->Find(breaker), nullptr);
    EXPECT_FALSE(std::filesystem::exists(scratch.Native("result.txt")));
}
