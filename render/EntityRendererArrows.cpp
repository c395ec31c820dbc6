// CEntityRenderer: the drawers of leaders (arrows), flow boxes, connection
// points and review markings, and the arrowheads the dimension drawer shares.

#include "render/EntityRenderer.h"

#include "common/MarkOutlines.h"
#include "geometry/GeoCurve.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "render/RenderPens.h"
#include "render/RenderViewSource.h"
#include "render/TextResolution.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Half the opening angle of the head in radians, measured from the line to either wing, so a
// wing-type head opens 30 degrees in all.
constexpr double kArwWing = 0.26179938;  // 15 degrees

// Steps from a point by a length and an angle in radians. With size 10 and direction 0, the two
// wings of a head at (0, 0) come out near (9.66, 2.59) and (9.66, -2.59).
CDoublePoint ArwPolar(const CDoublePoint& p, double size, double angle)
{
    return CDoublePoint(p.x + size * std::cos(angle), p.y + size * std::sin(angle));
}

}  // namespace

// Begins a drawer: the selection marks of a changed selection come first;
// false when nothing more is to be drawn.
BOOL CEntityRenderer::BeginFigure(CDC* dc, CEntity* entity, int color)
{
    // Only a pass with color -1 takes this path; a pass with an explicit color always goes on to
    // draw the figure.
    if (entity->m_bSelChange && color == -1) {
        DrawSelectionMarks(dc, entity);
        // When selection does not recolor entities, the marks are the only thing that changed, so
        // the figure itself can stay as it is. With recoloring on, the figure must be drawn again
        // in its new color.
        if (!TheProgramSettings().disp.seldataChangecoloer)
            return FALSE;
    }
    return TRUE;
}

// Applies the BeginFigure rule to texts. The marks step runs before the empty test, so an empty
// text whose selection changed still has its marks drawn before the caller is told to stop.
BOOL CEntityRenderer::BeginText(CDC* dc, CEntity* text, bool empty, int color)
{
    // With m_bTextPartNoMarks set, BeginFigure is skipped altogether, so neither the marks nor its
    // early stop apply to the text.
    if (!m_bTextPartNoMarks && !BeginFigure(dc, text, color))
        return FALSE;
    return empty ? FALSE : TRUE;
}

// Counterpart of BeginFigure, called once the figure is drawn so that the marks lie on top of it.
// A drawer that was stopped by BeginFigure returns without coming here.
void CEntityRenderer::EndFigure(CDC* dc, CEntity* entity)
{
    if (entity->m_nSelect || entity->m_bSelChange)
        DrawSelectionMarks(dc, entity);
}

