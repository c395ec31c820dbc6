// The main frame's commands of bars, windows and display: the project and
// symbol bars, the tool-bar lock, the page control, synchronised scrolling,
// closing and arranging windows, the display switches every view reads and
// the resets of warnings and dialog places.

#include "app/ChildFrame.h"
#include "app/DisplayCommands.h"
#include "app/FrameLinks.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/WindowManagerDialog.h"
#include "settings/ProgramSettings.h"
#include "commands/PDFuncManager.h"
#include "common/ShortcutText.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/FramePageServices.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"

namespace {

// ID_REDRAW_ALL is posted to the frame itself, whereas ID_VIEW_REDRAW goes to each view.
constexpr UINT ID_REDRAW_ALL = 32866;
constexpr UINT ID_VIEW_REDRAW = 32780;
constexpr UINT ID_SYMBOL_BAR_REFRESH = 33280;
constexpr UINT ID_VIEW_ERASE_MARKS = 33379;
constexpr UINT ID_VIEW_FIT_PAGE = 33277;
constexpr UINT ID_VIEW_PLACE_MARKS = 32876;
constexpr UINT VM_REDRAW_ENTITY = 0x802D;
constexpr UINT SM_SCROLL_BACK = 0x8233;
constexpr UINT SM_SCROLL_FORWARD = 0x8234;
constexpr UINT ID_SYMBOL_BAR_SETTINGS = 1011;

// The settings the plain display switches flip, by command.
int* DisplaySwitchOf(UINT id)
{
    // The returned pointer leads into the live settings, so OnDisplaySwitch writes through it and
    // OnUpdateDisplaySwitch reads the same field for the check mark. A new plain on/off switch
    // needs a case here, and one in OnDisplaySwitch only if something must happen after the flip.
    CProgramSettings& s = TheProgramSettings();
    switch (id) {
    case 33560: return &s.window.maxsize;
    case 33016: return &s.disp.fitWidth;
    case 33031: return &s.grigin.markDisp;
    case 33079: return &s.disp.penwidthCompensation;
    case 33341: return &s.disp.penwidthDisable;
    case 33093: return &s.disp.seldataChangecoloer;
    case 33324: return &s.config.pagePreview;
    case 33366: return &s.config.symbolPreview;
    case 33732: return &s.disp.monochrome;
    case 33314: return &s.concom.coilbanti;
    case 33290: return &s.search.onlyallsee;
    // Both callers take null as "not a plain switch" and leave without doing anything.
    default: return nullptr;
    }
}

CLentraxDoc* DisplayDocOf(CView* view)
{
    // Null covers three cases at once: no view, a view without a document, and a document of
    // another type.
    return view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
}

}  // namespace

std::vector<CView*> CMainFrame::AllViews() const
{
    // The views are gathered into a list of their own, so callers may close windows while looping
    // without disturbing a walk over the templates and documents. A document with two views gives
    // two entries.
    std::vector<CView*> views;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return views;
    // Each GetNext call moves its position on before it returns the item, so the loops have no
    // step of their own.
    for (POSITION tp = app->GetFirstDocTemplatePosition(); tp != nullptr;) {
        CDocTemplate* tmpl = app->GetNextDocTemplate(tp);
        for (POSITION dp = tmpl->GetFirstDocPosition(); dp != nullptr;) {
            CDocument* doc = tmpl->GetNextDoc(dp);
            for (POSITION vp = doc->GetFirstViewPosition(); vp != nullptr;)
                views.push_back(doc->GetNextView(vp));
        }
    }
    return views;
}

// ---- the project bar and the symbol bar ----

void CMainFrame::ToggleSizingBar(CControlBar* bar)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    // Read once before anything changes, so that the bar, its dock bar and its mini frame all get
    // the same state.
    const int show = bar->IsWindowVisible() ? SW_HIDE : SW_SHOW;
    bar->ShowWindow(show);
    // A floating bar's dock bar and mini frame follow it.
    if (bar->IsFloating()) {
        // For a floating bar the parent is the dock bar, and that one's parent is the mini frame.
        // Hiding the bar alone would leave an empty floating frame on the screen.
        if (CWnd* dock = bar->GetParent()) {
            dock->ShowWindow(show);
            if (CWnd* mini = dock->GetParent())
                mini->ShowWindow(show);
        }
    }
    // Gives the room of a hidden docked bar back to the client area, or takes it again for a shown
    // one.
    RecalcLayout(TRUE);
}

