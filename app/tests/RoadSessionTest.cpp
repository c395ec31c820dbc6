// The road from one session to the next: the user leaves the program with
// File Exit, and the settings, the bars, the frame's placement and the
// drawing windows come back when it starts again with nothing named (a
// drawing held alone elsewhere is said with its file error).
#include "app/FrameLinks.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/CommandMessages.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/StartupRestore.h"
#include "outside/entcore/Line.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/ControlBar.h"
#include "platform/afx/DockBar.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/core/files/File.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class AppRoadSession : public KvRoadTest {};

constexpr UINT kPriorityBar = 33178;  // shown at first; the user hides it
constexpr UINT kPageBar = 33098;      // docked at first; the user floats it
constexpr UINT kMainBar = 33069;      // docked at the top; the user docks it left

CLentraxView* SessionViewOf(CMDIChildWnd* child)
{
    return child != nullptr ? dynamic_cast<CLentraxView*>(child->GetActiveView()) : nullptr;
}

// The drawing windows of the frame, topmost first.
std::vector<CMDIChildWnd*> SessionChildren(CMainFrame* frame)
{
    std::vector<CMDIChildWnd*> children;
    for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)))
            children.push_back(child);
    return children;
}

// The profile the program keeps between runs.
std::unique_ptr<CAppProfile> SessionProfile()
{
    auto profile = std::make_unique<CAppProfile>(L"KorvaneG");
    profile->SetRegistryKey(L"Pavix");
    profile->SetProfileName(L"KVDudeviZ");
    return profile;
}

// The saved bar entry of a bar: its "BarsLayout-Bar<n>" section.
CString SessionBarSection(CAppProfile& profile, UINT id)
{
    const int count = static_cast<int>(profile.GetProfileInt(L"BarsLayout-Summary", L"Bars", 0));
    for (int n = 0; n < count; ++n) {
        CString section;
        section.Format(L"BarsLayout-Bar%d", n);
        if (profile.GetProfileInt(section, L"BarID", 0) == id)
            return section;
    }
    return CString();
}

