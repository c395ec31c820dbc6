// Texts and texts on a circle of a format, with the device fonts of the
// owner's cache. Every line and character is placed in world units here and
// mapped to the device one point at a time.

#include "formout/FormatRenderer.h"

#include "formout/FormatPrt.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <cmath>
#include <vector>

namespace {

// Prints straight, vertical and circular texts by working out positions in world units and
// converting to pixels only at the output call. A straight text is first fitted and moved by
// temporarily changing its own fields, then split into lines, aligned, turned about one anchor and
// printed whole or character by character. A circular text takes its first angle and step from a
// helper, then walks around the circle with a separate font per character. Both share the
// transform, the font height rule and the owner's fonts, and put the device context settings back.
// The symbol state set while a symbol is being drawn changes how straight texts are placed.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegree = kPi / 180.0;

// The lines of a text, split at line feeds; a CR before a line feed goes.
std::vector<CStringEx> SplitLines(const CStringEx& text)
{
    // The result has at least one line, even for an empty text, and a trailing line feed adds an
    // empty last one: "A\r\nB\n" gives "A", "B" and "".
    std::vector<CStringEx> lines;
    CString current;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\n') {
            if (!current.IsEmpty() && current[current.GetLength() - 1] == L'\r')
                current = current.Left(current.GetLength() - 1);
            lines.emplace_back(current);
            current.Empty();
        } else {
            current += c;
        }
    }
    // The last line has no line feed after it, so it is trimmed and stored here, outside the loop.
    if (!current.IsEmpty() && current[current.GetLength() - 1] == L'\r')
        current = current.Left(current.GetLength() - 1);
    lines.emplace_back(current);
    return lines;
}

// 1.0 for a line with a full-width character, 0.6 for one of half-width ones.
double LineHeightFactor(const CStringEx& line) { return line.ExistNotAnk() ? 1.0 : 0.6; }

// Turns a copy, so the caller's point stays usable as the unturned position. The angle is in
// radians, while text and placement angles are in degrees.
CDoublePoint Turned(const CDoublePoint& p, const CDoublePoint& centre, double radians)
{
    CDoublePoint q = p;
    q.Rotate(radians, centre);
    return q;
}

} // namespace

// Converts a world size to pixels through the vertical scale of the transform. With one pixel per
// world unit, size 110 and scale 1 give about 100. The floor of 1 matters because GDI reads a font
// height of 0 as a request for its default height.
int CFormatRenderer::FontHeight(double size, double s) const
{
    const WofP& t = m_pTransform->GetTransform();
    const int h = FormoutDeviceInt(t.cy * (size / 1.1) / (t.top - t.bottom) * s);
    return h < 1 ? 1 : h;
}

