// The format renderer's core: the mapping from world to device, the walk
// over a list, the dispatch by kind, the colour rule, the entity pen and the
// selection marks.

#include "formout/FormatRenderer.h"

#include "document/DataContainer.h"
#include "formout/FormatPrt.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"

namespace {

// Far outside any device, still safe to add an offset to.
constexpr double kDeviceLimit = 1.0e9;

} // namespace

int FormoutDeviceInt(double v)
{
    // The test is written negated because every comparison with a NaN is false, so a NaN lands in
    // this branch and becomes 0. Both limits are checked before the cast, as converting a double
    // outside the range of int is undefined.
    if (!(v > -kDeviceLimit))  // also a NaN
        return v != v ? 0 : -static_cast<int>(kDeviceLimit);
    if (v > kDeviceLimit)
        return static_cast<int>(kDeviceLimit);
    // The fraction is dropped on either side of zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(v);  // toward zero
}

CFormatRenderer::CFormatRenderer(CFormatPrt* owner, CDataContainer* container, const SymHeader* formatHeader,
                                 int hx, int hy, int vx, int vy)
    : m_pOwner(owner), m_pTransform(owner)
{
    const WofP& t = owner->GetTransform();
    m_dPaperWidth = t.right;
    // The top of the transform serves as the paper height, about which WorldToDevice flips y.
    m_dPaperHeight = t.top;
    if (container != nullptr) {
        m_pPageInfo = &container->m_PageInfo;
        // The offsets follow the paper of the file, not of the page shown.
        if (formatHeader != nullptr)
            m_pPageInfo->paperKind = static_cast<WORD>(formatHeader->formatByte);
        // A layer prints only when its bit is set in both words. The masks are taken once, here,
        // so later changes to the page record do not reach this renderer. Without a container they
        // stay zero, and the walk then draws symbols only.
        for (int i = 0; i < 8; ++i)
            m_VisibleLayers[i] = m_pPageInfo->m_dwLayerDisp[i] & m_pPageInfo->m_dwLayerPrint[i];
    }
    m_nOffsetHX = hx;
    m_nOffsetHY = hy;
    m_nOffsetVX = vx;
    m_nOffsetVY = vy;
}

int CFormatRenderer::PaperCode() const
{
    // The cast to short brings the stored WORD back with its sign, so 0xFFFF reads as -1.
    return m_pPageInfo != nullptr ? static_cast<short>(m_pPageInfo->paperKind) : -1;
}

CPoint CFormatRenderer::WorldToDevice(const CDoublePoint& world) const
{
    const WofP& t = m_pTransform->GetTransform();
    // World y grows upward and device y downward, so y is subtracted from the paper height before
    // scaling. With top 2970, bottom 0, cy 5940 and no origin or offsets, y = 2970 gives row 0 and
    // y = 0 gives row 5940. Only the scaled value is truncated; the shifts are taken off
    // afterwards.
    int px = FormoutDeviceInt(t.cx / (t.right - t.left) * (m_dOriginX + world.x - t.left)) - t.dx;
    int py = FormoutDeviceInt(t.cy / (t.top - t.bottom) * (m_dPaperHeight - (m_dOriginY + world.y) - t.bottom)) -
             t.dy;
    px -= t.sx;
    py -= t.sy;
    if (m_pPageInfo != nullptr) {
        if (formout::IsPortraitPaper(PaperCode())) {
            px += m_nOffsetVX;
            py += m_nOffsetVY;
        } else {
            px += m_nOffsetHX;
            py += m_nOffsetHY;
        }
    }
    return CPoint(px, py);
}

CDoublePoint CFormatRenderer::DeviceToWorld(int px, int py) const
{
    const WofP& t = m_pTransform->GetTransform();
    const double x = (t.sx + t.dx + px) * (t.right - t.left) / t.cx + t.left - m_dOriginX;
    const double y = m_dPaperHeight - ((py + t.sy + t.dy) * (t.top - t.bottom) / t.cy + t.bottom) - m_dOriginY;
    return CDoublePoint(x, y);
}

