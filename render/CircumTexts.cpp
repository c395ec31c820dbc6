// Circum strings (kind 11): characters laid along a circle or an arc.

#include "render/EntityRenderer.h"

#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "render/RenderPens.h"
#include "render/TextResolution.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {

constexpr double kCircumPi = 3.14159265358979;
constexpr double kCircumTwoPi = 2 * kCircumPi;

// Shifts an angle by whole turns into the range from 0 up to, but not including, 2π: -π/2 becomes
// 3π/2.
double KvCircumBelowTwoPi(double a)
{
    while (a >= kCircumTwoPi)
        a -= kCircumTwoPi;
    while (a < 0.0)
        a += kCircumTwoPi;
    return a;
}

// An arc of the rubber-band outline as a device polyline.
void KvCircumOutlineArc(CEntityRenderer& r, CDC* dc, const CDoublePoint& c, double radius, double start, double sweep,
                        POINT* firstOut, POINT* lastOut)
{
    // 48 chords need 49 points. On a full turn the last point meets the first, which closes the
    // circle.
    const int pieces = 48;
    POINT pts[pieces + 1];
    for (int i = 0; i <= pieces; ++i) {
        const double a = start + sweep * i / pieces;
        CDoublePoint p(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        CPoint d;
        r.WorldToDevicePoint(&p, d);
        pts[i] = d;
    }
    dc->Polyline(pts, pieces + 1);
    if (firstOut)
        *firstOut = pts[0];
    if (lastOut)
        *lastOut = pts[pieces];
}

} // namespace

// Has three outcomes, tested in this order: an XOR outline, an invalidation for color 10, or the
// characters themselves. The entity's own width ratio is overwritten while the characters are
// drawn, so an exit added in that stretch must restore it.
void CEntityRenderer::DrawCircumText(CDC* dc, CCircumStr* text, CDoublePoint* offset, int angle,
                                     CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                     int color)
{
    if (!dc || !text || !BeginText(dc, text, text->m_Text.IsEmpty(), color))
        return;
    const double radius = text->m_dRadius * scale;
    const double height = text->m_dHeight * scale;
    // The placing angle comes in degrees and the entity's angles are radians: 90 becomes about
    // 1.5708.
    const double placeAngle = angle * 0.017453292;
    const double start = text->m_dStartAngle + placeAngle;
    // The tolerance lets a sweep that rounding left just under 2π still count as a full circle.
    const bool full = text->m_dSweepAngle >= kCircumTwoPi - 1e-9;
    CDoublePoint centre = text->m_ptCenter;
    if (offset)
        centre.Offset(*offset);
    CDoublePoint turned = text->m_ptCenter;
    PlacePoint(turned, offset, angle, rotationOrigin, 1.0, nullptr);

    // Drawing the same XOR outline a second time removes it, so a dragged text is reduced to the
    // borders of its character band.
    if (dc->GetROP2() == R2_XORPEN) {
        const int oldBk = dc->SetBkMode(TRANSPARENT);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        HGDIOBJ oldPen = CreateEntityPen(dc, text, color);
        // The band reaches towards the centre for inner text and away from it otherwise: radius 20
        // and height 4 give 16 or 24. Inner text at least as high as the radius has no second
        // border.
        const double second = text->m_bInner ? radius - height : radius + height;
        const double r2 = second * (m_pSymbol ? m_dSymScale : 1.0), r1 = radius * (m_pSymbol ? m_dSymScale : 1.0);
        if (full) {
            KvCircumOutlineArc(*this, dc, turned, r1, 0.0, kCircumTwoPi, nullptr, nullptr);
            if (second > 0.0)
                KvCircumOutlineArc(*this, dc, turned, r2, 0.0, kCircumTwoPi, nullptr, nullptr);
        } else {
            // The device ends of both arcs, kept so that two straight lines can close the band at
            // its sides.
            POINT a0{}, a1{}, b0{}, b1{};
            KvCircumOutlineArc(*this, dc, turned, r1, start, text->m_dSweepAngle, &a0, &a1);
            if (second > 0.0) {
                KvCircumOutlineArc(*this, dc, turned, r2, start, text->m_dSweepAngle, &b0, &b1);
                dc->MoveTo(a0.x, a0.y);
                dc->LineTo(b0.x, b0.y);
                dc->MoveTo(a1.x, a1.y);
                dc->LineTo(b1.x, b1.y);
            }
        }
        RestorePen(dc, oldPen);
        dc->SelectObject(oldBrush);
        dc->SetBkMode(oldBk);
        return;
    }

    if (color == 10) {
        if (m_pView) {
            // The circle through the middle of the band: radius 20 and height 4 give 22 for outer
            // text and 18 for inner.
            const double r = text->m_bInner ? radius - height / 2 : radius + height / 2;
            if (r > 0.0)
                InvalidateWorldCircle(turned, r, WorldLengthToDevice(height));
        }
        return;
    }

    const int n = text->m_Text.GetRealLength(nullptr, nullptr);
    // Leaves before the divisions by n below.
    if (n <= 0)
        return;
    double step, first;
    if (full) {
        step = kCircumTwoPi / n;
        first = KvCircumBelowTwoPi(KvCircumFirstAngle(n, step) + start);
    } else {
        step = text->m_dSweepAngle / n;
        // Places are the middles of equal cells. With start 0, sweep 1.2 and four characters, step
        // is 0.3: inner text begins at 0.15 and counts up, outer text begins at 1.05 and counts
        // down.
        first = text->m_bInner ? start + step / 2 : start + text->m_dSweepAngle - step / 2;
    }
    // The room of one character: the chord between two places.
    const double at = text->m_bInner ? radius - height / 10 : radius + height / 10;
    const double room = 2 * at * std::sin(step / 2) * scale;
    int half = 0, wide = 0;
    text->m_Text.GetRealLength(&half, &wide);
    double widest = wide ? height : half ? height / 2.3 : 0.0;
    const double savedRatio = text->m_dWratio;
    if (widest > room && room > 0.0) {
        // Squeezes the characters until the widest fits: width 4 in a room of 3 gives 0.75.
        // DrawCircumCharacters reads the ratio from the entity, hence the temporary change.
        text->m_dWratio = room / widest;
        widest = room;
    } else {
        text->m_dWratio = 1.0;
    }
    // The two full turns cancel, leaving width / (3 * at): width 3 at radius 10 gives 0.1 radian.
    // A radius of 0 or less gives 0 instead of a division by zero.
    auto halfAngle = [&](double width) { return at > 0.0 ? width / 2 / (kCircumTwoPi * at) * kCircumTwoPi / 1.5 : 0.0; };
    const double halfWide = halfAngle(wide ? std::min(height, widest) : height);
    const double halfHalf = halfAngle(std::min(height / 2.3, widest > 0.0 ? widest : height / 2.3));
    const COLORREF oldColor = dc->SetTextColor(GetEntityColor(text, color));
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    DrawCircumCharacters(dc, text, centre, scale, first, step, halfHalf, halfWide, color);
    dc->SetBkMode(oldBk);
    dc->SetTextColor(oldColor);
    text->m_dWratio = savedRatio;

    if (!m_pSymbol && m_pView && TheProgramSettings().posmark.text && !m_bTextPart)
        DrawPositionMarks(dc, text, color);
    if ((text->m_nSelect || text->m_bSelChange) && !m_bTextPartNoMarks)
        DrawSelectionMarks(dc, text);
}

