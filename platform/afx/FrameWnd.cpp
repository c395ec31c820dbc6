/*
 * Runs a frame window from creation to its end and sits between the window system, the views, the
 * documents and the application. LoadFrame reads title, menu and shortcuts and calls Create, whose
 * WM_CREATE makes the view and lays out the client area; InitialUpdateFrame then picks the active
 * view and shows the frame. The active view is the hub afterwards: commands, focus, the title and
 * closing all start from it. Prompts pass through WM_SETMESSAGESTRING, which records the last id
 * for the menu and idle handlers. The frame deletes itself when its window is gone, so code that
 * may destroy it must not use its members afterwards.
 */
#include "platform/afx/FrameWnd.h"

#include "platform/afx/ControlBar.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Accel.h"
#include "platform/win/CmdUI.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

// CW_USEDEFAULT in the corner: the window system picks the place and size.
const CRect CFrameWnd::rectDefault(static_cast<int>(0x80000000), static_cast<int>(0x80000000), 0, 0);

// The search starts at the parent, so a frame is not its own parent frame. For a popup, GetParent
// gives the owner, so the search goes on from an owned window to the frame that owns it.
CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (auto* f = dynamic_cast<CFrameWnd*>(w))
            return f;
    }
    return nullptr;
}

// Climbs from frame to frame and keeps the last one found. A frame with no frame above it answers
// itself; a window that neither is nor has a frame answers null.
CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
    for (CFrameWnd* f = GetParentFrame(); f != nullptr; f = f->GetParentFrame())
        top = f;
    return top;
}

// Looks through the direct children first and only then goes deeper, so a near window wins over a
// deeper one with the same id. With bOnlyPerm a match counts only if it has a permanent object.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(c) == nID) {
            CWnd* w = bOnlyPerm ? CWnd::FromHandlePermanent(c) : CWnd::FromHandle(c);
            if (w != nullptr)
                return w;
        }
    }
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // FromHandle also gives an object for a window that has none of its own, so the search can
        // pass through it even when only permanent matches count.
        const CWnd* child = CWnd::FromHandle(c);
        if (CWnd* found = child != nullptr ? child->GetDescendantWindow(nID, bOnlyPerm) : nullptr)
            return found;
    }
    return nullptr;
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd()
{
    // The window system does not take a menu down with its window here.
    if (m_hMenuDefault != nullptr)
        ::DestroyMenu(m_hMenuDefault);
    if (m_hAccelTable != nullptr)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

// Fills in the default class only where the caller named none; LoadFrame passes null and depends
// on this.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = L"AfxFrameOrView";
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR menuName,
                       DWORD ex, CCreateContext* context)
{
    // A frame whose number has no MENU simply has no menu bar.
    HMENU menu = nullptr;
    // For a child window the menu argument of window creation is the control id, so a child frame
    // must not load a menu here.
    if (menuName != nullptr && (style & WS_CHILD) == 0)
        menu = ::LoadMenu(nullptr, menuName);
    // A title that LoadFrame has already taken from the resource string is kept.
    if (m_strTitle.IsEmpty() && name != nullptr)
        m_strTitle = name;
    // Only the left edge is tested: if it holds the default value, position and size are all left
    // to the window system, whatever the other edges say.
    const bool useDefault = rect.left == static_cast<int>(0x80000000);
    const int x = useDefault ? static_cast<int>(0x80000000) : rect.left;
    const int y = useDefault ? static_cast<int>(0x80000000) : rect.top;
    const int cx = useDefault ? static_cast<int>(0x80000000) : rect.right - rect.left;
    const int cy = useDefault ? static_cast<int>(0x80000000) : rect.bottom - rect.top;
    if (menu != nullptr) {
        if (m_hMenuDefault != nullptr)
            ::DestroyMenu(m_hMenuDefault);
        // Stored before the window is created, so that the destructor frees the menu if creation
        // fails. Once CreateEx has failed, no member may be touched.
        m_hMenuDefault = menu;
    }
    // A frame whose creation fails has deleted itself, menu and all.
    return CreateEx(ex, cls, name, style, x, y, cx, cy, parent != nullptr ? parent->GetSafeHwnd() : nullptr, menu,
                    context);
}

