/*
 * Creates the control bars of the main frame, arranges them in rows and afterwards answers the
 * frame messages that concern them. Most toolbars come from one table, addressed by index, while
 * the user, project, symbol and snap bars are built by hand in Create. Create works in a fixed
 * order: windows first, then docking and slot controls, then the hook on the frame, and last the
 * row layout. The hook passes frame messages on to the bars before the frame handles them. The
 * project bar is also published through program-wide links, which are withdrawn on WM_DESTROY or
 * in the destructor. The user bar's buttons live in a file whose path is an application setting,
 * so loading, saving and switching all go through that one path.
 */
#include "app/MainFrameBars.h"

#include "app/AppFrameLink.h"
#include "app/ChildFrame.h"
#include "app/FrameLinks.h"
#include "app/MainFrame.h"
#include "app/SymbolBarLinks.h"
#include "app/UserBarEditor.h"
#include "common/AppShell.h"
#include "common/PathNames.h"
#include "document/FileInfomation.h"
#include "files/ProjectBarHost.h"
#include "files/ProjectTreeLink.h"
#include "files/StartupRestore.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/system/AppProfile.h"
#include "platform/afx/Document.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommDlg.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Menu.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

namespace {
// Bars with this value can dock at the top or bottom but not at the sides. The page, font, style,
// layer and circuit bars use it.
constexpr DWORD kTopOrBottom = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr UINT kUserBarId = 33354;
constexpr UINT kUserBarCaption = 24568;
constexpr UINT kUserBarFilter = 24574;
constexpr UINT kPaletteResource = 737;
constexpr UINT kPaletteResourceLarge = 756;
constexpr UINT kMenuImages = 752;
constexpr UINT kProjectBarId = 32771;
constexpr UINT kSymbolBarId = 32774;
constexpr UINT kSnapBarId = 32937;
constexpr UINT kProjectBarCaption = 24308;
constexpr UINT kSymbolBarCaption = 24309;
// The status bar places its children again on this command.
constexpr UINT kStatusBarReplace = 32872;
// The frame timer of the status housekeeping.
constexpr UINT_PTR kFrameTimer = 3;
}  // namespace

// In creation order; the user bar's resources are its palette.
const KvToolBarSpec CMainFrameBars::kToolBars[15] = {
    {33753, 740, 765, 25463, FALSE, CBRS_ALIGN_ANY},  // count-up
    {33302, 389, 712, 24493, FALSE, CBRS_ALIGN_ANY},  // intersection edit
    {33155, 763, 764, 24380, FALSE, CBRS_ALIGN_ANY},  // format commands
    {33178, 775, 776, 24413, TRUE, CBRS_ALIGN_ANY},   // priority
    {33098, 293, 717, 24333, TRUE, kTopOrBottom},     // page
    {33074, 761, 762, 24302, FALSE, CBRS_ALIGN_ANY},  // symbol commands
    {33073, 766, 767, 24303, FALSE, kTopOrBottom},    // font
    {33072, 741, 758, 24304, FALSE, kTopOrBottom},    // style
    {33071, 743, 759, 24305, FALSE, kTopOrBottom},    // layer
    {33085, 739, 757, 24315, FALSE, kTopOrBottom},    // circuit
    {33070, 738, 755, 24306, FALSE, CBRS_ALIGN_ANY},  // command
    {33069, 777, 778, 24307, TRUE, CBRS_ALIGN_ANY},   // main
    {kUserBarId, kPaletteResource, kPaletteResourceLarge, kUserBarCaption, FALSE, CBRS_ALIGN_ANY},
    {33479, 753, 753, 25168, FALSE, 0},  // release
    {33864, 768, 768, 24139, FALSE, 0},  // decide
};

// Tells where the snap controls are: 1 in the snap bar, 0 in the status bar. It starts at 1
// although Create leaves the snap bar hidden, so the first SyncSnapControls finds a difference and
// moves the controls to the status bar.
int CMainFrameBars::s_nSnapBarShown = 1;

