// The road of the comment editor: Edit > Edit Comment on an open drawing
// shows its coils in the General Relay table, lists repeated device and
// function codes instead of developing them, hands a compound development
// to the drawing once, and writes the table beside the drawing; Edit >
// Edit Main/Sub Comment Dictionary edits the dictionary file.
#include "app/FrameLinks.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CommentDevelopDialogs.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditCommentDlg.h"
#include "circuit/EditDictionaryDlg.h"
#include "controls/ComboBoxAc.h"
#include "controls/GridCtrl.h"
#include "controls/GridCtrlBase.h"
#include "controls/ResizingDialog.h"
#include "exchange/CheckOverlapDialog.h"
#include "exchange/TextSearchReplaceDialog.h"
#include "document/LentraxDoc.h"
#include "files/SideFiles.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Menu.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr UINT ID_ROAD_EDIT_COMMENT = 33294;
constexpr UINT ID_ROAD_EDIT_DICTIONARY = 33422;

// Two coils with their PLC addresses on page 1, past any program that holds
// the file shared.
void AddCoils(const CString& path, const std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>>& coils)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CEntityList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT count = 0;
    CPageInfo info;
    ASSERT_EQ(raw.OpenedZbnDataRead(file, &header, 1, count, &info), 1);
    double x = 500;
    for (const auto& [name, address, comment] : coils) {
        auto* coil = new CSymbol;
        coil->m_ptOrigin = CDoublePoint(x, 500);
        x += 300;
        coil->m_nSymNo = 1;
        coil->m_AttList.AddTail(new CSymAttText(L"*cs", name));
        coil->m_AttList.AddTail(new CSymAttText(L"*fw", address));
        coil->m_AttList.AddTail(new CSymAttText(L"*GC", comment));
        list.AddTail(coil);
    }
    info.pageKind = 1;
    EXPECT_EQ(raw.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Keeps the development requests the frame passes on.
class CRecordingDocumentLink : public CFrameDocumentLink {
public:
    std::vector<std::tuple<int, int, int>> expansions;
    void ExpandComments(CDocument*, int type, int option, int kind) override
    {
        expansions.emplace_back(type, option, kind);
    }
};

// The window's picture with its size grip as it is and with the grip shown;
// the grip is put back as it was.
struct GripPictures {
    std::vector<COLORREF> asIs, shown;
    int width = 0, height = 0;
};
GripPictures PicturesAroundTheGrip(CWnd* window)
{
    GripPictures p;
    CWnd* grip = window->GetDlgItem(CResizingDialog::kGripId);
    if (grip == nullptr)
        return p;
    const BOOL wasVisible = grip->IsWindowVisible();
    KvScriptedWindowPixels(window->GetSafeHwnd(), p.asIs, p.width, p.height);
    grip->ShowWindow(SW_SHOW);
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    int w = 0, h = 0;
    KvScriptedWindowPixels(window->GetSafeHwnd(), p.shown, w, h);
    grip->ShowWindow(wasVisible ? SW_SHOW : SW_HIDE);
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return p;
}

class AppRoadCommentEditor : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;
    CRecordingDocumentLink recorder;
    CFrameDocumentLink* programLink = nullptr;

    bool Start(const CString& drawing)
    {
        program = std::make_unique<CLentraxApp>();
        program->m_lpCmdLine = wcsdup(drawing.IsEmpty() ? CString() : CString(L"\"") + drawing + L"\"");
        if (!program->InitInstance())
            return false;
        CScriptedUser::Pump();
        programLink = &KvFrameDocumentLink();
        KvSetFrameDocumentLink(&recorder);
        return true;
    }
    void TearDown() override
    {
        if (programLink != nullptr)
            KvSetFrameDocumentLink(programLink);
        StopProgram();
        FreeCommentDictionary();
        KvRoadProgramTest::TearDown();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommentEditor);

TEST_P(AppRoadCommentEditor, EditCommentListsTheCoilsDevelopsOnceAndWritesTheTable)
{
    path = KvMakeThreePageRoadDrawing(dir, "comments.pdn");
    AddCoils(path, {{L"K1", L"X001", L"pump"}, {L"K2", L"X002", L"fan"}});
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_EDIT_COMMENT));

    bool ran = false;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        ran = true;
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CString caption;
        window->GetWindowText(caption);
        EXPECT_NE(caption.Find(L"comments.pdn"), -1);
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        ASSERT_EQ(general->DataRowCount(), 2);
        EXPECT_EQ(general->m_grid.GetItemText(1, 2), L"K1");
        EXPECT_EQ(general->m_grid.GetItemText(1, 4), L"pump");
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(window->GetSafeHwnd(), (std::string(folder) + "/road-comment-editor-" +
                                                            (GetParam() == 2 ? "en" : "ja") + ".png").c_str());

        // Neither the window nor its pages show a size grip: their corner
        // shows what lies beneath, and only a grip shown on purpose paints
        // there (in the bottom-right corner, where it would stand).
        for (CWnd* w : {static_cast<CWnd*>(window), static_cast<CWnd*>(general)}) {
            CWnd* grip = w->GetDlgItem(CResizingDialog::kGripId);
            ASSERT_NE(grip, nullptr);
            EXPECT_FALSE(grip->IsWindowVisible());
            const GripPictures p = PicturesAroundTheGrip(w);
            ASSERT_FALSE(p.asIs.empty());
            ASSERT_EQ(p.asIs.size(), p.shown.size());
            int changed = 0, outside = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (p.asIs[static_cast<size_t>(y) * p.width + x] != p.shown[static_cast<size_t>(y) * p.width + x]) {
                        ++changed;
                        if (x < p.width - 32 || y < p.height - 32)
                            ++outside;
                    }
            EXPECT_GT(changed, 0) << "the corner already showed the grip";
            EXPECT_EQ(outside, 0);
        }

        // The same device and function code twice: the repeats are listed
        // and nothing is developed.
        general->m_grid.SetItemText(2, 2, L"K1");
        user.OnDialog(511, [](CDialogDriver& list) { list.Click(IDCANCEL); });
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_COMPOUND_DEVELOP);
        EXPECT_TRUE(recorder.expansions.empty());

        // Compound development of main comments and addresses: the request
        // goes to the drawing twice with the same values.
        general->m_grid.SetItemText(2, 2, L"K2");
        user.OnDialog(CEditCommentExpDialog::IDD, [](CDialogDriver& compound) {
            compound.Click(CEditCommentExpDialog::IDC_ADDRESS);
            compound.Click(IDOK);
        });
        user.AnswerDialog(CExpCommentWarnDialog::IDD, IDOK);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_COMPOUND_DEVELOP);

        // The line break chosen in Develop Comments is what Development
        // Setting shows afterwards.
        user.OnDialog(CExpCommentWarnDialog::IDD, [](CDialogDriver& warn) {
            warn.SetText(CExpCommentWarnDialog::IDC_TURN_BYTES, L"40");
            warn.Click(IDOK);
        });
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_DEVELOP_MAIN);
        user.OnDialog(CExpcomSymnbDlg::IDD, [](CDialogDriver& setting) {
            EXPECT_EQ(setting.Text(CExpcomSymnbDlg::IDC_TURN_BYTES), L"40");
            setting.Click(IDOK);
        });
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_DEVELOP_SETTING);
        EXPECT_EQ(program->GetProfileInt(L"EDITCOMMENT", L"TURNBYTES", 0), 40u);
        general->m_grid.SetItemText(1, 4, L"pump motor");
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran);
    EXPECT_EQ(std::count(user.DialogsRun().begin(), user.DialogsRun().end(), 511u), 1);
    EXPECT_EQ(recorder.expansions, (std::vector<std::tuple<int, int, int>>{{2, 0, 2}, {2, 0, 2}, {2, 0, 0}}));
    // The table was written beside the drawing when the window closed, and
    // the drawing's contact comments follow it.
    CFile ctb;
    ASSERT_TRUE(ctb.Open(SideFilePath(path, L"CTB"), CFile::modeRead | CFile::shareDenyNone));
    std::string bytes(static_cast<size_t>(ctb.GetLength()), '\0');
    ctb.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_NE(bytes.find("X001\tK1\t"), std::string::npos);
    EXPECT_NE(bytes.find("pump motor"), std::string::npos);
    auto* view = dynamic_cast<CLentraxView*>(program->GetActiveView());
    ASSERT_NE(view, nullptr);
    CString comment;
    EXPECT_TRUE(LookupContactComment(*view->GetDocument(), L"X001", comment));
    EXPECT_EQ(comment, L"pump motor");

    // The window keeps its place: moved and closed, it opens there again.
    const CRect placed(40, 50, 740, 570);
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        d.Dialog()->MoveWindow(&placed);
        d.Dialog()->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    const int stored[4] = {static_cast<int>(program->GetProfileInt(L"EDITCOMMENT", L"POSX", -1)),
                           static_cast<int>(program->GetProfileInt(L"EDITCOMMENT", L"POSY", -1)),
                           static_cast<int>(program->GetProfileInt(L"EDITCOMMENT", L"WIDTH", -1)),
                           static_cast<int>(program->GetProfileInt(L"EDITCOMMENT", L"HEIGHT", -1))};
    EXPECT_EQ(CRect(stored[0], stored[1], stored[0] + stored[2], stored[1] + stored[3]), placed);
    CRect reopened;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        d.Dialog()->GetWindowRect(&reopened);
        // A sub comment the Japanese code page cannot keep.
        static_cast<CEditCommentDlg*>(d.Dialog())->Page(CommentTableKind::GeneralRelay)->m_grid.SetItemText(
            2, 5, L"\u00e9t\u00e9");
        d.Dialog()->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(reopened, placed);
    // The grid held a character CP932 cannot keep: the table is UTF-16 now.
    const std::string unicode = KvReadBytes(SideFilePath(path, L"CTB"));
    EXPECT_EQ(unicode.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(unicode.find(std::string("\xE9\0t\0\xE9\0", 6)), std::string::npos);
}

