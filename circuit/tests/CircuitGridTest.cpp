// The circuit-grid commands (rows under the cursor, the capacity range and
// its report, the symbols of a grid cell), the circuit details of a page
// record and the contact display settings.
#include "circuit/CircuitDetailDialog.h"
#include "circuit/CircuitGridCommands.h"
#include "circuit/CircuitChgOffset.h"
#include "circuit/ContactorCommentDialog.h"
#include "commands/tests/SelectTestKit.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/win/ClientDC.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "view/GridGeometry.h"
#include "view/ViewChangeMessages.h"
#include "view/ViewServiceMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Matched against the low word of WM_COMMAND by CGridTestFrame, which stands in for the attribute
// edit, so no editing dialog opens while these tests run.
constexpr UINT kSymbolInfoEdit = 32998;

// A view that runs the capacity setting by writing (or not) the report.
class CGridTestView : public CSelectTestView {
public:
    // The capacity message is answered here and does not reach the base class, so it is added to
    // m_sent by hand; without that, Last(VM_AUTO_CAPACITY) would find nothing. The other messages
    // go on to the base view.
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == VM_AUTO_CAPACITY) {
            m_sent.push_back({message, w, l});
            // lParam carries the report path as a pointer to wide text. It is copied into a
            // CString at once, so the test can compare it after the sender's buffer is gone.
            m_reportPaths.emplace_back(reinterpret_cast<const wchar_t*>(l));
            if (m_writesReport) {
                std::ofstream out(KvNativePath(m_reportPaths.back()));
                out << "Device name,Before,After\n";
            }
            return 0;
        }
        return CSelectTestView::WindowProc(message, w, l);
    }
    // Set to false, this plays a capacity run that ends without leaving a report, which lets a
    // test check what happens to an old report file.
    bool m_writesReport = true;
    std::vector<CString> m_reportPaths;
};

// The frame notes the selection of the running command when the attribute
// edit is asked for.
class CGridTestFrame : public CSelectTestFrame {
public:
    // The selection has to be recorded while the command message is being handled: the symbol edit
    // command clears it afterwards, so a test that looked after the click would find an empty
    // list.
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_COMMAND && LOWORD(w) == kSymbolInfoEdit) {
            ++m_edits;
            // Only the list starts afresh with each edit. m_edits and m_selectedDuringEdit keep
            // adding up over the life of the frame, so their expected values depend on how many
            // edits came before.
            m_editSelection.clear();
            if (CPDFunc* tool = CPDFuncManager::GetActiveTool(); tool != nullptr && tool->GetSelectionList())
                for (POSITION pos = tool->GetSelectionList()->GetHeadPosition(); pos;) {
                    auto* e = static_cast<CEntity*>(tool->GetSelectionList()->GetNext(pos));
                    m_editSelection.push_back(e);
                    m_selectedDuringEdit += e->m_nSelect == 1 ? 1 : 0;
                }
            return 0;
        }
        return CSelectTestFrame::WindowProc(message, w, l);
    }
    int m_edits = 0;
    int m_selectedDuringEdit = 0;
    std::vector<CEntity*> m_editSelection;
};

// The opener is installed as a plain function pointer, which cannot carry a reference to the
// fixture, so the opened paths go into a global. SetUp empties it, and the capacity test empties
// it again before each case.
std::vector<CString> g_opened;
void RecordOpened(const CString& path)
{
    g_opened.push_back(path);
}

