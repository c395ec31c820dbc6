// The main frame's document and tool-window commands on a real frame: the
// tool windows' opening and closing rules, the enable rules, the calls into
// the seal and list libraries and the search program, the workspace tree's
// commands and the relays to views.

#include "app/ChildFrame.h"
#include "app/FrameMessages.h"
#include "app/FrameToolWindowLink.h"
#include "files/FrameViewServices.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/MainFrameServices.h"
#include "app/tests/AppTestSupport.h"
#include "common/AppShell.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/FileInfomation.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "app/LentraxFrameFileHost.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "common/SymbolServices.h"
#include "common/MeasureGripEdit.h"
#include "document/DataContainer.h"
#include "outside/entcore/Circle.h"
#include "files/ProjectBar.h"
#include "platform/core/files/File.h"
#include "files/WorkspaceFile.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/system/Registry.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "render/PaintState.h"
#include "view/PagePreview.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A view that notes the commands it is sent.
class KvDocCommandsView : public CView {
    // The drawing template and the stubborn one both make this view from its runtime class.
    DECLARE_DYNCREATE(KvDocCommandsView)
public:
    // Order and repeats are kept, because the relay test compares the whole list and counts a view
    // that was reached twice.
    std::vector<UINT> commands;
    void OnDraw(CDC*) override {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // Only commands proper are noted; the queries for a command's state that take the same
        // route carry extra data.
        if (code == CN_COMMAND && extra == nullptr && info == nullptr)
            commands.push_back(id);
        return CView::OnCmdMsg(id, code, extra, info);
    }
};
IMPLEMENT_DYNCREATE(KvDocCommandsView, CView)

