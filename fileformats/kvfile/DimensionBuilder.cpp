/*
 * Measures a dimension, formats its value and works out where the text goes, then appends the
 * finished record to the caller's list. Convert stores the definition's settings in the builder
 * and either copies the definition as one record or splits a chain into links. Both ways end in
 * AppendDimension, where AttachText picks the angular, isometric or linear layout. Settings must
 * be taken before a record is built, because LinearValue and DivisionDimX read them from the
 * builder. A direction that gives no whole degrees raises m_bDamaged, which Convert turns into -1.
 */
#include "fileformats/kvfile/DimensionBuilder.h"

#include "geometry/GeoAngle.h"
#include "geometry/GeoVector.h"
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/NumberTexts.h"
#include "fileformats/kvfile/RecordList.h"
#include "platform/core/CheckedNumber.h"
#include "platform/core/CodePage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kDegreesPerRadian = 57.29577951;
constexpr double kQuarterTurn = 1.57079628;

double NormalizeAngle(double a)
{
    // fmod keeps the sign of its input, so a negative angle needs one turn added: -90 degrees
    // becomes 270. A tiny negative angle can round up to a full turn exactly, which is why
    // AngularText tests for both 0 and a full turn.
    a = std::fmod(a, GEO_TWO_PI);
    if (a < 0)
        a += GEO_TWO_PI;
    return a;
}

// Whole degrees of a direction; false when the direction is no number
// (a definition with points that are not).
bool WholeDegrees(double radians, int& degrees)
{
    return KvTruncate(radians * kDegreesPerRadian, degrees);
}

// Direction of the segment taken from its end with the smaller x (the
// smaller y when both x agree), in [0, 2pi).
double LineDirection(const double* q1, const double* q2)
{
    const double* from = q1;
    const double* to = q2;
    // Ordering the ends makes the direction independent of how the segment was drawn, so text
    // along it reads left to right, or upwards on a vertical line. From (5,0) to (0,0) the result
    // is 0, not 180 degrees.
    if (q2[0] < q1[0] || (q2[0] == q1[0] && q2[1] < q1[1])) {
        from = q2;
        to = q1;
    }
    return GeoAngleOfXY(to[0] - from[0], to[1] - from[1]);
}

void RotateAbout(const double* centre, double angle, double* point)
{
    const double u[2] = {std::cos(angle), std::sin(angle)};
    double v[2] = {point[0] - centre[0], point[1] - centre[1]};
    GeoRotateByUnit(v, u, v);
    point[0] = centre[0] + v[0];
    point[1] = centre[1] + v[1];
}

// A new dimension record of the given values, on no list yet.
DimensionRecord* NewDimensionRecord(const dimension2& values)
{
    // The assignment copies the whole dimension2 part, so the type and the list links of the
    // source come along and have to be set again afterwards. The points pointer still refers to
    // the source until CopyDimensionPoints replaces it.
    auto* dim = static_cast<DimensionRecord*>(NewRecord(kRecDimension));
    static_cast<dimension2&>(*dim) = values;
    dim->type = kRecDimension;
    dim->next = dim->prev = nullptr;
    return dim;
}

// The dimension's own copy of count points (none for 0).
void CopyDimensionPoints(DimensionRecord* dim, const double* points, int count)
{
    // Dropped without being freed: at this moment the pointer belongs to the definition the record
    // was copied from.
    dim->points = nullptr;
    if (count > 0) {
        dim->points = new double[static_cast<std::size_t>(count) * 2];
        std::memcpy(dim->points, points, sizeof(double) * 2 * static_cast<std::size_t>(count));
    }
}

// The library's rounding of a value text (FormatDecimals).
CString Rounded(double value, int decimals)
{
    CString text;
    FormatDecimals(value, decimals, text);
    return text;
}

}  // namespace

// --- Value texts ---

CString CDimensionBuilder::ValueText(double value, int decimals, bool keepZeroFraction)
{
    // Zeros are judged after rounding, so 12.0004 with two decimals becomes "12.00" and is cut to
    // "12". A fraction with any other digit stays whole: "12.50" keeps its last zero.
    CString text = Rounded(value, decimals);
    if (decimals != 0 && !keepZeroFraction) {
        const int dot = text.Find(L'.');
        if (dot >= 0) {
            bool zeros = true;
            for (int i = dot + 1; i < text.GetLength(); ++i) {
                if (text[i] != L'0')
                    zeros = false;
            }
            if (zeros)
                CutAtDot(text);
        }
    }
    return text;
}