// Works in a fixed order: fit into the frame, select the font, resolve the placement, then print
// the lines. The steps pass results on through the entity's own fields, so an exit added in
// between must restore both those fields and the device context.
void CFormatRenderer::DrawText(CDC* pDC, CText* text, const FormatPlacement& callPlace)
{
    if (text->m_Text.IsEmpty())
        return;
    // Fields the drawing changes come back at the end.
    const double savedHeight = text->m_dHeight;
    const double savedRatio = text->m_dWratio;
    const double savedPitch = text->m_dPitch;
    const double savedAngle = text->m_dAngle;
    const CDoublePoint savedOrigin = text->m_ptOrigin;
    const CDoubleRect savedArea = text->m_rcArea;
    FormatPlacement place = callPlace;

    CStringEx value = text->m_Text;
    // m_pSymbol is set while DrawSymbol prints a symbol's contents, so the fitting below is not
    // done for texts placed directly on the format.
    if (m_pSymbol != nullptr) {
        // The lookup marks the attribute as used for this symbol.
        CString attribute;
        m_pSymbol->GetAttText(text->m_Text, attribute);
        value.CutOff(L"*NT");
        if (text->m_nAreaKind == 1 && !value.IsEmpty()) {
            // A framed text is fitted into its frame.
            const double size = text->m_dHeight;
            int half = 0;
            int full = 0;
            const int chars = value.GetRealLength(&half, &full);
            const double frameWidth = std::fabs(text->m_rcArea.x2 - text->m_rcArea.x1);
            const double frameHeight = std::fabs(text->m_rcArea.y2 - text->m_rcArea.y1);
            // A half-width character takes half of size times ratio, a full-width one the whole,
            // and the pitch is added once. Size 20, ratio 1, pitch 0, four half-width and two
            // full-width characters need 40 + 40 = 80.
            const double required = size * 0.5 * text->m_dWratio * half + size * text->m_dWratio * full +
                                    text->m_dPitch * size * text->m_dWratio;
            // The size test also protects the division by size that counts the rows.
            if (frameWidth < required && size > 0.0) {
                const int rowsFit = FormoutDeviceInt(frameHeight / size);
                // With room for fewer than two rows the text stays on one line: the pitch is
                // dropped and the characters are narrowed. Frame width 60, ten characters and size
                // 20 give a ratio of 60 / 10 / 10 = 0.6.
                if (rowsFit < 2) {
                    text->m_dPitch = 0.0;
                    text->m_dWratio = frameWidth / chars / (size * 0.5);
                } else {
                    double ratio = text->m_dWratio;
                    bool fits = true;
                    // Narrows the characters by 0.01 at a time until the wrapped text needs no
                    // more rows than fit. If the ratio reaches zero first, the text keeps its
                    // stored ratio and gets no added breaks.
                    while (value.CalcNeedRows(size, ratio, text->m_dPitch, text->m_dLineSpace, frameWidth) >
                           rowsFit) {
                        ratio -= 0.01;
                        if (ratio <= 0.0) {
                            fits = false;
                            break;
                        }
                    }
                    if (fits) {
                        text->m_dWratio = ratio;
                        // The breaks go into the local value, not the entity. They must be in
                        // place before the rows are counted below, and SplitLines later cuts at
                        // them.
                        value.SetLfMarkByWidth(size, ratio, text->m_dPitch, text->m_dLineSpace, frameWidth);
                    }
                }
            }
            const int rows = value.GetRowCount();
            const CDoubleRect& f = text->m_rcArea;
            // The frame's corners may be stored in either order, so the edges are sorted before
            // the origin is set on them.
            const double left = f.x1 < f.x2 ? f.x1 : f.x2;
            const double right = f.x1 < f.x2 ? f.x2 : f.x1;
            const double lower = f.y1 < f.y2 ? f.y1 : f.y2;
            const double upper = f.y1 < f.y2 ? f.y2 : f.y1;
            text->m_ptOrigin.x = text->m_nPosiH == 1 ? left : text->m_nPosiH == 2 ? right : (left + right) / 2.0;
            // World y points up and further lines go down from the origin, so the origin is raised
            // by the room of the other rows: all of it for bottom alignment, half for the middle.
            // Three rows of size 20 at the bottom start 40 above the lower edge.
            if (text->m_nPosiV == 0)
                text->m_ptOrigin.y = upper;
            else if (text->m_nPosiV == 1)
                text->m_ptOrigin.y = lower + frameHeight / 2.0 + (rows > 1 ? (rows - 1) * size / 2.0 : 0.0);
            else
                text->m_ptOrigin.y = lower + (rows > 1 ? (rows - 1) * size : 0.0);
        }
    }

    const double s = place.scale;
    const int totalAngle10 = FormoutDeviceInt((text->m_dAngle + place.angle) * 10);
    // Taken before the symbol branch below may scale m_dHeight; moved after it, the scale could
    // enter the font height twice.
    const int h = FontHeight(text->m_dHeight, s);
    // Width 0 leaves the choice to the font's natural proportions. Otherwise it is half the height
    // times the ratio: height 100 and ratio 0.8 give 40.
    const int width = text->m_dWratio != 1.0 ? FormoutDeviceInt(h * 0.5 * text->m_dWratio) : 0;
    CFont* font = m_pOwner->GetUseFont(-h, width, totalAngle10, FormoutDeviceInt(text->m_dSlant * 10),
                                       text->m_bBold, text->m_nCharSet, text->m_FontName.GetString());
    CFont* oldFont = pDC->SelectObject(font);
    const COLORREF oldColor = pDC->SetTextColor(ResolveColor(text, place.colorMode));
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);

    // Inside a symbol the position and frame are placed here once; the
    // rest of the routine works unplaced.
    double symbolScale = 1.0;
    if (m_pSymbol != nullptr) {
        const double w = text->m_rcArea.x2 - text->m_rcArea.x1;
        const double fh = text->m_rcArea.y2 - text->m_rcArea.y1;
        // The placement has to be applied to the origin and the frame corner before it is cleared
        // below.
        text->m_ptOrigin = PlacePoint(text->m_ptOrigin, place, false);
        const CDoublePoint corner = PlacePoint(CDoublePoint(text->m_rcArea.x1, text->m_rcArea.y1), place, false);
        text->m_rcArea = CDoubleRect(corner.x, corner.y, corner.x + w, corner.y + fh);
        if (place.colorMode == 10)
            text->m_dHeight *= s;
        symbolScale = m_dSymbolScale;
        text->m_dAngle += place.angle;
        const int colorMode = place.colorMode;
        // The placement's angle has just moved into the text, so clearing it leaves the total
        // angle unchanged. The colour mode is carried over because the underline's pen still needs
        // it.
        place = FormatPlacement{};
        place.colorMode = colorMode;
    }
    const double total = text->m_dAngle + place.angle;
    const double size = text->m_dHeight;
    // The character size in world units with scaling included. It is fixed here because the framed
    // branch below resets place.scale to 1, and the symbol branch has already done so, which is
    // why callPlace supplies the scale there.
    const double r = size * place.scale * (m_pSymbol != nullptr ? callPlace.scale * symbolScale : 1.0);

    // A turned framed text starts from the frame's corner.
    if (text->m_nAreaKind == 1 && total != 0.0) {
        CDoublePoint corner(text->m_rcArea.x1 + place.offset.x, text->m_rcArea.y1 + place.offset.y);
        corner.Scaling(place.scaleCentre, place.scale);
        // The start is shifted within the unturned frame according to the alignment and then
        // turned about the corner, so it keeps its place relative to the frame.
        CDoublePoint p = corner;
        if (!text->m_bVertical) {
            const double fw = std::fabs(text->m_rcArea.x2 - text->m_rcArea.x1) * place.scale;
            if (text->m_nPosiH == 0)
                p.x += fw / 2.0;
            else if (text->m_nPosiH == 2)
                p.x += fw;
            if (text->m_nPosiV == 0)
                p.y += size * place.scale;
            else if (text->m_nPosiV == 1)
                p.y += size * place.scale / 2.0;
        }
        text->m_ptOrigin = Turned(p, corner, total * kDegree);
        // Offset and scale are already contained in the new origin; left in place, PlacePoint
        // would be given them a second time.
        place.offset = CDoublePoint();
        place.angle = 0;
        place.scale = 1.0;
    }

    const WofP& t = m_pTransform->GetTransform();
    const double worldPerPixelX = (t.right - t.left) / t.cx;
    const double worldPerPixelY = (t.top - t.bottom) / t.cy;
    // Every line start is turned about this one point, so a text of several lines turns as a
    // block.
    const CDoublePoint anchor = PlacePoint(text->m_ptOrigin, place, false);
    const bool vertical = text->m_bVertical != 0;
    const double ratio = text->m_dWratio;
    const double pitch = text->m_dPitch;

    // The aligned, turned start of a line.
    auto align = [&](CDoublePoint p, const CStringEx& line) {
        if (vertical) {
            // In a vertical text m_nPosiH aligns along the column and m_nPosiV across it: 0
            // centres the column on the point, 2 raises it by its full length, and otherwise it
            // starts at the point.
            const double e = line.GetTextHeight(r, pitch);
            if (text->m_nPosiH == 0)
                p.y += e / 2.0;
            else if (text->m_nPosiH == 2)
                p.y += e;
            if (text->m_nPosiV == 0)
                p.x += (r - r / 1.05) / 2.0;
            else if (text->m_nPosiV == 1)
                p.x -= r / 1.05 / 2.0;
            else
                p.x -= ratio * r / 1.05;
        } else {
            // Layout mode 1 prints a line with one call, so its width is measured with the
            // selected font; the font must therefore be selected before this runs. The other mode
            // places each character itself and uses the calculated width.
            const double e = text->m_nLayoutMode == 1 ? pDC->GetTextExtent(line).cx * worldPerPixelX
                                                      : line.GetTextWidth(r, ratio, pitch);
            if (text->m_nPosiH == 0)
                p.x -= e / 2.0;
            else if (text->m_nPosiH == 2)
                p.x -= e;
            if (text->m_nLayoutMode == 1) {
                if (text->m_nPosiV == 1)
                    p.y += r / 1.25 / 2.0;
                // Bottom alignment is left to GDI here instead of shifting the point. This changes
                // the device context, which is put back after the last line.
                pDC->SetTextAlign(text->m_nPosiV == 2 ? TA_LEFT | TA_BOTTOM : TA_LEFT | TA_TOP);
            } else if (text->m_nPosiV == 1) {
                p.y += r / 1.25 / 2.0;
            } else if (text->m_nPosiV == 2) {
                p.y += r / 1.25;
            }
        }
        return Turned(p, anchor, text->m_dAngle * kDegree);
    };

    const std::vector<CStringEx> lines = SplitLines(value);
    double d = 0.0;
    for (size_t i = 0; i < lines.size(); ++i) {
        CStringEx line = lines[i];
        if (text->m_nLayoutMode == 1) {
            // One leading 0x01 character is dropped before measuring, so it is neither printed nor
            // counted in the width.
            if (!line.IsEmpty() && line[0] == 0x01)
                line = CStringEx(line.Mid(1));
            // An empty line prints nothing but still moves the next one down, since the advance at
            // the end of the loop is made regardless.
            if (!line.IsEmpty()) {
                const CDoublePoint p = align(PlacePoint(CDoublePoint(text->m_ptOrigin.x, text->m_ptOrigin.y - d),
                                                        place, false),
                                             line);
                const CPoint dp = WorldToDevice(p);
                pDC->TextOut(dp.x, dp.y, line);
                if (text->m_bUnderLine != 0) {
                    const CSize extent = pDC->GetTextExtent(line);
                    const double w = extent.cx * worldPerPixelX;
                    const double th = extent.cy * worldPerPixelY;
                    CDoublePoint a(p.x, p.y - th);
                    CDoublePoint b(p.x + w, p.y - th);
                    if (total != 0.0) {
                        // Below the turned baseline: a quarter turn less for the offset.
                        a = CDoublePoint(p.x + th * std::cos((total - 90.0) * kDegree),
                                         p.y + th * std::sin((total - 90.0) * kDegree));
                        // The line's far end follows the text direction. At a total of 90 degrees
                        // the start lies th to the right of p and the end w above that start.
                        b = CDoublePoint(a.x + w * std::cos(total * kDegree), a.y + w * std::sin(total * kDegree));
                    }
                    CPen* oldPen = SelectEntityPen(pDC, text, place.colorMode, 0);
                    DrawWorldLine(pDC, a, b);
                    pDC->SelectObject(oldPen);
                }
            }
        } else {
            line.TrimHead(nullptr);
            if (!line.IsEmpty()) {
                const CDoublePoint start0 = vertical ? CDoublePoint(text->m_ptOrigin.x + d, text->m_ptOrigin.y)
                                                     : CDoublePoint(text->m_ptOrigin.x, text->m_ptOrigin.y - d);
                const CDoublePoint start = align(PlacePoint(start0, place, false), line);
                double advance = 0.0;
                int pos = 0;
                CString ch;
                while (true) {
                    // Fetches one character and moves pos on; 0 ends the line and 2 stands for a
                    // full-width character.
                    const int kind = line.GetPosString(ch, pos);
                    if (kind == 0)
                        break;
                    const CDoublePoint at = vertical ? CDoublePoint(start.x, start.y - advance)
                                                     : CDoublePoint(start.x + advance, start.y);
                    // The advance is kept unturned in world units and each position is turned
                    // about the line start, so pixel rounding does not build up along the line.
                    const CPoint dp = WorldToDevice(Turned(at, start, total * kDegree));
                    pDC->TextOut(dp.x, dp.y, ch);
                    // A column moves by the size plus its pitch share: size 50 and pitch 0.1 give
                    // 55. In a row, size 20, ratio 1 and pitch 0.1 give 22 after a full-width
                    // character and 12 after a half-width one.
                    if (vertical)
                        advance += r * (1.0 + pitch);
                    else
                        advance += ratio * r * pitch + (kind == 2 ? r * ratio : r * ratio / 2.0);
                }
            }
        }
        // The distance depends on the line to come, not the one just printed. With size 50 and
        // spacing 5, a following line of half-width characters is 50 * 0.6 + 5 = 35 lower.
        const double factor = i + 1 < lines.size() ? LineHeightFactor(lines[i + 1]) : 1.0;
        if (vertical) {
            const double step = r * ratio * factor + text->m_dLineSpace;
            // Columns follow each other to the left for direction 1, otherwise to the right.
            d += text->m_nVertLineDir == 1 ? -step : step;
        } else {
            d += r * factor + text->m_dLineSpace;
        }
    }

    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldBk);
    // The font belongs to the owner's cache, so it is deselected and not deleted.
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColor);
    // Without this, the fitted and placed values would stay in the entity and the next print would
    // apply them again. It comes before MarksAfter, which is thus handed the text with its stored
    // values.
    text->m_dHeight = savedHeight;
    text->m_dWratio = savedRatio;
    text->m_dPitch = savedPitch;
    text->m_dAngle = savedAngle;
    text->m_ptOrigin = savedOrigin;
    text->m_rcArea = savedArea;
    MarksAfter(pDC, text);
}

