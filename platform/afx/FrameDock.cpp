// CFrameWnd's control bars: dock bars on the sides, floating bars in small
// frames, the layout of the client area around them, and the bar state in
// the profile.
#include <algorithm>

#include "platform/afx/ControlBar.h"
#include "platform/afx/DockBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MiniDockFrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/win/WinApi.h"

namespace {
// Pairs a dock bar's child window id with the alignment flag of the side it stands on, so code
// here can go from either one to the other.
struct SideInfo {
    UINT id;
    DWORD align;
};
// The order the sides take their room in, and the order a bar docks by default.
constexpr SideInfo kSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// Answers 0 for an id that is none of the four sides. LoadBarState relies on that to tell a saved
// side from a floating entry or a single bar.
DWORD AlignOf(UINT dockBarId)
{
    for (const SideInfo& s : kSides)
        if (s.id == dockBarId)
            return s.align;
    return 0;
}

// Builds the profile section name: "Main" and "Bar3" give "Main-Bar3". SaveBarState and
// LoadBarState both go through it, so the names they use agree.
CString Section(LPCTSTR profile, LPCTSTR part)
{
    CString s;
    s.Format(L"%s-%s", profile, part);
    return s;
}
}  // namespace

// The list takes a bar once, however often it is docked or floated, and a null is ignored. It
// holds plain pointers and removing one deletes nothing, so a bar that goes away has to be taken
// out first.
void CFrameWnd::AddControlBar(CControlBar* bar)
{
    if (bar != nullptr && m_listControlBars.Find(bar) == nullptr)
        m_listControlBars.AddTail(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    if (POSITION pos = m_listControlBars.Find(bar))
        m_listControlBars.RemoveAt(pos);
}

// Finds a bar by its control id, which is also how the saved state names bars. Bars without a
// window are passed over, since they have no id to ask for; with duplicate ids the first in the
// list wins.
CControlBar* CFrameWnd::GetControlBar(UINT id)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the current entry and moves pos on, so the loop header has no step of
        // its own.
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    }
    return nullptr;
}

// Null means that this side has no dock bar, or that the frame has no window yet. The cast also
// turns away a child that carries the id but is some other kind of window.
CDockBar* CFrameWnd::GetDockBar(UINT id) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id))));
}

// May be called more than once: styles add up, and a side that already has its dock bar is
// skipped. Enabling the top first and then any side creates only the bottom, left and right bars
// the second time.
void CFrameWnd::EnableDocking(DWORD style)
{
    m_dwDockStyle |= style & CBRS_ALIGN_ANY;
    for (const SideInfo& s : kSides) {
        if ((style & s.align) == 0 || GetDockBar(s.id) != nullptr)
            continue;
        auto* dock = new CDockBar(FALSE);
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | s.align, s.id)) {
            delete dock;
            continue;
        }
    }
}

// With an id the bar goes to that side or nowhere. With id 0 the sides are tried in the order of
// kSides, and the first one that the bar allows and that has a dock bar is taken.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT id, LPCRECT rect)
{
    if (bar == nullptr)
        return;
    CDockBar* dock = nullptr;
    if (id != 0) {
        dock = GetDockBar(id);
    } else {
        for (const SideInfo& s : kSides) {
            if ((bar->m_dwDockStyle & s.align) != 0 && (dock = GetDockBar(s.id)) != nullptr)
                break;
        }
        // Reached when no side in m_dwDockStyle has a dock bar. A bar with no dock style at all
        // but CBRS_ALIGN_LEFT in its bar style still lands on the left this way.
        if (dock == nullptr) {
            // The side the bar's own style names.
            for (const SideInfo& s : kSides)
                if ((bar->GetBarStyle() & s.align) != 0 && (dock = GetDockBar(s.id)) != nullptr)
                    break;
        }
    }
    if (dock != nullptr)
        DockControlBar(bar, dock, rect);
}