// Sees the frame's messages first and answers those of the bars. The frame
// deletes itself (and its bars) while a message of its own is still being
// dispatched through this hook, so a hook outlives its bars: it lets go of
// them when the window is destroyed and is retired, to be freed later.
class CMainFrameBars::Hook : public CSubclassWnd {
public:
    explicit Hook(CMainFrameBars& bars) : m_pBars(&bars) {}
    void Release()
    {
        // Cleared before unhooking, so a message that still arrives through this object goes to
        // Default and no longer to the bars.
        m_pBars = nullptr;
        if (IsHooked() && ::IsWindow(m_hWnd))
            Unhook();
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        LRESULT result = 0;
        if (m_pBars != nullptr && m_pBars->OnFrameMessage(msg, wp, lp, result))
            return result;
        // The bars may be destroyed inside this call. Their destructor clears m_pBars and keeps
        // this object in the retired list, so the members can still be used afterwards.
        result = Default();
        // The bars have handled WM_DESTROY above, before the default processing; only then does
        // the hook let go.
        if (msg == WM_DESTROY)
            Release();
        return result;
    }

private:
    CMainFrameBars* m_pBars;
};

// What the project bar asks of the frame: this frame takes its commands
// and messages, and pages open through the application.
class CMainFrameBars::ProjectHost : public CProjectBarHost {
public:
    explicit ProjectHost(CMainFrame& frame) : m_frame(frame) {}
    CWnd* GetFrameWindow() override { return m_frame.GetSafeHwnd() != nullptr ? &m_frame : nullptr; }
    BOOL OpenDrawingAtPage(const CString& path, int page, BOOL newWindow) override
    {
        return newWindow ? KvAppFrameLink().OpenDrawingAtPage(path, page, SW_SHOWNORMAL)
                         : KvAppFrameLink().OpenDrawingOrProject(path, page);
    }

private:
    CMainFrame& m_frame;
};

// The frame's project link answered by its project bar, which keeps the
// top-level entries: the frame's project list is the bar's.
class CMainFrameBars::ProjectLink : public CFrameProjectLink {
public:
    ProjectLink(CMainFrame& frame, CProjectBar& bar) : m_frame(frame), m_bar(bar) {}

    BOOL OpenWorkspace(const CString& path) override
    {
        if (!HasTree())
            return FALSE;
        // Success needs both a reported addition and an entry that can be found under the path
        // afterwards. The root is expanded in either case.
        const BOOL added = m_bar.AddToProjectBar(path, FALSE) && m_bar.FindProjectEntry(path) != nullptr;
        ExpandRoot();
        return added;
    }
    void AddMissingWorkspace(const CString& path) override
    {
        if (!HasTree())
            return;
        m_bar.AddMissingWorkspace(path);
        ExpandRoot();
    }
    BOOL AddToProjectBar(const CString& path) override { return HasTree() && m_bar.AddToProjectBar(path, FALSE); }
    void RefreshProjectDrawing(const CString& path) override
    {
        if (HasTree())
            m_bar.RefreshDrawingPages(path);
    }
    void SaveForNextStart() override
    {
        CWinApp* app = AfxGetApp();
        if (app == nullptr || !HasTree())
            return;
        // The profile the application reads at the next start.
        CAppProfile profile(app->m_pszExeName != nullptr ? app->m_pszExeName : L"KorvaneG");
        if (app->m_pszRegistryKey != nullptr)
            profile.SetRegistryKey(app->m_pszRegistryKey);
        if (app->m_pszProfileName != nullptr)
            profile.SetProfileName(app->m_pszProfileName);
        CDeferredWrites batch;  // one write of the profile for the three sections
        SaveProjectList(profile, m_bar);
        SaveOpenWindows(profile, OpenWindowsTopFirst());
        static int s_layoutCounter = 0;  // numbers the layout's items across the run
        SaveProjectLayout(profile, m_bar, s_layoutCounter);
    }
    DWORD_PTR GetSelectedItemData() override
    {
        // Without a tree or a selection the answer is 0, the same as for an item whose data is 0.
        HTREEITEM item = HasTree() ? m_bar.m_wndTree.GetSelectedItem() : nullptr;
        return item != nullptr ? m_bar.m_wndTree.GetItemData(item) : 0;
    }
    BOOL SelectTreeItem(const CString& path, int page) override
    {
        HTREEITEM item = HasTree() ? m_bar.FindPageItem(m_bar.GetRootTreeItem(), path, page) : nullptr;
        return item != nullptr && m_bar.m_wndTree.SelectItem(item);
    }
    void GetTopLevelItems(std::vector<KvProjectTopItem>& items) override
    {
        items.clear();
        if (!HasTree())
            return;
        CTreeCtrl& tree = m_bar.m_wndTree;
        for (HTREEITEM child = tree.GetChildItem(m_bar.GetRootTreeItem()); child; child = tree.GetNextSiblingItem(child)) {
            KvProjectTopItem item;
            // An item without an entry is still listed, with an empty path, so that positions in
            // the list match the siblings CloseTreeItemWindows counts.
            if (const CFileInfomation* entry = m_bar.GetItemEntry(child))
                item.path = entry->m_strPath;
            item.selected = (tree.GetItemState(child, TVIS_SELECTED) & TVIS_SELECTED) != 0;
            items.push_back(item);
        }
    }

