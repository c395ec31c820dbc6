/*
 * Draws a terminal strip: evenly spaced strokes laid along one axis, with marks on the terminals
 * whose bit is set in the used mask. DrawTerminalMarks walks the terminals in unrotated world
 * coordinates and passes the points of each stroke and mark through PlaceStripPoint just before
 * drawing. Used terminals get either an ellipse each or one box round each run of neighbours. One
 * pen and one brush serve the whole strip.
 */
#include "render/TerminalStrips.h"

#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "render/VectorGlyphs.h"
#include "settings/ProgramSettings.h"
#include "uitools/DoubleRect.h"

namespace {

constexpr double kStripDegree = 0.017453292;

// The limit is tested before the shift, so a terminal past the mask just gives false. With used =
// 5, terminals 0 and 2 are used.
bool TerminalUsed(WORD used, int k)
{
    return k < kMarkableTerminals && (used >> k) & 1;
}

COLORREF StripColor(CEntityRenderer& r, const KvTerminalMarkRecord& rec)
{
    if (rec.color >= 0) {
        // The colour code's colour, as for an entity of no colour of its own.
        CText plain;
        plain.m_Color = rec.markingColor;
        return r.GetEntityColor(&plain, rec.color);
    }
    if (r.m_bMonochrome)
        return 0;
    const CProgramSettings& s = TheProgramSettings();
    if (s.disp.monochrome)
        return static_cast<COLORREF>(s.color.background) ^ 0xFFFFFFu;
    return rec.markingColor;
}

// Rotation about the strip's origin, then the scale about the scale origin.
void PlaceStripPoint(const KvTerminalMarkRecord& rec, CDoublePoint& p, bool rotate)
{
    if (rotate && rec.angle != 0.0) {
        double xy[2] = {p.x, p.y};
        RotatePointAbout(rec.origin, rec.angle * kStripDegree, xy);
        p = CDoublePoint(xy[0], xy[1]);
    }
    // Comes after the rotation because the two centres may differ. With scaleOrigin.x = 100 and
    // scale 2, an x of 130 becomes 100 + 30 * 2 = 160.
    p.x = rec.scaleOrigin.x + (p.x - rec.scaleOrigin.x) * rec.scale;
    p.y = rec.scaleOrigin.y + (p.y - rec.scaleOrigin.y) * rec.scale;
}

void MarkRect(CEntityRenderer& r, const KvTerminalMarkRecord& rec, const CDoubleRect& rect, bool ellipse)
{
    if (rec.color == 10) {
        r.InvalidateWorldRect(rect);
        return;
    }
    CRect device;
    r.WorldRectToDevice(&rect, device);
    // Must come before the two additions, so that they widen the larger edges. GDI leaves the
    // right and bottom edges out of Rectangle and Ellipse, hence the extra pixel.
    device.NormalizeRect();
    device.right += 1;
    device.bottom += 1;
    if (ellipse)
        rec.dc->Ellipse(&device);
    else
        rec.dc->Rectangle(&device);
}

}  // namespace

void CTerminalStrips::DrawTerminalMarks(CEntityRenderer& r, const KvTerminalMarkRecord& rec)
{
    if (rec.count <= 0 || !rec.marking || !rec.dc)
        return;
    const KvAttributeEditState& edit = KvAttributeEdit();
    if (edit.on && edit.second && r.m_pSymbol != nullptr && edit.symbol == r.m_pSymbol)
        return;
    const CamSwitchMark& m = *rec.marking;
    const bool down = m.axis == 1;
    const COLORREF colour = StripColor(r, rec);
    CPen pen(PS_SOLID, 1, colour);
    CBrush fill(colour);
    CPen* oldPen = rec.dc->SelectObject(&pen);
    CGdiObject* oldBrush = m.f ? rec.dc->SelectObject(&fill) : rec.dc->SelectStockObject(HOLLOW_BRUSH);

    const double s = m.h / 2.0;
    CDoublePoint p = rec.origin;
    (down ? p.y : p.x) += down ? -static_cast<double>(m.axisNumber) : static_cast<double>(m.axisNumber);
    CDoublePoint runStart;
    bool inRun = false;
    for (int k = 0; k < rec.count; ++k) {
        CDoublePoint a = down ? CDoublePoint(p.x - s, p.y) : CDoublePoint(p.x, p.y + s);
        CDoublePoint b = down ? CDoublePoint(p.x + s, p.y) : CDoublePoint(p.x, p.y - s);
        PlaceStripPoint(rec, a, true);
        PlaceStripPoint(rec, b, true);
        if (rec.color == 10)
            r.InvalidateWorldLine(a, b, 1);
        else
            r.DrawWorldSegment(rec.dc, a, b);

        if (TerminalUsed(rec.used, k)) {
            if (m.m == 0) {
                CDoublePoint c = p;
                PlaceStripPoint(rec, c, true);
                MarkRect(r, rec, CDoubleRect(c, 20, 20), true);
            } else {
                if (!inRun) {
                    runStart = p;
                    inRun = true;
                }
                // A run ends at the last terminal or before an unused one. With count 5 and
                // terminals 0, 1 and 3 used, one box covers 0 and 1 and another 3 alone. Terminal
                // 16 counts as unused, so a longer strip closes its run at 15.
                if (k == rec.count - 1 || !TerminalUsed(rec.used, k + 1)) {
                    inRun = false;
                    CDoublePoint tl(runStart.x - 10, runStart.y + 10), br(p.x + 10, p.y - 10);
                    if (rec.angle == 0.0) {
                        PlaceStripPoint(rec, tl, false);
                        PlaceStripPoint(rec, br, false);
                        MarkRect(r, rec, CDoubleRect(tl, br), false);
                    } else {
                        // A turned box is no device rectangle, so its corners are placed one by
                        // one and joined, the first repeated to close the outline.
                        CDoublePoint corners[4] = {tl, CDoublePoint(br.x, tl.y), br, CDoublePoint(tl.x, br.y)};
                        POINT device[5];
                        for (int i = 0; i < 4; ++i) {
                            PlaceStripPoint(rec, corners[i], true);
                            CPoint d;
                            r.WorldToDevicePoint(&corners[i], d);
                            device[i] = d;
                        }
                        device[4] = device[0];
                        rec.dc->Polyline(device, 5);
                    }
                }
            }
        }
        (down ? p.y : p.x) += down ? -static_cast<double>(m.p) : static_cast<double>(m.p);
    }
    // Both go back before pen and fill are destroyed on return, since a GDI object must not be
    // deleted while selected into a DC.
    rec.dc->SelectObject(oldPen);
    rec.dc->SelectObject(oldBrush);
}