// A column's menu in the table opens Search / Replace Character on that
// column: Search Next finds from the top, Replace changes the hit and moves
// to the next, Replace All counts the cells it changed (case folded).
TEST_P(AppRoadCommentEditor, TheColumnMenuSearchesAndReplacesInTheColumn)
{
    path = KvMakeThreePageRoadDrawing(dir, "replace.pdn");
    AddCoils(path, {{L"K1", L"X001", L"pump"}, {L"K2", L"X002", L"fan"}, {L"K3", L"X003", L"PUMP pump"}});
    ASSERT_TRUE(Start(path));
    using SR = CTextSearchReplaceDialog;
    std::vector<CString> comments;
    CCellID found;
    CString counted;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        ASSERT_EQ(general->DataRowCount(), 3);
        user.OnDialog(IDD_TEXT_SEARCH_REPLACE, [&](CDialogDriver& sr) {
            sr.SetText(SR::IDC_SEARCH, L"pump");
            sr.SetText(SR::IDC_REPLACEMENT, L"tank");
            sr.Click(SR::IDC_FIND_NEXT);
            found = general->m_grid.GetSingleSelectedCell();
            sr.Click(SR::IDC_REPLACE);
            sr.Click(SR::IDC_REPLACE_ALL);
            counted = user.LastMessageBoxText();
            sr.Click(IDCANCEL);
        });
        CRect header;
        ASSERT_TRUE(general->m_grid.GetCellRect(0, 4, &header));
        user.QueuePopupMenuChoice(CEditCommentCoilDlg::ID_SEARCH_REPLACE);
        CScriptedMouse(&general->m_grid).Click(header.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();
        for (int row = 1; row <= 3; ++row)
            comments.push_back(general->m_grid.GetItemText(row, 4));
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(std::count(user.DialogsRun().begin(), user.DialogsRun().end(), UINT(IDD_TEXT_SEARCH_REPLACE)), 1);
    EXPECT_EQ(found, CCellID(1, 4));
    EXPECT_EQ(comments, (std::vector<CString>{L"tank", L"fan", L"tank tank"}));
    EXPECT_EQ(counted, GetParam() == 2 ? CString(L"1 character strings were replaced.") : counted);
    EXPECT_FALSE(counted.IsEmpty());
}

// The table's menus by the mouse: Check Overlap on the main-comment heading
// lists every row of a repeated comment (the run at the end of the sorted
// list too) and Jump selects the chosen row; Insert Line on that row's
// heading puts an empty row before it, which one Undo of the window's menu
// takes away again.
TEST_P(AppRoadCommentEditor, TheTableMenusCheckOverlapJumpAndInsertALine)
{
    path = KvMakeThreePageRoadDrawing(dir, "overlap.pdn");
    AddCoils(path, {{L"K1", L"X001", L"pump"}, {L"K2", L"X002", L"fan"}, {L"K3", L"X003", L"pump"},
                    {L"K4", L"X004", L"pump"}});
    ASSERT_TRUE(Start(path));
    std::vector<std::pair<CString, CString>> listed;
    CCellRange jumped;
    int rowsAfterInsert = 0;
    CString insertedAddress = L"?";
    CString movedAddress;
    CString statusAfterInsert;
    int rowsAfterUndo = 0;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        ASSERT_EQ(general->DataRowCount(), 4);
        CGridCtrl& grid = general->m_grid;
        ASSERT_EQ(grid.GetItemText(3, 1), L"X003");

        user.OnDialog(IDD_CHECK_OVERLAP, [&](CDialogDriver& overlap) {
            auto* dup = static_cast<CEditCommentDupDialog*>(overlap.Dialog());
            for (int i = 0; i < dup->m_List.GetItemCount(); ++i)
                listed.emplace_back(dup->m_List.GetItemText(i, 0), dup->m_List.GetItemText(i, 1));
            dup->m_List.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            NMHDR nm{dup->m_List.m_hWnd, static_cast<UINT_PTR>(CEditCommentDupDialog::IDC_LINES), NM_CLICK};
            dup->SendMessage(WM_NOTIFY, CEditCommentDupDialog::IDC_LINES, reinterpret_cast<LPARAM>(&nm));
            overlap.Click(CEditCommentDupDialog::IDC_JUMP);
            jumped = grid.GetSelectedCellRange();
            overlap.Click(IDCANCEL);
        });
        CRect heading;
        ASSERT_TRUE(grid.GetCellRect(0, 4, &heading));
        user.QueuePopupMenuChoice(CEditCommentCoilDlg::ID_CHECK_OVERLAP);
        CScriptedMouse(&grid).Click(heading.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();

        // The jumped-to row (X003) is selected whole: its heading's menu
        // inserts one empty row before it.
        CRect rowHeading;
        ASSERT_TRUE(grid.GetCellRect(3, 0, &rowHeading));
        user.QueuePopupMenuChoice(CEditCommentCoilDlg::ID_INSERT_LINE);
        CScriptedMouse(&grid).Click(rowHeading.CenterPoint(), MK_RBUTTON);
        CScriptedUser::Pump();
        rowsAfterInsert = general->DataRowCount();
        insertedAddress = grid.GetItemText(3, 1);
        movedAddress = grid.GetItemText(4, 1);
        statusAfterInsert = general->GetStatusText();

        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_UNDO);
        rowsAfterUndo = general->DataRowCount();
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(std::count(user.DialogsRun().begin(), user.DialogsRun().end(), UINT(IDD_CHECK_OVERLAP)), 1);
    EXPECT_EQ(listed, (std::vector<std::pair<CString, CString>>{{L"1", L"pump"}, {L"3", L"pump"}, {L"4", L"pump"}}));
    EXPECT_EQ(jumped.GetMinRow(), 3);
    EXPECT_EQ(jumped.GetMaxRow(), 3);
    EXPECT_EQ(rowsAfterInsert, 5);
    EXPECT_EQ(insertedAddress, L"");
    EXPECT_EQ(movedAddress, L"X003");
    EXPECT_EQ(statusAfterInsert.Left(1), L"5");
    EXPECT_EQ(rowsAfterUndo, 4);
}

TEST_P(AppRoadCommentEditor, TheDictionaryEditorSavesItsRowsSorted)
{
    const std::string file = home.Native("unicode_dic.txt");
    std::ofstream(file, std::ios::binary) << Utf16FileImage(L"Pump\tP\r\n");
    ASSERT_TRUE(Start(CString()));
    ASSERT_TRUE(KvMenuHoldsCommand(Frame()->GetMenu()->GetSafeHmenu(), ID_ROAD_EDIT_DICTIONARY));
    user.OnDialog(CEditDictionary::IDD, [this](CDialogDriver& d) {
        auto* editor = static_cast<CEditDictionary*>(d.Dialog());
        ASSERT_EQ(editor->m_grid.GetItemText(1, 1), L"Pump");
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(editor->GetSafeHwnd(), (std::string(folder) + "/road-comment-dictionary-" +
                                                            (GetParam() == 2 ? "en" : "ja") + ".png").c_str());
        editor->m_grid.SetItemText(2, 1, L"Fan");
        editor->m_grid.SetItemText(2, 2, L"F");
        editor->EnsureNewEntryRow();
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_DICTIONARY, 0);
    CScriptedUser::Pump();
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, Utf16FileImage(L"Fan\tF\r\nPump\tP\r\n"));
    EXPECT_EQ(g_LangDicMainIndex.count(L"Fan"), 1u);
}

namespace {

// A key pressed with Ctrl held, as the user presses Ctrl+C.
void CtrlKey(CWnd& window, UINT key)
{
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    KvUserKey(window.GetSafeHwnd(), key);
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    CScriptedUser::Pump();
}

// A click on a cell of the grid, by the mouse.
void ClickCell(CGridCtrl& grid, int row, int col)
{
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(row, col, &cell));
    CScriptedMouse(&grid).Click(cell.CenterPoint());
    CScriptedUser::Pump();
}

}  // namespace