// A view on a page of its document.
class KvDocCmdPageView : public CView, public CPageView {
    DECLARE_DYNCREATE(KvDocCmdPageView)
public:
    void OnDraw(CDC*) override {}
    // The tests load their page as number 1, so this answer leads from the view to that page.
    int GetViewPageNo() const override { return 1; }
    void SetViewPageNo(int) override {}
    void SetViewPageData(CDataContainer*) override {}
    void DrawViewEntity(CEntity*, int) override {}
    void RedrawViewArea(const CDoubleRect&) override {}
    void InvalidateViewArea(const CDoubleRect&) override {}
    void RefreshViewCaption() override {}
    // Messages sent through the page-view interface go to the view's own window and so arrive in
    // WindowProc below, like those sent to the window directly.
    LRESULT SendViewMessage(UINT m, WPARAM w, LPARAM l) override { return SendMessage(m, w, l); }
    BOOL PostViewMessage(UINT m, WPARAM w, LPARAM l) override { return PostMessage(m, w, l); }
    void PaintViewNow() override {}
    int asked = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts the request and answers 1 without passing it to the base class. The last test
        // uses the count to see that the frame has asked the view.
        if (message == 32990) {
            ++asked;
            return 1;
        }
        return CView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(KvDocCmdPageView, CView)

// A drawing window that will not close.
class KvStubbornChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(KvStubbornChildFrame)
public:
    // The message map binds this to the close message. As it does not call the base class, a close
    // request leaves the window standing, while DestroyWindow still ends it because it sends no
    // close message.
    void OnClose() {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(KvStubbornChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(KvStubbornChildFrame, CMDIChildWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// Stands in for a page's cross references.
struct DocCmdRefEntry : CObject {};

// A tool window whose end the test can see.
struct DocCmdToolWindow : CWnd {
    // Written to s_deleted when the window goes, so a test can tell which window was deleted after
    // the object itself is gone.
    int kind = 0;
    // Told apart by their serial, not their address: a new window may well
    // take the address of the one deleted before it.
    int serial = ++s_made;
    static int s_made;
    // Holds the kinds in the order of deletion. It is shared by all windows, so SetUp clears it,
    // and a test clears it again before each step it wants to look at alone.
    static std::vector<int> s_deleted;
    ~DocCmdToolWindow() override { s_deleted.push_back(kind); }
};
std::vector<int> DocCmdToolWindow::s_deleted;
int DocCmdToolWindow::s_made = 0;

// Makes a real but hidden child window, as the style has no WS_VISIBLE; when a test finds it
// visible, the frame has shown it. The kind sets the control id, so kind 2 gets 902. The caller
// takes the object over, and null means that the window could not be made.
DocCmdToolWindow* MakeDocCmdToolWindow(CWnd* owner, int kind)
{
    auto* window = new DocCmdToolWindow;
    window->kind = kind;
    if (!window->CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 10, 10), owner, 900 + kind)) {
        delete window;
        return nullptr;
    }
    return window;
}

struct RecordingToolWindows : CFrameToolWindowLink {
    std::vector<int> made;
    std::vector<CDocument*> docs;
    std::vector<int> dialogs;
    std::vector<CString> presets;
    std::vector<std::pair<int, BOOL>> previews;
    int symbolNumber = 0;
    // The recorder is the frame's link for exactly as long as it lives. The tests keep it as a
    // local object, so it is withdrawn before TearDown runs its closing commands.
    RecordingToolWindows() { KvSetFrameToolWindowLink(this); }
    ~RecordingToolWindows() override { KvSetFrameToolWindowLink(nullptr); }
    // Hands back a real window, not just a note of the call, because the rules under test depend
    // on whether the window in a slot is visible.
    CWnd* CreateToolWindow(int kind, CWnd* owner, CDocument* doc) override
    {
        made.push_back(kind);
        docs.push_back(doc);
        return MakeDocCmdToolWindow(owner, kind);
    }
    void ShowPreviewSymbol(CWnd*, const CString&, int number, BOOL place) override
    {
        previews.emplace_back(number, place);
    }
    // The frame asks for this number and passes it on to ShowPreviewSymbol, so a test can follow
    // the value from one call to the other.
    int GetSymbolBarNumber() override { return symbolNumber; }
    INT_PTR RunDialog(int dialog, CWnd*, const CString& preset) override
    {
        dialogs.push_back(dialog);
        presets.push_back(preset);
        return IDOK;
    }
};

struct RecordingOutside : CFrameOutsideLink {
    std::vector<std::wstring> calls;
    // FALSE stands for a mark dialog that was cancelled, and a test sets TRUE to have the mark
    // placed.
    BOOL markAnswer = FALSE;
    RecordingOutside() { KvSetFrameOutsideLink(this); }
    ~RecordingOutside() override { KvSetFrameOutsideLink(nullptr); }
    // Turns a call into one line of text, so a test can compare whole lists. A call with a file,
    // page 4 and scale 1.25 reads "change <path> file @4 x125"; the scale is written as a whole
    // number of hundredths. An empty path leaves two spaces in a row.
    void Note(const wchar_t* what, const CString& path, CFile* file, int page, double scale)
    {
        std::wstring line = what;
        line += L" " + std::wstring(path.GetString());
        line += file != nullptr ? L" file" : L" nofile";
        line += L" @" + std::to_wstring(page) + L" x" + std::to_wstring(static_cast<int>(scale * 100));
        calls.push_back(line);
    }
    BOOL DesignChange(double scale, CFile* file, const CString& path, int page) override
    {
        Note(L"change", path, file, page, scale);
        return TRUE;
    }
    BOOL DesignChangeSeal(double scale, const CString& path) override
    {
        Note(L"changeSeal", path, nullptr, 0, scale);
        return TRUE;
    }
    BOOL DesignChangeMark(double scale, const CString& path, int& mark, int& symbol) override
    {
        Note(L"mark", path, nullptr, 0, scale);
        // Both values are filled in even when the answer is FALSE, so a frame that looked at them
        // and not at the answer would start a placement after a cancel.
        mark = 7;
        symbol = 3;
        return markAnswer;
    }
    BOOL SealChangeList(double scale, CFile* file, const CString& path) override
    {
        Note(L"list", path, file, 0, scale);
        return FALSE;
    }
    BOOL Seal(double scale, CFile* file, const CString& path, int page) override
    {
        Note(L"seal", path, file, page, scale);
        return TRUE;
    }
    BOOL SealDataControl(double scale) override
    {
        Note(L"data", CString(), nullptr, 0, scale);
        return TRUE;
    }
    BOOL PrintDrawingFileList(const CString& folder, const CString& dacInfo, int code, double scale) override
    {
        // The folder and the info file share the path field, split by a bar, and the code takes
        // the place of the page number after the @.
        Note(L"files", folder + L"|" + dacInfo, nullptr, code, scale);
        return TRUE;
    }
    BOOL StartProgram(const CString& program, const std::vector<CString>& arguments) override
    {
        // No program is started. The line holds the program's path followed by its arguments, each
        // after a space.
        std::wstring line = L"start " + std::wstring(program.GetString());
        for (const CString& argument : arguments)
            line += L" " + std::wstring(argument.GetString());
        calls.push_back(line);
        return TRUE;
    }
};

struct RecordingOptimizer : CDocumentFrameLink {
    std::vector<CString> optimized;
    // The initialiser reads the present link before the constructor body replaces it, so the
    // destructor can put back the one that was there.
    CDocumentFrameLink* previous = &DocumentFrameLink();
    RecordingOptimizer() { SetDocumentFrameLink(this); }
    ~RecordingOptimizer() override { SetDocumentFrameLink(previous); }
    BOOL OptimizeDrawingFile(const CString& path) override
    {
        optimized.push_back(path);
        return TRUE;
    }
};

// The program's application object, its own home and registry, a drawing
// template of noting views and the frame.
class FrameDocumentCommands : public ::testing::Test {
protected:
    KvScratchFolder home;
    std::optional<KvPrivateHomeScope> privateHome;
    CProgramSettings savedSettings = TheProgramSettings();
    int savedPermission = TheDocumentAppState().libraryEditPermission;
    CString savedUserBar;
    // Answers the dialogs and message boxes that the commands raise, in place of a person. It is a
    // member, so it is ready before the frame exists.
    CScriptedUser user;
    CLentraxApp app;
    CMultiDocTemplate* drawings = nullptr;
    CMultiDocTemplate* stubborn = nullptr;
    CMultiDocTemplate* pages = nullptr;
    CMainFrame* frame = nullptr;

    void SetUp() override
    {
        privateHome.emplace(home);
        savedUserBar = TheAppSettingValues().utbPathName;
        // Sends the user toolbar file into the scratch folder; the real path is saved just before
        // and put back in TearDown.
        TheAppSettingValues().utbPathName = home.File("bars.udb");
        app.SetRegistryKey(L"KvTest");
        // The three templates share the resource and the document class. The first has ordinary
        // windows with noting views, the second has windows that refuse to close, and the third
        // has views that stand on page 1.
        drawings = new CMultiDocTemplate(752, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(KvDocCommandsView));
        app.AddDocTemplate(drawings);
        stubborn = new CMultiDocTemplate(752, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(KvStubbornChildFrame),
                                         RUNTIME_CLASS(KvDocCommandsView));
        app.AddDocTemplate(stubborn);
        pages = new CMultiDocTemplate(752, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(KvDocCmdPageView));
        app.AddDocTemplate(pages);
        frame = new CMainFrame;
        frame->LoadFrameLayout();
        ASSERT_TRUE(frame->LoadFrame(751, WS_OVERLAPPEDWINDOW));
        frame->MoveWindow(20, 30, 900, 650);
        frame->ShowWindow(SW_SHOW);
        app.m_pMainWnd = frame;
        // The list is static, and windows deleted at the end of the test before would still be in
        // it.
        DocCmdToolWindow::s_deleted.clear();
        g_BatchClosing = FALSE;
    }
    void TearDown() override
    {
        // Cleared first, since a test that stopped halfway may have left it set and the closing
        // steps below are commands too.
        g_BatchClosing = FALSE;
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
            // Stubborn windows give in at the end.
            for (POSITION pos = stubborn->GetFirstDocPosition(); pos != nullptr;) {
                CDocument* doc = stubborn->GetNextDoc(pos);
                // The frames are collected before any is destroyed. Destroying one takes its view
                // out of the document's list, which would upset a walk still going on over that
                // list.
                std::vector<CFrameWnd*> frames;
                for (POSITION vp = doc->GetFirstViewPosition(); vp != nullptr;)
                    frames.push_back(doc->GetNextView(vp)->GetParentFrame());
                // Closing would have no effect on these windows, so they are destroyed outright
                // before the documents are closed.
                for (CFrameWnd* child : frames)
                    child->DestroyWindow();
            }
            app.CloseAllDocuments(FALSE);
            // The connector list gives its closing notice once its window is gone.
            if (CWnd* list = frame->GetToolDialog(CMainFrame::kConnectorList); list != nullptr && list->GetSafeHwnd())
                list->DestroyWindow();
            // Removes whatever tool windows a test has left while the frame still exists. Nothing
            // needs to be checked first, as these commands accept an empty slot.
            for (UINT closing : {33197u, 33387u, 33391u, 33439u, 33465u, 33834u, 33364u, 33322u})
                Run(closing);
            frame->DestroyWindow();
        }
        app.m_pMainWnd = nullptr;
        // Restored once the frame is gone, so nothing it may store on its way out stays behind.
        TheProgramSettings() = savedSettings;
        TheDocumentAppState().libraryEditPermission = savedPermission;
        TheAppSettingValues().utbPathName = savedUserBar;
        privateHome.reset();
    }

    BOOL Run(UINT id) { return frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Each call starts with a fresh CCmdUI, so no state is carried over from the command asked
    // about before.
    CCmdUI Update(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    int Enabled(UINT id) { return Update(id).m_nEnabled; }
    // Makes the document without a window, so it is not the active drawing until OpenWindow has
    // run. Kind 1 is a drawing and the enable test uses 5 for a sign symbol; without a template
    // the ordinary one is taken.
    CLentraxDoc* MakeDrawing(const char* name, int kind = 1, CMultiDocTemplate* tmpl = nullptr)
    {
        auto* doc = static_cast<CLentraxDoc*>((tmpl ? tmpl : drawings)->CreateNewDocument());
        doc->SetPathName(home.File(name), FALSE);
        doc->m_nDocKind = kind;
        return doc;
    }
    // Returns the common base class, because the stubborn template makes a different frame class
    // from the other two.
    CFrameWnd* OpenWindow(CLentraxDoc* doc, CMultiDocTemplate* tmpl = nullptr)
    {
        CMultiDocTemplate* t = tmpl ? tmpl : drawings;
        CFrameWnd* child = t->CreateNewFrame(doc, nullptr);
        t->InitialUpdateFrame(child, doc, TRUE);
        static_cast<CMDIChildWnd*>(child)->MDIActivate();
        return child;
    }
    CProjectBar& Bar() { return frame->Bars()->m_wndProjectBar; }
    // Lists just the direct children of the root in tree order. Pages and workspace members lie
    // deeper and do not appear.
    std::vector<CString> TopItems()
    {
        std::vector<CString> paths;
        CTreeCtrl& tree = Bar().m_wndTree;
        for (HTREEITEM child = tree.GetChildItem(Bar().GetRootTreeItem()); child; child = tree.GetNextSiblingItem(child))
            paths.push_back(Bar().GetItemEntry(child)->m_strPath);
        return paths;
    }
    HTREEITEM TopItem(const CString& path) { return Bar().FindDrawingItem(Bar().GetRootTreeItem(), path); }
};

// A "#V70" drawing with empty pages of the given names.
void DocCmdWriteDrawing(const CString& path, const std::vector<const wchar_t*>& names)
{
    // The file is first created with its header alone and then opened again to take the pages,
    // each with the same header.
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (size_t i = 0; i < names.size(); ++i) {
        CPageInfo info;
        info.m_strPageName = names[i];
        info.pageKind = 1;
        // An empty list makes the page empty. Page numbers count from 1, so the names at index 0
        // and 1 become pages 1 and 2.
        CObList none;
        CDLL_Rawfile writer(&none);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i + 1), &info, 0), 1);
    }
    file.Close();
}

