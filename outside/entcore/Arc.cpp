/*
 * Works out the points, shape, bounds and grips of an arc whose angles are parameters measured
 * from an inclined axis. Marks, ends and division points go through GetArcPoint, so they stay on
 * one curve. IsOval picks the ellipse or circle form when the shape is built and again when it is
 * transformed.
 */
#include "outside/entcore/Arc.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "outside/entcore/RoundFigure.h"

#include <algorithm>
#include <cmath>

#include <cmath>

IMPLEMENT_DYNCREATE(CArc, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CArc, CEntity)

CArc::CArc()
{
    m_nType = ENTITY_ARC;
}

BOOL CArc::IsOval() const
{
    return KvIsOvalRadii(m_dRadius, m_dRadius2) ? TRUE : FALSE;
}

CDoublePoint CArc::GetArcPoint(double angle) const
{
    return KvRoundPoint(m_ptCenter, m_dRadius, m_dRadius2, m_dAngle, angle);
}

bool CArc::operator==(const CArc& other) const
{
    return m_ptCenter == other.m_ptCenter && m_dRadius == other.m_dRadius && m_dRadius2 == other.m_dRadius2 &&
           m_dAngle == other.m_dAngle && m_dStartAngle == other.m_dStartAngle &&
           m_dSweepAngle == other.m_dSweepAngle && m_nAux == other.m_nAux && m_ptExtra == other.m_ptExtra;
}

// ---- Geometry ----

void CArc::BuildShape(CEntityShape& shape, CDC*) const
{
    // AddArc takes no inclination, so the round case adds it to the start angle: 0.5 and 1.0 give
    // a start of 1.5.
    if (IsOval())
        shape.AddEllipseArc(m_ptCenter, m_dRadius, m_dRadius2, m_dAngle, m_dStartAngle, m_dSweepAngle);
    else
        shape.AddArc(m_ptCenter, m_dRadius, m_dAngle + m_dStartAngle, m_dSweepAngle);
}

bool CArc::QuickBounds(CDoubleRect& out) const
{
    // Neither the sweep nor the inclination is passed, so a short arc gets the same box as the
    // full figure.
    KvRoundBounds(m_ptCenter, m_dRadius, m_dRadius2, out);
    return true;
}

// Centre, one end, middle, other end: the order the arc edits index.
int CArc::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_ptCenter;
    points[1] = GetArcPoint(m_dStartAngle);
    points[2] = GetArcPoint(m_dStartAngle + m_dSweepAngle / 2);
    points[3] = GetArcPoint(m_dStartAngle + m_dSweepAngle);
    return 4;
}

int CArc::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc)
{
    CDoublePoint marks[4];
    GetMarkPos(marks, dc);
    // One code for each GetMarkPos slot: centre 3, ends 1, middle 2. Reordering the marks means
    // reordering these.
    static const int codes[4] = {3, 1, 2, 1};
    int code = 0;
    for (int i = 0; i < 4; ++i)
        TakeGrip(pt, tol, marks[i], codes[i], code, dist, grip);
    return code;
}

int CArc::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = GetArcPoint(m_dStartAngle);
    points[1] = GetArcPoint(m_dStartAngle + m_dSweepAngle);
    return 2;
}

int CArc::GetDivisionPoints(int count, CDoublePoint* out, double)
{
    if (!out || count < 2)
        return 0;
    // Inner points only, without the ends: count 4 and sweep 2.0 give offsets 0.5, 1.0 and 1.5,
    // and 3 is returned.
    for (int i = 1; i < count; ++i)
        out[i - 1] = GetArcPoint(m_dStartAngle + m_dSweepAngle * i / count);
    return count - 1;
}

void CArc::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptCenter);
    t.Apply(m_ptExtra);
    m_dRadius = t.Length(m_dRadius);
    m_dRadius2 = t.Length(m_dRadius2);
    // IsOval() sees the radii already transformed above.
    t.Arc(m_dAngle, m_dStartAngle, m_dSweepAngle, !IsOval());
}