// Moves a bar from wherever it is into the given dock bar. The order matters: leave the old dock
// bar, take the new side's style, change the parent, enter the new dock bar, and only then drop an
// emptied small frame.
void CFrameWnd::DockControlBar(CControlBar* bar, CDockBar* dock, LPCRECT rect)
{
    if (bar == nullptr || dock == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    bar->m_pDockSite = this;
    AddControlBar(bar);
    CMiniDockFrameWnd* oldFloat = nullptr;
    if (CDockBar* old = bar->m_pDockBar; old != nullptr && old != dock) {
        // The small frame is looked up now, while the old dock bar is still at hand, because it
        // may have to be destroyed at the end.
        if (old->m_bFloating)
            oldFloat = dynamic_cast<CMiniDockFrameWnd*>(old->GetParent());
        old->RemoveControlBar(bar);
    } else if (old == dock) {
        // Docking again on the same side takes the bar out first, so that it is placed afresh and
        // not entered beside its own earlier place.
        dock->RemoveControlBar(bar);
    }
    // The old side and the floating flag are cleared before the new side is added, or the bar
    // would carry two alignments. A bar that floated with the top flag and docks left ends with
    // CBRS_ALIGN_LEFT alone.
    DWORD style = bar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    style |= dock->GetBarStyle() & CBRS_ALIGN_ANY;
    bar->SetBarStyle(style);
    if (bar->GetParent() != dock)
        bar->SetParent(dock);
    dock->DockControlBar(bar, rect);
    // This has to come after SetParent: destroying a window destroys its children, so the bar
    // would go with the frame if it were still inside. The frame stays while other bars are left
    // in it.
    if (oldFloat != nullptr && oldFloat->m_wndDockBar.GetCount() == 0)
        oldFloat->DestroyWindow();
    RecalcLayout();
}

// Puts a bar into a small frame at point, in screen coordinates. A bar that already floats keeps
// its frame, which is only moved, and align is then not used; otherwise a new frame is made around
// it.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD align)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    bar->m_pDockSite = this;
    AddControlBar(bar);
    CMiniDockFrameWnd* frame = nullptr;
    if (bar->m_pDockBar != nullptr && bar->m_pDockBar->m_bFloating)
        frame = dynamic_cast<CMiniDockFrameWnd*>(bar->m_pDockBar->GetParent());
    if (frame == nullptr) {
        frame = new CMiniDockFrameWnd;
        if (!frame->Create(this, bar->GetBarStyle()))
            return;  // the frame deleted itself
        // The bar leaves its old dock bar only once the new frame exists, so a failed Create
        // leaves it docked where it was.
        if (CDockBar* old = bar->m_pDockBar)
            old->RemoveControlBar(bar);
        // The alignment kept beside CBRS_FLOATING comes from the caller. LoadBarState passes the
        // bar's present one, so the bar's orientation survives the move.
        DWORD style = bar->GetBarStyle() & ~CBRS_ALIGN_ANY;
        style |= CBRS_FLOATING | (align & CBRS_ALIGN_ANY);
        bar->SetBarStyle(style);
        bar->SetParent(&frame->m_wndDockBar);
        frame->m_wndDockBar.DockControlBar(bar, nullptr);
        CString caption;
        bar->GetWindowText(caption);
        frame->SetWindowText(caption);
    }
    bar->m_ptFloat = point;
    frame->RecalcLayout();
    // Only the corner is set here. The zero width and height are ignored because of SWP_NOSIZE.
    frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The small frame shows while its bar does.
    if ((bar->GetStyle() & WS_VISIBLE) != 0)
        frame->ShowWindow(SW_SHOWNOACTIVATE);
    else
        frame->ShowWindow(SW_HIDE);
    // The side that the bar left may now need less room, so the main frame lays itself out as
    // well.
    RecalcLayout();
}

// Shows or hides one bar and lays the frame out again, because a hidden bar gives its room back.
// The last parameter has no effect.
void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (bar->m_pDockBar != nullptr && bar->m_pDockBar->m_bFloating) {
        // The dock bar that holds a floating bar and its frame go with it.
        if (CWnd* frame = bar->m_pDockBar->GetParent()) {
            // Counted after the bar itself was shown or hidden. With two bars in one small frame,
            // hiding the first leaves one visible and the frame stays; hiding the second takes the
            // frame away.
            const bool any = bar->m_pDockBar->GetDockedVisibleCount() > 0;
            frame->ShowWindow(any ? SW_SHOWNOACTIVATE : SW_HIDE);
            if (any)
                static_cast<CFrameWnd*>(frame)->RecalcLayout();
        }
    }
    RecalcLayout();
}

