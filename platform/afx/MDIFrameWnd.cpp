/*
 * Implements the main frame of an MDI application together with the window procedure of its client
 * area. The frame's MDI methods mostly send WM_MDI... messages to the client, where MdiClientProc
 * hands them to free functions that activate, maximise, arrange and scroll the children. The
 * active child is kept per client in one shared map, and the frame asks for it through
 * MDIGetActive to route commands, choose shortcut keys and build its title. The last part
 * maintains the numbered window list, whose order OnInitMenuPopup and OnCommand must share.
 */
#include "platform/afx/MDIFrameWnd.h"

#include "platform/afx/Document.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/View.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/CmdUI.h"
#include "platform/win/MdiChildFrame.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <map>
#include <vector>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

// ---- the MDI client window: keeps the active child and arranges the children ----

namespace {

// Maps each client window to its active child; a client without an entry has none. The map is
// never deleted, so it can still be used by windows that go down during static destruction.
std::map<HWND, HWND>& ActiveChildren()
{
    static auto* m = new std::map<HWND, HWND>();
    return *m;
}

// Child frames in z-order, the top one first; minimised ones too when asked.
std::vector<HWND> Children(HWND client, bool withIconic)
{
    std::vector<HWND> out;
    for (HWND c = ::GetWindow(client, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::IsWindowVisible(c) && (withIconic || !::IsIconic(c)))
            out.push_back(c);
    return out;
}

// Checks the stored handle before giving it out: an entry whose window is gone or has moved to
// another parent is dropped, and the answer is null.
HWND Active(HWND client)
{
    auto it = ActiveChildren().find(client);
    if (it == ActiveChildren().end())
        return nullptr;
    if (!::IsWindow(it->second) || ::GetParent(it->second) != client) {
        ActiveChildren().erase(it);
        return nullptr;
    }
    return it->second;
}

CRect ClientArea(HWND client)
{
    CRect rc;
    ::GetClientRect(client, &rc);
    return rc;
}

// The client's bars reach over all its children: a child lying outside the
// client can be scrolled into sight. Positions count from the client's
// origin, so 0 is where the user is now.
void UpdateClientScroll(HWND client)
{
    // SetScrollInfo can size the client, and its WM_SIZE leads back here; the flag ends that
    // recursion.
    static bool busy = false;  // a bar coming or going sizes the client again
    if (busy || !::IsWindow(client))
        return;
    busy = true;
    const HWND a = Active(client);
    const bool maximized = a != nullptr && ::IsZoomed(a);
    // A bar that appears takes room from the client, which may make the other bar necessary, so
    // the second pass measures again.
    for (int pass = 0; pass < 2; ++pass) {
        CRect rc;
        ::GetClientRect(client, &rc);
        // The union starts from the client area itself, so the range always includes what is in
        // sight. A maximised child fills the client, which leaves nothing to scroll.
        CRect all = rc;
        if (!maximized)
            for (HWND c : Children(client, false)) {
                if (::IsIconic(c))
                    continue;
                CRect r;
                ::GetWindowRect(c, &r);
                ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.left));
                ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.right));
                all.UnionRect(&all, &r);
            }
        const int lo[2] = {all.left, all.top}, hi[2] = {all.right, all.bottom}, page[2] = {rc.Width(), rc.Height()};
        // SB_HORZ is 0 and SB_VERT is 1, so the bar number also picks the element of lo, hi and
        // page.
        for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
            // In a client 800 wide a child reaching from 700 to 1000 gives the range 0 to 999 with
            // page 800. When nothing lies outside, the range stays 0 to 0 and the bar goes away.
            if (lo[bar] < 0 || hi[bar] > page[bar]) {
                si.nMin = lo[bar];
                si.nMax = hi[bar] - 1;
                si.nPage = static_cast<UINT>(std::max(page[bar], 0));
            }
            ::SetScrollInfo(client, bar, &si, TRUE);
        }
    }
    busy = false;
}