// The comment columns are edited in the status bar's text boxes, which the
// table borrows: a second click on the focused main-comment cell lays the
// main box over it; Enter writes its text, and a dictionary text also writes
// its sub comment into the row; Esc leaves the cell as it was; Ctrl+Z in
// the table takes the whole row back. Closed, the table gives the box back.
TEST_P(AppRoadCommentEditor, TheCommentCellsAreEditedInTheStatusBarBoxes)
{
    std::ofstream(home.Native("unicode_dic.txt"), std::ios::binary) << Utf16FileImage(L"Pump\tP sub\r\n");
    path = KvMakeThreePageRoadDrawing(dir, "boxes.pdn");
    AddCoils(path, {{L"K1", L"X001", L"fan"}});
    ASSERT_TRUE(Start(path));
    CComboBoxAc* box = CComboBoxAc::GetStatusMainCombo();
    ASSERT_NE(box, nullptr);
    CWnd* barParent = box->GetParent();
    int main = -1;
    int sub = -1;
    bool laidOver = false;
    CString opened;
    CString written[2];
    CString afterEsc;
    int entriesAfterEsc = -1;
    CString undone[2];
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        CGridCtrl& grid = general->m_grid;
        main = grid.GetFirstMainComboColumn();
        sub = grid.GetFirstSubComboColumn();
        ASSERT_GT(main, 0);
        ASSERT_GT(sub, 0);

        ClickCell(grid, 1, main);
        ClickCell(grid, 1, main);
        CRect cell;
        grid.GetCellRect(1, main, &cell);
        CRect shown;
        box->GetWindowRect(&shown);
        grid.ScreenToClient(&shown);
        laidOver = box->GetParent() == &grid && box->IsWindowVisible() && shown.TopLeft() == cell.TopLeft();
        box->GetWindowText(opened);
        KvUserSetText(box->GetSafeHwnd(), L"pump");
        KvUserKey(::GetFocus(), VK_RETURN);
        CScriptedUser::Pump();
        written[0] = grid.GetItemText(1, main);
        written[1] = grid.GetItemText(1, sub);
        const int entries = grid.GetUndoCount();

        ClickCell(grid, 1, main);
        KvUserSetText(box->GetSafeHwnd(), L"tank");
        KvUserKey(::GetFocus(), VK_ESCAPE);
        CScriptedUser::Pump();
        afterEsc = grid.GetItemText(1, main);
        entriesAfterEsc = grid.GetUndoCount() - entries;

        CtrlKey(grid, 'Z');
        undone[0] = grid.GetItemText(1, main);
        undone[1] = grid.GetItemText(1, sub);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(laidOver);
    EXPECT_EQ(opened, L"fan");
    EXPECT_EQ(written[0], L"pump");
    EXPECT_EQ(written[1], L"P sub");
    EXPECT_EQ(afterEsc, L"pump");
    EXPECT_EQ(entriesAfterEsc, 0);
    EXPECT_EQ(undone[0], L"fan");
    EXPECT_EQ(undone[1], L"");
    EXPECT_EQ(box->GetParent(), barParent);
}