// One resource number serves for the title, the shortcuts, the menu and the help id. Of the string
// only the part before the first line break becomes the title: "Editor\nText" gives "Editor", and
// a string without a break is used whole.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    const int nl = full.Find(L'\n');
    m_strTitle = nl >= 0 ? full.Left(nl) : full;
    if (m_hAccelTable == nullptr)
        LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    return Create(nullptr, m_strTitle, style, rectDefault, parent, MAKEINTRESOURCE(nIDResource), 0, context);
}

// Answering -1 makes the window system give up the creation. The view is made before RecalcLayout,
// which needs the pane to be there to place it.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* context = lpcs != nullptr ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (!OnCreateClient(lpcs, context))
        return -1;
    RecalcLayout();
    return 0;
}

// A context without a view class is no error: the frame then starts without a pane.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    if (context != nullptr && context->m_pNewViewClass != nullptr)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

// Makes the view from its runtime class, so the class must support dynamic creation and derive
// from CWnd. Null means nothing was made or creation failed, and the caller has nothing to delete
// in either case.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT nID)
{
    if (context == nullptr || context->m_pNewViewClass == nullptr)
        return nullptr;
    CObject* obj = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(obj);
    if (view == nullptr) {
        delete obj;
        return nullptr;
    }
    // Only a first size; in the creation path RecalcLayout replaces it once the bars have taken
    // their share.
    CRect rc;
    GetClientRect(&rc);
    // A view whose creation fails has deleted itself (PostNcDestroy).
    if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, nID, context))
        return nullptr;
    return view;
}

// A frame must therefore be made with new, and its pointer is dead once its window has been
// destroyed.
void CFrameWnd::PostNcDestroy()
{
    // Frames belong to their window.
    delete this;
}

void CFrameWnd::OnDestroy()
{
    // Cleared first, so that nothing is routed to a view while the windows go down.
    m_pViewActive = nullptr;
    // A shared menu of a document template stays with its template.
    if (m_hMenuDefault != nullptr && (GetStyle() & WS_CHILD) == 0 && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    // The application's pointer is cleared because this object is about to delete itself. The quit
    // message is posted only while the loop runs.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The main window gone ends the message loop.
        if (app->IsRunning())
            ::PostQuitMessage(0);
    }
    CWnd::OnDestroy();
}

// The old view is told that it loses its place before the new one hears that it gains it, and both
// get the same pair of views. Setting the view that is already active does nothing, so no view is
// notified twice.
void CFrameWnd::SetActiveView(CView* next, BOOL bNotify)
{
    CView* previous = m_pViewActive;
    if (next == previous)
        return;
    m_pViewActive = nullptr;  // no routing to a view half switched
    if (bNotify && previous != nullptr)
        previous->OnActivateView(FALSE, next, previous);
    m_pViewActive = next;
    if (bNotify && next != nullptr)
        next->OnActivateView(TRUE, next, previous);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* v = GetActiveView();
    return v != nullptr ? v->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL bMakeVisible)
{
    if (GetActiveView() == nullptr) {
        // The first pane may sit inside a splitter that has the pane id itself.
        CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
        // Goes down through nested windows with the first pane's id until one is a view, or ends
        // with null when a level has none.
        while (pane != nullptr && dynamic_cast<CView*>(pane) == nullptr)
            pane = pane->GetDlgItem(AFX_IDW_PANE_FIRST);
        // No notice yet: the view hears of its activation further down, after its initial update,
        // and only if the frame is made visible.
        if (auto* view = dynamic_cast<CView*>(pane))
            SetActiveView(view, FALSE);
    }
    // Every view of the frame hears WM_INITIALUPDATE once.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        ActivateFrame();
        if (CView* v = GetActiveView())
            v->OnActivateView(TRUE, v, v);
    }
    if (doc != nullptr)
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// With the default of -1 a minimized frame is restored and another is simply shown; other values
// go to ShowWindow as they are.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && doc != nullptr ? static_cast<LPCTSTR>(doc->GetTitle()) : nullptr);
}