// Moves the children by the distance the bar travels. The range is left as it is during the
// scroll; SB_ENDSCROLL measures it anew, so that the position is 0 again. After scrolling by 50, a
// child that was at 0 lies at -50, and the new range starts there.
void ScrollClient(HWND client, int bar, UINT code)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(client, bar, &si);
    // The last position that still shows a full page: for the range 0 to 999 and page 800 it is
    // 999 - 800 + 1 = 200. It never falls below nMin, which std::clamp needs.
    const int last = std::max(si.nMin, si.nMax - std::max<int>(static_cast<int>(si.nPage), 1) + 1);
    const int line = ::GetSystemMetrics(SM_CYCAPTION);
    int next = si.nPos;
    switch (code) {
    case SB_LINEUP: next -= line; break;
    case SB_LINEDOWN: next += line; break;
    case SB_PAGEUP: next -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: next += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position, while the message itself carries only 16 bits of
    // it.
    case SB_THUMBPOSITION: next = si.nTrackPos; break;
    case SB_TOP: next = si.nMin; break;
    case SB_BOTTOM: next = last; break;
    case SB_ENDSCROLL: UpdateClientScroll(client); return;
    default: return;
    }
    next = std::clamp(next, si.nMin, last);
    // The content moves against the bar: a step of +25 shifts the children by -25.
    const int by = next - si.nPos;
    if (by == 0)
        return;
    ::SetScrollPos(client, bar, next, TRUE);
    ::ScrollWindowEx(client, bar == SB_HORZ ? -by : 0, bar == SB_VERT ? -by : 0, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

// A maximised active child shows its buttons on the main frame's menu bar
// and its caption in the main title.
void SyncMaximizedChild(HWND client)
{
    const HWND frame = ::GetParent(client);
    const HWND a = Active(client);
    // Null takes the buttons away, so this has to be called after every change of the active child
    // or of its maximised state.
    kvwin::SetMenuBarChildButtons(frame, a != nullptr && ::IsZoomed(a) ? a : nullptr);
    UpdateClientScroll(client);
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(frame)))
        main->OnUpdateFrameTitle(TRUE);
}