// rc comes in as the whole client area and goes out as what is left for the pane. In a client area
// of 800 by 600, a status bar 20 high moves the bottom to 580, a top dock bar 28 high moves the
// top to 28, and a left one 40 wide then runs from 28 to 580. The pane gets 760 by 552.
void CFrameWnd::LayoutControlBars(CRect& rc)
{
    // Bars directly on the frame (a status bar, a bar that never docks)
    // take the outer edges; then the dock bars; the rest is the pane's.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        CWnd* w = CWnd::FromHandlePermanent(c);
        auto* bar = dynamic_cast<CControlBar*>(w);
        if (bar == nullptr) {
            // A plain status window (no control bar) keeps its height at the bottom.
            if (w != nullptr && ::GetDlgCtrlID(c) == AFX_IDW_STATUS_BAR && (w->GetStyle() & WS_VISIBLE) != 0) {
                // The rectangle is in screen coordinates, but only its height is used, which is
                // the same in both systems.
                CRect br;
                w->GetWindowRect(&br);
                const int h = br.Height();
                w->MoveWindow(rc.left, rc.bottom - h, rc.Width(), h);
                rc.bottom -= h;
            }
            continue;
        }
        // The bar's own style: while the frame is still hidden (bars made in
        // OnCreate before ShowWindow) its bars count as shown all the same.
        if (bar->IsDockBar() || (bar->GetStyle() & WS_VISIBLE) == 0)
            continue;
        // Each bar takes its share from what the bars before it left over, so the order of the
        // child windows decides which lies further out. A bar with no alignment is not moved and
        // takes no room.
        const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        if ((align & CBRS_ALIGN_BOTTOM) != 0) {
            const CSize s = bar->CalcFixedLayout(TRUE, TRUE);
            bar->MoveWindow(rc.left, rc.bottom - s.cy, rc.Width(), s.cy);
            rc.bottom -= s.cy;
        } else if ((align & CBRS_ALIGN_TOP) != 0) {
            const CSize s = bar->CalcFixedLayout(TRUE, TRUE);
            bar->MoveWindow(rc.left, rc.top, rc.Width(), s.cy);
            rc.top += s.cy;
        } else if ((align & CBRS_ALIGN_LEFT) != 0) {
            const CSize s = bar->CalcFixedLayout(TRUE, FALSE);
            bar->MoveWindow(rc.left, rc.top, s.cx, rc.Height());
            rc.left += s.cx;
        } else if ((align & CBRS_ALIGN_RIGHT) != 0) {
            const CSize s = bar->CalcFixedLayout(TRUE, FALSE);
            bar->MoveWindow(rc.right - s.cx, rc.top, s.cx, rc.Height());
            rc.right -= s.cx;
        }
    }
    // Top and bottom come first in kSides and get the full width that is left; left and right then
    // fit between them.
    for (const SideInfo& s : kSides) {
        CDockBar* dock = GetDockBar(s.id);
        if (dock == nullptr)
            continue;
        const bool horz = (s.align & CBRS_ORIENT_HORZ) != 0;
        // A horizontal side is laid out along the width and its thickness is the height that comes
        // back; a vertical side has the two exchanged.
        const CSize size = dock->Layout(horz ? rc.Width() : rc.Height());
        const int thick = horz ? size.cy : size.cx;
        switch (s.align) {
        case CBRS_ALIGN_TOP: dock->MoveWindow(rc.left, rc.top, rc.Width(), thick); rc.top += thick; break;
        case CBRS_ALIGN_BOTTOM:
            dock->MoveWindow(rc.left, rc.bottom - thick, rc.Width(), thick);
            rc.bottom -= thick;
            break;
        case CBRS_ALIGN_LEFT: dock->MoveWindow(rc.left, rc.top, thick, rc.Height()); rc.left += thick; break;
        default: dock->MoveWindow(rc.right - thick, rc.top, thick, rc.Height()); rc.right -= thick; break;
        }
        // The bars were placed for the length before the dock bar had its size.
        dock->Layout(horz ? rc.Width() : rc.Height());
    }
    // Bars may need more room than there is. With a height of 30, a status bar of 20 and a top
    // dock bar of 28, top is 28 and bottom 10; bottom is raised to 28, so the pane gets an empty
    // rectangle and not an inverted one.
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

// Goes by the list of bars and not by the tree of child windows, so bars in small frames are
// reached too. Hidden ones are skipped.
void CFrameWnd::UpdateFloatingBars(WPARAM disable)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != nullptr && bar->IsFloating() && bar->IsWindowVisible())
            bar->OnUpdateCmdUI(this, static_cast<BOOL>(disable));
    }
}

