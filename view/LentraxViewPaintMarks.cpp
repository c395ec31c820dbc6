// What the view draws over its page: OLE items, the highlight rectangle,
// point markers, the location mark, the cursor mark, the snap preview mark
// and the map's area frame; and the circuit comparison it keeps for its
// page. Marks drawn with XOR vanish when drawn a second time.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "common/TextSearch.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/ClientDC.h"
#include "render/CircuitCompEngine.h"
#include "render/EntityRenderer.h"
#include "render/EntitySearchSymbols.h"
#include "render/PaintState.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Grips stay hidden while the select command moves, copies or slides its
// selection (type 11, kinds 4 and 6) and while type 5 kind 8 runs.
class CViewRenderCommands final : public CRenderCommandSource {
public:
    BOOL HidesSelectionMarks() override
    {
        // An active interrupt overrules the command beneath it: while type 11 kind 4 is
        // interrupted the answer is FALSE and the grips are not hidden.
        if (CPDFuncManager::IsInterruptActive())
            return FALSE;
        const int type = CPDFuncManager::GetFuncType();
        const int kind = CPDFuncManager::GetFuncKind();
        return (type == 11 && (kind == 4 || kind == 6)) || (type == 5 && kind == 8);
    }
    BOOL IsTextInputRunning() override
    {
        // All three conditions must hold. Type 4 kind 6 with interrupt type 0 on top answers
        // FALSE; -1 is the value that also lets the plain command decide in IsCircuitSnapWanted.
        return CPDFuncManager::GetFuncType() == 4 && CPDFuncManager::GetFuncKind() == 6 &&
                       CPDFuncManager::GetInterruptType() == -1
                   ? TRUE
                   : FALSE;
    }
};

// The device a mark is drawn on: the one given, else the view's client area
// made ready for page drawing.
CDC* GivenOrClientDC(CDC* given, CView& view, CClientDC& client)
{
    // A given device is used as it stands, so its caller must have prepared it. The result points
    // at one of the caller's objects, and client has to live as long as the drawing goes on.
    if (given != nullptr)
        return given;
    view.OnPrepareDC(&client);
    return &client;
}

}  // namespace

void CLentraxView::InstallPaintHooks()
{
    // Static, because the renderer is handed a bare pointer that is still needed after this
    // function returns. The object holds no state, so installing it again from another view
    // changes nothing.
    static CViewRenderCommands commands;
    KvSetRenderCommandSource(&commands);
    InstallContactSource();
}

// ---- Rectangles and markers ----

void CLentraxView::DrawWorldRect(CDC* pDC, const CDoubleRect& r, BOOL invalidate)
{
    // Invalidating asks for a repaint of the outline and draws nothing, so pDC is not touched on
    // this path and may be null.
    if (invalidate) {
        CEntityRenderer renderer(this);
        renderer.InvalidateWorldRectOutline(r, 1);
        return;
    }
    // The corners are converted one by one and can come out in either order, so the rectangle is
    // normalized: (50,80) and (10,20) become left 10, top 20, right 50, bottom 80.
    CRect d(WorldToDevice(CDoublePoint(r.x1, r.y1)), WorldToDevice(CDoublePoint(r.x2, r.y2)));
    d.NormalizeRect();
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    // Without the hollow brush Rectangle would fill its inside and cover the page picture under
    // the frame.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&d);
    if (oldBrush)
        pDC->SelectObject(oldBrush);
    // The pen must leave the device before the local CPen is destroyed at the end of the function.
    pDC->SelectObject(oldPen);
}

void CLentraxView::DrawXMark(CDC* pDC, const CDoublePoint& p, BOOL invalidate)
{
    // The arms are laid out in pixels around the converted point, so the mark keeps its size at
    // every zoom. For q = (100,50) the first stroke starts at (96,46) and heads for (104,54).
    const CPoint q = WorldToDevice(p);
    if (invalidate) {
        CEntityRenderer renderer(this);
        // These are the same two diagonals that are drawn below, with a width of 2 to cover the
        // strokes. A change of arm length has to be made in both places or remains of the mark
        // stay on the screen.
        renderer.InvalidateDeviceLine(CPoint(q.x - 4, q.y - 4), CPoint(q.x + 4, q.y + 4), 2);
        renderer.InvalidateDeviceLine(CPoint(q.x - 4, q.y + 4), CPoint(q.x + 4, q.y - 4), 2);
        return;
    }
    CClientDC client(this);
    CDC* dc = GivenOrClientDC(pDC, *this, client);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(q.x - 4, q.y - 4);
    dc->LineTo(q.x + 4, q.y + 4);
    dc->MoveTo(q.x - 4, q.y + 4);
    dc->LineTo(q.x + 4, q.y - 4);
    dc->SelectObject(old);
}

// ---- Location mark ----

int CLentraxView::GetLocationMarkRect(const CDoublePoint& point, int symbolNo, CRect& out) const
{
    CDoubleRect extent;
    // On failure out is left as it was, so a caller must test the result before using the
    // rectangle.
    if (!GetSymbolWorldExtent(point, symbolNo, extent))
        return 0;
    out = WorldRectToDevice(extent);
    out.NormalizeRect();
    return 1;
}

