// The main frame's private messages and services over open drawings, and
// the small shell windows: the child frame, the drop target, the notice
// window and the window list.

#include "app/AppFrameLink.h"
#include "app/ChildFrame.h"
#include "app/FrameLinks.h"
#include "app/FrameMessages.h"
#include "app/KvDropTarget.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "platform/win/UserInput.h"
#include "app/tests/AppTestSupport.h"
#include "files/CreateProjectDialog.h"
#include "app/MainFrameServices.h"
#include "document/FileInfomation.h"
#include "app/ToastWindow.h"
#include "app/WindowManagerDialog.h"
#include "document/DocumentFrameLink.h"
#include "document/DocumentMessages.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "outside/entcore/Line.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/View.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Registry.h"
#include "platform/gdi/Font.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/OleDataSource.h"
#include "platform/win/WinApi.h"
#include "settings/LayerIni.h"
#include "settings/LayerTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// A drawing view as the frame sees one: a page number, a visible world
// rectangle and the view messages the frame passes on.
class KvMessagesTestView : public CView, public CPageView {
    // The drawing template creates its views from their run-time class, so the view needs a
    // default constructor and this pair of macros. That is also why a test cannot hand arguments
    // to a new view.
    DECLARE_DYNCREATE(KvMessagesTestView)
public:
    // The two statics stand in for constructor arguments. OpenWindow sets them just before the
    // template creates the view, and the member initialisers below copy them, so a later change
    // affects only views made afterwards.
    static int s_nextPage;
    static int s_newest;
    int page = s_nextPage;
    CDoubleRect visible{0.0, 0.0, 100.0, 100.0};
    int newest = s_newest;
    CString scaleText = L"1/50";
    // Command ids in the order they arrived, so a test can check the order of the frame's steps as
    // well as their number.
    std::vector<UINT> commands;

    void OnDraw(CDC*) override {}
    int GetViewPageNo() const override { return page; }
    void SetViewPageNo(int n) override { page = n; }
    void SetViewPageData(CDataContainer*) override {}
    void DrawViewEntity(CEntity*, int) override {}
    void RedrawViewArea(const CDoubleRect&) override {}
    void InvalidateViewArea(const CDoubleRect&) override {}
    void RefreshViewCaption() override { ++captions; }
    int captions = 0;
    LRESULT SendViewMessage(UINT m, WPARAM w, LPARAM l) override { return SendMessage(m, w, l); }
    BOOL PostViewMessage(UINT m, WPARAM w, LPARAM l) override { return PostMessage(m, w, l); }
    void PaintViewNow() override {}
    // Looks the page up by the view's own page number. A view without a drawing document, or on a
    // page that is not loaded, counts as unmodified instead of failing.
    int IsPageModified() const override
    {
        auto* doc = dynamic_cast<CLentraxDoc*>(GetDocument());
        CDataContainer* shown = doc != nullptr ? doc->GetPageData(page) : nullptr;
        return shown != nullptr && shown->IsModified() ? 1 : 0;
    }

    // Answers the few messages the frame passes to a view and hands the rest to CView. The test
    // fixture changes the public fields, and the next message sees the new values.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VM_ISNEWESTFORMAT)
            return newest;
        // A zero lParam marks a command from a menu, an accelerator or the frame; a control's
        // notification carries the control's handle there and goes on to CView. The low word is
        // the command id.
        if (message == WM_COMMAND && lParam == 0) {
            commands.push_back(LOWORD(wParam));
            // Showing the whole page leaves a landscape sheet 4200 by 2970 units visible, with y1
            // at 2970 and y2 at 0. The comparison test works out its zoom rectangle from these two
            // sizes.
            if (LOWORD(wParam) == ID_SHOW_WHOLE_PAGE)
                visible = CDoubleRect(0.0, 2970.0, 4200.0, 0.0);
            return 0;
        }
        if (message == FM_GETACTIVEDOCPATH) {
            *reinterpret_cast<CString*>(wParam) = GetDocument()->GetPathName();
            return 1;
        }
        // The text goes into the caller's buffer, whose length in characters comes in lParam.
        // wcsncpy pads a shorter text with zeros up to that length, so the buffer must really hold
        // lParam characters.
        if (message == VM_GETSCALETEXT) {
            wcsncpy(reinterpret_cast<wchar_t*>(wParam), scaleText.GetString(), static_cast<size_t>(lParam));
            return 1;
        }
        return CView::WindowProc(message, wParam, lParam);
    }
};
// The second argument names the base class, so run-time class checks see the view as a CView.
IMPLEMENT_DYNCREATE(KvMessagesTestView, CView)
int KvMessagesTestView::s_nextPage = 1;
int KvMessagesTestView::s_newest = 0;

namespace {

// The view link of the test views: world lengths are two pixels a unit.
struct KvTestViewLink : CFrameViewLink {
    std::vector<std::pair<CView*, CSize>> scrolls;
    std::vector<std::pair<CView*, CDoubleRect>> zooms;
    std::vector<double> scales;
    // The link installs itself for its own lifetime. As a local of a test body it is gone before
    // TearDown runs, so the closing of documents there no longer reaches it. A second link of the
    // same kind in one test would replace the first, and either destructor would clear the slot.
    KvTestViewLink() { KvSetFrameViewLink(this); }
    ~KvTestViewLink() override { KvSetFrameViewLink(nullptr); }
    // The cast is unchecked, so the windows of a test that uses this link must come from the
    // fixture's template, which makes KvMessagesTestView objects. The answer is whatever rectangle
    // the test put into the view.
    BOOL GetVisibleWorldRect(CView* view, CDoubleRect& rect) override
    {
        rect = static_cast<KvMessagesTestView*>(view)->visible;
        return TRUE;
    }
    void ZoomToWorldRect(CView* view, const CDoubleRect& rect) override { zooms.emplace_back(view, rect); }
    // The cast to int drops the fraction towards zero. A move of -200 units gives -400 pixels, and
    // 300 units give 600.
    int WorldLengthToDevice(CView*, double length) override { return static_cast<int>(length * 2.0); }
    void ScrollByPixels(CView* view, CSize delta) override { scrolls.emplace_back(view, delta); }
    void SetViewScale(CView*, double scale) override { scales.push_back(scale); }
};

// Stands in for the document side of the frame. It starts out agreeing to each save question and
// reporting that no wire list was written; a test changes either field between two messages to see
// the frame's answer follow.
struct KvTestDocumentLink : CFrameDocumentLink {
    std::vector<int> asked;
    BOOL saveAnswer = TRUE;
    BOOL wireListWritten = FALSE;
    KvTestDocumentLink() { KvSetFrameDocumentLink(this); }
    ~KvTestDocumentLink() override { KvSetFrameDocumentLink(nullptr); }
    // The page is recorded before the answer is given, so a refused question shows in the list
    // too.
    BOOL QuerySavePage(CDocument*, int page) override
    {
        asked.push_back(page);
        return saveAnswer;
    }
    BOOL WriteWireNumberList(CDocument*, const CString&, int) override { return wireListWritten; }
};

// Stands in for the bars around the drawing windows and records the calls that matter when the
// frame closes.
struct KvTestBarLink : CFrameBarLink {
    CString library;
    int filterType = 0;
    CString filterText;
    std::vector<std::wstring> calls;
    KvTestBarLink() { KvSetFrameBarLink(this); }
    ~KvTestBarLink() override { KvSetFrameBarLink(nullptr); }
    CString GetSymbolLibraryName() override { return library; }
    // The text is handed out whatever the type is. Whether it counts is left to the frame, which
    // is what the buffer test checks with types 1 and 2.
    int GetSymbolFilter(CString& text) override
    {
        text = filterText;
        return filterType;
    }
    void SaveStyleValues() override { calls.push_back(L"styles"); }
    void StartInputTimers() override { calls.push_back(L"timers"); }
};

struct KvTestToolLink : CFrameToolLink {
    std::vector<std::wstring> calls;
    KvTestToolLink() { KvSetFrameToolLink(this); }
    ~KvTestToolLink() override { KvSetFrameToolLink(nullptr); }
    void CancelTool() override { calls.push_back(L"cancel"); }
    void ClearSelection() override { calls.push_back(L"clear"); }
};

// Stands in for the project bar. Each call is logged as a verb and its argument, so one vector
// shows both what was asked and in which order.
struct KvTestProjectLink : CFrameProjectLink {
    std::vector<std::wstring> calls;
    std::vector<KvProjectTopItem> items;
    std::vector<CFileInfomation*> inserted;
    // Index at which closing is refused. The default of -1 matches no item, so nothing is refused
    // until a test sets it.
    int refuseAt = -1;
    KvTestProjectLink() { KvSetFrameProjectLink(this); }
    ~KvTestProjectLink() override
    {
        // The link is taken out before its entries are deleted, so the frame cannot reach an entry
        // through it during the clean-up.
        KvSetFrameProjectLink(nullptr);
        for (CFileInfomation* e : inserted)
            delete e;
    }
    BOOL OpenWorkspace(const CString& path) override
    {
        calls.push_back(std::wstring(L"open ") + path.GetString());
        return TRUE;
    }
    // Makes the marked entry that a missing file gets in the tree. The link owns it, so a pointer
    // taken from the list stays valid until the link is destroyed, even when a later insertion
    // moves the vector's storage.
    void AddMissingWorkspace(const CString& path) override
    {
        calls.push_back(std::wstring(L"missing ") + path.GetString());
        auto* entry = new CFileInfomation;
        entry->m_strPath = path;
        entry->m_bMissing = 1;
        inserted.push_back(entry);
    }
    BOOL AddToProjectBar(const CString& path) override
    {
        calls.push_back(std::wstring(L"add ") + path.GetString());
        return TRUE;
    }
    void SaveForNextStart() override { calls.push_back(L"save"); }
    void GetTopLevelItems(std::vector<KvProjectTopItem>& out) override { out = items; }
    // The index is logged before the answer, so a refused item appears as the last call when the
    // frame stops there.
    BOOL CloseTreeItemWindows(int index) override
    {
        calls.push_back(L"close " + std::to_wstring(index));
        return index != refuseAt;
    }
};

// Takes the place of the application's opening of files, so that a drop can name paths that do not
// exist.
struct KvDropRecorder : CAppFrameLink {
    std::vector<std::pair<std::wstring, int>> opened;
    KvDropRecorder() { KvSetAppFrameLink(this); }
    ~KvDropRecorder() override { KvSetAppFrameLink(nullptr); }
    BOOL OpenDrawingOrProject(const CString& path, int page) override
    {
        opened.emplace_back(path.GetString(), page);
        return TRUE;
    }
};

// A window that says when it is deleted.
struct KvWatchedWindow : CWnd {
    // The flag belongs to the test and must outlive the window, because the destructor writes
    // through this pointer.
    bool* gone;
    explicit KvWatchedWindow(bool* flag) : gone(flag) {}
    ~KvWatchedWindow() override { *gone = true; }
};

// A layer set is an array of 32-bit words with one bit a layer. Layer 39 is word 39 / 32 = 1, bit
// 39 % 32 = 7; layer 255 is word 7, bit 31. The number must be 0 to 255 for a set of eight words.
bool LayerBit(const DWORD* set, int n) { return ((set[n / 32] >> (n % 32)) & 1u) != 0; }

// A main frame with the drawing template of the program (the drawing
// document, the child frame and the test view) over a program folder and
// registry of its own.
class FrameMessages : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the folder is still there while the application object
    // below is taken down.
    KvScratchFolder home;
    // The environment of the process as it was before the test. The flags tell a variable that was
    // not set from one set to an empty text, so that TearDown can restore either state.
    std::string savedHome, savedRegistry;
    bool hadHome = false, hadRegistry = false;
    CScriptedUser user;
    CLentraxApp app;
    CMultiDocTemplate* drawings = nullptr;
    CMainFrame* frame = nullptr;