int CDimensionBuilder::SnapTextAngle(int degrees)
{
    // Makes up for the cut to whole degrees: a quarter turn times 57.29577951 lands just under 90
    // and would be cut to 89. Only one degree either side is pulled in, so 2 or 88 stay as they
    // are.
    switch (degrees) {
    case 1:
    case 359: return 0;
    case 89:
    case 91: return 90;
    case 179:
    case 181: return 180;
    case 269:
    case 271: return 270;
    default: return degrees;
    }
}

int CDimensionBuilder::DisplayWidth(const wchar_t* text)
{
    int cells = 0;
    // Every wchar_t is converted by itself; one that does not give exactly two bytes counts as one
    // cell. A null text has width 0.
    for (const wchar_t* c = text; c && *c; ++c)
        cells += WideToCp932(std::wstring_view(c, 1)).size() == 2 ? 2 : 1;
    return cells;
}

double CDimensionBuilder::LinearValue(double length) const
{
    // At scale 1 a length of 254 gives 25.4, and with inchUnits 25.4 / 2.54 / 10 = 1. The scale is
    // a divisor and must not be 0.
    double value = length / (m_settings.scale * 10.0);
    if (m_settings.inchUnits)
        value = value / 2.54 / 10.0;
    return value;
}

// --- Placement of the value text ---

