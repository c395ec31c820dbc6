// The users: UserSet.ini, the user information dialog, the selection
// dialog and start-up's choice of the current user.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/EditUserDialog.h"
#include "settings/SettingsHost.h"
#include "settings/UserSet.h"

#include <string>

namespace {

constexpr UINT kEditDialog = 271;
constexpr UINT kSelectDialog = 272;
constexpr int kList = 1113;
constexpr int kCurrent = 1114;
constexpr int kRunAutomatic = 1116;
constexpr int kRunSelect = 1117;
constexpr int kCopy = 2197;

// The tests prepare UserSet.ini with Put, run either ResolveStartupUser or CEditUserDialog with a
// scripted user, and read the file back. The file at m_path, the current user name and the
// application services outlive a single test, so SetUp and TearDown bring them back to a known
// state between them.
class UsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        m_path = GetUserSetIniPath();
        // Each test starts with no file, so whatever it finds there it has written itself.
        DeleteFile(m_path);
        SetCurrentUserName(kDefaultUserName);
    }
    void TearDown() override
    {
        DeleteFile(m_path);
        // The copy tests register lambdas that hold references to their own local variables.
        // Dropping them here keeps a later test from calling into variables that no longer exist.
        SetSettingsAppServices({});
        SetCurrentUserName(kDefaultUserName);
        KvSetResourceLanguage(0);
    }
    void Put(const wchar_t* section, const wchar_t* key, const wchar_t* value)
    {
        WritePrivateProfileString(section, key, value, m_path);
    }
    // Numbers the names from 1 without a gap: Alice and Bob become NAME_1 and NAME_2. The default
    // user is not passed in, since the dialogs list it themselves as entry 0.
    void PutUsers(std::initializer_list<const wchar_t*> names)
    {
        int i = 1;
        for (const wchar_t* name : names) {
            CString key;
            key.Format(L"NAME_%d", i++);
            Put(L"USER", key, name);
        }
    }
    // Returns the raw content, so comparing two snapshots shows any rewrite, even one that leaves
    // the parsed values equal. A file that cannot be opened gives an empty string.
    std::string FileBytes() const
    {
        CFile file;
        std::string bytes;
        if (file.Open(m_path, CFile::modeRead)) {
            bytes.resize(static_cast<size_t>(file.GetLength()));
            if (!bytes.empty())
                file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        return bytes;
    }
    // Reads the names back with ReadUserNames, which stops at the first missing number. Keys
    // beyond a gap therefore don't show up here and have to be counted separately.
    std::vector<CString> StoredUsers()
    {
        CStringArray names;
        ReadUserNames(names);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            out.push_back(names[i]);
        return out;
    }
    // The cast is unchecked, so this is valid only inside a handler for kEditDialog, not for the
    // selection dialog.
    static CEditUserDialog& Edit(CDialogDriver& d) { return *static_cast<CEditUserDialog*>(d.Dialog()); }

    CString m_path;
};

TEST_F(UsersTest, StartUpKeepsOnlyAListedUserThatCanNameAProfile)
{
    struct Case {
        const char* name;
        const wchar_t* stored;  // null: no CURRENT USER key
        // An empty string uses up its number without being written, which leaves a gap in the
        // NAME_ keys.
        std::vector<const wchar_t*> users;
        const wchar_t* expected;
    };
    // A match ignores case but keeps the stored spelling, so "bob" stays "bob" although the list
    // has "Bob". In the last case NAME_1 and NAME_3 exist but NAME_2 does not; reading ends at the
    // gap, Carol counts as unlisted and the default user is taken. The name with a backslash is
    // listed and still rejected.
    const Case cases[] = {
        {"missing file", nullptr, {}, L"Default User"},
        {"listed in another case", L"bob", {L"Alice", L"Bob"}, L"bob"},
        {"no longer listed", L"Carol", {L"Alice", L"Bob"}, L"Default User"},
        {"default in another case", L"DEFAULT USER", {}, L"DEFAULT USER"},
        {"separator in the name", L"a\\b", {L"a\\b"}, L"Default User"},
        {"listed after a gap", L"Carol", {L"Alice", L"", L"Carol"}, L"Default User"},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, so each case has to remove the file of the one
        // before.
        DeleteFile(m_path);
        if (c.stored != nullptr)
            Put(L"CURRENT USER", L"NAME", c.stored);
        int i = 1;
        for (const wchar_t* name : c.users) {
            CString key;
            key.Format(L"NAME_%d", i++);
            if (*name != L'\0')
                Put(L"USER", key, name);
        }
        CScriptedUser user;
        EXPECT_EQ(ResolveStartupUser(), CString(c.expected)) << c.name;
        // ResolveStartupUser returns the name and also makes it the current user, so both are
        // checked.
        EXPECT_EQ(GetCurrentUserName(), CString(c.expected)) << c.name;
        // Start option 0: nobody is asked.
        EXPECT_TRUE(user.DialogsRun().empty() && user.UnscriptedDialogs().empty()) << c.name;
    }
}

