// The directory chooser: the tree opened down an initial directory, the
// paths its items give, the drive list and its polling, and the answers
// SelectDir hands back.

#include "fileformats/kvfile/SelDir.h"
#include "fileformats/kvfile/SelDirDialog.h"
#include "DrawingTestFiles.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drive d is a folder tree; e is listed but has no medium; z is a share.
class SelDirTest : public ::testing::Test {
protected:
    ScratchFolder folder;

    // KORVANE_DRIVES decides which letters lead to a folder, the drive source which letters the
    // combo lists. With d alone mapped, e and z can be picked but have no folder behind them. Both
    // settings live outside the fixture, so TearDown has to undo them.
    void SetUp() override
    {
        for (const char* dir : {"d/work/old/deep", "d/work/new", "d/Alpha", "e"})
            fs::create_directories(folder.Native(dir));
        // A plain file beside the folders: a listing that took files for folders would show it as
        // a third child of the root.
        std::ofstream(folder.Native("d/notes.txt")) << "not a folder";
        MapDrives("d=" + folder.Native("d"));
        CDriveCombo::SetDriveSource([] {
            return std::vector<CDriveCombo::Drive>{
                {L'D', DRIVE_FIXED, L""}, {L'e', DRIVE_REMOVABLE, L""}, {L'z', DRIVE_REMOTE, L"\\\\server\\share"}};
        });
    }
    void TearDown() override
    {
        CDriveCombo::SetDriveSource(nullptr);
        unsetenv("KORVANE_DRIVES");
    }
    // The table holds letter=folder pairs joined by semicolons and is replaced as a whole, so
    // mapping d alone takes e out again.
    static void MapDrives(const std::string& table) { setenv("KORVANE_DRIVES", table.c_str(), 1); }

    // Names come in the order the tree holds them, so comparing with a vector checks the sorting
    // too. Grandchildren are left out.
    static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM item)
    {
        std::vector<CString> names;
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            names.push_back(tree.GetItemText(c));
        return names;
    }
    static HTREEITEM Child(CTreeCtrl& tree, HTREEITEM item, const wchar_t* name)
    {
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c) == name)
                return c;
        return nullptr;
    }
    static int ImageOf(CTreeCtrl& tree, HTREEITEM item)
    {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }
    static CSelDirDialog& DialogOf(CDialogDriver& d) { return *dynamic_cast<CSelDirDialog*>(d.Dialog()); }
};

// SelectDir returns after the dialog has closed, so the script has to be in place before the call,
// and the checks on the open dialog run inside its handler.
TEST_F(SelDirTest, TheTreeOpensDownTheInitialDirectoryAndOkHandsItBack)
{
    CScriptedUser user;
    user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
        CSelDirDialog& dialog = DialogOf(d);
        CTreeCtrl& tree = dialog.Tree();
        const HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        // The root takes the letter as the caller wrote it.
        EXPECT_EQ(tree.GetItemText(root), CString(L"D:\\"));
        EXPECT_EQ(Children(tree, root), (std::vector<CString>{L"Alpha", L"work"}));
        const HTREEITEM work = Child(tree, root, L"work");
        ASSERT_NE(work, nullptr);
        EXPECT_TRUE(tree.GetItemState(work, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_EQ(Children(tree, work), (std::vector<CString>{L"new", L"old"}));
        const HTREEITEM old = Child(tree, work, L"old");
        EXPECT_EQ(tree.GetSelectedItem(), old);
        EXPECT_EQ(ImageOf(tree, old), 1);
        // The selected folder is listed as well, so its child deep is there although the initial
        // path ends at old.
        EXPECT_EQ(Children(tree, old), (std::vector<CString>{L"deep"}));
        // The components were found without regard to case; the text takes
        // the names the tree shows.
        EXPECT_EQ(d.Text(1001), CString(L"D:\\work\\old"));
        // SelectDir switches the resource handle to the KVFILE module while the dialog is up and
        // puts the caller's back, which is checked after the call.
        EXPECT_EQ(AfxGetResourceHandle(), KvModuleHandle(L"KVFILE"));
        d.Click(IDOK);
    });
    const HINSTANCE callers = AfxGetResourceHandle();
    CSelDir chooser;
    CString dir = L"D:\\WORK\\old";
    EXPECT_EQ(chooser.SelectDir(dir), 1);
    EXPECT_EQ(dir, CString(L"D:\\work\\old"));
    EXPECT_EQ(AfxGetResourceHandle(), callers);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

TEST_F(SelDirTest, ItemsGiveTheirPathsAndAMissingFolderStopsTheWalk)
{
    // The shown text is both the path at opening and what OK hands back. In the first case
    // work\gone is missing, so the walk stops at work and does not go on to work\old, although
    // that folder exists.
    struct Case {
        const wchar_t* initial;
        const wchar_t* shown;
    } cases[] = {
        {L"d:\\work\\gone\\old", L"d:\\work"},  // the second folder does not exist
        {L"d:\\", L"d:"},                       // the root alone has no backslash
        {L"d:\\Alpha", L"d:\\Alpha"},
        {L"d:\\notes.txt", L"d:"},              // a file is no folder of the tree
    };
    for (const Case& c : cases) {
        CScriptedUser user;
        CString shown;
        user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
            shown = d.Text(1001);
            d.Click(IDOK);
        });
        CString dir = c.initial;
        EXPECT_EQ(CSelDir().SelectDir(dir), 1) << c.initial;
        EXPECT_EQ(shown, CString(c.shown)) << c.initial;
        EXPECT_EQ(dir, CString(c.shown)) << c.initial;
    }
}