void CFormatRenderer::DrawEntityList(CDC* pDC, CObList* list, int colorMode)
{
    if (list == nullptr || list->IsEmpty())
        return;
    FormatPlacement identity;
    identity.colorMode = colorMode;
    DrawEntities(pDC, list, identity);
}

void CFormatRenderer::DrawEntities(CDC* pDC, CObList* list, const FormatPlacement& place)
{
    if (list == nullptr)
        return;
    // GetNext moves pos on before the entity is used. A layer number picks a word and a bit of the
    // mask: layer 37 is bit 5 of word 1. The check against 256 comes first because the mask has
    // eight words of 32 bits.
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list->GetNext(pos));
        if (e == nullptr)
            continue;
        // Symbols are always drawn; everything else only on a visible layer.
        const bool visible = e->m_nType == ENTITY_SYMBOL ||
                             (e->m_nLayer < 256 && (m_VisibleLayers[e->m_nLayer / 32] >> (e->m_nLayer % 32)) & 1u);
        if (visible)
            DrawEntity(pDC, e, place);
        // Set after the draw, so during a draw it still holds the entity walked before, if that
        // was a move pen or a line. Entities on hidden layers count too; null entries leave it as
        // it was.
        m_pPenPos = e->m_nType == ENTITY_MOVEPEN || e->m_nType == ENTITY_LINE ? e : nullptr;
    }
}

void CFormatRenderer::DrawEntity(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    switch (entity->m_nType) {
    case ENTITY_LINE:
        DrawLine(pDC, static_cast<CLine*>(entity), place);
        break;
    case ENTITY_CIRCLE:
        // Circles and arcs share this test: an oval goes to DrawOval whichever of the two kinds it
        // is, and only true circles and arcs reach their own routines.
        if (entity->IsOval())
            DrawOval(pDC, entity, place);
        else
            DrawCircle(pDC, static_cast<CCircle*>(entity), place);
        break;
    case ENTITY_ARC:
        if (entity->IsOval())
            DrawOval(pDC, entity, place);
        else
            DrawArc(pDC, static_cast<CArc*>(entity), place);
        break;
    case ENTITY_PLLINE:
    case ENTITY_SPLINE:
        DrawPolyline(pDC, static_cast<CPlLine*>(entity), place);
        break;
    case ENTITY_PAINT:
        DrawPaint(pDC, static_cast<CPaint*>(entity), place);
        break;
    case ENTITY_TEXT:
        DrawText(pDC, static_cast<CText*>(entity), place);
        break;
    case ENTITY_CIRCUMSTR:
        DrawCircumText(pDC, static_cast<CCircumStr*>(entity), place);
        break;
    case ENTITY_MEASUREMENT:
        DrawDimension(pDC, entity, place);
        break;
    case ENTITY_SYMBOL:
        DrawSymbol(pDC, static_cast<CSymbol*>(entity), place);
        break;
    case ENTITY_ARROW:
        DrawArrow(pDC, entity, place);
        break;
    case ENTITY_FLOW:
        DrawFlow(pDC, entity, place);
        break;
    default:
        // Move pens, options, markings, circuit lines and the rest print nothing.
        break;
    }
}

COLORREF CFormatRenderer::ResolveColor(const CEntity* entity, int colorMode) const
{
    if (m_pOwner->IsMonochrome())
        return 0;
    int mode = colorMode;
    if (mode == -1) {
        // In mode -1, pens 0 to 9 keep the entity's own colour unless its layer lies beyond the
        // mask. Higher pen numbers act as a colour mode themselves: pen 11 takes the case for 11
        // below, 0x0000FF, which is red because a COLORREF holds red in its low byte.
        if (entity->m_nPen <= 9)
            return entity->m_nLayer > 255 ? 0x7F7F00 : entity->m_Color;
        mode = entity->m_nPen;
    }
    switch (mode) {
    case 10:
        return 0xF0FBFF;
    case 11:
        return 0x0000FF;
    case 15:
        return 0xA0DCA0;
    case 20:
        return 0xFFFFFF;
    case 21:
        return 0;
    default:
        return 0x7F7F00;
    }
}