// Sets up one page with a known circuit grid, a view, and the command manager pointed at both. A
// test starts a command with Begin, feeds it points with Click, then reads the messages the view
// received and the edits the frame noted. The settings, the TMP variable, the report opener and
// the manager are shared by the whole process, so SetUp and TearDown have to stay in step.
class CircuitGridCommands : public testing::Test {
protected:
    void SetUp() override
    {
        saved = TheProgramSettings();
        TheProgramSettings() = CProgramSettings();
        const char* tmp = std::getenv("TMP");
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards. hadTmp tells an unset variable from an empty one, so that
        // TearDown can restore either state.
        savedTmp = tmp != nullptr ? tmp : "";
        hadTmp = tmp != nullptr;
        // The capacity report path is built from TMP, so this keeps the report inside the scratch
        // folder, and the tests can create and delete capset.txt there without touching other
        // files.
        setenv("TMP", scratch.path.c_str(), 1);
        g_opened.clear();
        KvSetCapacityResultOpener(&RecordOpened);
        // An MFC document with this flag set deletes itself when its last view is removed. This
        // one is a member of the fixture, so RemoveView in TearDown would otherwise delete an
        // object that was never allocated with new.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        // Six columns 200 apart from x 300, ten rows 100 apart.
        CPageInfo& info = c->m_PageInfo;
        info.pageKind = 1;
        info.gridOriginX = 300;
        info.gridOriginY = 470;
        info.columnCount = 6;
        info.rowCount = 10;
        info.columnPitch = 200;
        info.rowPitch = 100;
        page = doc.AddLoadedPage(c);
        // Taken only after the page record is filled in, since the origin, top edge and pitches
        // the tests click by are worked out from those fields.
        grid = KvCircuitGridOf(page->m_PageInfo);
        view.m_page = page;
        doc.AddView(&view);
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(TRUE);
        RegisterCircuitTools();
        CPDFuncManager::SetView(&view);
        CPDFuncManager::SetDataContainer(page);
    }
    void TearDown() override
    {
        // The manager's state is static and outlives the fixture. It is reset first, while the
        // view and the page it was given still exist.
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        doc.RemoveView(&view);
        KvSetCapacityResultOpener(nullptr);
        if (hadTmp)
            setenv("TMP", savedTmp.c_str(), 1);
        else
            unsetenv("TMP");
        TheProgramSettings() = saved;
    }
    // Starts a command the way the tests need it: type first, then kind. The messages sent while
    // starting are dropped, so later counts cover only what the clicks cause. The tool is returned
    // as its base class, and callers use dynamic_cast to check which one they got.
    CPDFunc* Begin(int kind)
    {
        CPDFuncManager::SetFuncType(&view, page, kCircuitCommandType);
        CPDFuncManager::SetFuncKind(&view, page, kind);
        view.m_sent.clear();
        return CPDFuncManager::GetCurrentTool();
    }
    // A point inside cell (row, column).
    CDoublePoint Cell(int row, int column) const
    {
        // Rows and columns count from 0, and y falls as the row number grows. The 10 units keep
        // the point off the cell's border: with pitches of 200 and 100, Cell(2, 3) lies 610 right
        // of the origin and 210 below the top.
        return CDoublePoint(grid.originX + column * grid.pitchX + 10, grid.top - row * grid.pitchY - 10);
    }
    void Click(const CDoublePoint& at)
    {
        // OnPoint takes a pointer to a point it may change, so it gets a local copy and the
        // caller's constant stays as it was.
        CDoublePoint p = at;
        CPDFuncManager::OnPoint(&p, nullptr, 0);
    }
    int Count(UINT message) const { return view.CountMessage(message); }
    const KvSentMessage* Last(UINT message) const
    {
        // Searches from the newest message backwards, so a repeated message yields its latest
        // sending. The pointer leads into m_sent and is good only until that vector grows or Begin
        // clears it; null means the message was not sent.
        for (auto it = view.m_sent.rbegin(); it != view.m_sent.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse. The resources are therefore in
    // place before the frame and the view are made, and the document goes before the view.
    KvScratchFolder scratch;
    std::string savedTmp;
    bool hadTmp = false;
    CommandResourceScope resources;
    CGridTestFrame frame;
    CGridTestView view;
    CLentraxDoc doc;
    CDataContainer* page = nullptr;
    KvCircuitGrid grid;
    CProgramSettings saved;
};

} // namespace

TEST(CircuitGridRows, CursorRowCountsWholeRowsOfASubdividedGrid)
{
    const struct {
        int n, d, row;
    } cases[] = {{7, 3, 3}, {6, 3, 2}, {7, 1, 7}, {7, 0, 7}, {1, 4, 1}, {0, 2, 0}, {9, 2, 5}};
    for (const auto& c : cases) {
        // The flag picks which of the first two arguments is counted: the second for FALSE, the
        // first for TRUE. The 99 sits in the unused place, so a wrong pick shows up at once; with
        // a divisor of 3 it would give 33 instead of 3.
        EXPECT_EQ(KvCircuitLineIndex(99, c.n, FALSE, c.d), c.row) << c.n << "/" << c.d;
        EXPECT_EQ(KvCircuitLineIndex(c.n, 99, TRUE, c.d), c.row) << c.n << "/" << c.d;
    }
}

TEST_F(CircuitGridCommands, TheFactoryMakesTheFourGridKinds)
{
    EXPECT_NE(dynamic_cast<CPDCircuitInsertLine*>(Begin(4)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuitDeleteLine*>(Begin(5)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuitChangeAtt*>(Begin(6)), nullptr);
    EXPECT_NE(dynamic_cast<CPDCircuitCapacity*>(Begin(7)), nullptr);
    // A kind outside the four, or one of the four under another command type, yields null and no
    // tool.
    EXPECT_EQ(CreateCircuitGridTool(12, 8), nullptr);
    EXPECT_EQ(CreateCircuitGridTool(11, 4), nullptr);
}

TEST_F(CircuitGridCommands, CapacityRangeIsPickedEitherWayAndTheReportOpensOnlyAsSet)
{
    const struct {
        bool stale, writes;
        int resultDisp;
        bool opened;
    } cases[] = {
        {false, true, 1, true},   // written and shown
        {true, true, 0, false},   // RESULT_DISP off: written, not shown
        {true, false, 1, false},  // nothing written: the old report is gone, nothing opens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stale << c.writes << c.resultDisp);
        g_opened.clear();
        const CString path = KvCapacityResultPath();
        EXPECT_EQ(path, CString(scratch.path.c_str()) + L"\\capset.txt");
        // The old report is written before the command runs. In the third case the view writes
        // nothing, so the file can only be missing afterwards if the command itself removed it; a
        // leftover would otherwise pass for the new result.
        if (c.stale)
            std::ofstream(scratch.Native("capset.txt")) << "old run\n";
        TheProgramSettings().capacity.resultDisp = c.resultDisp;
        view.m_writesReport = c.writes;
        auto* tool = dynamic_cast<CPDCircuitCapacity*>(Begin(7));
        ASSERT_NE(tool, nullptr);
        // Bottom-up: row 6 first, then row 2.
        Click(Cell(6, 1));
        // The first click only stores a row and starts the band preview, which gets the address of
        // the page's own record in wParam. The capacity run waits for the second click.
        EXPECT_EQ(CPDFuncManager::GetPointCount(), 1);
        ASSERT_NE(Last(VM_CAPACITY_BAND), nullptr);
        EXPECT_EQ(reinterpret_cast<CPageInfo*>(Last(VM_CAPACITY_BAND)->wParam), &page->m_PageInfo);
        Click(Cell(2, 3));
        ASSERT_NE(Last(VM_AUTO_CAPACITY), nullptr);
        // The rows are sorted before they are packed: the smaller goes in the low word and the
        // larger in the high word, although row 6 was clicked first. The columns, 1 and 3 here,
        // play no part in the value.
        EXPECT_EQ(Last(VM_AUTO_CAPACITY)->wParam, static_cast<WPARAM>(MAKELONG(2, 6)));
        EXPECT_EQ(view.m_reportPaths.back(), path);
        EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
        EXPECT_EQ(std::ifstream(scratch.Native("capset.txt")).good(), c.writes);
        EXPECT_EQ(g_opened, c.opened ? std::vector<CString>{path} : std::vector<CString>{});
        // Deleted so that the next case starts with a report only if its stale flag asks for one.
        std::remove(scratch.Native("capset.txt").c_str());
    }
}

TEST_F(CircuitGridCommands, ClicksOutsideTheGridAreRefusedAndKeepTheState)
{
    Begin(7);
    // One point left of the grid, one above its top edge, and one 5 units below the last of the
    // ten rows.
    const CDoublePoint outside[] = {CDoublePoint(grid.originX - 50, grid.top - 50),
                                    CDoublePoint(grid.originX + 50, grid.top + 50),
                                    CDoublePoint(grid.originX + 50, grid.top - 10 * grid.pitchY - 5)};
    for (const CDoublePoint& p : outside)
        Click(p);
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24904), 3);
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    // With a first row already picked, a refused click must neither drop that row nor count as the
    // second one, so the point count stays at 1 and no capacity run is sent.
    Click(Cell(1, 1));
    Click(outside[0]);
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 1);
    EXPECT_EQ(Count(VM_AUTO_CAPACITY), 0);
    // Back from the first row ends the preview and waits for a first row again.
    CPDFunc* tool = CPDFuncManager::GetCurrentTool();
    // Back returns 1 when it undid a step and 0 when there was nothing left to undo, hence the
    // different results of the two calls.
    EXPECT_EQ(tool->Back(), 1);
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    EXPECT_EQ(tool->Back(), 0);

