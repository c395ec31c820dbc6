// The view's window on its page: the fits, the zoom to a rectangle with its
// scroll arithmetic, the previous-window stack and the conversions between
// client pixels, scrolled pixels and world coordinates.

#include "view/LentraxView.h"

#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>

namespace {

int PaperCodeOf(const CDataContainer* page)
{
    return page != nullptr ? page->m_PageInfo.paperKind : 0;
}

// NaN is the one value unequal to itself and gives 0. Others are clamped before the cast, which is
// undefined outside the int range: 1e12 gives 2147483647, and -12.9 gives -12.
int TruncateForScroll(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(v, -2147483647.0, 2147483647.0));
}

} // namespace

KvPageTransform CLentraxView::Transform() const
{
    KvPageTransform t;
    // The transform points at the view's own m_wofp and copies the rest, so it must not outlive
    // the view, and it sees later changes to the window but not to the paper height or origin.
    t.wofp = &m_wofp;
    t.paperHeight = m_paperHeight;
    t.userOrigin = m_userOrigin;
    if (m_bPreview && !m_bNoPreviewCentring)
        t.previewOffset = m_ptPreviewOffset;
    return t;
}

// ---- fits ----

void CLentraxView::InitPageWindow(CDataContainer* page, BOOL repaintNow)
{
    CRect client;
    GetClientRect(&client);
    if (!m_bPreview && GetSafeHwnd() != nullptr) {
        // The page area is twice the paper each way, so whatever this fit
        // shows leaves room to scroll both ways and both bars stand. Fit in
        // the client they leave, or the paper runs past the window's edges
        // by the width of a bar once they come.
        const DWORD style = GetStyle();
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
        // A bar already standing is outside the client rectangle, so just the missing ones are
        // taken off.
        if ((style & WS_VSCROLL) == 0)
            client.right -= barWidth;
        if ((style & WS_HSCROLL) == 0)
            client.bottom -= barHeight;
        // Keeps at least one pixel each way in a tiny window, so the fit does not get an empty or
        // negative size.
        client.right = std::max(client.right, client.left + 1);
        client.bottom = std::max(client.bottom, client.top + 1);
    }
    const int code = PaperCodeOf(page);
    const KvPageArea area = KvFitPageArea(code, client.Width(), client.Height());
    m_wofp = area.wofp;
    m_userOrigin = area.userOrigin;
    m_paperWidth = area.paperWidth;
    m_paperHeight = area.paperHeight;
    // The stored windows belong to the earlier fit, so the stack starts again from empty.
    m_nPrevWindowCount = 0;

    int paper[2] = {0, 0};
    GetPaperSize(code, paper);
    const double w = paper[0];
    const double h = paper[1];
    const CProgramSettings& settings = TheProgramSettings();
    if (m_bPreview) {
        const CDoubleRect whole(0.0, 0.0, w, h);
        ZoomToWorldRect(&whole, FALSE, TRUE);
    } else {
        m_sizeScroll = CSize(static_cast<int>(m_wofp.cx), static_cast<int>(m_wofp.cy));
        SetScrollSizes(MM_TEXT, m_sizeScroll);
        const double ratio = static_cast<double>(m_wofp.cx) / m_wofp.cy;
        if (settings.disp.fitWidth != 0 && (code == 0 || code == 2)) {
            // The strip hangs from the top edge of the paper and has the shape of the page area.
            // With w 420, h 297 and a ratio of 1.5 it is 280 high, from y 17 to 297, and x runs
            // from 0 to 430.
            const CDoubleRect strip(0.0, h - w / ratio, w + 10.0, h);
            ZoomToWorldRect(&strip, FALSE, repaintNow);
        } else if (ViewHost().GetPendingWindowRect().IsRectEmpty()) {
            const CDoubleRect whole(0.0, 0.0, w, h);
            ZoomToWorldRect(&whole, FALSE, repaintNow);
        }
    }
    CDoubleRect& kept = TheViewState().keptZoomArea;
    if (settings.disp.keepZoomArea != 0 && !kept.IsRectEmpty()) {
        // The kept area is copied and emptied before the zoom, so it serves for one fit.
        const CDoubleRect area2 = kept;
        kept.SetRectEmpty();
        ZoomToWorldRect(&area2, FALSE, repaintNow);
    }
}