// Returns the angle at which the first character's walk starts and the step between characters, in
// radians. The placement's whole degrees are added to the stored start angle.
std::pair<double, double> CFormatRenderer::GetCircumTextAngles(const CCircumStr* text, int angle) const
{
    double b = text->m_dStartAngle + angle * kDegree;
    const double E = text->m_dSweepAngle;
    const int n = text->m_Text.GetRealLength(nullptr, nullptr);
    // Leaves before the division by the character count; a step of 0 marks that there is nothing
    // to walk.
    if (n <= 0)
        return {b, 0.0};
    const double step = E / n;
    if (std::fabs(E - kTwoPi) <= 1e-5) {
        double h = 0.0;
        if (n == 1) {
            h = kPi / 2.0;
        } else if (n == 2) {
            h = kPi;
        } else {
            // On a full circle the start depends on the count. Four characters start at 225
            // degrees, because the constant is just under three quarter turns and the quotient is
            // cut to 5 steps of 45. Six start at 4 * 60 = 240, and five at 2 * 72 + 90 = 234.
            const double l = kTwoPi / n;
            if (n % 4 == 0)
                h = l / 2.0 * static_cast<int>(4.71238898 / (l / 2.0));
            else if (n % 2 == 0)
                h = static_cast<int>(4.71238898 / l) * l;
            else
                h = static_cast<int>(kPi / l) * l + kPi / 2.0;
        }
        double first = h + b;
        if (first > kTwoPi)
            first -= kTwoPi;
        return {first, step};
    }
    double E2 = E;
    // An outer text is walked back from the arc's end, so an arc passing a full turn has its end
    // brought back: start 300 and sweep 120 degrees leave an end at 60.
    if (b + E > kTwoPi && text->m_bInner == 0) {
        E2 = E - (kTwoPi - b);
        b = 0.0;
    }
    // Half a step keeps the characters off the arc's ends. For an arc from 0 to 90 degrees with
    // three characters, an inner text walks 15, 45, 75 and an outer one 75, 45, 15.
    const double half = E / (2.0 * n);
    return {text->m_bInner != 0 ? b + half : E2 + b - half, step};
}