    Begin(6);
    Click(outside[1]);
    // Begin emptied the message list, so the refusals from the capacity command above are not
    // included in this count.
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24904), 1);
    EXPECT_EQ(frame.m_edits, 0);
}

TEST_F(CircuitGridCommands, SymbolInformationEditTakesUngroupedSymbolsExactlyAtThePoint)
{
    // A crossing of the grid lines, one column right and two rows down, not a point inside a cell
    // as Cell gives.
    const CDoublePoint node(grid.originX + grid.pitchX, grid.top - 2 * grid.pitchY);
    auto symbolAt = [&](const CDoublePoint& p, int group) {
        auto* s = new CSymbol;
        s->m_ptOrigin = p;
        s->m_nGroup = group;
        page->m_pList->AddTail(s);
        return s;
    };
    CSymbol* exact = symbolAt(node, 0);
    symbolAt(node, 3);                                      // grouped
    // An offset of 0.001 is enough to leave a symbol out, so the match allows no picking tolerance
    // of that size. Loosening the comparison would bring this symbol into the edit.
    symbolAt(CDoublePoint(node.x + 0.001, node.y), 0);     // beside the point
    Begin(6);
    Click(node);
    EXPECT_EQ(frame.m_edits, 1);
    EXPECT_EQ(frame.m_editSelection, std::vector<CEntity*>{exact});
    // The symbol is both in the selection list and marked as selected while the edit runs. The
    // checks below make sure that both are undone once it returns.
    EXPECT_EQ(frame.m_selectedDuringEdit, 1);
    // Afterwards nothing stays selected and the command waits again.
    EXPECT_EQ(exact->m_nSelect, 0);
    EXPECT_EQ(exact->m_nSelect2, 0);
    EXPECT_EQ(CPDFuncManager::GetActiveTool()->GetSelectionCount(), 0);
    EXPECT_EQ(CPDFuncManager::GetPointCount(), 0);
    EXPECT_GE(view.m_repainted.size(), 2u);

    // A grid point with only a grouped symbol or none: 24909.
    Click(CDoublePoint(node.x + grid.pitchX, node.y));
    // No symbol was placed one column to the right of the node, so this click finds nothing to
    // edit. It brings the warning, and the edit count stays at 1.
    EXPECT_EQ(view.Count(VM_WARNING_TEXT, 24909), 1);
    EXPECT_EQ(frame.m_edits, 1);
}