    BOOL CloseTreeItemWindows(int index) override
    {
        HTREEITEM item = HasTree() ? m_bar.m_wndTree.GetChildItem(m_bar.GetRootTreeItem()) : nullptr;
        // Walks the same siblings as GetTopLevelItems: index 2 takes two steps from the first
        // child. The walk ends early with a null item when the index is past the last one.
        for (int i = 0; item != nullptr && i < index; ++i)
            item = m_bar.m_wndTree.GetNextSiblingItem(item);
        // A negative index gives no entry, which counts as nothing to close and returns TRUE.
        const CFileInfomation* entry = index >= 0 ? m_bar.GetItemEntry(item) : nullptr;
        if (entry == nullptr)
            return TRUE;
        // A workspace's drawings, or the drawing itself.
        std::vector<CString> paths;
        if (IsProjectWorkspaceKind(GetProjectFileKind(entry->m_strPath))) {
            // The paths are copied out before any window closes, so the loop below does not depend
            // on the entry's child list staying as it is.
            for (POSITION pos = entry->m_Children.GetHeadPosition(); pos != nullptr;)
                paths.push_back(static_cast<const CFileInfomation*>(entry->m_Children.GetNext(pos))->m_strPath);
        } else {
            paths.push_back(entry->m_strPath);
        }
        // The first drawing whose windows do not close ends the loop with FALSE; drawings handled
        // before it are not reopened.
        for (const CString& path : paths)
            if (!m_frame.CloseDrawingWindows(path, FALSE))
                return FALSE;
        return TRUE;
    }

private:
    // Both the tree window and its root item are needed, since the methods above start their
    // searches at the root. Each of them checks this before it touches the tree.
    bool HasTree() const { return m_bar.m_wndTree.GetSafeHwnd() != nullptr && m_bar.GetRootTreeItem() != nullptr; }
    void ExpandRoot() { m_bar.ExpandItem(m_bar.GetRootTreeItem(), TVE_EXPAND); }
    // The drawing windows in the order of the MDI client, topmost first.
    std::vector<CRestoreWindow> OpenWindowsTopFirst() const
    {
        std::vector<CRestoreWindow> windows;
        const HWND client = m_frame.m_hWndMDIClient;
        // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, which produces the
        // order the saved list needs.
        for (HWND child = client != nullptr ? ::GetWindow(client, GW_CHILD) : nullptr; child != nullptr;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            // FromHandlePermanent makes no temporary wrapper: it gives the existing window object
            // or null, and the cast turns null or another class into null.
            auto* frame = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(child));
            CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
            if (view == nullptr || view->GetDocument() == nullptr)
                continue;
            CRestoreWindow window;
            window.path = view->GetDocument()->GetPathName();
            window.page = CMainFrame::ViewPageNo(view);
            WINDOWPLACEMENT placement{};
            // Windows requires the length to be set before the call. If the call fails, the window
            // is still saved, with the default placement of CRestoreWindow.
            placement.length = sizeof placement;
            if (frame->GetWindowPlacement(&placement)) {
                window.normal = placement.rcNormalPosition;
                window.showCmd = static_cast<int>(placement.showCmd);
            }
            CDoubleRect area;
            if (KvFrameViewLink().GetVisibleWorldRect(view, area)) {
                // The integer rectangle drops the fractions, so an x1 of 10.7 is stored as 10. The
                // exact corners go into logicDouble, and hasDouble marks them as present.
                window.logic = CRect(static_cast<int>(area.x1), static_cast<int>(area.y1), static_cast<int>(area.x2),
                                     static_cast<int>(area.y2));
                window.logicDouble[0] = area.x1;
                window.logicDouble[1] = area.y1;
                window.logicDouble[2] = area.x2;
                window.logicDouble[3] = area.y2;
                window.hasDouble = TRUE;
            }
            windows.push_back(window);
        }
        return windows;
    }
    CMainFrame& m_frame;
    CProjectBar& m_bar;
};

namespace {
// Hooks of frames that are gone; freed when the next frame makes its bars,
// by which time no message of the old frame is still running.
std::vector<std::unique_ptr<CSubclassWnd>>& RetiredHooks()
{
    static std::vector<std::unique_ptr<CSubclassWnd>> hooks;
    return hooks;
}
}  // namespace

