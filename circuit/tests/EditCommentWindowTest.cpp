// The Edit Comment window over a drawing the test writes: its menu per tab,
// the development requests it hands to the frame, and the table commands of
// its pages (dictionary bridges, column swaps, automatic addresses).
#include "circuit/CommentDevelopDialogs.h"
#include "circuit/EditCommentDlg.h"
#include "circuit/tests/CommentFixture.h"
#include "circuit/tests/CommentPageFixture.h"
#include "common/CountUpSettings.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Stands for the main frame: keeps the development requests it gets.
class CDevelopRecorder : public CWnd {
public:
    // Kept in order of arrival as wParam and lParam, so a test can check the order and the number
    // of requests as well as their values.
    std::vector<std::pair<WPARAM, LPARAM>> requests;

protected:
    // Only records the request and returns 0. Nothing is developed in the drawing, so one test can
    // send several requests without the drawing changing between them.
    LRESULT OnExpand(WPARAM w, LPARAM l)
    {
        requests.emplace_back(w, l);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDevelopRecorder, CWnd)
    ON_MESSAGE(CEditCommentDlg::kMsgExpandComments, OnExpand)
END_MESSAGE_MAP()

struct CommentWindow : CommentPageDrawing {
    // Declared before the window, because the window holds a pointer to it.
    CDevelopRecorder frame;
    std::unique_ptr<CEditCommentDlg> window;

    CommentWindow()
    {
        // The recorder needs a real window, as requests reach OnExpand through its message map.
        EXPECT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                   nullptr));
        window = std::make_unique<CEditCommentDlg>(doc, &parent);
        EXPECT_TRUE(window->Create(CEditCommentDlg::IDD, &parent));
        window->m_pDevelopTarget = &frame;
    }
    ~CommentWindow()
    {
        // The edit window goes first, while the frame it points to still exists. The handle is
        // tested afterwards because a failed creation in the constructor is only reported and does
        // not stop the test.
        window.reset();
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }
    CEditCommentCoilDlg& General() { return *window->Page(CommentTableKind::GeneralRelay); }
    bool Enabled(UINT id)
    {
        // The menu states are refreshed on the idle message. Without it the answer would describe
        // the tab and selection of an earlier moment. GetMenuState returns 0xFFFFFFFF for an item
        // it does not find, which counts as not enabled here.
        window->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
        const UINT state = window->MenuBar().GetMenuState(id, MF_BYCOMMAND);
        return state != 0xFFFFFFFF && (state & MF_GRAYED) == 0;
    }
    void Command(UINT id) { window->SendMessage(WM_COMMAND, id); }
    void SelectRows(CEditCommentCoilDlg& page, int first, int last)
    {
        // A range over all text columns is what makes the selection count as whole rows. Column 0
        // is left out, as it holds only the row marks.
        page.m_grid.SetSelectedRange(first, 1, last, page.m_grid.GetColumnCount() - 1);
    }
};

CString WindowText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

TEST(EditCommentWindow, MenuItemsFollowTheSelectedTab)
{
    CommentWindow w;
    // The three flags stand in tab order. Item 33417, for example, is enabled on tab 1 alone, and
    // 33467 on tabs 0 and 2.
    struct Case {
        UINT id;
        bool general, special, function;
    };
    const Case cases[] = {
        {33545, true, true, true},   {33467, true, false, true},  {33468, true, false, false},
        {33469, true, false, false}, {33417, false, true, false}, {33418, false, true, false},
        {33470, true, false, true},  {33471, true, false, true},  {33472, true, true, true},
        {33541, true, false, false}, {33542, true, false, false}, {33543, true, false, false},
        {33508, true, false, false}, {33506, true, true, true},   {33511, true, true, true},
        {33414, true, true, true},
    };
    for (int tab = 0; tab < 3; ++tab) {
        w.window->SelectTab(tab);
        // The tab's index and the value of CommentTableKind are the same number, and the casts
        // here rely on it. Exactly the page of the selected tab may be visible.
        EXPECT_EQ(w.window->GetCurrentPage()->Kind(), static_cast<CommentTableKind>(tab));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((w.window->Page(static_cast<CommentTableKind>(i))->GetStyle() & WS_VISIBLE) != 0, i == tab);
        for (const Case& c : cases) {
            const bool expected = tab == 0 ? c.general : tab == 1 ? c.special : c.function;
            EXPECT_EQ(w.Enabled(c.id), expected) << "tab " << tab << " item " << c.id;
        }
    }
    // Selection-bound items: whole rows enable Delete Line and the
    // automatic addresses, one cell only Cut/Copy/Delete.
    w.window->SelectTab(0);
    CEditCommentCoilDlg& general = w.General();
    // With nothing selected even the cell commands are grey, so the later checks show the effect
    // of the selection and not of the tab.
    EXPECT_FALSE(w.Enabled(57635));
    general.m_grid.SetSelectedRange(1, 1, 1, 1);
    EXPECT_TRUE(w.Enabled(57635));
    EXPECT_FALSE(w.Enabled(33405));
    EXPECT_FALSE(w.Enabled(33557));
    w.SelectRows(general, 1, 2);
    EXPECT_TRUE(w.Enabled(33405));
    EXPECT_TRUE(w.Enabled(33557));
}

