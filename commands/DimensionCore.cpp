/*
 * Lays out linear dimensions and turns measured values into their text. CalcLinearDimension takes
 * the two measured points and a placing point, and writes the extension lines, dimension line and
 * text position into one program-wide state, which the next calculation overwrites. It then has
 * PlaceShortDimensionText move the text of a short dimension outwards, working on the state just
 * written, so that step must come last. The formatting functions do not touch this state.
 */
#include "commands/DimensionCore.h"

#include "common/GeometryHelpers.h"
#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "outside/entcore/Measurement.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {

constexpr double kDimRadToDeg = 57.29577951;
constexpr double kDimTurned = 4.71238898;   // 270 degrees as the turned-text test takes it
constexpr double kDimPi = 3.14159265358979323846;

CDoublePoint DimStep(const CDoublePoint& p, const CDoublePoint& unit, double length)
{
    return CDoublePoint(p.x + unit.x * length, p.y + unit.y * length);
}

CDoublePoint DimMiddle(const CDoublePoint& a, const CDoublePoint& b)
{
    return CDoublePoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

} // namespace

LinearDimensionState& TheLinearDimensionState()
{
    static LinearDimensionState state;
    return state;
}

RadiusDimensionState& TheRadiusDimensionState()
{
    static RadiusDimensionState state;
    return state;
}

int IsDimensionAffectedByScale() { return TheProgramSettings().dimension.linkscalevalue != 0; }

// Rounds to whole pitches but never below one, and an exact half goes down. With pitch 10, 4 gives
// 10, 25 gives 20 and 26 gives 30.
double RoundToPitch(double pitch, double value)
{
    const double q = value / pitch;
    if (!(q > 1.0)) {
        return pitch;
    }
    const double n = std::trunc(q);
    return (q - n > 0.5 ? n + 1.0 : n) * pitch;
}

int CollapseMeasureStyle(int mark) { return mark >= 2 && mark <= 4 ? 1 : mark; }

CString FormatDimensionNumber(double value, int decimals, int keepZeros)
{
    CString text;
    if (keepZeros) {
        FormatDecimal(value, text, decimals);
    } else {
        FormatDecimalTrimmed(value, text, decimals);
    }
    return text;
}

// The kind only adds a sign around the formatted number: for kind 4, 12.5 becomes R12.5. Kinds
// without a case get the bare number.
CString FormatDimensionValue(int kind, double value, int decimals, int keepZeros)
{
    const CString number = FormatDimensionNumber(value, decimals, keepZeros);
    CString text;
    switch (kind) {
    case 3: text.Format(L"\u03C6%s", static_cast<const wchar_t*>(number)); break;
    case 4: text.Format(L"R%s", static_cast<const wchar_t*>(number)); break;
    case 5:
    case 6: text.Format(L"%s\uFF9F", static_cast<const wchar_t*>(number)); break;
    default: text = number; break;
    }
    return text;
}

void SetDimensionValueText(CMeasurement& m, double value)
{
    // m_bDecimalCut is passed as keepZeros, so a nonzero value selects FormatDecimal and zero
    // selects the trimmed form.
    m.m_Text.SetText(FormatDimensionValue(m.m_nKind, value, m.m_nKeta, m.m_bDecimalCut));
}

// Returns 1 only when it has moved the text; otherwise textPoint and textOriginH stay as the
// caller set them.
int PlaceShortDimensionText(const CDoublePoint& p)
{
    LinearDimensionState& s = TheLinearDimensionState();
    if (s.suppressShortText) {
        return 0;
    }
    const double length = s.dimensionLine.GetLength();
    if (!(length < CEntity::GetCurrentMMChgVal())) {
        return 0;
    }
    const int side0 = s.extension[0].Lsgn(p);
    if (side0 == 0 || side0 != s.extension[1].Lsgn(p)) {
        return 0;   // between the extension lines: the text stays centred
    }
    // Half the line plus an arrow length: for a line of 4 and an arrow of 3 the text moves 5 from
    // the middle, 3 past the end.
    const double shift = length / 2.0 + CEntity::GetCurrentMMArrow();
    const double angle = s.textAngle / kDimRadToDeg;
    // This line crosses the text direction at the text point, so the side p lies on tells towards
    // which end the text goes.
    const CDoubleLine across(s.textPoint, NormalizeRadians(angle + kDimPi / 2.0), 10.0);
    double direction;
    switch (across.Lsgn(p)) {
    case 1:
        direction = NormalizeRadians(angle + kDimPi);
        s.textOriginH = 2;
        break;
    case -1:
        direction = angle;
        s.textOriginH = 1;
        break;
    default:
        return 0;
    }
    s.textPoint = DimStep(s.textPoint, CDoublePoint(std::cos(direction), std::sin(direction)), shift);
    return 1;
}

