// The comment dictionary editor: import into the grid, OK back into the
// list, switching the dictionary file, and what it asks before dropping
// edits.
#include "circuit/EditDictionaryDlg.h"
#include "circuit/tests/CircuitFixture.h"
#include "circuit/tests/CommentFixture.h"
#include "files/tests/DrawingFixture.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using DicPairs = std::vector<std::pair<CString, CString>>;

DicPairs ListPairs(const CObList& list)
{
    DicPairs pairs;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(list.GetNext(pos));
        pairs.emplace_back(entry->m_strMain, entry->m_strSub);
    }
    return pairs;
}

DicPairs GridPairs(const CEditDictionary& d)
{
    DicPairs pairs;
    for (int row = 1; row <= d.m_grid.GetRowCount() - 2; ++row)
        pairs.emplace_back(d.m_grid.GetItemText(row, 1), d.m_grid.GetItemText(row, 2));
    return pairs;
}

CString DictionaryText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

struct DictionaryEditor {
    ResourceScope resources;
    KvScratchFolder folder;
    // The editor works on the program's list, as Change File reloads it.
    CObList& list = g_LangDicList;
    CString savedPath = g_LangDicPath;

    explicit DictionaryEditor(const DicPairs& pairs)
    {
        FreeCommentDictionary();
        for (const auto& [main, sub] : pairs)
            list.AddTail(new CLangDic(main, sub));
    }
    ~DictionaryEditor()
    {
        g_LangDicPath = savedPath;
        FreeCommentDictionary();
    }
    // Runs the editor modally with the script; its result.
    INT_PTR Run(CScriptedUser& user, std::function<void(CEditDictionary&, CDialogDriver&)> script)
    {
        user.OnDialog(CEditDictionary::IDD, [&](CDialogDriver& d) {
            script(*static_cast<CEditDictionary*>(d.Dialog()), d);
        });
        CEditDictionary dialog(list);
        return dialog.DoModal();
    }
};

const int kDicMainThenSub[10] = {1, 2};

}  // namespace