    void SetUp() override
    {
        // The value is copied into a string at once, because the pointer getenv returns may no
        // longer be good after the setenv calls below.
        if (const char* h = std::getenv("KORVANE_HOME")) {
            hadHome = true;
            savedHome = h;
        }
        if (const char* r = std::getenv("KORVANE_REGISTRY")) {
            hadRegistry = true;
            savedRegistry = r;
        }
        // Both variables must point into the scratch folder before the registry is reloaded. In
        // the other order the reload would still read the place named by the old environment, and
        // the tests would write there.
        setenv("KORVANE_HOME", home.path.c_str(), 1);
        setenv("KORVANE_REGISTRY", home.Native("registry").c_str(), 1);
        KvRegistryReload();
        KvSetApplicationModule(L"KorvaneG");
        app.SetRegistryKey(L"KvTest");
        // Statics outlive a test. Without this reset a view made here could start with the page
        // number and format answer left by the test before.
        KvMessagesTestView::s_nextPage = 1;
        KvMessagesTestView::s_newest = 0;
        // The template ties together the three classes that MakeDoc and OpenWindow rely on. Their
        // static casts hold because documents, frames and views all come from this one object.
        drawings = new CMultiDocTemplate(752, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(KvMessagesTestView));
        app.AddDocTemplate(drawings);
        frame = new CMainFrame;
        frame->LoadFrameLayout();
        // An ASSERT here ends SetUp early and skips the test body, but TearDown still runs, which
        // is why it checks the frame and its window first.
        ASSERT_TRUE(frame->LoadFrame(751, WS_OVERLAPPEDWINDOW));
        app.m_pMainWnd = frame;
        // A fixed size gives the child windows and the drop point at (50, 50) a known client area
        // to work in.
        frame->MoveWindow(0, 0, 1000, 700);
    }
    void TearDown() override
    {
        // A test that destroys the frame itself sets the pointer to null, and this check then
        // skips the closing. Documents go first, while the frame that holds their windows still
        // exists.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) {
            app.CloseAllDocuments(FALSE);
            frame->DestroyWindow();
        }
        app.m_pMainWnd = nullptr;
        KvSetApplicationModule(nullptr);
        // A variable that was absent has to be removed again, not set to an empty text, since
        // getenv tells the two apart.
        if (hadHome)
            setenv("KORVANE_HOME", savedHome.c_str(), 1);
        else
            unsetenv("KORVANE_HOME");
        if (hadRegistry)
            setenv("KORVANE_REGISTRY", savedRegistry.c_str(), 1);
        else
            unsetenv("KORVANE_REGISTRY");
        // The reload comes after both variables are back, so the next test does not see values
        // from this test's folder.
        KvRegistryReload();
    }

    // A drawing document of a kind with one loaded page.
    CLentraxDoc* MakeDoc(const char* name, int kind = 1, int page = 1)
    {
        auto* doc = static_cast<CLentraxDoc*>(drawings->CreateNewDocument());
        // FALSE keeps the path out of the list of recently used files.
        doc->SetPathName(home.File(name), FALSE);
        doc->m_nDocKind = kind;
        auto* c = new CDataContainer;
        c->m_nPageNo = page;
        c->m_strPath = doc->GetPathName();
        c->m_pList = new CEntityList;
        doc->AddLoadedPage(c);
        return doc;
    }
    // A window on a page of the document; it becomes the active one.
    CChildFrame* OpenWindow(CLentraxDoc* doc, int page, int newest = 0)
    {
        // The page and format answer must be set before CreateNewFrame, which constructs the view.
        // InitialUpdateFrame follows once frame and view exist, and the activation comes last so
        // that the frame's queries go to this window.
        KvMessagesTestView::s_nextPage = page;
        KvMessagesTestView::s_newest = newest;
        auto* child = static_cast<CChildFrame*>(drawings->CreateNewFrame(doc, nullptr));
        drawings->InitialUpdateFrame(child, doc, TRUE);
        child->MDIActivate();
        return child;
    }
    static KvMessagesTestView* ViewOf(CChildFrame* child)
    {
        // The active view of a child frame comes from the fixture's template, which makes the
        // unchecked cast valid.
        return static_cast<KvMessagesTestView*>(child->GetActiveView());
    }
    LRESULT Send(UINT message, WPARAM w = 0, LPARAM l = 0) { return frame->SendMessage(message, w, l); }
};

// With no window open, most queries answer 0. The table also pins the exceptions: the page type
// question and the command notice answer 1, and the identification answers its constant.
TEST_F(FrameMessages, QueriesWithoutAViewAnswerNothing)
{
    struct Case {
        UINT message;
        const char* name;
        LRESULT expected;
    };
    const Case cases[] = {
        {FM_GETACTIVEVIEW, "active view", 0},      {FM_GETPLCTYPE, "PLC type", 0},
        {FM_GETPAGEKIND, "page kind", 0},          {FM_GETDISPLAYLAYERS, "display layers", 0},
        {FM_GETDRAWINGHEADER, "header", 0},        {FM_ISVIEWCAPTURINGKEYS, "key capture", 0},
        {FM_ISNEWESTFORMAT, "newest format", 0},   {FM_GETACTIVEDRAWINGFILE, "file", 0},
        {FM_ISFOCUSINTOOLWINDOW, "tool focus", 0}, {FM_ISPAGEPREVIEWOPEN, "preview", 0},
        {FM_HASPAGETYPEINRANGE, "page type", 1},   {FM_COMMANDCHANGED, "command changed", 1},
        {FM_GETIDENTIFICATION, "identification", KV_FRAME_IDENTIFICATION},
        {0x8265, "unused", 0},                     {0x8419, "unused", 0},
        {FM_CLOSEPAGEPREVIEW, "close preview", 0}, {FM_CLOSESYMBOLPREVIEW, "close symbols", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.message), c.expected) << c.name;
    // The text and the -1.0 below are markers. An answer of 0 alone would not show whether the
    // frame had written to the caller's variable.
    CString path = L"unchanged";
    EXPECT_EQ(Send(FM_GETACTIVEDOCPATH, reinterpret_cast<WPARAM>(&path)), 0);
    EXPECT_EQ(path, CString(L"unchanged"));
    double scale = -1.0;
    Send(FM_READVIEWSCALE, reinterpret_cast<WPARAM>(&scale));
    EXPECT_EQ(scale, -1.0);

    // The layer entries answer by index, the colour of one too.
    EXPECT_EQ(Send(FM_GETLAYERENTRY, 0), reinterpret_cast<LRESULT>(frame->GetLayerTableAt(0)));
    EXPECT_EQ(Send(FM_GETLAYERENTRY, 255), reinterpret_cast<LRESULT>(frame->GetLayerTableAt(255)));
    // Valid layer numbers run from 0 to 255. 256 is the first one past the table and must give a
    // null entry instead of an address beyond its end.
    EXPECT_EQ(Send(FM_GETLAYERENTRY, 256), 0);
    frame->GetLayerTableAt(4)->SetColor(RGB(10, 20, 30));
    EXPECT_EQ(Send(FM_GETLAYERCOLOR, 4), static_cast<LRESULT>(RGB(10, 20, 30)));
    // An index outside the table answers 0, which is also the value of black, so the colour answer
    // alone does not tell the two apart.
    EXPECT_EQ(Send(FM_GETLAYERCOLOR, 256), 0);

    Send(FM_SETOLDFORMATMODE, 1);
    EXPECT_EQ(Send(FM_GETOLDFORMATMODE), 1);
    Send(FM_SETOLDFORMATMODE, 0);
    EXPECT_EQ(Send(FM_GETOLDFORMATMODE), 0);
}