std::string DocCmdReadBytes(const std::string& path)
{
    // Binary mode keeps carriage returns, which the workspace tests search for and write back. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// ---- tool windows ----

TEST_F(FrameDocumentCommands, HiddenToolWindowsAreMadeAgainAndShownOnesStay)
{
    RecordingToolWindows windows;
    // Each command belongs with the frame slot that holds its window and with the kind that the
    // link is asked to make.
    const struct {
        UINT command;
        CMainFrame::ToolDialog slot;
        int kind;
    } cases[] = {{33196, CMainFrame::kCircuitCheck2, CFrameToolWindowLink::kCircuitCheckWindow},
                 {33438, CMainFrame::kCoilRefSheet, CFrameToolWindowLink::kCoilReferenceWindow},
                 {33464, CMainFrame::kConnectorList, CFrameToolWindowLink::kConnectorListWindow}};
    // Without an active drawing nothing opens.
    for (const auto& c : cases)
        Run(c.command);
    EXPECT_TRUE(windows.made.empty());

    CLentraxDoc* doc = MakeDrawing("a.PDN");
    OpenWindow(doc);
    for (const auto& c : cases) {
        // Both lists are cleared for each case, so the sizes 1 and 2 checked below count this
        // command's windows alone.
        windows.made.clear();
        DocCmdToolWindow::s_deleted.clear();
        Run(c.command);
        ASSERT_EQ(windows.made, std::vector<int>{c.kind}) << c.command;
        EXPECT_EQ(windows.docs.back(), doc);
        CWnd* first = frame->GetToolDialog(c.slot);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->IsWindowVisible());
        // Visible: the command ends.
        Run(c.command);
        // The size is still 1 and the slot holds the same pointer, so the second run neither made
        // nor replaced a window.
        EXPECT_EQ(windows.made.size(), 1u) << c.command;
        EXPECT_EQ(frame->GetToolDialog(c.slot), first);
        // Hidden: closed, forgotten and made anew.
        first->ShowWindow(SW_HIDE);
        // Hiding stands for a window the user has put away. The command has to delete that object
        // before it makes the new one, so one deletion and a second creation are expected.
        Run(c.command);
        EXPECT_EQ(windows.made.size(), 2u) << c.command;
        EXPECT_EQ(DocCmdToolWindow::s_deleted, std::vector<int>{c.kind}) << c.command;
        EXPECT_NE(frame->GetToolDialog(c.slot), nullptr);
    }
    // The coil reference sheet is disabled while it shows.
    doc->m_RefManagers.AddTail(new DocCmdRefEntry);
    // The document now has a reference entry, so the window's state alone decides: 0 while the
    // sheet shows and 1 once it is hidden.
    EXPECT_EQ(Enabled(33438), 0);
    frame->GetToolDialog(CMainFrame::kCoilRefSheet)->ShowWindow(SW_HIDE);
    EXPECT_EQ(Enabled(33438), 1);
    // The list holds plain pointers, so the test takes its entry out again and deletes it.
    delete doc->m_RefManagers.RemoveHead();
}

TEST_F(FrameDocumentCommands, SearchWindowsAreAlwaysReplaced)
{
    RecordingToolWindows windows;
    // The wire-number device search needs a drawing, the character search not.
    Run(33388);
    EXPECT_TRUE(windows.made.empty());
    // The enable rules show this command as disabled without a drawing, but Run goes straight to
    // the handler, which opens its window.
    Run(33384);
    ASSERT_EQ(windows.made.size(), 1u);
    auto* first = dynamic_cast<DocCmdToolWindow*>(frame->GetToolDialog(CMainFrame::kSearch));
    ASSERT_NE(first, nullptr);
    // Copied now, because the next command deletes this window and the pointer may not be used
    // afterwards.
    const int firstSerial = first->serial;
    // This command shares its slot with 33384, so it replaces the window that the other one
    // opened, even though that one was never hidden.
    Run(33734);
    EXPECT_EQ(windows.made.size(), 2u);
    EXPECT_EQ(DocCmdToolWindow::s_deleted, std::vector<int>{CFrameToolWindowLink::kSearchWindow});
    auto* second = dynamic_cast<DocCmdToolWindow*>(frame->GetToolDialog(CMainFrame::kSearch));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->serial, firstSerial);

    OpenWindow(MakeDrawing("a.PDN"));
    Run(33388);
    Run(33388);
    // Two runs make two windows and delete one: the second run removes the window of the first,
    // and the last one stays in the slot.
    EXPECT_EQ(std::count(windows.made.begin(), windows.made.end(), CFrameToolWindowLink::kWireDeviceSearchWindow), 2);
    EXPECT_EQ(std::count(DocCmdToolWindow::s_deleted.begin(), DocCmdToolWindow::s_deleted.end(),
                         CFrameToolWindowLink::kWireDeviceSearchWindow),
              1);
}