// Settles the width ratio first, since the font width and the angular shift of each character
// depend on it, then prints the characters one by one.
void CFormatRenderer::DrawCircumText(CDC* pDC, CCircumStr* text, const FormatPlacement& place)
{
    if (text->m_Text.IsEmpty())
        return;
    const double s = place.scale;
    const bool inner = text->m_bInner != 0;
    auto [t, step] = GetCircumTextAngles(text, place.angle);

    // The width ratio that lets the characters fit one step of the circle;
    // it stays written in the entity.
    const double R = text->m_dRadius * s + text->m_dHeight * s / 10.0;
    const CDoublePoint p1(R * std::cos(t), R * std::sin(t));
    const CDoublePoint p2(R * std::cos(t + step), R * std::sin(t + step));
    // The straight distance between two neighbouring steps is the room one character has.
    const double chord = std::hypot(p2.x - p1.x, p2.y - p1.y) * s;
    int half = 0;
    int full = 0;
    text->m_Text.GetRealLength(&half, &full);
    double halfWidth = text->m_dHeight * s * s / 2.3;
    double fullWidth = text->m_dHeight * s * s;
    if (half > 0) {
        // At scale 1, height 23 gives a half-width character of 10; with a chord of 8 the ratio
        // becomes 0.8.
        if (halfWidth > chord) {
            text->m_dWratio = chord / halfWidth;
            halfWidth = chord;
        } else {
            text->m_dWratio = 1.0;
        }
    }
    // In a mixed text this ratio replaces the half-width one. It is the tighter of the two,
    // because a full-width character needs more room on the same chord.
    if (full > 0) {
        if (fullWidth > chord) {
            text->m_dWratio = chord / fullWidth;
            fullWidth = chord;
        } else {
            text->m_dWratio = 1.0;
        }
    }
    const double E2 = inner ? text->m_dRadius * s - text->m_dHeight * s / 10.0 : R;
    const double F = E2 * kTwoPi * s;
    // The angle covered by half a character's width: width 10 on a radius of 100 gives 0.05
    // radian. A circumference of 0 gives no shift instead of a division by zero.
    const double halfAngleHalf = F != 0.0 ? halfWidth * 0.5 / F * kTwoPi : 0.0;
    const double halfAngleFull = F != 0.0 ? fullWidth * 0.5 / F * kTwoPi : 0.0;

    const COLORREF oldColor = pDC->SetTextColor(ResolveColor(text, place.colorMode));
    const int oldBk = pDC->SetBkMode(TRANSPARENT);
    if (inner)
        while (t >= kTwoPi)
            t -= kTwoPi;
    const int h = FontHeight(text->m_dHeight, s);
    const int width = text->m_dWratio != 1.0 ? FormoutDeviceInt(h * 0.5 * text->m_dWratio) : 0;
    int pos = 0;
    CString ch;
    while (true) {
        const int kind = text->m_Text.GetPosString(ch, pos);
        if (kind == 0)
            break;
        const double factor = kind == 2 ? 0.95 : 0.9;
        const double halfAngle = kind == 2 ? halfAngleFull : halfAngleHalf;
        // The radius of the output point. Radius 100, height 20 and scale 1 put a full-width
        // character at 119 for an inner text and at 81 for an outer one.
        const double q = inner ? text->m_dHeight * s * factor + text->m_dRadius * s
                               : text->m_dRadius * s - text->m_dHeight * s * factor;
        // The shift goes the same way as the walk: forward for an inner text, backward for an
        // outer one.
        const double at = inner ? t + halfAngle : t - halfAngle;
        // The placement's angle is already in t and its scale in q, so the centre takes just the
        // offset.
        const CDoublePoint point(text->m_ptCenter.x + place.offset.x + q * std::cos(at),
                                 text->m_ptCenter.y + place.offset.y + q * std::sin(at));
        // The character stands upright on the circle: its position angle
        // turned back by a quarter turn, kept within one turn.
        double turn = std::cos(at) > 0.0 ? at + 4.71238898 : at - kPi / 2.0;
        turn = std::fmod(turn, kTwoPi);
        // fmod keeps the sign of its argument, and an outer text can walk below angle 0, so a
        // negative result is lifted by one turn.
        if (turn < 0.0)
            turn += kTwoPi;
        const int escapement = FormoutDeviceInt(turn * 57.29577951 * 10);
        // The escapement is part of the font, so each character needs its own font in place of one
        // for the whole text.
        CFont* font = m_pOwner->GetUseFont(-h, width, escapement, FormoutDeviceInt(text->m_dSlant * 10),
                                           text->m_bBold, text->m_nCharSet, text->m_FontName.GetString());
        CFont* oldFont = pDC->SelectObject(font);
        const CPoint dp = WorldToDevice(point);
        pDC->TextOut(dp.x, dp.y, ch);
        pDC->SelectObject(oldFont);
        // Inner texts run with rising angles and outer ones with falling angles, matching the
        // start chosen by GetCircumTextAngles.
        t = inner ? t + step : t - step;
    }
    pDC->SetBkMode(oldBk);
    pDC->SetTextColor(oldColor);
}