TEST(EditCommentWindow, DevelopmentsWriteTheirTablesAndSendTheirRequests)
{
    CommentWindow w;
    CScriptedUser user;
    // One step in the high word of wParam. The request 2 + mode is 65538, with 2 in the low word
    // and 1 in the high word, so the sums below keep both parts readable.
    const WPARAM mode = 65536;
    // Main / Main/Sub Comment: the Develop Comments dialog, CTB and FTB.
    user.AnswerDialog(CExpCommentWarnDialog::IDD, IDOK);
    w.Command(CEditCommentDlg::ID_DEVELOP_MAIN);
    user.AnswerDialog(CExpCommentWarnDialog::IDD, IDOK);
    w.Command(CEditCommentDlg::ID_DEVELOP_MAIN_SUB);
    // A cancelled dialog must send nothing. Three commands have run by now, but the expected list
    // starts with only two requests from them.
    user.AnswerDialog(CExpCommentWarnDialog::IDD, IDCANCEL);
    w.Command(CEditCommentDlg::ID_DEVELOP_MAIN);
    // The pages are still open, so these files come from the development commands and not from
    // closing the window.
    EXPECT_EQ(KvReadBytes(w.Side(L"CTB")), "X001\tCR1\t=A\tstart^motor\t\r\nQS R\t\t=A\tsoft\t\r\n");
    EXPECT_EQ(KvReadBytes(w.Side(L"FTB")), "MOV\t=A\tmove\t\r\n");
    // Function codes and addresses after their questions.
    user.QueueMessageBoxAnswer(IDYES);
    w.Command(CEditCommentDlg::ID_DEVELOP_FUNCTION_CODES);
    user.QueueMessageBoxAnswer(IDYES);
    w.Command(CEditCommentDlg::ID_DEVELOP_ADDRESSES);
    // No at the question sends nothing either, which leaves one request for the two address
    // commands.
    user.QueueMessageBoxAnswer(IDNO);
    w.Command(CEditCommentDlg::ID_DEVELOP_ADDRESSES);
    EXPECT_EQ(user.MessageBoxes()[0].text, WindowText(24839));
    EXPECT_EQ(user.MessageBoxes()[1].text, WindowText(24840));
    // Compound: marks only, by address; it asks its own question and sends
    // its request twice.
    user.OnDialog(CEditCommentExpDialog::IDD, [&](CDialogDriver& d) {
        d.Click(CEditCommentExpDialog::IDC_COMMENTS);
        d.Click(CEditCommentExpDialog::IDC_ADDRESS);
        EXPECT_FALSE(d.IsEnabled(CEditCommentExpDialog::IDC_MAIN));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    w.Command(CEditCommentDlg::ID_COMPOUND_DEVELOP);
    EXPECT_EQ(user.LastMessageBoxText(), WindowText(24841));
    // Compound: main/sub comments and function codes, through Develop Comments.
    user.OnDialog(CEditCommentExpDialog::IDD, [&](CDialogDriver& d) {
        d.Click(CEditCommentExpDialog::IDC_MAIN_SUB);
        d.Click(IDOK);
    });
    // OK in the compound dialog leads on to Develop Comments, so the answer for that second dialog
    // must be waiting before the command is sent.
    user.AnswerDialog(CExpCommentWarnDialog::IDD, IDOK);
    w.Command(CEditCommentDlg::ID_COMPOUND_DEVELOP);

    // In order: main, main/sub, function codes, addresses, then the compound development by
    // address twice and the one with comments and function codes twice. Comparing the whole list
    // also proves that the cancelled and refused commands added nothing.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {2, 0}, {2 + mode, 0}, {2 * mode, 1}, {2 * mode, 2}, {2 + 2 * mode, 2}, {2 + 2 * mode, 2}, {2 + mode, 1}, {2 + mode, 1}};
    EXPECT_EQ(w.frame.requests, expected);
}

TEST(EditCommentWindow, RepeatedDeviceAndFunctionCodesStopMarkDevelopments)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    // X1 and X2 share CR1 within =A, and this pair is the repeat that stops the commands. M1 R and
    // M2 share CR2, but M1 R is a soft coil.
    general.SetRows({Row({L"X1", L"CR1", L"=A"}), Row({L"X2", L"CR1", L"=A"}), Row({L"M1 R", L"CR2", L"=A"}),
                     Row({L"M2", L"CR2", L"=A"})});
    CScriptedUser user;
    // No answer is queued, because each command has to stop before its dialog or question appears
    // and before a request is sent.
    for (UINT id : {CEditCommentDlg::ID_DEVELOP_FUNCTION_CODES, CEditCommentDlg::ID_DEVELOP_ADDRESSES,
                    CEditCommentDlg::ID_COMPOUND_DEVELOP})
        w.Command(id);
    EXPECT_TRUE(user.DialogsRun().empty());
    EXPECT_TRUE(w.frame.requests.empty());
    EXPECT_TRUE(user.MessageBoxes().empty());
    // A soft coil (" R") does not count as a repeat.
    general.SetRows({Row({L"X1", L"CR1", L"=A"}), Row({L"M1 R", L"CR1", L"=A"})});
    user.QueueMessageBoxAnswer(IDYES);
    w.Command(CEditCommentDlg::ID_DEVELOP_ADDRESSES);
    EXPECT_EQ(w.frame.requests.size(), 1u);
}

TEST(EditCommentWindow, ReadingFromTheDrawingAsksAndKeepsOrReplacesRows)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    // The drawing has no Y9, so this row shows whether a read keeps the table's own rows or
    // replaces them.
    general.SetRows({Row({L"Y9", L"", L"", L"mine"})});
    w.window->SelectTab(1);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    w.Command(CEditCommentDlg::ID_READ_DRAWING_ADDRESSES);
    EXPECT_EQ(user.LastMessageBoxText(), WindowText(24848));
    EXPECT_EQ(general.DataRowCount(), 1);
    // From the Special Relay tab too: the rows the drawing lacks stay.
    user.QueueMessageBoxAnswer(IDYES);
    w.Command(CEditCommentDlg::ID_READ_DRAWING_ADDRESSES);
    // Y9 plus the drawing's two rows. The read went into the general relay table although the
    // Special Relay tab was showing.
    EXPECT_EQ(general.DataRowCount(), 3);
    w.window->SelectTab(0);
    // Marked as changed so that reading everything asks about the edits. After Yes only the
    // drawing's two rows remain and Y9 is gone.
    general.m_grid.SetModified(TRUE);
    user.QueueMessageBoxAnswer(IDYES);
    w.Command(CEditCommentDlg::ID_READ_DRAWING_ALL);
    EXPECT_EQ(user.LastMessageBoxText(), WindowText(24721));
    EXPECT_EQ(general.DataRowCount(), 2);
}

