/*
 * Turns a press and drag on a header item into a request to move a column. The press remembers the
 * item, the first move with the button down captures the mouse and records the column widths,
 * later moves find the boundary under the pointer and mark it, and the release hands source and
 * destination to the owner list through a member pointer. The header itself moves nothing.
 */
#include "uitools/HeaderCtrlEx.h"

#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "uitools/ListCtrlEx.h"

BEGIN_MESSAGE_MAP(CHeaderCtrlEx, CHeaderCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CHeaderCtrlEx::CHeaderCtrlEx() = default;

void CHeaderCtrlEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragEnable) {
        HDHITTESTINFO hit{};
        hit.pt = point;
        HitTest(&hit);
        // The exact match keeps a press on a divider, which resizes a column, from starting a
        // drag.
        if (hit.flags == HHT_ONHEADER && hit.iItem >= 0) {
            m_nSrcCol = hit.iItem;
            m_bPressed = TRUE;
        }
    }
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CHeaderCtrlEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragEnable) {
        CHeaderCtrl::OnMouseMove(nFlags, point);
        return;
    }
    // The button came up where the header did not see it, so the unfinished gesture is dropped.
    if ((nFlags & MK_LBUTTON) == 0) {
        if (m_bDragging && GetCapture() == this)
            ::ReleaseCapture();
        m_bPressed = FALSE;
        m_bDragging = FALSE;
        CHeaderCtrl::OnMouseMove(nFlags, point);
        return;
    }
    if (m_bPressed && !m_bDragging) {
        m_bDragging = TRUE;
        m_bPressed = FALSE;
        m_nDstCol = m_nSrcCol;
        SetCapture();
        m_nWidths = GetItemCount();
        m_pWidths = std::make_unique<int[]>(static_cast<size_t>(m_nWidths > 0 ? m_nWidths : 1));
        for (int i = 0; i < m_nWidths; ++i) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            GetItem(i, &item);
            m_pWidths[i] = item.cxy;
        }
        return;
    }
    if (!m_bDragging) {
        CHeaderCtrl::OnMouseMove(nFlags, point);
        return;
    }
    int col = 0;
    int left = 0;
    // With widths 50, 80 and 60, x = 70 gives column 1 and left 50; x = 200 lies past them all and
    // gives 3 and left 190.
    if (point.x > 0) {
        col = m_nWidths;
        int sum = 0;
        for (int i = 0; i < m_nWidths; ++i) {
            if (point.x >= sum && point.x < sum + m_pWidths[i]) {
                col = i;
                break;
            }
            sum += m_pWidths[i];
        }
    }
    for (int i = 0; i < col && i < m_nWidths; ++i)
        left += m_pWidths[i];
    if (col == m_nDstCol)
        return;
    m_nDstCol = col;
    InvalidateRect(&m_rcMark);
    CRect window;
    GetWindowRect(&window);
    const int h = window.Height();
    CClientDC dc(this);
    const POINT mark[3] = {{left, h}, {left - h / 4, h / 2}, {left + h / 4, h / 2}};
    dc.Polygon(mark, 3);
    // Slightly larger than the triangle, so that the next InvalidateRect wipes all of it.
    m_rcMark = CRect(left - h / 4 - 1, h - h / 2 - 1, left + h / 4 + 1, h + 1);
}

void CHeaderCtrlEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        m_bPressed = FALSE;
        CHeaderCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    CWaitCursor wait;
    m_bDragging = FALSE;
    m_pWidths.reset();
    m_nWidths = 0;
    ::ReleaseCapture();
    Invalidate();
    // Item 2 dropped at 2 or at 3 would stay where it is, so the owner is not called.
    if (m_nDstCol != m_nSrcCol && m_nDstCol != m_nSrcCol + 1 && m_pOwner != nullptr && m_pfnDropColumn != nullptr)
        (m_pOwner->*m_pfnDropColumn)(m_nSrcCol, m_nDstCol);
    // The press that started this drag is over: no header click follows it.
}