CMainFrameBars::CMainFrameBars(CMainFrame& frame) : m_controls(frame), m_frame(frame) {}

CMainFrameBars::~CMainFrameBars()
{
    // Needed for bars that go away without a WM_DESTROY having passed through the hook. After one,
    // this second call finds its registrations gone and changes nothing.
    ReleaseProjectBar();
    if (m_pHook != nullptr) {
        // Released first and then kept, because WindowProc of this very hook may still be on the
        // call stack.
        m_pHook->Release();
        RetiredHooks().push_back(std::move(m_pHook));
    }
}

CToolBarEx* CMainFrameBars::ToolBarAt(int index)
{
    // Must stay in the order of kToolBars: the index is the only tie between a specification and
    // its bar. An entry added to one needs its partner at the same position in the other.
    CToolBarEx* bars[15] = {&m_wndCountupBar,       &m_wndIntersectionBar, &m_wndFormatCommandBar, &m_wndPriorityBar,
                            &m_wndPageBar,          &m_wndSymbolCommandBar, &m_wndFontBar,         &m_wndStyleBar,
                            &m_wndLayerBar,         &m_wndCircuitBar,      &m_wndCommandBar,       &m_wndMainBar,
                            &m_wndUserBar,          &m_wndReleaseBar,      &m_wndDecideBar};
    return index >= 0 && index < 15 ? bars[index] : nullptr;
}

CToolBarEx* CMainFrameBars::FindToolBar(UINT id)
{
    for (int i = 0; i < 15; ++i)
        if (kToolBars[i].id == id)
            return ToolBarAt(i);
    return nullptr;
}

BOOL CMainFrameBars::CreateToolBar(int index, double scale)
{
    // The index must be from 0 to 14, as neither the table nor the result of ToolBarAt is checked
    // here.
    const KvToolBarSpec& spec = kToolBars[index];
    CToolBarEx& bar = *ToolBarAt(index);
    DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP;
    if (spec.id == 33753 || spec.id == 33302)
        style |= CBRS_FLOATING;
    if (spec.id == 33070)
        style |= CBRS_GRIPPER;
    if (!bar.Create(&m_frame, style, spec.id))
        return FALSE;
    // Only a scale of exactly 1.0 takes the normal pictures. At 1.5 the main bar loads resource
    // 778 instead of 777.
    if (!bar.LoadToolBar(scale == 1.0 ? spec.resource : spec.resourceLarge))
        return FALSE;
    // The controls in the slots draw with their bar's font.
    bar.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    CString caption;
    caption.LoadString(spec.caption);
    bar.SetWindowText(caption);
    // Every bar is created visible; those marked FALSE in the table are hidden here, once their
    // buttons and caption are in place.
    if (!spec.shown)
        m_frame.ShowControlBar(&bar, FALSE, FALSE);
    return TRUE;
}