CDimensionBuilder::TextPlacement CDimensionBuilder::LinearText(const dimension2& d) const
{
    // First finds the dimension line q1-q2, then measures it, then places the text. Kind 0 runs
    // parallel to the measured points, 1 is horizontal, 2 vertical, 3 a diameter and 4 a radius.
    // The points are copied because kind 0 adjusts them.
    TextPlacement out;
    double p1[2] = {d.points[0], d.points[1]};
    double p2[2] = {d.points[2], d.points[3]};
    const double* pick = d.pickPoint;
    const int kind = d.kind;
    // For kinds 3 and 4 the second pair is no point: its first number is the radius, and p1 is the
    // centre.
    const double r = p2[0];

    // Distance of the dimension line from the measured points.
    double dist = d.lineOffset;
    // With offsetByPick the line goes through the picked point instead of lying at the stored
    // offset. Kinds 1 and 2 take the distance to the nearer measured point, since the line is set
    // off from the outer one below.
    if (d.offsetByPick) {
        if (kind == 1)
            dist = std::min(std::fabs(p1[1] - pick[1]), std::fabs(p2[1] - pick[1]));
        else if (kind == 2)
            dist = std::min(std::fabs(p1[0] - pick[0]), std::fabs(p2[0] - pick[0]));
        else {
            double dir[2];
            GeoSub(p2, p1, dir);
            GeoNormalize(dir, dir);
            dist = std::fabs(GeoAcross(p1, dir, pick));
        }
    }

    double q1[2];
    double q2[2];
    double towardPick = 0;  // direction a of kind 0
    if (kind == 0) {
        // Points that are almost level or plumb are straightened, so that the dimension line and
        // its text are not off by a fraction of a degree.
        if (WithinOne(p1[0], p2[0]))
            p2[0] = p1[0];
        if (WithinOne(p1[1], p2[1]))
            p2[1] = p1[1];
        double dir[2];
        GeoSub(p2, p1, dir);
        GeoNormalize(dir, dir);
        // The normal is flipped to the side of the pick. For points (0,0) and (100,0) and a pick
        // at (50,-20), n turns from (0,1) to (0,-1); with a distance of 20 the line runs from
        // (0,-20) to (100,-20).
        double n[2] = {-dir[1], dir[0]};
        const double toPick[2] = {pick[0] - p1[0], pick[1] - p1[1]};
        if (GeoDot(toPick, n) < 0) {
            n[0] = -n[0];
            n[1] = -n[1];
        }
        towardPick = GeoAngleOf(n);
        q1[0] = p1[0] + dist * n[0];
        q1[1] = p1[1] + dist * n[1];
        q2[0] = p2[0] + dist * n[0];
        q2[1] = p2[1] + dist * n[1];
    } else if (kind == 1) {
        // A pick level with or above the lower point puts the line above both points, otherwise it
        // goes below both. With points at y 0 and 40 and a pick at 60, the distance is 20 and the
        // line lies at 60.
        const double y = pick[1] >= std::min(p1[1], p2[1]) ? std::max(p1[1], p2[1]) + dist
                                                             : std::min(p1[1], p2[1]) - dist;
        q1[0] = p1[0];
        q2[0] = p2[0];
        q1[1] = q2[1] = y;
    } else if (kind == 2) {
        const double x = pick[0] >= std::min(p1[0], p2[0]) ? std::max(p1[0], p2[0]) + dist
                                                             : std::min(p1[0], p2[0]) - dist;
        q1[1] = p1[1];
        q2[1] = p2[1];
        q1[0] = q2[0] = x;
    } else {
        double u[2];
        GeoUnitVectorFromTo(p1, pick, u);
        // A diameter runs through the centre to both sides, a radius starts at the centre. With r
        // = 50 the measured lengths are 100 and 50.
        if (kind == 3) {
            q1[0] = p1[0] - r * u[0];
            q1[1] = p1[1] - r * u[1];
        } else {
            q1[0] = p1[0];
            q1[1] = p1[1];
        }
        q2[0] = p1[0] + r * u[0];
        q2[1] = p1[1] + r * u[1];
    }

    // Measured on the dimension line and not between the given points, so kind 1 counts only the
    // difference in x and kind 2 only that in y.
    const double value = LinearValue(GeoDistance(q1, q2));
    out.text = ValueText(value, d.decimals, d.keepZeroFraction != 0);
    if (kind == 3)
        out.text = CString(L"\x03C6") + out.text;
    else if (kind == 4)
        out.text = CString(L"R") + out.text;

    // Where the text goes when it does not stay in the middle.
    int code = 0;
    double aside[2] = {0, 0};
    // The limit is compared with the displayed quantity, after scale and inches, not with the
    // drawn length. The unit vector u points from the measured points toward the line, v a quarter
    // turn further, along it.
    if (kind == 0 && value < d.minInside) {
        const double u[2] = {std::cos(towardPick), std::sin(towardPick)};
        const double v[2] = {std::cos(towardPick + GEO_HALF_PI), std::sin(towardPick + GEO_HALF_PI)};
        const double s1[2] = {p1[0] + d.extGap * u[0], p1[1] + d.extGap * u[1]};
        const double s2[2] = {p2[0] + d.extGap * u[0], p2[1] + d.extGap * u[1]};
        const double side1 = GeoSideSign(s1, u, pick);
        const double side2 = GeoSideSign(s2, u, pick);
        const double other = GeoSideSign(s1, u, s2);
        // Equal signs mean that the pick lies outside both extension lines; between them the signs
        // differ and the text stays in the middle. With ends at x 0 and 10, a pick at -5 chooses
        // end 1 and a pick at 20 chooses end 2.
        if (side1 != 0 && side1 == side2) {
            // Beyond the extension line of end 1 when the pick lies on the
            // side of line 1 away from line 2, else beyond end 2.
            const bool end1 = side1 != other;
            const double* end = end1 ? q1 : q2;
            const double* far = end1 ? q2 : q1;
            const double away[2] = {end[0] - far[0], end[1] - far[1]};
            const double sign = GeoDot(away, v) >= 0 ? 1.0 : -1.0;
            aside[0] = end[0] + 25 * sign * v[0];
            aside[1] = end[1] + 25 * sign * v[1];
            int whole = 0;
            if (!WholeDegrees(towardPick, whole)) {
                out.made = false;
                out.damaged = true;
                return out;
            }
            const int degrees = SnapTextAngle(whole);
            const bool within = degrees >= 1 && degrees <= 180;
            // Combines the outward sign with the half turn the pick lies in, so that the same end
            // gives the same code whichever side the line is on. Code 2 (textMode 1) is the right
            // or upper end, code 3 (textMode 2) the left or lower one.
            code = ((sign < 0 && within) || (sign > 0 && !within)) ? 2 : 3;
        }
    } else if ((kind == 3 || kind == 4) && d.textHeight != 0) {
        aside[0] = pick[0];
        aside[1] = pick[1];
        double u[2];
        GeoUnitVectorFromTo(p1, pick, u);
        // A pick inside the circle is pushed out to the circle before its x is compared with
        // refPoint, so with r = 50 and a pick 30 from the centre the reach is 50. The text
        // position itself stays at the pick.
        const double reach = std::max(r, GeoDistance(pick, p1));
        code = p1[0] + reach * u[0] < d.refPoint[0] ? 2 : 1;
    }

    if (kind == 1 || kind == 2 || code == 0) {
        GeoMidPoint(q1, q2, out.position);
        out.textMode = 0;
    } else {
        out.position[0] = aside[0];
        out.position[1] = aside[1];
        out.textMode = code == 2 ? 1 : 2;
    }
    const double direction = LineDirection(q1, q2);
    // Lifts the text 10 units off the line, to the left of its reading direction: upwards on a
    // horizontal line, toward smaller x on a vertical one. This applies to text set aside as well.
    out.position[0] += 10 * std::cos(direction + kQuarterTurn);
    out.position[1] += 10 * std::sin(direction + kQuarterTurn);
    int whole = 0;
    if (!WholeDegrees(direction, whole)) {
        out.made = false;
        out.damaged = true;
        return out;
    }
    out.angle = SnapTextAngle(whole);

    if (d.textHeight != 0) {
        // A cell is half the text height wide: "25" at height 30 is 30 wide, so the ends lie 15
        // either side of the position and 15 above it. They are turned by the exact direction,
        // while the record keeps whole degrees.
        const double w = DisplayWidth(out.text) * 0.5 * d.textHeight;
        const double x = out.position[0];
        const double y = out.position[1];
        double a[2] = {x - w / 2, y + d.textHeight * 0.5};
        double b[2] = {x + w / 2, y + d.textHeight * 0.5};
        if (out.angle != 0) {
            RotateAbout(out.position, direction, a);
            RotateAbout(out.position, direction, b);
        }
        out.box[0] = a[0];
        out.box[1] = a[1];
        out.box[2] = b[0];
        out.box[3] = b[1];
    }
    out.textSlant = d.textSlant;
    return out;
}