TEST(EditCommentWindow, DictionaryBridgesOfAPage)
{
    CommentWindow w;
    KvScratchFolder dictionaryFolder;
    // Path, list and loaded flag are globals shared with other tests, so the old path is kept for
    // the end. The scratch path makes the later add write its file there.
    const CString savedPath = g_LangDicPath;
    g_LangDicPath = dictionaryFolder.File("unicode_dic.txt");
    g_LangDicLoaded = true;
    InsertCommentSorted(L"Motor", L"M sub");
    InsertCommentSorted(L"Lamp", L"");
    // The index is rebuilt after the inserts so that a lookup by main text can find the two new
    // entries.
    RebuildCommentMainIndex();
    CEditCommentCoilDlg& general = w.General();
    general.SetRows({Row({L"X1", L"", L"", L"MOTOR", L"old"}), Row({L"X2", L"", L"", L"lamp", L"kept?"}),
                     Row({L"X3", L"", L"", L"Other", L"o"}), Row({L"X4", L"", L"", L"  Pump  ", L"first"}),
                     Row({L"X5", L"", L"", L"Pump  ", L"second"}), Row({L"X6", L"", L"", L"Motor", L"new sub"})});
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    // The lookup ignores case: MOTOR, lamp and Motor in rows 1, 2 and 6 find an entry, which makes
    // 3. Other and Pump have none and keep their sub comments.
    EXPECT_EQ(general.SetSubCommentsFromDictionary(), 3);
    EXPECT_EQ(general.m_grid.GetItemText(1, 5), L"M sub");
    EXPECT_EQ(general.m_grid.GetItemText(2, 5), L"");  // the entry's empty sub text
    EXPECT_EQ(general.m_grid.GetItemText(3, 5), L"o");
    CString set;
    set.Format(WindowText(24794), 3);
    EXPECT_EQ(user.LastMessageBoxText(), set);
    // One undo takes back the whole fill. The add below depends on it, as it expects the sub texts
    // "old" and "kept?" again.
    general.m_grid.Undo();
    EXPECT_EQ(general.m_grid.GetItemText(1, 5), L"old");

    // Adding: the first of two rows with one new main text, without its
    // leading blanks; the trailing ones stay. Known mains are left out.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    w.Command(CEditCommentDlg::ID_ADD_TO_DICTIONARY);
    EXPECT_NE(user.MessageBoxes()[1].text.Find(g_LangDicPath), -1);
    CString added;
    // Adding, unlike the fill, tells upper and lower case apart. MOTOR, lamp, Other and the first
    // Pump are new, which makes 4. X5 repeats Pump once the leading blanks of X4 are gone, and X6
    // is already known as Motor.
    added.Format(WindowText(24800), 4);
    EXPECT_EQ(user.LastMessageBoxText(), added);
    std::vector<std::pair<CString, CString>> pairs;
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        pairs.emplace_back(entry->m_strMain, entry->m_strSub);
    }
    // The list stays sorted by character value, so capitals come before small letters: MOTOR
    // before Motor, and lamp at the very end.
    EXPECT_EQ(pairs, (std::vector<std::pair<CString, CString>>{
                         {L"Lamp", L""},
                         {L"MOTOR", L"old"},
                         {L"Motor", L"M sub"},
                         {L"Other", L"o"},
                         {L"Pump  ", L"first"},
                         {L"lamp", L"kept?"}}));
    // The helper's first two bytes are cut off, so that the rest can be found in the middle of the
    // file. The search also shows that the add wrote the file and did not only change the list.
    EXPECT_NE(KvReadBytes(g_LangDicPath).find(Utf16File(L"Pump  \tfirst").substr(2)), std::string::npos);
    // A single answer is enough this time: with nothing new to add there is no question, only the
    // message that says so.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(general.AddCommentSetsToDictionary(), 0);
    EXPECT_EQ(user.LastMessageBoxText(), WindowText(24801));

    // The index is rebuilt once more after the entries are freed, so that it no longer refers to
    // them, and then the flag and path are put back for the tests that follow.
    FreeCommentDictionary();
    RebuildCommentMainIndex();
    g_LangDicLoaded = false;
    g_LangDicPath = savedPath;
}