void CLentraxView::SetPageWindow(CDataContainer* page)
{
    SetPaperWindow(PaperCodeOf(page));
}

// Sets the window to the whole paper without touching the scroll bars or asking for a repaint.
void CLentraxView::SetPaperWindow(int paperKind)
{
    CRect client;
    GetClientRect(&client);
    const KvPageArea area = KvFitWholePaper(paperKind, client.Width(), client.Height());
    m_wofp = area.wofp;
    m_userOrigin = area.userOrigin;
    m_paperWidth = area.paperWidth;
    m_paperHeight = area.paperHeight;
    m_nPrevWindowCount = 0;
}

void CLentraxView::SetFigureWindow(CDataContainer* page)
{
    CRect client;
    GetClientRect(&client);
    CDoubleRect figure;
    // A value of exactly -1 marks a symbol page without a figure. The fit then gets a null
    // rectangle, as it does with no page.
    const bool hasFigure = page != nullptr && page->m_SymHeader.symbolValues[2] != -1.0;
    if (hasFigure) {
        const double* v = page->m_SymHeader.symbolValues;
        figure = CDoubleRect(v[2], v[3], v[4], v[5]);
    }
    const KvPageArea area = KvFitFigure(hasFigure ? &figure : nullptr, client.Width(), client.Height());
    m_wofp = area.wofp;
    m_userOrigin = area.userOrigin;
    m_paperWidth = area.paperWidth;
    m_paperHeight = area.paperHeight;
    m_nPrevWindowCount = 0;
}

// ---- zoom ----

void CLentraxView::ApplyScrollLayout(double x, double y)
{
    // m_sizeScroll goes in as the starting size, so callers must set it for the new window first.
    // The size, position and offset that come back are then used together.
    CSize total = m_sizeScroll;
    CPoint position;
    CPoint offset;
    ComputeScrollLayout(total, m_paperWidth, m_paperHeight, x, y, m_wofp.right - m_wofp.left,
                        m_wofp.top - m_wofp.bottom, position, offset);
    m_sizeScroll = total;
    m_wofp.sx = offset.x;
    m_wofp.sy = offset.y;
    // A page step is 80 percent of the view and a line step 20 percent: a vx of 1000 gives 800 and
    // 200.
    const CSize pageSize(TruncateForScroll(0.8 * m_wofp.vx), TruncateForScroll(0.8 * m_wofp.vy));
    const CSize lineSize(TruncateForScroll(0.2 * m_wofp.vx), TruncateForScroll(0.2 * m_wofp.vy));
    SetScrollSizes(MM_TEXT, m_sizeScroll, pageSize, lineSize);
    // The positions are set after the sizes, because a scroll position is limited to the range in
    // force.
    SetScrollPos(SB_HORZ, position.x, TRUE);
    SetScrollPos(SB_VERT, position.y, TRUE);
}

int CLentraxView::ZoomToWorldRect(CDoubleRect rect, BOOL testOnly, BOOL repaintNow, BOOL anchorWanted,
                                  const CDoublePoint* anchor)
{
    return ZoomToWorldRect(&rect, testOnly, repaintNow, anchorWanted, anchor);
}

