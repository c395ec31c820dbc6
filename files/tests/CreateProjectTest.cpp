// New Project: the location following the name, the checks before the
// workspace is made, the file and its item; the notice for a workspace
// whose file has gone.

#include "document/FileInfomation.h"
#include "files/CreateProjectDialog.h"
#include "files/WorkspaceFile.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"

namespace {

// The last folder of the location is swapped when it equals the old name, whatever the case:
// C:\Work\Pl with the old name pl becomes C:\Work\Pla. Otherwise the new name is added as a
// further folder, as for C:\Work\Other. A location without a drive gets a leading backslash.
TEST(CreateProject, LocationFollowsTheName)
{
    const struct {
        const wchar_t* location;
        const wchar_t* oldName;
        const wchar_t* newName;
        const wchar_t* result;
    } cases[] = {
        {L"", L"", L"P", L"\\P"},
        {L"C:\\Work\\", L"", L"P", L"C:\\Work\\P"},
        {L"C:\\Work\\Pl", L"pl", L"Pla", L"C:\\Work\\Pla"},
        {L"C:\\Work\\Other", L"Pl", L"Pla", L"C:\\Work\\Other\\Pla"},
        {L"Work", L"", L"P", L"\\Work\\P"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FollowLocationToName(c.location, c.oldName, c.newName), c.result) << c.location;
}

// A valid location is a full path whose parent folder exists and whose last part is a legal name;
// the last folder itself need not exist yet. A closing backslash, a missing parent or a wildcard
// makes it invalid.
TEST(CreateProject, LocationChecks)
{
    KvScratchFolder folder;
    const CString base = folder.File("");
    const struct {
        CString location;
        BOOL valid;
    } cases[] = {{base + L"\\Plant", TRUE}, {base + L"\\Plant\\", FALSE}, {L"", FALSE}, {L"Plant", FALSE},
                 {base + L"\\missing\\Plant", FALSE}, {base + L"\\Pl*nt", FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidProjectLocation(c.location), c.valid) << c.location.GetString();
}

// The project folder setting pointed at a scratch folder for one test.
struct ProjectFolderScope {
    // The initializer runs before the constructor body, so the old folder is saved before it is
    // replaced. The destructor puts it back even when an assertion leaves the test early.
    CString saved = TheAppSettingValues().pathProject;
    explicit ProjectFolderScope(const CString& folder) { TheAppSettingValues().pathProject = folder; }
    ~ProjectFolderScope() { TheAppSettingValues().pathProject = saved; }
};

TEST(CreateProject, NewProjectMakesFolderFileAndItem)
{
    ResourceScope resources;
    KvScratchFolder folder;
    ProjectFolderScope projects(folder.File("projects"));
    std::filesystem::create_directory(folder.Native("projects"));
    ProjectBarWindow w;
    CScriptedUser user;
    CString followed;
    bool okAtStart = true;
    user.OnDialog(137, [&](CDialogDriver& d) {
        okAtStart = d.IsEnabled(IDOK);
        // The name grows in two steps, so the location has to go from projects\Pl to
        // projects\Plant and not to projects\Pl\Plant.
        d.SetText(1000, L"Pl");
        d.SetText(1000, L"Plant");
        followed = d.Text(1001);
        d.SetText(1002, L"Sato");
        d.SetText(1004, L"line 2");
        d.Click(IDOK);
    });
    ASSERT_TRUE(RunNewProject(w.bar, w.frame));
    EXPECT_FALSE(okAtStart);
    EXPECT_EQ(followed, folder.File("projects") + L"\\Plant");
    const CString path = folder.File("projects") + L"\\Plant\\Plant.MPW";
    std::string text;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(path), text));
    EXPECT_NE(text.find("Project:Plant\r\n"), std::string::npos);
    EXPECT_NE(text.find("Creater:Sato\r\n"), std::string::npos);
    CFileInfomation* entry = w.bar.FindProjectEntry(path);
    ASSERT_NE(entry, nullptr);
    // The label is the file name followed by the text from control 1004 in brackets.
    EXPECT_EQ(w.Tree().GetItemText(entry->m_hItem), L"Plant.MPW [line 2]");

    // The same project again: it is open, so the dialog says so and stays.
    user.OnDialog(137, [&](CDialogDriver& d) {
        d.SetText(1000, L"Plant");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(RunNewProject(w.bar, w.frame));
    EXPECT_EQ(user.LastMessageBoxText(), L"This project is already opened!");

    // A bad name and a bad location keep the dialog open with their messages.
    user.ClearMessageBoxes();
    user.OnDialog(137, [&](CDialogDriver& d) {
        d.SetText(1000, L"a:b");
        d.Click(IDOK);
        EXPECT_EQ(d.FocusId(), 1000);
        d.SetText(1000, L"Other");
        // The location is set after the name, because a change of name rewrites the location and
        // would alter a path entered earlier.
        d.SetText(1001, L"nowhere");
        d.Click(IDOK);
        EXPECT_EQ(d.FocusId(), 1001);
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(RunNewProject(w.bar, w.frame));
    // Both messages are indexed below. The earlier one about the open project was cleared, so the
    // count starts from nothing.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[0].text, L"It is a wrong project name!");
    EXPECT_EQ(user.MessageBoxes()[1].text, L"It is a wrong pathname!");
}

}  // namespace