// Leaves at most one child maximised by restoring the others first. It does not activate the
// child; CMDIChildWnd::ActivateFrame does that beforehand.
void Maximize(HWND client, HWND child)
{
    if (child == nullptr)
        return;
    for (HWND c : Children(client, true))
        if (c != child && ::IsZoomed(c))
            ::ShowWindow(c, SW_RESTORE);
    if (!::IsZoomed(child))
        ::ShowWindow(child, SW_SHOWMAXIMIZED);
    // The size is set even when the child was maximised already, because WM_SIZE uses this
    // function to fit it to a resized client.
    const CRect rc = ClientArea(client);
    ::SetWindowPos(child, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    SyncMaximizedChild(client);
}

// Makes child the active one, or none when it is null. The old frame hears of it first, then the
// new one; both get the old handle in wParam and the new one in lParam, and a frame tells from
// that which side it is on.
void Activate(HWND client, HWND child)
{
    const HWND old = Active(client);
    // A handle that is no window or belongs to another parent changes nothing.
    if (child != nullptr && (!::IsWindow(child) || ::GetParent(child) != client))
        return;
    if (old == child)
        return;
    // This has to be read now, since the messages below may change or destroy the old frame.
    const bool wasMaximized = old != nullptr && ::IsZoomed(old);
    // The record changes before any message goes out, so handlers that call MDIGetActive already
    // get the new child.
    if (child != nullptr)
        ActiveChildren()[client] = child;
    else
        ActiveChildren().erase(client);
    if (old != nullptr) {
        kvwin::RefreshMdiChildFrame(old);
        ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    // The old frame has just seen a null successor and put the main frame's menu back; what
    // remains is to clear the buttons and the title.
    if (child == nullptr) {
        SyncMaximizedChild(client);
        return;
    }
    ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A maximised child hands its state on, as the window system does.
    if (wasMaximized && ::IsWindow(old)) {
        ::ShowWindow(old, SW_RESTORE);
        Maximize(client, child);
    }
    kvwin::RefreshMdiChildFrame(child);
    ::SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    ::SendMessage(child, WM_CHILDACTIVATE, 0, 0);
    // The handlers called above may have destroyed the client.
    if (::IsWindow(client))
        SyncMaximizedChild(client);
}

int CaptionStep() { return ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME); }

void Cascade(HWND client)
{
    std::vector<HWND> kids = Children(client, false);
    for (HWND c : kids)
        if (::IsZoomed(c))
            ::ShowWindow(c, SW_RESTORE);
    const CRect rc = ClientArea(client);
    const int step = CaptionStep();
    // The same size and step as the default place in CMDIChildWnd::Create. With a client of 800 x
    // 600 the frames are 600 x 450, and neither side drops below 100 x 60.
    const int cx = std::max(rc.Width() * 3 / 4, 100);
    const int cy = std::max(rc.Height() * 3 / 4, 60);
    // The bottom of the z-order first, so the active frame ends in front.
    int i = 0;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it, ++i) {
        int offset = i * step;
        if (offset + cy > rc.Height() || offset + cx > rc.Width())
            offset = 0;
        ::SetWindowPos(*it, nullptr, offset, offset, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Horizontal tiling stacks full-width rows and vertical tiling sets full-height columns, with the
// top frame of the z-order at the top or on the left. MDITILE_VERTICAL is 0, so only the
// horizontal bit can be tested.
void Tile(HWND client, UINT how)
{
    std::vector<HWND> kids = Children(client, false);
    if (kids.empty())
        return;
    for (HWND c : kids)
        if (::IsZoomed(c))
            ::ShowWindow(c, SW_RESTORE);
    const CRect rc = ClientArea(client);
    const int n = static_cast<int>(kids.size());
    for (int i = 0; i < n; ++i) {
        if ((how & MDITILE_HORIZONTAL) != 0) {
            // Both edges are computed from the whole height, so rounding leaves no gap: a height
            // of 100 for three frames gives the edges 0, 33, 66 and 100, and the last row is 34
            // high.
            const int top = rc.Height() * i / n;
            const int bottom = rc.Height() * (i + 1) / n;
            ::SetWindowPos(kids[i], nullptr, 0, top, rc.Width(), bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            const int left = rc.Width() * i / n;
            const int right = rc.Width() * (i + 1) / n;
            ::SetWindowPos(kids[i], nullptr, left, 0, right - left, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

LRESULT MdiClientProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_MDIGETACTIVE: {
        const HWND a = Active(h);
        // lParam may point to a BOOL for the maximised state; MDIGetActive passes its own argument
        // through here, which may be null.
        if (l != 0)
            *reinterpret_cast<BOOL*>(l) = a != nullptr && ::IsZoomed(a) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDIACTIVATE:
        Activate(h, reinterpret_cast<HWND>(w));
        return 0;
    case WM_MDIMAXIMIZE:
        Maximize(h, reinterpret_cast<HWND>(w));
        return 0;
    case WM_MDIRESTORE:
        if (::IsWindow(reinterpret_cast<HWND>(w)))
            ::ShowWindow(reinterpret_cast<HWND>(w), SW_RESTORE);
        SyncMaximizedChild(h);
        return 0;
    // With A, B, C from top to bottom and A active, next activates B and sends A to the bottom (B,
    // C, A); previous brings up C (C, A, B). Minimised children take part, and with fewer than two
    // children nothing happens.
    case WM_MDINEXT: {
        std::vector<HWND> kids = Children(h, true);
        if (kids.size() < 2)
            return 0;
        // Has to be read before Activate changes the record.
        const HWND from = w != 0 ? reinterpret_cast<HWND>(w) : Active(h);
        if (l != 0) {
            Activate(h, kids.back());  // previous: the bottom one comes up
        } else {
            // next: the current one goes to the bottom
            Activate(h, kids[1]);
            if (::IsWindow(from))
                ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    // Arranging restores a maximised child: its buttons leave the menu bar.
    case WM_MDICASCADE:
        Cascade(h);
        SyncMaximizedChild(h);
        return TRUE;
    case WM_MDITILE:
        Tile(h, static_cast<UINT>(w));
        SyncMaximizedChild(h);
        return TRUE;
    case WM_MDICALCCHILDSCROLL:
        UpdateClientScroll(h);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollClient(h, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w));
        return 0;
    case WM_MDIICONARRANGE:
        return 0;
    case WM_MDISETMENU: {
        // The menu bar belongs to the frame, the client's parent.
        const HWND frame = ::GetParent(h);
        const HMENU previous = ::GetMenu(frame);
        // A null menu leaves the bar unchanged, and the call then only reports the current one.
        if (w != 0 && reinterpret_cast<HMENU>(w) != previous)
            ::SetMenu(frame, reinterpret_cast<HMENU>(w));
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDIDESTROY:
        ::DestroyWindow(reinterpret_cast<HWND>(w));
        return 0;
    case WM_SIZE:
        // A maximised child has to follow the new client size; otherwise only the scroll bars need
        // measuring.
        if (const HWND a = Active(h); a != nullptr && ::IsZoomed(a))
            Maximize(h, a);
        else
            UpdateClientScroll(h);
        return 0;
    case WM_NCDESTROY:
        // The last message of the window: the entry goes with it, so a later window given the same
        // handle does not inherit an active child.
        ActiveChildren().erase(h);
        break;
    default:
        break;
    }
    return ::DefWindowProc(h, msg, w, l);
}

void RegisterClientClass()
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MdiClientProc;
    // A system colour stands for a class brush when 1 is added to its number.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = KV_MDICLIENT_CLASS;
    AfxRegisterClass(&wc);
}

}  // namespace

// ---- the frame ----

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) { return CreateClient(lpcs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    RegisterClientClass();
    CRect rc;
    GetClientRect(&rc);
    // For a child window the menu argument carries its id. The pane id is how the frame's layout
    // finds the client. A null handle makes the creation of the client fail.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, KV_MDICLIENT_CLASS, nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, rc.Width(), rc.Height(), m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), nullptr);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    // The MDI client is the pane: the base lays it out.
    CFrameWnd::RecalcLayout(bNotify);
}

// Null when there is no client, no active child, or the active window is not a CMDIChildWnd. The
// maximised flag is cleared first, so it is defined in each of these cases.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized != nullptr)
        *pbMaximized = FALSE;
    if (m_hWndMDIClient == nullptr)
        return nullptr;
    const auto h = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                        reinterpret_cast<LPARAM>(pbMaximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
}

// A null window clears the active child.
void CMDIFrameWnd::MDIActivate(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
// The nonzero lParam selects the "previous" branch of WM_MDINEXT.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
void CMDIFrameWnd::MDICascade() { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void CMDIFrameWnd::MDICascade(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDITile() { ::SendMessage(m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0); }
void CMDIFrameWnd::MDITile(int nType) { ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0); }
void CMDIFrameWnd::MDIIconArrange() { ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    // An active child without a document gives null; the frame's own document is asked only when
    // no child is active.
    return child != nullptr ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

// With a maximised child the title is built from its caption, for example "App - [Drawing1:2]", so
// the child has to set its caption first. Otherwise the active document's name goes to
// UpdateFrameTitleForDocument, or null when there is none or bAddToTitle is FALSE.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = MDIGetActive(&maximized);
    if (bAddToTitle && child != nullptr && maximized) {
        // The window system puts a maximised child's caption in brackets
        // after the frame's own title.
        CString caption;
        child->GetWindowText(caption);
        const CString text = m_strTitle.IsEmpty() ? L"[" + caption + L"]" : m_strTitle + L" - [" + caption + L"]";
        CString current;
        GetWindowText(current);
        if (current != text)
            SetWindowText(text);
        return;
    }
    CDocument* doc = child != nullptr ? child->GetActiveDocument() : nullptr;
    CString name;
    if (doc != nullptr) {
        // The active frame's number when its document has several ("Drawing1:2").
        name = doc->GetTitle();
        // A document can only have come from child, so child is not null here.
        if (child->m_nWindow > 0) {
            CString n;
            n.Format(L":%d", child->m_nWindow);
            name += n;
        }
    }
    UpdateFrameTitleForDocument(bAddToTitle && doc != nullptr ? static_cast<LPCTSTR>(name) : nullptr);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+F4, Ctrl+F6 and Ctrl+Tab belong to the child frames.
    if (m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// The active child's table replaces the frame's own one rather than adding to it; the frame's
// table counts only when the child has none.
HACCEL CMDIFrameWnd::GetDefaultAccelerator()
{
    if (CMDIChildWnd* child = MDIGetActive())
        if (HACCEL keys = child->GetDefaultAccelerator())
            return keys;
    return m_hAccelTable;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The child tries its view, its document and itself but stops before the application. The base
    // call then asks this frame and the application, so the application is asked only once, and
    // last.
    if (CMDIChildWnd* child = MDIGetActive(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Opens a second frame on the active child's document through its template. A missing child,
// document or template ends the command quietly.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child != nullptr ? child->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc != nullptr ? doc->GetDocTemplate() : nullptr;
    if (tmpl == nullptr)
        return;
    if (CFrameWnd* frame = tmpl->CreateNewFrame(doc, child))
        tmpl->InitialUpdateFrame(frame, doc);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
    // FALSE tells the command routing that the id was not handled, so it goes on looking.
    default: return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

HMENU CMDIFrameWnd::MDISetMenu(HMENU hMenuFrame, HMENU hMenuWindow)
{
    // Child frames may call this while no client exists; null then stands for "no previous menu".
    if (m_hWndMDIClient == nullptr)
        return nullptr;
    return reinterpret_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuFrame),
                                                 reinterpret_cast<LPARAM>(hMenuWindow)));
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // The child chooses between hMenuAlt and its template's menu; only without a child does the
    // frame's own menu serve as the fallback.
    if (CMDIChildWnd* child = MDIGetActive())
        child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
    else
        MDISetMenu(hMenuAlt != nullptr ? hMenuAlt : m_hMenuDefault, nullptr);
}

// ---- the window list ----

namespace {
// The list shows this many frames, as the Window menu has always done.
constexpr int kWindowListMax = 9;

// Separators report id 0 and submenus report -1, which as a UINT lies above the range, so neither
// counts as a window command.
bool IsWindowCommand(UINT id) { return id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT; }
}  // namespace

// Gives the frames a lasting order, so a number in the menu keeps its frame when the z-order
// changes. With A, B, C known, closing B and opening D gives A, C, D. The result is stored for the
// next call, and closed frames drop out.
std::vector<HWND> CMDIFrameWnd::WindowListOrder()
{
    std::vector<HWND> now;
    if (m_hWndMDIClient != nullptr)
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)) != nullptr)
                now.push_back(h);
    // Known frames keep their places; new ones go to the end.
    std::vector<HWND> order;
    for (HWND h : m_windowList)
        if (std::find(now.begin(), now.end(), h) != now.end())
            order.push_back(h);
    for (HWND h : now)
        if (std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    m_windowList = order;
    return order;
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    // The base goes first, so the rows appended below are not among the items it goes over.
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    const HMENU menu = pPopupMenu->GetSafeHmenu();
    bool isWindowMenu = false;
    int count = ::GetMenuItemCount(menu);
    // The Window menu is recognised by its commands and not by its position, since each template
    // can bring its own menu.
    for (int i = 0; i < count && !isWindowMenu; ++i)
        isWindowMenu = IsWindowCommand(::GetMenuItemID(menu, i));
    if (!isWindowMenu)
        return;
    // The previous list, and the separator left at the end, go first.
    for (int i = count - 1; i >= 0; --i) {
        const UINT id = ::GetMenuItemID(menu, i);
        if (id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + kWindowListMax)
            ::DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // Id 0 marks a separator. Without this loop each opening of the menu would leave one more at
    // its end.
    for (count = ::GetMenuItemCount(menu); count > 0 && ::GetMenuItemID(menu, count - 1) == 0; --count)
        ::DeleteMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    const std::vector<HWND> order = WindowListOrder();
    if (order.empty())
        return;
    const CMDIChildWnd* active = MDIGetActive();
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    for (size_t i = 0; i < order.size() && i < static_cast<size_t>(kWindowListMax); ++i) {
        CString title;
        // WindowListOrder keeps only handles with a CMDIChildWnd behind them, so the lookup cannot
        // give null.
        CWnd::FromHandlePermanent(order[i])->GetWindowText(title);
        // A title's own ampersands are not mnemonics.
        title.Replace(L"&", L"&&");
        CString text;
        // The first frame, titled "R&D", becomes "&1 R&&D" and shows as "1 R&D" with the digit as
        // its key.
        text.Format(L"&%d %s", static_cast<int>(i + 1), title.GetString());
        const UINT id = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
        ::AppendMenu(menu, MF_STRING | (active != nullptr && active->GetSafeHwnd() == order[i] ? MF_CHECKED : 0), id,
                     text);
    }
}

// Handles the rows of the window list before normal routing. The id minus AFX_IDM_FIRST_MDICHILD
// is the index into the order that OnInitMenuPopup used, so the row "3" has offset 2.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // lParam is 0 for menu and shortcut commands; a control's notification carries its window
    // there and goes to the base.
    if (lParam == 0 && id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + kWindowListMax) {
        const std::vector<HWND> order = WindowListOrder();
        const size_t n = id - AFX_IDM_FIRST_MDICHILD;
        if (n < order.size()) {
            CWnd* child = CWnd::FromHandlePermanent(order[n]);
            // A minimised frame is restored first, since activation alone would leave it
            // minimised.
            if (::IsIconic(order[n]))
                MDIRestore(child);
            MDIActivate(child);
        }
        // An id of the list counts as handled even when no frame has that number any more.
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}