// Paths in name order, as texts a failure prints.
std::vector<std::wstring> SessionSorted(const std::vector<CString>& paths)
{
    std::vector<std::wstring> sorted;
    for (const CString& p : paths)
        sorted.emplace_back(p.GetString());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The project bar's top-level entries, in name order.
std::vector<std::wstring> SessionProjectEntries()
{
    std::vector<KvProjectTopItem> items;
    KvFrameProjectLink().GetTopLevelItems(items);
    std::vector<CString> paths;
    for (const KvProjectTopItem& item : items)
        paths.push_back(item.path);
    return SessionSorted(paths);
}

bool SessionBarDockedAt(CMainFrame* frame, UINT bar, UINT side)
{
    CControlBar* b = frame->GetControlBar(bar);
    return b != nullptr && b->m_pDockBar != nullptr && !b->IsFloating() &&
           static_cast<UINT>(b->m_pDockBar->GetDlgCtrlID()) == side;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSession);

// Two drawings on the command line, one moved to page 2 and zoomed; the
// frame moved and resized, a bar hidden, one floated, one docked left; a
// changed page: File Exit cancelled at its question, then File Exit with
// the change declined. The next start with nothing named brings all of it
// back as it was.
TEST_P(AppRoadSession, FileExitWritesTheSessionAndTheNextStartRestoresIt)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "second.pdn");
    const std::vector<CDoublePoint> secondBefore = KvRoadSegmentEndsInFile(second, 1);

    const CRect placed(60, 40, 1060, 760);
    CRect firstChildRect;
    CRect floatRect;
    CDoubleRect firstArea;
    {
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(CString(L"\"") + first + L"\" \"" + second + L"\"");
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(app.GetOpenDocumentCount(), 2);
        std::vector<CMDIChildWnd*> children = SessionChildren(frame);
        ASSERT_EQ(children.size(), 2u);
        // The second drawing was named last, so its window is in front.
        ASSERT_EQ(SessionViewOf(children[0])->GetDocument()->GetPathName(), second);

        // The first drawing's window comes forward, goes to page 2 and is
        // zoomed on the marker; the second's page is changed.
        CMDIChildWnd* firstChild = children[1];
        CLentraxView* firstView = SessionViewOf(firstChild);
        CLentraxView* secondView = SessionViewOf(children[0]);
        firstChild->MDIActivate();
        CScriptedUser::Pump();
        ASSERT_EQ(firstView->GoToPage(2), 1);
        CDoublePoint c1(250, 450), c2(1050, 800);
        EXPECT_EQ(firstView->SendMessage(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&c1), reinterpret_cast<LPARAM>(&c2)), 1);
        firstView->GetVisibleWorldRect(firstArea);
        WINDOWPLACEMENT childPlacement{};
        childPlacement.length = sizeof childPlacement;
        ASSERT_TRUE(firstChild->GetWindowPlacement(&childPlacement));
        firstChildRect = childPlacement.rcNormalPosition;
        CDataContainer* changed = secondView->GetDocument()->GetPageData(1);
        ASSERT_NE(changed, nullptr);
        CLine* marker = KvRoadMarker(changed);
        ASSERT_NE(marker, nullptr);
        marker->m_Point.x = 950;
        changed->SetModified(TRUE);

        // The frame moved and resized; the bars through the View menu and
        // by dragging.
        frame->MoveWindow(placed);
        frame->SendMessage(WM_COMMAND, kPriorityBar, 0);
        CControlBar* pageBar = frame->GetControlBar(kPageBar);
        ASSERT_NE(pageBar, nullptr);
        frame->FloatControlBar(pageBar, CPoint(300, 500), CBRS_ALIGN_TOP);
        CControlBar* mainBar = frame->GetControlBar(kMainBar);
        ASSERT_NE(mainBar, nullptr);
        frame->DockControlBar(mainBar, AFX_IDW_DOCKBAR_LEFT);
        CScriptedUser::Pump();
        ASSERT_FALSE(frame->GetControlBar(kPriorityBar)->IsWindowVisible());
        ASSERT_TRUE(pageBar->IsFloating());
        pageBar->GetParentFrame()->GetWindowRect(&floatRect);
        ASSERT_TRUE(SessionBarDockedAt(frame, kMainBar, AFX_IDW_DOCKBAR_LEFT));
        // A setting the user changed during the run.
        TheProgramSettings().config.saps = 45;

        // File Exit, cancelled at the question: the program stays as it is.
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDCANCEL);
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
        CScriptedUser::Pump();
        ASSERT_EQ(app.m_pMainWnd, frame);
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_EQ(app.GetOpenDocumentCount(), 2);
        EXPECT_TRUE(changed->IsModified());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        user.ClearMessageBoxes();

        // File Exit again: the changed page is not to be saved.
        user.QueueMessageBoxAnswer(IDNO);
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(second), -1);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_EQ(app.GetOpenDocumentCount(), 0);
        app.ExitInstance();
    }
    // The declined change stayed out of the file.
    const std::vector<CDoublePoint> secondAfter = KvRoadSegmentEndsInFile(second, 1);
    ASSERT_EQ(secondAfter.size(), secondBefore.size());
    ASSERT_FALSE(secondAfter.empty());
    EXPECT_EQ(secondAfter.back().x, 900.0);

    // What the exit wrote: the frame's placement, the bar state and the
    // windows, the first drawing's on top.
    {
        std::unique_ptr<CAppProfile> profile = SessionProfile();
        EXPECT_EQ(static_cast<int>(profile->GetProfileInt(L"FrameLayout", L"Left", -1)), placed.left);
        EXPECT_EQ(static_cast<int>(profile->GetProfileInt(L"FrameLayout", L"Top", -1)), placed.top);
        EXPECT_EQ(static_cast<int>(profile->GetProfileInt(L"FrameLayout", L"Right", -1)), placed.right);
        EXPECT_EQ(static_cast<int>(profile->GetProfileInt(L"FrameLayout", L"Bottom", -1)), placed.bottom);
        EXPECT_GT(static_cast<int>(profile->GetProfileInt(L"BarsLayout-Summary", L"Bars", 0)), 0);
        const CString hidden = SessionBarSection(*profile, kPriorityBar);
        ASSERT_FALSE(hidden.IsEmpty());
        EXPECT_EQ(profile->GetProfileInt(hidden, L"Visible", 1), 0u);
        const CString floated = SessionBarSection(*profile, kPageBar);
        ASSERT_FALSE(floated.IsEmpty());
        EXPECT_EQ(profile->GetProfileInt(floated, L"Floating", 0), 1u);
        EXPECT_EQ(profile->GetProfileInt(L"View", L"Num", 0), 2u);
        EXPECT_EQ(profile->GetProfileString(L"View", L"FILE_1", L""), first);
        EXPECT_EQ(profile->GetProfileInt(L"View", L"PAGE_1", 0), 2u);
        EXPECT_EQ(profile->GetProfileString(L"View", L"FILE_2", L""), second);
        EXPECT_EQ(profile->GetProfileInt(L"View", L"PAGE_2", 0), 1u);
        EXPECT_EQ(profile->GetProfileInt(L"CONFIG", L"SAPS", 0), 45u);
        // The project bar's entries: the two drawings opened.
        EXPECT_EQ(SessionSorted({profile->GetProfileString(L"Project", L"FILE_1", L""),
                                 profile->GetProfileString(L"Project", L"FILE_2", L"")}),
                  SessionSorted({first, second}));
        EXPECT_TRUE(profile->GetProfileString(L"Project", L"FILE_3", L"").IsEmpty());
    }
    TheProgramSettings().config.saps = 30;

    // The next start, with nothing named.
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(TheProgramSettings().config.saps, 45);
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    WINDOWPLACEMENT framePlacement{};
    framePlacement.length = sizeof framePlacement;
    ASSERT_TRUE(frame->GetWindowPlacement(&framePlacement));
    EXPECT_EQ(CRect(framePlacement.rcNormalPosition), placed);
    EXPECT_FALSE(frame->GetControlBar(kPriorityBar)->IsWindowVisible());
    ASSERT_TRUE(frame->GetControlBar(kPageBar)->IsFloating());
    CRect floatedAt;
    frame->GetControlBar(kPageBar)->GetParentFrame()->GetWindowRect(&floatedAt);
    EXPECT_EQ(floatedAt.TopLeft(), floatRect.TopLeft());
    EXPECT_TRUE(SessionBarDockedAt(frame, kMainBar, AFX_IDW_DOCKBAR_LEFT));

    EXPECT_EQ(SessionProjectEntries(), SessionSorted({first, second}));
    ASSERT_EQ(app.GetOpenDocumentCount(), 2);
    const std::vector<CMDIChildWnd*> children = SessionChildren(frame);
    ASSERT_EQ(children.size(), 2u);
    CLentraxView* top = SessionViewOf(children[0]);
    CLentraxView* below = SessionViewOf(children[1]);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(frame->MDIGetActive(), children[0]);
    EXPECT_EQ(top->GetDocument()->GetPathName(), first);
    EXPECT_EQ(top->GetViewPageNo(), 2);
    EXPECT_EQ(below->GetDocument()->GetPathName(), second);
    EXPECT_EQ(below->GetViewPageNo(), 1);
    // The first drawing's window where it was, showing the area it showed.
    WINDOWPLACEMENT childPlacement{};
    childPlacement.length = sizeof childPlacement;
    ASSERT_TRUE(children[0]->GetWindowPlacement(&childPlacement));
    EXPECT_EQ(CRect(childPlacement.rcNormalPosition), firstChildRect);
    CDoubleRect area;
    top->GetVisibleWorldRect(area);
    const double width = firstArea.x2 - firstArea.x1;
    EXPECT_NEAR(area.x2 - area.x1, width, width * 0.05);
    EXPECT_NEAR((area.x1 + area.x2) / 2, (firstArea.x1 + firstArea.x2) / 2, width * 0.05);
    EXPECT_NEAR((area.y1 + area.y2) / 2, (firstArea.y1 + firstArea.y2) / 2, width * 0.05);
    // Page 2's marker is painted in it, and nothing beside it.
    EXPECT_TRUE(KvRoadInkAt(top, CDoublePoint(600, 600)));
    EXPECT_FALSE(KvRoadInkAt(top, CDoublePoint(600, 520)));
    KvRoadScreenshot(top, "road-7-restored.ppm");
    Shutdown(app);
}