TEST(EditCommentWindow, SwapsChangeTheSelectedRowsInOneUndoStep)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    general.SetRows({Row({L"A1", L"F1", L"", L"m1", L"s1"}), Row({L"A2", L"F2", L"", L"m2", L"s2"}),
                     Row({L"A3", L"F3", L"", L"m3", L"s3"})});
    w.SelectRows(general, 1, 2);
    w.Command(CEditCommentDlg::ID_SWAP_COMMENTS);
    EXPECT_EQ(general.GetRows(), (CommentRows{Row({L"A1", L"F1", L"", L"s1", L"m1"}), Row({L"A2", L"F2", L"", L"s2", L"m2"}),
                                              Row({L"A3", L"F3", L"", L"m3", L"s3"})}));
    // One undo has to restore both rows, so the swap may not record a step of its own for each
    // row.
    w.Command(CEditCommentDlg::ID_UNDO);
    EXPECT_EQ(general.GetRows()[0], Row({L"A1", L"F1", L"", L"m1", L"s1"}));
    EXPECT_EQ(general.GetRows()[1], Row({L"A2", L"F2", L"", L"m2", L"s2"}));
    // Without whole rows every data row changes.
    general.m_grid.SetSelectedRange(1, 1, 1, 1);
    w.Command(CEditCommentDlg::ID_SWAP_ADDRESS_FUNCTION);
    // The third row lies outside the selected cell and is swapped all the same. Only address and
    // function change places, and the comments stay where they are.
    EXPECT_EQ(general.GetRows()[2], Row({L"F3", L"A3", L"", L"m3", L"s3"}));
}