// Joins frame title, document name and window number. With title "Editor", document "notes.txt"
// and m_nWindow 2 the result is "Editor - notes.txt:2", or "notes.txt:2 - Editor" with
// FWS_PREFIXTITLE. An empty name leaves the frame title alone, and a number of 0 adds no suffix.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR docName)
{
    CString text;
    if (docName == nullptr || *docName == 0) {
        text = m_strTitle;
    } else {
        CString name = docName;
        if (m_nWindow > 0) {
            CString n;
            n.Format(L":%d", m_nWindow);
            name += n;
        }
        if ((GetStyle() & FWS_PREFIXTITLE) != 0)
            text = m_strTitle.IsEmpty() ? name : name + L" - " + m_strTitle;
        else
            text = m_strTitle.IsEmpty() ? name : m_strTitle + L" - " + name;
    }
    // The idle handler comes here again and again, so the caption is set only when it differs.
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // The pane fills the client area; bars, when there are any, take their
    // share first.
    if (m_hWnd == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    LayoutControlBars(rc);
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(&rc);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area; laying out for it would squeeze the pane and
    // bars to nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}


void CFrameWnd::OnSetFocus(CWnd* old)
{
    if (CView* v = GetActiveView())
        v->SetFocus();
    else
        CWnd::OnSetFocus(old);
}

// The main frame asks about and closes all documents; another frame asks only its own active
// document. A refusal returns before anything is closed.
void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        // The main frame closes every document first; a Cancel keeps it all.
        if (!app->SaveAllModified())
            return;
        // Closing the documents may destroy this frame and delete the object, so only the saved
        // handle is used from here on.
        const HWND self = m_hWnd;
        app->CloseAllDocuments(FALSE);
        if (::IsWindow(self))  // a single-document frame goes with its document
            ::DestroyWindow(self);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->CanCloseFrame(this))
        return;
    if (doc != nullptr) {
        // The document goes with its last frame.
        bool others = false;
        POSITION pos = doc->GetFirstViewPosition();
        while (pos != nullptr) {
            CView* v = doc->GetNextView(pos);
            // A view of the same document in a different frame keeps the document open. With two
            // frames on one document, closing the first destroys just that frame; closing the
            // second closes the document.
            if (v->GetParentFrame() != this)
                others = true;
        }
        if (!others) {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

// Uses the part before the line break: "Open a file\nOpen" gives "Open a file". An unknown id
// gives an empty text.
void CFrameWnd::GetMessageString(UINT nID, CString& out) const
{
    out.Empty();
    CString full;
    if (!full.LoadString(nID))
        return;
    const int nl = full.Find(L'\n');
    out = nl >= 0 ? full.Left(nl) : full;
}

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(AFX_IDW_STATUS_BAR); }

void CFrameWnd::SetMessageText(LPCTSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

// A text in l wins over the id in w; with both zero the bar is cleared. The answer is the id that
// was set before.
LRESULT CFrameWnd::OnSetMessageString(WPARAM w, LPARAM l)
{
    const UINT last = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(w);
    // A text set by the program stays until the next prompt.
    m_nIDTracking = static_cast<UINT>(w);
    CString text;
    if (l != 0)
        text = reinterpret_cast<LPCTSTR>(l);
    else if (w != 0)
        GetMessageString(static_cast<UINT>(w), text);
    m_strLastMessage = text;
    if (CWnd* bar = GetMessageBar())
        bar->SetWindowText(text);
    return last;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM w, LPARAM)
{
    // Bars and other windows of the frame update their items through the
    // frame that owns them.
    if ((GetStyle() & FWS_ADDTOTITLE) != 0)
        OnUpdateFrameTitle(TRUE);
    // The status bar comes back to the prompt it should show ("Ready").
    if (m_nIDTracking != m_nIDLastMessage && GetMessageBar() != nullptr)
        SetMessageText(m_nIDTracking);
    // Goes through the whole tree below the frame. Inner frames are not updated themselves, but
    // their children are, each with its nearest frame as the target, so a button follows the state
    // of the frame it belongs to.
    struct Walk {
        static void Down(HWND parent, WPARAM disable)
        {
            for (HWND c = ::GetWindow(parent, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
                CWnd* w = CWnd::FromHandlePermanent(c);
                if (w != nullptr && dynamic_cast<CFrameWnd*>(w) == nullptr) {
                    CFrameWnd* owner = w->GetParentFrame();
                    w->OnUpdateCmdUI(owner, static_cast<BOOL>(disable));
                }
                // An update handler may have destroyed the window, so the handle is checked before
                // going down into it.
                if (::IsWindow(c))
                    Down(c, disable);
            }
        }
    };
    Walk::Down(m_hWnd, w);
    UpdateFloatingBars(w);
    return 0;
}

// The order is active view, frame, application, and the first one that handles the command ends
// the search. A view can so override a command that the frame or the application also knows.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* v = GetActiveView(); v != nullptr && v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (!RoutesToApplication())
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A null asks for the frame's own menu again. The menu is set only when it changes.
void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    const HMENU menu = hMenuAlt != nullptr ? hMenuAlt : m_hMenuDefault;
    if (menu != nullptr && ::GetMenu(m_hWnd) != menu)
        ::SetMenu(m_hWnd, menu);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // The items of a popup follow their update handlers along the command
    // route each time it opens; the system menu keeps its own state.
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    KvUpdateMenuItems(this, pPopupMenu->GetSafeHmenu(), m_bAutoMenuEnable);
}

// ---- fly-by prompts, shortcut keys, bars from the View menu ----

LRESULT CFrameWnd::OnMenuSelect(WPARAM w, LPARAM l)
{
    const UINT item = LOWORD(w);
    const UINT flags = HIWORD(w);
    UINT prompt = 0;
    // Flags of 0xFFFF with no menu handle are how the window system reports that the menu has
    // closed. For an entry that opens a submenu the low word is a position and not a command, so
    // it gets no prompt.
    if (flags == 0xFFFF && l == 0)
        prompt = AFX_IDS_IDLEMESSAGE;  // the menu closed
    else if ((flags & (MF_SEPARATOR | MF_POPUP)) != 0)
        prompt = 0;
    else if (item < 0xF000 || item >= AFX_IDM_FIRST_MDICHILD)
        prompt = item;
    // A prompt of 0 is sent even when the last id was 0, because a text set directly by the
    // program also leaves 0 there, and that text has to be cleared.
    if (prompt != m_nIDLastMessage || prompt == 0)
        SetMessageText(prompt);
    m_nIDTracking = prompt;
    return 0;
}

void CFrameWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    // Bars made or shown while the frame was hidden take their places now.
    if (bShow && nStatus == 0)
        RecalcLayout();
    // A top-level frame that appears takes the keyboard, so its menu
    // mnemonics and shortcuts work before any click (no window manager
    // hands the focus over otherwise).
    if (!bShow || nStatus != 0 || (GetStyle() & WS_CHILD) != 0 || (GetExStyle() & WS_EX_TOOLWINDOW) != 0 || IsIconic())
        return;
    ::SetForegroundWindow(m_hWnd);
    // The focus is left alone if it is already on the frame or on a window inside it; otherwise
    // OnSetFocus hands it on to the active view.
    const HWND focus = ::GetFocus();
    if (focus == nullptr || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
        SetFocus();
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR name)
{
    if (m_hAccelTable != nullptr)
        return FALSE;  // one table per frame
    m_hAccelTable = ::LoadAccelerators(nullptr, name);
    return m_hAccelTable != nullptr;
}

// Answers TRUE whenever the key belongs to a command, even a disabled one, so the key is used up
// and does not reach the focused window as typing.
BOOL CFrameWnd::TranslateShortcut(HACCEL accel, const MSG* msg)
{
    const UINT cmd = ::KvAcceleratorCommand(accel, msg);
    if (cmd == 0)
        return FALSE;
    // State and command both go to the outermost frame, so a key pressed in an inner frame takes
    // the same route as the main menu.
    CFrameWnd* top = GetTopLevelFrame();
    if (top == nullptr)
        top = this;
    // A disabled command's key does nothing, as its grey menu item would.
    CCmdUI state;
    state.m_nID = cmd;
    state.DoUpdate(top, TRUE);
    // The 1 in the high word marks the command as coming from a shortcut; a menu sends 0.
    if (state.m_nEnabled != 0)
        top->SendMessage(WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return TRUE;
}

// Only keyboard messages are looked up in the table. A key that matches no shortcut goes on to the
// base class.
BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return CWnd::PreTranslateMessage(msg);
    if (HACCEL accel = GetDefaultAccelerator(); accel != nullptr && TranslateShortcut(accel, msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

// The command id is also the control id of the bar it switches. FALSE when there is no such bar
// lets the command travel on to other handlers.
BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (bar == nullptr)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    if (CControlBar* bar = GetControlBar(ui->m_nID)) {
        // Reads the same style bit that OnBarCheck flips, so the check mark and the next click
        // agree even while the frame is hidden.
        ui->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
        return;
    }
    ui->ContinueRouting();
}