// ---- circuit details ----

TEST(CircuitDetailTexts, StartTextsFitTheirMethodAndGiveTheirValues)
{
    // A numeric start is kept if it begins with a digit, even as "9z"; otherwise it becomes "0". A
    // letter start is kept only if it is a capital: a small "c" is replaced by "A", not raised to
    // "C".
    const struct {
        const wchar_t* in;
        const wchar_t* numeric;
        const wchar_t* letter;
    } fits[] = {{L"12", L"12", L"A"}, {L"", L"0", L"A"}, {L"C", L"0", L"C"}, {L"c", L"0", L"A"}, {L"9z", L"9z", L"A"}};
    for (const auto& f : fits) {
        // Both functions change the text in place, so each gets its own copy of the input.
        CString numeric = f.in, letter = f.in;
        MakeNumericText(numeric);
        MakeLetterText(letter);
        EXPECT_EQ(numeric, f.numeric) << f.in;
        EXPECT_EQ(letter, f.letter) << f.in;
    }
    // The second argument is the method: 0 stores the character code of the letter, 1 the number
    // itself. An empty letter text counts as A, which is 65, and 67 turns back into C.
    EXPECT_EQ(KvCircuitStartValue(L"", 0), 65);
    EXPECT_EQ(KvCircuitStartValue(L"D", 0), 68);
    EXPECT_EQ(KvCircuitStartValue(L"120", 1), 120);
    EXPECT_EQ(KvCircuitStartText(12, 1), L"12");
    EXPECT_EQ(KvCircuitStartText(67, 0), L"C");
}