// Each answer is compared with the address or value inside the document itself, so a copy made by
// the frame would fail. The three documents opened in turn show how the document's kind decides
// which questions get an answer.
TEST_F(FrameMessages, QueriesAnswerFromTheActiveDrawingAndItsPage)
{
    KvTestViewLink views;
    // Page 3 is the only page loaded. A query that ignored the view's page number and asked for
    // page 1 would find nothing.
    CLentraxDoc* doc = MakeDoc("a.PDN", 1, 3);
    doc->m_ZbnHeader.plcType = 7;
    CDataContainer* page = doc->GetPageData(3);
    page->m_PageInfo.pageKind = 2;
    CChildFrame* child = OpenWindow(doc, 3, 1);

    EXPECT_EQ(Send(FM_GETACTIVEVIEW), reinterpret_cast<LRESULT>(ViewOf(child)));
    EXPECT_EQ(Send(FM_GETPLCTYPE), 7);
    EXPECT_EQ(Send(FM_GETPAGEKIND), 2);
    // The answer is the address of the page's own array, not a copy, so it is good only as long as
    // the page is loaded.
    EXPECT_EQ(Send(FM_GETDISPLAYLAYERS), reinterpret_cast<LRESULT>(page->m_PageInfo.m_dwLayerDisp));
    EXPECT_EQ(Send(FM_GETDRAWINGHEADER), reinterpret_cast<LRESULT>(&doc->m_ZbnHeader));
    EXPECT_EQ(Send(FM_GETACTIVEDRAWINGFILE), reinterpret_cast<LRESULT>(&doc->m_File));
    EXPECT_EQ(Send(FM_ISNEWESTFORMAT), 1);
    CString path;
    EXPECT_EQ(Send(FM_GETACTIVEDOCPATH, reinterpret_cast<WPARAM>(&path)), 1);
    EXPECT_EQ(path, doc->GetPathName());
    // The document is found by the path passed in wParam, not by being active.
    EXPECT_EQ(Send(FM_GETREFERENCELIST, reinterpret_cast<WPARAM>(doc->GetPathName().GetString())),
              reinterpret_cast<LRESULT>(&doc->m_RefManagers));

    // The documents reach the frame through their link.
    EXPECT_EQ(DocumentFrameLink().CountViews(), 1);
    // The popup is a child of the frame, made on the heap because closing it is left to the frame.
    auto* popup = new CWnd;
    ASSERT_TRUE(popup->CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 10, 10), frame, 5));
    frame->SetReferencePopups(popup, nullptr);
    DocumentFrameLink().CloseReferencePopups();
    EXPECT_FALSE(frame->CloseReferencePopups());  // the link closed it already

    // The view's scale text, parsed: the entity library and the program
    // take it, the program and the view ten times over.
    double scale = 0.0;
    // The view's text 1/50 is 1 / 50 = 0.02, and ten times that is 0.2. One message must update
    // the caller's variable, the entity library, the program's scale and its text, and the view,
    // so each is checked in turn.
    Send(FM_READVIEWSCALE, reinterpret_cast<WPARAM>(&scale));
    EXPECT_DOUBLE_EQ(scale, 0.02);
    EXPECT_DOUBLE_EQ(CEntity::GetCurrentScale(), 0.02);
    EXPECT_DOUBLE_EQ(KvAppScale(), 0.2);
    EXPECT_EQ(KvAppScaleText(), CString(L"1/50"));
    ASSERT_EQ(views.scales.size(), 1u);
    EXPECT_DOUBLE_EQ(views.scales[0], 0.2);

    // A symbol library document is no drawing: its PLC type, header and
    // file are not asked for, its display set is.
    CLentraxDoc* symbols = MakeDoc("b.SMW", 4, 1);
    OpenWindow(symbols, 1);
    // Opening the window made the symbol document active, so the same questions now meet a
    // document of kind 4. The first drawing is still open but must not answer for it.
    EXPECT_EQ(Send(FM_GETPLCTYPE), 0);
    EXPECT_EQ(Send(FM_GETDRAWINGHEADER), 0);
    EXPECT_EQ(Send(FM_GETACTIVEDRAWINGFILE), 0);
    EXPECT_EQ(Send(FM_GETDISPLAYLAYERS),
              reinterpret_cast<LRESULT>(symbols->GetPageData(1)->m_PageInfo.m_dwLayerDisp));
    // A format document has no display set to give.
    CLentraxDoc* format = MakeDoc("c.FTW", 3, 1);
    OpenWindow(format, 1);
    EXPECT_EQ(Send(FM_GETDISPLAYLAYERS), 0);
}

// Covers both directions: activating a page copies its bits into the frame's layer table, and a
// change message writes one table flag back into the page. The loops look at neighbours and at
// both ends of the range, where a wrong word or shift would show.
TEST_F(FrameMessages, PageActivationCopiesLayerBitsAndLayerChangesGoBackToThePage)
{
    CLentraxDoc* doc = MakeDoc("a.PDN", 1, 2);
    CDataContainer* page = doc->GetPageData(2);
    // Clears one bit and leaves the rest as a new page has them. The checks below rely on a new
    // page showing and printing the sampled layers and locking none of them.
    page->m_PageInfo.m_dwLayerDisp[0] &= ~(1u << 5);
    page->m_PageInfo.m_dwLayerLock[1] |= 1u << 7;     // layer 39
    page->m_PageInfo.m_dwLayerPrint[7] &= ~(1u << 31);  // layer 255
    OpenWindow(doc, 2);
    CWnd map;
    ASSERT_TRUE(map.CreateEx(0, L"STATIC", L"", WS_CHILD, CRect(0, 0, 5, 5), frame, 77));
    frame->SetMapWindow(&map);

    Send(FM_PAGEACTIVATED, reinterpret_cast<WPARAM>(page), 2);
    // 4 and 6 sit on either side of the cleared bit 5, 39 lies in the second word, and 0 and 255
    // are the ends of the table.
    for (int n : {0, 4, 5, 6, 39, 255}) {
        const CLayerTable* layer = frame->GetLayerTableAt(n);
        EXPECT_EQ(layer->IsDisplayed() != 0, n != 5) << n;
        EXPECT_EQ(layer->IsLocked() != 0, n == 39) << n;
        EXPECT_EQ(layer->IsPrinted() != 0, n != 255) << n;
    }
    // The page's sets are where the flags came from: they stay as they were.
    EXPECT_FALSE(LayerBit(page->m_PageInfo.m_dwLayerDisp, 5));
    EXPECT_TRUE(LayerBit(page->m_PageInfo.m_dwLayerLock, 39));
    // The map window is a local of this test while the frame lives on until TearDown, so the frame
    // must give up the pointer here.
    frame->SetMapWindow(nullptr);

    // A flag changed on the layer bar reaches the active page.
    CLayerTable* nine = frame->GetLayerTableAt(9);
    // Changing the table entry and sending the message are separate steps. The check on the page
    // comes after the message, which names the entry that changed.
    nine->SetDisplay(FALSE, FALSE);
    Send(FM_LAYERDISPLAYCHANGED, reinterpret_cast<WPARAM>(nine));
    EXPECT_FALSE(LayerBit(page->m_PageInfo.m_dwLayerDisp, 9));
    nine->SetLock(TRUE, FALSE);
    Send(FM_LAYERLOCKCHANGED, reinterpret_cast<WPARAM>(nine));
    EXPECT_TRUE(LayerBit(page->m_PageInfo.m_dwLayerLock, 9));
    nine->SetPrint(FALSE, FALSE);
    Send(FM_LAYERPRINTCHANGED, reinterpret_cast<WPARAM>(nine));
    EXPECT_FALSE(LayerBit(page->m_PageInfo.m_dwLayerPrint, 9));
    // Layer 8 shares a word with layer 9. It must stay set, which shows that one bit was cleared
    // and not the word rewritten.
    EXPECT_TRUE(LayerBit(page->m_PageInfo.m_dwLayerDisp, 8));
}