CDimensionBuilder::TextPlacement CDimensionBuilder::AngularText(const dimension2& d) const
{
    TextPlacement out;
    const double* c = d.refPoint;
    const double r = d.arcRadius;
    const double s = d.arcStart;
    const double w = d.arcSweep;

    // Rounding to three decimals first clears the noise of the conversion: 44.9999999976 becomes
    // 45.000 before the wanted decimals are applied. An angle does not depend on the scale, so
    // LinearValue is left out.
    const CString degrees = Rounded(w * kDegreesPerRadian, 3);
    out.text = ValueText(std::wcstod(degrees, nullptr), d.decimals, d.keepZeroFraction != 0);
    out.text += L"\xFF9F";

    auto place = [&](double angle) {
        const double m = NormalizeAngle(angle);
        // On the upper half of the arc the text goes 5 outside, on the lower half 5 inside, which
        // puts it above the arc line both times. The two ends of the horizontal axis count as
        // lower.
        const bool lower = (m > GEO_PI && m <= GEO_TWO_PI) || NearlyEqual(m, 0.0) || NearlyEqual(m, GEO_TWO_PI);
        const double radius = lower ? r - 5 : r + 5;
        out.position[0] = c[0] + radius * std::cos(m);
        out.position[1] = c[1] + radius * std::sin(m);
        return m;
    };

    double at = 0;
    if (d.placeMode != 1 || d.minInside <= 4 * r * w) {
        at = place(s + w / 2);
        out.textMode = 0;
    } else {
        // The step e comes to 25 / r, an arc length of 25 as in LinearText: r = 100 gives 0.25
        // radians. The cap of 0.4 limits it to 72 degrees and takes effect for radii under about
        // 20.
        double t = 50 / (GEO_TWO_PI * r);
        if (t > 0.4)
            t = 0.4;
        const double e = t * GEO_PI;
        const double v = GeoAngleOfXY(d.pickPoint[0] - c[0], d.pickPoint[1] - c[1]);
        const double start = NormalizeAngle(s);
        const double end = NormalizeAngle(s + w);
        // How far the pick lies past the start, going counterclockwise; within the sweep the text
        // stays in the middle. Otherwise it goes past whichever end is nearer, the far end winning
        // a tie.
        const double into = NormalizeAngle(v - start);
        auto apart = [](double x, double y) {
            // Takes the shorter way round, so 350 and 10 degrees are 20 apart and not 340.
            const double a = std::fabs(NormalizeAngle(x) - NormalizeAngle(y));
            return std::min(a, GEO_TWO_PI - a);
        };
        if (into <= std::fabs(w)) {
            at = place(s + w / 2);
            out.textMode = 0;
        } else if (apart(v, end) <= apart(v, start)) {
            at = place(s + w + e);
            out.textMode = 2;
        } else {
            at = place(s - e);
            out.textMode = 1;
        }
    }
    const double turned = NormalizeAngle(at - GEO_HALF_PI);
    int angle = 0;
    if (!WholeDegrees(turned, angle)) {
        out.made = false;
        out.damaged = true;
        return out;
    }
    // Text that would stand on its head is turned by half a turn, so the stored angle can be
    // negative: a tangent near 100 degrees ends near -80. The second test catches 270 degrees when
    // rounding puts it just over the limit.
    if ((turned > GEO_HALF_PI && turned <= 4.71238898) || NearlyEqual(turned, 4.71238898))
        angle -= 180;
    out.angle = angle;
    out.textSlant = d.textSlant;
    return out;
}

