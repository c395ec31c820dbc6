/*
 * Scrolls a view over a document larger than its window. SetScrollSizes stores the document's size
 * and UpdateBars turns it into scroll bars, again after each resize. Bar messages go through
 * OnScroll and the wheel through OnMouseWheel; both end in OnScrollBy, which limits the move, and
 * ScrollToPosition, which shifts the picture. The shared state is m_ptScroll, the document point
 * at the client's top left corner in pixels, and OnPrepareDC makes it the drawing origin.
 */
#include "platform/afx/ScrollView.h"

#include "platform/afx/FrameWnd.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE total, const SIZE& page, const SIZE& line)
{
    m_nMapMode = nMapMode;
    m_totalLog = total;
    m_totalDev = total;  // MM_TEXT: one logical unit is one pixel
    m_pageDev = page;
    m_lineDev = line;
    // Zero asks for a default, a tenth of the next larger size: a total of 1000 gives a page of
    // 100 and a line of 10. Pages must be settled before lines.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists the sizes are just kept; the bars are set when OnSize comes.
    if (m_hWnd != nullptr) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& mode, SIZE& total, SIZE& page, SIZE& line) const
{
    mode = m_nMapMode;
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

// The furthest position: a total of 1000 in a client of 400 gives 600, and a document that fits
// gives 0. Without a window the client counts as empty, so the limit is the whole size.
CSize CScrollView::ScrollLimit() const
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rc);
    return CSize(std::max(0, m_totalDev.cx - rc.Width()), std::max(0, m_totalDev.cy - rc.Height()));
}