TEST_F(FrameMessages, ALayerTableChangeColoursOldFormatPagesAndIsWrittenOut)
{
    CLentraxDoc* doc = MakeDoc("old.ZMN", 1, 1);
    // This flag decides whether a layer colour change reaches the entities. The newer drawing
    // below has the same layer and colour but not the flag, and so serves as the control.
    doc->m_bOldHeader = 1;
    CDataContainer* page = doc->GetPageData(1);
    auto* onTwo = new CLine;
    onTwo->m_nLayer = 2;
    onTwo->m_Color = RGB(1, 1, 1);
    auto* onThree = new CLine;
    onThree->m_nLayer = 3;
    onThree->m_Color = RGB(1, 1, 1);
    page->m_pList->AddTail(onTwo);
    page->m_pList->AddTail(onThree);
    CLentraxDoc* newer = MakeDoc("new.PDN", 1, 1);
    auto* other = new CLine;
    other->m_nLayer = 2;
    other->m_Color = RGB(1, 1, 1);
    newer->GetPageData(1)->m_pList->AddTail(other);

    // One colour for each of the 256 layers; -1 means the layer has no new colour. With the whole
    // table at -1 the first message must recolour nothing.
    std::vector<int> colours(256, -1);
    ::DeleteFile(GetLayerIniPath());
    Send(FM_LAYERTABLECHANGED, reinterpret_cast<WPARAM>(colours.data()));
    // The file was deleted just before the message, so its presence now shows that the message
    // wrote it, even though no colour had changed.
    EXPECT_NE(::GetFileAttributes(GetLayerIniPath()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(onTwo->m_Color, RGB(1, 1, 1));

    // Only layer 2 gets a colour. The line on layer 2 of the old drawing changes, the one on layer
    // 3 keeps RGB(1, 1, 1) because its entry is still -1.
    colours[2] = static_cast<int>(RGB(200, 0, 0));
    Send(FM_LAYERTABLECHANGED, reinterpret_cast<WPARAM>(colours.data()));
    EXPECT_EQ(onTwo->m_Color, RGB(200, 0, 0));
    EXPECT_EQ(onThree->m_Color, RGB(1, 1, 1));
    EXPECT_EQ(other->m_Color, RGB(1, 1, 1));  // a newer drawing keeps its entities' colours
}

TEST_F(FrameMessages, WindowsAlwaysInFrontStayAboveANewlyActivatedOne)
{
    CLentraxDoc* doc = MakeDoc("a.PDN", 1, 1);
    CChildFrame* a = OpenWindow(doc, 1);
    CChildFrame* b = OpenWindow(doc, 1);
    CChildFrame* c = OpenWindow(doc, 1);
    a->m_bAlwaysFront = 1;
    // The first child of the MDI client is the topmost window in the stacking order. The handle is
    // read anew on each call, since activation changes the order.
    auto top = [&] { return ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); };

    b->MDIActivate();
    EXPECT_EQ(top(), a->GetSafeHwnd());
    // Being on top and being active are separate: window a is raised above b, but b keeps the
    // activation and goes on receiving the commands.
    EXPECT_EQ(frame->MDIGetActive(), b);
    c->MDIActivate();
    EXPECT_EQ(top(), a->GetSafeHwnd());

    // While the active window is maximized the order is left alone.
    c->MDIMaximize();
    b->MDIActivate();
    b->MDIMaximize();
    EXPECT_EQ(top(), b->GetSafeHwnd());
}

TEST_F(FrameMessages, ShortcutsRunTheBoundCommandOnly)
{
    app.BuildDefaultShortcuts();
    // A key without a binding answers 0 and must leave the last command number as it was.
    EXPECT_EQ(Send(FM_RUNSHORTCUT, 'J'), 0);
    EXPECT_EQ(frame->m_nLastShortcutCommand, 0);
    EXPECT_EQ(Send(FM_RUNSHORTCUT, 'N'), 1);
    EXPECT_EQ(frame->m_nLastShortcutCommand, 33011);

    // Recording only stores the key and its modifiers. The command sent below then looks up the
    // stored key and runs it, so B gives 33012 although no key is pressed at that moment.
    Send(FM_RECORDKEY, 'B');
    EXPECT_EQ(frame->m_wRecordedKey, 'B');
    EXPECT_EQ(frame->m_bRecordedModifiers, 0);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RUN_RECORDED_SHORTCUT, 0), 0);
    EXPECT_EQ(frame->m_nLastShortcutCommand, 33012);

    // Shift and Ctrl held together make modifier 3: the key finds only the
    // binding made with both, and is recorded with both.
    app.m_shortcuts.Assign(33011, 'J', 3);
    // No key is held yet, so this J has modifier 0 and must miss the binding just made with
    // modifier 3.
    EXPECT_EQ(Send(FM_RUNSHORTCUT, 'J'), 0);
    // The scripted key state is shared by the process. Both keys are released again below,
    // otherwise later tests would run with Shift and Ctrl held.
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    KvUserSetKeyDown(VK_CONTROL, TRUE);
    EXPECT_EQ(Send(FM_RUNSHORTCUT, 'J'), 1);
    EXPECT_EQ(frame->m_nLastShortcutCommand, 33011);
    Send(FM_RECORDKEY, 'J');
    KvUserSetKeyDown(VK_CONTROL, FALSE);
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    // Read after the keys were released: the modifiers were stored when the key was recorded, not
    // looked up now.
    EXPECT_EQ(frame->m_bRecordedModifiers, 3);
}

TEST_F(FrameMessages, CallerBuffersAreFilledToTheirSizeAndNoFurther)
{
    KvTestBarLink bars;
    // 400 characters are more than the 260 a path buffer holds, terminator included, while the
    // buffer below has 300. An overrun would therefore land on a marker inside the test's own
    // memory.
    bars.library = CString(L'L', 400);
    std::vector<wchar_t> buffer(300, L'#');
    EXPECT_EQ(Send(FM_GETSYMBOLLIBNAME, reinterpret_cast<WPARAM>(buffer.data())), 0);
    // 259 characters fill indexes 0 to 258 and the terminator takes 259. Index 260 must still hold
    // the marker, which shows that nothing was written past the limit.
    EXPECT_EQ(wcslen(buffer.data()), 259u);
    EXPECT_EQ(buffer[260], L'#');

    // The filter text is given only for a filter of type 2 with a text.
    std::fill(buffer.begin(), buffer.end(), L'#');
    bars.filterType = 1;
    bars.filterText = L"relay";
    EXPECT_EQ(Send(FM_GETSYMBOLFILTERTEXT, reinterpret_cast<WPARAM>(buffer.data())), 0);
    // With type 1 the answer is 0 and not even the first character may change, so a caller can
    // keep its own text in the buffer.
    EXPECT_EQ(buffer[0], L'#');
    bars.filterType = 2;
    EXPECT_EQ(Send(FM_GETSYMBOLFILTERTEXT, reinterpret_cast<WPARAM>(buffer.data())), 1);
    EXPECT_EQ(CString(buffer.data()), CString(L"relay"));
    bars.filterText = CString(L'F', 500);
    EXPECT_EQ(Send(FM_GETSYMBOLFILTERTEXT, reinterpret_cast<WPARAM>(buffer.data())), 1);
    EXPECT_EQ(wcslen(buffer.data()), 259u);

    std::fill(buffer.begin(), buffer.end(), L'#');
    const CString longName(L'S', 400);
    EXPECT_EQ(Send(FM_GETSYMBOLFILEPATH, reinterpret_cast<WPARAM>(longName.GetString()),
                   reinterpret_cast<LPARAM>(buffer.data())),
              1);
    // The answer is a path built from the name, so its exact length is not fixed here; what counts
    // is that it ends within 259 characters.
    EXPECT_LE(wcslen(buffer.data()), 259u);
    EXPECT_EQ(buffer[260], L'#');
}

TEST_F(FrameMessages, FileMovesAndWireListsReportWhatReallyHappened)
{
    const CString from = home.File("moved.PDN");
    const CString to = home.File("target.PDN");
    EXPECT_EQ(Send(FM_MOVEDRAWINGFILE, reinterpret_cast<WPARAM>(from.GetString()),
                   reinterpret_cast<LPARAM>(to.GetString())),
              0);  // nothing to move
    // The file is created only now. The same message with the same arguments answered 0 before, so
    // the answer depends on the move itself and not on well-formed arguments.
    std::ofstream(home.Native("moved.PDN")) << "x";
    EXPECT_EQ(Send(FM_MOVEDRAWINGFILE, reinterpret_cast<WPARAM>(from.GetString()),
                   reinterpret_cast<LPARAM>(to.GetString())),
              1);
    EXPECT_NE(::GetFileAttributes(to), INVALID_FILE_ATTRIBUTES);

    KvTestDocumentLink docs;
    const CString list = home.File("wires.csv");
    EXPECT_EQ(Send(FM_WRITEWIRELIST, reinterpret_cast<WPARAM>(list.GetString())), 0);  // no drawing
    OpenWindow(MakeDoc("a.PDN"), 1);
    // A drawing is now active, yet the link still reports that nothing was written, and the
    // message has to pass that on. Only the change of the link's answer turns the result into 1.
    EXPECT_EQ(Send(FM_WRITEWIRELIST, reinterpret_cast<WPARAM>(list.GetString())), 0);
    docs.wireListWritten = TRUE;
    EXPECT_EQ(Send(FM_WRITEWIRELIST, reinterpret_cast<WPARAM>(list.GetString())), 1);
}