// Draws a text that belongs to another entity through the dispatcher, as a
// part: it gets no position marks of its own.
void CEntityRenderer::DrawPartText(CDC* dc, CText* text, CDoublePoint* offset, int degrees,
                                   CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    // The former value is put back rather than 0, so a part text drawn while another part is in
    // progress does not end the outer one's state.
    const int old = m_bTextPart;
    m_bTextPart = 1;
    // This counter only goes up here; unlike m_bTextPart it is not restored after the call.
    ++m_nPartTexts;
    DrawEntityTransformed(dc, text, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
    m_bTextPart = old;
}

// Draws one head with its tip at point. The direction runs from the tip back along the line, in
// radians, and is taken before placement: the head is built in the entity's own coordinates and
// each corner is then placed, which turns the head together with the line. Pen and brush are the
// caller's; kinds 3 and 5 are filled with whatever brush is selected. A kind outside 1 to 6 draws
// nothing.
void CEntityRenderer::DrawArrowHead(CDC* dc, const CDoublePoint& point, double direction, double size, int kind,
                                    const CDoublePoint* offset, int degrees, const CDoublePoint* rotationOrigin,
                                    double scale, const CDoublePoint* scaleOrigin, int color)
{
    // The head keeps its world size whatever the placement scale.
    if (scale != 0.0)
        size /= scale;
    // The point is taken by value because PlacePoint changes its argument; the caller's unplaced
    // point is still needed for the other corners.
    auto place = [&](CDoublePoint p) {
        PlacePoint(p, offset, degrees, rotationOrigin, scale, scaleOrigin);
        CPoint d;
        WorldToDevicePoint(&p, d);
        return d;
    };
    const CPoint tip = place(point);
    switch (kind) {
    case 1:
    case 2:
    case 3: {
        const CPoint w1 = place(ArwPolar(point, size, direction + kArwWing));
        const CPoint w2 = place(ArwPolar(point, size, direction - kArwWing));
        if (kind == 3) {
            // Kind 3 is the filled triangle. Polygon closes the figure itself, so three points are
            // enough.
            const POINT pts[3] = {w1, w2, tip};
            dc->Polygon(pts, 3);
            if (color == 10) {
                InvalidateLineBand(w1, tip, 1);
                InvalidateLineBand(w2, tip, 1);
                InvalidateLineBand(w1, w2, 1);
            }
            break;
        }
        // Going wing, tip, wing gives the open V of kind 1 in one stroke; kind 2 adds the side
        // between the wings and stays unfilled.
        dc->MoveTo(w1);
        dc->LineTo(tip);
        dc->LineTo(w2);
        if (kind == 2)
            dc->LineTo(w1);
        if (color == 10) {
            InvalidateLineBand(w1, tip, 1);
            InvalidateLineBand(tip, w2, 1);
            if (kind == 2)
                InvalidateLineBand(w2, w1, 1);
        }
        break;
    }
    case 4:
    case 5: {
        // The circle is centered on the point with a fixed half-width of 5 world units, so size
        // and direction have no part in it.
        const CPoint a = place(CDoublePoint(point.x - 5.0, point.y + 5.0));
        const CPoint b = place(CDoublePoint(point.x + 5.0, point.y - 5.0));
        CRect box(a, b);
        // Placement and the change to device coordinates can swap the corners, and the +1 below
        // extends the box correctly only when right and bottom are the larger values.
        box.NormalizeRect();
        // Kind 4 is the hollow circle. For kind 5 the caller's brush stays selected and fills it,
        // and the null pointer tells the code below that there is nothing to restore.
        CGdiObject* oldBrush = kind == 4 ? dc->SelectStockObject(HOLLOW_BRUSH) : nullptr;
        // GDI leaves the right and bottom edges out of the ellipse's box, hence the +1.
        dc->Ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
        if (oldBrush)
            dc->SelectObject(oldBrush);
        break;
    }
    case 6: {
        // A slash through the point: the angles are 45 and 225 degrees from the direction, so the
        // ends lie opposite each other and the stroke is twice size long. For direction 0 and size
        // 10 it runs from about (7.07, 7.07) to (-7.07, -7.07).
        const CPoint a = place(ArwPolar(point, size, direction + 0.78539814));
        const CPoint b = place(ArwPolar(point, size, direction + 3.9269907));
        dc->MoveTo(a);
        dc->LineTo(b);
        if (color == 10)
            InvalidateLineBand(a, b, 1);
        break;
    }
    default:
        break;
    }
}

// Draws in layers: first the line with its heads in one of three forms, then the balloon, then the
// underline and the comment text. Later layers cover earlier ones, so a filled balloon hides the
// end of the line beneath it. With color 10 the line segments are also invalidated, using the
// erase width of the entity.
void CEntityRenderer::DrawArrow(CDC* dc, CEntity* entity, CDoublePoint* offset, int degrees,
                                CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* arrow = static_cast<CArrow*>(entity);
    if (!BeginFigure(dc, entity, color))
        return;
    const CProgramSettings& s = TheProgramSettings();
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = CreateEntityPen(dc, entity, color);
    CBrush solid;
    // This brush fills the solid heads in the entity's color. It is a local object, so it has to
    // be deselected before the method returns and destroys it.
    solid.CreateSolidBrush(GetEntityColor(entity, color));
    CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&solid));
    const int erase = GetEraseWidth(entity);
    auto place = [&](CDoublePoint p, BOOL enclosing = TRUE) {
        PlacePoint(p, offset, degrees, rotationOrigin, scale, scaleOrigin, enclosing);
        CPoint d;
        WorldToDevicePoint(&p, d);
        return d;
    };
    // A missing point array counts as no points whatever m_nCount says; the loops and index
    // accesses below rely on this.
    const int n = arrow->m_pPoints ? arrow->m_nCount : 0;
    const double size = arrow->m_dArrowSize;
    const int kind = arrow->m_nArrowKind;

    if (arrow->m_nLineForm == 1) {
        // Spline through the start and the points.
        if (n > 0) {
            // The curve functions take flat arrays of x, y pairs, so point i sits at 2 * i and 2 *
            // i + 1.
            std::vector<double> pts(2 * static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                pts[2 * i] = arrow->m_pPoints[i].x;
                pts[2 * i + 1] = arrow->m_pPoints[i].y;
            }
            const double p0[2] = {arrow->m_ptStart.x, arrow->m_ptStart.y};
            double q0[2];
            // Room for three x, y pairs for each point plus 8 spare doubles; two points give 2 * 2
            // * 3 + 8 = 20.
            std::vector<double> control(2 * static_cast<size_t>(n) * 3 + 8);
            GeoSplineControlPoints(p0, pts.data(), n, 1, q0, control.data());
            // The step is set through a call of its own, not passed along, so it must be set
            // before the curve points are computed.
            GeoSetCurveStep(0.05);
            constexpr int kArwCurveMax = 2000;
            // Holds 2000 x, y pairs; the same constant is passed as the limit below, so the two
            // must change together.
            std::vector<double> curve(2 * kArwCurveMax);
            double first[2];
            const int m = GeoSplinePoints(q0, control.data(), n, 1, first, curve.data(), kArwCurveMax);
            // Without curve points neither the line nor its heads are drawn.
            if (m > 0) {
                CPoint prev = place(CDoublePoint(first), FALSE);
                dc->MoveTo(prev);
                // The variable before trails last by one point, so after the loop the pair gives
                // the final short piece of the curve, from which the second head takes its
                // direction.
                CDoublePoint before(first), last(first);
                for (int i = 0; i < m; ++i) {
                    before = last;
                    last = CDoublePoint(&curve[2 * static_cast<size_t>(i)]);
                    const CPoint d = place(last, FALSE);
                    dc->LineTo(d);
                    if (color == 10)
                        InvalidateLineBand(prev, d, erase);
                    prev = d;
                }
                const CDoublePoint f(first);
                // The first head is aimed along the straight line from the curve's start to the
                // first stored point, not along the first piece of the curve.
                DrawArrowHead(dc, f, f.Rad(arrow->m_pPoints[0]), size, kind, offset, degrees, rotationOrigin, scale,
                              scaleOrigin, color);
                if (arrow->m_bBoth)
                    DrawArrowHead(dc, last, last.Rad(before), size, kind, offset, degrees, rotationOrigin, scale,
                                  scaleOrigin, color);
            }
        }
    } else if (arrow->m_nLineForm == 2) {
        // Fan: every point but the last leads to the last.
        if (n > 0) {
            const CDoublePoint& tail = arrow->m_pPoints[n - 1];
            const CPoint l = place(tail);
            // Index -1 stands for the start point. With three points the loop runs for -1, 0 and
            // 1, giving three lines into the third point, each with its own head at the outer end;
            // m_bBoth is not consulted in this form.
            for (int i = -1; i < n - 1; ++i) {
                const CDoublePoint& from = i < 0 ? arrow->m_ptStart : arrow->m_pPoints[i];
                const CPoint d = place(from);
                dc->MoveTo(d);
                dc->LineTo(l);
                if (color == 10)
                    InvalidateLineBand(d, l, erase);
                DrawArrowHead(dc, from, from.Rad(tail), size, kind, offset, degrees, rotationOrigin, scale,
                              scaleOrigin, color);
            }
        }
    } else {
        CPoint prev = place(arrow->m_ptStart);
        dc->MoveTo(prev);
        for (int i = 0; i < n; ++i) {
            const CPoint d = place(arrow->m_pPoints[i]);
            dc->LineTo(d);
            if (color == 10)
                InvalidateLineBand(prev, d, erase);
            prev = d;
        }
        if (n > 0) {
            DrawArrowHead(dc, arrow->m_ptStart, arrow->m_ptStart.Rad(arrow->m_pPoints[0]), size, kind, offset,
                          degrees, rotationOrigin, scale, scaleOrigin, color);
            if (arrow->m_bBoth)
                DrawArrowHead(dc, arrow->m_pPoints[0], arrow->m_pPoints[0].Rad(arrow->m_ptStart), size, kind, offset,
                              degrees, rotationOrigin, scale, scaleOrigin, color);
        }
    }

    // The balloon is centered here; an arrow without points falls back to its start.
    const CDoublePoint lastPoint = n > 0 ? arrow->m_pPoints[n - 1] : arrow->m_ptStart;
    if (arrow->m_nCommentKind == 2) {
        const double r = arrow->m_dBaloonR;
        const CPoint a = place(CDoublePoint(lastPoint.x - r, lastPoint.y + r));
        const CPoint b = place(CDoublePoint(lastPoint.x + r, lastPoint.y - r));
        CRect box(a, b);
        box.NormalizeRect();
        // In this mode the balloon is not drawn; its area is only marked for repainting, and that
        // needs a view.
        if (color == 10) {
            if (m_pView) {
                CRect grown = box;
                // One pixel more on each side takes in the outline; the scroll origin is then
                // taken off because the view's region is relative to its window, not to the
                // scrolled drawing.
                grown.InflateRect(1, 1);
                grown -= m_pView->GetScrollOrigin();
                CRgn region;
                if (region.CreateEllipticRgn(grown.left, grown.top, grown.right + 1, grown.bottom + 1))
                    m_pView->InvalidateRenderRgn(&region, TRUE);
            }
        } else {
            CBrush fill;
            CGdiObject* was;
            // Filling with the background hides the line inside the balloon. Under XOR drawing a
            // fill would instead invert everything beneath it, so only the outline is drawn there.
            if (arrow->m_bComment && dc->GetROP2() != R2_XORPEN) {
                fill.CreateSolidBrush(static_cast<COLORREF>(s.color.background));
                was = dc->SelectObject(static_cast<CGdiObject*>(&fill));
            } else {
                was = dc->SelectStockObject(HOLLOW_BRUSH);
            }
            dc->Ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
            // The fill brush is destroyed at the end of this block and must not still be selected
            // by then.
            if (was)
                dc->SelectObject(was);
        }
    }
    if (arrow->m_nCommentKind == 1 || arrow->m_nCommentKind == 2) {
        // Drawing writes to the entity: the text takes over the arrow's ghost state each time, so
        // a value set on the text alone does not last.
        arrow->m_Text.m_bGhost = arrow->m_bGhost;
        int textColor = arrow->m_Text.m_bGhost ? 22 : color;
        if (arrow->m_nCommentKind == 1)
            DrawArrowUnderline(dc, arrow, offset, degrees, rotationOrigin, scale, scaleOrigin, color);
        // Ghost takes precedence over selection: color 22 stays even when the arrow is selected,
        // and 11 is used only for a selected arrow that is no ghost.
        if (!arrow->m_Text.m_bGhost && arrow->m_nSelect && s.disp.seldataChangecoloer)
            textColor = 11;
        DrawPartText(dc, &arrow->m_Text, offset, degrees, rotationOrigin, scale, scaleOrigin, textColor);
        // The text's own change flag is cleared after drawing, so it does not linger in
        // BeginFigure's test the next time.
        arrow->m_Text.m_bSelChange = 0;
    }

    if (oldBrush)
        dc->SelectObject(oldBrush);
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
    // The marks come after the pen, brush and background mode are restored, so they do not inherit
    // the arrow's drawing state.
    EndFigure(dc, entity);
}