// Returns 1 when the rectangle can be shown. With testOnly nothing in the view changes, though a
// refused rectangle still beeps.
int CLentraxView::ZoomToWorldRect(const CDoubleRect* rect, BOOL testOnly, BOOL repaintNow, BOOL anchorWanted,
                                  const CDoublePoint* anchor)
{
    if (rect == nullptr)
        return 0;
    KvZoomWindow window;
    if (!KvZoomWindowFor(*rect, m_wofp, m_userOrigin, m_paperHeight, window)) {
        MessageBeep(0xFFFFFFFF);
        return 0;
    }
    if (testOnly)
        return 1;

    // Where the window stands now, to come back to it.
    const CPoint scroll = GetScrollOrigin();
    const CDoublePoint now = KvDeviceToWorld(Transform(), scroll.x, scroll.y);
    // The top left corner is stored as distances from the left and top of the page area, the form
    // ZoomPrevious hands to ApplyScrollLayout. With a paper height of 594, an origin y of 100 and
    // a corner at y 194, oy is 300.
    m_wofp.ox = now.x + m_userOrigin.x;
    m_wofp.oy = m_paperHeight - (now.y + m_userOrigin.y);
    // The window is pushed before its extents change. The result is not checked, so a full stack
    // does not stop the zoom.
    PushWindow();

    // left and bottom are zero, so right and top are the width and height. GetVisibleWorldRect
    // relies on this.
    m_wofp.left = 0.0;
    m_wofp.bottom = 0.0;
    m_wofp.right = window.width;
    m_wofp.top = window.height;
    m_sizeScroll = KvScrollSizeFor(m_paperWidth, m_paperHeight, window.width, window.height, m_wofp);
    ApplyScrollLayout(window.left, window.upper);

    if (anchorWanted && anchor != nullptr && GetSafeHwnd() != nullptr) {
        const CPoint anchorClient = ScrolledToClient(WorldToDevice(*anchor));
        POINT cursor{};
        GetCursorPos(&cursor);
        ::ScreenToClient(GetSafeHwnd(), &cursor);
        const CPoint at = GetScrollOrigin();
        // Scrolls until the anchor lies under the pointer: with the anchor at client x 500, the
        // pointer at 420 and the origin at 1000, the new position is 1080.
        SetScrollPos(SB_HORZ, at.x + anchorClient.x - cursor.x, TRUE);
        SetScrollPos(SB_VERT, at.y + anchorClient.y - cursor.y, TRUE);
    }

    m_bSkipNextMove = 1;
    if (GetSafeHwnd() != nullptr) {
        if (repaintNow) {
            // RDW_UPDATENOW paints before the call returns, so the wait cursor covers the whole
            // repaint.
            BeginWaitCursor();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EndWaitCursor();
        } else {
            Invalidate(TRUE);
        }
    }
    ReportVisibleArea();
    return 1;
}

// The corners are in scrolled pixels, so client points must go through ClientToScrolled first.
int CLentraxView::ZoomToDeviceRect(CPoint first, CPoint second, BOOL testOnly, BOOL repaintNow)
{
    const CDoubleRect world(DeviceToWorld(first), DeviceToWorld(second));
    return ZoomToWorldRect(&world, testOnly, repaintNow);
}

int CLentraxView::PushWindow()
{
    // The stack takes 32 windows. When it is full the new one is refused and the older ones stay.
    if (m_nPrevWindowCount > 31)
        return 0;
    m_prevWindows[m_nPrevWindowCount++] = m_wofp;
    return 1;
}

int CLentraxView::PopWindow()
{
    // With drawingMinimum set, the lowest window stays on the stack and cannot be popped.
    const int floor = TheProgramSettings().disp.drawingMinimum != 0 ? 1 : 0;
    if (m_nPrevWindowCount <= floor)
        return 0;
    m_wofp = m_prevWindows[--m_nPrevWindowCount];
    return 1;
}

// The window being left is not pushed, so there is no way forward again. The paper size is not
// part of the stack and is taken from the view as it stands.
int CLentraxView::ZoomPrevious()
{
    if (!PopWindow())
        return 0;
    const double width = m_wofp.right - m_wofp.left;
    const double height = m_wofp.top - m_wofp.bottom;
    m_sizeScroll = KvScrollSizeFor(m_paperWidth, m_paperHeight, width, height, m_wofp);
    ApplyScrollLayout(m_wofp.ox, m_wofp.oy);
    m_bSkipNextMove = 1;
    if (GetSafeHwnd() != nullptr) {
        BeginWaitCursor();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EndWaitCursor();
        // Posted, so both commands run after this call has returned.
        PostMessage(WM_COMMAND, ID_VIEW_ZOOM_FOLLOWUP, 0);
        PostMessage(WM_COMMAND, ID_VIEW_ZOOM_CHANGED, 0);
    }
    return 1;
}

void CLentraxView::ReportVisibleArea()
{
    if (m_wofp.cx == 0 || m_wofp.cy == 0)
        return;
    CDoubleRect visible;
    GetVisibleWorldRect(visible);
    // The message carries the address of a local, which is good for the length of this call, so a
    // receiver must copy the rectangle to keep it.
    KvSendToViewFrame(FM_VISIBLE_AREA, reinterpret_cast<WPARAM>(&visible), 0);
}