CPen* CFormatRenderer::SelectEntityPen(CDC* pDC, CEntity* entity, int colorMode, int width)
{
    if (width == 0) {
        // Pen 4 gives width 5 and pen 9 gives 10. Pen 12 would give 13 and falls back to 1, since
        // numbers above 9 choose a colour in ResolveColor, not a width.
        width = entity->m_nPen + 1;
        if (width > 10)
            width = 1;
    }
    int lineKind = entity->m_nLst;
    // Inside a symbol, the symbol's line kind replaces the entity's unless it is 0.
    if (m_pSymbol != nullptr && m_pSymbol->m_nLst != 0)
        lineKind = m_pSymbol->m_nLst;
    DWORD dashes[6];
    const int count = formout::LineKindDashes(lineKind, width, dashes);
    return m_pOwner->SetUsePen(pDC, lineKind, width, count, dashes, ResolveColor(entity, colorMode), entity);
}

void CFormatRenderer::DrawMarks(CDC* pDC, CEntity* entity)
{
    if (entity->m_nSelect == 0)
        return;
    CDoublePoint points[256];
    const int n = entity->GetMarkPos(points, pDC);
    CGdiObject* oldBrush = pDC->SelectStockObject(WHITE_BRUSH);
    CPen pen(PS_SOLID, 1, entity->m_nGroup == 0 ? 0x0000FFu : 0xFF0000u);
    CPen* oldPen = pDC->SelectObject(&pen);
    // The second bound keeps the loop inside the array whatever count came back. Rectangle leaves
    // out its right and bottom edges, so -4 and +5 give a square of 9 pixels centred on the point.
    for (int i = 0; i < n && i < 256; ++i) {
        const CPoint p = WorldToDevice(points[i]);
        pDC->Rectangle(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    }
    // The local pen must be out of the device context before its destructor runs, as GDI does not
    // delete a selected pen properly.
    pDC->SelectObject(oldPen);
    if (oldBrush != nullptr)
        pDC->SelectObject(oldBrush);
}

void CFormatRenderer::MarksBefore(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    if (entity->m_nSelect2 != 0 && place.colorMode == -1)
        DrawMarks(pDC, entity);
}

void CFormatRenderer::MarksAfter(CDC* pDC, CEntity* entity)
{
    if (entity->m_nSelect != 0 || entity->m_nSelect2 != 0)
        DrawMarks(pDC, entity);
}

void CFormatRenderer::DrawWorldLine(CDC* pDC, const CDoublePoint& a, const CDoublePoint& b)
{
    const CPoint p = WorldToDevice(a);
    const CPoint q = WorldToDevice(b);
    pDC->MoveTo(p);
    pDC->LineTo(q);
}

void CFormatRenderer::DrawWorldRect(CDC* pDC, const CDoubleRect& rect)
{
    // x1, y1 is the lower left corner, x2, y2 the upper right one.
    const CPoint tl = WorldToDevice(CDoublePoint(rect.x1, rect.y2));
    const CPoint tr = WorldToDevice(CDoublePoint(rect.x2, rect.y2));
    const CPoint br = WorldToDevice(CDoublePoint(rect.x2, rect.y1));
    const CPoint bl = WorldToDevice(CDoublePoint(rect.x1, rect.y1));
    // Drawn as four lines and not with Rectangle, so the selected brush does not fill the inside.
    pDC->MoveTo(tl);
    pDC->LineTo(tr);
    pDC->LineTo(br);
    pDC->LineTo(bl);
    pDC->LineTo(tl);
}

CDoublePoint CFormatRenderer::PlacePoint(const CDoublePoint& p, const FormatPlacement& place, bool enclosing) const
{
    // The order matters, since turning and scaling work on the point already moved. For x = 10, an
    // offset of 5 and a scale of 2 about 0, the result is 30; scaling first would give 25. The
    // symbol's angle is in radians, the placement's in whole degrees.
    CDoublePoint q(p.x + place.offset.x, p.y + place.offset.y);
    if (enclosing && m_pSymbol != nullptr) {
        q.Rotate(m_dSymbolAngle, m_ptSymbolRotate);
        q.Scaling(m_ptSymbolScale, m_dSymbolScale);
    }
    q.Rotate(place.angle, place.rotateCentre);
    q.Scaling(place.scaleCentre, place.scale);
    return q;
}
