// The project bar of the real main frame: workspaces reopened through the
// frame show in it, the frame's project list is the bar's, the document
// core's project-tree calls reach it, the list is saved for the next start,
// and closing the frame lets go of every link and leaks nothing.

#include "app/FrameLinks.h"
#include "app/FrameMessages.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "document/DocumentFrameLink.h"
#include "document/FileInfomation.h"
#include "files/ProjectBar.h"
#include "files/ProjectTreeLink.h"
#include "files/WorkspaceFile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::string ProjectFrameReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A program folder and registry of the test's own, a workspace "W.MPW"
// listing the drawing "A.PDN", and the frame's profile naming the workspace
// and a workspace that is gone.
class ProjectBarFrame : public ::testing::Test {
protected:
    KvScratchFolder home;
    std::string savedHome, savedRegistry;
    bool hadHome = false, hadRegistry = false;
    CString savedUserBar;
    CScriptedUser user;
    CString workspace, drawing, gone;

    void SetUp() override
    {
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            savedHome = h;
        }
        if (const char* r = std::getenv("KORVANE_REGISTRY")) {
            hadRegistry = true;
            savedRegistry = r;
        }
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("KORVANE_REGISTRY", home.Native("registry").c_str(), 1);
        KvRegistryReload();
        KvSetApplicationModule(L"KorvaneG");
        savedUserBar = TheAppSettingValues().utbPathName;
        TheAppSettingValues().utbPathName = home.File("bars.udb");

        drawing = KvMakeTestDrawing(home, "A.PDN");
        CWorkspaceFields fields;
        fields.m_strName = L"W";
        fields.m_strRemarks = L"north";
        workspace = home.File("W.MPW");
        ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
        std::string text = ProjectFrameReadBytes(home.Native("W.MPW"));
        const std::string begin = "BEGIN_CONTROL_DRAWINGS\r\n\r\n";
        ASSERT_NE(text.find(begin), std::string::npos);
        text.insert(text.find(begin) + begin.size(), "\tFILE:.\\A.PDN\r\n");
        KvWriteTestBytes(home.Native("W.MPW"), text);
        gone = home.File("gone.MPW");
    }
    void TearDown() override
    {
        TheAppSettingValues().utbPathName = savedUserBar;
        KvSetApplicationModule(nullptr);
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
        if (hadRegistry)
            setenv("KORVANE_REGISTRY", savedRegistry.c_str(), 1);
        else
            unsetenv("KORVANE_REGISTRY");
        KvRegistryReload();
    }
    static CMainFrame* MakeFrame(CWinApp& app)
    {
        auto* frame = new CMainFrame;
        frame->LoadFrameLayout();
        if (!frame->LoadFrame(751, WS_OVERLAPPEDWINDOW)) {
            delete frame;
            return nullptr;
        }
        app.m_pMainWnd = frame;
        return frame;
    }
    static std::vector<CString> Children(CTreeCtrl& tree, HTREEITEM item)
    {
        std::vector<CString> texts;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            texts.push_back(tree.GetItemText(child));
        return texts;
    }
    static int Image(CTreeCtrl& tree, HTREEITEM item)
    {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }
};

}  // namespace