// The table by the keyboard: a letter typed on the focused cell opens the
// line editor with that letter, Tab writes the text and opens the next
// cell's editor, Esc there keeps its text; Ctrl+C copies the cell as text
// and Ctrl+V writes it into the cell clicked next, which Ctrl+Z takes back.
TEST_P(AppRoadCommentEditor, TheTableIsEditedAndCopiedByTheKeyboard)
{
    path = KvMakeThreePageRoadDrawing(dir, "keys.pdn");
    AddCoils(path, {{L"K1", L"X001", L"pump"}, {L"K2", L"X002", L"fan"}});
    ASSERT_TRUE(Start(path));
    CString typed;
    CString next;
    CString nextKept;
    CString copied;
    CString pasted;
    CString restored;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        CGridCtrl& grid = general->m_grid;
        ASSERT_EQ(grid.GetItemText(1, 2), L"K1");
        next = grid.GetItemText(1, 3);

        ClickCell(grid, 1, 2);
        KvUserKey(grid.GetSafeHwnd(), 'Q');
        CScriptedUser::Pump();
        KvUserKey(::GetFocus(), 'R');
        KvUserKey(::GetFocus(), VK_TAB);
        CScriptedUser::Pump();
        typed = grid.GetItemText(1, 2);
        EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 3));
        KvUserKey(::GetFocus(), 'S');
        KvUserKey(::GetFocus(), VK_ESCAPE);
        CScriptedUser::Pump();
        nextKept = grid.GetItemText(1, 3);

        ClickCell(grid, 1, 2);
        CtrlKey(grid, 'C');
        if (::OpenClipboard(nullptr)) {
            if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* units = static_cast<const char16_t*>(::GlobalLock(data)))
                    copied = CString(Utf16ToWide(std::u16string_view(units)).c_str());
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        ClickCell(grid, 2, 2);
        CtrlKey(grid, 'V');
        pasted = grid.GetItemText(2, 2);
        CtrlKey(grid, 'Z');
        restored = grid.GetItemText(2, 2);
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(typed, L"QR");
    EXPECT_EQ(nextKept, next);
    EXPECT_EQ(copied, L"QR");
    EXPECT_EQ(pasted, L"QR");
    EXPECT_EQ(restored, L"K2");
}

