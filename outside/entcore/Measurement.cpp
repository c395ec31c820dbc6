/*
 * Copies, compares, draws, hits and moves a dimension made of measured points, layout values and a
 * value text. The geometry hangs on GetDimensionLineEnds, which works out the two ends of the
 * dimension line from the points, the base point and the angle. BuildShape, GetMarkPos and
 * GetEffectPos ask it first and take their path for the other kinds when it answers false. The
 * ends are not stored, so they follow any change of the points or the angle. The object owns its
 * point array, and the array and its count change together.
 */
#include "outside/entcore/Measurement.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CMeasurement, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CMeasurement, CEntity)

CMeasurement::CMeasurement()
{
    m_nType = ENTITY_MEASUREMENT;
    m_Text.m_dHeight = GetCurrentMMTextSize();
    // No mark of its own at either end: both ends draw the current mark.
    m_bOuterArrow1 = -1;
    m_bOuterArrow2 = -1;
}

// The points are copied, not shared, because each object deletes its own array. The count is taken
// over only if the copy gave an array, so a null array goes with count 0.
CMeasurement::CMeasurement(const CMeasurement& src)
    : CEntity(src), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nPointCount)), m_Text(src.m_Text)
{
    CopyValues(src);
    m_nPointCount = m_pPoints ? src.m_nPointCount : 0;
}

CMeasurement::~CMeasurement()
{
    delete[] m_pPoints;
}

CMeasurement& CMeasurement::operator=(const CMeasurement& src)
{
    // Without this test KvReplacePoints would get the same array as its target and its source.
    if (this == &src)
        return *this;
    CEntity::operator=(src);
    CopyValues(src);
    m_Text = src.m_Text;
    KvReplacePoints(m_pPoints, m_nPointCount, src.m_pPoints, src.m_nPointCount);
    return *this;
}

// Shared by the copy constructor and the assignment, which handle the points, their count and the
// text themselves. A new plain member must be added here or copies lose it, and in operator== if
// it is to count there.
void CMeasurement::CopyValues(const CMeasurement& s)
{
    m_nKind = s.m_nKind;
    m_nMark = s.m_nMark;
    m_dDist = s.m_dDist;
    m_dHeight = s.m_dHeight;
    m_dAmount = s.m_dAmount;
    m_dChgVal = s.m_dChgVal;
    m_nKeta = s.m_nKeta;
    m_ptMid = s.m_ptMid;
    m_ptPos = s.m_ptPos;
    m_bDecimalCut = s.m_bDecimalCut;
    m_dAngle = s.m_dAngle;
    m_bFree = s.m_bFree;
    m_ptCenter = s.m_ptCenter;
    m_dRadius = s.m_dRadius;
    m_dStartAngle = s.m_dStartAngle;
    m_dSweepAngle = s.m_dSweepAngle;
    m_nRadiusMode = s.m_nRadiusMode;
    m_bOuterArrow1 = s.m_bOuterArrow1;
    m_bOuterArrow2 = s.m_bOuterArrow2;
    m_bExtLine1 = s.m_bExtLine1;
    m_bExtLine2 = s.m_bExtLine2;
    m_dTolHeight = s.m_dTolHeight;
    m_bWork = s.m_bWork;
    m_bNoCenterMark = s.m_bNoCenterMark;
    m_strUpper = s.m_strUpper;
    m_strLower = s.m_strLower;
    m_dArrow = s.m_dArrow;
    m_dMimi = s.m_dMimi;
    m_dScale = s.m_dScale;
    m_bFromDefinition = s.m_bFromDefinition;
    m_nChainIndex = s.m_nChainIndex;
    m_nChainLength = s.m_nChainLength;
    m_bIsometric = s.m_bIsometric;
    m_nIsoDirection = s.m_nIsoDirection;
}

void CMeasurement::SetPoints(const CDoublePoint* points, int n)
{
    // The count is stored in a WORD, so a larger n would wrap: 65536 points would be recorded as
    // 0. Points past 65535 are dropped.
    if (n > 0xFFFF)
        n = 0xFFFF;
    KvReplacePoints(m_pPoints, m_nPointCount, points, n);
}