namespace {

struct DetailScope {
    CommandResourceScope resources;
    CPageInfo record;
    DetailScope()
    {
        // The last tab is static and survives from one dialog to the next. Without this reset, the
        // tab a test opens on would depend on the tests run before it.
        CCircuitDetailDialog::LastTab() = 0;
        record.rowCount = 20;
        record.rowPitch = 100;
        record.labelStep[0] = 1;
        record.columnCount = 8;
        record.columnPitch = 150;
        record.labelStep[1] = 2;
        record.gridOriginX = 300;
        record.gridOriginY = 400;
        record.labelShown[0] = 1;
        record.labelNumeric[0] = 1;
        record.labelStart[0] = 12;
        record.labelShown[1] = 1;
        record.labelNumeric[1] = 0;
        // With labelNumeric at 0 the start is held as a character code, so this shows as "C",
        // while the numeric start 12 of the other axis shows as "12".
        record.labelStart[1] = L'C';
        record.labelStart[2] = 40;
        record.m_nAddrRightStart = L'K';
        record.leftRows = 10;
        record.rightOffset = 2000;
        record.m_dAddrSize = 30;
        record.m_nAddrOffsetX[0] = -75;
        record.m_nAddrOffsetY[1] = 44;
        record.m_bAddrZeros[0] = 1;
    }
};

CCircuitDetailDialog* Detail(CDialogDriver& d)
{
    // The cast is unchecked. It holds because Detail is called only from handlers registered for
    // CCircuitDetailDialog::IDD.
    return static_cast<CCircuitDetailDialog*>(d.Dialog());
}

void ChooseMethod(CCircuitDetailDialog* dialog, int combo, int method)
{
    CWnd* box = dialog->m_addressPage.GetDlgItem(combo);
    // CB_SETCURSEL changes the choice without sending CBN_SELCHANGE, so the page would not notice
    // it. The notification is sent by hand afterwards, as Windows does when a user picks an entry.
    // The method constants double as list positions.
    box->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(method), 0);
    dialog->m_addressPage.SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
}

CString PageText(CWnd& page, int id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text;
}

} // namespace

