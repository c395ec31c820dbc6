/*
 * Gives a balloon comment its outline, hit area, grips and movement. The frame's corners may be
 * stored in either order, so BuildShape and RecalcTextLauout normalise a copy and leave the member
 * alone. BuildShape uses the same box or ellipse for the outline and the area, then joins the tail
 * to it. GetMarkPos and GetEffectPos both take their handles from the stored frame.
 */
#include "outside/entcore/Flow.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CFlow, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CFlow, CEntity)

CFlow::CFlow()
{
    m_nType = ENTITY_FLOW;
    m_Text.m_dHeight = GetCurrentFlowTextSize();
}

bool CFlow::operator==(const CFlow& o) const
{
    // Coordinates are compared exactly and corner by corner, so the same rectangle stored with its
    // corners swapped counts as different.
    return m_rcFrame.x1 == o.m_rcFrame.x1 && m_rcFrame.y1 == o.m_rcFrame.y1 && m_rcFrame.x2 == o.m_rcFrame.x2 &&
           m_rcFrame.y2 == o.m_rcFrame.y2 && m_ptTail == o.m_ptTail && m_ptCorner == o.m_ptCorner &&
           m_dAngle == o.m_dAngle && m_ptCenter == o.m_ptCenter && m_dTailRatio == o.m_dTailRatio &&
           m_dCornerRatio == o.m_dCornerRatio && m_dBodyRatio == o.m_dBodyRatio && m_nShape == o.m_nShape &&
           m_bFill == o.m_bFill && m_Text == o.m_Text && m_strComment == o.m_strComment;
}

// ---- Geometry: the frame (box or ellipse), its tail and its text ----

void CFlow::BuildShape(CEntityShape& shape, CDC*) const
{
    CDoubleRect r(m_rcFrame);
    r.NormalizeRect();
    const CDoublePoint c((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    const double hw = (r.x2 - r.x1) / 2, hh = (r.y2 - r.y1) / 2;
    std::vector<CDoublePoint> outline;
    if (m_nShape == 1) {
        shape.AddEllipseArc(c, hw, hh, 0.0, 0.0, 6.283185307179586);
        for (int i = 0; i < 64; ++i)
            outline.emplace_back(c.x + hw * std::cos(6.283185307179586 * i / 64),
                                 c.y + hh * std::sin(6.283185307179586 * i / 64));
    } else {
        outline = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
        shape.AddPolyline(outline.data(), 4, true);
    }
    shape.AddRegion(outline.data(), static_cast<int>(outline.size()));
    // The tail: from the frame's edge towards the tail point.
    const double dx = m_ptTail.x - c.x, dy = m_ptTail.y - c.y;
    // A tail at the centre has no direction, and a frame without width or height would divide by
    // zero below.
    if ((dx != 0.0 || dy != 0.0) && hw > 0.0 && hh > 0.0) {
        // The fraction of the way from centre to tail at which the ray leaves the frame. Box with
        // half sizes 10 and 5, tail offset (20, 5): min(0.5, 1) = 0.5, so it leaves at (10, 2.5).
        // The 1e300 keeps an axis without movement from limiting the result.
        double f;
        if (m_nShape == 1)
            f = 1.0 / std::sqrt((dx * dx) / (hw * hw) + (dy * dy) / (hh * hh));
        else
            f = std::min(dx != 0.0 ? hw / std::fabs(dx) : 1e300, dy != 0.0 ? hh / std::fabs(dy) : 1e300);
        // From 1 upwards the tail point lies on or inside the frame, and no segment is added.
        if (f < 1.0)
            shape.AddSegment(CDoublePoint(c.x + dx * f, c.y + dy * f), m_ptTail);
    }
}

void CFlow::RecalcTextLauout()
{
    CDoubleRect r(m_rcFrame);
    r.NormalizeRect();
    m_Text.m_ptOrigin = CDoublePoint((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    m_Text.m_nPosiH = 0;
    m_Text.m_nPosiV = 1;
    m_Text.m_nAreaKind = 0;
}

int CFlow::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    // The caller's array must hold nine points: the frame handles first, then the tail.
    FrameHandles(m_rcFrame, points);
    points[8] = m_ptTail;
    return 9;
}

int CFlow::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    CDoublePoint h[8];
    FrameHandles(m_rcFrame, h);
    int code = 0;
    for (int i = 0; i < 8; ++i)
        TakeGrip(pt, tol, h[i], 14 + i, code, dist, grip);
    return code;
}

int CFlow::Edge(CDoublePoint*)
{
    return 0;
}

void CFlow::Transform(const CEntityTransform& t, int keepStyle)
{
    // The frame keeps its start and end corners as given (not normalised).
    const CDoublePoint a = t.Point(CDoublePoint(m_rcFrame.x1, m_rcFrame.y1));
    const CDoublePoint b = t.Point(CDoublePoint(m_rcFrame.x2, m_rcFrame.y2));
    m_rcFrame = CDoubleRect(a, b);
    t.Apply(m_ptTail);
    t.Apply(m_ptCorner);
    t.Apply(m_ptCenter);
    // Saved because ApplyTransform works on the whole text; with keepStyle 1 the old height is put
    // back afterwards.
    const double textHeight = m_Text.m_dHeight;
    m_Text.ApplyTransform(t, keepStyle);
    if (keepStyle == 1)
        m_Text.m_dHeight = textHeight;
}