// ---- the bar state ----

void CFrameWnd::SaveBarState(LPCTSTR profile) const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || profile == nullptr)
        return;
    // Some hundred values: the profile is written once, at the end.
    CDeferredWrites batch;
    // One running number for all entries: the sides, then the small frames, then the single bars.
    // Sections are numbered without gaps, which both the clean-up below and LoadBarState count on.
    int n = 0;
    auto entry = [&](int i) {
        CString part;
        part.Format(L"Bar%d", i);
        return Section(profile, part);
    };
    auto writeDock = [&](const CDockBar* dock, UINT id) {
        const CString sec = entry(n++);
        // A null key deletes the whole section, so keys from a longer earlier list, such as a
        // "Bar#7" no longer needed, do not survive.
        app->WriteProfileString(sec, nullptr, nullptr);
        app->WriteProfileInt(sec, L"BarID", static_cast<int>(id));
        int count = 0;
        for (const CControlBar* b : dock->m_arrBars) {
            CString key;
            key.Format(L"Bar#%d", count++);
            // A null in m_arrBars is written as 0 and counted like a bar. LoadBarState turns it
            // back into a null for SetRows, which keeps the rows apart.
            app->WriteProfileInt(sec, key, b != nullptr ? b->GetDlgCtrlID() : 0);
        }
        app->WriteProfileInt(sec, L"Bars", count);
        if (dock->m_bFloating) {
            CRect wr;
            dock->GetParent()->GetWindowRect(&wr);
            app->WriteProfileInt(sec, L"XPos", wr.left);
            app->WriteProfileInt(sec, L"YPos", wr.top);
            app->WriteProfileInt(sec, L"Visible", dock->GetParent()->IsWindowVisible() ? 1 : 0);
        }
    };
    for (const SideInfo& s : kSides)
        if (const CDockBar* dock = GetDockBar(s.id))
            writeDock(dock, s.id);
    // Small frames are found through their bars. Only the bar at the front of its dock bar writes
    // the entry, so a frame with three bars is saved once.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        const auto* bar = static_cast<const CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->GetSafeHwnd() != nullptr && bar->m_pDockBar != nullptr && bar->m_pDockBar->m_bFloating
            && bar->m_pDockBar->m_arrBars.front() == bar)
            writeDock(bar->m_pDockBar, AFX_IDW_DOCKBAR_FLOAT);
    }
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        const auto* bar = static_cast<const CControlBar*>(m_listControlBars.GetNext(pos));
        // Id 0 could not be found again: LoadBarState drops entries whose BarID is not above 0.
        if (bar->GetSafeHwnd() == nullptr || bar->GetDlgCtrlID() == 0)
            continue;
        const CString sec = entry(n++);
        app->WriteProfileString(sec, nullptr, nullptr);
        app->WriteProfileInt(sec, L"BarID", bar->GetDlgCtrlID());
        // The bar's own style bit is saved, not IsWindowVisible, which would be false for every
        // bar while the frame itself is hidden.
        app->WriteProfileInt(sec, L"Visible", (bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
        app->WriteProfileInt(sec, L"Horz", (bar->GetBarStyle() & CBRS_ORIENT_HORZ) != 0 ? 1 : 0);
        app->WriteProfileInt(sec, L"Floating", bar->IsFloating() ? 1 : 0);
        app->WriteProfileInt(sec, L"MRUWidth", bar->m_nMRUWidth);
        app->WriteProfileInt(sec, L"Docking", static_cast<int>(bar->m_dwDockStyle));
        if (bar->IsFloating()) {
            CRect wr;
            bar->m_pDockBar->GetParent()->GetWindowRect(&wr);
            app->WriteProfileInt(sec, L"XPos", wr.left);
            app->WriteProfileInt(sec, L"YPos", wr.top);
        } else if (bar->m_pDockBar != nullptr) {
            app->WriteProfileInt(sec, L"MRUDockID", bar->m_pDockBar->GetDlgCtrlID());
        }
        bar->SaveBarExtra(sec);
    }
    // Entries of an earlier, longer state would confuse a reader of the count.
    for (int i = n;; ++i) {
        // Clears upwards from the first unused number to the first section without a BarID. If
        // nine entries were saved before and six now, Bar6 to Bar8 are cleared and Bar9 ends the
        // loop.
        const CString sec = entry(i);
        if (static_cast<int>(app->GetProfileInt(sec, L"BarID", -1)) == -1)
            break;
        app->WriteProfileString(sec, nullptr, nullptr);
    }
    const CString summary = Section(profile, L"Summary");
    app->WriteProfileInt(summary, L"Bars", n);
    app->WriteProfileInt(summary, L"ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
    app->WriteProfileInt(summary, L"ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

// Brings existing bars back to their saved places; it creates none, so the bars and the dock bars
// must be made before the call. Sides come first, then small frames, then each bar's width, extra
// data and visibility.
void CFrameWnd::LoadBarState(LPCTSTR profile)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || profile == nullptr)
        return;
    const CString summary = Section(profile, L"Summary");
    // Without a saved state the count is 0, no entries are read and the bars stay as they are.
    const int n = static_cast<int>(app->GetProfileInt(summary, L"Bars", 0));
    struct Entry {
        CString sec;
        UINT id;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < n; ++i) {
        CString part;
        part.Format(L"Bar%d", i);
        const CString sec = Section(profile, part);
        const int id = static_cast<int>(app->GetProfileInt(sec, L"BarID", 0));
        if (id > 0)
            entries.push_back({sec, static_cast<UINT>(id)});
    }
    // Reads the ids of one dock bar in saved order, zeros included. The limit of 1000 keeps a
    // damaged count from running on.
    auto barsOf = [&](const Entry& e) {
        std::vector<UINT> ids;
        const int count = static_cast<int>(app->GetProfileInt(e.sec, L"Bars", 0));
        for (int k = 0; k < count && k < 1000; ++k) {
            CString key;
            key.Format(L"Bar#%d", k);
            ids.push_back(app->GetProfileInt(e.sec, key, 0));
        }
        return ids;
    };
    // Sides first: their bars in saved order, rows as saved. Each bar is
    // brought to its side, then the side takes the saved rows as they are:
    // placing them one by one beside the others would go by where the bars
    // stand now, before the layout, and shuffle rows and order.
    for (const Entry& e : entries) {
        CDockBar* dock = AlignOf(e.id) != 0 ? GetDockBar(e.id) : nullptr;
        if (dock == nullptr)
            continue;
        std::vector<CControlBar*> rows;
        for (UINT id : barsOf(e)) {
            // Id 0 is a row break and is kept as a null; an id whose bar no longer exists is
            // dropped. A saved 5, 0, 7 with bar 7 gone gives bar 5 and a null.
            CControlBar* bar = id != 0 ? GetControlBar(id) : nullptr;
            if (id != 0 && bar == nullptr)
                continue;
            if (bar != nullptr && bar->m_pDockBar != dock)
                DockControlBar(bar, dock, nullptr);
            rows.push_back(bar);
        }
        dock->SetRows(rows);
    }
    for (const Entry& e : entries) {
        if (e.id != AFX_IDW_DOCKBAR_FLOAT)
            continue;
        const CPoint at(static_cast<int>(app->GetProfileInt(e.sec, L"XPos", 0)),
                        static_cast<int>(app->GetProfileInt(e.sec, L"YPos", 0)));
        for (UINT id : barsOf(e))
            if (CControlBar* bar = id != 0 ? GetControlBar(id) : nullptr)
                FloatControlBar(bar, at, bar->GetBarStyle() & CBRS_ALIGN_ANY);
    }
    // Bars come last, when they already stand in their docks or small frames, so that
    // ShowControlBar also shows or hides the small frame around a floating one.
    for (const Entry& e : entries) {
        if (e.id >= AFX_IDW_DOCKBAR_TOP && e.id <= AFX_IDW_DOCKBAR_FLOAT)
            continue;
        CControlBar* bar = GetControlBar(e.id);
        if (bar == nullptr)
            continue;
        // The present width is the default, so a missing value changes nothing. A missing
        // "Visible" counts as shown.
        bar->m_nMRUWidth = static_cast<int>(app->GetProfileInt(e.sec, L"MRUWidth", bar->m_nMRUWidth));
        bar->LoadBarExtra(e.sec);
        const BOOL visible = app->GetProfileInt(e.sec, L"Visible", 1) != 0;
        ShowControlBar(bar, visible, FALSE);
    }
    RecalcLayout();
}
