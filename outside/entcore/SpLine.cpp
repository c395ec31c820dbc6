/*
 * Turns a spline's stored points into a run of short straight pieces, for drawing and for
 * conversion to a polyline. Both go through the same helper, which has the geometry library work
 * out control points and then sample the curve, so the converted polyline follows the drawn one.
 * When no curve comes out, both fall back on the straight segments between the stored points.
 */
#include "outside/entcore/SpLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CSpLine, CPlLine)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CSpLine, CPlLine)

CSpLine::CSpLine()
{
    m_nType = ENTITY_SPLINE;
}

bool CSpLine::operator==(const CSpLine& o) const
{
    return CPlLine::operator==(o) && m_bOpen == o.m_bOpen;
}

// ---- Geometry: the curve passes through the points ----

namespace {
// Curve points of the spline through p0 and points[0..n); empty when the
// curve cannot be made.
std::vector<CDoublePoint> CurvePoints(const CDoublePoint& p0, const CDoublePoint* points, int n, bool open)
{
    std::vector<CDoublePoint> out;
    if (!points || n < 1)
        return out;
    std::vector<double> data;
    for (int i = 0; i < n; ++i) {
        data.push_back(points[i].x);
        data.push_back(points[i].y);
    }
    // A closed curve is handed over ending at its start point.
    if (!open && points[n - 1] != p0) {
        // Three further points that do not end at the start become four here; n is a local copy,
        // so the entity's own count stays.
        data.push_back(p0.x);
        data.push_back(p0.y);
        ++n;
    }
    const double start[2] = {p0.x, p0.y};
    double q0[2];
    std::vector<double> control(data.size());
    GeoSplineControlPoints(start, data.data(), n, open ? 1 : 0, q0, control.data());
    GeoSetCurveStep(0.0);
    // Counted in points, with two doubles each: n = 3 gives 1280 points and 2560 doubles.
    const int capacity = 64 * (n + 1) + 1024;
    std::vector<double> curve(2 * static_cast<size_t>(capacity));
    double first[2];
    const int count = GeoSplinePoints(q0, control.data(), n, open ? 1 : 0, first, curve.data(), capacity);
    if (count <= 0)
        return out;
    // The first point comes back apart from the rest, so a successful result holds count + 1
    // points.
    out.emplace_back(first[0], first[1]);
    for (int i = 0; i < count; ++i)
        out.emplace_back(curve[2 * i], curve[2 * i + 1]);
    return out;
}
} // namespace

void CSpLine::BuildShape(CEntityShape& shape, CDC* dc) const
{
    std::vector<CDoublePoint> v = CurvePoints(m_ptStart, m_pPoints, m_pPoints ? m_nCount : 0, m_bOpen != 0);
    if (v.size() < 2) {
        CPlLine::BuildShape(shape, dc);
        return;
    }
    shape.AddPolyline(v.data(), static_cast<int>(v.size()), false);
}

int CSpLine::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    // An open curve with further points fills two places; a closed one has no loose end and gives
    // its start alone.
    points[0] = m_ptStart;
    if (!m_bOpen || !m_pPoints || m_nCount == 0)
        return 1;
    points[1] = m_pPoints[m_nCount - 1];
    return 2;
}

CPlLine* CSpLine::CreatePlLine() const
{
    try {
        auto* pl = new CPlLine;
        pl->SetCommonParameter(this);
        std::vector<CDoublePoint> v = CurvePoints(m_ptStart, m_pPoints, m_pPoints ? m_nCount : 0, m_bOpen != 0);
        if (v.empty())
            v = GetVertices();
        pl->SetPoints(v.front(), v.data() + 1, static_cast<int>(v.size()) - 1);
        return pl;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