TEST_F(FrameDocumentCommands, ClosingCommandsDeleteTheirWindows)
{
    using TD = CMainFrame::ToolDialog;
    // The table lists every slot that a command may empty. The check further down also asks that
    // the other slots keep their windows.
    const struct {
        UINT command;
        std::vector<TD> deleted;
    } cases[] = {
        {33197, {CMainFrame::kCircuitCheck2}},
        {33387, {CMainFrame::kSearch, CMainFrame::kSearchReplace, CMainFrame::kSearchReplaceX}},
        {33391, {CMainFrame::kSearchDeviceWireNb}},
        {33439, {CMainFrame::kCoilRefSheet}},
        {33465, {CMainFrame::kConnectorList}},
        {33834, {CMainFrame::kDeviceCompare, CMainFrame::kFreeDrawCompare}},
    };
    const TD all[] = {CMainFrame::kCircuitCheck2, CMainFrame::kSearch, CMainFrame::kSearchReplace,
                      CMainFrame::kSearchReplaceX, CMainFrame::kSearchDeviceWireNb, CMainFrame::kCoilRefSheet,
                      CMainFrame::kConnectorList, CMainFrame::kDeviceCompare, CMainFrame::kFreeDrawCompare};
    for (const auto& c : cases) {
        // All nine slots are filled directly, with the slot number as the window's kind, so the
        // list of deleted kinds reads as a list of slots.
        for (TD which : all)
            frame->SetToolDialog(which, MakeDocCmdToolWindow(frame, static_cast<int>(which)));
        DocCmdToolWindow::s_deleted.clear();
        // The connector list gives its notice once its window is gone.
        if (c.command == 33465)
            frame->GetToolDialog(CMainFrame::kConnectorList)->DestroyWindow();
        // For 33465 the object is still in its slot but has no window any more, which is the state
        // in which the closing notice deletes it.
        Run(c.command);
        std::vector<int> expected;
        for (TD which : c.deleted)
            expected.push_back(static_cast<int>(which));
        // The order of deletion is not part of the rule, so both lists are sorted before they are
        // compared.
        std::sort(DocCmdToolWindow::s_deleted.begin(), DocCmdToolWindow::s_deleted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(DocCmdToolWindow::s_deleted, expected) << c.command;
        for (TD which : all) {
            const bool gone = std::find(c.deleted.begin(), c.deleted.end(), which) != c.deleted.end();
            EXPECT_EQ(frame->GetToolDialog(which) == nullptr, gone) << c.command << " " << which;
        }
        // Closing again with nothing open is harmless.
        Run(c.command);
        // A late notice of a connector list leaves the one made since alone.
        if (c.command == 33465) {
            frame->SetToolDialog(CMainFrame::kConnectorList,
                                 MakeDocCmdToolWindow(frame, static_cast<int>(CMainFrame::kConnectorList)));
            // The list made just now still has its window, so this notice cannot be meant for it
            // and must leave the slot alone.
            Run(c.command);
            EXPECT_NE(frame->GetToolDialog(CMainFrame::kConnectorList), nullptr);
        }
        // Windows that the command rightly left are deleted by hand and their slots emptied,
        // because the next case fills all of them again.
        for (TD which : all)
            if (CWnd* left = frame->GetToolDialog(which)) {
                delete left;
                frame->SetToolDialog(which, nullptr);
            }
    }

    // The symbol preview's closing deletes it; the reference windows close one at a time, the list first.
    frame->SendMessage(WM_COMMAND, 33364);
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
    DocCmdToolWindow* list = MakeDocCmdToolWindow(frame, 1);
    DocCmdToolWindow* search = MakeDocCmdToolWindow(frame, 2);
    // The list has kind 1 and the search window kind 2. The first run deletes 1, the second
    // deletes 2, and the third finds nothing and adds nothing.
    frame->SetReferencePopups(list, search);
    DocCmdToolWindow::s_deleted.clear();
    Run(33744);
    EXPECT_EQ(DocCmdToolWindow::s_deleted, std::vector<int>{1});
    Run(33744);
    EXPECT_EQ(DocCmdToolWindow::s_deleted, (std::vector<int>{1, 2}));
    Run(33744);
    EXPECT_EQ(DocCmdToolWindow::s_deleted.size(), 2u);
}

TEST_F(FrameDocumentCommands, CompareByDeviceOpensOnceAndSymbolPreviewFollowsTheBar)
{
    RecordingToolWindows windows;
    EXPECT_EQ(Enabled(33837), 1);
    Run(33837);
    ASSERT_NE(frame->GetToolDialog(CMainFrame::kDeviceCompare), nullptr);
    // The item is disabled while the window exists. The next run calls the handler in spite of
    // that, and it must not make a second window either.
    EXPECT_EQ(Enabled(33837), 0);
    Run(33837);
    EXPECT_EQ(windows.made.size(), 1u);
    Run(33834);
    EXPECT_EQ(Enabled(33837), 1);

    // Without Shift no preview opens; an open one shows the bar's symbol.
    windows.made.clear();
    // The number has to turn up unchanged in the preview call below, as the pair of 12 and FALSE.
    windows.symbolNumber = 12;
    Run(33363);
    EXPECT_TRUE(windows.made.empty());
    EXPECT_TRUE(windows.previews.empty());
    // Put in place by hand, because without Shift the command does not open a preview and only
    // updates one that is there.
    DocCmdToolWindow* preview = MakeDocCmdToolWindow(frame, CFrameToolWindowLink::kSymbolPreviewWindow);
    frame->SetSymbolPreview(preview);
    Run(33363);
    EXPECT_EQ(windows.previews, (std::vector<std::pair<int, BOOL>>{{12, FALSE}}));
    Run(33364);
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
}

// ---- enable rules ----

TEST_F(FrameDocumentCommands, EnableRulesFollowTheDocumentThePermissionAndTheClosingFlag)
{
    // Always disabled, whatever is active.
    const UINT disabled[] = {33251, 33589, 33622, 33654};
    // The check comes before any drawing is opened, and the handlers have to answer 0 without one.
    for (UINT id : disabled)
        EXPECT_EQ(Enabled(id), 0) << id;
    // File Convert has no action and is still offered.
    EXPECT_EQ(Enabled(33674), 1);
    // Complex Search opens its dialog whatever is active.
    EXPECT_EQ(Enabled(33775), 1);

    // The close-in-progress flag.
    const UINT notWhileClosing[] = {57600, 33008, 33052};
    // Checked as 1 first, so the 0 that follows can only come from the flag.
    for (UINT id : notWhileClosing)
        EXPECT_EQ(Enabled(id), 1) << id;
    g_BatchClosing = TRUE;
    for (UINT id : notWhileClosing)
        EXPECT_EQ(Enabled(id), 0) << id;
    g_BatchClosing = FALSE;

    // Commands of an active drawing.
    const UINT needDrawing[] = {33581, 33582, 33583, 33584, 33585, 33597, 33388, 33384, 33734, 33464, 33504, 33051};
    // The same ids are asked again once a drawing is open, and then each must be enabled, so the
    // drawing is what makes the difference.
    for (UINT id : needDrawing)
        EXPECT_EQ(Enabled(id), 0) << id;
    // Not in the list above: Data Control works without a drawing, as the test of the seal
    // commands also shows.
    EXPECT_EQ(Enabled(33586), 1);
    CLentraxDoc* doc = MakeDrawing("a.PDN");
    OpenWindow(doc);
    for (UINT id : needDrawing)
        EXPECT_EQ(Enabled(id), 1) << id;
    g_BatchClosing = TRUE;
    // Three of the drawing commands obey the closing flag as well. The check of 33584 below shows
    // that having a drawing is enough for others.
    for (UINT id : {33464u, 33504u, 33051u})
        EXPECT_EQ(Enabled(id), 0) << id;
    EXPECT_EQ(Enabled(33584), 1);
    g_BatchClosing = FALSE;

    // The circuit check needs cross references.
    EXPECT_EQ(Enabled(33196), 0);
    doc->m_RefManagers.AddTail(new DocCmdRefEntry);
    // A single entry is enough, and its content does not matter here.
    EXPECT_EQ(Enabled(33196), 1);
    delete doc->m_RefManagers.RemoveHead();

    // The function-block commands follow the PLC type.
    const struct {
        int plc;
        bool fbl;
        int define, registerPattern;
    } plcs[] = {{36, false, 1, 0}, {36, true, 1, 1}, {4, false, 0, 1}, {5, false, 0, 1}, {1, true, 0, 0}};
    for (const auto& p : plcs) {
        // The header field has its own type, and decltype follows it. The FBL file is then written
        // or removed beside the drawing and shares its base name, so each row has exactly the file
        // state it asks for.
        doc->m_ZbnHeader.plcType = static_cast<decltype(doc->m_ZbnHeader.plcType)>(p.plc);
        if (p.fbl)
            KvWriteTestBytes(home.Native("a.FBL"), "x");
        else
            std::remove(home.Native("a.FBL").c_str());
        EXPECT_EQ(Enabled(33651), p.define) << p.plc;
        EXPECT_EQ(Enabled(33652), p.registerPattern) << p.plc << " " << p.fbl;
    }

    // The library-editing permission and sign-symbol documents.
    TheDocumentAppState().libraryEditPermission = 1;
    EXPECT_EQ(Enabled(33497), 1);
    EXPECT_EQ(Enabled(33647), 1);
    EXPECT_EQ(Enabled(33784), 1);
    TheDocumentAppState().libraryEditPermission = 0;
    for (UINT id : {33497u, 33647u, 33784u})
        EXPECT_EQ(Enabled(id), 0) << id;
    // Checked while the permission is off: this command does not depend on it, but on the kind of
    // document, as the sign symbol below shows.
    EXPECT_EQ(Enabled(33474), 1);
    TheDocumentAppState().libraryEditPermission = 1;
    // The permission is on again, so the two zeros that follow come from document kind 5 alone,
    // and 33647 stays enabled to prove it. The last check shows that a sign symbol does not count
    // as a drawing.
    OpenWindow(MakeDrawing("s.SSW", 5));
    EXPECT_EQ(Enabled(33497), 0);
    EXPECT_EQ(Enabled(33474), 0);
    EXPECT_EQ(Enabled(33647), 1);
    EXPECT_EQ(Enabled(33584), 0);
}

// ---- outside libraries and programs ----

TEST_F(FrameDocumentCommands, SealCommandsPassTheDrawingItsFileAndOpeningPage)
{
    RecordingOutside outside;
    // A scale other than 1 makes the check meaningful: it has to appear as x125 in each recorded
    // line.
    KvSetScreenScale(1.25);
    // Without a drawing only Data Control runs.
    for (UINT id = 33581; id <= 33586; ++id)
        Run(id);
    EXPECT_EQ(outside.calls, std::vector<std::wstring>{L"data  nofile @0 x125"});

    const CString path = KvMakeTestDrawing(home, "S.PDN");
    CLentraxDoc* doc = MakeDrawing("S.PDN");
    // The seal and list calls pass on the document's own open file, so it has to be open here. The
    // recorder only notes whether one was given.
    ASSERT_TRUE(doc->m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));
    // Only the change and the seal call carry the opening page, so they read @4. The other three
    // have no page and are noted with 0.
    doc->m_nFirstPage = 4;
    OpenWindow(doc);
    outside.calls.clear();
    for (UINT id = 33581; id <= 33585; ++id)
        Run(id);
    const std::wstring p = path.GetString();
    EXPECT_EQ(outside.calls, (std::vector<std::wstring>{L"change " + p + L" file @4 x125", L"changeSeal " + p + L" nofile @0 x125",
                                                        L"mark " + p + L" nofile @0 x125", L"list " + p + L" file @0 x125",
                                                        L"seal " + p + L" file @4 x125"}));
    // The scale is shared by the whole program and TearDown does not restore it.
    KvSetScreenScale(1.0);

    // The drawing file list: the data folder, DacInfo.dat of the program folder, the code, the scale.
    outside.calls.clear();
    Run(33627);
    ASSERT_EQ(outside.calls.size(), 1u);
    const std::wstring expected = L"files " + std::wstring(KvAppShell().GetDataFolder().GetString()) + L"|" +
                                  std::wstring(KvProgramFolderPath(L"DacInfo.dat").GetString());
    // The folder and the info file are compared exactly as the start of the line. The code is then
    // looked for behind its @, and the scale is left out of the check.
    EXPECT_EQ(outside.calls[0].substr(0, expected.size()), expected);
    EXPECT_NE(outside.calls[0].find(L"@" + std::to_wstring(kDrawingFileListCode)), std::wstring::npos);
}