// Insert Line puts in as many rows as the selection holds, before its first
// row, even when the selected cells leave rows out; the dictionary and swap
// commands find the comment columns by the grid's marks, and a grid without
// them is left alone.
TEST(EditCommentWindow, TableCommandsFollowTheGridsSelectionAndMarks)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    general.SetRows({Row({L"A1", L"", L"", L"m1", L"s1"}), Row({L"A2"}), Row({L"A3"}), Row({L"A4"})});
    general.m_grid.SetSelectedRange(2, 1, 2, 1);
    // The cell's state is combined with the flag so that its other bits survive. Rows 2 and 4 now
    // hold selected cells and row 3 does not.
    general.m_grid.SetItemState(4, 2, general.m_grid.GetItemState(4, 2) | GVIS_SELECTED);
    general.SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_INSERT_LINE);
    // Two rows hold a selection, so two empty rows go in, not the three that the span from 2 to 4
    // would give. They stand together before A2.
    EXPECT_EQ(general.GetRows(), (CommentRows{Row({L"A1", L"", L"", L"m1", L"s1"}), Row({}), Row({}), Row({L"A2"}),
                                              Row({L"A3"}), Row({L"A4"})}));

    // Role 0 takes away the marks by which the commands find the comment columns. Afterwards they
    // return 0 or leave the rows alone, and show no message.
    for (int col = 1; col < general.m_grid.GetColumnCount(); ++col)
        general.m_grid.SetColumnComboRole(col, 0);
    w.SelectRows(general, 1, 1);
    w.Command(CEditCommentDlg::ID_SWAP_COMMENTS);
    CScriptedUser user;
    EXPECT_EQ(general.SetSubCommentsFromDictionary(), 0);
    EXPECT_EQ(general.AddCommentSetsToDictionary(), 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(general.GetRows()[0], Row({L"A1", L"", L"", L"m1", L"s1"}));
}

