/*
 * Implements a child frame that lives in the MDI client of a main frame and does most of its
 * window work by messages. MDIActivate, MDIMaximize and the like go to the parent window, whose
 * procedure records the active child and sends WM_MDIACTIVATE back to the frames concerned;
 * OnMDIActivate then swaps the main menu, tells the view and refreshes the main title. LoadFrame
 * sets title, menu and shortcut keys before Create makes the window hidden, and ActivateFrame
 * shows it later.
 */
#include "platform/afx/MDIChildWnd.h"

#include "platform/afx/CreateContext.h"
#include "platform/afx/Document.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CHILDACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Child frames overlap inside the client; without WS_CLIPSIBLINGS one could paint over another
    // that lies in front of it.
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR cls, LPCTSTR name, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    if (parent == nullptr) {
        CWinApp* app = AfxGetApp();
        parent = app != nullptr ? dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    }
    if (parent == nullptr || parent->m_hWndMDIClient == nullptr)
        return FALSE;
    // A title LoadFrame has already taken from the resource stays; name only fills an empty one.
    if (m_strTitle.IsEmpty() && name != nullptr)
        m_strTitle = name;
    CRect client;
    ::GetClientRect(parent->m_hWndMDIClient, &client);
    int x = rect.left, y = rect.top, cx = 0, cy = 0;
    // This value is CW_USEDEFAULT, the mark for "no place given"; any other left edge means the
    // rectangle is used as it stands.
    if (rect.left != static_cast<int>(0x80000000)) {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    } else {
        // The window system's default place: one caption below the last frame.
        int n = 0;
        for (HWND c = ::GetWindow(parent->m_hWndMDIClient, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
            ++n;
        const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
        cx = std::max(client.Width() * 3 / 4, 100);
        cy = std::max(client.Height() * 3 / 4, 60);
        x = y = n * step;
        // With a client of 800 x 600 and a step of 30 the frame is 600 x 450. Two existing
        // children put it at 60,60; six would give 180 + 450 = 630 > 600, so it goes back to 0,0.
        if (y + cy > client.Height() || x + cx > client.Width())
            x = y = 0;
    }
    // Made hidden; ActivateFrame shows and activates it.
    if (!CreateEx(0, cls, name, (style | WS_CHILD) & ~WS_VISIBLE, x, y, cx, cy, parent->m_hWndMDIClient, nullptr,
                  context))
        return FALSE;
    parent->NoteNewChildFrame(m_hWnd);
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    // Only the first part of the string is the title; a string without a line feed is used whole.
    const int nl = full.Find(L'\n');
    m_strTitle = nl >= 0 ? full.Left(nl) : full;
    if (context != nullptr)
        if (auto* t = dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate)) {
            m_hMenuShared = t->m_hMenuShared;
            m_hAccelShared = t->m_hAccelTable;
        }
    // The frame loads a table of its own only when the template gave none and none was loaded
    // before.
    if (m_hAccelShared == nullptr && m_hAccelTable == nullptr)
        LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // A parent that is null or not an MDI frame arrives as null, and Create then falls back on the
    // application's main window.
    return Create(nullptr, m_strTitle, style, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent), context);
}

HACCEL CMDIChildWnd::GetDefaultAccelerator()
{
    return m_hAccelShared != nullptr ? m_hAccelShared : m_hAccelTable;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The direct parent is the MDI client, so the main frame is two levels up. The result is null
    // when that window is not a CMDIFrameWnd, and callers have to check it.
    const HWND client = ::GetParent(m_hWnd);
    return client != nullptr ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(client))) : nullptr;
}

void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    const bool wasVisible = IsWindowVisible() != FALSE;
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    // Maximising goes through the MDI client, which hands the state on.
    const bool maximize = nCmdShow == SW_SHOWMAXIMIZED;
    // The frame must be visible before the client deals with it, because the client's list of
    // children leaves hidden windows out.
    ShowWindow(maximize ? SW_SHOW : nCmdShow);
    MDIActivate();
    if (maximize)
        MDIMaximize();
    if (!wasVisible)
        if (CMDIFrameWnd* main = GetMDIFrame())
            main->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The main title shows this caption while the frame is maximised: it
    // follows once the caption is set.
    struct MainAfter {
        CMDIChildWnd* self;
        BOOL add;
        // Being a destructor, this runs on both ways out of the method, after SetWindowText, so
        // the main frame reads the new caption.
        ~MainAfter()
        {
            if (CMDIFrameWnd* main = self->GetMDIFrame())
                main->OnUpdateFrameTitle(add);
        }
    } mainAfter{this, bAddToTitle};
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CDocument* doc = GetActiveDocument();
    CString text = m_strTitle;
    // The second frame of "Drawing1" with m_nWindow 2 reads "Drawing1:2"; a frame without a
    // document keeps m_strTitle.
    if (bAddToTitle && doc != nullptr) {
        text = doc->GetTitle();
        if (m_nWindow > 0) {
            CString n;
            n.Format(L":%d", m_nWindow);
            text += n;
        }
    }
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

// On a switch from A to B, A is called with B as successor and does nothing, then B sets its menu.
// When the last frame goes there is no successor, and the main frame's menu returns. An active
// frame with neither hMenuAlt nor a shared menu leaves the bar alone.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd* pActiveWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* main = GetMDIFrame();
    if (main == nullptr)
        return;
    if (bActive) {
        const HMENU menu = hMenuAlt != nullptr ? hMenuAlt : m_hMenuShared;
        if (menu != nullptr)
            main->MDISetMenu(menu, nullptr);
    } else if (pActiveWnd == nullptr) {
        // No child frame takes over: the main frame's own menu comes back.
        main->MDISetMenu(main->m_hMenuDefault, nullptr);
    }
    // A deactivated frame with a successor leaves the menu to it.
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    CView* view = GetActiveView();
    if (view != nullptr)
        view->OnActivateView(bActivate, bActivate ? view : nullptr, bActivate ? nullptr : view);
    if (bActivate)
        if (CMDIFrameWnd* main = GetMDIFrame())
            main->OnUpdateFrameTitle(TRUE);
}

int CMDIChildWnd::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message)
{
    const int result = CFrameWnd::OnMouseActivate(desktop, hitTest, message);
    MDIActivate();
    return result;
}

void CMDIChildWnd::OnChildActivate() { Default(); }

// This must come before the base call, while the window still exists: the client can then send it
// the deactivation messages and pass its maximised state to the successor. With no other visible
// frame next stays null, which clears the active child.
void CMDIChildWnd::OnDestroy()
{
    // The next frame in z-order takes over when the active one goes.
    const HWND client = ::GetParent(m_hWnd);
    if (client != nullptr && reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == m_hWnd) {
        HWND next = nullptr;
        for (HWND c = ::GetWindow(client, GW_CHILD); c != nullptr && next == nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
            if (c != m_hWnd && ::IsWindowVisible(c))
                next = c;
        ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(next), 0);
    }
    CFrameWnd::OnDestroy();
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Activation comes before the press is handled, so the handlers already find this frame
    // active. The test saves a message when it is active anyway.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        CMDIFrameWnd* main = GetMDIFrame();
        if (main != nullptr && main->MDIGetActive() != this)
            MDIActivate();
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
