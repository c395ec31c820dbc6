// File and project commands: New Drawing into the selected workspace or
// the root, the path of a new drawing, Open Page's windows, Add File's
// refusals and the update tests.

#include "document/FileInfomation.h"
#include "files/FileProjectCommands.h"
#include "files/NewFileCommandHost.h"
#include "files/WorkspaceFile.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"

#include <filesystem>

namespace {

// Runs the CFileProjectCommands handlers as a user would and checks what they leave in the drawing
// and workspace files, in the project tree and in the records of the test hosts. Most tests build
// a WorkspaceBar, select tree items with Select, queue dialog answers where the command asks for
// any, and then call the command; the answers come first because the command does not return until
// its dialog is closed. CKeysHost supplies the Shift/Ctrl and quiet-close state and is the
// registered command host from its construction to its destruction.
struct CKeysHost : CNewFileCommandHost {
    BOOL shift = FALSE;
    BOOL quiet = FALSE;
    CKeysHost() { SetNewFileCommandHost(this); }
    ~CKeysHost() override { SetNewFileCommandHost(nullptr); }
    BOOL IsShiftOrCtrlDown() override { return shift; }
    BOOL IsQuietClose() override { return quiet; }
};

// A workspace "W" in a scratch folder, shown in the project bar.
struct WorkspaceBar {
    // Members are destroyed in reverse order, so both hosts deregister while the bar and frame
    // that host points to still exist, and the resources go last.
    ResourceScope resources;
    KvScratchFolder folder;
    CString base;
    CString workspace;
    ProjectBarWindow w;
    CTestFrameHost host;
    CKeysHost keys;
    WorkspaceBar()
    {
        KvInstallPlcTable();
        base = CString(folder.path.c_str());
        CWorkspaceFields fields;
        fields.m_strName = L"W";
        fields.m_strLocation = base;
        workspace = base + L"\\W.MPW";
        // EXPECT, because a fatal ASSERT returns a value expression, which a constructor cannot
        // do. The file has to be on disk before the bar is given its path.
        EXPECT_TRUE(WriteNewWorkspaceFile(workspace, fields));
        host.bar = &w.bar;
        host.mainWindow = w.frame;
        EXPECT_TRUE(w.bar.AddToProjectBar(workspace, FALSE));
        w.bar.ExpandItem(WorkspaceItem(), TVE_EXPAND);
    }
    // Counts on the workspace being the root's first child; a drawing added to the root later
    // comes after it.
    HTREEITEM WorkspaceItem() { return w.Tree().GetChildItem(w.bar.GetRootTreeItem()); }
    HTREEITEM DrawingBranch() { return w.Tree().GetChildItem(WorkspaceItem()); }
    void Select(std::vector<HTREEITEM> items)
    {
        w.Tree().ClearSelection();
        w.Tree().SelectItem(items.front());
        w.Tree().SelectItemList(items.data(), static_cast<int>(items.size()));
        // After the list is selected the caret may sit on another item; it is put back on the
        // first.
        if (w.Tree().GetSelectedItem() != items.front())
            w.Tree().SelectItem(items.front());
    }
};

TEST(FileProjectCommands, NewDrawingPathAndHeader)
{
    // A folder that ends in a backslash gets no second one, while C:\Plans and the network share
    // have one added before the name.
    EXPECT_EQ(CFileProjectCommands::MakeNewDrawingPath(L"C:\\", L"A"), L"C:\\A.PDN");
    EXPECT_EQ(CFileProjectCommands::MakeNewDrawingPath(L"C:\\Plans", L"A"), L"C:\\Plans\\A.PDN");
    EXPECT_EQ(CFileProjectCommands::MakeNewDrawingPath(L"\\\\server\\share", L"A"), L"\\\\server\\share\\A.PDN");
    ZbnHeaderED header{};
    CFileProjectCommands::PrepareNewDrawingHeader(header);
    EXPECT_EQ(header.fbtWidth, 35);
    EXPECT_EQ(header.fbaWidth, 85);
    EXPECT_EQ(ZbnTagVersion(header), 1);
}

TEST(FileProjectCommands, NewDrawingGoesIntoTheSelectedWorkspaceAndOpensPageOne)
{
    WorkspaceBar b;
    // Occupies the first name the command would propose, which makes it move on to Untitled1.
    KvWriteBytes(b.folder.File("Untitled.PDN"), "taken");
    b.Select({b.DrawingBranch()});
    CScriptedUser user;
    CString proposed, location;
    user.OnDialog(274, [&](CDialogDriver& d) {
        // The fields are read inside the callback because the dialog is gone once OnNewDrawing
        // returns.
        proposed = d.Text(1119);
        location = d.Text(1118);
        d.SetText(1020, L"Lift");
        d.Click(IDOK);
    });
    ASSERT_TRUE(CFileProjectCommands::OnNewDrawing());
    EXPECT_EQ(proposed, L"Untitled1");
    EXPECT_EQ(location, b.base);
    const CString path = b.base + L"\\Untitled1.PDN";
    ASSERT_TRUE(std::filesystem::exists(b.folder.Native("Untitled1.PDN")));
    CDLL_Rawfile reader;
    ASSERT_NE(reader.ZumenHeaderRead(path), 0);
    EXPECT_EQ(ZbnText(reader.m_ZbnHeader.tag), L"#PDN");
    // The typed title goes into the header only; the file keeps the proposed name Untitled1.PDN.
    EXPECT_EQ(ZbnText(reader.m_ZbnHeader.drawingName), L"Lift");
    EXPECT_EQ(reader.m_ZbnHeader.pageCount, 1);
    EXPECT_NE(KvReadBytes(b.folder.File("W.MPW")).find("Untitled1.PDN"), std::string::npos);
    EXPECT_EQ(b.w.Texts(b.DrawingBranch()), (std::vector<CString>{L"Untitled1.PDN (Lift)"}));
    HTREEITEM caret = b.w.Tree().GetSelectedItem();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(b.w.bar.GetItemKind(caret), kItemPage);
    EXPECT_EQ(b.w.bar.GetPageNumberOfItem(caret), 1);
    // The command may still be waiting in the message queue, so messages are pumped before the
    // frame's record is read.
    CScriptedUser::Pump();
    EXPECT_EQ(b.w.frame->commands, (std::vector<UINT>{ID_OPEN_PAGE}));
}

TEST(FileProjectCommands, NewDrawingWithoutAWorkspaceGoesBelowTheRootAndCancelMakesNothing)
{
    WorkspaceBar b;
    const CString saved = TheAppSettingValues().pathProject;
    // With no drawing branch selected the folder comes from this setting, so it is pointed at the
    // scratch folder; the old value is put back further down.
    TheAppSettingValues().pathProject = b.base;
    // Selecting the workspace item itself, not its drawing branch, does not put the drawing into
    // the workspace.
    b.Select({b.WorkspaceItem()});
    {
        CScriptedUser user;
        user.AnswerDialog(274, IDCANCEL);
        EXPECT_FALSE(CFileProjectCommands::OnNewDrawing());
        EXPECT_FALSE(std::filesystem::exists(b.folder.Native("Untitled.PDN")));
    }
    CScriptedUser user;
    user.AnswerDialog(274, IDOK);
    ASSERT_TRUE(CFileProjectCommands::OnNewDrawing());
    TheAppSettingValues().pathProject = saved;
    const std::vector<CString> top = b.w.Texts(b.w.bar.GetRootTreeItem());
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].Left(12), L"Untitled.PDN");
    EXPECT_EQ(KvReadBytes(b.folder.File("W.MPW")).find("Untitled"), std::string::npos);
}