// ListSubdirectories is called directly in place of a double click and works on the selected item.
// The first call reads the disk and sets picture 1; the second puts 0 back and adds no child.
TEST_F(SelDirTest, ADoubleClickListsOnceAndTogglesTheFolderPicture)
{
    CScriptedUser user;
    user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
        CSelDirDialog& dialog = DialogOf(d);
        CTreeCtrl& tree = dialog.Tree();
        const HTREEITEM alpha = Child(tree, tree.GetRootItem(), L"Alpha");
        ASSERT_NE(alpha, nullptr);
        tree.SelectItem(alpha);
        EXPECT_EQ(d.Text(1001), CString(L"d:\\Alpha"));
        EXPECT_EQ(ImageOf(tree, alpha), 0);
        // The folder is made after Alpha was selected, so finding it shows that the disk is read
        // by the call below and not when the tree was opened.
        fs::create_directories(folder.Native("d/Alpha/inner"));
        dialog.ListSubdirectories();
        EXPECT_EQ(ImageOf(tree, alpha), 1);
        EXPECT_EQ(Children(tree, alpha), (std::vector<CString>{L"inner"}));
        dialog.ListSubdirectories();
        EXPECT_EQ(ImageOf(tree, alpha), 0);
        EXPECT_EQ(Children(tree, alpha).size(), 1u);  // listed once only
        // An item text is joined up to its " ... ".
        tree.SetItemText(Child(tree, alpha, L"inner"), L"inner ... (3)");
        EXPECT_EQ(dialog.PathOf(tree.GetChildItem(alpha)), CString(L"d:\\Alpha\\inner"));
        d.Click(IDCANCEL);
    });
    CString dir = L"d:\\";
    // Cancel gives 0 and leaves dir alone, although the selection had moved to Alpha.
    EXPECT_EQ(CSelDir().SelectDir(dir), 0);
    EXPECT_EQ(dir, CString(L"d:\\"));
}

TEST_F(SelDirTest, TheDriveListShowsEachDriveAndHidesTheNetworkButton)
{
    for (int english : {0, 1}) {
        CScriptedUser user;
        user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
            CDriveCombo& drives = DialogOf(d).Drives();
            ASSERT_EQ(drives.DriveCount(), 3);
            EXPECT_EQ(drives.GetCount(), 3);
            EXPECT_EQ(CDriveCombo::ItemText(drives.DriveAt(0)), CString(L"d:"));
            EXPECT_EQ(CDriveCombo::ItemText(drives.DriveAt(2)), CString(L"z:\\\\server\\share"));
            // The initial d:\work preselects the entry that the source listed as D.
            EXPECT_EQ(d.Selection(1007), 0);
            EXPECT_TRUE(drives.GetStyle() & CBS_OWNERDRAWFIXED);
            EXPECT_FALSE(d.IsVisible(1005));
            if (english) {
                EXPECT_EQ(d.Text(1003), CString(L"Dri&ve:"));
            }
            d.Click(IDCANCEL);
        });
        CSelDir chooser;
        chooser.useEnglish = english;
        CString dir = L"d:\\work";
        EXPECT_EQ(chooser.SelectDir(dir), 0);
        EXPECT_EQ(dir, CString(L"d:\\work"));
    }
}