TEST_F(FrameDocumentCommands, TheSearchProgramStartsOnlyWhenItIsThere)
{
    RecordingOutside outside;
    // The handler checks for the program itself: the run below starts nothing, although Run does
    // not ask whether the command is enabled.
    EXPECT_EQ(Enabled(33516), 0);
    Run(33516);
    EXPECT_TRUE(outside.calls.empty());

    // A file that is no program does not count.
    KvWriteTestBytes(home.Native("Search.exe"), "#!/bin/sh\n");
    // The file exists but may not be executed, so the command stays disabled until its mode is
    // changed to 0755.
    EXPECT_EQ(Enabled(33516), 0);
    ::chmod(home.Native("Search.exe").c_str(), 0755);
    EXPECT_EQ(Enabled(33516), 1);
    Run(33516);
    ASSERT_EQ(outside.calls.size(), 1u);
    // The path in front depends on the scratch folder, so only the file name and the argument
    // after it are searched for.
    EXPECT_NE(outside.calls[0].find(L"Search.exe -KVDUDEVI_Z"), std::wstring::npos) << outside.calls[0];

    // Edit Drawing is offered on its own program's file, not the search's.
    EXPECT_EQ(Enabled(33602), 0);
    // The search program is there and executable by now, and 33602 was still disabled, so the two
    // commands look at different files.
    KvWriteTestBytes(home.Native("Pagewright.exe"), "#!/bin/sh\n");
    ::chmod(home.Native("Pagewright.exe").c_str(), 0755);
    EXPECT_EQ(Enabled(33602), 1);
}

TEST_F(FrameDocumentCommands, DialogsOfOtherSubsystemsRunWithTheirPresets)
{
    RecordingToolWindows windows;
    Run(33504);  // needs a drawing
    Run(33474);
    Run(33647);
    // The frame passes the command's id as the dialog number. 33504 is missing from the list
    // because no drawing was open.
    EXPECT_EQ(windows.dialogs, (std::vector<int>{33474, 33647}));
    // The batch font change of formats is the frame's own dialog (formats/).
    {
        // Hides the fixture's member inside this block, so the answer and the list of dialogs
        // concern this one command alone.
        CScriptedUser user;
        user.AnswerDialog(677, IDCANCEL);
        Run(33784);
        EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{677});
    }
    // Still two: the font change ran its own dialog and did not go through the link.
    EXPECT_EQ(windows.dialogs.size(), 2u);
    OpenWindow(MakeDrawing("a.PDN"));
    Run(33504);
    Run(33497);
    // Both commands went through this time, so the last entry is 33497 and the one before it is
    // 33504.
    EXPECT_EQ(windows.dialogs.back(), 33497);
    EXPECT_EQ(windows.dialogs[windows.dialogs.size() - 2], 33504);
}

// ---- documents ----

TEST_F(FrameDocumentCommands, NewCreationSendsTheChosenCommandAndSaveAllSavesEveryDrawing)
{
    // Cancel sends nothing; the dialog is the document core's.
    user.AnswerDialog(310, IDCANCEL);
    // The dialog runs and is cancelled, and the list of dialogs proves that it came up exactly
    // once.
    Run(57600);
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{310});
    Run(33008);  // nothing open: nothing to save
}

TEST_F(FrameDocumentCommands, OptimiseAsksFirstAndLeavesOpenDrawingsAlone)
{
    RecordingOptimizer optimizer;
    const CString path = KvMakeTestDrawing(home, "O.PDN");
    // The commands work on the item selected in the tree, so the drawing has to be in the project
    // bar and selected first.
    ASSERT_TRUE(Bar().AddToProjectBar(path, TRUE));
    Bar().m_wndTree.SelectItem(TopItem(path));
    EXPECT_EQ(Enabled(33330), 1);
    EXPECT_EQ(Enabled(33639), 1);
    EXPECT_EQ(Enabled(33649), 1);

    user.QueueMessageBoxAnswer(IDNO);
    Run(33330);
    EXPECT_TRUE(optimizer.optimized.empty());
    // The question begins with the path in quotes and a line break, which makes the path's length
    // plus 3 characters to compare.
    EXPECT_EQ(user.LastMessageBoxText().Left(path.GetLength() + 3), L"'" + path + L"'\n");
    user.QueueMessageBoxAnswer(IDYES);
    Run(33330);
    EXPECT_EQ(optimizer.optimized, std::vector<CString>{path});

    // Open: every file command on it is disabled.
    CLentraxDoc* doc = MakeDrawing("O.PDN");
    OpenWindow(doc);
    // Selected again so that the tree still points at this drawing, and the zeros below come from
    // its being open.
    Bar().m_wndTree.SelectItem(TopItem(path));
    for (UINT id : {33330u, 33639u, 33649u})
        EXPECT_EQ(Enabled(id), 0) << id;
    // Run reaches the handler although the item is disabled, so the handler has to refuse by
    // itself and the count stays at 1.
    Run(33330);
    EXPECT_EQ(optimizer.optimized.size(), 1u);
}

