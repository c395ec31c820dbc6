// Arrows (leaders with heads, balloons and text shelves), callout boxes and
// the end marks that arrows and dimensions put at the ends of their lines.

#include "formout/FormatRenderer.h"

#include "common/MarkOutlines.h"
#include "formout/FormatPrt.h"
#include "geometry/GeoCurve.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kHeadWing = 0.26179938;  // 15 degrees
// The stroke's ends lie at 45 and 225 degrees from the mark's direction, opposite each other, so
// the stroke passes through the tip.
constexpr double kStrokeFrom = 0.78539814;
constexpr double kStrokeTo = 3.9269907;
constexpr double kArrowDegree = 0.017453292;
// Counted in points; the curve buffer needs two doubles for each.
constexpr int kCurveCapacity = 2000;

CDoublePoint Toward(const CDoublePoint& p, double angle, double length)
{
    return CDoublePoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle));
}

} // namespace

// Pen and brush are the caller's: kinds 3 and 5 are filled with whatever brush is selected, so it
// must be chosen before the call.
void CFormatRenderer::DrawEndMark(CDC* pDC, const CDoublePoint& tip, double direction, double size, int kind,
                                  const FormatPlacement& place)
{
    if (kind >= 1 && kind <= 3) {
        POINT p[4];
        // The wings are found in unplaced world units and then placed, so a head grows and turns
        // with the placement. For direction 0 and size 30 they lie about 29.0 along and 7.8 to
        // either side of the tip.
        p[0] = WorldToDevice(PlacePoint(Toward(tip, direction + kHeadWing, size), place, false));
        p[1] = WorldToDevice(PlacePoint(tip, place, false));
        p[2] = WorldToDevice(PlacePoint(Toward(tip, direction - kHeadWing, size), place, false));
        // Repeating the first wing closes the outline. Kind 1 passes only three points and stays
        // open at the back; kind 2 passes all four.
        p[3] = p[0];
        if (kind == 1) {
            pDC->Polyline(p, 3);
        } else if (kind == 2) {
            pDC->Polyline(p, 4);
        } else {
            const POINT triangle[3] = {p[0], p[2], p[1]};
            pDC->Polygon(triangle, 3);
        }
    } else if (kind == 4 || kind == 5) {
        const CDoublePoint c = PlacePoint(tip, place, false);
        // The 5 units are added after placing, so the dot measures 10 units across whatever the
        // size argument or the placement's scale.
        const CPoint a = WorldToDevice(CDoublePoint(c.x - 5.0, c.y + 5.0));
        const CPoint b = WorldToDevice(CDoublePoint(c.x + 5.0, c.y - 5.0));
        // Only the hollow dot swaps the brush. For kind 5 the null pointer means nothing was
        // changed and nothing is put back.
        CGdiObject* oldBrush = kind == 4 ? pDC->SelectStockObject(NULL_BRUSH) : nullptr;
        pDC->Ellipse(a.x, a.y, b.x, b.y);
        if (oldBrush != nullptr)
            pDC->SelectObject(oldBrush);
    } else if (kind == 6) {
        DrawWorldLine(pDC, PlacePoint(Toward(tip, direction + kStrokeFrom, size), place, false),
                      PlacePoint(Toward(tip, direction + kStrokeTo, size), place, false));
    }
}