TEST(CircuitDetailDialog, ShowsTheRecordAndMethodsChangeTheStartTexts)
{
    DetailScope s;
    CScriptedUser user;
    user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
        CCircuitDetailDialog* dialog = Detail(d);
        CCircuitDetailLineNbDialog& address = dialog->m_addressPage;
        EXPECT_EQ(PageText(dialog->m_gridPage, 1073), L"20");
        EXPECT_EQ(PageText(dialog->m_gridPage, 1080), L"150");
        EXPECT_EQ(address.CurrentMethod(0), kCircuitAddressNumbers);
        EXPECT_EQ(address.CurrentMethod(1), kCircuitAddressLetters);
        EXPECT_EQ(PageText(address, 1087), L"12");
        EXPECT_EQ(PageText(address, 1091), L"C");
        EXPECT_EQ(PageText(dialog->m_hhPage, 1087), L"40");
        EXPECT_EQ(PageText(dialog->m_hhPage, 1091), L"K");
        // Each axis's offsets and zero flag.
        EXPECT_EQ(PageText(address, 1103), L"-75");
        // Each axis has one offset that is not zero, X for the first and Y for the second, so
        // fields wired to the wrong axis or direction would show up here.
        EXPECT_EQ(PageText(address, 1105), L"0");
        EXPECT_EQ(PageText(address, 1107), L"0");
        EXPECT_EQ(PageText(address, 1109), L"44");
        EXPECT_EQ(address.IsDlgButtonChecked(1090), BST_CHECKED);
        EXPECT_EQ(address.IsDlgButtonChecked(1094), BST_UNCHECKED);
        // Number to Alphabet and back.
        ChooseMethod(dialog, 1089, kCircuitAddressLetters);
        EXPECT_EQ(PageText(address, 1087), L"A");
        EXPECT_FALSE(address.GetDlgItem(1090)->IsWindowEnabled());
        ChooseMethod(dialog, 1089, kCircuitAddressNumbers);
        // The earlier 12 is not remembered. The switch to letters had made the text "A", and a
        // letter is no valid number, so the way back gives "0". The zeros check box is usable only
        // with the numeric method.
        EXPECT_EQ(PageText(address, 1087), L"0");
        EXPECT_TRUE(address.GetDlgItem(1090)->IsWindowEnabled());
        // Typing: a letter replaces the text in capitals, numbers take digits only.
        CWnd* rowStart = address.GetDlgItem(1091);
        rowStart->SendMessage(WM_CHAR, L'q', 1);
        EXPECT_EQ(PageText(address, 1091), L"Q");
        rowStart->SendMessage(WM_CHAR, L'7', 1);
        EXPECT_EQ(PageText(address, 1091), L"Q");
        // Emptied first because digits are entered as in an ordinary edit field, unlike a letter,
        // which replaces the whole text. The "x" is dropped and only "5" remains.
        address.SetDlgItemText(1087, L"");
        CWnd* lineStart = address.GetDlgItem(1087);
        lineStart->SendMessage(WM_CHAR, L'x', 1);
        lineStart->SendMessage(WM_CHAR, L'5', 1);
        EXPECT_EQ(PageText(address, 1087), L"5");
        // The HH texts follow the methods before OK: rows turn numeric.
        ChooseMethod(dialog, 1093, kCircuitAddressNumbers);
        // Changing tabs carries the methods over to the HH page. Its row start "K" does not fit
        // numbers and becomes "0", while the line start "40" already fits and stays.
        dialog->SelectTab(2);
        EXPECT_EQ(PageText(dialog->m_hhPage, 1091), L"0");
        EXPECT_EQ(PageText(dialog->m_hhPage, 1087), L"40");
        // Both methods "Nothing": no italics, no start texts.
        dialog->SelectTab(1);
        ChooseMethod(dialog, 1089, kCircuitAddressNothing);
        ChooseMethod(dialog, 1093, kCircuitAddressNothing);
        EXPECT_FALSE(address.GetDlgItem(1095)->IsWindowEnabled());
        EXPECT_FALSE(address.GetDlgItem(1087)->IsWindowEnabled());
        dialog->SelectTab(2);
        EXPECT_FALSE(dialog->m_hhPage.GetDlgItem(1087)->IsWindowEnabled());
        d.Click(IDCANCEL);
    });
    // The handler above runs only inside the call below, so this copy still holds the record from
    // before the dialog. Cancelling must leave every compared field alone, in spite of all the
    // changes made on the pages.
    const CPageInfo before = s.record;
    EXPECT_EQ(KvRunCircuitDetailDialog(nullptr, s.record), IDCANCEL);
    EXPECT_TRUE(s.record == before);
    EXPECT_TRUE(user.DialogsLeftOpen().empty());
}

TEST(CircuitDetailDialog, OkWritesTheRecordAndNothingKeepsTheOldStart)
{
    DetailScope s;
    CScriptedUser user;
    user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
        CCircuitDetailDialog* dialog = Detail(d);
        dialog->m_gridPage.SetDlgItemText(1073, L"30");
        dialog->m_gridPage.SetDlgItemText(1086, L"250");
        ChooseMethod(dialog, 1089, kCircuitAddressNothing);
        // Rows: letters from an empty text give A.
        dialog->m_addressPage.SetDlgItemText(1091, L"");
        dialog->m_addressPage.SetDlgItemText(1111, L"40");
        dialog->m_addressPage.SetDlgItemText(1107, L"55");
        dialog->m_addressPage.CheckDlgButton(1094, BST_CHECKED);
        dialog->m_hhPage.SetDlgItemText(1096, L"12");
        dialog->m_hhPage.SetDlgItemText(1091, L"M");
        d.Click(IDOK);
    });
    // The checks that follow read what OK writes into the record, so they would mean nothing after
    // any other result.
    ASSERT_EQ(KvRunCircuitDetailDialog(nullptr, s.record), IDOK);
    EXPECT_EQ(s.record.rowCount, 30);
    EXPECT_EQ(s.record.gridOriginX, 250);
    // "Nothing" only clears the shown flag. The method and the start 12 stay in the record, ready
    // for when the line address is shown again.
    EXPECT_EQ(s.record.labelShown[0], 0);
    EXPECT_EQ(s.record.labelNumeric[0], 1);   // kept
    EXPECT_EQ(s.record.labelStart[0], 12);    // kept
    EXPECT_EQ(s.record.labelStart[2], 40);    // the line address is not shown
    EXPECT_EQ(s.record.labelShown[1], 1);
    // The empty text is stored as A, character code 65, the same fallback as in
    // KvCircuitStartValue.
    EXPECT_EQ(s.record.labelStart[1], 65);
    EXPECT_EQ(s.record.m_nAddrRightStart, L'M');
    EXPECT_EQ(s.record.leftRows, 12);
    EXPECT_EQ(s.record.m_dAddrSize, 40);
    // Each axis keeps its own offsets and zero flag, the hidden line's too.
    EXPECT_EQ(s.record.m_nAddrOffsetX[0], -75);
    EXPECT_EQ(s.record.m_bAddrZeros[0], 1);
    EXPECT_EQ(s.record.m_nAddrOffsetX[1], 55);
    EXPECT_EQ(s.record.m_nAddrOffsetY[1], 44);
    EXPECT_EQ(s.record.m_bAddrZeros[1], 1);
}

