/*
 * Represents text along a circle by the band its characters fill, not by the characters
 * themselves. The band lies between the base radius and a second one, a character height further
 * out or in. Marks cover the centre and both ends of the writing, but only the centre can be
 * gripped. Transform converts the radius, height and angles together, which keeps the band in
 * proportion.
 */
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CCircumStr, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CCircumStr, CEntity)

CCircumStr::CCircumStr()
{
    m_nType = ENTITY_CIRCUMSTR;
}

bool CCircumStr::operator==(const CCircumStr& o) const
{
    return m_Text == o.m_Text && m_bInner == o.m_bInner && m_ptCenter == o.m_ptCenter && m_dRadius == o.m_dRadius &&
           m_dStartAngle == o.m_dStartAngle && m_dSweepAngle == o.m_dSweepAngle && m_dHeight == o.m_dHeight &&
           m_dSlant == o.m_dSlant && m_bBold == o.m_bBold && m_FontName == o.m_FontName &&
           m_nCharSet == o.m_nCharSet && m_dWratio == o.m_dWratio && m_dIntervalRatio == o.m_dIntervalRatio &&
           m_dLfInterval == o.m_dLfInterval;
}

// ---- Geometry: the band the characters stand in ----

void CCircumStr::BuildShape(CEntityShape& shape, CDC*) const
{
    // Outside the circle the characters stand on it; inside they hang from it.
    const double r2 = m_bInner ? std::max(0.0, m_dRadius - m_dHeight) : m_dRadius + m_dHeight;
    // With radius 50 and height 5 the second arc has radius 55 outside or 45 inside. Inner text
    // taller than the radius gives 0, never a negative radius.
    shape.AddArc(m_ptCenter, m_dRadius, m_dStartAngle, m_dSweepAngle);
    shape.AddArc(m_ptCenter, r2, m_dStartAngle, m_dSweepAngle);
    // A full circle has no open ends, so the two closing sides are left out.
    if (m_dSweepAngle < 6.283185307179586) {
        shape.AddSegment(CEntityShape::ArcPoint(m_ptCenter, m_dRadius, m_dStartAngle),
                         CEntityShape::ArcPoint(m_ptCenter, r2, m_dStartAngle));
        shape.AddSegment(CEntityShape::ArcPoint(m_ptCenter, m_dRadius, m_dStartAngle + m_dSweepAngle),
                         CEntityShape::ArcPoint(m_ptCenter, r2, m_dStartAngle + m_dSweepAngle));
    }
}

int CCircumStr::GetPositionMark(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_ptCenter;
    return 1;
}

// Centre, start of the writing, end of the writing.
int CCircumStr::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    // Three points are written, both ends on the base radius and not on the band's other edge.
    points[0] = m_ptCenter;
    points[1] = CEntityShape::ArcPoint(m_ptCenter, m_dRadius, m_dStartAngle);
    points[2] = CEntityShape::ArcPoint(m_ptCenter, m_dRadius, m_dStartAngle + m_dSweepAngle);
    return 3;
}

int CCircumStr::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    // Code 5 is the only one besides 0 for no grip.
    TakeGrip(pt, tol, m_ptCenter, 5, code, dist, grip);
    return code;
}

int CCircumStr::Edge(CDoublePoint*)
{
    return 0;
}

void CCircumStr::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptCenter);
    m_dRadius = t.Length(m_dRadius);
    m_dHeight = t.Length(m_dHeight);
    // The text has no inclination of its own: a zero goes in and whatever comes back is dropped.
    // The flag is true as for a round CArc, since there is only one radius.
    double incl = 0.0;
    t.Arc(incl, m_dStartAngle, m_dSweepAngle, true);
}