void CMainFrame::OnToggleProjectBar()
{
    if (m_pBars != nullptr)
        ToggleSizingBar(&m_pBars->m_wndProjectBar);
}

void CMainFrame::OnUpdateProjectBar(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_pBars != nullptr && m_pBars->m_wndProjectBar.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnToggleSymbolBar()
{
    if (m_pBars != nullptr)
        ToggleSizingBar(&m_pBars->m_wndSymbolBar);
}

void CMainFrame::OnUpdateSymbolBar(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(m_pBars != nullptr && m_pBars->m_wndSymbolBar.IsWindowVisible() ? 1 : 0);
}

// ---- the tool-bar lock and the page control ----

void CMainFrame::OnFixToolBars()
{
    // A reference into the settings, so the new state is stored even before LockDockedBars applies
    // it.
    int& fixed = TheProgramSettings().toolbar.fixed;
    fixed = fixed != 0 ? 0 : 1;
    LockDockedBars(fixed);
}

// View > Toolbar > Edit User Bar and Change User Bar.
void CMainFrame::OnEditUserBar()
{
    if (m_pBars != nullptr)
        m_pBars->OnEditUserBar();
}

void CMainFrame::OnChangeUserBar()
{
    if (m_pBars != nullptr)
        m_pBars->OnChangeUserBar();
}

void CMainFrame::OnUpdateFixToolBars(CCmdUI* cmdUI)
{
    // The window handle is tested before IsFloating, so a main bar that has not been created
    // counts as not floating.
    const BOOL floating = m_pBars != nullptr && m_pBars->m_wndMainBar.GetSafeHwnd() != nullptr &&
                          m_pBars->m_wndMainBar.IsFloating();
    cmdUI->Enable(!floating);
    cmdUI->SetCheck(TheProgramSettings().toolbar.fixed != 0 ? 1 : 0);
}

void CMainFrame::OnSwitchPageControl()
{
    int& combo = TheProgramSettings().disp.pageSelCombo;
    // The setting flips even when there is no page bar to change.
    combo = combo != 0 ? 0 : 1;
    if (m_pBars != nullptr && m_pBars->m_wndPageBar.GetSafeHwnd() != nullptr) {
        CToolBarControls& c = m_pBars->m_controls;
        c.ShowPageControl(m_pBars->m_wndPageBar, combo);
        // A drawing's pages go into the combo, and the control now shown
        // selects the page of the active view.
        CView* view = GetActiveChildView();
        auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
        // The cast of a null view gives null, so only the GetDocument call above needs its own
        // test.
        auto* pageView = dynamic_cast<CPageView*>(view);
        if (doc != nullptr && doc->m_nDocKind == 1 && pageView != nullptr) {
            // The combo is filled before the page number is sent below, as a page can be selected
            // only once its entry is in the list.
            if (combo && c.m_wndPageCombo.GetSafeHwnd() != nullptr)
                c.m_wndPageCombo.FillPages(doc->GetPathName(), &doc->m_PageTable, TRUE);
            SendMessage(FM_SHOWPAGENUMBER, static_cast<WPARAM>(pageView->GetViewPageNo()));
        }
    }
    RecalcLayout(TRUE);
}

void CMainFrame::OnUpdateSwitchPageControl(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(TheProgramSettings().disp.pageSelCombo != 0 ? 1 : 0);
}

void CMainFrame::OnFullScreen()
{
    ToggleFullScreen();
}

void CMainFrame::OnUpdateWithShortcut(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
}

// ---- windows ----

void CMainFrame::OnSyncScroll()
{
    SetSyncScroll(!IsSyncScroll());
    // The views are matched only when the switch goes on; turning it off leaves each zoom as it
    // stands.
    if (IsSyncScroll())
        SyncViewZoom();
}

void CMainFrame::OnUpdateSyncScroll(CCmdUI* cmdUI)
{
    // Synchronised scrolling needs a second view to follow the first.
    cmdUI->Enable(CountViews() > 1);
    cmdUI->SetCheck(IsSyncScroll() ? 1 : 0);
}

void CMainFrame::OnCloseAllWindows()
{
    // WM_CLOSE is sent, not posted, so one window has finished closing, with any question it asks,
    // before the next begins. The result is not read: a window that stays open does not stop the
    // loop.
    for (CView* view : AllViews())
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->SendMessage(WM_CLOSE);
}

void CMainFrame::OnCloseOtherWindows()
{
    // Views are compared, not documents, so a second window on the active document is closed too.
    // With no active view nothing matches and all of them are closed.
    CView* active = GetActiveChildView();
    for (CView* view : AllViews())
        if (view != active)
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->SendMessage(WM_CLOSE);
}

void CMainFrame::OnAlwaysFront()
{
    // The flag belongs to the single child frame. The cast gives null when no child is active or
    // it is of another class, and then nothing changes.
    if (auto* child = dynamic_cast<CChildFrame*>(MDIGetActive()))
        child->m_bAlwaysFront = child->m_bAlwaysFront != 0 ? 0 : 1;
}

void CMainFrame::OnUpdateAlwaysFront(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    auto* child = dynamic_cast<CChildFrame*>(MDIGetActive());
    cmdUI->SetCheck(child != nullptr && child->m_bAlwaysFront != 0 ? 1 : 0);
}

void CMainFrame::OnWindowManagement()
{
    CWindowManagerDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnNoAction() {}

void CMainFrame::OnUpdateWindowArrange(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(MDIGetActive() != nullptr);
}

// ---- display switches ----

void CMainFrame::OnDisplaySwitch(UINT id)
{
    // This one is a bit mask, not a 0/1 value. The plain flip below would turn a filter of 0x1003
    // into 0 and lose the other bits, so it is handled first.
    if (id == 33256) {
        int& filter = TheProgramSettings().search.filter;
        filter = KvFlipDrawingAidFilter(filter);
        return;
    }
    int* value = DisplaySwitchOf(id);
    if (value == nullptr)
        return;
    *value = *value != 0 ? 0 : 1;
    // Fetched after the flip: from here on *value is the new state, and leaving a case early does
    // not undo it.
    CView* view = GetActiveChildView();
    switch (id) {
    case 33016: {
        // Only a portrait page of a drawing or a format is refitted.
        CLentraxDoc* doc = DisplayDocOf(view);
        // A null doc also covers a missing view, so view can be used freely further down in this
        // case.
        if (doc == nullptr || (doc->m_nDocKind != 1 && doc->m_nDocKind != 3))
            break;
        const CPageInfo* page = doc->GetRefPageInfo(ViewPageNo(view));
        if (page == nullptr || !KvFitWidthRefits(page->paperKind))
            break;
        // Sent rather than posted, so the three commands run in this order and each is finished
        // before the next starts.
        view->SendMessage(WM_COMMAND, ID_VIEW_ERASE_MARKS);
        view->SendMessage(WM_COMMAND, ID_VIEW_FIT_PAGE);
        view->SendMessage(WM_COMMAND, ID_VIEW_PLACE_MARKS);
        break;
    }
    case 33079:
    case 33341:
        // Posted to the frame, so the redraw starts after this handler has returned.
        PostMessage(WM_COMMAND, ID_REDRAW_ALL);
        break;
    case 33093:
        // The selected entities are drawn again in their new colour.
        if (IsStyleApplyMode()) {
            if (CObList* selection = CPDFuncManager::GetSelectionList()) {
                for (POSITION pos = selection->GetHeadPosition(); pos != nullptr;)
                    view->SendMessage(VM_REDRAW_ENTITY, 0, reinterpret_cast<LPARAM>(selection->GetNext(pos)));
            }
        }
        break;
    case 33324:
        // Only switching off needs work here: a preview still open is closed. Switching on opens
        // nothing at this point.
        if (*value == 0)
            SendMessage(FM_CLOSEPAGEPREVIEW);
        break;
    case 33366:
        if (*value == 0)
            SendMessage(FM_CLOSESYMBOLPREVIEW);
        break;
    case 33732:
        PostMessage(WM_COMMAND, ID_REDRAW_ALL);
        PostMessage(WM_COMMAND, ID_SYMBOL_BAR_REFRESH);
        break;
    case 33314:
        // Written to the profile at once, which no other case here does; the rest only change the
        // settings object.
        AfxGetApp()->WriteProfileInt(L"CONCOM", L"COILBANTI", *value);
        PostMessage(WM_COMMAND, ID_REDRAW_ALL);
        break;
    default:
        break;
    }
}

void CMainFrame::OnUpdateDisplaySwitch(CCmdUI* cmdUI, UINT id)
{
    // Only these two switches have their menu text rebuilt with the shortcut.
    if (id == 33016 || id == 33290)
        UpdateMenuShortcutText(cmdUI);
    if (id == 33256) {
        // The check follows bit 0x1000 alone: 0x1003 is checked, 0x0003 is not.
        cmdUI->SetCheck((TheProgramSettings().search.filter & 0x1000) != 0 ? 1 : 0);
        return;
    }
    const int* value = DisplaySwitchOf(id);
    if (value == nullptr)
        return;
    // While penwidthDisable is on, compensation is greyed, but its check mark still shows its own
    // stored value.
    if (id == 33079)
        cmdUI->Enable(TheProgramSettings().disp.penwidthDisable == 0);
    cmdUI->SetCheck(*value != 0 ? 1 : 0);
}

void CMainFrame::OnRedrawAll()
{
    // Posted, so the frame does not wait for one view to redraw before asking the next.
    for (CView* view : AllViews())
        view->PostMessage(WM_COMMAND, ID_VIEW_REDRAW);
}

void CMainFrame::OnOriginMark()
{
    // The switch flips; the views repaint the mark from the setting, as
    // their painting draws it.
    int& mark = TheProgramSettings().grigin.markDisp;
    mark = mark != 0 ? 0 : 1;
    // FALSE leaves the background unerased; the repaint comes later through each view's own
    // painting.
    for (CView* view : AllViews())
        view->Invalidate(FALSE);
}

void CMainFrame::OnWarningsOn()
{
    KvSwitchWarningsOn(*AfxGetApp(), TheProgramSettings());
    CString text;
    text.LoadString(25694);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnForgetDialogPlaces()
{
    CString question;
    question.LoadString(25695);
    // Any answer other than Yes leaves the stored places untouched.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CLentraxApp* app = CLentraxApp::Get();
    if (app == nullptr)
        return;
    // The deletions are handed over as two callbacks, one for a whole section and one for a single
    // value, both going through the application object. The capture holds a plain pointer to it.
    KvForgetDialogPlaces([app](const CString& section) { return app->DeleteProfileKey(section); },
                         [app](const CString& section, const CString& value) {
                             return app->DeleteProfileValue(section, value);
                         },
                         KvPathCombine(KvProgramFolder(), L"parts.ini"));
}

void CMainFrame::OnSymbolBarCommand(UINT id)
{
    CWnd* bar = KvFrameBarLink().GetSymbolBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    // Two ids scroll the bar, and any other id that reaches this handler opens the settings
    // command. That command is sent to the bar's own window, not to the frame.
    if (id == 33264)
        bar->SendMessage(SM_SCROLL_BACK);
    else if (id == 33265)
        bar->SendMessage(SM_SCROLL_FORWARD);
    else
        bar->SendMessage(WM_COMMAND, ID_SYMBOL_BAR_SETTINGS);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* mmi)
{
    // The base class goes first, so the limits set below are the ones that remain.
    CShellFrame::OnGetMinMaxInfo(mmi);
    // A frame may stretch over two desktops' width.
    if (auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp()); app != nullptr && app->m_nScreenWidth > 0) {
        // A screen width of 1920 allows a frame 3840 wide and 3000 high. With a width of 0 the
        // limits left by the base class stay in force.
        mmi->ptMaxTrackSize.x = app->m_nScreenWidth * 2;
        mmi->ptMaxTrackSize.y = 3000;
    }
}