void CEntityRenderer::DrawArrowUnderline(CDC* dc, CArrow* arrow, CDoublePoint* offset, int degrees,
                                         CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                         int color)
{
    // The underline spans the text's widest line, measured as the text
    // drawer shows it: in the device font for whole-line texts, else by the
    // text's own extent.
    CText& text = arrow->m_Text;
    const CProgramSettings& settings = TheProgramSettings();
    double width = 0.0;
    if (settings.font.useVect || text.m_nLayoutMode != 1) {
        // The measure is taken on a copy turned to angle 0, because the width of a slanted text's
        // area is not its line length. The copy is owned here, and the arrow's text stays
        // untouched.
        std::unique_ptr<CEntity> flat(text.Duplicate());
        auto* upright = static_cast<CText*>(flat.get());
        upright->m_dAngle = 0.0;
        const CDoubleRect area = upright->GetArea(dc);
        // The copy is measured without placement, so the scale is applied here. The other branch
        // has it already in the font height and must not multiply again.
        width = std::fabs(area.x2 - area.x1) * scale;
    } else {
        KvTextResolution res;
        // If the text cannot be resolved, an empty one is measured; the width is then 0 and the
        // underline shrinks to a point.
        if (!ResolveText(&text, res, nullptr))
            res.text = CStringEx();
        // The result is cut to whole pixels: height 3 at 4 pixels per unit and scale 1 gives 10.9,
        // so 10. The minimum of 1 matters because GDI takes a font height of 0 as a request for
        // its default size.
        const int height = std::max(1, static_cast<int>(text.m_dHeight / 1.1 * PixelsPerWorldUnit() * scale));
        // A width of 0 lets GDI choose the natural width for the height. Otherwise height / 2 is
        // an integer division: height 11 with ratio 1.5 gives 5 * 1.5, cut to 7.
        const int across = text.m_dWratio != 1.0 ? static_cast<int>(height / 2 * text.m_dWratio) : 0;
        // The text drawer's font values, so that both take the same font.
        const int orientation = m_bMetafile ? static_cast<int>((degrees + text.m_dAngle) * 10)
                                            : static_cast<int>(text.m_dSlant * 10);
        // GDI counts font angles in tenths of a degree, so 30 degrees become 300.
        const int escapement = static_cast<int>((degrees + text.m_dAngle) * 10);
        CString face = text.m_FontName.Get();
        BYTE charSet = text.m_nCharSet;
        CTextResolveSource& src = KvTextResolveSource();
        // For an old version the header's font 0 replaces both face and character set, if there is
        // one; otherwise the text's own values stay.
        if (src.IsOldVersion()) {
            CString headerFace;
            BYTE headerSet = 0;
            if (src.GetHeaderFont(0, headerFace, headerSet)) {
                face = headerFace;
                charSet = headerSet;
            }
        }
        // Without the program's font cache (tools, tests) a font of the same
        // values is made for the measure.
        CFont own;
        // In a metafile the orientation above follows the escapement and can no longer carry the
        // slant, so a slanted text is measured with the italic flag instead.
        const BYTE italic = m_bMetafile && text.m_dSlant != 0.0 ? 1 : 0;
        // The negative height asks GDI for character height rather than cell height. The cached
        // font is not released here; only the fallback font belongs to this method.
        HFONT font = KvRenderCachedFont(-height, -across, escapement, orientation, text.m_bBold, charSet, face, italic);
        if (font == nullptr && own.CreateFont(-height, -across, escapement, orientation,
                                              text.m_bBold ? FW_BOLD : FW_NORMAL, italic, 0, 0, charSet, 0, 0, 0, 0,
                                              face))
            font = static_cast<HFONT>(own.GetSafeHandle());
        HGDIOBJ old = font != nullptr ? dc->SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
        int widest = 0;
        for (int i = 0, n = res.text.GetRowCount(); i < n; ++i) {
            CStringEx line;
            res.text.GetParagraphText(i, line);
            // GetTextExtent measures along the baseline as if the text were horizontal, so the
            // escapement does not distort cx.
            widest = std::max(widest, static_cast<int>(dc->GetTextExtent(CString(line)).cx));
        }
        // Deselecting has to happen before the fallback font is destroyed at the end of this
        // block.
        if (old != nullptr)
            dc->SelectObject(old);
        width = DeviceLengthToWorld(widest);
    }
    if (m_pSymbol)
        width *= m_dSymScale;
    const int n = arrow->m_pPoints ? arrow->m_nCount : 0;
    CDoublePoint p = n > 0 ? arrow->m_pPoints[n - 1] : arrow->m_ptStart;
    // The anchor is placed first and the width, already scaled, is added afterwards; adding it
    // before placement would scale it twice.
    PlacePoint(p, offset, degrees, rotationOrigin, scale, scaleOrigin);
    // The line runs to the right of the anchor for position 1 and to the left otherwise: from
    // (100, 50) with width 20 it ends at (120, 50) or (80, 50). It is then turned about the anchor
    // by the text's angle plus the placement's, converted from degrees to radians.
    CDoublePoint q(text.m_nPosiH == 1 ? p.x + width : p.x - width, p.y);
    q.Rotate((text.m_dAngle + degrees) * 0.017453292, p);
    if (color == 10)
        InvalidateWorldLine(p, q, 1);
    else
        DrawSegment(dc, &p, &q);
}