TEST_F(FrameMessages, TheToolWindowAndItsFocusFlag)
{
    // A child window counts as visible only when its parents are visible too, so the frame must be
    // shown before the focus question can answer 1.
    frame->ShowWindow(SW_SHOW);
    auto* tool = new CWnd;
    ASSERT_TRUE(tool->CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 78));
    Send(FM_SETTOOLWINDOW, reinterpret_cast<WPARAM>(tool));
    EXPECT_EQ(frame->GetToolWindow(), tool);
    // Nothing has set the focus flag yet: setting the tool window turns it on by itself.
    EXPECT_EQ(Send(FM_ISFOCUSINTOOLWINDOW), 1);
    Send(FM_SETTOOLWINDOWFOCUS, 0);
    EXPECT_EQ(Send(FM_ISFOCUSINTOOLWINDOW), 0);
    Send(FM_SETTOOLWINDOWFOCUS, 1);
    tool->ShowWindow(SW_HIDE);
    // The flag is on again at this point, but the tool window is hidden. The answer needs both a
    // visible window and the flag.
    EXPECT_EQ(Send(FM_ISFOCUSINTOOLWINDOW), 0);
    Send(FM_RELEASETOOLWINDOW);
    EXPECT_EQ(frame->GetToolWindow(), nullptr);

    // The frame takes the tool window and the comparison by device code
    // with it; other tool windows are left to their own closing.
    bool toolGone = false, compareGone = false, searchGone = false;
    auto* next = new KvWatchedWindow(&toolGone);
    auto* compare = new KvWatchedWindow(&compareGone);
    // This one is a local on purpose: the frame must not delete it. The two windows above are on
    // the heap because the frame does delete them.
    KvWatchedWindow search(&searchGone);
    Send(FM_SETTOOLWINDOW, reinterpret_cast<WPARAM>(next));
    frame->SetToolDialog(CMainFrame::kDeviceCompare, compare);
    frame->SetToolDialog(CMainFrame::kSearch, &search);
    // The application gives up its main window first, so that it is not left holding a pointer to
    // a frame that is being destroyed. The test's own pointer is cleared afterwards for TearDown.
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_TRUE(toolGone);
    EXPECT_TRUE(compareGone);
    EXPECT_FALSE(searchGone);
}

TEST_F(FrameMessages, TheDecideBarFloatsWhereItWasLeft)
{
    static const UINT buttons[] = {33008, 33422};
    CToolBar decide;
    ASSERT_TRUE(decide.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33864));
    decide.SetButtons(buttons, 2);
    // Zero allows no side to dock on, so the bar can only float, even though the frame accepts
    // docking on each side.
    decide.EnableDocking(0);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->SetDecideBar(&decide);

    Send(FM_SHOWDECIDEBAR, 1);
    ASSERT_TRUE(decide.IsFloating());
    EXPECT_TRUE(decide.IsWindowVisible());
    CRect rect;
    decide.GetParentFrame()->GetWindowRect(&rect);
    // With no stored position the bar starts at (500, 300). The move below changes both numbers,
    // so the later check cannot pass by falling back to this default.
    EXPECT_EQ(rect.TopLeft(), CPoint(500, 300));

    // A floating bar sits in a small frame of its own. That frame carries the position, so it is
    // moved and measured in place of the bar.
    decide.GetParentFrame()->MoveWindow(120, 140, rect.Width(), rect.Height());
    // Hiding the bar is the step that stores the position; the next showing reads it back from the
    // profile.
    Send(FM_SHOWDECIDEBAR, 0);
    EXPECT_FALSE(decide.IsWindowVisible());
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Decision", L"Left", 0)), 120);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Decision", L"Top", 0)), 140);
    Send(FM_SHOWDECIDEBAR, 1);
    decide.GetParentFrame()->GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(120, 140));
    // The bar is a local and is destroyed before the frame, so the frame must not keep the
    // pointer.
    frame->SetDecideBar(nullptr);
}

TEST_F(FrameMessages, WorkspacesReopenAndMissingOnesAreMarked)
{
    KvTestProjectLink project;
    std::ofstream(home.Native("one.MPW")) << "x";
    app.WriteProfileString(L"Project", L"FILE_1", home.File("one.MPW"));
    app.WriteProfileString(L"Project", L"FILE_2", home.File("gone.MPW"));
    // The entries are read from 1 upwards until a number is missing. FILE_3 does not exist, so
    // this fourth entry must not be reached.
    app.WriteProfileString(L"Project", L"FILE_4", home.File("after-gap.MPW"));
    // The count covers both the workspace that opened and the one whose file is gone; a missing
    // entry is still kept in the list.
    EXPECT_EQ(frame->ReopenWorkspaces(), 2);
    ASSERT_EQ(project.calls.size(), 2u);
    EXPECT_EQ(project.calls[0], std::wstring(L"open ") + home.File("one.MPW").GetString());
    EXPECT_EQ(project.calls[1], std::wstring(L"missing ") + home.File("gone.MPW").GetString());
    ASSERT_EQ(project.inserted.size(), 1u);
    // The reopening below inserts another entry for the same path, but this pointer stays good
    // because the link's vector holds pointers to separate objects.
    CFileInfomation* missing = project.inserted[0];

    // The restore option is about the drawing windows: the list comes back
    // with it off as well.
    app.WriteProfileInt(L"CONFIG", L"RESTORE_CONDITION", 0);
    project.calls.clear();
    EXPECT_EQ(frame->ReopenWorkspaces(), 2);
    ASSERT_EQ(project.calls.size(), 2u);
    EXPECT_EQ(project.calls[0], std::wstring(L"open ") + home.File("one.MPW").GetString());

    // The project bar asks again about a missing entry: still gone, the
    // notice offers to drop it; once the file is back it is added.
    EXPECT_EQ(Send(FM_CHECKWORKSPACEFILE, 0), 0);
    CString shown;
    // The handler has to be in place before the message is sent, since the notice is modal and the
    // message does not return until it has been answered.
    user.OnDialog(723, [&](CDialogDriver& d) {
        shown = d.Text(CNotFoundFileWorkSpaceDialog::IDC_MESSAGE);
        d.Click(IDOK);
    });
    EXPECT_EQ(Send(FM_CHECKWORKSPACEFILE, reinterpret_cast<WPARAM>(missing)), 0);
    EXPECT_GE(shown.Find(home.File("gone.MPW")), 0);
    EXPECT_EQ(missing->m_bMissing, 1);
    std::ofstream(home.Native("gone.MPW")) << "x";
    // The file exists now, so the same entry is added to the project bar and its mark is cleared.
    // Because the mark is gone, the next question about it answers 0.
    EXPECT_EQ(Send(FM_CHECKWORKSPACEFILE, reinterpret_cast<WPARAM>(missing)), 1);
    EXPECT_EQ(missing->m_bMissing, 0);
    EXPECT_EQ(project.calls.back(), std::wstring(L"add ") + home.File("gone.MPW").GetString());
    EXPECT_EQ(Send(FM_CHECKWORKSPACEFILE, reinterpret_cast<WPARAM>(missing)), 0);  // no longer missing
}

TEST_F(FrameMessages, UnselectedTreeItemsCloseUntilOneIsRefused)
{
    KvTestProjectLink project;
    // The item at index 1 is selected and must be passed over. Index 2 refuses, so the calls are 0
    // and 2, and index 3 must not be asked at all.
    project.items = {{L"a.MPW", FALSE}, {L"b.MPW", TRUE}, {L"c.PDN", FALSE}, {L"d.PDN", FALSE}};
    project.refuseAt = 2;
    frame->CloseUnselectedTreeItems();
    EXPECT_EQ(project.calls, (std::vector<std::wstring>{L"close 0", L"close 2"}));

    // Drawings (and clip files) of the tree's top level count as in the project.
    const CString drawing = L"C.pdn";
    // The tree holds c.PDN and the question names C.pdn, so the comparison has to ignore case.
    EXPECT_EQ(Send(FM_ISDRAWINGINPROJECT, reinterpret_cast<WPARAM>(drawing.GetString())), 1);
    const CString workspace = L"A.mpw";
    // The name matches the first item, but a workspace is not a drawing, so the answer is 0.
    EXPECT_EQ(Send(FM_ISDRAWINGINPROJECT, reinterpret_cast<WPARAM>(workspace.GetString())), 0);
}