// Returns 0 on success and -1 as soon as a required bar or control cannot be made; CreateBars
// hands the value on. Bars made before a failure are left to the normal destruction of the frame
// and this object.
int CMainFrameBars::Create()
{
    const double scale = KvAppShell().GetScreenScale();
    CMainFrame& f = m_frame;

    // Stops before index 12, the user bar, whose buttons do not come from its resource as they
    // stand. Entries 13 and 14 follow after it.
    for (int i = 0; i < 12; ++i)
        if (!CreateToolBar(i, scale))
            return -1;

    CString caption;
    caption.LoadString(kProjectBarCaption);
    m_pProjectHost = std::make_unique<ProjectHost>(f);
    m_wndProjectBar.SetHost(m_pProjectHost.get());
    if (!m_wndProjectBar.Create(&f, caption, kProjectBarId, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 250, 400)))
        return -1;
    // The frame's document link passes the project-tree calls on to this bar.
    SetProjectTreeLinkBar(&m_wndProjectBar);
    m_pProjectLink = std::make_unique<ProjectLink>(f, m_wndProjectBar);
    // From here on the program reaches this object through a global link, so ReleaseProjectBar has
    // to withdraw it before the object dies.
    KvSetFrameProjectLink(m_pProjectLink.get());
    caption.LoadString(kSymbolBarCaption);
    m_wndSymbolBar.SetHost(&KvProgramSymbolBarHost());
    if (!m_wndSymbolBar.Create(&f, caption, kSymbolBarId, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 50, 202)))
        return -1;
    KvSetSymbolBar(&m_wndSymbolBar);
    f.ShowControlBar(&m_wndSymbolBar, TRUE, FALSE);

    if (!m_wndSnapBar.Create(&f, IDD_SNAPBAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, kSnapBarId))
        return -1;
    f.ShowControlBar(&m_wndSnapBar, FALSE, FALSE);

    // The user bar: a palette of buttons it may show, and the file's choice of them.
    LoadUserBarPalette();
    if (!m_wndUserBar.Create(&f, WS_CHILD | WS_VISIBLE | CBRS_TOP, kUserBarId))
        return -1;
    if (scale != 1.0) {
        m_wndUserBar.GetToolBarCtrl().SetButtonSize(CSize(24, 23));
        // The large buttons take their size from the first button of the main bar, which the loop
        // above has already created. The picture size is 24 by 23.
        CRect first;
        m_wndMainBar.GetItemRect(0, &first);
        m_wndUserBar.SetSizes(first.Size(), CSize(24, 23));
        m_wndUserBar.LoadBitmap(kPaletteResourceLarge);
    } else {
        m_wndUserBar.LoadBitmap(kPaletteResource);
    }
    // Comes after the palette and the bitmap are loaded, because buttons are accepted and given
    // their pictures by palette position.
    SetupUserBar();
    f.ShowControlBar(&m_wndUserBar, FALSE, FALSE);

    for (int i = 13; i < 15; ++i) {
        if (!CreateToolBar(i, scale))
            return -1;
        CToolBarEx& bar = *ToolBarAt(i);
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        // With no side allowed, the release and decide bars cannot be docked.
        bar.EnableDocking(0);
    }
    // The frame's own messages reach the user and decide bars through these.
    f.SetUserBar(&m_wndUserBar);
    f.SetDecideBar(&m_wndDecideBar);
    // Covers indexes 0 to 12, the user bar included. The flags are added to the present style, so
    // the alignment given at creation is kept.
    for (int i = 0; i < 13; ++i) {
        CToolBarEx& bar = *ToolBarAt(i);
        bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    }

    // Docking, in the order the rows are to fill.
    m_wndMainBar.EnableDocking(CBRS_ALIGN_ANY);
    // Sets up the dock areas at the frame's edges, so it must come before the first
    // DockControlBar.
    f.EnableDocking(CBRS_ALIGN_ANY);
    static const UINT dockOrder[] = {33069, 33070, 33085, 33071, 33072, 33073, 33098, 33178, 33302, kUserBarId, 33753};
    for (UINT id : dockOrder) {
        CToolBarEx* bar = FindToolBar(id);
        // Looks up the sides this bar may dock at. Each id in dockOrder is also in the table, so
        // the bar is found and exactly one entry applies.
        for (const KvToolBarSpec& spec : kToolBars)
            if (spec.id == id)
                bar->EnableDocking(spec.docking);
        f.DockControlBar(bar);
        // The intersection bar is docked first and then taken out to float near the right edge: on
        // a screen 1920 wide its left side is at 1720, 100 from the top.
        if (id == 33302)
            f.FloatControlBar(bar, CPoint(::GetSystemMetrics(SM_CXSCREEN) - 200, 100), CBRS_ALIGN_TOP);
        if (id == 33753 && !m_controls.CreateCountupBarControls(m_wndCountupBar))
            return -1;
    }

    // The controls in the bars' slots; the layer table comes with the layer combo.
    if (!m_controls.CreateLayerBarControls(m_wndLayerBar, 2))
        return -1;
    m_controls.CreateCircuitBarControls(m_wndCircuitBar);
    m_controls.CreateStyleBarControls(m_wndStyleBar);
    // Sent and not posted, so the frame handles the layer change before the next controls are
    // made. The layer controls must exist by now. The hook is not in place yet, so the message
    // does not pass through OnFrameMessage.
    f.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYER_CHANGED, 0), 0);
    m_controls.CreateFontBarControls(m_wndFontBar);
    m_controls.CreatePageBarControls(m_wndPageBar);
    m_controls.CreateIntersectionBarControls(m_wndIntersectionBar);

    m_wndProjectBar.EnableDocking(CBRS_ALIGN_ANY);
    f.DockControlBar(&m_wndProjectBar, AFX_IDW_DOCKBAR_LEFT);
    m_wndSymbolBar.EnableDocking(CBRS_ALIGN_ANY);
    f.DockControlBar(&m_wndSymbolBar, AFX_IDW_DOCKBAR_BOTTOM);
    m_wndSymbolCommandBar.EnableDocking(CBRS_ALIGN_ANY);
    f.DockControlBar(&m_wndSymbolCommandBar);
    m_wndFormatCommandBar.EnableDocking(CBRS_ALIGN_ANY);
    f.DockControlBar(&m_wndFormatCommandBar);

    // Menu items show the pictures of these bars.
    KvAddMenuImages(kMenuImages);
    KvAddMenuImages(kPaletteResource);

    // The snap bar floats where the user first finds it.
    f.ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    // The snap bar may float but not dock. FloatControlBar puts it into a floating frame, after
    // which it is hidden once more.
    m_wndSnapBar.EnableDocking(0);
    f.FloatControlBar(&m_wndSnapBar, CPoint(300, 300), CBRS_ALIGN_TOP);
    f.ShowControlBar(&m_wndSnapBar, FALSE, FALSE);
    if (s_nSnapBarShown != 0)
        m_wndSnapBar.LayoutButtons();

    // Hooks of earlier frames are freed here, before this frame's own hook is made.
    RetiredHooks().clear();
    // Hooked late on purpose of order: OnFrameMessage uses the bars and their controls, and all of
    // them exist by this point.
    m_pHook = std::make_unique<Hook>(*this);
    m_pHook->HookWindow(&f);

    for (int i = 0; i < 13; ++i)
        m_lockBars[i].Attach(LockedBar(i));
    // Follows the docking because LockDockedBars passes over floating bars. The intersection bar
    // was floated above and so does not get the lock here.
    LockDockedBars(TheProgramSettings().toolbar.fixed != 0);

    // Rows are found by the bars' places, which hidden bars do not have:
    // the bars to arrange are laid out shown and hidden again afterwards.
    CToolBarEx* arranged[] = {&m_wndMainBar,     &m_wndLayerBar,   &m_wndStyleBar,   &m_wndFontBar,
                              &m_wndPriorityBar, &m_wndCommandBar, &m_wndCircuitBar, &m_wndPageBar};
    std::vector<CToolBarEx*> wereHidden;
    // Remembers which bars were hidden, so that only those are hidden again and the visible ones
    // keep their state.
    for (CToolBarEx* bar : arranged)
        if ((bar->GetStyle() & WS_VISIBLE) == 0) {
            wereHidden.push_back(bar);
            bar->ShowWindow(SW_SHOWNOACTIVATE);
        }
    // Each call places a bar next to one that is already in position, so the order matters. One
    // chain starts at the main bar with layer and style; the other starts at the font bar with
    // priority, command, circuit and page.
    f.DockBarBeside(&m_wndLayerBar, &m_wndMainBar);
    f.DockBarBeside(&m_wndStyleBar, &m_wndLayerBar);
    f.DockBarBeside(&m_wndPriorityBar, &m_wndFontBar);
    f.DockBarBeside(&m_wndCommandBar, &m_wndPriorityBar);
    f.DockBarBeside(&m_wndCircuitBar, &m_wndCommandBar);
    f.DockBarBeside(&m_wndPageBar, &m_wndCircuitBar);
    for (CToolBarEx* bar : wereHidden)
        bar->ShowWindow(SW_HIDE);
    f.RecalcLayout();
    return 0;
}