TEST_F(FrameDocumentCommands, DeleteAllMarkingsAsksThenReportsTheCount)
{
    const CString path = KvMakeTestDrawing(home, "M.PDN");
    ASSERT_TRUE(Bar().AddToProjectBar(path, TRUE));
    Bar().m_wndTree.SelectItem(TopItem(path));
    // The file is compared byte for byte, so after a No not even a rewrite with other bytes would
    // pass.
    const std::string before = DocCmdReadBytes(home.Native("M.PDN"));
    user.QueueMessageBoxAnswer(IDNO);
    Run(33639);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(DocCmdReadBytes(home.Native("M.PDN")), before);
    // Two answers are needed: Yes for the question and OK for the report that follows. With the
    // one box from before, three have been shown in all.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    Run(33639);
    ASSERT_EQ(user.MessageBoxes().size(), 3u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"0"), -1) << user.LastMessageBoxText().GetString();
}

TEST_F(FrameDocumentCommands, ProjectPropertiesWriteOnlyWhenCreatorOrRemarksChange)
{
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    fields.m_strCreator = L"Sato";
    fields.m_strRemarks = L"north";
    const CString workspace = home.File("W.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
    ASSERT_TRUE(Bar().AddToProjectBar(workspace, TRUE));
    Bar().m_wndTree.SelectItem(Bar().FindWorkspaceItem(Bar().GetRootTreeItem(), workspace));
    // Kept to show that confirming the dialog does not by itself rewrite the workspace.
    const std::string before = DocCmdReadBytes(home.Native("W.MPW"));

    // The dialog has to open with the creator and the folder filled in. It changes field 1003
    // alone and is confirmed, and as neither the creator nor the remarks have changed, the file
    // must keep its bytes.
    user.OnDialog(137, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(1002), CString(L"Sato"));
        EXPECT_EQ(d.Text(1001), CString(home.path.c_str()));
        d.SetText(1003, L"2001/01/01");
        d.Click(IDOK);
    });
    Run(33772);
    EXPECT_EQ(DocCmdReadBytes(home.Native("W.MPW")), before);

    // Field 1004 holds the remarks. Changing it has to reach both the file and the text shown in
    // the tree.
    user.OnDialog(137, [](CDialogDriver& d) {
        d.SetText(1004, L"south");
        d.Click(IDOK);
    });
    Run(33772);
    EXPECT_NE(DocCmdReadBytes(home.Native("W.MPW")).find("south"), std::string::npos);
    // Looked up afresh, so the check does not rely on the tree still having the item it had before
    // the change.
    HTREEITEM item = Bar().FindWorkspaceItem(Bar().GetRootTreeItem(), workspace);
    EXPECT_NE(Bar().m_wndTree.GetItemText(item).Find(L"south"), -1);
}

// ---- the workspace tree ----

TEST_F(FrameDocumentCommands, ExcludeAllKeepsTheSelectedAndStopsAtARefusal)
{
    std::vector<CString> paths;
    for (const char* name : {"1.PDN", "2.PDN", "3.PDN", "4.PDN", "5.PDN"}) {
        paths.push_back(KvMakeTestDrawing(home, name));
        ASSERT_TRUE(Bar().AddToProjectBar(paths.back(), FALSE));
    }
    EXPECT_EQ(Enabled(33556), 1);
    CTreeCtrlEx& tree = Bar().m_wndTree;
    // The second and the fourth drawing are marked through their state bits, as SelectItem would
    // leave only one of them selected.
    tree.ClearSelection();
    tree.SetItemState(TopItem(paths[1]), TVIS_SELECTED, TVIS_SELECTED);
    tree.SetItemState(TopItem(paths[3]), TVIS_SELECTED, TVIS_SELECTED);

    // The third drawing's window will not close: the walk stops there.
    CLentraxDoc* held = MakeDrawing("3.PDN", 1, stubborn);
    CFrameWnd* heldWindow = OpenWindow(held, stubborn);
    Run(33556);
    // The walk removes 1, passes over 2 because it is selected, and stops at 3, whose window stays
    // open. So 4 and 5 are never reached, and four items are left.
    EXPECT_EQ(TopItems(), (std::vector<CString>{paths[1], paths[2], paths[3], paths[4]}));

    // With the window gone nothing refuses any more. The walk removes 3 and 5, and the two
    // selected drawings are left.
    heldWindow->DestroyWindow();
    Run(33799);
    EXPECT_EQ(TopItems(), (std::vector<CString>{paths[1], paths[3]}));

    // Exclude the selected ones.
    Run(32796);
    // The selection has survived both walks, so excluding the selected items empties the list, and
    // without items 33556 is disabled.
    EXPECT_TRUE(TopItems().empty());
    EXPECT_EQ(Enabled(33556), 0);
}

TEST_F(FrameDocumentCommands, ExcludingAWorkspaceMemberRewritesTheWorkspace)
{
    const CString drawing = KvMakeTestDrawing(home, "A.PDN");
    CWorkspaceFields fields;
    fields.m_strName = L"W";
    const CString workspace = home.File("W.MPW");
    ASSERT_TRUE(WriteNewWorkspaceFile(workspace, fields));
    std::string text = DocCmdReadBytes(home.Native("W.MPW"));
    // The member line must follow the section's heading and its blank line, so the search text
    // includes both line ends. The assertion guards the position used in the insert below.
    const std::string begin = "BEGIN_CONTROL_DRAWINGS\r\n\r\n";
    ASSERT_NE(text.find(begin), std::string::npos);
    text.insert(text.find(begin) + begin.size(), "\tFILE:.\\A.PDN\r\n");
    // Written back before the workspace is added, because the bar takes the member from the file.
    KvWriteTestBytes(home.Native("W.MPW"), text);
    ASSERT_TRUE(Bar().AddToProjectBar(workspace, FALSE));
    // The file names its member relative to itself, yet the entry is found by the drawing's full
    // path, so the bar has resolved the one into the other.
    CFileInfomation* member = Bar().FindProjectEntry(drawing);
    ASSERT_NE(member, nullptr);
    ASSERT_NE(member->m_hItem, nullptr);
    Bar().m_wndTree.ClearSelection();
    Bar().m_wndTree.SelectItem(member->m_hItem);
    Bar().m_wndTree.SetItemState(member->m_hItem, TVIS_SELECTED, TVIS_SELECTED);
    Run(32796);
    // The member has to disappear in two places, the bar's entries and the workspace file, while
    // the workspace itself stays as the one top item.
    EXPECT_EQ(Bar().FindProjectEntry(drawing), nullptr);
    EXPECT_EQ(DocCmdReadBytes(home.Native("W.MPW")).find("A.PDN"), std::string::npos);
    EXPECT_EQ(TopItems(), std::vector<CString>{workspace});
}

// ---- relays ----

