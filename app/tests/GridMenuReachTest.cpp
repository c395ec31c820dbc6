// The context menus of the program's grids and small windows, in both
// languages: each grid is
// opened the way the user opens it, right-clicked with the mouse on a row
// number, a column heading and a cell, with nothing selected and with whole
// rows selected; each menu shown has its items, each item its text and a
// handler in the window that owns the menu, greyed as that window's rules
// say. The items a window offers and does nothing with are named per window.
// The map window's and the symbol bar cells' menus are walked the same way.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditCommentCoilDlg.h"
#include "circuit/EditCommentDlg.h"
#include "circuit/EditDictionaryDlg.h"
#include "devices/WireInfoExport.h"
#include "document/DocumentAppState.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorListDialog.h"
#include "devices/connectors/ConnectorSpecDlg.h"
#include "exchange/CollectiveChangeSymbolNbDialog.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "tools/TableDataSetDialog.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"
#include "view/MapWindow.h"
#include "view/ViewClipboard.h"
#include "view/ViewInputMessages.h"

#include <set>
#include <string>
#include <vector>

namespace {

// One grid menu: its commands in order, which are grey with nothing selected
// and with whole rows selected (paste, undo and redo aside: they follow the
// grid), and the commands the window offers without an action.
struct KvGridMenuRule {
    std::vector<UINT> items;  // empty: no menu opens there
    std::set<UINT> greyNone;
    std::set<UINT> greyRows;
    std::set<UINT> noAction;
    UINT paste = 0, undo = 0, redo = 0;
};

struct KvGridMenuWalk {
    const char* window;
    CPoint rowCell{1, 0}, columnCell{0, 1}, dataCell{1, 1};  // (row, column) of each right-click
    KvGridMenuRule rules[3];
};

// The grid's row of table 454 as the comment table and the connector
// windows have it.
constexpr UINT kCut = 57635, kCopy = 57634, kPaste = 57637, kDelete = 32918, kUndo = 57643, kRedo = 57644;
constexpr UINT kInsertLine = 33421, kDeleteLine = 33405, kAscending = 33410, kDescending = 33411;
constexpr UINT kSearchReplace = 33507, kCheckOverlap = 33510;
constexpr UINT kGridCut = 33446, kGridCopy = 33449, kGridPaste = 33450, kGridDelete = 33451, kGridUndo = 33447,
               kGridRedo = 33448, kGridInsert = 33452, kGridDeleteLine = 33453;

const KvGridMenuRule kCellMenu454{{kUndo, kRedo, kCut, kCopy, kPaste, kDelete},
                                  {kCut, kCopy, kPaste, kDelete}, {}, {}, kPaste, kUndo, kRedo};
const KvGridMenuRule kCellMenu474{{kGridUndo, kGridRedo, kGridCut, kGridCopy, kGridPaste, kGridDelete},
                                  {kGridCut, kGridCopy, kGridPaste, kGridDelete}, {}, {}, kGridPaste, kGridUndo, kGridRedo};
const KvGridMenuRule kRowMenu474{{kGridCut, kGridCopy, kGridPaste, kGridInsert, kGridDeleteLine},
                                 {kGridCut, kGridCopy, kGridPaste, kGridDeleteLine}, {}, {}, kGridPaste};
const KvGridMenuRule kColumnMenu474{{kAscending, kDescending}, {}, {}, {}};

std::string Utf8(const CString& s) { return WideToUtf8(s.GetString()); }

// The commands a window's own message map answers.
bool Answers(const CCmdTarget* target, UINT id)
{
    for (const AFX_MSGMAP* map = target->GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
            if (e->nMessage == WM_COMMAND && e->nCode == CN_COMMAND && id >= e->nID && id <= e->nLastID)
                return true;
    return false;
}

// Right-clicks the grid at (row, column) and reads the menu shown.
bool RightClickMenu(CScriptedUser& user, CGridCtrlBase& grid, CPoint cell, CScriptedUser::ShownPopupMenu& shown)
{
    CRect r;
    if (!grid.GetCellRect(cell.x, cell.y, &r))
        return false;
    user.ClearPopupMenus();
    user.QueuePopupMenuChoice(0);
    CScriptedMouse mouse(&grid);
    mouse.Move(r.CenterPoint());
    mouse.Down(r.CenterPoint(), MK_RBUTTON);
    mouse.Up(r.CenterPoint(), MK_RBUTTON);
    CScriptedUser::Pump();
    if (user.PopupMenus().empty()) {
        // Nothing took the queued answer: a menu of our own takes it.
        CMenu spare;
        if (spare.CreatePopupMenu() && spare.AppendMenu(MF_STRING, 1, L"-"))
            spare.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &grid);
        return false;
    }
    shown = user.PopupMenus().back();
    return true;
}

void Walk(CScriptedUser& user, CGridCtrlBase& grid, const KvGridMenuWalk& walk)
{
    const CPoint cells[3] = {walk.rowCell, walk.columnCell, walk.dataCell};
    const char* names[3] = {"row number", "column heading", "cell"};
    for (int which = 0; which < 3; ++which) {
        const KvGridMenuRule& rule = walk.rules[which];
        for (int state = 0; state < 2; ++state) {
            SCOPED_TRACE(testing::Message() << walk.window << ", " << names[which] << " menu, "
                                            << (state == 0 ? "nothing selected" : "whole rows selected"));
            const int row = cells[which].x > 0 ? cells[which].x : grid.GetFixedRowCount();
            if (state == 0)
                grid.SetSelectedRange(-1, -1, -1, -1);
            else
                grid.SetSelectedRange(row, grid.GetFixedColumnCount(), row, grid.GetColumnCount() - 1);
            CScriptedUser::ShownPopupMenu shown;
            const bool opened = RightClickMenu(user, grid, cells[which], shown);
            if (rule.items.empty()) {
                EXPECT_FALSE(opened) << "no menu opens here";
                continue;
            }
            ASSERT_TRUE(opened);
            CWnd* owner = CWnd::FromHandlePermanent(shown.owner);
            ASSERT_NE(owner, nullptr);
            std::vector<UINT> ids;
            std::set<UINT> grey;
            for (const auto& item : shown.items) {
                if (item.id == 0)
                    continue;
                ids.push_back(item.id);
                EXPECT_FALSE(item.text.IsEmpty()) << item.id;
                if (item.grey)
                    grey.insert(item.id);
                if (rule.noAction.count(item.id) == 0) {
                    EXPECT_TRUE(Answers(owner, item.id)) << Utf8(item.text) << " (" << item.id << ") has no handler";
                }
            }
            EXPECT_EQ(ids, rule.items);
            // The rules by the selection as the grid has it now (a press may select).
            const int shape = grid.GetSelectionShape();
            EXPECT_TRUE(shape == 0 || shape == 3) << shape;
            std::set<UINT> expected = shape == 3 ? rule.greyRows : rule.greyNone;
            if (rule.paste != 0 && !grid.CanPaste())
                expected.insert(rule.paste);
            if (rule.undo != 0 && !grid.CanUndo())
                expected.insert(rule.undo);
            if (rule.redo != 0 && !grid.CanRedo())
                expected.insert(rule.redo);
            EXPECT_EQ(grey, expected);
        }
    }
    grid.SetSelectedRange(-1, -1, -1, -1);
}

class AppGridMenuReach : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
    void TearDown() override
    {
        StopProgram();
        FreeCommentDictionary();
        KvEmptyViewClipboard();
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppGridMenuReach);

// Create Table (Edit > Create Table): the row-number menu only, from the
// first data row; the right press selects the row. The window acts on Copy,
// Insert Line and Delete Line; Cut and Paste it offers and leaves alone.
TEST_P(AppGridMenuReach, CreateTable)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "table.pdn")));
    program->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    bool ran = false;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        KvGridMenuWalk walk{"Create Table"};
        walk.rowCell = CPoint(2, 0);
        walk.rules[0] = {{kCut, kCopy, kPaste, kInsertLine, kDeleteLine}, {}, {}, {kCut, kPaste}, kPaste};
        Walk(user, dlg->m_grid, walk);
        // The heading and text-origin rows have no menu.
        CScriptedUser::ShownPopupMenu shown;
        EXPECT_FALSE(RightClickMenu(user, dlg->m_grid, CPoint(1, 0), shown));
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_VIEW_CREATE_TABLE));
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
}