void CFormatRenderer::DrawArrow(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    auto* arrow = static_cast<CArrow*>(entity);
    MarksBefore(pDC, arrow, place);
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    CPen* oldPen = SelectEntityPen(pDC, arrow, place.colorMode, 0);
    CBrush solid;
    // This brush fills heads and dots in the same colour as the line.
    solid.CreateSolidBrush(ResolveColor(arrow, place.colorMode));
    CBrush* oldBrush = pDC->SelectObject(&solid);

    // A missing point array counts as no points: no line and no end mark is drawn, but a balloon,
    // shelf or text still can be.
    const int n = arrow->m_pPoints != nullptr ? arrow->m_nCount : 0;
    const double size = arrow->m_dArrowSize;
    const int kind = arrow->m_nArrowKind;
    if (arrow->m_nLineForm != 1) {
        pDC->MoveTo(WorldToDevice(PlacePoint(arrow->m_ptStart, place, false)));
        for (int i = 0; i < n; ++i)
            pDC->LineTo(WorldToDevice(PlacePoint(arrow->m_pPoints[i], place, false)));
        if (n > 0) {
            // The head opens from the tip back along the line, so its direction runs from the
            // start to the first further point. The far end looks back likewise, to the point
            // before it, which is the start when there is only one further point.
            DrawEndMark(pDC, arrow->m_ptStart, arrow->m_ptStart.Rad(arrow->m_pPoints[0]), size, kind, place);
            if (arrow->m_bBoth != 0) {
                const CDoublePoint& last = arrow->m_pPoints[n - 1];
                const CDoublePoint& before = n > 1 ? arrow->m_pPoints[n - 2] : arrow->m_ptStart;
                DrawEndMark(pDC, last, last.Rad(before), size, kind, place);
            }
        }
    } else if (n > 0) {
        // The curve through the start and the further points.
        std::vector<double> data(2 * static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            data[2 * i] = arrow->m_pPoints[i].x;
            data[2 * i + 1] = arrow->m_pPoints[i].y;
        }
        const double p0[2] = {arrow->m_ptStart.x, arrow->m_ptStart.y};
        double q0[2];
        std::vector<double> control(6 * static_cast<size_t>(n) + 8);
        GeoSplineControlPoints(p0, data.data(), n, 1, q0, control.data());
        // GeoSplinePoints takes no step argument, so the step has to be set before that call.
        GeoSetCurveStep(0.05);
        std::vector<double> curve(2 * kCurveCapacity);
        double first[2];
        // The first curve point comes back in its own array, apart from the m points in curve.
        // With m = 3 the last point is at curve[4] and curve[5] and the one before it at curve[2]
        // and curve[3]; with m = 1 the one before is the separate first point.
        const int m = GeoSplinePoints(q0, control.data(), n, 1, first, curve.data(), kCurveCapacity);
        if (m > 0) {
            const CDoublePoint start(first[0], first[1]);
            pDC->MoveTo(WorldToDevice(PlacePoint(start, place, false)));
            for (int i = 0; i < m; ++i)
                pDC->LineTo(WorldToDevice(PlacePoint(CDoublePoint(curve[2 * i], curve[2 * i + 1]), place, false)));
            const CDoublePoint second(curve[0], curve[1]);
            DrawEndMark(pDC, start, start.Rad(second), size, kind, place);
            if (arrow->m_bBoth != 0) {
                const CDoublePoint last(curve[2 * (m - 1)], curve[2 * (m - 1) + 1]);
                const CDoublePoint before = m > 1 ? CDoublePoint(curve[2 * (m - 2)], curve[2 * (m - 2) + 1]) : start;
                DrawEndMark(pDC, last, last.Rad(before), size, kind, place);
            }
        }
    }

    const int balloon = arrow->m_nStyle;
    if (balloon == 2) {
        const double r = arrow->m_dBaloonR;
        const CPoint a = WorldToDevice(PlacePoint(CDoublePoint(arrow->m_ptStart.x - r, arrow->m_ptStart.y + r),
                                                  place, false));
        const CPoint b = WorldToDevice(PlacePoint(CDoublePoint(arrow->m_ptStart.x + r, arrow->m_ptStart.y - r),
                                                  place, false));
        CBrush fill;
        CGdiObject* was = nullptr;
        // Under an XOR pen mode a filled disc would invert what lies beneath it, so only the ring
        // is drawn. Otherwise the fill covers the part of the line inside the circle, which is why
        // the balloon comes after the line.
        if (pDC->GetROP2() == R2_XORPEN) {
            was = pDC->SelectStockObject(NULL_BRUSH);
        } else {
            fill.CreateSolidBrush(0xF0FBFF);
            was = pDC->SelectObject(static_cast<CGdiObject*>(&fill));
        }
        pDC->Ellipse(a.x, a.y, b.x, b.y);
        if (was != nullptr)
            pDC->SelectObject(was);
        fill.DeleteObject();
    } else if (balloon == 1) {
        // The shelf line takes the place of the text's underline.
        CText& text = arrow->m_Text;
        text.m_bUnderLine = 0;
        // A negative height asks GDI for character height, not cell height. Escapement stays 0
        // because the font only serves to measure widths here. It belongs to the owner's cache and
        // must not be deleted.
        CFont* font = m_pOwner->GetUseFont(-FontHeight(text.m_dHeight, place.scale), 0, 0, 0, text.m_bBold,
                                           text.m_nCharSet, text.m_FontName.GetString());
        CFont* oldFont = pDC->SelectObject(font);
        int widest = 0;
        int pos = 0;
        const CString& all = text.m_Text;
        // Finds the widest line. "AB\r\nCDE" is measured as "AB" and "CDE": the first pass ends at
        // index 3 and drops the \r, the second ends at the length, 7, and pos becomes 8, which
        // stops the loop.
        while (pos <= all.GetLength()) {
            int end = all.Find(L'\n', pos);
            if (end < 0)
                end = all.GetLength();
            CString line = all.Mid(pos, end - pos);
            if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
                line = line.Left(line.GetLength() - 1);
            int w = 0;
            if (text.m_dWratio == 1.0) {
                w = pDC->GetTextExtent(line).cx;
            } else {
                // With a width ratio other than 1 the characters are measured one by one: widths
                // 10, 12 and 8 at ratio 0.8 give 24.
                double sum = 0.0;
                for (int i = 0; i < line.GetLength(); ++i)
                    sum += pDC->GetTextExtent(line.Mid(i, 1)).cx;
                w = FormoutDeviceInt(sum * text.m_dWratio);
            }
            if (w > widest)
                widest = w;
            pos = end + 1;
        }
        pDC->SelectObject(oldFont);
        const WofP& t = m_pTransform->GetTransform();
        // Back from pixels to world units: 300 pixels on a window of 3000 units over 6000 pixels
        // give 150. The font height already included the placement's scale, so the width is not
        // scaled again.
        const double width = widest * (t.right - t.left) / t.cx;
        if (place.colorMode != 10) {
            const CDoublePoint from = PlacePoint(n > 0 ? arrow->m_pPoints[0] : arrow->m_ptStart, place, false);
            // The shelf starts at the placed first point, or at the start if there is none, and
            // runs right for position 1, otherwise left. It is then turned about that point, with
            // the degrees converted to radians.
            CDoublePoint to(text.m_nPosiH == 1 ? from.x + width : from.x - width, from.y);
            to.Rotate((text.m_dAngle + place.angle) * kArrowDegree, from);
            DrawWorldLine(pDC, from, to);
        }
    }
    if (balloon == 1 || balloon == 2) {
        DrawText(pDC, &arrow->m_Text, place);
        arrow->m_Text.m_nSelect2 = 0;
    }

    // The brush goes out of the device context before it is deleted below. The selection marks
    // come last, so they lie on top of the drawing.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldBk);
    solid.DeleteObject();
    MarksAfter(pDC, arrow);
}