void CScrollView::UpdateBars()
{
    // Showing a bar changes the client size and so sends WM_SIZE back here.
    if (m_hWnd == nullptr || m_bInsideUpdate)
        return;
    m_bInsideUpdate = TRUE;
    // The client as large as it would be without bars, then smaller by each
    // bar that the other one makes necessary.
    CRect rc;
    GetClientRect(&rc);
    const DWORD style = GetStyle();
    CSize room(rc.Width() + ((style & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0),
               rc.Height() + ((style & WS_HSCROLL) != 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    // One bar can force the other. With bars 17 pixels wide, room of 400 by 300 and a document of
    // 390 by 500, the vertical bar is needed first; it leaves 383, less than 390, so the
    // horizontal one is needed too.
    bool needH = m_totalDev.cx > room.cx;
    bool needV = m_totalDev.cy > room.cy;
    if (needH && !needV)
        needV = m_totalDev.cy > room.cy - GetSystemMetrics(SM_CYHSCROLL);
    if (needV && !needH)
        needH = m_totalDev.cx > room.cx - GetSystemMetrics(SM_CXVSCROLL);
    const CSize client(room.cx - (needV ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                       room.cy - (needH ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    const CPoint limit(std::max(0, m_totalDev.cx - client.cx), std::max(0, m_totalDev.cy - client.cy));
    const CPoint old = m_ptScroll;
    m_ptScroll.x = std::clamp(m_ptScroll.x, 0, limit.x);
    m_ptScroll.y = std::clamp(m_ptScroll.y, 0, limit.y);
    const int extent[2] = {m_totalDev.cx, m_totalDev.cy};
    const int page[2] = {client.cx, client.cy};
    const bool need[2] = {needH, needV};
    const int pos[2] = {m_ptScroll.x, m_ptScroll.y};
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // An empty range makes the system hide the bar.
        si.nMax = need[bar] ? extent[bar] - 1 : 0;
        si.nPage = need[bar] ? static_cast<UINT>(std::max(page[bar], 0)) : 0;
        si.nPos = pos[bar];
        CWnd::SetScrollInfo(bar, &si, TRUE);
    }
    m_bInsideUpdate = FALSE;
    // A larger window leaves less to scroll: the picture moves with the position.
    if (m_ptScroll != old)
        Invalidate(TRUE);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Ctrl and Shift with the wheel are the program's (zooming and the like).
    if ((nFlags & (MK_SHIFT | MK_CONTROL)) != 0)
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    const DWORD style = GetStyle();
    // The wheel moves the vertical bar when there is one, else the horizontal. With neither, FALSE
    // reports the turn as not handled.
    const bool vert = (style & WS_VSCROLL) != 0;
    if (!vert && (style & WS_HSCROLL) == 0)
        return FALSE;
    // This value stands if the system gives no setting.
    UINT lines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int page = vert ? m_pageDev.cy : m_pageDev.cx;
    const int line = vert ? m_lineDev.cy : m_lineDev.cx;
    int by;
    if (lines == 0xFFFFFFFFu) {  // WHEEL_PAGESCROLL: a page per notch
        by = zDelta > 0 ? -page : page;
    } else {
        // Notches of WHEEL_DELTA, each the system's number of lines, at most a page.
        const long long steps = -static_cast<long long>(zDelta) * static_cast<long long>(lines) / WHEEL_DELTA;
        by = static_cast<int>(std::clamp<long long>(steps * line, -page, page));
    }
    if (by == 0)
        return FALSE;
    return OnScrollBy(vert ? CSize(0, by) : CSize(by, 0), TRUE);
}

// The position is limited first, and an unchanged one does nothing. m_ptScroll is set before
// ScrollWindow so that the uncovered strip is painted from the new origin. Going from y 100 to 130
// moves the pixels by -30.
void CScrollView::ScrollToPosition(POINT pt)
{
    const CSize limit = ScrollLimit();
    const CPoint next(std::clamp(static_cast<int>(pt.x), 0, limit.cx), std::clamp(static_cast<int>(pt.y), 0, limit.cy));
    const CPoint old = m_ptScroll;
    if (next == old)
        return;
    m_ptScroll = next;
    if (m_hWnd == nullptr)
        return;
    CWnd::SetScrollPos(SB_HORZ, next.x, TRUE);
    CWnd::SetScrollPos(SB_VERT, next.y, TRUE);
    ScrollWindow(old.x - next.x, old.y - next.y);
}

// Moves the stored position and the bar, but not the picture; ScrollToPosition does that as well.
// Answers the position before the call.
int CScrollView::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const int previous = nBar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
    CPoint p = m_ptScroll;
    (nBar == SB_HORZ ? p.x : p.y) = nPos;
    const CSize limit = ScrollLimit();
    m_ptScroll = CPoint(std::clamp(p.x, 0, limit.cx), std::clamp(p.y, 0, limit.cy));
    if (m_hWnd != nullptr)
        CWnd::SetScrollPos(nBar, nBar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y, bRedraw);
    return previous;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC != nullptr && pInfo == nullptr) {
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(-m_ptScroll.x, -m_ptScroll.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr || m_hWnd == nullptr)
        return;
    CRect client, frameRect;
    GetClientRect(&client);
    frame->GetWindowRect(&frameRect);
    // The frame changes by what the client lacks: a document 800 wide in a client of 500 adds 300
    // to the frame's width. With bShrinkOnly a positive difference becomes 0.
    CSize grow(m_totalDev.cx - client.Width(), m_totalDev.cy - client.Height());
    if (bShrinkOnly) {
        grow.cx = std::min<LONG>(grow.cx, 0);
        grow.cy = std::min<LONG>(grow.cy, 0);
    }
    frame->SetWindowPos(nullptr, 0, 0, frameRect.Width() + grow.cx, frameRect.Height() + grow.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

BOOL CScrollView::OnScroll(UINT code, UINT, BOOL bDoScroll)
{
    // The thumb's position comes from the bar's 32-bit track position.
    auto delta = [this](int bar, UINT c, int current) -> int {
        const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
        const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
        switch (c) {
        case SB_TOP: return -current;
        // More than enough to reach the end; OnScrollBy cuts it back to the limit.
        case SB_BOTTOM: return INT_MAX / 2;
        case SB_LINEUP: return -line;
        case SB_LINEDOWN: return line;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            CWnd::GetScrollInfo(bar, &si, SIF_TRACKPOS);
            // The bar gives an absolute position, while OnScrollBy takes a distance.
            return si.nTrackPos - current;
        }
        default: return 0;
        }
    };
    // One code for each direction: the horizontal in the low byte, the vertical in the next, 0xFF
    // for no move. OnHScroll with SB_LINEDOWN thus passes 0xFF01.
    const UINT h = code & 0xFF;
    const UINT v = (code >> 8) & 0xFF;
    CSize by(h != 0xFF ? delta(SB_HORZ, h, m_ptScroll.x) : 0, v != 0xFF ? delta(SB_VERT, v, m_ptScroll.y) : 0);
    return OnScrollBy(by, bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize by, BOOL bDoScroll)
{
    const CSize limit = ScrollLimit();
    // Added in 64 bits, so a large distance cannot overflow before it is limited.
    const long long x = static_cast<long long>(m_ptScroll.x) + by.cx;
    const long long y = static_cast<long long>(m_ptScroll.y) + by.cy;
    const CPoint next(static_cast<int>(std::clamp<long long>(x, 0, limit.cx)),
                      static_cast<int>(std::clamp<long long>(y, 0, limit.cy)));
    if (next == m_ptScroll)
        return FALSE;
    // Without bDoScroll the answer tells whether the position would change, and nothing moves.
    if (bDoScroll)
        ScrollToPosition(next);
    return TRUE;
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(MAKEWORD(static_cast<BYTE>(code), 0xFF), pos); }

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(MAKEWORD(0xFF, static_cast<BYTE>(code)), pos); }