TEST(CircuitDetailDialog, ABadNumberKeepsTheDialogOpenOnTheFirstTab)
{
    // One record serves all the cases, so a value accepted in one of them is what the next dialog
    // starts with.
    DetailScope s;
    const struct {
        int id;
        const wchar_t* text;
        bool accepted;
    } cases[] = {{1073, L"0", false}, {1073, L"256", false}, {1082, L"255", true}, {1074, L"1", true},
                 {1076, L"x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CScriptedUser user;
        bool stayed = false;
        user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
            CCircuitDetailDialog* dialog = Detail(d);
            // Leaves the first tab on purpose. The refused number is on the grid page, so finding
            // tab 0 current afterwards proves that the dialog went back to it by itself.
            dialog->SelectTab(2);
            dialog->m_gridPage.SetDlgItemText(c.id, c.text);
            if (!c.accepted)
                user.QueueMessageBoxAnswer(IDOK);
            d.Click(IDOK);
            // ContinueModal turns FALSE once a dialog has been ended, so this tells a refused OK
            // from an accepted one. A dialog that stayed open is then cancelled, or the modal call
            // would not return.
            stayed = static_cast<CDialog*>(d.Dialog())->ContinueModal() != FALSE;
            if (stayed) {
                EXPECT_EQ(dialog->m_tab.GetCurSel(), 0);
                d.Click(IDCANCEL);
            }
        });
        KvRunCircuitDetailDialog(nullptr, s.record);
        EXPECT_EQ(stayed, !c.accepted);
        EXPECT_EQ(user.MessageBoxes().size(), c.accepted ? 0u : 1u);
    }
}

TEST(CircuitDetailDialog, ReopeningShowsTheTabShownAtClosing)
{
    DetailScope s;
    for (int pass = 0; pass < 2; ++pass) {
        CScriptedUser user;
        int shown = -1;
        user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
            CCircuitDetailDialog* dialog = Detail(d);
            shown = dialog->m_tab.GetCurSel();
            // The HH page must be visible exactly when the third tab is the current one, so the
            // tab control and the page shown cannot drift apart.
            EXPECT_EQ(dialog->m_hhPage.IsWindowVisible() != FALSE, shown == 2);
            dialog->SelectTab(2);
            d.Click(IDCANCEL);
        });
        KvRunCircuitDetailDialog(nullptr, s.record);
        // The first pass opens on tab 0, as DetailScope set it. The second opens on tab 2, chosen
        // just before the first dialog closed, so Cancel remembers the tab too.
        EXPECT_EQ(shown, pass == 0 ? 0 : 2);
    }
}