TEST(EditCommentWindow, AutomaticAddressesCountUpWithCarries)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    // The address is built from front, centre and rear, each with its own counting mode. The last
    // two fields are what the front and centre arguments must hold afterwards, ready for a next
    // run.
    struct Case {
        const wchar_t *front, *centre, *rear;
        int frontMode, centreMode, rearMode, lineFeed;
        const wchar_t *d1;
        std::vector<const wchar_t*> addresses;
        const wchar_t *nextFront, *nextCentre;
    };
    // The carries differ by mode. In the second case the centre goes from 7 to 10 and the front
    // steps from 1 to 2, giving 210 and a next start of 2 and 11. In the third, 015 is followed by
    // 100, and in the fourth 00F by 010. In the fifth, the line feed puts a caret before the
    // delimiter, giving A^-01. In the last, 99 simply grows to 100 and X stays.
    const Case cases[] = {
        {L"Y", L"0", L"", 0, 1, 0, 0, L"", {L"Y0", L"Y1", L"Y2", L"Y3", L"Y4"}, L"Y", L"5"},
        {L"1", L"7", L"", 2, 1, 0, 0, L"", {L"17", L"210"}, L"2", L"11"},
        {L"X", L"015", L"", 0, 4, 0, 0, L"", {L"X015", L"X100"}, L"X", L"101"},
        {L"X", L"00E", L"", 0, 3, 0, 0, L"", {L"X00E", L"X00F", L"X010"}, L"X", L"011"},
        {L"A", L"01", L"", 0, 2, 0, 1, L"-", {L"A^-01"}, L"A", L"02"},
        {L"X", L"99", L"", 0, 2, 0, 0, L"", {L"X99", L"X100"}, L"X", L"101"},
    };
    // A reference to the program-wide setting, not a copy. It is switched on to show that
    // AssignAddresses counts up regardless and leaves the setting as it was, and it is switched
    // off again after the loop because it outlives the test.
    BOOL& countDown = TheCountUpSettings().countDown;
    countDown = TRUE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addresses.front());
        // One row more than there are addresses. It is left out of the selection and has to keep
        // "old", which shows that writing stops at the last selected row.
        CommentRows rows(c.addresses.size() + 1, Row({L"old"}));
        general.SetRows(rows);
        w.SelectRows(general, 1, static_cast<int>(c.addresses.size()));
        // Working copies, because AssignAddresses moves its front and centre arguments on to the
        // next start.
        CString front = c.front, centre = c.centre, rear = c.rear;
        ASSERT_TRUE(general.AssignAddresses(front, c.frontMode, centre, c.centreMode, rear, c.rearMode, c.d1, L"",
                                            c.lineFeed));
        for (size_t i = 0; i < c.addresses.size(); ++i)
            EXPECT_EQ(general.m_grid.GetItemText(static_cast<int>(i) + 1, 1), c.addresses[i]) << i;
        EXPECT_EQ(general.m_grid.GetItemText(static_cast<int>(c.addresses.size()) + 1, 1), L"old");
        EXPECT_EQ(front, c.nextFront);
        EXPECT_EQ(centre, c.nextCentre);
        EXPECT_TRUE(countDown);
    }
    countDown = FALSE;
    // Without whole rows nothing is written.
    general.m_grid.SetSelectedRange(1, 1, 1, 1);
    CString front = L"X", centre = L"0", rear;
    // A refused call must not move the start on either, so the centre is still 0 afterwards.
    EXPECT_FALSE(general.AssignAddresses(front, 0, centre, 2, rear, 0, L"", L"", 0));
    EXPECT_EQ(centre, L"0");
}

TEST(EditCommentWindow, AllocateAddressesRunsItsDialogAndKeepsTheNextStart)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    // The two rows read from the drawing at opening are selected as whole rows, without which the
    // command is grey.
    w.SelectRows(general, 1, 2);
    CScriptedUser user;
    user.OnDialog(CEditCommentAutoAddressDialog::IDD, [](CDialogDriver& d) {
        d.SetText(CEditCommentAutoAddressDialog::IDC_FRONT, L"M");
        d.SetText(CEditCommentAutoAddressDialog::IDC_CENTRE, L"10");
        d.Select(CEditCommentAutoAddressDialog::IDC_CENTRE_MODE, 2);
        d.SetText(CEditCommentAutoAddressDialog::IDC_DELIMITER1, L"-");
        // The preview has to follow the fields as they are filled in, before OK is clicked. It
        // shows the address the first row then gets.
        EXPECT_EQ(d.Text(CEditCommentAutoAddressDialog::IDC_PREVIEW), L"M-10");
        d.Click(IDOK);
    });
    w.Command(CEditCommentDlg::ID_ALLOCATE_ADDRESSES);
    EXPECT_EQ(general.m_grid.GetItemText(1, 1), L"M-10");
    EXPECT_EQ(general.m_grid.GetItemText(2, 1), L"M-11");
}