TEST_F(FrameMessages, ScrollingAndZoomFollowTheActiveViewOnlyWhenSynchronised)
{
    KvTestViewLink views;
    CLentraxDoc* doc = MakeDoc("a.PDN");
    CChildFrame* first = OpenWindow(doc, 1);
    KvMessagesTestView* a = ViewOf(first);
    a->visible = CDoubleRect(0.0, 0.0, 100.0, 100.0);
    // The setting is static and would stay on for other tests. It is switched off further down,
    // which also gives the second half of this test its condition.
    CMainFrame::SetSyncScroll(TRUE);
    frame->SyncViewScroll(a);  // one view: nothing to follow
    EXPECT_TRUE(views.scrolls.empty());

    KvMessagesTestView* b = ViewOf(OpenWindow(doc, 1));
    b->visible = CDoubleRect(200.0, 300.0, 300.0, 400.0);
    // The view passed in leads and the other view is moved, so b appears in the log although b is
    // the active window.
    frame->SyncViewScroll(a);
    ASSERT_EQ(views.scrolls.size(), 1u);
    EXPECT_EQ(views.scrolls[0].first, b);
    // Centres (50,50) and (250,350): x moves -200, y +300 (world y up).
    EXPECT_EQ(views.scrolls[0].second, CSize(-400, 600));

    frame->SyncViewZoom();  // b is active: a shows b's rectangle
    // Zooming takes the active view as its source instead of a parameter. With two windows open
    // exactly one, the other, may be changed.
    ASSERT_EQ(views.zooms.size(), 1u);
    EXPECT_EQ(views.zooms[0].first, a);
    EXPECT_DOUBLE_EQ(views.zooms[0].second.x1, 200.0);
    EXPECT_DOUBLE_EQ(views.zooms[0].second.y2, 400.0);

    CMainFrame::SetSyncScroll(FALSE);
    views.scrolls.clear();
    views.zooms.clear();
    frame->SyncViewScroll(a);
    frame->SyncViewZoom();
    EXPECT_TRUE(views.scrolls.empty());
    EXPECT_TRUE(views.zooms.empty());
}

TEST_F(FrameMessages, LookupsByEditSource)
{
    CLine key;
    CLentraxDoc* edit = MakeDoc("edit.SMW", 6, 1);
    edit->SetEditSymbol(&key);
    EXPECT_EQ(frame->FindDocumentByKey(&key), edit);
    // A null key must find nothing; otherwise documents that were not opened from an entity could
    // be taken for a match.
    EXPECT_EQ(frame->FindDocumentByKey(nullptr), nullptr);
    CChildFrame* window = OpenWindow(edit, 1);
    // The handle is kept because closing destroys the window, and its object may no longer be used
    // to ask whether it still exists.
    const HWND handle = window->GetSafeHwnd();
    frame->CloseDocumentViewsByKey(&key);
    EXPECT_FALSE(::IsWindow(handle));
    // Closing the only view closed the document as well, so the lookup by the same key now comes
    // back empty.
    EXPECT_EQ(frame->FindDocumentByKey(&key), nullptr);
}

TEST(MainFrameServices, ComparisonPointsKeepTheirFractionOfThePaperWidth)
{
    struct Case {
        int deviceX, clientWidth;
        double x;
        int paper;
        int expected;
    };
    // The result is deviceX - clientWidth * x / paper, cut to a whole number at the end. In the
    // fourth row 799 * 1000 / 2970 is 269.02, and 500 - 269.02 = 230.98 gives 230; cutting 269.02
    // first would give 231.
    const Case cases[] = {
        {1000, 800, 2100.0, 4200, 600},  // half-way across: half the client to its left
        {1000, 800, 0.0, 4200, 1000},
        {1000, 800, 4200.0, 4200, 200},
        {500, 799, 1000.0, 2970, 230},   // 500 - 269.02 truncated
        {500, 800, 100.0, 0, 500},       // no paper width: nothing to divide by
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparisonScrollX(c.deviceX, c.clientWidth, c.x, c.paper), c.expected) << c.deviceX << " " << c.x;
}

TEST_F(FrameMessages, AComparisonShowsBothPagesTheFirstTimeWithItsExtraSteps)
{
    KvTestViewLink views;
    CLentraxDoc* left = MakeDoc("left.PDN", 1, 1);
    CLentraxDoc* right = MakeDoc("right.PDN", 1, 2);
    left->GetPageData(1)->m_PageInfo.paperKind = 0;
    KvMessagesTestView* a = ViewOf(OpenWindow(left, 1));
    KvMessagesTestView* b = ViewOf(OpenWindow(right, 2));
    const CString leftPath = left->GetPathName();
    const CString rightPath = right->GetPathName();
    KvComparisonItem standard{leftPath.GetString(), 1, 100.0, 200.0};
    KvComparisonItem compared{rightPath.GetString(), 2, 0.0, 0.0};  // no point: not shown
    // The flag is static and may have been set by an earlier comparison, so the first-time steps
    // would be missing without this reset.
    CMainFrame::s_bFirstComparisonDone = FALSE;

    Send(FM_SHOWCOMPARISON, reinterpret_cast<WPARAM>(&standard), reinterpret_cast<LPARAM>(&compared));
    // The two first-time commands go to the standard item's view, before it shows the whole page.
    // The other view gets nothing, because its item has no point.
    EXPECT_EQ(a->commands, (std::vector<UINT>{ID_COMPARISON_FIRST_A, ID_COMPARISON_FIRST_B, ID_SHOW_WHOLE_PAGE}));
    EXPECT_TRUE(b->commands.empty());
    EXPECT_TRUE(CMainFrame::s_bFirstComparisonDone);

    a->commands.clear();
    // One coordinate that is not zero is enough to make a point: y is still 0, yet the second view
    // is now shown.
    compared.x = 50.0;
    Send(FM_SHOWCOMPARISON, reinterpret_cast<WPARAM>(&standard), reinterpret_cast<LPARAM>(&compared));
    // The flag was set by the first message, so the two extra commands do not come again.
    EXPECT_EQ(a->commands, std::vector<UINT>{ID_SHOW_WHOLE_PAGE});
    EXPECT_EQ(b->commands, std::vector<UINT>{ID_SHOW_WHOLE_PAGE});

    // A3 landscape: each view zooms to a sixth of the whole page around its point.
    left->GetPageData(1)->m_PageInfo.paperKind = 3;
    views.zooms.clear();
    Send(FM_SHOWCOMPARISON, reinterpret_cast<WPARAM>(&standard), 0);
    ASSERT_FALSE(views.zooms.empty());
    EXPECT_EQ(views.zooms[0].first, a);
    // The whole page command made the view report 4200 by 2970 units. A sixth of each, 700 and
    // 495, is taken on either side of the point (100, 200), which gives x from -600 to 800 and y
    // from -295 to 695.
    EXPECT_DOUBLE_EQ(views.zooms[0].second.x1, 100.0 - 700.0);
    EXPECT_DOUBLE_EQ(views.zooms[0].second.y1, 200.0 - 495.0);
    EXPECT_DOUBLE_EQ(views.zooms[0].second.x2, 100.0 + 700.0);
    EXPECT_DOUBLE_EQ(views.zooms[0].second.y2, 200.0 + 495.0);

    // Nothing to compare: nothing happens.
    a->commands.clear();
    Send(FM_SHOWCOMPARISON, 0, 0);
    EXPECT_TRUE(a->commands.empty());
}

TEST_F(FrameMessages, PageNoticesReachOnlyTheViewsOfThatPage)
{
    CLentraxDoc* doc = MakeDoc("a.PDN", 1, 1);
    auto* second = new CDataContainer;
    second->m_nPageNo = 2;
    doc->AddLoadedPage(second);
    // Windows that are not visible collect no update area, so the repaint checks further down need
    // the frame shown.
    frame->ShowWindow(SW_SHOW);
    CChildFrame* one = OpenWindow(doc, 1);
    CChildFrame* two = OpenWindow(doc, 2);
    KvMessagesTestView* first = ViewOf(one);
    KvMessagesTestView* other = ViewOf(two);
    // Opening the windows may already have refreshed the captions, so counting starts from zero
    // here.
    first->captions = other->captions = 0;

    CString path = doc->GetPathName();
    // The path is sent in lower case while the document keeps its own spelling, so the match must
    // ignore case.
    path.MakeLower();
    EXPECT_EQ(Send(FM_PAGEMODIFIED, reinterpret_cast<WPARAM>(&path), 2), 1);
    EXPECT_EQ(first->captions, 0);
    EXPECT_EQ(other->captions, 1);
    // The answer is 1 here as well. It says that the message was handled, not that a view was
    // found.
    EXPECT_EQ(Send(FM_PAGEMODIFIED, 0, 2), 1);  // no path: ignored
    EXPECT_EQ(other->captions, 1);

    // Reports whether the window has an area waiting to be painted, without painting or clearing
    // it.
    auto invalid = [](CWnd* w) {
        CRect r;
        return w->GetUpdateRect(&r) != FALSE;
    };
    // Clears what opening and showing the windows left to be painted; otherwise the first view
    // would look invalidated by the call under test.
    for (CWnd* w : {static_cast<CWnd*>(first), static_cast<CWnd*>(other)})
        w->ValidateRect(nullptr);
    frame->InvalidateDocViews(doc->GetPathName(), 2);
    EXPECT_FALSE(invalid(first));
    EXPECT_TRUE(invalid(other));
    other->ValidateRect(nullptr);
    // Page 0 stands for all pages of the drawing, so both views must be marked, unlike the call
    // for page 2 above.
    frame->InvalidateDocViews(doc->GetPathName(), 0);
    EXPECT_TRUE(invalid(first));
    EXPECT_TRUE(invalid(other));
}