CDimensionBuilder::TextPlacement CDimensionBuilder::IsometricText(const dimension2& d) const
{
    TextPlacement out;
    const double p1[2] = {d.points[0], d.points[1]};
    const double p2[2] = {d.points[2], d.points[3]};
    const double length = GeoDistance(p1, p2);
    out.text = ValueText(LinearValue(length), d.decimals, d.keepZeroFraction != 0);

    double axis = 0;
    if (!NearlyEqual(p1[0], p2[0])) {
        axis = GeoAngleOfXY(p2[0] - p1[0], p2[1] - p1[1]);
        // Rounding to two decimals lets a slightly inexact axis pass, such as 29.996 as 30, and
        // makes the exact comparisons below possible. Any other slope gets no text but is not
        // damage: the dimension is still appended.
        const double degrees = std::wcstod(Rounded(axis * kDegreesPerRadian, 2), nullptr);
        if (degrees == 30 || degrees == 210) {
            out.angle = 30;
            out.textSlant = d.isoFlip ? -30 : 30;
        } else if (degrees == 150 || degrees == 330) {
            out.angle = 330;
            out.textSlant = d.isoFlip ? 30 : -30;
        } else {
            out.made = false;
            return out;
        }
    } else {
        axis = p2[1] >= p1[1] ? GEO_HALF_PI : GEO_THREE_HALF_PI;
        out.angle = 90;
        out.textSlant = d.isoFlip ? -30 : 30;
    }
    // Laid out as a horizontal dimension from p1, its text above the middle
    // of the line, then slanted onto the isometric plane and turned onto
    // the axis about the first point.
    const double shrink = std::sin(0.78539814);
    // With a lineOffset of 50 the rise is 60 * 0.7071 = 42.4, and the slant of 30 degrees then
    // moves the text sideways by 24.5. The slant has to come before the rotation, because it runs
    // along the still horizontal line.
    const double rise = d.lineOffset * shrink + 10 * shrink;
    double at[2] = {p1[0] + length / 2, p1[1] + rise};
    const double slant = std::tan(out.textSlant > 0 ? 0.52359876 : -0.52359876);
    at[0] += (at[1] - p1[1]) * slant;
    RotateAbout(p1, axis, at);
    out.position[0] = at[0];
    out.position[1] = at[1];
    return out;
}

// --- Records ---