// Edit Main/Sub Comment Dictionary: menu 474.
TEST_P(AppGridMenuReach, CommentDictionary)
{
    ASSERT_TRUE(StartProgram());
    bool ran = false;
    user.OnDialog(CEditDictionary::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* editor = static_cast<CEditDictionary*>(d.Dialog());
        editor->m_grid.SetItemText(1, 1, L"Pump");
        editor->EnsureNewEntryRow();
        Walk(user, editor->m_grid, {"Comment dictionary", {1, 0}, {0, 1}, {1, 1}, {kRowMenu474, kColumnMenu474, kCellMenu474}});
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33422, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
}

// Edit Comment: the table page's three menus of 454.
TEST_P(AppGridMenuReach, CommentTable)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "comments.pdn")));
    bool ran = false;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* page = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(page, nullptr);
        KvGridMenuWalk walk{"Comment table"};
        walk.rules[0] = {{kCut, kCopy, kPaste, kInsertLine, kDeleteLine},
                         {kCut, kCopy, kPaste, kInsertLine, kDeleteLine}, {}, {}, kPaste};
        walk.rules[1] = {{kAscending, kDescending, kSearchReplace, kCheckOverlap}, {}, {}, {}};
        walk.rules[2] = kCellMenu454;
        Walk(user, page->m_grid, walk);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, 33294, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
}

