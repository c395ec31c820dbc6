/*
 * Works out the shape, marks, grips and division points of a circle or ellipse. Points on the
 * curve come from GetCirclePoint, which starts at the inclined axis, so marks and divisions turn
 * with the figure. IsOval decides between an ellipse outline and a circle that may also be filled.
 */
#include "outside/entcore/Circle.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "outside/entcore/RoundFigure.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CCircle, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CCircle, CEntity)

CCircle::CCircle()
{
    m_nType = ENTITY_CIRCLE;
}

BOOL CCircle::IsOval() const
{
    return KvIsOvalRadii(m_dRadius, m_dRadius2) ? TRUE : FALSE;
}

bool CCircle::operator==(const CCircle& other) const
{
    return m_ptCenter == other.m_ptCenter && m_dRadius == other.m_dRadius && m_dRadius2 == other.m_dRadius2 &&
           m_dAngle == other.m_dAngle && m_bPaint == other.m_bPaint && m_nPaintStyle == other.m_nPaintStyle &&
           m_nEtc1 == other.m_nEtc1 && m_nEtc2 == other.m_nEtc2 && m_nAux == other.m_nAux &&
           m_bConnectDot == other.m_bConnectDot;
}

// ---- Geometry ----

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 0.017453292519943295;
} // namespace

CDoublePoint CCircle::GetCirclePoint(double angle) const
{
    return KvRoundPoint(m_ptCenter, m_dRadius, m_dRadius2, m_dAngle, angle);
}

void CCircle::BuildShape(CEntityShape& shape, CDC*) const
{
    if (IsOval()) {
        shape.AddEllipseArc(m_ptCenter, m_dRadius, m_dRadius2, m_dAngle, 0.0, kTwoPi);
        return;
    }
    shape.AddCircle(m_ptCenter, m_dRadius);
    if (m_bPaint || m_bConnectDot) {
        // A polygon of 64 corners stands in for the disc; its edges lie at most about 0.12 percent
        // of the radius inside the circle. A connection dot gets it even when m_bPaint is 0.
        std::vector<CDoublePoint> ring;
        for (int i = 0; i < 64; ++i)
            ring.push_back(GetCirclePoint(kTwoPi * i / 64));
        shape.AddRegion(ring.data(), static_cast<int>(ring.size()));
    }
}

bool CCircle::QuickBounds(CDoubleRect& out) const
{
    KvRoundBounds(m_ptCenter, m_dRadius, m_dRadius2, out);
    return true;
}

// Centre, then the points at 0, 90, 180 and 270 degrees of the axis.
int CCircle::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    // The caller's array needs room for five points. The centre must stay first, since
    // GetEffectPos gives index 0 code 3 and the others code 4.
    points[0] = m_ptCenter;
    for (int i = 0; i < 4; ++i)
        points[i + 1] = GetCirclePoint(kTwoPi * i / 4);
    return 5;
}

int CCircle::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc)
{
    CDoublePoint marks[5];
    const int n = GetMarkPos(marks, dc);
    int code = 0;
    for (int i = 0; i < n; ++i)
        TakeGrip(pt, tol, marks[i], i == 0 ? 3 : 4, code, dist, grip);
    return code;
}

int CCircle::Edge(CDoublePoint*)
{
    // A closed curve has no ends to report.
    return 0;
}

int CCircle::GetDivisionPoints(int count, CDoublePoint* out, double startAngle)
{
    if (!out || count < 1)
        return 0;
    // startAngle is in degrees here, unlike the stored radians. Count 4 from 45 gives points at
    // 45, 135, 225 and 315 degrees; the full turn is not repeated, so exactly count points are
    // written.
    for (int i = 0; i < count; ++i)
        out[i] = GetCirclePoint(startAngle * kDegree + kTwoPi * i / count);
    return count;
}

void CCircle::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptCenter);
    m_dRadius = t.Length(m_dRadius);
    m_dRadius2 = t.Length(m_dRadius2);
    // Turned for a true circle too, because GetCirclePoint passes the inclination on in both
    // cases.
    m_dAngle = t.Direction(m_dAngle);
}