TextRecord* CDimensionBuilder::StringsDataMemorySet(const dimension2& settings, const TextPlacement& placement)
{
    auto* t = static_cast<TextRecord*>(NewRecord(kRecText));
    t->layer = settings.layer;
    t->attr = settings.attr;
    t->style = 10;
    t->extra[0] = 0;
    t->extra[3] = 3;
    t->x = placement.position[0];
    t->y = placement.position[1];
    for (int i = 0; i < 4; ++i)
        t->textBox[i] = placement.box[i];
    t->angle = placement.angle;
    t->textMode = placement.textMode;
    t->textFrame = 0;
    t->textSlant = placement.textSlant;
    t->textWidthRatio = settings.textWidthRatio;
    t->textPitchRatio = settings.textPitchRatio;
    CString text = placement.text;
    t->height = settings.textHeight;
    // A height of 0 still yields a text record, but a blank one of height 30, whatever the value
    // was.
    if (settings.textHeight == 0) {
        t->height = 30;
        text = L" ";
    }
    t->textLength = text.GetLength();
    if (t->textLength > 0) {
        t->text = new wchar_t[static_cast<std::size_t>(t->textLength) + 1];
        std::wmemcpy(t->text, text.GetString(), static_cast<std::size_t>(t->textLength));
        t->text[t->textLength] = 0;
    }
    return t;
}

int CDimensionBuilder::AttachText(DimensionRecord* dim)
{
    TextPlacement placement;
    // Kinds 7 and 8 are laid out from centre, radius and sweep and need no points; the other
    // layouts read two pairs. The isometric flag takes precedence over the kind.
    if (dim->kind == 7 || dim->kind == 8)
        placement = AngularText(*dim);
    else if (dim->pointCount < 2 || !dim->points)
        placement.made = false;
    else if (dim->isometric)
        placement = IsometricText(*dim);
    else
        placement = LinearText(*dim);
    // The flag is only raised here and is cleared by Convert, so one bad link marks the whole
    // chain.
    if (placement.damaged)
        m_bDamaged = true;
    if (!placement.made)
        return 0;
    dim->text = StringsDataMemorySet(*dim, placement);
    dim->textPos[0] = dim->text->x;
    dim->textPos[1] = dim->text->y;
    return 1;
}

void CDimensionBuilder::UseSettings(const dimension2& definition)
{
    m_settings = definition;
    // The builder may outlive the definition, so it keeps no pointer to the points or the
    // neighbours of the original.
    m_settings.points = nullptr;
    m_settings.next = m_settings.prev = nullptr;
}

int CDimensionBuilder::DimensionDataCopy(const dimension2& definition, signed char endFlag1, signed char endFlag2,
                                         entity*& head, entity*& tail, DWORD& count)
{
    // Has to precede AppendDimension: the scale and the inch setting used for the value come from
    // the stored settings.
    UseSettings(definition);
    DimensionRecord* dim = NewDimensionRecord(definition);
    // A count without an array becomes 0, so that AttachText does not read points that are absent.
    dim->pointCount = definition.pointCount > 0 && definition.points ? definition.pointCount : 0;
    CopyDimensionPoints(dim, definition.points, dim->pointCount);
    dim->extra[0] = 1;
    return AppendDimension(dim, endFlag1, endFlag2, head, tail, count);
}

int CDimensionBuilder::AppendDimension(DimensionRecord* dim, signed char endFlag1, signed char endFlag2,
                                       entity*& head, entity*& tail, DWORD& count)
{
    dim->textGap = 50.0;
    dim->endFlag1 = endFlag1;
    dim->endFlag2 = endFlag2;
    // Cleared before AttachText, which leaves it null when no text can be made. The record joins
    // the list either way.
    dim->text = nullptr;
    AttachText(dim);
    AppendToList(head, tail, count, dim);
    return 0;
}