// Create Connector List and its connector-type window: 454, with the
// items the list window offers and leaves without action.
TEST_P(AppGridMenuReach, ConnectorListAndConnectorTypes)
{
    const CString drawing = KvMakeThreePageRoadDrawing(dir, "panel.pdn");
    {
        CObList list;
        auto* c = new CConnector;
        c->m_strName = L"CN1";
        c->m_nPinCount = 1;
        auto* pin = new CPin_Wire;
        pin->m_nNumber = 1;
        pin->m_strMark = L"1";
        pin->m_strWireNo = L"W1";
        c->m_Pins.AddTail(pin);
        list.AddTail(c);
        const std::string bytes = EncodeConnectorList(list);
        FreeConnectorRecords<CConnector>(list);
        ASSERT_TRUE(KvWriteFileAtomic(dir.Native("panel.CP3"), bytes.data(), bytes.size()));
    }
    ASSERT_TRUE(StartProgram(drawing));
    Frame()->SendMessage(WM_COMMAND, 33464, 0);
    CScriptedUser::Pump();
    auto* dialog = dynamic_cast<CConnectorListDialog*>(Frame()->GetToolDialog(CMainFrame::kConnectorList));
    ASSERT_NE(dialog, nullptr);
    ASSERT_GE(dialog->m_Grid.GetRowCount(), 2);
    KvGridMenuWalk list{"Connector list"};
    list.rules[0] = {{kCut, kCopy, kPaste, kInsertLine, kDeleteLine},
                     {kCut, kCopy, kPaste, kDeleteLine}, {kInsertLine, kDeleteLine}, {kInsertLine, kDeleteLine}, kPaste};
    list.rules[1] = {{kAscending, kDescending, kSearchReplace, kCheckOverlap}, {}, {}, {kSearchReplace, kCheckOverlap}};
    list.rules[2] = kCellMenu454;
    Walk(user, dialog->m_Grid, list);

    bool ran = false;
    user.OnDialog(532, [&](CDialogDriver& d) {
        ran = true;
        auto* spec = static_cast<CConnectorSpecDlg*>(d.Dialog());
        KvGridMenuWalk walk{"Connector types"};
        walk.rules[0] = {{kCut, kCopy, kPaste, kInsertLine, kDeleteLine}, {kCut, kCopy, kPaste, kDeleteLine}, {}, {}, kPaste};
        walk.rules[1] = {{kAscending, kDescending, kSearchReplace, kCheckOverlap}, {kSearchReplace}, {kSearchReplace},
                         {kSearchReplace}};
        walk.rules[2] = kCellMenu454;
        Walk(user, spec->m_Grid, walk);
        d.Click(IDCANCEL);
    });
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CConnectorListDialog::IDC_REGISTER_SPEC, BN_CLICKED),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(CConnectorListDialog::IDC_REGISTER_SPEC)->GetSafeHwnd()));
    EXPECT_TRUE(ran);
}