// Every field's picture is there in both languages and fits the window
// beside the tabs, which shows it from its upper left corner.
TEST(CircuitDetailDialog, EveryFieldsPictureFitsThePictureWindow)
{
    DetailScope s;
    const UINT pictures[] = {241, 242, 244, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256,
                             257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270};
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        // Set before the dialog is created, since its template and the pictures are loaded for the
        // language in force at that moment.
        KvSetResourceLanguage(language);
        CScriptedUser user;
        CRect window;
        COLORREF paperEdge = 0, paper = 0;
        user.OnDialog(CCircuitDetailDialog::IDD, [&](CDialogDriver& d) {
            CPictureGuidanceWnd& shown = Detail(d)->m_picture;
            shown.GetClientRect(&window);
            // The first field's picture is painted into the window.
            shown.UpdateWindow();
            CClientDC dc(&shown);
            paperEdge = dc.GetPixel(8, 100);
            paper = dc.GetPixel(20, 100);
            d.Click(IDCANCEL);
        });
        KvRunCircuitDetailDialog(nullptr, s.record);
        // The rectangle is filled inside the dialog handler. If that had not run, the size
        // comparisons below would have nothing to measure against, so the test stops here.
        ASSERT_FALSE(window.IsRectEmpty());
        EXPECT_EQ(paperEdge, RGB(0, 0, 0));
        EXPECT_EQ(paper, RGB(255, 255, 255));
        for (UINT id : pictures) {
            SCOPED_TRACE(id);
            CBitmap picture;
            ASSERT_TRUE(picture.LoadBitmap(id));
            BITMAP bm{};
            picture.GetObject(sizeof(bm), &bm);
            EXPECT_GT(bm.bmWidth, 0);
            EXPECT_LE(bm.bmWidth, window.Width());
            EXPECT_LE(bm.bmHeight, window.Height());
        }
    }
}

// ---- contact display settings ----

TEST(ContactorCommentDialog, CommentControlsFollowTheCheckAndNumbersKeepTheirRanges)
{
    CommandResourceScope resources;
    // The first field takes 4 to 50 with both ends included; 3 and 51 are refused. The third
    // refuses 0 and 6 and takes 5, and the second refuses 1 and takes 25.
    const struct {
        int id;
        const wchar_t* text;
        bool accepted;
    } cases[] = {{1326, L"3", false}, {1326, L"4", true}, {1326, L"50", true}, {1326, L"51", false},
                 {1328, L"1", false}, {1328, L"25", true}, {1336, L"0", false}, {1336, L"5", true},
                 {1336, L"6", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << CStringA(c.text).GetString());
        CScriptedUser user;
        bool stayed = false;
        user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
            d.SetText(c.id, c.text);
            if (!c.accepted)
                user.QueueMessageBoxAnswer(IDOK);
            d.Click(IDOK);
            stayed = static_cast<CDialog*>(d.Dialog())->ContinueModal() != FALSE;
            if (stayed)
                d.Click(IDCANCEL);
        });
        CContactorCommentDialog dialog;
        dialog.m_bDisp = 1;
        // These start values are acceptable together, so when OK is refused the cause is the one
        // field the case has changed.
        dialog.m_nLimitBytes = 28;
        dialog.m_nTurnBytes = 14;
        dialog.m_nRows = 2;
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(stayed, !c.accepted);
    }

    CScriptedUser user;
    user.OnDialog(CContactorCommentDialog::IDD, [&](CDialogDriver& d) {
        // m_bDisp is left at its default for this dialog, which opens with the check off and the
        // comment controls disabled. Controls 1404 and 1405 do not depend on the check.
        for (UINT id : CContactorCommentDialog::kCommentControls)
            EXPECT_FALSE(d.IsEnabled(static_cast<int>(id))) << id;
        EXPECT_TRUE(d.IsEnabled(1404));
        EXPECT_TRUE(d.IsEnabled(1405));
        EXPECT_EQ(d.Items(2003).size(), 2u);
        d.Click(1325);
        for (UINT id : CContactorCommentDialog::kCommentControls)
            EXPECT_TRUE(d.IsEnabled(static_cast<int>(id))) << id;
        d.Select(2003, 1);
        d.Click(IDOK);
    });
    CContactorCommentDialog dialog;
    dialog.m_nLimitBytes = 28;
    dialog.m_nTurnBytes = 14;
    dialog.m_nRows = 2;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_bDisp, 1);
    EXPECT_EQ(dialog.m_nSubComment, 1);
}

TEST(CircuitOffsetValues, PackingAndProfileDefaults)
{
    // x goes in the low word and y in the high word. 200 is 0xC8 and 1000 is 0x3E8, and the two
    // cases with a single 1000 show that the halves are not swapped.
    const struct {
        int x, y;
        DWORD packed;
    } cases[] = {{0, 0, 0}, {200, 200, 0x00C800C8u}, {1000, 0, 0x000003E8u}, {0, 1000, 0x03E80000u}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<DWORD>(KvPackCircuitOffset(c.x, c.y)), c.packed);
}
