/*
 * Lets the user drag a vertical divider between two panes. A press captures the mouse and draws an
 * outline on the parent, moves redraw it, and the release erases it, places the bar within its
 * limits, resizes both panes and notifies the parent. SetPanes supplies the panes and derives the
 * limits from them; before that the limits are the parent's client edges. m_rcBar is kept in
 * screen coordinates, the limits and m_rcLastDrag in the parent's client coordinates, hence the
 * conversions in every drag step.
 */
#include "uitools/SplitterBar.h"

#include "platform/core/ResourceTable.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/WinApi.h"

#include "resources/ids/uitools_lists.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterBar, CWnd)

BEGIN_MESSAGE_MAP(CSplitterBar, CWnd)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_CREATE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSplitterBar::CSplitterBar() = default;

BOOL CSplitterBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", style, rect, parent, id);
}

int CSplitterBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    GetWindowRect(&m_rcBar);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // null: the top
    if (CWnd* parent = GetParent()) {
        CRect client;
        parent->GetClientRect(&client);
        m_nMinLeft = client.left;
        m_nMaxLeft = client.right;
    }
    return 0;
}

void CSplitterBar::SetPanes(CWnd* left, CWnd* right)
{
    m_pLeft = left;
    m_pRight = right;
    CWnd* parent = GetParent();
    // The pointers are stored even when this returns early; MovePanes does nothing while one of
    // them is null.
    if (m_pLeft == nullptr || m_pRight == nullptr || parent == nullptr)
        return;
    const int f = ::GetSystemMetrics(SM_CYFRAME);
    CRect l;
    m_pLeft->GetWindowRect(&l);
    parent->ScreenToClient(&l);
    // Centres the bar on the left pane's right edge: with f = 4 and an edge at 200 it spans 198 to
    // 202.
    CRect bar(l.right - f / 2, l.top, l.right + f / 2, l.bottom);
    MoveWindow(&bar, TRUE);
    MovePanes();
    CRect r;
    m_pRight->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    // The limits come from the outer edges, which MovePanes leaves in place. For panes spanning 0
    // to 600, a bar 4 wide and f = 4, the bar's left edge may lie between 4 and 592.
    m_nMinLeft = l.left + f;
    m_nMaxLeft = r.right - bar.Width() - f;
}

void CSplitterBar::MovePanes()
{
    CWnd* parent = GetParent();
    if (m_pLeft == nullptr || m_pRight == nullptr || parent == nullptr)
        return;
    const int b = ::GetSystemMetrics(SM_CYBORDER);
    CRect bar;
    GetWindowRect(&bar);
    parent->ScreenToClient(&bar);
    CRect l;
    m_pLeft->GetWindowRect(&l);
    parent->ScreenToClient(&l);
    // Both panes reach under the bar by one border width: with b = 1 and a bar from 198 to 202,
    // the left pane ends at 199 and the right one starts at 201.
    l.right = bar.left + b;
    m_pLeft->MoveWindow(&l, TRUE);
    CRect r;
    m_pRight->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    r.left = bar.right - b;
    m_pRight->MoveWindow(&r, TRUE);
    parent->Invalidate(TRUE);
}

BOOL CSplitterBar::IsCursorOverSplitter(const CPoint& screenPoint) const
{
    return m_rcBar.PtInRect(screenPoint) ? TRUE : FALSE;
}