// Convert Cable Info. into CSV: menu 474.
TEST_P(AppGridMenuReach, CableInformation)
{
    const CString drawing = KvRoadWiredDrawing(dir, "wires.pdn");
    KvRoadUseWiredLibrary(dir);
    ASSERT_TRUE(StartProgram(drawing));
    KvRoadUseWiredLibrary(dir);
    bool ran = false;
    user.QueueFileDialogAnswer(dir.File("cables.txt"));
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(CExpCsvWireInfoDialog::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* dlg = static_cast<CExpCsvWireInfoDialog*>(d.Dialog());
        CScriptedUser::Pump();  // the rows come once the window is shown
        Walk(user, dlg->Grid(), {"Cable information", {1, 0}, {0, 1}, {1, 1}, {kRowMenu474, kColumnMenu474, kCellMenu474}});
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33621, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
}

// Batch Alteration for Symbol Number: the "Line menu" on the row numbers
// only; Insert Line puts an empty row before the row clicked, Delete the
// selected line takes whole selected rows and keeps the input row.
TEST_P(AppGridMenuReach, SymbolNumberPairs)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "symbols.pdn")));
    bool ran = false;
    user.OnDialog(IDD_COLLECTIVE_CHANGE_SYMBOL_NB, [&](CDialogDriver& d) {
        ran = true;
        auto* dlg = static_cast<CCollectiveChangeSymbolNbDialog*>(d.Dialog());
        dlg->SetPairs({{L"1", L"2"}, {L"3", L"4"}});
        ASSERT_EQ(dlg->m_Grid.GetRowCount(), 4);
        KvGridMenuWalk walk{"Symbol number pairs"};
        walk.rules[0] = {{kInsertLine, kDeleteLine}, {kDeleteLine}, {}, {}};
        Walk(user, dlg->m_Grid, walk);

        // Insert Line before row 2, chosen from the menu.
        CRect r;
        ASSERT_TRUE(dlg->m_Grid.GetCellRect(2, 0, &r));
        CScriptedMouse mouse(&dlg->m_Grid);
        user.QueuePopupMenuChoice(kInsertLine);
        mouse.Down(r.CenterPoint(), MK_RBUTTON);
        mouse.Up(r.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();
        ASSERT_EQ(dlg->m_Grid.GetRowCount(), 5);
        EXPECT_EQ(dlg->GetPairs(), (KvSymbolNumberPairs{{L"1", L"2"}, {L"", L""}, {L"3", L"4"}}));
        EXPECT_EQ(dlg->m_Grid.GetItemText(2, 0), L"2");
        // Delete the selected line: rows 1 and 2.
        dlg->m_Grid.SetSelectedRange(1, 1, 2, 2);
        user.QueuePopupMenuChoice(kDeleteLine);
        mouse.Down(r.CenterPoint(), MK_RBUTTON);
        mouse.Up(r.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();
        EXPECT_EQ(dlg->GetPairs(), (KvSymbolNumberPairs{{L"3", L"4"}}));
        // Delete every row: the input row stays.
        dlg->m_Grid.SetSelectedRange(1, 1, dlg->m_Grid.GetRowCount() - 1, 2);
        user.QueuePopupMenuChoice(kDeleteLine);
        mouse.Down(r.CenterPoint(), MK_RBUTTON);
        mouse.Up(r.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();
        EXPECT_EQ(dlg->m_Grid.GetRowCount(), 2);
        EXPECT_TRUE(dlg->GetPairs().empty());
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, 33575, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
}

// The map window: a right-click offers Close, answered by the frame, which
// closes the window.
TEST_P(AppGridMenuReach, MapWindow)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "map.pdn")));
    Frame()->SendMessage(WM_COMMAND, ID_TOOL_MAP_WINDOW, 0);
    CScriptedUser::Pump();
    HWND map = nullptr;
    for (HWND h = ::GetWindow(Frame()->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (dynamic_cast<CSkyDialog*>(CWnd::FromHandlePermanent(h)) != nullptr)
            map = h;
    ASSERT_NE(map, nullptr);
    user.ClearPopupMenus();
    user.QueuePopupMenuChoice(33519);
    CScriptedMouse mouse(map);
    mouse.Down(CPoint(10, 10), MK_RBUTTON);
    mouse.Up(CPoint(10, 10), MK_RBUTTON);
    CScriptedUser::Pump();
    ASSERT_EQ(user.PopupMenus().size(), 1u);
    const auto& shown = user.PopupMenus().back();
    ASSERT_EQ(shown.items.size(), 1u);
    EXPECT_EQ(shown.items[0].id, 33519u);
    EXPECT_FALSE(shown.items[0].text.IsEmpty());
    EXPECT_FALSE(shown.items[0].grey);
    EXPECT_EQ(shown.owner, Frame()->GetSafeHwnd());
    EXPECT_TRUE(Answers(Frame(), 33519));
    EXPECT_FALSE(::IsWindow(map)) << "Close closed it";
}

// A symbol bar cell, for a user with the library-editing permission:
// "Register limited range list" always, "Delete" grey on an empty cell;
// both answered by the cell.
TEST_P(AppGridMenuReach, SymbolBarCell)
{
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "bar.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    ASSERT_TRUE(StartProgram(files.drawing));
    const int permission = TheDocumentAppState().libraryEditPermission;
    TheDocumentAppState().libraryEditPermission = 1;
    CSymbolBar& bar = Frame()->Bars()->m_wndSymbolBar;
    ASSERT_GT(bar.GetVisibleCount(), 1);
    for (int index : {0, bar.GetVisibleCount() - 1}) {
        CSymbolBarCell* cell = bar.GetCell(index);
        ASSERT_NE(cell, nullptr);
        SCOPED_TRACE(testing::Message() << "cell of symbol " << cell->m_nSymbolNo);
        const bool exists = bar.HasSymbol(cell->m_nSymbolNo) != FALSE;
        CRect r;
        cell->GetWindowRect(&r);
        user.ClearPopupMenus();
        user.QueuePopupMenuChoice(0);
        cell->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(cell->GetSafeHwnd()),
                          MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        CScriptedUser::Pump();
        ASSERT_EQ(user.PopupMenus().size(), 1u);
        const auto& shown = user.PopupMenus().back();
        ASSERT_EQ(shown.items.size(), 2u);
        EXPECT_EQ(shown.items[0].id, 33909u);
        EXPECT_FALSE(shown.items[0].grey);
        EXPECT_EQ(shown.items[1].id, 33110u);
        EXPECT_EQ(shown.items[1].grey, !exists);
        CWnd* owner = CWnd::FromHandlePermanent(shown.owner);
        ASSERT_NE(owner, nullptr);
        for (const auto& item : shown.items) {
            EXPECT_FALSE(item.text.IsEmpty());
            EXPECT_TRUE(Answers(owner, item.id)) << item.id;
        }
    }
    // Without the permission the cells have no menu.
    TheDocumentAppState().libraryEditPermission = 0;
    user.ClearPopupMenus();
    bar.GetCell(0)->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(1, 1));
    EXPECT_TRUE(user.PopupMenus().empty());
    TheDocumentAppState().libraryEditPermission = permission;
}
