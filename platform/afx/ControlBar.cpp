/*
 * Gives the bars of a frame their common behaviour: creation, docking links, default sizes,
 * gripper, idle updates and moving by mouse. CreateBarWindow enters the bar with its frame, and
 * m_pDockSite and m_pDockBar then point to the frame and to the dock bar that holds it. Both of
 * those know the bar too, so it must be taken out of them before it goes. A drag runs from
 * OnLButtonDown to OnLButtonUp, which asks the frame to dock or float the bar.
 */
#include "platform/afx/ControlBar.h"

#include <cstdlib>

#include "platform/afx/DockBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MiniDockFrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {
// How far a press must move before it moves the bar.
constexpr int kDragThreshold = 4;
// How close to a side of the frame's client area a bar must be dropped to dock there.
constexpr int kDockBand = 24;
constexpr int kGripper = 8;
}  // namespace

CControlBar::CControlBar() = default;

// Does its work when OnDestroy has not run; OnDestroy clears both pointers, so nothing is removed
// twice.
CControlBar::~CControlBar()
{
    if (m_pDockSite != nullptr)
        m_pDockSite->RemoveControlBar(this);
    if (m_pDockBar != nullptr)
        m_pDockBar->RemoveControlBar(this);
}

BOOL CControlBar::CreateBarWindow(LPCTSTR cls, DWORD style, CWnd* parent, UINT id, const RECT& rect)
{
    // One style word carries two sets of flags: the CBRS_ALL bits stay with the bar and the rest
    // go to the window. WS_VISIBLE | CBRS_TOP leaves 0x2800 here and gives the window WS_VISIBLE |
    // WS_CHILD.
    m_dwStyle = style & CBRS_ALL;
    const DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD;
    if (!CWnd::CreateEx(0, cls, L"", windowStyle, rect, parent, id))
        return FALSE;
    // Commands and notifications of the bar go to its frame wherever it docks.
    SetOwner(parent);
    // Dock bars are control bars themselves, but they are not entered as bars to be docked.
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent); frame != nullptr && !IsDockBar()) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
    return TRUE;
}