CToolBarEx* CMainFrameBars::LockedBar(int index)
{
    // This order differs from that of ToolBarAt: index 0 is the main bar here and the count-up bar
    // there. It numbers m_lockBars, so Create and LockDockedBars must both use it. The release and
    // decide bars have no lock.
    CToolBarEx* bars[13] = {&m_wndMainBar,         &m_wndCommandBar,      &m_wndLayerBar,   &m_wndStyleBar,
                            &m_wndFontBar,         &m_wndPriorityBar,     &m_wndUserBar,    &m_wndSymbolCommandBar,
                            &m_wndFormatCommandBar, &m_wndCircuitBar,     &m_wndIntersectionBar, &m_wndCountupBar,
                            &m_wndPageBar};
    return index >= 0 && index < 13 ? bars[index] : nullptr;
}

void CMainFrameBars::LockDockedBars(BOOL lock)
{
    for (int i = 0; i < 13; ++i) {
        CToolBarEx* bar = LockedBar(i);
        // A floating bar is skipped for unlocking as well as for locking, so it keeps the lock
        // state it had.
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr && !bar->IsFloating())
            m_lockBars[i].SetLock(lock);
    }
}

// ---- the user bar ----

CString CMainFrameBars::UserBarFilePath() { return TheAppSettingValues().utbPathName; }