// Whether the second start reopens the recorded windows: only with the
// option on and no drawing named on the command line; two windows of one
// drawing come back as two. The project bar's entries come back in every
// case.
TEST_P(AppRoadSession, TheWindowsComeBackOnlyWithTheOptionOnAndNoDrawingNamed)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString second = KvMakeThreePageRoadDrawing(dir, "second.pdn");
    const CString named = KvMakeThreePageRoadDrawing(dir, "named.pdn");
    using Windows = std::vector<std::pair<CString, int>>;  // drawing and page, topmost first
    struct Case {
        const char* what;
        int restoreCondition;
        bool nameADrawing;
        Windows recorded;
        Windows open;
    };
    const Case cases[] = {
        {"option on, nothing named", 1, false, {{first, 3}, {second, 1}}, {{first, 3}, {second, 1}}},
        {"option off", 0, false, {{first, 3}, {second, 1}}, {}},
        {"a drawing named", 1, true, {{first, 3}, {second, 1}}, {{named, 1}}},
        {"two windows of one drawing", 1, false, {{first, 3}, {first, 1}}, {{first, 3}, {first, 1}}},
    };
    auto texts = [](const Windows& windows) {
        std::vector<std::pair<std::wstring, int>> out;
        for (const auto& [path, page] : windows)
            out.emplace_back(path.GetString(), page);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::unique_ptr<CAppProfile> profile = SessionProfile();
            std::vector<CRestoreWindow> recorded;
            for (const auto& [path, page] : c.recorded) {
                recorded.emplace_back();
                recorded.back().path = path;
                recorded.back().page = page;
            }
            SaveOpenWindows(*profile, recorded);
            profile->WriteProfileString(L"Project", nullptr, nullptr);
            profile->WriteProfileString(L"Project", L"FILE_1", second);
            profile->WriteProfileString(L"Project", L"FILE_2", first);
            profile->WriteProfileInt(L"CONFIG", L"RESTORE_CONDITION", c.restoreCondition);
        }
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(c.nameADrawing ? CString(L"\"") + named + L"\"" : CString());
        ASSERT_TRUE(app.InitInstance());
        Windows open;
        for (CMDIChildWnd* child : SessionChildren(dynamic_cast<CMainFrame*>(app.m_pMainWnd)))
            if (CLentraxView* view = SessionViewOf(child))
                open.emplace_back(view->GetDocument()->GetPathName(), view->GetViewPageNo());
        EXPECT_EQ(texts(open), texts(c.open));
        std::vector<CString> entries = {first, second};
        if (c.nameADrawing)
            entries.push_back(named);
        EXPECT_EQ(SessionProjectEntries(), SessionSorted(entries));
        Shutdown(app);
    }
}

