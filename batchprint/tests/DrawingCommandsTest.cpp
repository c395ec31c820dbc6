// The drawing commands of KVPTR's view: with the program's binding on, the
// Commands menu selects a working tool, and what it draws is saved into the
// drawing file.
#include "batchprint/BatchDrawingCommands.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "batchprint/tests/KvptrFrameFixture.h"
#include "circuit/OptionDialog.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/rc/RcScript.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "settings/ProgramSettings.h"

#include <chrono>
#include <set>
#include <thread>
#include "platform/win/WinApi.h"
#include "tools/PDLine2p.h"
#include "tools/TableDataSetDialog.h"
#include "view/ViewClipboard.h"
#include "view/LentraxView.h"

namespace {

// Each test gets its own running frame: StartFrame comes before the body and StopFrame after it,
// also when an ASSERT ends the body early.
struct DrawingCommandsFixture : ::testing::Test, protected KvptrFrameFixture {
    DrawingCommandsFixture() : KvptrFrameFixture(L"KvBatchViewTest") {}
    void SetUp() override { StartFrame(0, 0, false); }
    void TearDown() override { StopFrame(); }
};

// The lines of page 1 of the file, as (start, end) pairs.
std::vector<std::pair<CDoublePoint, CDoublePoint>> LinesOnPage(const CString& path)
{
    // A line entity stores just its end point, so the start has to be carried along from the
    // entity before it. A pen at (200,300) followed by a line to (1500,300) gives that pair, and a
    // second line directly after it would start at (1500,300).
    std::vector<std::pair<CDoublePoint, CDoublePoint>> lines;
    CFile file;
    // The view may still be showing this drawing, so the file is opened for reading and denies
    // other openers nothing.
    EXPECT_TRUE(file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    // The reader fills the list with newly read entities of page 1; a result of 1 is the success
    // the callers rely on.
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &info), 1);
    CDoublePoint last;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (auto* pen = dynamic_cast<CMovePen*>(e))
            last = pen->m_Point;
        else if (auto* line = dynamic_cast<CLine*>(e)) {
            lines.emplace_back(last, line->m_Point);
            last = line->m_Point;
        }
    }
    // CObList holds bare pointers and does not delete what they point to, so the entities are
    // freed here, after their points have been copied out.
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return lines;
}

// Walks the menu depth first. GetSubMenu returns null for an item that opens no submenu, and then
// the item's own id is taken. Separators report id 0, so the set can hold 0, and a command listed
// twice counts once.
void CollectIds(HMENU menu, std::set<UINT>& ids)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i))
            CollectIds(sub, ids);
        else
            ids.insert(::GetMenuItemID(menu, i));
    }
}

// Asks the view for a command's state as an opening menu would, but without a menu: the CCmdUI
// carries just the id, and the check mark is read back from m_nChecked, where the update leaves
// it.
int Checked(CView* view, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, TRUE);
    return ui.m_nChecked;
}

} // namespace

TEST_F(DrawingCommandsFixture, AStraightLineDrawnInTheViewLandsInTheDrawingFile)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);

    // Commands > Straight Line.
    view->SendMessage(WM_COMMAND, 32822, 0);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 1);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 0);
    // The points below go to whatever tool is current, so the test stops here if the command
    // selected another one.
    ASSERT_NE(dynamic_cast<CPDLine2p*>(CPDFuncManager::GetCurrentTool()), nullptr);

    CClientDC dc(view);
    CDoublePoint from(200, 300), to(1500, 300);
    // The points are handed to the tool in drawing coordinates instead of being clicked. No pixel
    // rounding comes in, which is why the file's points can be compared with == further down.
    CPDFuncManager::OnPoint(&from, &dc, 0);
    CPDFuncManager::OnPoint(&to, &dc, 0);
    // File > Save writes the view's page into the drawing.
    view->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    KvPumpPendingMessages();

    // Read back from the file and not from the open document, so a line that was drawn but not
    // saved is not found.
    const auto lines = LinesOnPage(path);
    bool found = false;
    for (const auto& [a, b] : lines)
        found = found || (a == from && b == to);
    EXPECT_TRUE(found) << lines.size() << " lines on the page";
}