TEST_F(UsersTest, AskingAtStartCannotBeEscapedAndStoresTheChoice)
{
    PutUsers({L"Alice", L"Bob"});
    Put(L"OPTION", L"RUN", L"1");
    // Stored in another case than the list's "Alice"; the dialog must still preselect entry 1,
    // right behind the default user.
    Put(L"CURRENT USER", L"NAME", L"alice");
    CScriptedUser user;
    // The checks inside the handler count for nothing if the dialog never opens, so this flag
    // proves that it ran.
    bool ran = false;
    user.OnDialog(kSelectDialog, [&](CDialogDriver& d) {
        ran = true;
        EXPECT_EQ(d.Items(kRunSelect), (std::vector<CString>{L"Default User", L"Alice", L"Bob"}));
        EXPECT_EQ(d.Selection(kRunSelect), 1);
        CMenu* menu = d.Dialog()->GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, 0u);
        // Tries three ways out in turn: the Escape key, the system menu's close command and a bare
        // IDCANCEL. The greyed menu item alone would not stop a message sent straight to the
        // window, so the modal loop is checked after each.
        d.Key(VK_ESCAPE);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Dialog()->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Dialog()->SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Select(kRunSelect, 2);
        d.Click(IDOK);
    });
    EXPECT_EQ(ResolveStartupUser(), CString(L"Bob"));
    EXPECT_TRUE(ran);
    // The file now has the chosen entry in place of "alice", so the choice is stored and not just
    // returned.
    EXPECT_EQ(KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", m_path), L"Bob");

    // An unknown stored name selects the default user's entry.
    Put(L"CURRENT USER", L"NAME", L"Nobody");
    user.OnDialog(kSelectDialog, [](CDialogDriver& d) {
        EXPECT_EQ(d.Selection(kRunSelect), 0);
        d.Click(IDOK);
    });
    EXPECT_EQ(ResolveStartupUser(), CString(L"Default User"));
}

TEST_F(UsersTest, ASelectedNameThatCannotNameAProfileIsRefused)
{
    PutUsers({L"a\\b"});
    Put(L"OPTION", L"RUN", L"1");
    CScriptedUser user;
    user.OnDialog(kSelectDialog, [&](CDialogDriver& d) {
        d.Select(kRunSelect, 1);
        d.Click(IDOK);
        // The refused OK leaves the dialog open. The handler then has to pick a usable entry,
        // because this dialog cannot be cancelled.
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        EXPECT_NE(user.LastMessageBoxText().Find(L"user name cannot hold"), -1);
        d.Select(kRunSelect, 0);
        d.Click(IDOK);
    });
    EXPECT_EQ(ResolveStartupUser(), CString(L"Default User"));
}