TEST_F(FrameMessages, UserBarButtonsShowTheirShortNamesOnRequest)
{
    static const UINT buttons[] = {33008, ID_SEPARATOR, 33422, 57601};
    CToolBar userBar;
    ASSERT_TRUE(userBar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 33354));
    userBar.SetButtons(buttons, 4);
    frame->SetUserBar(&userBar);
    Send(FM_SETUSERBARTEXT, 1);
    // The list style puts a button's text beside its picture. It has to come and go together with
    // the texts.
    EXPECT_NE(userBar.GetToolBarCtrl().GetStyle() & TBSTYLE_LIST, 0u);
    EXPECT_EQ(userBar.GetButtonText(0), CommandShortName(33008));
    EXPECT_FALSE(userBar.GetButtonText(0).IsEmpty());
    EXPECT_EQ(userBar.GetButtonText(2), CommandShortName(33422));

    Send(FM_SETUSERBARTEXT, 0);
    EXPECT_EQ(userBar.GetToolBarCtrl().GetStyle() & TBSTYLE_LIST, 0u);
    // Runs over the separator at index 1 as well, which must not be left with a text.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(userBar.GetButtonText(i).IsEmpty()) << i;
    frame->SetUserBar(nullptr);
}

// ---- the child frame ----

TEST_F(FrameMessages, ClosingTheLastViewOfANewestPageClosesTheDocumentsOpenedFromIt)
{
    KvTestDocumentLink docs;
    CLentraxDoc* drawing = MakeDoc("main.PDN", 1, 2);
    CChildFrame* first = OpenWindow(drawing, 2, 1);
    CChildFrame* second = OpenWindow(drawing, 2, 1);
    // Opens a document of kind 6 that names a page of the drawing as its source. The path is put
    // in upper case so that the match must ignore case. It returns the handle and not the window,
    // because the window is expected to disappear during the test.
    auto linkedTo = [&](const char* name, int page) {
        CLentraxDoc* doc = MakeDoc(name, 6, 1);
        doc->m_strEditSourcePath = drawing->GetPathName();
        doc->m_strEditSourcePath.MakeUpper();
        doc->m_nEditSourcePage = page;
        return OpenWindow(doc, 1)->GetSafeHwnd();
    };
    const HWND fromTwo = linkedTo("from2.SMW", 2);
    const HWND fromThree = linkedTo("from3.SMW", 3);

    // The save question keeps the window.
    docs.saveAnswer = FALSE;
    // The question is asked although a second view of the page is open, and a refusal leaves the
    // window in place.
    first->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(first->GetSafeHwnd()));
    EXPECT_EQ(docs.asked, std::vector<int>{2});
    docs.saveAnswer = TRUE;

    // Another view still shows page 2: the linked documents stay.
    const HWND firstHandle = first->GetSafeHwnd();
    first->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(firstHandle));
    EXPECT_TRUE(::IsWindow(fromTwo));

    second->SendMessage(WM_CLOSE);
    // The last view of page 2 is gone, so the document opened from page 2 goes with it. The one
    // opened from page 3 stays, which shows that the page number is compared along with the path.
    EXPECT_FALSE(::IsWindow(fromTwo));
    EXPECT_TRUE(::IsWindow(fromThree));

    // An older drawing's page closes nothing else.
    KvMessagesTestView::s_newest = 0;
    CLentraxDoc* older = MakeDoc("older.PDN", 1, 3);
    CChildFrame* olderWindow = OpenWindow(older, 3, 0);
    olderWindow->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(fromThree));
}