// Moves and scales the frame, has the outline built from it and leaves the rotation to
// DrawFlowOutline. The text is drawn after the outline because a filled body would cover it.
void CEntityRenderer::DrawFlow(CDC* dc, CEntity* entity, CDoublePoint* offset, int degrees,
                               CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    auto* flow = static_cast<CFlow*>(entity);
    if (!BeginFigure(dc, entity, color))
        return;
    const CProgramSettings& s = TheProgramSettings();
    CDoublePoint c1(flow->m_rcFrame.x1, flow->m_rcFrame.y1), c2(flow->m_rcFrame.x2, flow->m_rcFrame.y2);
    // Only offset and scale are applied to the corners. Two corners can describe just an upright
    // box, so rotating them here would change the shape; the finished outline points are rotated
    // instead.
    for (CDoublePoint* c : {&c1, &c2}) {
        if (offset)
            c->Offset(*offset);
        if (scaleOrigin)
            c->Scaling(*scaleOrigin, scale);
    }
    int count = 0;
    // The returned array is owned here and freed on return; count tells how many points it holds.
    std::unique_ptr<CDoublePoint[]> outline(
        MakeFlowShapePoints(c1, c2, flow->m_dTailRatio, flow->m_dCornerRatio, flow->m_nShape, &count));
    if (outline && count > 0)
        DrawFlowOutline(dc, flow, outline.get(), count, degrees, rotationOrigin, color);
    // A flat body has no outline, but its text still shows.
    flow->m_Text.m_bGhost = flow->m_bGhost;
    int textColor = color;
    if (flow->m_nSelect && s.disp.seldataChangecoloer)
        textColor = 11;
    // Tested after the selection, so a ghost flow keeps color 22 even when selected.
    if (flow->m_Text.m_bGhost)
        textColor = 22;
    DrawPartText(dc, &flow->m_Text, offset, degrees, rotationOrigin, scale, scaleOrigin, textColor);
    if (color == 10) {
        CDoubleRect r(c1.x, c1.y, c2.x, c2.y);
        r.NormalizeRect();
        InvalidateWorldRect(r);
    }
    EndFigure(dc, entity);
}