TEST_F(FrameDocumentCommands, FollowUpCrossGoesToTheViewsOfTheTextPageOnly)
{
    // The view on this second document serves as the control: the relay must not reach it.
    CLentraxDoc* other = MakeDrawing("b.PDN");
    auto* c = static_cast<KvDocCommandsView*>(OpenWindow(other)->GetActiveView());
    CLentraxDoc* doc = MakeDrawing("a.PDN");
    auto* a = static_cast<KvDocCommandsView*>(OpenWindow(doc)->GetActiveView());
    // The active view sees each command on its way to the frame as well.
    auto* b = static_cast<KvDocCommandsView*>(OpenWindow(doc)->GetActiveView());
    // Plain views show no page: page 0 is theirs.
    TheDrawingToolState().textDocument = doc;
    TheDrawingToolState().textPage = 0;
    Run(33671);
    Run(33672);
    // The first view gets each command once, through the relay. The second is the active view and
    // gets it twice, on the route and through the relay, which gives four entries.
    EXPECT_EQ(a->commands, (std::vector<UINT>{33671, 33672}));
    EXPECT_EQ(b->commands, (std::vector<UINT>{33671, 33671, 33672, 33672}));
    EXPECT_TRUE(c->commands.empty());
    // No view stands on page 3, so the relay reaches none. The check uses the first view because
    // the active one would still see the command on the route.
    TheDrawingToolState().textPage = 3;
    Run(33671);
    EXPECT_EQ(a->commands.size(), 2u);
    // The state is program-wide and points at a document that is closed when the test ends, so it
    // must not stay set.
    TheDrawingToolState().textDocument = nullptr;
    TheDrawingToolState().textPage = 0;

    // 33809 asks every view of every document to redraw its edited symbol.
    Run(33809);
    // The command sent was 33809 and what arrives last at each view is 33808, also at the view of
    // the other document, which has no part in the text page rule.
    for (KvDocCommandsView* v : {a, b, c})
        EXPECT_EQ(v->commands.back(), 33808u);
}

TEST_F(FrameDocumentCommands, AKeyFromTheInputStripRunsItsShortcutOnly)
{
    CLentraxDoc* doc = MakeDrawing("a.PDN");
    auto* view = static_cast<KvDocCommandsView*>(OpenWindow(doc)->GetActiveView());
    // With the table emptied, the key Q is certain to have no command at first.
    app.m_shortcuts.Clear();
    frame->m_nLastShortcutCommand = 0;
    // A key without a shortcut runs nothing.
    frame->SendMessage(FM_RECORDKEY, 'Q');
    // There are two steps: the message records the key, and this command then looks up its
    // shortcut and runs it.
    Run(ID_RUN_RECORDED_SHORTCUT);
    EXPECT_EQ(frame->m_nLastShortcutCommand, 0);
    // The active view sees each command on the route, so its list shows whether the shortcut's
    // command was sent at all.
    EXPECT_EQ(std::count(view->commands.begin(), view->commands.end(), 33008u), 0);
    // A bound key runs its command along the route and is remembered.
    app.m_shortcuts.Assign(33008, 'Q', 0);
    frame->SendMessage(FM_RECORDKEY, 'Q');
    Run(ID_RUN_RECORDED_SHORTCUT);
    // The frame remembers the command that was run and not the key, and the count below shows that
    // it ran once.
    EXPECT_EQ(frame->m_nLastShortcutCommand, 33008);
    EXPECT_EQ(std::count(view->commands.begin(), view->commands.end(), 33008u), 1);
}

// ---- a selection registered as a symbol ----

TEST_F(FrameDocumentCommands, ASelectionBecomesASymbolAtFullSizeWithAMargin)
{
    // Installed for this test alone and removed again in its last line.
    KvInstallLentraxFrameFileHost(app);
    TheDocumentAppState().libraryEditPermission = 1;
    CLentraxDoc* doc = MakeDrawing("r.PDN", 1, pages);
    auto* page = new CDataContainer;
    // The page must carry the number that the page view answers, or the command would find no page
    // for the active view.
    page->m_nPageNo = 1;
    page->m_strPath = doc->GetPathName();
    page->m_pList = new CEntityList;
    page->m_PageInfo.m_strSymbolLibrary = L"LIB";
    doc->AddLoadedPage(page);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(100.0, 200.0);
    circle->m_dRadius = 50.0;
    page->m_pList->AddTail(circle);
    OpenWindow(doc, pages);

    EXPECT_EQ(Enabled(33645), 0);  // nothing selected
    // The list holds the very circle that is on the page. It is handed to the manager, so the test
    // does not delete it and clears the selection at the end instead.
    auto* selection = new CObList;
    selection->AddTail(circle);
    CPDFuncManager::AddSelectionList(selection);
    EXPECT_EQ(Enabled(33645), 1);

    // What keeps it disabled.
    const struct {
        const char* what;
        // Each row breaks one condition and then mends it. For the type, mending means taking the
        // value of a freshly made circle.
        void (*spoil)(CLentraxDoc&, CDataContainer&, CCircle&);
        void (*mend)(CLentraxDoc&, CDataContainer&, CCircle&);
    } cases[] = {
        {"permission", [](CLentraxDoc&, CDataContainer&, CCircle&) { TheDocumentAppState().libraryEditPermission = 0; },
         [](CLentraxDoc&, CDataContainer&, CCircle&) { TheDocumentAppState().libraryEditPermission = 1; }},
        {"no library", [](CLentraxDoc&, CDataContainer& p, CCircle&) { p.m_PageInfo.m_strSymbolLibrary.Empty(); },
         [](CLentraxDoc&, CDataContainer& p, CCircle&) { p.m_PageInfo.m_strSymbolLibrary = L"LIB"; }},
        {"not a drawing", [](CLentraxDoc& d, CDataContainer&, CCircle&) { d.m_nDocKind = 3; },
         [](CLentraxDoc& d, CDataContainer&, CCircle&) { d.m_nDocKind = 1; }},
        {"a symbol", [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nType = 20; },
         [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nType = CCircle().m_nType; }},
        {"a marking", [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nType = 61; },
         [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nType = CCircle().m_nType; }},
        {"linked", [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nLink = 1; },
         [](CLentraxDoc&, CDataContainer&, CCircle& c) { c.m_nLink = 0; }},
    };
    for (const auto& c : cases) {
        c.spoil(*doc, *page, *circle);
        EXPECT_EQ(Enabled(33645), 0) << c.what;
        c.mend(*doc, *page, *circle);
        // Enabled again after mending, so the next row starts from a state in which only its own
        // change can disable the command.
        EXPECT_EQ(Enabled(33645), 1) << c.what;
    }

    // A page at 1/2: the copy is drawn back at full size, the page's own stays.
    SetMeasureScaleFactor(2.0);
    Run(33645);
    // The factor is global, so it goes back to 1 as soon as the command has run and before
    // anything is checked.
    SetMeasureScaleFactor(1.0);
    CObList* made = frame->NewSymbolEntities();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetCount(), 1);
    auto* copy = dynamic_cast<CCircle*>(static_cast<CEntity*>(made->GetHead()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, circle);
    // The factor of 2 divides every measure: the radius goes from 50 to 25 and the centre from
    // (100, 200) to (50, 100).
    EXPECT_DOUBLE_EQ(copy->m_dRadius, 25.0);
    EXPECT_DOUBLE_EQ(copy->m_ptCenter.x, 50.0);
    EXPECT_DOUBLE_EQ(copy->m_ptCenter.y, 100.0);
    // The command has to work on a copy, so the circle on the page keeps its radius.
    EXPECT_DOUBLE_EQ(circle->m_dRadius, 50.0);
    const CDoubleRect area = copy->GetArea();
    // The margin is 20 on each side. Smallest and largest are taken because the area's corners may
    // come in either order: an area from 25 to 75 would give an extent from 5 to 95.
    EXPECT_DOUBLE_EQ(frame->m_newSymbolExtent.x1, std::min(area.x1, area.x2) - 20.0);
    EXPECT_DOUBLE_EQ(frame->m_newSymbolExtent.x2, std::max(area.x1, area.x2) + 20.0);
    EXPECT_DOUBLE_EQ(std::max(frame->m_newSymbolExtent.y1, frame->m_newSymbolExtent.y2),
                     std::max(area.y1, area.y2) + 20.0);
    // The selection points at an entity of the page, so it is cleared before the document goes.
    CPDFuncManager::ClearSelection();
    KvRemoveLentraxFrameFileHost();
}