bool CMeasurement::operator==(const CMeasurement& o) const
{
    if (m_nPointCount != o.m_nPointCount)
        return false;
    if (m_pPoints && o.m_pPoints && !KvSamePoints(m_pPoints, o.m_pPoints, m_nPointCount))
        return false;
    // Doubles are compared exactly, without a tolerance. The members of the definition and its
    // chain (m_bFromDefinition, m_nChainIndex, m_nChainLength) are copied by CopyValues but do not
    // count here.
    return m_nKind == o.m_nKind && m_nMark == o.m_nMark && m_dDist == o.m_dDist && m_dHeight == o.m_dHeight &&
           m_dAmount == o.m_dAmount && m_dChgVal == o.m_dChgVal && m_nKeta == o.m_nKeta && m_ptMid == o.m_ptMid &&
           m_ptPos == o.m_ptPos && m_bDecimalCut == o.m_bDecimalCut && m_dAngle == o.m_dAngle &&
           m_bFree == o.m_bFree && m_ptCenter == o.m_ptCenter && m_dRadius == o.m_dRadius &&
           m_dStartAngle == o.m_dStartAngle && m_dSweepAngle == o.m_dSweepAngle && m_Text == o.m_Text &&
           m_nRadiusMode == o.m_nRadiusMode && m_bOuterArrow1 == o.m_bOuterArrow1 &&
           m_bOuterArrow2 == o.m_bOuterArrow2 && m_bExtLine1 == o.m_bExtLine1 && m_bExtLine2 == o.m_bExtLine2 &&
           m_dTolHeight == o.m_dTolHeight && m_bWork == o.m_bWork && m_bNoCenterMark == o.m_bNoCenterMark &&
           m_bIsometric == o.m_bIsometric && m_nIsoDirection == o.m_nIsoDirection &&
           m_strUpper == o.m_strUpper && m_strLower == o.m_strLower && m_dArrow == o.m_dArrow &&
           m_dMimi == o.m_dMimi && m_dScale == o.m_dScale;
}

// ---- Geometry ----

namespace {
constexpr double kDegree = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

// Kinds 0, 1 and 2 are the ones with a straight dimension line. WORD is unsigned, so no lower
// limit is needed.
bool IsLinear(WORD kind)
{
    return kind <= 2;
}
} // namespace

// Drops a perpendicular from each measured point onto the line through m_ptMid. With points (0,0)
// and (10,5), m_ptMid (4,8) and m_dAngle 0, kind 1 gives (0,8) and (10,8), and kind 2 gives (4,0)
// and (4,5). On false, a and b are left as they were.
bool CMeasurement::GetDimensionLineEnds(CDoublePoint& a, CDoublePoint& b) const
{
    if (!IsLinear(m_nKind) || !m_pPoints || m_nPointCount < 2)
        return false;
    const CDoublePoint& p1 = m_pPoints[0];
    const CDoublePoint& p2 = m_pPoints[1];
    double theta = m_dAngle * kDegree;
    // Kind 2 stands at a right angle to m_dAngle. Kind 0 ignores m_dAngle and runs parallel to the
    // two points; if they coincide, atan2(0, 0) gives 0 and the line is horizontal. Kind 1 uses
    // m_dAngle as it is.
    if (m_nKind == 2)
        theta += kHalfPi;
    else if (m_nKind == 0)
        theta = std::atan2(p2.y - p1.y, p2.x - p1.x);
    // The dimension line runs through the text base point at theta.
    const double ux = std::cos(theta), uy = std::sin(theta);
    auto foot = [&](const CDoublePoint& p) {
        // The signed distance from m_ptMid to the foot. It needs no division because (ux, uy) has
        // length 1.
        const double t = (p.x - m_ptMid.x) * ux + (p.y - m_ptMid.y) * uy;
        return CDoublePoint(m_ptMid.x + t * ux, m_ptMid.y + t * uy);
    };
    a = foot(p1);
    b = foot(p2);
    return true;
}

// The order of the branches matters: the last one takes whatever the earlier ones refuse, such as
// kind 3, a linear kind with a single point, or an angle kind without a radius, and joins the
// points by an open polyline.
void CMeasurement::BuildShape(CEntityShape& shape, CDC* dc) const
{
    CDoublePoint f1, f2;
    if (GetDimensionLineEnds(f1, f2)) {
        shape.AddSegment(f1, f2);
        // Extension lines: from the gap off the measured point to the overshoot past the dimension line.
        for (int i = 0; i < 2; ++i) {
            const CDoublePoint& p = m_pPoints[i];
            const CDoublePoint& f = i == 0 ? f1 : f2;
            const double len = p.Dist(f);
            // The measured point lies on the dimension line, so there is no direction to divide
            // out and no extension line to draw.
            if (len <= 0.0)
                continue;
            const double ux = (f.x - p.x) / len, uy = (f.y - p.y) / len;
            // The gap is cut at the foot so that the line never starts beyond it. With p (0,0), f
            // (0,8), gap 1 and overshoot 2 the line runs from (0,1) to (0,10); with gap 9 it runs
            // from (0,8) to (0,10).
            const double from = std::min(m_dDist, len);
            shape.AddSegment(CDoublePoint(p.x + ux * from, p.y + uy * from),
                             CDoublePoint(f.x + ux * m_dAmount, f.y + uy * m_dAmount));
        }
    } else if ((m_nKind == 5 || m_nKind == 6) && m_dRadius > 0.0) {
        shape.AddArc(m_ptCenter, m_dRadius, m_dStartAngle, m_dSweepAngle);
    } else if (m_nKind == 4 && m_pPoints && m_nPointCount >= 1) {
        shape.AddSegment(m_ptCenter, m_pPoints[0]);
    } else if (m_pPoints && m_nPointCount >= 1) {
        shape.AddPolyline(m_pPoints, m_nPointCount, false);
    }
    if (!m_Text.m_Text.IsEmpty())
        m_Text.BuildShape(shape, dc);
}