// Turns each outline point, converts it to device coordinates and draws all of them as one
// polygon. The caller guarantees at least one point.
void CEntityRenderer::DrawFlowOutline(CDC* dc, CFlow* flow, const CDoublePoint* outline, int count, int degrees,
                                      const CDoublePoint* rotationOrigin, int color)
{
    std::vector<POINT> device(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CDoublePoint p = outline[i];
        if (degrees != 0 && rotationOrigin)
            p.Rotate(degrees * 0.017453292, *rotationOrigin);
        // The flow's own angle goes to Rotate unchanged and so is in radians, while the
        // placement's angle above is in whole degrees and needs converting.
        if (flow->m_dAngle != 0.0)
            p.Rotate(flow->m_dAngle, flow->m_ptCenter);
        CPoint d;
        WorldToDevicePoint(&p, d);
        device[static_cast<size_t>(i)] = d;
    }
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ oldPen = CreateEntityPen(dc, flow, color);
    // Declared outside the branch so that the brush outlives the Polygon call and is destroyed
    // only after it has been deselected.
    CBrush fill;
    CGdiObject* oldBrush;
    if (flow->m_bFill) {
        fill.CreateSolidBrush(static_cast<COLORREF>(TheProgramSettings().color.background));
        oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&fill));
    } else {
        oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    }
    dc->Polygon(device.data(), count);
    if (oldBrush)
        dc->SelectObject(oldBrush);
    RestorePen(dc, oldPen);
    dc->SetBkMode(oldBk);
}