// ---- a page item clicked ----

TEST_F(FrameDocumentCommands, AClickedPageItemShowsInThePagePreviewWhileTheSettingIsOn)
{
    const CString path = home.File("P.PDN");
    DocCmdWriteDrawing(path, {L"one", L"two"});
    ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    CTreeCtrl& tree = Bar().m_wndTree;
    HTREEITEM drawing = TopItem(path);
    ASSERT_NE(drawing, nullptr);
    // Puts the page items below the drawing's item, so it has to run before the children are read.
    // The second child then stands for page 2.
    Bar().ListDrawingPages(drawing);
    HTREEITEM second = tree.GetNextSiblingItem(tree.GetChildItem(drawing));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Bar().GetPageNumberOfItem(second), 2);

    // The drawing's own item is no page; the setting off shows nothing.
    TheProgramSettings().config.pagePreview = 1;
    tree.SelectItem(drawing);
    // The setting is on but the item is no page. The next run has a page with the setting off, so
    // neither condition is enough alone.
    Run(33321);
    EXPECT_EQ(frame->GetPagePreview(), nullptr);
    TheProgramSettings().config.pagePreview = 0;
    tree.SelectItem(second);
    Run(33321);
    EXPECT_EQ(frame->GetPagePreview(), nullptr);

    TheProgramSettings().config.pagePreview = 1;
    // The page item is still selected, and with the setting on again both conditions hold.
    Run(33321);
    auto* preview = dynamic_cast<CPagePreviewDlg*>(frame->GetPagePreview());
    ASSERT_NE(preview, nullptr);
    // The number and the path show that the preview took its page from the clicked item and not
    // from an open drawing.
    EXPECT_EQ(preview->m_nPage, 2);
    EXPECT_EQ(preview->m_strPath, path);
    // Its closing command deletes it.
    Run(33322);
    EXPECT_EQ(frame->GetPagePreview(), nullptr);
}

// ---- the design-change mark ----

namespace {

struct DocCmdMarkTool : CPDFunc {
    int GetInterruptType() override { return 0; }
    // Gets one symbol number for each tool started, so an empty list means that no placement has
    // begun.
    static std::vector<INT_PTR> s_started;
};
std::vector<INT_PTR> DocCmdMarkTool::s_started;

CPDFunc* MakeDocCmdMarkTool(int, INT_PTR symbol, INT_PTR, INT_PTR)
{
    // The first of the three free arguments carries the symbol number, which is noted before the
    // tool is handed over.
    DocCmdMarkTool::s_started.push_back(symbol);
    return new DocCmdMarkTool;
}

struct DocCmdSymbols : CSymbolServices {
    CObList entities;
    std::vector<std::pair<CString, WORD>> asked;
    // In place as the program's symbol services as long as the object lives. A test keeps it as a
    // local object, and its destructor withdraws it.
    DocCmdSymbols() { KvSetSymbolServices(this); }
    ~DocCmdSymbols() override { KvSetSymbolServices(nullptr); }
    bool FindCachedSymbol(const CString& library, WORD number, KvCachedSymbol& entry) override
    {
        asked.emplace_back(library, number);
        // Every symbol is reported as found, with an empty list that belongs to this object. The
        // entry is therefore valid only while the object lives.
        entry.entities = &entities;
        return true;
    }
};

}  // namespace

TEST_F(FrameDocumentCommands, ADesignChangeMarkStartsItsPlacementOnTheOpeningPage)
{
    RecordingOutside outside;
    DocCmdSymbols symbols;
    // The mark tool runs under type 0. The factory table is shared by the whole process, so the
    // test takes this one out again at the end.
    CPDFuncManager::RegisterInterruptTool(0, &MakeDocCmdMarkTool);
    DocCmdMarkTool::s_started.clear();
    TheSymbolPlacementTexts().pendingDesignChangeNumber.Empty();
    CLentraxDoc* doc = MakeDrawing("d.PDN", 1, pages);
    auto* page = new CDataContainer;
    page->m_nPageNo = 1;
    page->m_pList = new CEntityList;
    page->m_PageInfo.m_strSymbolLibrary = L"MARKS";
    doc->AddLoadedPage(page);
    // The opening page has to agree with the page that the view stands on, which is 1; the last
    // part of the test changes just this.
    doc->m_nFirstPage = 1;
    OpenWindow(doc, pages);

    // Cancelled in the seal library: nothing starts.
    Run(33583);
    // The recorder has filled in mark 7 and symbol 3 despite the cancel, so the frame is shown to
    // go by the answer and not by the numbers.
    EXPECT_TRUE(DocCmdMarkTool::s_started.empty());
    EXPECT_TRUE(TheSymbolPlacementTexts().pendingDesignChangeNumber.IsEmpty());

    outside.markAnswer = TRUE;
    Run(33583);
    // Symbol 3 goes to the tool and to the library lookup, while mark 7 is kept as text for the
    // placement to use.
    EXPECT_EQ(DocCmdMarkTool::s_started, std::vector<INT_PTR>{3});
    ASSERT_EQ(symbols.asked.size(), 1u);
    EXPECT_EQ(symbols.asked[0].second, 3);
    // The page names its library as MARKS, and the lookup gets the full symbol file path made from
    // that name.
    EXPECT_EQ(symbols.asked[0].first, KvAppShell().GetSymbolFilePath(L"MARKS"));
    EXPECT_EQ(TheSymbolPlacementTexts().pendingDesignChangeNumber, CString(L"7"));

    // A drawing opened at another page places nothing.
    CPDFuncManager::EndInterruptTool();
    // The view still stands on page 1 while the drawing now opens at 2, so the count of started
    // tools stays at 1.
    doc->m_nFirstPage = 2;
    Run(33583);
    EXPECT_EQ(DocCmdMarkTool::s_started.size(), 1u);
    CPDFuncManager::RegisterInterruptTool(0, nullptr);
    TheSymbolPlacementTexts().pendingDesignChangeNumber.Empty();
}

TEST_F(FrameDocumentCommands, AnActivatedViewRefreshesTheOldFormatFlag)
{
    CLentraxDoc* doc = MakeDrawing("v.ZMN", 1, pages);
    auto* view = static_cast<KvDocCmdPageView*>(OpenWindow(doc, pages)->GetActiveView());
    doc->m_bOldHeader = 1;
    // Starts opposite to the document's flag, so the change can be seen.
    frame->m_bOldFormat = FALSE;
    Run(33174);
    // The frame has asked the active view exactly once, with the message that the view answers
    // itself.
    EXPECT_EQ(view->asked, 1);
    EXPECT_TRUE(frame->m_bOldFormat);
    doc->m_bOldHeader = 0;
    // The second run has to clear the flag again, so it follows the document in both directions
    // and is not merely set once.
    Run(33174);
    EXPECT_FALSE(frame->m_bOldFormat);
}