// Mode 1 measures horizontally, mode 2 vertically, and other values along a-b. A nonzero free
// skips the rounding to pitches. The result is 0 when p lies on the line a-b, and offset then
// holds the unscaled height.
int CalcLinearDimension(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p, int mode, int free,
                        double& offset)
{
    LinearDimensionState& s = TheLinearDimensionState();
    double gap = CEntity::GetCurrentMMDist();
    double height = CEntity::GetCurrentMMHeight();
    const double over = CEntity::GetCurrentMMAmount();
    const double valueGap = TheProgramSettings().dimension.valueGap;
    s.textOriginH = 0;
    offset = height;

    const double d = PointLineDistance(p, a, b, nullptr);
    if (d == 0.0) {
        return 0;
    }
    // The height is also the rounding pitch below: with a factor of 2, a height of 3 puts the line
    // at multiples of 6.
    if (IsDimensionAffectedByScale()) {
        const double f = GetMeasureScaleFactor();
        gap *= f;
        height *= f;
        offset *= f;
    }

    if (mode == 1 || mode == 2) {
        CDoublePoint dirA, dirB;
        double distA, distB;
        if (mode == 1) {
            dirA = CDoublePoint(0.0, p.y >= a.y ? 1.0 : -1.0);
            dirB = CDoublePoint(0.0, p.y >= b.y ? 1.0 : -1.0);
            distA = std::fabs(p.y - a.y);
            distB = std::fabs(p.y - b.y);
            s.textAngle = 0.0;
        } else {
            dirA = CDoublePoint(p.x >= a.x ? 1.0 : -1.0, 0.0);
            dirB = CDoublePoint(p.x >= b.x ? 1.0 : -1.0, 0.0);
            distA = std::fabs(p.x - a.x);
            distB = std::fabs(p.x - b.x);
            s.textAngle = 90.0;
        }
        const bool sameSide = dirA == dirB;
        if (!sameSide || free) {
            offset = d;
        } else {
            // The line lies whole pitches from the nearer point, on the side of p.
            const double k = std::fabs(distA - distB);
            // Only the nearer distance is rounded and the difference k is added back, which keeps
            // the dimension line level. With height 3, distances 7 and 10 become 6 and 9, and
            // offset is 6.
            if (distA <= distB) {
                distA = RoundToPitch(height, distA);
                distB = distA + k;
                offset = distA;
            } else {
                distB = RoundToPitch(height, distB);
                distA = distB + k;
                offset = distB;
            }
        }
        s.extension[0] = CDoubleLine(DimStep(a, dirA, gap), DimStep(a, dirA, distA + over));
        s.extension[1] = CDoubleLine(DimStep(b, dirB, gap), DimStep(b, dirB, distB + over));
        s.dimensionLine = CDoubleLine(DimStep(a, dirA, distA), DimStep(b, dirB, distB));
        s.mid = DimMiddle(s.dimensionLine.m_ptStart, s.dimensionLine.m_ptEnd);
        s.textPoint = mode == 1 ? CDoublePoint(s.mid.x, s.mid.y + valueGap)
                                : CDoublePoint(s.mid.x - valueGap, s.mid.y);
        PlaceShortDimensionText(p);
        // When p lies between the two points the state is filled in all the same, but the result
        // is 0.
        return sameSide ? 1 : 0;
    }

    // Aligned: the normal of a->b on the side of p.
    const double length = a.Dist(b);
    if (length == 0.0) {
        return 0;
    }
    CDoublePoint n(-(b.y - a.y) / length, (b.x - a.x) / length);
    // A negative dot product means p is on the other side. For a (0,0), b (10,0) and p (5,-4), the
    // normal (0,1) becomes (0,-1).
    if ((p.x - a.x) * n.x + (p.y - a.y) * n.y < 0.0) {
        n = CDoublePoint(-n.x, -n.y);
    }
    const double normalAngle = NormalizeRadians(std::atan2(n.y, n.x));
    const double e = free ? d : RoundToPitch(height, d);
    offset = e;
    s.extension[0] = CDoubleLine(DimStep(a, n, gap), DimStep(a, n, e + over));
    s.extension[1] = CDoubleLine(DimStep(b, n, gap), DimStep(b, n, e + over));
    s.dimensionLine = CDoubleLine(DimStep(a, n, e), DimStep(b, n, e));
    s.mid = DimMiddle(s.dimensionLine.m_ptStart, s.dimensionLine.m_ptEnd);

    double t = NormalizeRadians(normalAngle - kDimPi / 2.0);
    double textDistance;
    // Directions up to 90 and above 270 degrees read upright and stay outside the line. The
    // tolerance in the next test is needed because kDimTurned is cut off just below 270 degrees,
    // so an exact 270 would miss it.
    if (t <= kDimPi / 2.0) {
        textDistance = e + valueGap;
    } else if (t <= kDimTurned || std::fabs(t - kDimTurned) < 1e-4) {
        // Never upside down: turned, and then it stands on the inner side.
        t = t + kDimPi > 2.0 * kDimPi ? t - kDimPi : t + kDimPi;
        textDistance = e - valueGap;
    } else {
        textDistance = e + valueGap;
    }
    // Vertical and horizontal pairs get exact angles from the coordinates, free of rounding in t;
    // the turn above can also leave 360 where 0 is wanted.
    s.textAngle = a.x == b.x ? 90.0 : a.y == b.y ? 0.0 : t * kDimRadToDeg;
    s.textPoint = DimStep(DimMiddle(a, b), n, textDistance);
    PlaceShortDimensionText(p);
    return 1;
}