TEST_F(UsersTest, ProfileNames)
{
    struct Case {
        const wchar_t* user;
        const wchar_t* expected;
    };
    // The default user, in any case, gets the bare application name and others get it with " - "
    // and their own name. An empty result means the name cannot be used: it holds a separator, is
    // "..", starts with a space or is empty.
    const Case cases[] = {
        {L"Default User", L"KorvaneG"},
        {L"default user", L"KorvaneG"},
        {L"Bob", L"KorvaneG - Bob"},
        {L"a\\b", L""},
        {L"a/b", L""},
        {L"..", L""},
        {L" Bob", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeUserProfileName(L"KorvaneG", c.user), CString(c.expected)) << CStringA(c.user).GetString();
}

TEST_F(UsersTest, TheSelectOptionNeedsASecondUser)
{
    struct Case {
        const char* name;
        std::vector<const wchar_t*> users;
        const wchar_t* run;
        bool selectEnabled;
        int radio;  // which of the two is checked: 0 automatic, 1 select
    };
    // With no stored users the list holds just the default entry, so RUN 1 is overruled: the
    // select button is disabled and automatic is checked. With Bob there are two entries and RUN 1
    // takes effect. RUN 2 falls back to automatic, yet the select button stays enabled, because
    // that depends on the number of entries alone.
    const Case cases[] = {
        {"single entry with RUN 1", {}, L"1", false, 0},
        {"two entries with RUN 1", {L"Bob"}, L"1", true, 1},
        {"RUN 2 reads as 0", {L"Bob"}, L"2", true, 0},
    };
    for (const Case& c : cases) {
        DeleteFile(m_path);
        int i = 1;
        for (const wchar_t* name : c.users) {
            CString key;
            key.Format(L"NAME_%d", i++);
            Put(L"USER", key, name);
        }
        Put(L"OPTION", L"RUN", c.run);
        CScriptedUser user;
        user.OnDialog(kEditDialog, [&](CDialogDriver& d) {
            // Lets pending messages be handled before the state of the controls is read.
            CScriptedUser::Pump();
            EXPECT_EQ(d.Text(kCurrent), CString(L"Default User")) << c.name;
            EXPECT_EQ(d.IsEnabled(kRunSelect), c.selectEnabled) << c.name;
            EXPECT_EQ(d.CheckState(kRunAutomatic), c.radio == 0 ? BST_CHECKED : BST_UNCHECKED) << c.name;
            EXPECT_EQ(d.CheckState(kRunSelect), c.radio == 1 ? BST_CHECKED : BST_UNCHECKED) << c.name;
            // The current user is selected: nothing to copy.
            EXPECT_EQ(d.Selection(kList), 0) << c.name;
            EXPECT_FALSE(d.IsEnabled(kCopy)) << c.name;
            d.Click(IDCANCEL);
        });
        CEditUserDialog dialog;
        dialog.m_strCurrentUser = kDefaultUserName;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
    }
}

TEST_F(UsersTest, OkRewritesTheUserListAndSkipsTheDefaultEntry)
{
    PutUsers({L"Alice", L"Bob", L"Carol"});
    // Lies beyond the gap after NAME_3, so the dialog does not list it, but OK must still remove
    // it from the file.
    Put(L"USER", L"NAME_9", L"Stray");
    CScriptedUser user;
    user.OnDialog(kEditDialog, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        EXPECT_EQ(d.Items(kList), (std::vector<CString>{L"Default User", L"Alice", L"Bob", L"Carol"}));
        // Deleting a user in the middle renumbers the ones after it.
        d.Select(kList, 2);
        // Removes Bob, the selected entry, through the list's helper object. Carol moves from
        // entry 3 to 2 and is later stored as NAME_2.
        Edit(d).m_buddy.DoButton(CListBoxExBuddy::kDelete);
        CScriptedUser::Pump();
        // The current user (another case) again: OK asks nothing.
        d.Select(kList, L"default user");
        EXPECT_FALSE(d.IsEnabled(kCopy));
        d.Check(kRunSelect);
        d.Check(kRunAutomatic, BST_UNCHECKED);
        d.Click(IDOK);
    });
    CEditUserDialog dialog;
    // The list shows "Default User", the handler selects "default user" and the caller passes this
    // spelling. All three count as the same user, so OK asks nothing, and the file receives the
    // caller's spelling.
    dialog.m_strCurrentUser = L"DEFAULT USER";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(StoredUsers(), (std::vector<CString>{L"Alice", L"Carol"}));
    // Just NAME_1 and NAME_2 may remain. StoredUsers would not notice a leftover NAME_9, because
    // it stops reading at NAME_3.
    EXPECT_EQ(KvGetPrivateProfileKeys(L"USER", m_path).size(), 2u);
    EXPECT_EQ(KvGetPrivateProfileString(L"OPTION", L"RUN", L"", m_path), L"1");
    EXPECT_EQ(KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", m_path), L"DEFAULT USER");
}

TEST_F(UsersTest, ChoosingAnotherUserAsksAndNoLeavesTheFileAlone)
{
    PutUsers({L"Alice", L"Bob"});
    Put(L"CURRENT USER", L"NAME", L"Alice");
    // Taken before the dialog opens, to compare with the file after the user has answered No.
    const std::string before = FileBytes();
    SetCurrentUserName(L"Alice");
    CScriptedUser user;
    user.OnDialog(kEditDialog, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        EXPECT_EQ(d.Selection(kList), 1);
        d.Select(kList, 2);
        EXPECT_TRUE(d.IsEnabled(kCopy));
        // The question comes up while the click is being handled, so its answer has to be queued
        // beforehand.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        EXPECT_EQ(user.LastMessageBoxText(),
                  CString(L"Reboot Korvane, in order to enable your change.\n\n[Alice] --> [Bob]\n\nAre you sure?"));
        // Compared while the dialog is still open: after No, neither the user list nor the options
        // may have been written. The same click with Yes then stores everything.
        EXPECT_EQ(FileBytes(), before);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CEditUserDialog dialog;
    dialog.m_strCurrentUser = L"Alice";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(KvGetPrivateProfileString(L"CURRENT USER", L"NAME", L"", m_path), L"Bob");
    EXPECT_EQ(StoredUsers(), (std::vector<CString>{L"Alice", L"Bob"}));
    // Takes effect at the next start only.
    EXPECT_EQ(GetCurrentUserName(), CString(L"Alice"));
}

TEST_F(UsersTest, CopyAsksThenHandsTheNameToTheApplication)
{
    PutUsers({L"Alice"});
    std::vector<CString> copied;
    SettingsAppServices services;
    // The dialog does no copying itself but passes the chosen name to this callback, which records
    // it for the checks.
    services.copySettingsToUser = [&](const CString& name) { copied.push_back(name); };
    SetSettingsAppServices(services);
    CScriptedUser user;
    user.OnDialog(kEditDialog, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        d.Select(kList, 1);
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(kCopy);
        EXPECT_TRUE(copied.empty());
        EXPECT_NE(user.LastMessageBoxText().Find(L"[Default User] --> [Alice]"), -1);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(kCopy);
        // Copying does not close the dialog, so the handler has to end it with Cancel.
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDCANCEL);
    });
    CEditUserDialog dialog;
    dialog.m_strCurrentUser = kDefaultUserName;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Two clicks but one entry: the click answered with No never reached the callback.
    EXPECT_EQ(copied, (std::vector<CString>{L"Alice"}));
    // Cancel wrote nothing.
    EXPECT_TRUE(KvGetPrivateProfileString(L"OPTION", L"RUN", L"", m_path).IsEmpty());
}