void CMainFrameBars::LoadUserBarPalette()
{
    // Emptied first, so a failed load leaves a palette without ids and FindPaletteIndex then
    // answers -1 for everything.
    m_pPaletteIds.clear();
    m_nPaletteCount = 0;
    CToolBar probe;
    // A temporary toolbar, created without WS_VISIBLE, serves only to read the button ids out of
    // the resource and is destroyed again.
    if (!probe.Create(&m_frame, WS_CHILD | CBRS_TOP, 0xE8FF) || !probe.LoadToolBar(kPaletteResource)) {
        if (probe.GetSafeHwnd() != nullptr)
            probe.DestroyWindow();
        return;
    }
    for (int i = 0; i < probe.GetCount(); ++i)
        m_pPaletteIds.push_back(probe.GetItemID(i));
    m_nPaletteCount = static_cast<int>(m_pPaletteIds.size());
    probe.DestroyWindow();
}

// Gives the position of a command in the palette, or -1 if it is not there. AppendCommand receives
// this position along with the id.
int CMainFrameBars::FindPaletteIndex(UINT id) const
{
    for (int i = 0; i < m_nPaletteCount; ++i)
        if (m_pPaletteIds[static_cast<size_t>(i)] == id)
            return i;
    return -1;
}

void CMainFrameBars::SetupUserBar()
{
    CString name;
    name.LoadString(kUserBarCaption);
    m_wndUserBar.SetWindowText(MakeUserBarCaption(name, UserBarFilePath()));
    // When the file cannot be read, the bar gets the default buttons, less those missing from the
    // palette, and they are written to the same path for the next load. Buttons are appended, so a
    // bar that already has some must be emptied first, as ResetUserBar does.
    if (!LoadUserBarFile()) {
        for (UINT id : DefaultUserBarIds()) {
            if (id == 0)
                m_wndUserBar.AppendSeparator();
            else if (FindPaletteIndex(id) >= 0)
                m_wndUserBar.AppendCommand(id, FindPaletteIndex(id));
        }
        SaveUserBarFile();
    }
    CWinApp* app = AfxGetApp();
    // Goes out only once this frame is registered as the application's main window and button
    // texts are switched on.
    if (g_nUserBarText != 0 && app != nullptr && app->m_pMainWnd == &m_frame)
        m_frame.SendMessage(kUserBarTextMessage, 1, 0);
}

BOOL CMainFrameBars::LoadUserBarFile()
{
    std::vector<UINT> ids;
    if (!ReadUserBarFile(UserBarFilePath(), m_pPaletteIds, ids))
        return FALSE;
    // An id of 0 stands for a separator: the list 5, 0, 7 would give a button, a gap and a button.
    for (UINT id : ids) {
        if (id == 0)
            m_wndUserBar.AppendSeparator();
        else
            m_wndUserBar.AppendCommand(id, FindPaletteIndex(id));
    }
    return TRUE;
}

BOOL CMainFrameBars::SaveUserBarFile() { return WriteUserBarFile(UserBarFilePath(), m_wndUserBar.GetButtonIds()); }

void CMainFrameBars::ResetUserBar()
{
    // SetupUserBar only appends, so without this the old buttons would stay in front of the new
    // ones.
    m_wndUserBar.DeleteAllButtons();
    SetupUserBar();
    m_wndUserBar.ReWrap();
    m_wndUserBar.Invalidate();
    m_frame.ShowControlBar(&m_wndUserBar, TRUE, FALSE);
    m_frame.RecalcLayout();
}

void CMainFrameBars::OnEditUserBar()
{
    CEditUserbarDialog dialog(m_wndUserBar, m_pPaletteIds, &m_frame);
    // The callback writes whatever ids the bar holds when it runs, so changes made in the dialog
    // reach the file.
    dialog.m_onClosed = [this] { SaveUserBarFile(); };
    dialog.DoModal();
}

void CMainFrameBars::OnChangeUserBar()
{
    const CString current = UserBarFilePath();
    // ReverseFind gives -1 for a missing separator, so the larger result is the last one of either
    // kind. For C:\bars\my.udb it is 7, which yields the folder C:\bars and the name my.udb.
    const int slash = std::max(current.ReverseFind(L'\\'), current.ReverseFind(L'/'));
    const CString folder = slash >= 0 ? current.Left(slash) : CString();
    const CString name = slash >= 0 ? current.Mid(slash + 1) : current;
    CString filter;
    filter.LoadString(kUserBarFilter);
    // The create prompt lets the user name a file that does not exist yet.
    CFileDialog dialog(TRUE, L"udb", name, OFN_HIDEREADONLY | OFN_CREATEPROMPT, filter, &m_frame);
    // The dialog keeps only a pointer to this text, so folder has to live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    SwitchUserBarFile(dialog.GetPathName());
}