TEST(EditDictionary, ImportSkipsKnownMainsTrimsAndCountsOnlyAddedRows)
{
    DictionaryEditor e(DicPairs{{L"Motor", L"M"}});
    const CString csv = e.folder.File("import.csv");
    KvWriteBytes(csv, "main,sub\r\nMotor,again\r\n  Pump , P sub \r\nPump,twice\r\n,no main\r\nFan\r\n");
    CScriptedUser user;
    struct Case {
        BOOL add;
        DicPairs expected;
        int count;
    };
    const Case cases[] = {
        {TRUE, {{L"Motor", L"M"}, {L"Pump", L"P sub"}, {L"Fan", L""}}, 2},
        // Replace empties the grid first; repeats inside the file still go.
        {FALSE, {{L"Motor", L"again"}, {L"Pump", L"P sub"}, {L"Fan", L""}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        user.ClearMessageBoxes();
        user.QueueMessageBoxAnswer(IDOK);
        e.Run(user, [&](CEditDictionary& dialog, CDialogDriver& d) {
            EXPECT_EQ(dialog.ImportText(csv, 1, kDicMainThenSub, c.add), static_cast<int>(c.expected.size()) - (c.add ? 1 : 0));
            EXPECT_EQ(GridPairs(dialog), c.expected);
            // The new-entry row stays last.
            EXPECT_EQ(dialog.m_grid.GetItemText(dialog.m_grid.GetRowCount() - 1, 0), L"*");
            user.QueueMessageBoxAnswer(IDYES);
            d.Click(IDCANCEL);
        });
        ASSERT_GE(user.MessageBoxes().size(), 1u);
        CString expected;
        expected.Format(DictionaryText(24805), c.count);
        EXPECT_EQ(user.MessageBoxes()[0].text, expected);
        // Cancel after an import asked first, and the list is untouched.
        EXPECT_EQ(user.MessageBoxes().size(), 2u);
        EXPECT_EQ(ListPairs(e.list), (DicPairs{{L"Motor", L"M"}}));
    }
    // A file that does not open imports nothing and says nothing; with
    // replace the rows shown stay too, so OK keeps the dictionary.
    for (const BOOL add : {TRUE, FALSE}) {
        SCOPED_TRACE(add);
        user.ClearMessageBoxes();
        e.Run(user, [&](CEditDictionary& dialog, CDialogDriver& d) {
            EXPECT_EQ(dialog.ImportText(e.folder.File("missing.csv"), 0, kDicMainThenSub, add), 0);
            EXPECT_EQ(GridPairs(dialog), (DicPairs{{L"Motor", L"M"}}));
            d.Click(IDOK);
        });
        EXPECT_TRUE(user.MessageBoxes().empty());
        EXPECT_EQ(ListPairs(e.list), (DicPairs{{L"Motor", L"M"}}));
    }
}

TEST(EditDictionary, OkSortsByMainTextKeepsSubOnlyRowsAndDropsEmptyOnes)
{
    DictionaryEditor e({{L"Pump", L"P"}, {L"Fan", L"F"}, {L"Motor", L"M"}});
    CScriptedUser user;
    const INT_PTR result = e.Run(user, [&](CEditDictionary& dialog, CDialogDriver& d) {
        ASSERT_EQ(dialog.m_grid.GetRowCount(), 5);
        // Enter and Escape outside an edit keep the dialog open.
        d.Key(VK_ESCAPE);
        EXPECT_TRUE(d.IsOpen());
        dialog.m_grid.SetItemText(2, 1, L"");
        dialog.m_grid.SetItemText(2, 2, L"");
        dialog.m_grid.SetItemText(4, 2, L"only sub");
        dialog.EnsureNewEntryRow();
        dialog.m_grid.SetItemText(5, 1, L"Alpha");
        dialog.EnsureNewEntryRow();
        d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(ListPairs(e.list), (DicPairs{{L"", L"only sub"}, {L"Alpha", L""}, {L"Motor", L"M"}, {L"Pump", L"P"}}));
}

TEST(EditDictionary, DeletingEveryRowLeavesOneNewEntryRow)
{
    DictionaryEditor e({{L"A", L"a"}, {L"B", L"b"}});
    CScriptedUser user;
    e.Run(user, [&](CEditDictionary& dialog, CDialogDriver& d) {
        dialog.m_grid.SetSelectedRange(1, 1, dialog.m_grid.GetRowCount() - 1, 2);
        ASSERT_EQ(dialog.m_grid.GetSelectionShape(), 3);
        dialog.SendMessage(WM_COMMAND, CEditDictionary::ID_DELETE_LINE);
        EXPECT_EQ(dialog.m_grid.GetRowCount(), 2);
        EXPECT_EQ(dialog.m_grid.GetItemText(1, 0), L"*");
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDCANCEL);
        // No at the question keeps the editor open.
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(ListPairs(e.list), (DicPairs{{L"A", L"a"}, {L"B", L"b"}}));
}

TEST(EditDictionary, ChangeFileRefusesNonDictionariesAndAsksBeforeDroppingEdits)
{
    DictionaryEditor e(DicPairs{{L"Old", L"o"}});
    g_LangDicPath = e.folder.File("unicode_dic.txt");
    const CString broken = e.folder.File("broken.txt");
    KvWriteBytes(broken, Utf16File(L"a\tb\tc\r\n"));
    const CString other = e.folder.File("other.txt");
    KvWriteBytes(other, Utf16File(L"New\tn\r\n"));
    const CString plain = e.folder.File("plain.csv");
    KvWriteBytes(plain, "Plain,p\r\n");
    CScriptedUser user;
    e.Run(user, [&](CEditDictionary& dialog, CDialogDriver& d) {
        // Refused with its message, then the file dialog comes again.
        user.QueueFileDialogAnswer(broken);
        user.QueueMessageBoxAnswer(IDOK);
        user.QueueFileDialogCancel();
        d.Click(CEditDictionary::IDC_CHANGE_FILE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), DictionaryText(24799));
        EXPECT_EQ(GridPairs(dialog), (DicPairs{{L"Old", L"o"}}));

        // An 8-bit file asks about the conversion; No changes nothing.
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_EQ(dialog.ChangeFile(plain), FALSE);
        EXPECT_NE(CString(user.LastMessageBoxText()).Find(L"plain.csv"), -1);

        // Edited rows are not dropped without a question.
        dialog.m_grid.SetItemText(1, 2, L"edited");
        dialog.m_grid.SetModified(TRUE);
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_EQ(dialog.ChangeFile(other), FALSE);
        EXPECT_EQ(user.LastMessageBoxText(), DictionaryText(24721));
        EXPECT_EQ(GridPairs(dialog), (DicPairs{{L"Old", L"edited"}}));
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_EQ(dialog.ChangeFile(other), TRUE);
        EXPECT_EQ(GridPairs(dialog), (DicPairs{{L"New", L"n"}}));
        EXPECT_EQ(g_LangDicPath, other);
        // The same file again changes nothing.
        EXPECT_EQ(dialog.ChangeFile(other), FALSE);
        d.Click(IDCANCEL);
    });
}

TEST(EditDictionary, ImportPairsTakeTheChosenFieldsOfEachForm)
{
    CStringList lines;
    lines.AddTail(L"x\tMotor\tM\t ");
    lines.AddTail(L"y\t\tnothing");
    const int types[10] = {0, 1, 2, 1};
    std::set<std::wstring> known;
    // A later field of the main type wins, even an empty one.
    EXPECT_TRUE(DictionaryImportPairs(lines, true, 0, types, known).empty());
    const int firstTwo[10] = {0, 1, 2};
    EXPECT_EQ(DictionaryImportPairs(lines, true, 0, firstTwo, known), (DicPairs{{L"Motor", L"M"}}));
    CStringList csv;
    csv.AddTail(L"\"Pump, big\",P");
    EXPECT_EQ(DictionaryImportPairs(csv, false, 0, kDicMainThenSub, known), (DicPairs{{L"Pump, big", L"P"}}));
}