TEST_F(SelDirTest, ADriveThatDoesNotAnswerIsRefusedAndOneThatDoesOpensAtItsRoot)
{
    for (int english : {0, 1}) {
        CScriptedUser user;
        user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
            CSelDirDialog& dialog = DialogOf(d);
            // The pick is taken up by the drive timer, so the test calls OnTimer itself. Since e
            // has no mapping, a message appears, the selection goes back to entry 0 and the path
            // stays d:\work.
            ASSERT_TRUE(d.Select(1007, 1));
            dialog.OnTimer(CSelDirDialog::kDriveTimer);
            EXPECT_EQ(user.LastMessageBoxText(),
                      CString(english ? L"Drive e: is not ready!" : L"ドライブ e: にアクセスできません"));
            EXPECT_EQ(d.Selection(1007), 0);
            EXPECT_EQ(d.Text(1001), CString(L"d:\\work"));

            // The medium arrives.
            MapDrives("d=" + folder.Native("d") + ";e=" + folder.Native("e"));
            ASSERT_TRUE(d.Select(1007, 1));
            dialog.OnTimer(CSelDirDialog::kDriveTimer);
            EXPECT_EQ(d.Selection(1007), 1);
            EXPECT_EQ(dialog.Tree().GetItemText(dialog.Tree().GetRootItem()), CString(L"e:\\"));
            EXPECT_EQ(d.Text(1001), CString(L"e:"));
            d.Click(IDOK);
        });
        CSelDir chooser;
        chooser.useEnglish = english;
        wchar_t dir[MAX_PATH] = L"d:\\work";
        EXPECT_EQ(chooser.SelectDir(dir), 1);
        EXPECT_STREQ(dir, L"e:");
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        // Takes e out again, or the second language would find the drive ready at its first pick.
        MapDrives("d=" + folder.Native("d"));
    }
}

// Icons lie side by side, 16 pixels wide, so the source x is 16 times the icon's index: 0 for
// removable, 16 for fixed, 48 for network.
TEST_F(SelDirTest, ADriveItemIsDrawnWithTheIconOfItsKindAndItsRemoteName)
{
    struct Case {
        UINT item;
        UINT state;
        int iconX;
        const wchar_t* text;
        COLORREF textColor;
    } cases[] = {
        {2, ODS_SELECTED, 48, L"z:\\\\server\\share", RGB(255, 255, 255)},  // network: the fourth icon
        {1, 0, 0, L"e:", RGB(0, 0, 0)},                                       // removable: the first
        {0, 0, 16, L"d:", RGB(0, 0, 0)},                                      // fixed: the second
    };
    CScriptedUser user;
    user.OnDialog(CSelDirDialog::IDD, [&](CDialogDriver& d) {
        CDriveCombo& drives = DialogOf(d).Drives();
        for (const Case& c : cases) {
            CRecordingDC dc;
            dc.SetBkColor(RGB(255, 255, 255));
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_COMBOBOX;
            item.itemID = c.item;
            item.itemState = c.state;
            item.hDC = dc.GetSafeHdc();
            item.rcItem = {10, 20, 200, 36};
            drives.DrawItem(&item);
            const auto blits = dc.GetCalls("BitBlt");
            ASSERT_EQ(blits.size(), 1u) << c.item;
            // Worked on the item box {10, 20, 200, 36}: x is 10 + 5 = 15, and y is 20 + (16 - 9) /
            // 2 = 23 in whole numbers, which centres the 9-high icon in the 16-high row.
            EXPECT_EQ(blits[0].Arg(0), 15);
            EXPECT_EQ(blits[0].Arg(1), 23);
            EXPECT_EQ(blits[0].Arg(2), 16);
            EXPECT_EQ(blits[0].Arg(3), 9);
            EXPECT_EQ(blits[0].Arg(4), c.iconX) << c.item;
            const auto texts = dc.GetCalls("ExtTextOut");
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, std::wstring(c.text));
            // The icon's right edge at 15 + 16 plus a gap of 5 gives 36.
            EXPECT_EQ(texts[0].Arg(0), 36);
            EXPECT_EQ(texts[0].Arg(1), 20);
            EXPECT_EQ(texts[0].textColor, c.textColor);
            EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
        }
        d.Click(IDCANCEL);
    });
    CString dir = L"d:\\";
    CSelDir().SelectDir(dir);
}

TEST_F(SelDirTest, TheMachineDrivesAreTheMappedRootsThatExist)
{
    // E is mapped in upper case and comes back as e; q is dropped because its folder does not
    // exist. MachineDrives is called directly, so the source set in SetUp has no part in this.
    MapDrives("d=" + folder.Native("d") + ";E=" + folder.Native("e") + ";q=" + folder.Native("missing"));
    const auto drives = CDriveCombo::MachineDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, L'd');
    EXPECT_EQ(drives[1].letter, L'e');
    for (const auto& drive : drives) {
        EXPECT_EQ(drive.type, static_cast<UINT>(DRIVE_FIXED));
        EXPECT_TRUE(drive.remoteName.IsEmpty());
    }
}

}  // namespace