TEST(EditCommentWindow, RowMenuItemsFollowTheSelectionShape)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    general.SetRows({Row({L"A1"}), Row({L"A2"}), Row({L"A3"})});
    CScriptedUser user;
    POINT at{4, 4};
    // The choice is queued before the message is sent, because the menu opens while the message is
    // handled. Pumping afterwards lets the chosen command finish before the rows are checked.
    auto rowMenu = [&](int row, UINT choice) {
        user.QueuePopupMenuChoice(choice);
        general.SendMessage(GRID_RIGHT_PRESS_ROW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&at));
        CScriptedUser::Pump();
    };
    // One cell: Insert Line and Delete Line are grey, so nothing happens.
    general.m_grid.SetSelectedRange(2, 1, 2, 1);
    rowMenu(2, CEditCommentCoilDlg::ID_INSERT_LINE);
    rowMenu(2, CEditCommentCoilDlg::ID_DELETE_LINE);
    EXPECT_EQ(general.DataRowCount(), 3);
    // Two whole rows: two empty rows go in before them, as one undo step.
    w.SelectRows(general, 2, 3);
    rowMenu(2, CEditCommentCoilDlg::ID_INSERT_LINE);
    EXPECT_EQ(general.GetRows(), (CommentRows{Row({L"A1"}), Row({}), Row({}), Row({L"A2"}), Row({L"A3"})}));
    // The header is row 0 and the five data rows are 1 to 5, so the new-entry row has to be row 6.
    EXPECT_EQ(general.m_grid.GetItemText(6, 0), L"*");
    general.SendMessage(WM_COMMAND, 57643);
    EXPECT_EQ(general.DataRowCount(), 3);
    // Whole rows can be deleted; the new-entry row stays last.
    w.SelectRows(general, 1, 2);
    // The undo brought back A1, A2 and A3, so deleting rows 1 and 2 leaves A3 alone, with the
    // new-entry row after it.
    rowMenu(1, CEditCommentCoilDlg::ID_DELETE_LINE);
    EXPECT_EQ(general.GetRows(), CommentRows{Row({L"A3"})});
    EXPECT_EQ(general.m_grid.GetItemText(2, 0), L"*");
    // The column menu sorts by its column.
    general.SetRows({Row({L"B"}), Row({L"C"}), Row({L"A"})});
    user.QueuePopupMenuChoice(CEditCommentCoilDlg::ID_SORT_DESCENDING);
    general.SendMessage(GRID_RIGHT_PRESS_COL, 1, reinterpret_cast<LPARAM>(&at));
    CScriptedUser::Pump();
    EXPECT_EQ(general.GetRows(), (CommentRows{Row({L"C"}), Row({L"B"}), Row({L"A"})}));
}

TEST(EditCommentWindow, CompoundDevelopmentWithNothingChosenCannotDevelop)
{
    CommentWindow w;
    CScriptedUser user;
    // Starts as true, so the check at the end fails if the dialog never opens and the script does
    // not run.
    bool developEnabled = true;
    user.OnDialog(CEditCommentExpDialog::IDD, [&](CDialogDriver& d) {
        // Each click takes away a tick that is set when the dialog opens. With both gone OK is
        // grey, and so is the function code choice that belongs to the marks.
        d.Click(CEditCommentExpDialog::IDC_COMMENTS);
        d.Click(CEditCommentExpDialog::IDC_MARKS);
        developEnabled = d.IsEnabled(IDOK);
        EXPECT_FALSE(d.IsEnabled(CEditCommentExpDialog::IDC_FUNCTION_CODE));
        d.Click(IDCANCEL);
    });
    w.Command(CEditCommentDlg::ID_COMPOUND_DEVELOP);
    EXPECT_FALSE(developEnabled);
    EXPECT_TRUE(w.frame.requests.empty());
}

TEST(EditCommentWindow, EnterNeverClosesTheWindowAndEndsAnEditInACell)
{
    CommentWindow w;
    CEditCommentCoilDlg& general = w.General();
    // Outside an edit, Enter on the grid starts editing the focus cell.
    general.m_grid.SetFocusCell(1, 4);
    ASSERT_TRUE(KvUserKey(general.m_grid.GetSafeHwnd(), VK_RETURN));
    ASSERT_TRUE(::IsWindow(w.window->GetSafeHwnd()));
    HWND editor = ::GetFocus();
    // The test stops here if no cell editor took the focus, as the text below would otherwise be
    // set on the grid's own window.
    ASSERT_NE(editor, general.m_grid.GetSafeHwnd());
    // Inside it, Enter takes the typed text into the cell.
    ::SetWindowText(editor, L"typed");
    KvUserKey(editor, VK_RETURN);
    // Enter in a dialog normally presses its default button, which could close the window. Both
    // keys are checked, the one that opens the editor and the one that ends it.
    EXPECT_TRUE(::IsWindow(w.window->GetSafeHwnd()));
    EXPECT_EQ(general.m_grid.GetItemText(1, 4), L"typed");
}
