// The Shortcut Setting dialog and its key capture, driven as a user would.
#include "app/ShortcutDialog.h"
#include "app/ShortcutTable.h"
#include "app/tests/AppTestSupport.h"
#include "platform/core/Locale.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <set>

namespace {


// Checks the fixed command list on its own, then runs the setting dialog and the key capture as
// modal dialogs with scripted answers. A modal call does not return until its dialog closes, so
// each test queues its scripts before DoModal and reads the results after it. KvPressKeys builds
// the script for one capture, and KvRowOf finds a list row by the command kept as its item data.
// The application module and the thread locale are shared state, put back at the end of the tests
// that set them.
int KvRowOf(CListCtrl& list, int command)
{
    // Headings carry item data 0, so a search for command 0 would stop at the first heading.
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (static_cast<int>(list.GetItemData(row)) == command)
            return row;
    return -1;
}

// A capture dialog that sees these keys held.
CScriptedUser::DialogScript KvPressKeys(std::vector<UINT> keys)
{
    // The keys are captured by value because the script runs later, when the argument no longer
    // exists.
    return [keys](CDialogDriver& d) {
        auto* capture = dynamic_cast<CKeyTypingDlg*>(d.Dialog());
        ASSERT_NE(capture, nullptr);
        for (UINT vk : keys)
            KvUserSetKeyDown(vk, TRUE);
        // Polling directly reads the keys while they are held. The script clicks no button, yet
        // the capture test expects IDOK, so the poll itself has to accept the key and end the
        // dialog.
        capture->PollKeys();
        // Releasing the keys keeps them from being seen as held by the next capture.
        for (UINT vk : keys)
            KvUserSetKeyDown(vk, FALSE);
    };
}

}  // namespace

TEST(ShortcutDialog, FixedListHasFifteenGroupsAndOneHundredSixteenCommands)
{
    int count = 0;
    const KvShortcutListEntry* entries = KvShortcutListEntries(count);
    int groups = 0;
    std::set<int> commands;
    const HINSTANCE program = KvModuleHandle(L"KorvaneG");
    for (int i = 0; i < count; ++i) {
        // Command 0 marks a heading, and only then is the heading text looked up.
        if (entries[i].command == 0) {
            ++groups;
            // Each heading is in both string tables.
            for (LANGID language : {LANGID(1033), LANGID(1041)}) {
                std::wstring heading;
                EXPECT_TRUE(KvFindString(program, entries[i].heading, heading, language)) << entries[i].heading;
                EXPECT_FALSE(heading.empty()) << entries[i].heading;
            }
        } else {
            commands.insert(entries[i].command);
        }
    }
    // 15 headings and 116 commands make 131 entries, the row count the dialog test expects too.
    EXPECT_EQ(groups, 15);
    EXPECT_EQ(count - groups, 116);
    EXPECT_EQ(entries[0].command, 0);
    EXPECT_EQ(entries[1].command, 32812);
    EXPECT_EQ(entries[count - 1].command, 57652);
    // Next and previous page keep their default keys but have no row.
    EXPECT_EQ(commands.count(33011), 0u);
    EXPECT_EQ(commands.count(33012), 0u);
}