// Type and kind together name the working tool. The circle is 3/0 and the arc 3/4, so the second
// command has to move the kind while the type stays at 3.
TEST_F(DrawingCommandsFixture, ACommandOfTheSameTypeOnlyChangesTheKind)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    // Center Circle, then 3 Point Arc: type 3 both times.
    view->SendMessage(WM_COMMAND, 32826, 0);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 3);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 0);
    view->SendMessage(WM_COMMAND, 32834, 0);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 3);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 4);
}

// The drawing document's menu of KVPTR holds every drawing command in its
// Commands menu; the chosen one is checked.
TEST_F(DrawingCommandsFixture, TheCommandsMenuOffersEveryDrawingCommand)
{
    const HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
    ASSERT_NE(menu, nullptr);
    std::set<UINT> ids;
    CollectIds(menu, ids);
    for (UINT id : {32812u, 32822u, 32823u, 32904u, 32824u, 32825u, 32832u, 32836u, 32880u, 32838u, 32841u, 32842u,
                    32827u, 32828u, 32830u, 32826u, 32831u, 32888u, 32833u, 32834u, 32835u, 32839u, 32911u, 32912u,
                    32913u, 33059u, 33060u, 33061u, 33063u, 32843u, 32846u, 32849u, 32879u, 32881u, 32897u, 32898u,
                    32882u, 33080u, 33082u, 33083u, 33114u, 33116u, 33129u, 32883u, 33056u, 33057u, 33090u, 33091u,
                    33066u, 33067u, 33068u, 33159u})
        EXPECT_EQ(ids.count(id), 1u) << id;
    ::DestroyMenu(menu);

    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    // Choosing one command must leave the others unchecked: a different box command and the
    // straight line are both asked after Center Box is selected.
    view->SendMessage(WM_COMMAND, 32828, 0);  // Center Box
    EXPECT_EQ(Checked(view, 32828), 1);
    EXPECT_EQ(Checked(view, 32827), 0);
    EXPECT_EQ(Checked(view, 32822), 0);
}

// Commands > Alter Character String: a click on a text opens the walk with
// its string; the string typed there replaces the text on the page as one
// undo step.
TEST_F(DrawingCommandsFixture, AlterCharacterStringChangesThePickedTextAndUndoBringsItBack)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    // Put straight into the page's list instead of being drawn with a tool. The list holds the
    // pointer from then on, and the test does not delete it.
    auto* text = new CText;
    text->SetText(L"PUMP");
    text->SetPoint(CDoublePoint(800, 600));
    text->m_dHeight = 60;
    text->m_nPosiH = 0;
    text->m_nPosiV = 1;
    page->m_pList->AddTail(text);
    view->Invalidate();
    KvPumpPendingMessages();
    // Looks the text up by what it reads now, not by the pointer made above, so the checks hold
    // whether the command edits the object or puts a new one in its place. The first match is
    // returned, or null if there is none.
    auto textReading = [&](const wchar_t* reading) -> CText* {
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (t != nullptr && CString(t->m_Text) == reading)
                return t;
        }
        return nullptr;
    };

    view->SendMessage(WM_COMMAND, 33063, 0);
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    ASSERT_EQ(CPDFuncManager::GetFuncKind(), 5);
    CScriptedUser user;
    CString shown, caption;
    // The script is set before the click because the dialog runs while the click is being handled.
    // It reads the field first, since SetText then overwrites the string the walk opened with.
    user.OnDialog(279, [&](CDialogDriver& d) {
        shown = d.Text(1134);
        caption = d.Caption();
        d.SetText(1134, L"PUMP 2");
        d.Click(IDOK);
    });
    // A click right after the page became active belongs to the activation.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    // The click lands 10 units to the right of the text's origin at (800,600). Drawing coordinates
    // are turned into device ones first and then corrected for the view's scrolling, as the mouse
    // works in client coordinates.
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(810, 600))));
    KvPumpPendingMessages();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{279u});
    EXPECT_EQ(shown, CString(L"PUMP"));
    CString name;
    name.LoadString(24293);
    // Without this, a missing string and an empty caption would compare equal and the next check
    // would pass.
    EXPECT_FALSE(name.IsEmpty()) << "the program's own strings hold the command's name";
    EXPECT_EQ(caption, name);
    CText* changed = textReading(L"PUMP 2");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(textReading(L"PUMP"), nullptr);
    // The text stays at its own origin of 800 and does not move to the clicked 810.
    EXPECT_NEAR(changed->m_ptOrigin.x, 800, 1e-9);

    // A single undo has to bring the old string back and remove the new one, so the change may not
    // be split over several steps.
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    KvPumpPendingMessages();
    EXPECT_NE(textReading(L"PUMP"), nullptr);
    EXPECT_EQ(textReading(L"PUMP 2"), nullptr);
}