TEST(FileProjectCommands, OpenPageOpensEachSelectedPageInItsWindow)
{
    WorkspaceBar b;
    const CString drawing = b.base + L"\\Plant.PDW";
    KvWriteTestDrawing(drawing, KvNamedPages(3));
    ASSERT_TRUE(b.w.bar.AddToProjectBar(drawing, FALSE));
    HTREEITEM item = b.w.bar.FindDrawingItem(b.w.bar.GetRootTreeItem(), drawing);
    ASSERT_NE(item, nullptr);
    b.w.bar.ExpandItem(item, TVE_EXPAND);
    std::vector<HTREEITEM> pages;
    for (HTREEITEM c = b.w.Tree().GetChildItem(item); c; c = b.w.Tree().GetNextSiblingItem(c))
        pages.push_back(c);
    ASSERT_EQ(pages.size(), 3u);
    // One page opens in a new window exactly when replace and shift are equal, so Shift or Ctrl
    // reverses the setting: replace without Shift reuses the window, replace with Shift does not.
    // Three pages get new windows even with replace set.
    const struct {
        size_t count;
        BOOL replace, shift;
        BOOL newWindow;
    } cases[] = {
        {3, TRUE, FALSE, TRUE}, {1, TRUE, FALSE, FALSE}, {1, TRUE, TRUE, TRUE}, {1, FALSE, FALSE, TRUE},
        {1, FALSE, TRUE, FALSE},
    };
    for (const auto& c : cases) {
        // These records belong to b.w.host, the bar window's own host, not to b.host, and would
        // otherwise pile up from case to case.
        b.w.host.pages.clear();
        b.w.frame->messages.clear();
        b.w.host.replace = c.replace;
        b.keys.shift = c.shift;
        b.Select(std::vector<HTREEITEM>(pages.begin(), pages.begin() + static_cast<long>(c.count)));
        EXPECT_TRUE(CFileProjectCommands::OnOpenPage());
        ASSERT_EQ(b.w.host.pages.size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(b.w.host.pages[i].first, static_cast<int>(i) + 1);
            EXPECT_EQ(b.w.host.pages[i].second, c.newWindow) << c.count << c.replace << c.shift;
        }
        ASSERT_EQ(b.w.frame->messages.size(), 1u) << "the page preview closes once";
        EXPECT_EQ(b.w.frame->messages[0].first, 0x822Bu);
    }
    // A drawing item is no page: nothing opens.
    b.w.host.pages.clear();
    b.Select({item});
    EXPECT_FALSE(CFileProjectCommands::OnOpenPage());
    EXPECT_TRUE(b.w.host.pages.empty());
}