// A recorded drawing that another program holds for itself alone is said
// with the file error when the windows come back, and only the others open.
TEST_P(AppRoadSession, ARecordedDrawingHeldAloneElsewhereIsSaidAndTheOthersComeBack)
{
    KvScratchFolder dir;
    const CString first = KvMakeThreePageRoadDrawing(dir, "first.pdn");
    const CString held = KvMakeThreePageRoadDrawing(dir, "held.pdn");
    {
        std::unique_ptr<CAppProfile> profile = SessionProfile();
        std::vector<CRestoreWindow> recorded(2);
        recorded[0].path = held;
        recorded[0].page = 1;
        recorded[1].path = first;
        recorded[1].page = 2;
        SaveOpenWindows(*profile, recorded);
        profile->WriteProfileString(L"Project", nullptr, nullptr);
        profile->WriteProfileString(L"Project", L"FILE_1", first);
        profile->WriteProfileInt(L"CONFIG", L"RESTORE_CONDITION", 1);
    }
    CFile other;
    ASSERT_TRUE(other.Open(held, CFile::modeRead | CFile::shareExclusive));
    CScriptedUser user;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CFileException error;
    error.m_cause = CFileException::sharingViolation;
    error.m_strFileName = held;
    wchar_t expected[256] = {};
    error.GetErrorMessage(expected, 256);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), CString(expected));
    std::vector<std::pair<std::wstring, int>> open;
    for (CMDIChildWnd* child : SessionChildren(dynamic_cast<CMainFrame*>(app.m_pMainWnd)))
        if (CLentraxView* view = SessionViewOf(child))
            open.emplace_back(view->GetDocument()->GetPathName().GetString(), view->GetViewPageNo());
    EXPECT_EQ(open, (std::vector<std::pair<std::wstring, int>>{{first.GetString(), 2}}));
    other.Close();
    Shutdown(app);
}