namespace {

// Stands in for the main window while a test reads the tools' prompts.
class CPromptCatcher : public CWnd {
public:
    // Creates a window without WS_VISIBLE, so nothing appears on screen, and registers it as the
    // command main window. Prompts sent there arrive in WindowProc for as long as this object
    // lives.
    CPromptCatcher()
    {
        CreateEx(0, L"AfxWnd", L"prompts", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr);
        KvSetCommandMainWindow(this);
    }
    // Unregistered before the window is destroyed, so that no prompt is sent to a window that is
    // gone.
    ~CPromptCatcher() override
    {
        KvSetCommandMainWindow(nullptr);
        DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        // The text is copied at once, because the pointer in the message belongs to the sender. A
        // null pointer is recorded as an empty prompt; messages other than this one go on to CWnd.
        if (message == FM_STATUS_TEXT) {
            prompts.emplace_back(l != 0 ? reinterpret_cast<const wchar_t*>(l) : L"");
            return 0;
        }
        return CWnd::WindowProc(message, w, l);
    }
    std::vector<CString> prompts;
};

// "[ name ] step" with both parts present.
bool PromptIsWhole(const CString& prompt)
{
    // For "[ A ] B" the closing part is found at 3 and the step starts at 6, inside the length of
    // 7. An empty name puts it at 2 and fails, "[ A ] " has length 6 and no step, and a prompt
    // without the bracket gives -1.
    const int close = prompt.Find(L" ] ");
    return prompt.GetLength() > 4 && prompt.Left(2) == CString(L"[ ") && close > 2 &&
           close + 3 < prompt.GetLength();
}

} // namespace

// Every command of the Commands menu names itself and its first step in
// KVPTR's own strings, and a dialog it opens at once has its template here.
TEST_F(DrawingCommandsFixture, EveryCommandsMenuCommandShowsItsNameAndStep)
{
    const HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
    ASSERT_NE(menu, nullptr);
    std::set<UINT> ids;
    CollectIds(menu, ids);
    ::DestroyMenu(menu);
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CPromptCatcher catcher;
    CScriptedUser user;
    int prompted = 0;
    for (UINT id : ids) {
        // Leaves out separators, which have id 0, the range from 0xF000 up that Windows uses for
        // system commands, and Save, which is no drawing command.
        if (id == 0 || id >= 0xF000 || id == ID_FILE_SAVE)
            continue;
        catcher.prompts.clear();
        // The list of unscripted dialogs grows over the whole loop, so its size before the command
        // marks where this command's own dialogs begin.
        const size_t dialogsBefore = user.UnscriptedDialogs().size();
        view->SendMessage(WM_COMMAND, id, 0);
        KvPumpPendingMessages();
        for (const CString& p : catcher.prompts) {
            ++prompted;
            EXPECT_TRUE(PromptIsWhole(p)) << "command " << id << ": \"" << CStringA(p).GetString() << "\"";
        }
        for (size_t i = dialogsBefore; i < user.UnscriptedDialogs().size(); ++i) {
            const UINT dialog = user.UnscriptedDialogs()[i];
            // The rated-capacity library opens its own module's template.
            kvrc::Dialog found;
            EXPECT_TRUE(KvFindDialogResource(AfxGetResourceHandle(), dialog, found) ||
                        KvFindDialogResource(KvModuleHandle(L"Capacity"), dialog, found))
                << "command " << id << " opens template " << dialog;
        }
        // Escape lets go of what the command started, so that the next one does not begin in the
        // middle of it.
        view->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        KvPumpPendingMessages();
    }
    // A command that shows no prompt passes the loop unnoticed. This count keeps the test from
    // succeeding when the catcher receives little or nothing.
    EXPECT_GT(prompted, 30);
}