void CSplitterBar::DrawDraggingBar(CPoint clientPoint, DRAGFLAG flag)
{
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    ClientToScreen(&clientPoint);
    m_rcWork = m_rcBar;
    // The outline has the size and height of m_rcBar with its left edge at the pointer; vertical
    // mouse movement has no effect.
    m_rcWork.OffsetRect(clientPoint.x - m_rcBar.left, 0);
    parent->ScreenToClient(&m_rcWork);
    const CSize size(m_rcWork.Width(), m_rcWork.Height());
    CDC* dc = parent->GetDC();
    if (dc == nullptr)
        return;
    // The first frame has no predecessor to erase, so no last rectangle is passed.
    if (flag == DRAG_START)
        dc->DrawDragRect(&m_rcWork, size, nullptr, size);
    else if (flag == DRAG_END)
        // The drop only erases the last frame: drawing a new one here would
        // leave an XOR frame on the screen after the bar has moved.
        dc->DrawDragRect(&m_rcWork, CSize(0, 0), &m_rcLastDrag, size);
    else
        dc->DrawDragRect(&m_rcWork, size, &m_rcLastDrag, size);
    parent->ReleaseDC(dc);
    // Remembered so that the next call can erase this frame by drawing it again.
    m_rcLastDrag = m_rcWork;
}

void CSplitterBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The bar may have been moved since it was created: test where it is now.
    CRect now;
    GetWindowRect(&now);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!now.PtInRect(screen)) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // With the capture, moves and the release still arrive once the pointer leaves the narrow bar.
    SetCapture();
    m_bDragging = TRUE;
    // The outline and the drop take their size and vertical place from this rectangle.
    m_rcBar = now;
    DrawDraggingBar(point, DRAG_START);
}

void CSplitterBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd* parent = GetParent();
    if (m_bDragging && (nFlags & MK_LBUTTON) != 0 && parent != nullptr) {
        CPoint p = point;
        ClientToScreen(&p);
        parent->ScreenToClient(&p);
        // Beyond the limits nothing is drawn, so the outline stays at its last accepted place.
        if (p.x > m_nMinLeft && p.x < m_nMaxLeft)
            DrawDraggingBar(point, DRAG_MOVE);
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CSplitterBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd* parent = GetParent();
    if (m_bDragging && parent != nullptr) {
        // The outline is erased before the bar and panes move beneath it.
        DrawDraggingBar(point, DRAG_END);
        CPoint minScreen(m_nMinLeft, 0);
        CPoint maxScreen(m_nMaxLeft, 0);
        parent->ClientToScreen(&minScreen);
        parent->ClientToScreen(&maxScreen);
        CPoint p = point;
        ClientToScreen(&p);
        // Clamps in screen coordinates: with limits of 104 and 692, a release at 750 puts the bar
        // at 692.
        const int left = std::min(maxScreen.x, std::max(p.x, minScreen.x));
        CRect bar(left, m_rcBar.top, left + m_rcBar.Width(), m_rcBar.bottom);
        parent->ScreenToClient(&bar);
        MoveWindow(&bar, TRUE);
        ValidateRect(nullptr);
        GetWindowRect(&m_rcBar);
        ::ReleaseCapture();
        // Cleared before the parent is notified, so IsDragging is already FALSE in its handler and
        // the panes have their new sizes.
        m_bDragging = FALSE;
        MovePanes();
        parent->SendMessage(kDropped, 0, 0);
    }
    CWnd::OnLButtonUp(nFlags, point);
}

BOOL CSplitterBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    const DWORD pos = ::GetMessagePos();
    // The casts to short keep the sign of coordinates on monitors left of or above the primary
    // one: 0xFFF6 becomes -10.
    const CPoint p(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    CRect now;
    GetWindowRect(&now);
    if (now.PtInRect(p)) {
        HCURSOR cursor = KvLoadResourceCursor(KvModuleHandle(L"Uitools"), MAKEINTRESOURCE(IDC_UITOOLS_SPLITBAR));
        if (cursor != nullptr) {
            ::SetCursor(cursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CSplitterBar::OnNcHitTest(CPoint)
{
    // Reporting every point as client area makes presses arrive as WM_LBUTTONDOWN, which starts
    // the drag.
    return HTCLIENT;
}

void CSplitterBar::OnPaint()
{
    // Draws nothing, but must validate the window, or WM_PAINT would keep coming.
    ValidateRect(nullptr);
}