// Linear dimensions: the text base point, the two measured points (the
// extension lines' starts), the two dimension-line ends, the value's place.
// Other kinds give at most four points.
int CMeasurement::GetMarkPos(CDoublePoint* points, CDC*)
{
    // The array must have room for six points, as no size is passed in.
    if (!points)
        return 0;
    points[0] = m_ptMid;
    CDoublePoint f1, f2;
    if (GetDimensionLineEnds(f1, f2)) {
        points[1] = m_pPoints[0];
        points[2] = m_pPoints[1];
        points[3] = f1;
        points[4] = f2;
        points[5] = m_Text.m_ptOrigin;
        return 6;
    }
    int n = 1;
    if (m_nKind >= 3 && m_nKind <= 6)
        points[n++] = m_ptCenter;
    // The limit of 3 counts the points already written. Kinds 3 to 6 have given their centre and
    // add one measured point; the others add up to two.
    for (int i = 0; m_pPoints && i < m_nPointCount && n < 3; ++i)
        points[n++] = m_pPoints[i];
    points[n++] = m_Text.m_ptOrigin;
    return n;
}

// The same code, dist and grip go through every TakeGrip call, so they carry the result from one
// candidate to the next. The codes are 7 for a measured point, 8 for an end of the dimension line,
// 11 for a point of kinds 3 and 4, and 9 for the text; 0 means no grip.
int CMeasurement::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    CDoublePoint f1, f2;
    if (GetDimensionLineEnds(f1, f2)) {
        TakeGrip(pt, tol, m_pPoints[0], 7, code, dist, grip);
        TakeGrip(pt, tol, m_pPoints[1], 7, code, dist, grip);
        TakeGrip(pt, tol, f1, 8, code, dist, grip);
        TakeGrip(pt, tol, f2, 8, code, dist, grip);
    } else if (m_nKind == 3 || m_nKind == 4) {
        for (int i = 0; m_pPoints && i < m_nPointCount; ++i)
            TakeGrip(pt, tol, m_pPoints[i], 11, code, dist, grip);
    }
    TakeGrip(pt, tol, m_Text.m_ptOrigin, 9, code, dist, grip);
    return code;
}

int CMeasurement::Edge(CDoublePoint*)
{
    return 0;
}

// Position, radius, angles and m_dHeight follow the transform in any case. With keepStyle 1 the
// text height, gap, overshoot, mark size and overhang keep their sizes.
void CMeasurement::Transform(const CEntityTransform& t, int keepStyle)
{
    for (int i = 0; m_pPoints && i < m_nPointCount; ++i)
        t.Apply(m_pPoints[i]);
    t.Apply(m_ptMid);
    t.Apply(m_ptPos);
    t.Apply(m_ptCenter);
    m_dRadius = t.Length(m_dRadius);
    m_dHeight = t.Length(m_dHeight);
    // Arc also works on an inclination, which a dimension does not have, so a zero goes in and the
    // result is dropped.
    double incl = 0.0;
    t.Arc(incl, m_dStartAngle, m_dSweepAngle, true);
    m_dAngle = t.Degrees(m_dAngle);
    // Kept before ApplyTransform runs, so that the old height can be put back for keepStyle 1
    // while the text's other changes stay.
    const double textHeight = m_Text.m_dHeight;
    m_Text.ApplyTransform(t, keepStyle);
    if (keepStyle == 1) {
        m_Text.m_dHeight = textHeight;
        return;
    }
    m_dDist = t.Length(m_dDist);
    m_dAmount = t.Length(m_dAmount);
    m_dMimi = t.Length(m_dMimi);
    m_dArrow = t.Length(m_dArrow);
}