// A frame left maximised starts maximised, and its restored size is the one
// it had before it was maximised.
TEST_P(AppRoadSession, AFrameLeftMaximisedStartsMaximised)
{
    const CRect normal(80, 60, 980, 700);
    {
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(L"");
        ASSERT_TRUE(app.InitInstance());
        CWnd* frame = app.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(normal);
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(frame->IsZoomed());
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        app.ExitInstance();
    }
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(L"");
    ASSERT_TRUE(app.InitInstance());
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsZoomed());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(frame->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), normal);
    Shutdown(app);
}

namespace {

// Where each shown bar of the frame stands: its dock side and its window
// rectangle in the frame's client coordinates.
struct SessionBarPlace {
    UINT id = 0;
    UINT side = 0;
    CRect rect;
    bool operator==(const SessionBarPlace& o) const { return id == o.id && side == o.side && rect == o.rect; }
};

std::vector<SessionBarPlace> SessionBarPlaces(CMainFrame* frame)
{
    std::vector<SessionBarPlace> places;
    for (POSITION pos = frame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() == nullptr || bar->IsDockBar() || !bar->IsWindowVisible() || bar->IsFloating() ||
            bar->m_pDockBar == nullptr)
            continue;
        SessionBarPlace p;
        p.id = static_cast<UINT>(bar->GetDlgCtrlID());
        p.side = static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID());
        bar->GetWindowRect(&p.rect);
        frame->ScreenToClient(&p.rect);
        places.push_back(p);
    }
    std::sort(places.begin(), places.end(), [](const SessionBarPlace& a, const SessionBarPlace& b) { return a.id < b.id; });
    return places;
}

std::string SessionBarText(const std::vector<SessionBarPlace>& places)
{
    std::string out;
    for (const SessionBarPlace& p : places) {
        char line[160];
        std::snprintf(line, sizeof line, "%u on %u at %d,%d-%d,%d\n", p.id, p.side, p.rect.left, p.rect.top,
                      p.rect.right, p.rect.bottom);
        out += line;
    }
    return out;
}

}  // namespace

// The docked bars come back as the last run left them: in their rows, in
// their order, where they stood. The user shows the layer and command bars
// through the View menu and drags the page bar up beside the main bar; two
// more starts in the same registry take the bars from the saved state.
TEST_P(AppRoadSession, TheDockedBarsComeBackInTheirRowsAndOrder)
{
    constexpr UINT kLayerBar = 33071, kCommandBar = 33070;
    std::vector<std::vector<SessionBarPlace>> runs;
    for (int run = 0; run < 3; ++run) {
        CLentraxApp app;
        app.m_lpCmdLine = wcsdup(L"");
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(CRect(0, 0, 1200, 900));
        CScriptedUser::Pump();
        if (run == 0) {
            for (UINT bar : {kLayerBar, kCommandBar})
                ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), bar));
            CControlBar* page = frame->GetControlBar(kPageBar);
            CControlBar* main = frame->GetControlBar(kMainBar);
            ASSERT_TRUE(page != nullptr && main != nullptr);
            CRect beside;
            main->GetWindowRect(&beside);
            beside.OffsetRect(beside.Width() + 1, 0);
            frame->DockControlBar(page, AFX_IDW_DOCKBAR_TOP, &beside);
            CScriptedUser::Pump();
        }
        runs.push_back(SessionBarPlaces(frame));
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
        CScriptedUser::Pump();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        app.ExitInstance();
    }
    ASSERT_FALSE(runs[0].empty());
    const auto shown = [&](UINT id) {
        return std::any_of(runs[0].begin(), runs[0].end(), [id](const SessionBarPlace& p) { return p.id == id; });
    };
    ASSERT_TRUE(shown(kLayerBar) && shown(kCommandBar) && shown(kPageBar));
    EXPECT_EQ(SessionBarText(runs[1]), SessionBarText(runs[0]));
    EXPECT_EQ(SessionBarText(runs[2]), SessionBarText(runs[0]));
}