// Draws a circle with a cross in it. Only the center goes through placement and conversion; the
// sizes are in pixels, so the sign looks equally large at every zoom.
void CEntityRenderer::DrawConnectionPoint(CDC* dc, CEntity* entity, CDoublePoint* offset, int degrees,
                                          CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                          int color)
{
    // Only a symbol being edited shows where its lines connect.
    if (!m_bSymbolDocument)
        return;
    if (!BeginFigure(dc, entity, color))
        return;
    CDoublePoint p = static_cast<CContPoint*>(entity)->m_Point;
    PlacePoint(p, offset, degrees, rotationOrigin, scale, scaleOrigin);
    CPoint d;
    WorldToDevicePoint(&p, d);
    const int x = d.x, y = d.y;
    if (color == 10) {
        if (m_pView) {
            // The same box as the ellipse below, moved from scrolled to window coordinates.
            CRect r(x - 6, y - 6, x + 6, y + 6);
            r -= m_pView->GetScrollOrigin();
            m_pView->InvalidateRenderRect(&r, TRUE);
        }
    } else {
        // Under XOR, white inverts every color bit, so the sign shows on other colors and a second
        // drawing removes it again.
        const COLORREF ink = dc->GetROP2() == R2_XORPEN
                                 ? 0xFFFFFF
                                 : static_cast<COLORREF>(TheProgramSettings().color.symcp);
        CPen pen(PS_SOLID, 1, ink);
        CGdiObject* oldPen = dc->SelectObject(static_cast<CGdiObject*>(&pen));
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Ellipse(x - 6, y - 6, x + 6, y + 6);
        dc->MoveTo(x - 3, y - 3);
        // LineTo leaves out its end pixel, so aiming at +4 ends the stroke at +3 and keeps the
        // cross centered on the point.
        dc->LineTo(x + 4, y + 4);
        dc->MoveTo(x - 3, y + 3);
        dc->LineTo(x + 4, y - 4);
        if (oldBrush)
            dc->SelectObject(oldBrush);
        if (oldPen)
            dc->SelectObject(oldPen);
    }
    EndFigure(dc, entity);
}