void CControlBar::PostNcDestroy()
{
    // Needs a bar made with new; nothing may touch the object after this.
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::OnDestroy()
{
    if (m_pDockBar != nullptr) {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::SetBarStyle(DWORD style)
{
    if (m_dwStyle == style)
        return;
    // Only a repaint follows; the layout is not worked out again here.
    m_dwStyle = style & CBRS_ALL;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CControlBar::EnableDocking(DWORD style)
{
    // Keeps just the permitted sides and the multi-float flag. With 0, a docked bar cannot be
    // dragged.
    m_dwDockStyle = style & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    if (m_pDockSite == nullptr)
        m_pDockSite = dynamic_cast<CFrameWnd*>(GetOwner());
}

BOOL CControlBar::IsFloating() const
{
    // The dock bar that holds the bar decides; the style bit counts only while there is none.
    return m_pDockBar != nullptr ? m_pDockBar->m_bFloating : (m_dwStyle & CBRS_FLOATING) != 0;
}

BOOL CControlBar::IsVisible() const
{
    // Looks at the bar's own style bit, so a shown bar in a hidden frame still counts as visible,
    // unlike with IsWindowVisible.
    if (m_hWnd == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return FALSE;
    return TRUE;
}

BOOL CControlBar::IsHorzDocked() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }

CFrameWnd* CControlBar::GetDockingFrame() const
{
    // For a floating bar this is the small frame around it, not the frame it docks in.
    if (m_pDockBar != nullptr && m_pDockBar->m_bFloating)
        return m_pDockBar->GetParentFrame();
    return m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
}

void CControlBar::SetBorders(int l, int t, int r, int b)
{
    m_cxLeftBorder = l;
    m_cyTopBorder = t;
    m_cxRightBorder = r;
    m_cyBottomBorder = b;
}

CSize CControlBar::GripperSize() const
{
    if ((m_dwStyle & CBRS_GRIPPER) == 0 || IsFloating())
        return CSize(0, 0);
    return IsHorzDocked() ? CSize(kGripper, 0) : CSize(0, kGripper);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Borders only, 12 by 4 with the default values; a bar with content has to override this.
    CSize size(m_cxLeftBorder + m_cxRightBorder, m_cyTopBorder + m_cyBottomBorder);
    return bStretch ? StretchedOverParent(size, bHorz) : size;
}

CSize CControlBar::StretchedOverParent(CSize size, BOOL horz) const
{
    CRect parent;
    if (CWnd* p = GetParent())
        p->GetClientRect(&parent);
    // Only ever enlarges: a bar wider than its parent keeps its width.
    if (horz)
        size.cx = std::max<int>(size.cx, parent.Width());
    else
        size.cy = std::max<int>(size.cy, parent.Height());
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(void* target, BOOL disable)
{
    // A floating bar's window belongs to its small frame; the update still
    // goes through the frame it docks in.
    CFrameWnd* frame = m_pDockSite != nullptr ? m_pDockSite : static_cast<CFrameWnd*>(target);
    OnUpdateCmdUI(frame, disable);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM w, LPARAM)
{
    // The cast to void* picks the overload that puts the dock site in place of a small floating
    // frame. The message's first parameter is the disable flag.
    if (IsWindowVisible())
        OnUpdateCmdUI(static_cast<void*>(GetDockingFrame()), static_cast<BOOL>(w));
    return 0;
}

void CControlBar::DrawGripper(CDC* dc, const CRect& rect)
{
    const CSize g = GripperSize();
    if (g.cx == 0 && g.cy == 0)
        return;
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Two ridges of 3 pixels, at offsets 2 and 5, fill the gripper's 8 pixels up to its edge.
    if (g.cx != 0) {
        dc->Draw3dRect(rect.left + 2, rect.top + 2, 3, rect.Height() - 4, light, shadow);
        dc->Draw3dRect(rect.left + 5, rect.top + 2, 3, rect.Height() - 4, light, shadow);
    } else {
        dc->Draw3dRect(rect.left + 2, rect.top + 2, rect.Width() - 4, 3, light, shadow);
        dc->Draw3dRect(rect.left + 2, rect.top + 5, rect.Width() - 4, 3, light, shadow);
    }
}

void CControlBar::EraseBackground(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
}

void CControlBar::OnLButtonDown(UINT, CPoint point)
{
    // Only bars that may dock or float move.
    if (m_pDockSite == nullptr || m_pDockBar == nullptr)
        return;
    if (m_dwDockStyle == 0 && !IsFloating())
        return;
    // The start is kept in screen coordinates to be comparable with the release point. Capture
    // brings the release here even when the mouse has left the bar.
    m_bTracking = TRUE;
    m_ptTrackStart = point;
    ClientToScreen(&m_ptTrackStart);
    SetCapture();
}

void CControlBar::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    // Capture may have passed to another window meanwhile, and that one must keep it.
    if (GetCapture() == this)
        ::ReleaseCapture();
    CPoint pt = point;
    ClientToScreen(&pt);
    // A move of 3 pixels both ways is still a click; 4 in either direction moves the bar.
    if (std::abs(pt.x - m_ptTrackStart.x) < kDragThreshold && std::abs(pt.y - m_ptTrackStart.y) < kDragThreshold)
        return;
    CFrameWnd* frame = m_pDockSite;
    if (frame == nullptr)
        return;
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    CRect bar;
    GetWindowRect(&bar);
    // Shifts the bar by the distance dragged, so it keeps its place under the mouse: left edge
    // 100, pressed at 110 and released at 160, gives 150.
    bar.OffsetRect(pt.x - m_ptTrackStart.x, pt.y - m_ptTrackStart.y);
    struct Side {
        DWORD align;
        UINT id;
        bool near;
    };
    const Side sides[] = {
        {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, std::abs(pt.y - client.top) < kDockBand},
        {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, std::abs(pt.y - client.bottom) < kDockBand},
        {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, std::abs(pt.x - client.left) < kDockBand},
        {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, std::abs(pt.x - client.right) < kDockBand},
    };
    // The first match wins, so a drop in the top left corner docks at the top if that is allowed.
    // A side that the dock style forbids, or that has no dock bar, is passed over; with none left
    // the bar floats.
    for (const Side& s : sides) {
        if (s.near && (m_dwDockStyle & s.align) != 0 && frame->GetDockBar(s.id) != nullptr) {
            frame->DockControlBar(this, s.id, &bar);
            return;
        }
    }
    frame->FloatControlBar(this, bar.TopLeft());
}