TEST_F(ProjectBarFrame, ReopenedWorkspacesShowInTheBarAndTheFrameListIsTheBars)
{
    CWinApp app(L"KvProjectBarFrameTest");
    app.SetRegistryKey(L"KvTest");
    app.WriteProfileString(L"Project", L"FILE_1", workspace);
    app.WriteProfileString(L"Project", L"FILE_2", gone);
    CMainFrame* frame = MakeFrame(app);
    ASSERT_NE(frame, nullptr);
    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    ASSERT_NE(bar.m_wndTree.GetSafeHwnd(), nullptr);
    EXPECT_EQ(ProjectTreeFrameLink().GetBar(), &bar);
    CTreeCtrl& tree = bar.m_wndTree;

    // The frame reopened both at creation: the workspace with its drawing,
    // the gone one as its full path with the missing picture.
    HTREEITEM root = bar.GetRootTreeItem();
    EXPECT_EQ(Children(tree, root), (std::vector<CString>{L"W.MPW [north]", gone}));
    HTREEITEM ws = tree.GetChildItem(root);
    EXPECT_EQ(Image(tree, ws), kImageWorkspace);
    EXPECT_EQ(Children(tree, tree.GetChildItem(ws)), (std::vector<CString>{L"A.PDN"}));
    HTREEITEM missingItem = tree.GetNextSiblingItem(ws);
    EXPECT_EQ(Image(tree, missingItem), kImageMissingWorkspace);
    EXPECT_NE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    // One list: the frame finds the bar's entries, and the entry the bar
    // hands the frame for a missing workspace is the frame's to check.
    CFileInfomation* missing = frame->FindProjectEntry(gone);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing, bar.GetItemEntry(missingItem));
    EXPECT_EQ(missing->m_bMissing, 1);
    EXPECT_EQ(frame->FindProjectEntry(drawing), bar.FindProjectEntry(drawing));
    ASSERT_NE(frame->FindProjectEntry(drawing), nullptr);
    KvWriteTestBytes(home.Native("gone.MPW"), ProjectFrameReadBytes(home.Native("W.MPW")));
    EXPECT_EQ(frame->SendMessage(FM_CHECKWORKSPACEFILE, reinterpret_cast<WPARAM>(missing)), 1);
    EXPECT_EQ(missing->m_bMissing, 0);
    EXPECT_EQ(Children(tree, root), (std::vector<CString>{L"W.MPW [north]", L"gone.MPW [north]"}));
    EXPECT_EQ(Image(tree, missingItem), kImageWorkspace);

    // The frame's link: top-level items, a drawing opened directly, the
    // selected item's entry and a page selected by path and number.
    std::vector<KvProjectTopItem> top;
    KvFrameProjectLink().GetTopLevelItems(top);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].path, workspace);
    EXPECT_EQ(top[1].path, gone);
    const CString direct = KvMakeTestDrawing(home, "B.PDN");
    EXPECT_TRUE(KvFrameProjectLink().AddToProjectBar(direct));
    EXPECT_EQ(frame->SendMessage(FM_ISDRAWINGINPROJECT, reinterpret_cast<WPARAM>(direct.GetString())), 1);
    EXPECT_EQ(frame->SendMessage(FM_ISDRAWINGINPROJECT, reinterpret_cast<WPARAM>(drawing.GetString())), 0);
    EXPECT_EQ(KvFrameProjectLink().GetSelectedItemData(),
              reinterpret_cast<DWORD_PTR>(bar.FindProjectEntry(direct)));
    if (HTREEITEM page = tree.GetChildItem(bar.FindDrawingItem(root, direct))) {
        EXPECT_TRUE(KvFrameProjectLink().SelectTreeItem(direct, bar.GetPageNumberOfItem(page)));
        EXPECT_EQ(tree.GetSelectedItem(), page);
    }
    EXPECT_FALSE(KvFrameProjectLink().SelectTreeItem(direct, 999));

    // The document core's project-tree calls go through the frame's link to the bar.
    EXPECT_TRUE(DocumentFrameLink().HasProjectEntry(drawing));
    EXPECT_FALSE(DocumentFrameLink().HasProjectEntry(home.File("other.PDN")));
    DocumentFrameLink().SetProjectTreeImage(drawing, kImageStampedDrawing);
    EXPECT_EQ(Image(tree, bar.FindDrawingItem(root, drawing)), kImageStampedDrawing);

    // Saved for the next start in the order of the list.
    app.WriteProfileString(L"Project", L"FILE_4", L"stale");
    KvFrameProjectLink().SaveForNextStart();
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_1", L""), workspace);
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_2", L""), gone);
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_3", L""), direct);
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_4", L""), CString());
    EXPECT_GE(static_cast<int>(app.GetProfileInt(L"ProjectLayout", L"Num", 0)), 1);

    // Closing lets go of the links: nothing reaches the freed bar.
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    CScriptedUser::Pump();
    EXPECT_EQ(ProjectTreeFrameLink().GetBar(), nullptr);
    EXPECT_FALSE(KvFrameProjectLink().AddToProjectBar(direct));
    EXPECT_FALSE(DocumentFrameLink().HasProjectEntry(drawing));
#if defined(__SANITIZE_ADDRESS__)
    // The tree's items and the bar's entries went with the frame.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