std::vector<CDoublePoint> CFormatRenderer::MakeCalloutOutline(const CDoublePoint& tail, const CDoublePoint& corner,
                                                              double tailRatio, double cornerRatio, int shape)
{
    int count = 0;
    // Rounded corners step as the printed arcs do: 0.1 radian up to a radius of 10, else 0.05.
    std::unique_ptr<CDoublePoint[]> points(
        MakeFlowShapePoints(tail, corner, tailRatio, cornerRatio, shape, &count, 0.1, 0.05));
    if (points == nullptr || count <= 0)
        return {};
    // The points are copied because the array is freed on return.
    return std::vector<CDoublePoint>(points.get(), points.get() + count);
}

void CFormatRenderer::DrawFlow(CDC* pDC, CEntity* entity, const FormatPlacement& place)
{
    auto* flow = static_cast<CFlow*>(entity);
    MarksBefore(pDC, flow, place);
    CDoublePoint tail(flow->m_rcFrame.x1 + place.offset.x, flow->m_rcFrame.y1 + place.offset.y);
    CDoublePoint corner(flow->m_rcFrame.x2 + place.offset.x, flow->m_rcFrame.y2 + place.offset.y);
    // Offset and scale come before the outline is built, so the rounding works at the final size.
    // The turns wait until afterwards, because the outline is built from two corners of an upright
    // box.
    tail.Scaling(place.scaleCentre, place.scale);
    corner.Scaling(place.scaleCentre, place.scale);
    const std::vector<CDoublePoint> outline =
        MakeCalloutOutline(tail, corner, flow->m_dTailRatio, flow->m_dCornerRatio, flow->m_nShape);
    // A flat box draws nothing, not even its text.
    if (outline.empty())
        return;
    std::vector<POINT> device;
    device.reserve(outline.size());
    // Each point is a copy, so the two turns, first the placement's and then the box's own, leave
    // the outline unchanged.
    for (CDoublePoint p : outline) {
        p.Rotate(place.angle, place.rotateCentre);
        p.Rotate(flow->m_dAngle, flow->m_ptCenter);
        device.push_back(WorldToDevice(p));
    }
    // Modes and tools are first changed here, after the return for a flat box, so that return has
    // nothing to restore.
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    CPen* oldPen = SelectEntityPen(pDC, flow, place.colorMode, 0);
    CBrush fill;
    CGdiObject* oldBrush = nullptr;
    if (flow->m_bFill != 0) {
        fill.CreateSolidBrush(0xFFFFFF);
        oldBrush = pDC->SelectObject(static_cast<CGdiObject*>(&fill));
    } else {
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    }
    // Polygon joins the last point to the first itself.
    pDC->Polygon(device.data(), static_cast<int>(device.size()));
    if (oldBrush != nullptr)
        pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    pDC->SetBkMode(oldBk);
    fill.DeleteObject();
    // The text follows the box, as a white fill drawn later would cover it.
    DrawText(pDC, &flow->m_Text, place);
    MarksAfter(pDC, flow);
}