int CDimensionBuilder::DimensionMemorySet(const double* points, const double* values, int pointCount, int kind,
                                          int kind2, int flagA2, signed char endFlag1, signed char endFlag2,
                                          entity*& head, entity*& tail, DWORD& count)
{
    // The record holds the count in a short, hence the upper limit.
    if (pointCount < 0 || pointCount > 32767)
        return -1;
    DimensionRecord* dim = NewDimensionRecord(m_settings);
    dim->extra[0] = 1;
    dim->extra[2] = 0;
    dim->kind = static_cast<BYTE>(kind);
    dim->kind2 = static_cast<BYTE>(kind2);
    dim->flagA2 = static_cast<BYTE>(flagA2);
    // The text position starts at the pick and is replaced by the real one once AttachText
    // succeeds.
    dim->textPos[0] = dim->pickPoint[0] = values[0];
    dim->textPos[1] = dim->pickPoint[1] = values[1];
    dim->refPoint[0] = values[2];
    dim->refPoint[1] = values[3];
    dim->arcRadius = values[4];
    dim->arcStart = values[5];
    dim->arcSweep = values[6];
    dim->pointCount = static_cast<short>(pointCount);
    CopyDimensionPoints(dim, points, pointCount);
    return AppendDimension(dim, endFlag1, endFlag2, head, tail, count);
}

int CDimensionBuilder::DivisionDimX(const double* source, int n, const double* values, int direction,
                                    entity*& head, entity*& tail, DWORD& count)
{
    // Sorts the points along the measuring axis, decides per link how its text and ends are
    // treated, then has DimensionMemorySet make each link and shifts the texts that need it. Fewer
    // than two points make no link and return 0.
    if (n < 2 || !source)
        return 0;
    const dimension2& s = m_settings;
    const int along = direction == 1 ? 0 : 1;
    const int across = 1 - along;
    const double pick[2] = {values[0], values[1]};
    const double ref[2] = {values[2], values[3]};

    double d = s.lineOffset;
    if (s.offsetByPick)
        d = std::fabs(pick[across] - ref[across]);
    const double ext = s.extOver + d - s.extGap;

    std::vector<double> points(source, source + 2 * n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j + 1 < n - i; ++j) {
            // Only the coordinate along the chain is swapped, since the other one is overwritten
            // with the reference line just below. Sorting a copy leaves the definition's points in
            // their order.
            if (points[2 * j + along] > points[2 * (j + 1) + along])
                std::swap(points[2 * j + along], points[2 * (j + 1) + along]);
        }
    }
    for (int i = 0; i < n; ++i)
        points[2 * i + across] = ref[across];

    const int links = n - 1;
    std::vector<double> value(links);
    std::vector<bool> stagger(links, false);
    std::vector<double> width(links);
    for (int i = 0; i < links; ++i) {
        const double length = std::fabs(points[2 * (i + 1) + along] - points[2 * i + along]);
        const CString text = ValueText(LinearValue(length), s.decimals, s.keepZeroFraction != 0);
        // Read back from the text, so that the comparison with minInside uses the value as shown:
        // 4.96 displayed as 5.0 is not below 5.
        value[i] = std::wcstod(text, nullptr);
        const int chars = text.GetLength();
        width[i] = s.textHeight * chars * s.textWidthRatio * 0.5 + (chars - 1) * s.textHeight * s.textPitchRatio;
        // A link after a staggered one is not tested, so two neighbours are never both moved.
        if (i > 0 && !stagger[i - 1]) {
            const double start = points[2 * i + along];
            const double previousMid = (points[2 * (i - 1) + along] + points[2 * i + along]) / 2;
            if ((value[i] * 0.5 + start) - width[i] * 0.5 * 24.5 / 30 < width[i - 1] * 0.5 * 24.5 / 30 + previousMid)
                stagger[i] = true;
        }
    }

    // One flag per point, shared by the links on both sides of it. With placeMode 1, links short,
    // short, long give 0, 1, -1, -1, and three short links give 0, 1, 1, 0.
    std::vector<signed char> flags(n, -1);
    const double m = s.minInside;
    if (s.placeMode == 1) {
        for (int i = 1; i <= n - 1; ++i) {
            // A single link is handled apart because the next case looks at the link before it.
            if (i == n - 1 && n == 2) {
                if (value[0] < m)
                    flags[0] = 0;
            } else if (i == n - 1) {
                if (value[i - 1] < m) {
                    if (value[i - 2] >= m) {
                        flags[i - 1] = 0;
                    } else {
                        flags[i - 1] = 1;
                        flags[i] = 0;
                    }
                }
            } else if (i == 1) {
                if (value[0] < m && value[1] < m)
                    flags[0] = 0;
            } else {
                if (value[i - 2] >= m && value[i - 1] < m)
                    flags[i - 1] = 0;
                if (value[i - 2] < m && value[i - 1] < m)
                    flags[i - 1] = 1;
            }
        }
    }

    double e = 0;
    if (direction == 1) {
        const double y0 = ref[1];
        // The gap and overshoot terms cancel out against ext: with ref at 0 and d = 50, e is 50
        // above the reference, or -57 below it.
        e = pick[1] <= y0 ? y0 - s.extGap - ext + s.extOver - 7 : y0 + s.extGap + ext - s.extOver;
    } else {
        const double x0 = ref[0];
        e = pick[0] <= x0 ? x0 - s.extGap - ext + s.extOver : x0 + s.extGap + ext - s.extOver - 5;
    }
    const bool bothShort = n == 3 && value[0] < m && value[1] < m;

    int made = 0;
    for (int i = 0; i < links; ++i) {
        if (DimensionMemorySet(&points[2 * i], values, 2, direction, s.kind2, s.flagA2, flags[i], flags[i + 1], head,
                               tail, count) != 0)
            continue;
        ++made;
        // The record just appended is the tail of the list.
        auto* dim = static_cast<DimensionRecord*>(tail);
        TextRecord* t = dim->text;
        if (!t)
            continue;
        // Lets along and across select x or y; this relies on y directly following x in
        // TextRecord.
        double* at = &t->x;
        if (bothShort) {
            // Two short links push their texts outwards, 25 before the first point and 25 past the
            // last, with the same modes as in LinearText.
            if (i == 0) {
                at[along] = points[2 * i + along] - 25;
                t->textMode = 2;
            } else {
                at[along] = points[2 * (i + 1) + along] + 25;
                t->textMode = 1;
            }
        } else if (stagger[i]) {
            if (direction == 1)
                at[1] = pick[1] <= ref[1] ? e - (s.textHeight - s.extGap) : e + s.textHeight;
            else
                at[0] = pick[0] > ref[0] ? e + s.textHeight + s.extGap : e - s.textHeight;
        }
        // AttachText copied the position before the shift, so it is copied again to keep record
        // and text in step.
        dim->textPos[0] = t->x;
        dim->textPos[1] = t->y;
    }
    return made;
}