TEST(FileProjectCommands, FileOpenOpensTheChosenFileAtThePageTheDialogChose)
{
    ResourceScope resources;
    KvScratchFolder folder;
    CTestFrameHost host;
    // Inherits the registration from CKeysHost and adds the page the file dialog would report.
    struct CChosenPageHost : CKeysHost {
        int page = 2;
        int ChosenPage(const CFileDialog&) override { return page; }
    } keys;
    const CString drawing = folder.File("Plant.PDW");
    KvWriteTestDrawing(drawing, KvNamedPages(3));
    CScriptedUser user;
    user.QueueFileDialogAnswer(drawing);
    EXPECT_TRUE(CFileProjectCommands::OnFileOpen());
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].first, drawing);
    EXPECT_EQ(host.opened[0].second, 2);
    // Cancel opens nothing.
    user.QueueFileDialogCancel();
    EXPECT_FALSE(CFileProjectCommands::OnFileOpen());
    EXPECT_EQ(host.opened.size(), 1u);
}

TEST(FileProjectCommands, AddFileRefusesAFileAlreadyShownAndUpdatesNeedOneItem)
{
    WorkspaceBar b;
    const CString drawing = b.base + L"\\Shown.PDW";
    KvWriteTestDrawing(drawing, KvNamedPages(1));
    ASSERT_TRUE(b.w.bar.AddToProjectBar(drawing, FALSE));
    b.Select({b.DrawingBranch()});
    EXPECT_TRUE(CFileProjectCommands::IsOneItemSelected());
    CScriptedUser user;
    user.QueueFileDialogAnswer(drawing);
    // The drawing hangs below the root and not in the workspace, yet it is still refused and W.MPW
    // stays without it.
    EXPECT_FALSE(CFileProjectCommands::OnAddFileToWorkspace());
    EXPECT_EQ(user.LastMessageBoxText(), L"This file is already opened!");
    EXPECT_EQ(KvReadBytes(b.folder.File("W.MPW")).find("Shown"), std::string::npos);

    const CString other = b.base + L"\\New.PDW";
    KvWriteTestDrawing(other, KvNamedPages(1));
    user.QueueFileDialogAnswer(other);
    EXPECT_TRUE(CFileProjectCommands::OnAddFileToWorkspace());
    EXPECT_NE(KvReadBytes(b.folder.File("W.MPW")).find("New.PDW"), std::string::npos);

    b.Select({b.DrawingBranch(), b.w.Tree().GetNextSiblingItem(b.DrawingBranch())});
    EXPECT_FALSE(CFileProjectCommands::IsOneItemSelected());
    // Creating does not depend on a single selection: two items are selected here and it is still
    // allowed, until quiet close turns it off.
    EXPECT_TRUE(CFileProjectCommands::CanCreate());
    b.keys.quiet = TRUE;
    EXPECT_FALSE(CFileProjectCommands::CanCreate());
}

}  // namespace