void CEntityRenderer::DrawCircumCharacters(CDC* dc, CCircumStr* text, const CDoublePoint& centre, double scale,
                                           double startAngle, double step, double halfWidthAngle,
                                           double fullWidthAngle, int color)
{
    const CProgramSettings& s = TheProgramSettings();
    const double height = text->m_dHeight * scale;
    const double radius = text->m_dRadius * scale;
    double P = height / 1.1 * PixelsPerWorldUnit();
    // A font height of 0 would make GDI choose a default size, so tiny text stays at one pixel.
    if (P < 1.0)
        P = 1.0;
    const int W = text->m_dWratio != 1.0 ? static_cast<int>(height / 2 * text->m_dWratio) : 0;
    const bool inner = text->m_bInner != 0;
    double a = startAngle;
    if (inner)
        a = std::fmod(a, kCircumTwoPi);
    int pos = 0;
    CString ch;
    int kind;
    while ((kind = text->m_Text.GetPosString(ch, pos)) != 0) {
        const bool half = kind == 1;
        const double h = half ? 0.9 * height : 0.95 * height;
        // TextOut by default takes the top left corner of the character. Its top points outwards
        // on outer text and towards the centre on inner text, so the corner lies off the circle by
        // nearly the character height.
        const double r = inner ? radius - h : radius + h;
        const double ha = half ? halfWidthAngle : fullWidthAngle;
        // Moves back from the middle of the cell to the character's left edge, against the
        // direction of reading.
        const double place = inner ? a - ha : a + ha;
        // Turns the character square to its radius. Outer text at π/2 gets rotation 0 and inner
        // text at 3π/2 a full turn, so both stand upright there.
        double rotation = KvCircumBelowTwoPi(place + 3 * kCircumPi / 2);
        if (inner)
            rotation += kCircumPi;
        CDoublePoint p(centre.x + r * std::cos(place), centre.y + r * std::sin(place));
        if (s.font.useVect) {
            CText glyph;
            glyph.SetText(ch);
            glyph.m_ptOrigin = p;
            // The unscaled height, because DrawTextEntity receives scale itself; the origin p is
            // already scaled and moved, so no offset is passed.
            glyph.m_dHeight = text->m_dHeight;
            glyph.m_nPosiH = 0;
            glyph.m_nPosiV = 1;
            glyph.m_nLayer = text->m_nLayer;
            glyph.m_Color = text->m_Color;
            glyph.m_dAngle = rotation * 57.29577951;
            glyph.m_dWratio = text->m_dWratio;
            // The flags that hold back the marks in DrawCircumText are set for the single glyphs
            // too, then put back because this text may itself be part of another.
            const int partA = m_bTextPart, partB = m_bTextPartNoMarks;
            m_bTextPart = m_bTextPartNoMarks = 1;
            DrawTextEntity(dc, &glyph, nullptr, 0, nullptr, scale, nullptr, color);
            m_bTextPart = partA;
            m_bTextPartNoMarks = partB;
        } else {
            CFont font;
            // GDI takes the angle in tenths of a degree, so π/2 becomes about 900. The angle
            // differs from place to place, hence a font per character.
            font.CreateFont(-static_cast<int>(P), -W, static_cast<int>(rotation * 57.29577951 * 10), 0,
                            text->m_bBold ? FW_BOLD : FW_NORMAL, 0, 0, 0, text->m_nCharSet, 0, 0, 0, 0,
                            text->m_FontName.GetString());
            CFont* old = dc->SelectObject(&font);
            CPoint d;
            WorldToDevicePoint(&p, d);
            dc->TextOut(d.x, d.y, ch);
            // The font must leave the DC before its destructor deletes it at the end of this
            // block.
            dc->SelectObject(old);
        }
        a = inner ? a + step : a - step;
    }
}