// The map window's click: the world point goes to the middle of the client.
LRESULT CLentraxView::OnCentreOnPoint(WPARAM wParam, LPARAM)
{
    const auto* world = reinterpret_cast<const CDoublePoint*>(wParam);
    if (world == nullptr)
        return 0;
    const CPoint device = WorldToDevicePoint(*world);
    CRect client;
    GetClientRect(&client);
    // Half the client is taken off because the scroll position names the top left corner, not the
    // middle.
    ScrollToPosition(CPoint(device.x - client.Width() / 2, device.y - client.Height() / 2));
    ReportVisibleArea();
    return 0;
}

// ---- conversions ----

CDoublePoint CLentraxView::DeviceToWorld(CPoint p) const
{
    return KvDeviceToWorld(Transform(), p.x, p.y);
}

// Measures between two converted points, so the offsets of the transform cancel out. The absolute
// value is needed because world y runs up while device y runs down.
double CLentraxView::DeviceLengthToWorld(int n, BOOL vertical) const
{
    const KvPageTransform t = Transform();
    const CDoublePoint a = KvDeviceToWorld(t, 0, 0);
    const CDoublePoint b = vertical ? KvDeviceToWorld(t, 0, n) : KvDeviceToWorld(t, n, 0);
    return vertical ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
}

// Measured along x, and the sign is kept: a negative length gives a negative or zero result.
int CLentraxView::WorldLengthToDevice(double w) const
{
    const KvPageTransform t = Transform();
    return KvWorldToDevice(t, w, 0.0).x - KvWorldToDevice(t, 0.0, 0.0).x;
}

CPoint CLentraxView::WorldToDevice(const CDoublePoint& p) const
{
    return KvWorldToDevice(Transform(), p.x, p.y);
}

CPoint CLentraxView::WorldToDevicePoint(CDoublePoint p) const
{
    return KvWorldToDevice(Transform(), p.x, p.y);
}

CRect CLentraxView::WorldRectToDevice(const CDoubleRect& r) const
{
    const KvPageTransform t = Transform();
    const CPoint a = KvWorldToDevice(t, r.x1, r.y1);
    const CPoint b = KvWorldToDevice(t, r.x2, r.y2);
    // Not normalised: as world y runs up, a y1 below y2 gives a top greater than the bottom. Call
    // NormalizeRect before intersecting it or testing points.
    return CRect(a.x, a.y, b.x, b.y);
}

// Adds the scroll origin: client (10, 20) with the origin at (300, 0) is scrolled (310, 20).
// ScrolledToClient is the inverse.
CPoint CLentraxView::ClientToScrolled(CPoint p) const
{
    const CPoint s = GetScrollOrigin();
    return CPoint(p.x + s.x, p.y + s.y);
}

CRect CLentraxView::ClientRectToScrolled(const CRect& r) const
{
    CRect out = r;
    out.OffsetRect(GetScrollOrigin());
    return out;
}

CPoint CLentraxView::ScrolledToClient(CPoint p) const
{
    const CPoint s = GetScrollOrigin();
    return CPoint(p.x - s.x, p.y - s.y);
}

CRect CLentraxView::ScrolledRectToClient(const CRect& r) const
{
    const CPoint s = GetScrollOrigin();
    CRect out = r;
    out.OffsetRect(-s.x, -s.y);
    return out;
}

void CLentraxView::GetVisibleWorldRect(CDoubleRect& out) const
{
    const CPoint s = GetScrollOrigin();
    const CDoublePoint p = KvDeviceToWorld(Transform(), s.x, s.y);
    // p is the world point at the top left, so the area reaches right and down from it: with p
    // (10, 200), right 150 and top 100 it is x 10 to 160 and y 100 to 200.
    out = CDoubleRect(p.x, p.y - m_wofp.top, p.x + m_wofp.right, p.y);
}

CRect CLentraxView::GetVisibleWorldRect() const
{
    CDoubleRect r;
    GetVisibleWorldRect(r);
    // The sides are cut towards zero, and the rectangle's top holds the lower world y.
    return CRect(TruncateForScroll(r.x1), TruncateForScroll(r.y1), TruncateForScroll(r.x2), TruncateForScroll(r.y2));
}

CDoubleRect CLentraxView::MakePickRect(const CDoublePoint& p, int n) const
{
    // The horizontal pixel length serves for both directions.
    const double d = DeviceLengthToWorld(n, FALSE);
    return CDoubleRect(p, d, d);
}