TEST_F(FrameMessages, TheChildFrameSplitsItsViewAndReportsItsActivation)
{
    CChildFrame* child = OpenWindow(MakeDoc("a.PDN"), 1);
    EXPECT_EQ(child->m_wndSplitter.GetMaxRowCount(), 2);
    EXPECT_EQ(child->m_wndSplitter.GetMaxColumnCount(), 2);
    // The view made by the template has to sit in the splitter's first pane, or the frame's active
    // view and the visible one would differ.
    EXPECT_NE(dynamic_cast<KvMessagesTestView*>(child->m_wndSplitter.GetPane(0, 0)), nullptr);
    MINMAXINFO info{};
    child->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The largest width follows the screen, at twice its width, while the largest height is the
    // fixed number 3000.
    EXPECT_EQ(info.ptMaxTrackSize.x, 2 * ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(info.ptMaxTrackSize.y, 3000);
}

// ---- the drop target ----

TEST_F(FrameMessages, DroppedFilesOpenSymbolsAtPageOneAndOthersAtTheirNamedPage)
{
    KvDropRecorder opens;
    // The extensions come in mixed case. The three symbol files must open at page 1 whatever their
    // spelling, and the drawing and the workspace are passed on with page 0.
    const std::vector<CString> files = {L"/d/Relays.SMB", L"/d/lib.stl", L"/d/lib.SMW", L"/d/main.PDN",
                                        L"/d/site.MPW"};
    const DROPEFFECT effect = KvDragFilesOnto(frame->GetSafeHwnd(), files, POINT{50, 50});
    EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    const std::vector<std::pair<std::wstring, int>> expected = {
        {L"/d/Relays.SMB", 1}, {L"/d/lib.stl", 1}, {L"/d/lib.SMW", 1}, {L"/d/main.PDN", 0}, {L"/d/site.MPW", 0}};
    // Compares the whole list, so the files must also be opened in the order in which they were
    // dropped.
    EXPECT_EQ(opens.opened, expected);

    // Text is no file list: no drop.
    opens.opened.clear();
    COleDataSource text;
    const char hello[] = "hello";
    // The size of the array includes its terminating zero, which CF_TEXT data needs to mark its
    // end.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(hello));
    std::memcpy(::GlobalLock(block), hello, sizeof(hello));
    ::GlobalUnlock(block);
    // From here on the data source holds the block, so it is not freed by the test.
    text.CacheGlobalData(CF_TEXT, block);
    EXPECT_EQ(KvDragOnto(frame->GetSafeHwnd(), text, POINT{50, 50}), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_TRUE(opens.opened.empty());
}

// ---- the notice window and the window list ----

TEST(ShellWindows, NoticesStandCentredAnEighthDownTheirMonitor)
{
    struct Case {
        CRect monitor;
        CRect expected;
    };
    // The window is 370 by 60, centred across, with its top an eighth of the height down. On the
    // first monitor (1920 - 370) / 2 = 775 and 1080 / 8 = 135. The last one starts at negative
    // coordinates: -1280 + 455 = -825 and -200 + 128 = -72, so the monitor's own corner has to be
    // added.
    const Case cases[] = {
        {CRect(0, 0, 1920, 1080), CRect(775, 135, 1145, 195)},
        {CRect(1920, 0, 3200, 1024), CRect(2375, 128, 2745, 188)},
        {CRect(0, 0, 800, 600), CRect(215, 75, 585, 135)},
        {CRect(-1280, -200, 0, 824), CRect(-825, -72, -455, -12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToastRect(c.monitor), c.expected) << c.monitor.left << "," << c.monitor.top;
}

TEST(ShellWindows, WindowListLabels)
{
    struct Case {
        int kind;
        int page;
        BOOL modified;
        const wchar_t* expected;
    };
    // Kinds 1 and 6 add the page number to the path, the other kinds listed leave it out even when
    // the page is 2. The star for a modified page comes last and does not depend on the kind.
    const Case cases[] = {
        {1, 3, TRUE, L"/d/a.PDN-3 *"}, {1, 3, FALSE, L"/d/a.PDN-3"}, {4, 1, FALSE, L"/d/a.PDN"},
        {7, 1, TRUE, L"/d/a.PDN *"},   {14, 2, FALSE, L"/d/a.PDN"},  {19, 2, FALSE, L"/d/a.PDN"},
        {6, 12, FALSE, L"/d/a.PDN-12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowListLabel(L"/d/a.PDN", c.kind, c.page, c.modified), CString(c.expected)) << c.kind;
}

TEST_F(FrameMessages, TheNoticeShowsItsTextAndGoesWithItsTimer)
{
    EXPECT_TRUE(CMainFrame::ShowToast(frame, L"Press Esc", 3000));
    HWND toast = ::FindWindow(nullptr, L"Toast");
    ASSERT_NE(toast, nullptr);
    CRect rect;
    ::GetWindowRect(toast, &rect);
    EXPECT_EQ(rect.Size(), CSize(370, 60));
    // The permanent lookup returns only an object already attached to the handle, not a temporary
    // wrapper, so the cast can find the real notice class.
    auto* window = dynamic_cast<CToastWindow*>(CWnd::FromHandlePermanent(toast));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetText(), CString(L"Press Esc"));
    EXPECT_EQ(window->GetDuration(), 3000);
    ::SendMessage(toast, WM_TIMER, 1, 0);
    // The timer message was sent by hand, so the test does not have to wait the three seconds. The
    // window must be gone by the time that call returns.
    EXPECT_FALSE(::IsWindow(toast));
}

TEST_F(FrameMessages, TheWindowListNamesEveryViewAndSelectsTheActiveOne)
{
    CLentraxDoc* drawing = MakeDoc("a.PDN", 1, 3);
    OpenWindow(drawing, 3);
    // The page is marked, not the document. The test view reads this mark in IsPageModified, and
    // the label takes its star from there.
    drawing->GetPageData(3)->SetModified(TRUE);
    CLentraxDoc* format = MakeDoc("f.FMW", 3, 1);
    OpenWindow(format, 1);

    CWindowManagerDialog dialog(frame);
    // Created without a modal loop, so the test goes on and can look at the controls; it must then
    // destroy the dialog itself.
    ASSERT_TRUE(dialog.Create(CWindowManagerDialog::IDD, frame));
    CDialogDriver d(&dialog);
    const std::vector<CString> items = d.Items(2220);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], drawing->GetPathName() + L"-3 *");
    EXPECT_EQ(items[1], format->GetPathName());
    EXPECT_EQ(dialog.WindowList().GetSelCount(), 1);
    // The second window was opened last and is therefore the active one. A single selection
    // enables the open button and leaves the tile button disabled.
    EXPECT_EQ(dialog.WindowList().GetSel(1), 1);
    EXPECT_TRUE(::IsWindowEnabled(d.Control(2223)));
    EXPECT_FALSE(::IsWindowEnabled(d.Control(2224)));
    dialog.DestroyWindow();
}

TEST_F(FrameMessages, TheWindowListTilesTheChosenWindowsAndClosesThem)
{
    frame->ShowWindow(SW_SHOW);
    CLentraxDoc* drawing = MakeDoc("a.PDN", 1, 1);
    // MakeDoc loads page 1 only. The other two pages are loaded here so that each of the three
    // windows has a page of its own to show.
    for (int page : {2, 3}) {
        auto* c = new CDataContainer;
        c->m_nPageNo = page;
        drawing->AddLoadedPage(c);
    }
    CChildFrame* one = OpenWindow(drawing, 1);
    CChildFrame* two = OpenWindow(drawing, 2);
    CChildFrame* three = OpenWindow(drawing, 3);

    CWindowManagerDialog dialog(frame);
    ASSERT_TRUE(dialog.Create(CWindowManagerDialog::IDD, frame));
    CDialogDriver d(&dialog);
    CListBox& list = dialog.WindowList();
    ASSERT_EQ(list.GetCount(), 3);
    // An index of -1 applies to all entries of a multiple selection list, so this clears the
    // selection the dialog made when it opened.
    list.SetSel(-1, FALSE);
    list.SetSel(0, TRUE);
    list.SetSel(2, TRUE);
    // Selecting from code sends no notification, so it is sent by hand; without it the buttons
    // would keep the state they had for the earlier selection.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(2220, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowEnabled(d.Control(2223)));  // open takes exactly one
    EXPECT_TRUE(::IsWindowEnabled(d.Control(2224)));
    ASSERT_TRUE(d.Click(2224));
    EXPECT_FALSE(one->IsIconic());
    // The window that was not chosen is minimised, which leaves the room to the two tiled ones.
    EXPECT_TRUE(two->IsIconic());
    EXPECT_FALSE(three->IsIconic());

    list.SetSel(-1, FALSE);
    list.SetSel(1, TRUE);
    const HWND second = two->GetSafeHwnd();
    ASSERT_TRUE(d.Click(2221));
    EXPECT_FALSE(::IsWindow(second));
    // The list must be filled again after closing, or it would still offer the window that no
    // longer exists.
    EXPECT_EQ(list.GetCount(), 2);
    dialog.DestroyWindow();
}

// ---- creation and closing ----

TEST_F(FrameMessages, CreationMeasuresTheScreenAndMakesTheNoteFont)
{
    // The values checked here were set while SetUp created the frame; the test itself does nothing
    // but read them.
    EXPECT_DOUBLE_EQ(KvScreenScale(), 1.0);
    ASSERT_NE(KvNoteFont(), nullptr);
    LOGFONTW font{};
    ASSERT_NE(KvNoteFont()->GetLogFont(&font), 0);
    // A negative height asks for the height of the characters themselves, without the internal
    // leading. It is 14 at the screen scale of 1.0 checked above, and the weight of 700 is bold.
    EXPECT_EQ(font.lfHeight, -14);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfCharSet, 128);
}

TEST_F(FrameMessages, ClosingCancelsTheToolFirstAndSavesTheRestOnlyWhenNotCancelled)
{
    KvTestToolLink tools;
    KvTestBarLink bars;
    KvTestProjectLink project;
    CLentraxDoc* doc = MakeDoc("a.PDN");
    // The modified flag makes closing ask a question. The queued answer must be there before the
    // close message, because the message box appears while that message is being handled.
    doc->SetModifiedFlag(TRUE);
    user.QueueMessageBoxAnswer(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    // The running tool is cancelled before the question, so it stays cancelled even when the user
    // decides not to close. Nothing else may have been called yet.
    EXPECT_EQ(tools.calls, std::vector<std::wstring>{L"cancel"});
    EXPECT_TRUE(bars.calls.empty());
    EXPECT_TRUE(project.calls.empty());

    // With nothing left to save, the second attempt asks no question and goes all the way through.
    doc->SetModifiedFlag(FALSE);
    const HWND window = frame->GetSafeHwnd();
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(window));
    // The log still holds the cancel of the first attempt. The second attempt adds another cancel
    // and, now that closing goes ahead, the clearing of the selection.
    EXPECT_EQ(tools.calls, (std::vector<std::wstring>{L"cancel", L"cancel", L"clear"}));
    EXPECT_EQ(bars.calls, std::vector<std::wstring>{L"styles"});
    EXPECT_EQ(project.calls, std::vector<std::wstring>{L"save"});
    // The frame is gone, so TearDown must find a null pointer and leave its window alone.
    frame = nullptr;
}

// The frame's project bar closes the windows of a top-level item's drawing
// with their questions, and stops at a refused one.
TEST_F(FrameMessages, ProjectBarClosesTheWindowsOfATopLevelItem)
{
    KvTestDocumentLink docs;
    // Unlike MakeDoc, this makes real files in the scratch folder. The documents opened below use
    // the same names, and so the same paths as the project items.
    const CString a = KvMakeTestDrawing(home, "a.PDN");
    const CString b = KvMakeTestDrawing(home, "b.PDN");
    ASSERT_TRUE(KvFrameProjectLink().AddToProjectBar(a));
    ASSERT_TRUE(KvFrameProjectLink().AddToProjectBar(b));
    CLentraxDoc* docA = MakeDoc("a.PDN");
    OpenWindow(docA, 1);
    OpenWindow(docA, 1);
    CLentraxDoc* docB = MakeDoc("b.PDN");
    OpenWindow(docB, 1);

    // The list and the windows are kept for the next start, the topmost window first.
    KvFrameProjectLink().SaveForNextStart();
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_1", L""), a);
    EXPECT_EQ(app.GetProfileString(L"Project", L"FILE_2", L""), b);
    // Three windows are stored for two documents, one entry a window. The window on b.PDN was
    // opened last and is topmost, so it comes first and a.PDN takes the entry at the end.
    EXPECT_EQ(app.GetProfileInt(L"View", L"Num", 0), 3u);
    EXPECT_EQ(app.GetProfileString(L"View", L"FILE_1", L""), b);
    EXPECT_EQ(app.GetProfileString(L"View", L"FILE_3", L""), a);
    EXPECT_EQ(app.GetProfileInt(L"View", L"PAGE_1", 0), 1u);

    docs.saveAnswer = FALSE;
    // Item 0 is a.PDN with two windows. The refused save question stops the closing, and the
    // document must still be open afterwards.
    EXPECT_FALSE(KvFrameProjectLink().CloseTreeItemWindows(0));
    EXPECT_EQ(frame->FindOpenDocument(a), docA);
    docs.saveAnswer = TRUE;
    // Both windows of the item close now, and the document goes with the last of them. The other
    // drawing is not touched.
    EXPECT_TRUE(KvFrameProjectLink().CloseTreeItemWindows(0));
    EXPECT_EQ(frame->FindOpenDocument(a), nullptr);
    EXPECT_EQ(frame->FindOpenDocument(b), docB);
    // An index past the end has no windows to close, so it counts as success and leaves the open
    // drawing alone.
    EXPECT_TRUE(KvFrameProjectLink().CloseTreeItemWindows(5));  // no such item
    EXPECT_EQ(frame->FindOpenDocument(b), docB);
}

}  // namespace