// Commands > Horizontal Writing: the prompt shows, a click asks the string
// in Input String, and the typed string lands on the page at the click;
// Cancel places nothing.
TEST_F(DrawingCommandsFixture, HorizontalWritingAsksInInputStringAndPlacesTheText)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    // Returns every match instead of the first, so that the test can tell one placed text from
    // two.
    auto textsReading = [&](const wchar_t* reading) {
        std::vector<CText*> found;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (t != nullptr && CString(t->m_Text) == reading)
                found.push_back(t);
        }
        return found;
    };
    // Has to exist before the command is sent, since the prompt is shown while the command is
    // handled.
    CPromptCatcher catcher;
    view->SendMessage(WM_COMMAND, 33059, 0);
    ASSERT_EQ(CPDFuncManager::GetFuncType(), 4);
    // back() on an empty vector is undefined, so the test must end here if no prompt came.
    ASSERT_FALSE(catcher.prompts.empty());
    CString name, step;
    name.LoadString(24026);
    step.LoadString(24027);
    ASSERT_FALSE(name.IsEmpty());
    ASSERT_FALSE(step.IsEmpty());
    EXPECT_EQ(catcher.prompts.back(), L"[ " + name + L" ] " + step);

    CScriptedUser user;
    CString caption;
    // Two answers are lined up for the same dialog and used in order: the first click types VALVE
    // and presses OK, the second gets Cancel. Swapping the two registrations would swap the
    // outcome of the clicks.
    user.OnDialog(620, [&](CDialogDriver& d) {
        caption = d.Caption();
        d.SetText(2183, L"VALVE");
        d.Click(IDOK);
    });
    user.AnswerDialog(620, IDCANCEL);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(900, 700))));
    KvPumpPendingMessages();
    EXPECT_FALSE(caption.IsEmpty());
    const auto placed = textsReading(L"VALVE");
    ASSERT_EQ(placed.size(), 1u);
    // The click passes through whole pixels, so the origin matches the wanted point only to within
    // 2 units.
    EXPECT_NEAR(placed[0]->m_ptOrigin.x, 900, 2);
    EXPECT_NEAR(placed[0]->m_ptOrigin.y, 700, 2);

    // Closing the dialog makes the page active again, so the same pause is needed before the
    // second click.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1200, 700))));
    KvPumpPendingMessages();
    // Both clicks opened the dialog, yet there is still one VALVE on the page: the cancelled click
    // placed nothing.
    EXPECT_EQ((std::vector<UINT>{620u, 620u}), user.DialogsRun());
    EXPECT_EQ(textsReading(L"VALVE").size(), 1u);
}

// Commands > Function > Create Table: the table written in Create Table goes
// to the paste, and the click places it on the page with its texts.
TEST_F(DrawingCommandsFixture, CreateTablePlacesTheTableWhereTheUserClicks)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto textsReading = [&](const wchar_t* reading) {
        int n = 0;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
            auto* t = dynamic_cast<CText*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (t != nullptr && CString(t->m_Text) == reading)
                ++n;
        }
        return n;
    };
    // The list of dialogs is compared exactly after the command, so the setting that turns one off
    // is written first.
    app.WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    // The clipboard is shared by the whole program. It starts empty so that what gets placed comes
    // from this table alone.
    KvEmptyViewClipboard();
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        // The cell is written through the dialog object itself, which works only while the dialog
        // is running, and so inside this script.
        static_cast<CTableDataSetDialog*>(d.Dialog())->m_grid.SetItemText(3, 1, L"Valve");
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, 33885, 0);
    KvPumpPendingMessages();
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{CTableDataSetDialog::IDD});
    // Interrupt type 5 is the paste. Without it the click below would go to another tool and place
    // no table.
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5) << "the table is being placed";
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(900, 1500)));
    // What is being pasted follows the mouse, so the pointer is brought to the spot before the
    // button goes down there.
    mouse.Move(at);
    mouse.Click(at);
    KvPumpPendingMessages();
    EXPECT_EQ(textsReading(L"Valve"), 1);
    // The current tools are static state of CPDFuncManager, so the paste is ended here and not
    // left over for a later test.
    CPDFuncManager::EndInterruptTool();
    KvEmptyViewClipboard();
}