void CMainFrameBars::SwitchUserBarFile(const CString& path)
{
    // Set before the reset, which reads the path again for the caption, the loading and the
    // saving.
    TheAppSettingValues().utbPathName = path;
    ResetUserBar();
    // A floating bar shows its caption on the windows around it: the parent is the dock bar and
    // the parent's parent the floating frame. Both get the new text while the bar is hidden, and
    // it is then shown again.
    if (m_wndUserBar.IsVisible() && m_wndUserBar.IsFloating()) {
        CString caption;
        m_wndUserBar.GetWindowText(caption);
        m_frame.ShowControlBar(&m_wndUserBar, FALSE, FALSE);
        if (CWnd* parent = m_wndUserBar.GetParent()) {
            parent->SetWindowText(caption);
            parent->Invalidate();
            if (CWnd* floating = parent->GetParent()) {
                floating->SetWindowText(caption);
                floating->Invalidate();
            }
        }
        m_frame.ShowControlBar(&m_wndUserBar, TRUE, FALSE);
    }
}

// ---- the snap bar ----

void CMainFrameBars::OnSnapBarShown(BOOL shown)
{
    // The flag is set before the controls move, so a SyncSnapControls during the move finds the
    // new state and does not start another one.
    if (shown) {
        s_nSnapBarShown = 1;
        MoveSnapControls(&m_wndSnapBar);
        m_wndSnapBar.LayoutButtons();
    } else {
        s_nSnapBarShown = 0;
        MoveSnapControls(&m_frame.StatusBar());
    }
    CStatusBar& status = m_frame.StatusBar();
    // The status bar is told to place its children again in both directions, since it either gains
    // or loses the snap controls.
    if (status.GetSafeHwnd() != nullptr) {
        status.SendMessage(WM_COMMAND, MAKEWPARAM(kStatusBarReplace, 0), 0);
        status.Invalidate(TRUE);
    }
}

void CMainFrameBars::SyncSnapControls()
{
    if (m_wndSnapBar.GetSafeHwnd() == nullptr)
        return;
    // Catches changes of visibility that came without FM_SNAPBARSHOWN. Nothing is done while the
    // flag and the bar agree, so the timer can call this repeatedly.
    const BOOL visible = m_wndSnapBar.IsVisible();
    if (visible && s_nSnapBarShown == 0)
        OnSnapBarShown(TRUE);
    else if (!visible && s_nSnapBarShown != 0)
        OnSnapBarShown(FALSE);
}

BOOL CMainFrameBars::OnFrameMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case FM_SNAPBARSHOWN:
        OnSnapBarShown(w != 0);
        return TRUE;
    case WM_TIMER:
        if (w == kFrameTimer)
            SyncSnapControls();
        return FALSE;  // the frame's own timer work follows
    case WM_DESTROY:
        // WM_DESTROY reaches the frame before its child windows are destroyed, so the controls can
        // still be read for saving.
        m_controls.SaveRemembered();
        ReleaseProjectBar();
        return FALSE;
    default:
        return m_controls.OnFrameMessage(msg, w, l, result);
    }
}

void CMainFrameBars::ReleaseProjectBar()
{
    // A link is withdrawn only if it still points to this object's bar; one that another frame has
    // set since then is left alone. The same test guards the project link below.
    if (ProjectTreeFrameLink().GetBar() == &m_wndProjectBar)
        SetProjectTreeLinkBar(nullptr);
    if (m_pProjectLink != nullptr && &KvFrameProjectLink() == m_pProjectLink.get())
        KvSetFrameProjectLink(nullptr);
}

// ---- the frame's side ----

int CMainFrame::CreateBars()
{
    // Stored before Create runs, so m_pBars is already set for calls that come back to the frame
    // during creation.
    m_pBars = std::make_unique<CMainFrameBars>(*this);
    return m_pBars->Create();
}

void CMainFrame::LockDockedBars(BOOL lock)
{
    // Does nothing before CreateBars; Create applies the saved lock setting itself.
    if (m_pBars != nullptr)
        m_pBars->LockDockedBars(lock);
}