TEST_F(UsersTest, NamesThatWouldSplitTheProfileNameAreRefused)
{
    PutUsers({L"Alice", L"x\\y"});
    const std::string before = FileBytes();
    std::vector<CString> copied;
    SettingsAppServices services;
    services.copySettingsToUser = [&](const CString& name) { copied.push_back(name); };
    SetSettingsAppServices(services);
    CScriptedUser user;
    user.OnDialog(kEditDialog, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        d.Select(kList, 2);
        // Entry 2 is the name with the backslash; the copy is refused before the application is
        // called.
        d.Click(kCopy);
        EXPECT_TRUE(copied.empty());
        // The selected default user is itself valid, so a refusal of the next OK shows that the
        // whole list is checked and not just the selection.
        d.Select(kList, 0);
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        // The refusal moves the selection from entry 0 to the offending entry, so the user can see
        // which name to change.
        EXPECT_EQ(d.Selection(kList), 2);
        // One box from the copy and one from OK. Both must carry the refusal text, so neither may
        // be a question about changing the user.
        EXPECT_EQ(user.MessageBoxes().size(), 2u);
        for (const auto& box : user.MessageBoxes())
            EXPECT_NE(box.text.Find(L"user name cannot hold"), -1);
        EXPECT_EQ(FileBytes(), before);
        // Renaming it in place mends it.
        Edit(d).m_list.SetItemText(2, L"x y");
        d.Click(IDOK);
    });
    CEditUserDialog dialog;
    dialog.m_strCurrentUser = kDefaultUserName;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(StoredUsers(), (std::vector<CString>{L"Alice", L"x y"}));
}

}  // namespace
