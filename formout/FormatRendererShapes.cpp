// Lines, circles, ellipses, arcs, polylines, splines and filled areas of a
// format.

#include "formout/FormatRenderer.h"

#include "geometry/GeoCurve.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"

#include <vector>

namespace {

// Prints the plain shapes of a format. Each routine calls the marks hook, converts its geometry
// through the placement to device points, draws with the entity's pen and restores the device
// context before the closing hook. Ellipses and arcs are first broken into points and share one
// polyline routine with the stored polylines, while circles and filled areas use the device's own
// ellipse and polygon calls. A line holds only its end point and depends on the entity before it,
// which the renderer keeps as its pen position.
constexpr double kShapeTwoPi = 6.283185307179586;

} // namespace

// Draws from the first point of the preceding entity to the line's own point. That entity must be
// a move pen or another line; after anything else there is no start, and nothing is drawn.
void CFormatRenderer::DrawLine(CDC* pDC, CLine* line, const FormatPlacement& place)
{
    if (line->m_nAux != 0 || m_pPenPos == nullptr ||
        (m_pPenPos->m_nType != ENTITY_MOVEPEN && m_pPenPos->m_nType != ENTITY_LINE))
        return;
    // The line's marks start from the entity before it; the program's own
    // move pen comes back afterwards (this list is freed after the print).
    struct MovePenScope {
        // The saved pen is read when movePen is constructed, so the object must stand before the
        // SetMovePen call below. Its destructor then restores the pen on each way out, the early
        // return for a line of no length included.
        CEntity* saved = CEntity::GetMovePen();
        ~MovePenScope() { CEntity::SetMovePen(saved); }
    } movePen;
    CEntity::SetMovePen(m_pPenPos);
    MarksBefore(pDC, line, place);
    const CDoublePoint start = m_pPenPos->GetFirstPoint();
    if (start == line->m_Point)
        return;
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    CPen* oldPen = SelectEntityPen(pDC, line, place.colorMode, 0);
    const CPoint a = WorldToDevice(PlacePoint(start, place, true));
    const CPoint b = WorldToDevice(PlacePoint(line->m_Point, place, true));
    // Colour mode 10 suppresses the stroke only; the marks hooks still run.
    if (place.colorMode != 10) {
        pDC->MoveTo(a);
        pDC->LineTo(b);
    }
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldBk);
    MarksAfter(pDC, line);
}

// Applies the transformations itself instead of calling PlacePoint, because the radius has to
// follow the scales. The order matters: offset, symbol turn, symbol scale, placement turn,
// placement scale.
void CFormatRenderer::DrawCircle(CDC* pDC, CCircle* circle, const FormatPlacement& place)
{
    if (circle->m_nAux != 0)
        return;
    MarksBefore(pDC, circle, place);
    CDoublePoint centre(circle->m_ptCenter.x + place.offset.x, circle->m_ptCenter.y + place.offset.y);
    double r = circle->m_dRadius;
    if (m_pSymbol != nullptr) {
        centre.Rotate(m_dSymbolAngle, m_ptSymbolRotate);
        centre.Scaling(m_ptSymbolScale, m_dSymbolScale);
        r *= m_dSymbolScale;
    }
    centre.Rotate(place.angle, place.rotateCentre);
    // The box is taken after the turns, so it stays parallel to the axes, and scaling its corners
    // scales the radius too. With centre (200,200), r = 20 and a scale of 0.5 about the origin,
    // the corners become (90,110) and (110,90).
    CDoublePoint c1(centre.x - r, centre.y + r);
    CDoublePoint c2(centre.x + r, centre.y - r);
    c1.Scaling(place.scaleCentre, place.scale);
    c2.Scaling(place.scaleCentre, place.scale);
    const CPoint a = WorldToDevice(c1);
    const CPoint b = WorldToDevice(c2);
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    // A filled circle keeps its own colour; only its outline follows the colour rule.
    CBrush fill;
    CGdiObject* oldBrush = nullptr;
    if (circle->m_bPaint != 0) {
        fill.CreateSolidBrush(circle->m_Color);
        oldBrush = pDC->SelectObject(static_cast<CGdiObject*>(&fill));
    } else {
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    }
    CPen* oldPen = SelectEntityPen(pDC, circle, place.colorMode, 0);
    // The device leaves out the right and bottom edges of the box, so one pixel is added to each.
    pDC->Ellipse(a.x, a.y, b.x + 1, b.y + 1);
    if (oldBrush != nullptr)
        pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    // By now the old brush is selected again, as it must be before the fill is deleted.
    pDC->SetBkMode(oldBk);
    fill.DeleteObject();
    MarksAfter(pDC, circle);
}