// Commands > Function > Clip: a plain clip cuts the page's line and takes the
// inside away; with "Take in the clipped data to the copy buffer", "Copy
// data without clipping" and "Paste just after" the page keeps its lines and
// the clipped part follows the mouse to the click.
TEST_F(DrawingCommandsFixture, ClipCutsTheLineAndPasteJustAfterPlacesTheClippedPart)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    // Placed as a read page holds them: each knows its place in the list.
    auto* pen = new CMovePen(CDoublePoint(400, 1200));
    // AddTail returns the new position, which the entity keeps as its own place. The line also
    // needs m_pStart, because it stores only its end: the pen supplies the start, giving a line
    // from (400,1200) to (1400,1200).
    pen->m_Pos = page->m_pList->AddTail(pen);
    auto* line = new CLine(CDoublePoint(1400, 1200));
    line->m_pStart = pen;
    line->m_Pos = page->m_pList->AddTail(line);
    view->Invalidate();
    KvPumpPendingMessages();
    auto lines = [&] {
        int n = 0;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            n += dynamic_cast<CLine*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr ? 1 : 0;
        return n;
    };
    // The settings are global to the program. They are copied here and put back at the end, and
    // the default values in between make the first clip independent of what was set before.
    const CProgramSettings::Cutoff saved = TheProgramSettings().cutoff;
    TheProgramSettings().cutoff = CProgramSettings::Cutoff();
    KvEmptyViewClipboard();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    auto clickAt = [&](CDoublePoint p) {
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
        mouse.Move(at);
        mouse.Click(at);
        KvPumpPendingMessages();
    };

    view->SendMessage(WM_COMMAND, 33353, 0);
    KvPumpPendingMessages();
    // The two clicks span x 700 to 1000 and y 1000 to 1400 across the line at y 1200. What lies
    // inside goes, which leaves 400 to 700 and 1000 to 1400.
    clickAt(CDoublePoint(700, 1000));
    clickAt(CDoublePoint(1000, 1400));
    EXPECT_EQ(lines(), 2) << "the line is cut in two";
    // The original object is no longer in the list. Find compares just the pointer value, so it
    // does not matter whether the line has been deleted.
    EXPECT_EQ(page->m_pList->Find(line), nullptr);

    // No new command is sent: the clipping tool is still selected and takes up the changed
    // settings with the next box.
    TheProgramSettings().cutoff.copy = 1;
    TheProgramSettings().cutoff.restore = 1;
    TheProgramSettings().cutoff.paste = 1;
    // This box covers x 300 to 600 and so catches 400 to 600 of the left piece. That part goes to
    // the clipboard while both lines stay whole on the page.
    clickAt(CDoublePoint(300, 1000));
    clickAt(CDoublePoint(600, 1400));
    EXPECT_EQ(lines(), 2) << "the page keeps its lines";
    EXPECT_FALSE(TheViewClipboard().list.IsEmpty());
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 5) << "the paste follows the clipping";
    // This click belongs to the paste and not to a third clipping box, so it adds one line to the
    // two already there.
    clickAt(CDoublePoint(900, 600));
    EXPECT_EQ(lines(), 3) << "the clipped part is placed once";

    // The paste is ended before its clipboard is emptied, so that no running paste is left without
    // its data.
    CPDFuncManager::EndInterruptTool();
    KvEmptyViewClipboard();
    TheProgramSettings().cutoff = saved;
}

// Commands > Function > Option Area Setting: the box spanned by two clicks
// asks the area's values in Option Area Setting, and OK places the area.
TEST_F(DrawingCommandsFixture, OptionAreaSettingAsksTheAreaAndPlacesIt)
{
    const CString path = batch_test::MakeDrawing(folder, "Plant.PDN", {false});
    CLentraxView* view = Open(path);
    ASSERT_NE(view, nullptr);
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    auto areas = [&] {
        std::vector<COption*> found;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
            if (auto* o = dynamic_cast<COption*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
                found.push_back(o);
        return found;
    };
    CScriptedUser user;
    // Set before the clicks, since the dialog opens while the second one is handled and has to
    // find its answer ready.
    user.OnDialog(COptionDialog::IDD, [](CDialogDriver& d) {
        d.SetText(2073, L"OP7");
        d.Click(IDOK);
    });
    view->SendMessage(WM_COMMAND, 33628, 0);
    KvPumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    CScriptedMouse mouse(view);
    // The second corner lies to the left of the first, with a smaller y as well, so that the
    // stored area shows whether its corners were sorted.
    for (const CDoublePoint& p : {CDoublePoint(1200, 1400), CDoublePoint(600, 900)}) {
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(p));
        mouse.Move(at);
        mouse.Click(at);
        KvPumpPendingMessages();
    }
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{COptionDialog::IDD});
    const std::vector<COption*> placed = areas();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(CString(placed[0]->m_strName), CString(L"OP7"));
    // Kept in the order of the clicks.
    EXPECT_GT(placed[0]->m_rcArea.x1, placed[0]->m_rcArea.x2);
}