// A comment wider than its column shows whole in a tip over the cell while
// the pointer rests on it; a short one shows none.
TEST_P(AppRoadCommentEditor, ACommentWiderThanItsColumnShowsWholeInATip)
{
    const CString longComment = L"pump motor of the second cooling water circuit, north side";
    path = KvMakeThreePageRoadDrawing(dir, "tips.pdn");
    AddCoils(path, {{L"K1", L"X001", longComment.GetString()}, {L"K2", L"X002", L"fan"}});
    ASSERT_TRUE(Start(path));
    bool shownOverLong = false;
    CString tipText;
    int tipColours = 0;
    bool shownOverShort = true;
    user.OnDialog(CEditCommentDlg::IDD, [&](CDialogDriver& d) {
        auto* window = static_cast<CEditCommentDlg*>(d.Dialog());
        CEditCommentCoilDlg* general = window->Page(CommentTableKind::GeneralRelay);
        ASSERT_NE(general, nullptr);
        CGridCtrl& grid = general->m_grid;
        const int main = grid.GetFirstMainComboColumn();
        ASSERT_EQ(grid.GetItemText(1, main), longComment);
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, main, &cell));
        CScriptedMouse mouse(&grid);
        mouse.Move(cell.CenterPoint());
        CScriptedUser::Pump();
        shownOverLong = grid.m_TitleTip.IsShown() && grid.m_TitleTip.IsWindowVisible();
        tipText = grid.m_TitleTip.GetText();
        std::vector<COLORREF> pixels;
        int width = 0;
        int height = 0;
        if (KvScriptedWindowPixels(grid.m_TitleTip.GetSafeHwnd(), pixels, width, height)) {
            std::sort(pixels.begin(), pixels.end());
            tipColours = static_cast<int>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
        }
        ASSERT_TRUE(grid.GetCellRect(2, main, &cell));
        mouse.Move(cell.CenterPoint());
        CScriptedUser::Pump();
        shownOverShort = grid.m_TitleTip.IsShown() != FALSE;
        window->SendMessage(WM_COMMAND, CEditCommentDlg::ID_CLOSE);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_EDIT_COMMENT, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(shownOverLong);
    EXPECT_EQ(tipText, longComment);
    EXPECT_GT(tipColours, 1) << "the tip draws its text";
    EXPECT_FALSE(shownOverShort);
}