// further holds count pairs of x and y and does not repeat the first point, so count is also the
// number of segments. A count of zero only moves the pen. The background mode is left to the
// caller.
void CFormatRenderer::DrawDevicePolyline(CDC* pDC, CEntity* entity, const FormatPlacement& place,
                                         const CDoublePoint& first, const double* further, int count)
{
    CPen* oldPen = SelectEntityPen(pDC, entity, place.colorMode, 0);
    pDC->MoveTo(WorldToDevice(PlacePoint(first, place, false)));
    for (int i = 0; i < count; ++i)
        pDC->LineTo(WorldToDevice(PlacePoint(CDoublePoint(further[2 * i], further[2 * i + 1]), place, false)));
    pDC->SelectObject(oldPen);
}

// Takes a circle record or an arc record. Both casts are made up front, but only the pointer that
// matches the entity's type may be read, hence the choice at each field.
void CFormatRenderer::DrawOval(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    const bool isArc = entity->m_nType == ENTITY_ARC;
    auto* circle = static_cast<CCircle*>(entity);
    auto* arc = static_cast<CArc*>(entity);
    if ((isArc ? arc->m_nAux : circle->m_nAux) != 0)
        return;
    MarksBefore(pDC, entity, place);
    const CDoublePoint centre = isArc ? arc->m_ptCenter : circle->m_ptCenter;
    const double r1 = isArc ? arc->m_dRadius : circle->m_dRadius;
    const double r2 = isArc ? arc->m_dRadius2 : circle->m_dRadius2;
    double rotation = isArc ? arc->m_dAngle : circle->m_dAngle;
    // When the first radius is the larger one, the angle is turned back by a quarter turn, given
    // here in radians; the radii themselves keep their stored order.
    if (r1 > r2)
        rotation -= 1.57079628;
    // A full ellipse is passed as an arc that starts at 0 and sweeps one whole turn, so one point
    // routine serves both.
    const double record[7] = {centre.x, centre.y, r1, r2, rotation, isArc ? arc->m_dStartAngle : 0.0,
                              isArc ? arc->m_dSweepAngle : kShapeTwoPi};
    constexpr int kCapacity = 2000;
    double first[2];
    // Two doubles per point; the capacity passed below counts points, not doubles. The first point
    // comes back separately.
    std::vector<double> points(2 * kCapacity);
    const int n = GeoEllipseArcPoints(record, 0.05, first, points.data(), kCapacity);
    if (n <= 0)
        return;
    DrawDevicePolyline(pDC, entity, place, CDoublePoint(first[0], first[1]), points.data(), n);
    MarksAfter(pDC, entity);
}

void CFormatRenderer::DrawArc(CDC* pDC, CArc* arc, const FormatPlacement& place)
{
    if (arc->m_nAux != 0)
        return;
    MarksBefore(pDC, arc, place);
    // A radius of exactly 10 still takes the larger step.
    const double step = arc->m_dRadius <= 10.0 ? 0.1 : 0.05;
    const double record[5] = {arc->m_ptCenter.x, arc->m_ptCenter.y, arc->m_dRadius, arc->m_dStartAngle,
                              arc->m_dSweepAngle};
    constexpr int kCapacity = 1000;
    double first[2];
    std::vector<double> points(2 * kCapacity);
    const int n = GeoArcPoints(record, step, first, points.data(), kCapacity);
    if (n <= 0)
        return;
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    DrawDevicePolyline(pDC, arc, place, CDoublePoint(first[0], first[1]), points.data(), n);
    pDC->SetBkMode(oldBk);
    MarksAfter(pDC, arc);
}