int CDimensionBuilder::Convert(const dimension2& definition, entity*& head, entity*& tail, DWORD& count)
{
    UseSettings(definition);
    m_bDamaged = false;
    int made = 1;
    if (definition.kind == 5 || definition.kind == 6) {
        // For a chain the definition's textPos serves as the pick of every link, and kinds 5 and 6
        // become directions 1 and 2, which are also the links' kinds.
        const double values[7] = {definition.textPos[0], definition.textPos[1], definition.refPoint[0],
                                  definition.refPoint[1], definition.arcRadius, definition.arcStart,
                                  definition.arcSweep};
        made = DivisionDimX(definition.points, definition.pointCount, values, definition.kind - 4, head, tail, count);
    } else {
        DimensionDataCopy(definition, -1, -1, head, tail, count);
    }
    // Records appended before the damage was noticed stay on the caller's list, also when the
    // result is -1.
    return m_bDamaged ? -1 : made;
}

bool CDimensionBuilder::IsConvertible(const dimension2& definition)
{
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    // A trial run on a separate builder and list, freed again at once. A chain too short to give a
    // link returns 0 and counts as convertible.
    CDimensionBuilder builder;
    const bool ok = builder.Convert(definition, head, tail, count) >= 0;
    FreeRecordList(head);
    return ok;
}

void CDimensionBuilder::ArrowHeadLines(const double tip[2], double length, int direction, double ends[4])
{
    const double spread = 0.26179938;  // 15 degrees
    // The mask wraps the direction into 0 to 3. For direction 0 the way back is 180 degrees, so a
    // tip at (0,0) with length 10 gives lines at 195 and 165 degrees, ending at about
    // (-9.66,-2.59) and (-9.66,2.59).
    const double back = (direction & 3) * (GEO_PI / 2.0) + GEO_PI;
    for (int side = 0; side < 2; ++side) {
        const double a = back + (side == 0 ? spread : -spread);
        ends[side * 2] = tip[0] + length * std::cos(a);
        ends[side * 2 + 1] = tip[1] + length * std::sin(a);
    }
}