// Draws a hatched ellipse in the box between the two corners. The rotation parameters are unnamed
// because they are not used: the ellipse stays upright even when the placement is rotated.
void CEntityRenderer::DrawMarking(CDC* dc, CEntity* entity, CDoublePoint* offset, int, CDoublePoint*, double scale,
                                  CDoublePoint* scaleOrigin, int color)
{
    // Review marks are for the screen only.
    if (m_bMetafile || dc->IsPrinting() || m_bPrinting || m_bPattern || IsOutputOnly())
        return;
    if (!BeginFigure(dc, entity, color))
        return;
    auto* marking = static_cast<CMarking*>(entity);
    CDoublePoint a = marking->m_ptTopLeft, b = marking->m_ptBottomRight;
    for (CDoublePoint* c : {&a, &b}) {
        if (offset)
            c->Offset(*offset);
        if (scaleOrigin)
            c->Scaling(*scaleOrigin, scale);
    }
    CDoubleRect world(a.x, a.y, b.x, b.y);
    // The two corners may be stored in either order, and moving or scaling does not sort them.
    world.NormalizeRect();
    if (color == 10) {
        InvalidateWorldRect(world);
    } else {
        CRect box;
        WorldRectToDevice(&world, box);
        box.NormalizeRect();
        const bool selected = marking->m_nSelect != 0;
        // COLORREF keeps red in the lowest byte, so 0x0000FF is red and the 0x00FFFF used for the
        // pen below is yellow.
        const COLORREF red = 0x0000FF;
        // An unselected mark is hatched in the complement of the background, which keeps it
        // visible: white 0xFFFFFF gives black, black gives white.
        const COLORREF brushColor =
            selected ? red : (static_cast<COLORREF>(TheProgramSettings().color.background) ^ 0xFFFFFF);
        CBrush hatch(HS_BDIAGONAL, brushColor);
        CPen pen(PS_SOLID, 3, selected ? red : static_cast<COLORREF>(0x00FFFF));
        CGdiObject* oldPen = dc->SelectObject(static_cast<CGdiObject*>(&pen));
        CGdiObject* oldBrush = dc->SelectObject(static_cast<CGdiObject*>(&hatch));
        // With a transparent background the gaps between the hatch lines are left alone, so the
        // drawing under the mark stays readable.
        const int oldBk = dc->SetBkMode(TRANSPARENT);
        dc->Ellipse(box.left, box.top, box.right, box.bottom);
        dc->SetBkMode(oldBk);
        if (oldBrush)
            dc->SelectObject(oldBrush);
        if (oldPen)
            dc->SelectObject(oldPen);
    }
    EndFigure(dc, entity);
}