void CFormatRenderer::DrawPolyline(CDC* pDC, CPlLine* line, const FormatPlacement& place)
{
    MarksBefore(pDC, line, place);
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    // A spline prints as the straight segments through its stored points.
    std::vector<double> further(2 * static_cast<size_t>(line->m_nCount));
    for (int i = 0; i < line->m_nCount && line->m_pPoints != nullptr; ++i) {
        further[2 * i] = line->m_pPoints[i].x;
        further[2 * i + 1] = line->m_pPoints[i].y;
    }
    // Without a point array the count drops to zero, so nothing is read from the zero-filled
    // buffer and no segment is drawn. The start point is stored apart from the array, so n stored
    // points give n segments.
    const int count = line->m_pPoints != nullptr ? line->m_nCount : 0;
    DrawDevicePolyline(pDC, line, place, line->m_ptStart, further.data(), count);
    pDC->SetBkMode(oldBk);
    MarksAfter(pDC, line);
}

// Fills the closed outline with a solid or hatched brush. An area without points stops after the
// opening hook, and colour mode 10 skips the filling but still reaches the closing one.
void CFormatRenderer::DrawPaint(CDC* pDC, CPaint* paint, const FormatPlacement& place)
{
    MarksBefore(pDC, paint, place);
    if (paint->m_nCount == 0 || paint->m_pPoints == nullptr)
        return;
    std::vector<POINT> device;
    device.reserve(static_cast<size_t>(paint->m_nCount) + 1);
    for (int i = 0; i < paint->m_nCount; ++i)
        device.push_back(WorldToDevice(PlacePoint(paint->m_pPoints[i], place, false)));
    // Closes the outline on its first point. front() needs at least one entry, which the test for
    // an empty area ensures, and the reserve above has room for this extra one.
    device.push_back(device.front());
    if (place.colorMode != 10) {
        const COLORREF colour = ResolveColor(paint, place.colorMode);
        const COLORREF oldBkColor = pDC->SetBkColor(0xF0FBFF);
        const COLORREF oldTextColor = pDC->SetTextColor(colour);
        CBrush brush;
        // 0 fills solid and 2 to 6 pick a hatch; 1 and unknown values share the default diagonal.
        switch (paint->m_nHatch) {
        case 0:
            brush.CreateSolidBrush(colour);
            break;
        case 2:
            brush.CreateHatchBrush(HS_FDIAGONAL, colour);
            break;
        case 3:
            brush.CreateHatchBrush(HS_DIAGCROSS, colour);
            break;
        case 4:
            brush.CreateHatchBrush(HS_HORIZONTAL, colour);
            break;
        case 5:
            brush.CreateHatchBrush(HS_VERTICAL, colour);
            break;
        case 6:
            brush.CreateHatchBrush(HS_CROSS, colour);
            break;
        default:
            brush.CreateHatchBrush(HS_BDIAGONAL, colour);
            break;
        }
        // Just one of these two is set, depending on the outline flag, because the entity pen and
        // the stock pen come back as different pointer types and are restored separately.
        CPen* oldPen = nullptr;
        CGdiObject* oldStockPen = nullptr;
        if (paint->m_bOutline != 0)
            oldPen = SelectEntityPen(pDC, paint, place.colorMode, 0);
        else
            oldStockPen = pDC->SelectStockObject(NULL_PEN);
        // The gaps of a hatch take the background colour only when opaque.
        const int oldBk = pDC->SetBkMode(paint->m_bOpaque != 0 ? OPAQUE : TRANSPARENT);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Polygon(device.data(), static_cast<int>(device.size()));
        pDC->SetBkMode(oldBk);
        // Deselects the hatch or solid brush so that the next line can delete it.
        pDC->SelectObject(oldBrush);
        brush.DeleteObject();
        if (oldPen != nullptr)
            pDC->SelectObject(oldPen);
        if (oldStockPen != nullptr)
            pDC->SelectObject(oldStockPen);
        pDC->SetBkColor(oldBkColor);
        pDC->SetTextColor(oldTextColor);
    }
    MarksAfter(pDC, paint);
}