TEST(ShortcutDialog, AssignRefusesReservedKeysDeleteClearsAndCloseWrites)
{
    KvSetApplicationModule(L"KorvaneG");
    const LCID savedLocale = GetThreadLocale();
    // The row texts compared below are the English ones.
    SetThreadLocale(kLcidEnglish);
    KvScratchFolder dir;
    CShortcutTable table;
    table.AddDefaults();
    CScriptedUser user;
    // A single click on Assign has to go through these three captures in order: Ctrl+S and Q each
    // bring a message box, then Shift+Ctrl+S is taken.
    user.OnDialog(IDD_KEY_TYPING, KvPressKeys({VK_CONTROL, 'S'}));   // reserved
    user.OnDialog(IDD_KEY_TYPING, KvPressKeys({'Q'}));               // taken by Scroll
    user.OnDialog(IDD_KEY_TYPING, KvPressKeys({VK_SHIFT, VK_CONTROL, 'S'}));
    user.OnDialog(IDD_SHORTCUT_SETTING, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CShortcutDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CListCtrl& list = dialog->m_list;
        EXPECT_EQ(list.GetItemText(0, 0), L"<Select>");
        EXPECT_EQ(list.GetItemData(0), 0u);
        // Only commands whose text has a short name get a row.
        const int line = KvRowOf(list, 32822);
        ASSERT_GE(line, 0);
        // Three blanks indent a command under its heading.
        EXPECT_EQ(list.GetItemText(line, 0), L"   Straight Line");
        EXPECT_EQ(list.GetItemText(KvRowOf(list, 32823), 0), L"   Continuous Line");
        EXPECT_EQ(list.GetItemText(KvRowOf(list, 33883), 0), L"   Display/Hide Comments on Contacts");
        // A text with no short name gives no row: a message has none.
        EXPECT_TRUE(KvCommandShortName(24404).IsEmpty());
        const int scroll = KvRowOf(list, 33003);
        ASSERT_GE(scroll, 0);
        EXPECT_EQ(list.GetItemText(scroll, 1), L"'Q'");
        // The fifteen headings and every command of the list.
        EXPECT_EQ(list.GetItemCount(), 15 + 116);
        EXPECT_FALSE(d.IsEnabled(IDC_SHORTCUT_ASSIGN));

        list.SetItemState(line, LVIS_SELECTED, LVIS_SELECTED);
        // The selection was set through the control, so the test brings the buttons up to date
        // itself.
        dialog->UpdateButtons();
        EXPECT_TRUE(d.IsEnabled(IDC_SHORTCUT_ASSIGN));
        // This command has no key yet, so there is nothing to delete.
        EXPECT_FALSE(d.IsEnabled(IDC_SHORTCUT_DELETE));
        EXPECT_TRUE(d.Click(IDC_SHORTCUT_ASSIGN));
        EXPECT_EQ(list.GetItemText(line, 1), L"[Shift]+[Ctrl]+'S'");
        EXPECT_TRUE(d.IsEnabled(IDC_SHORTCUT_DELETE));

        // State 0 under the LVIS_SELECTED mask clears the old selection, leaving one selected row
        // for Delete.
        list.SetItemState(line, 0, LVIS_SELECTED);
        list.SetItemState(scroll, LVIS_SELECTED, LVIS_SELECTED);
        dialog->UpdateButtons();
        EXPECT_TRUE(d.Click(IDC_SHORTCUT_DELETE));
        EXPECT_EQ(list.GetItemText(scroll, 1), L"");
        EXPECT_FALSE(d.IsEnabled(IDC_SHORTCUT_DELETE));
        // Leaving with Cancel discards nothing: the checks after DoModal find both changes in the
        // table and in the file.
        d.Click(IDCANCEL);
    });
    CShortcutDialog dialog(table, dir.File("shortcut.set"));
    dialog.DoModal();
    EXPECT_TRUE(user.UnscriptedDialogs().empty());

    CString refused;
    refused.LoadString(IDS_KEY_ALREADY_USED);
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.LastMessageBoxText(), refused);
    // Modifiers 3 is Shift (1) plus Ctrl (2).
    EXPECT_EQ(table.FindCommand('S', 3), 32822);
    EXPECT_EQ(table.Find(33003), nullptr);
    CShortcutTable saved;
    ASSERT_TRUE(saved.Load(dir.File("shortcut.set")));
    // Nine defaults, plus the new binding, less the deleted one, make nine.
    EXPECT_EQ(saved.Count(), 9u);
    EXPECT_EQ(saved.FindCommand('S', 3), 32822);
    SetThreadLocale(savedLocale);
    KvSetApplicationModule(nullptr);
}

TEST(ShortcutDialog, CaptureTakesTheLastHeldKeyInCodeOrder)
{
    KvSetApplicationModule(L"KorvaneG");
    CScriptedUser user;
    // B is code 66 and F5 is 116, so F5 wins by its higher code. Shift is not taken as the key but
    // as modifier 1.
    user.OnDialog(IDD_KEY_TYPING, KvPressKeys({'B', VK_F5, VK_SHIFT}));
    CKeyTypingDlg capture;
    EXPECT_EQ(capture.DoModal(), IDOK);
    EXPECT_EQ(capture.m_wKey, VK_F5);
    EXPECT_EQ(capture.m_bModifiers, 1);
    user.AnswerDialog(IDD_KEY_TYPING, IDCANCEL);
    CKeyTypingDlg cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    KvSetApplicationModule(nullptr);
}