void CLentraxView::DrawLocationMark(CDC* pDC, int erase)
{
    // An erased mark is gone even when its place can no longer be told.
    if (erase)
        m_bLocationMark = 0;
    CRect r;
    // The rectangle is worked out anew from the stored point and symbol number, for drawing and
    // erasing alike, so both meet the same place as long as these two members are unchanged.
    if (!GetLocationMarkRect(m_locationMarkPoint, m_nLocationMarkKind, r))
        return;
    if (erase) {
        // InvalidateRgn counts in client pixels, while the drawing below goes through a device
        // that already carries the scroll offset; hence the conversion on this path alone.
        r = ScrolledRectToClient(r);
        // Only a ring around the frame is repainted, not the symbol inside it. With left 100 and
        // right 200 the outer shape spans 97 to 203 and the inner one 103 to 197, and XOR of the
        // two leaves the band between.
        CRect outer = r, inner = r;
        outer.InflateRect(3, 3);
        inner.InflateRect(-3, -3);
        CRgn a, b, ring;
        a.CreateRoundRectRgn(outer.left, outer.top, outer.right, outer.bottom, 8, 8);
        b.CreateRoundRectRgn(inner.left, inner.top, inner.right, inner.bottom, 8, 8);
        // CombineRgn needs an existing region as its target, so an empty one is created first.
        ring.CreateRectRgn(0, 0, 0, 0);
        ring.CombineRgn(&a, &b, RGN_XOR);
        InvalidateRgn(&ring, TRUE);
        return;
    }
    // Drawing has no fallback to the client area as DrawXMark has: pDC must be given when erase is
    // 0.
    CRgn round;
    round.CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, 8, 8);
    CBrush red(RGB(255, 0, 0));
    CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    pDC->FrameRgn(&round, &red, 3, 3);
    if (oldBrush)
        pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// ---- Cursor mark, snap preview, area frame ----

// The cursor mark and the snap preview mark: LentraxViewTracking.cpp.

void CLentraxView::DrawAreaFrame()
{
    if (!m_areaFrameShown || GetSafeHwnd() == nullptr)
        return;
    // The frame goes to the view's own client device even when PaintFeedback calls this during a
    // paint.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CEntityRenderer renderer(this);
    const COLORREF background = static_cast<COLORREF>(TheProgramSettings().color.background);
    // The mask drops the red byte of the COLORREF. On a white background the pen is 0xFFFF00, and
    // XOR with 0xFFFFFF gives 0x0000FF, a red line; a second call restores the white.
    CPen pen(PS_SOLID, 2, background & 0xFFFF00u);
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    renderer.DrawWorldRectOutline(&dc, m_areaFrame);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
}

// ---- Circuit comparison ----

KvComparePage CLentraxView::ComparePage() const
{
    // Without a page the default-built record is returned. The pointers refer to the page's own
    // lists and header, so the record is built for each call and must not outlive the page.
    KvComparePage page;
    if (m_pPage != nullptr) {
        page.entities = m_pPage->m_pList;
        page.compareList = m_pPage->m_pOriginalList;
        page.record = &m_pPage->m_PageInfo;
    }
    return page;
}

void CLentraxView::CreateCircuitComparison()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return;
    // The comparison object is made on the first call and kept; later calls run Create on the same
    // object. While it is absent, drawing does nothing and UpdateCircuitCompare answers 0.
    if (!m_pCircuitComp)
        m_pCircuitComp = std::make_unique<CCircuitCompareDisplay>(&CCircuitCompEngine::Make);
    m_pCircuitComp->Create(ComparePage(), doc->m_ZbnHeader, TheAppSettingValues().pathPlc);
}

void CLentraxView::DrawCircuitCompare(CDC* pDC, CEntityList* list)
{
    if (!m_pCircuitComp)
        return;
    const std::vector<KvCompareMark> marks = m_pCircuitComp->DrawCircuitCompare(ComparePage(), list);
    if (marks.empty())
        return;
    // Reached only when there are marks to draw, so a page without differences costs no device. A
    // null pDC selects the client device.
    CClientDC client(this);
    CDC* dc = GivenOrClientDC(pDC, *this, client);
    CEntityRenderer renderer(this);
    for (const KvCompareMark& m : marks)
        renderer.DrawCompareFrame(dc, m.from, m.to, m.mode, m.widthExtension, m.height);
}

void CLentraxView::DrawCircuitComparePage()
{
    if (m_pPage == nullptr)
        return;
    // The null device makes DrawCircuitCompare draw straight on the client area, outside a paint.
    DrawCircuitCompare(nullptr, m_pPage->m_pList);
    // Shown after the marks are drawn, as in OnDraw, since a message box can itself bring on a
    // paint.
    if (m_pCircuitComp && m_pCircuitComp->IsMessagePending())
        m_pCircuitComp->ShowPendingMessage();
}

int CLentraxView::UpdateCircuitCompare()
{
    return m_pCircuitComp ? m_pCircuitComp->UpdateCircuitCompare(ComparePage()) : 0;
}
