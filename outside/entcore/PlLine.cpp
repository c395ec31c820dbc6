/*
 * Keeps a polyline as a start point and an owned array of further points. GetVertices joins the
 * two into one list, on which drawing, marks, grips, edges and the segment searches work, so
 * segment i runs from vertex i to vertex i + 1. The line is closed only when its last point
 * repeats the start, and no closing segment is added when drawing. The marked points are a
 * separate list that is copied, compared and moved with the line.
 */
#include "outside/entcore/PlLine.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CPlLine, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CPlLine, CEntity)

CPlLine::CPlLine()
{
    m_nType = ENTITY_PLLINE;
}

CPlLine::CPlLine(const CPlLine& src)
    : CEntity(src), m_ptStart(src.m_ptStart), m_nCount(src.m_nCount),
      m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)), m_nState(src.m_nState),
      m_MarkedPoints(src.m_MarkedPoints)
{
}

CPlLine::~CPlLine()
{
    delete[] m_pPoints;
}

CPlLine& CPlLine::operator=(const CPlLine& src)
{
    if (this == &src)
        return *this;
    CEntity::operator=(src);
    KvReplacePoints(m_pPoints, m_nCount, src.m_pPoints, src.m_nCount);
    m_ptStart = src.m_ptStart;
    m_nState = src.m_nState;
    m_MarkedPoints = src.m_MarkedPoints;
    return *this;
}

void CPlLine::SetPoints(const CDoublePoint& start, const CDoublePoint* points, int n)
{
    // m_nCount is a WORD and counts only the points after the start, so a line can have up to
    // 65536 vertices.
    if (n > 0xFFFF)
        n = 0xFFFF;
    KvReplacePoints(m_pPoints, m_nCount, points, n);
    m_ptStart = start;
}

BOOL CPlLine::IsClosed() const
{
    // The match must be exact; an end that is merely close to the start leaves the line open.
    return m_nCount > 0 && m_pPoints && m_pPoints[m_nCount - 1] == m_ptStart;
}

bool CPlLine::operator==(const CPlLine& o) const
{
    if (m_ptStart != o.m_ptStart || m_nCount != o.m_nCount || m_nState != o.m_nState ||
        m_MarkedPoints != o.m_MarkedPoints)
        return false;
    // Reached with equal counts. If an array is missing, the lines are equal when both lack one or
    // have no further points.
    if (!m_pPoints || !o.m_pPoints)
        return m_pPoints == o.m_pPoints || m_nCount == 0;
    return KvSamePoints(m_pPoints, o.m_pPoints, m_nCount);
}

// ---- Geometry ----

namespace {
constexpr int kMaxMarks = 256;
} // namespace

// The list holds at least the start point, so callers may use front and back without a test.
std::vector<CDoublePoint> CPlLine::GetVertices() const
{
    std::vector<CDoublePoint> v;
    v.reserve(m_nCount + 1u);
    v.push_back(m_ptStart);
    if (m_pPoints)
        v.insert(v.end(), m_pPoints, m_pPoints + m_nCount);
    return v;
}

// Finds a segment by its exact end points, in either direction. In a line A, B, C the segment from
// C to B gives 1; if a segment occurs twice, the first is returned.
int CPlLine::GetElementNumber(const CDoubleLine& segment) const
{
    const std::vector<CDoublePoint> v = GetVertices();
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const bool same = v[i] == segment.m_ptStart && v[i + 1] == segment.m_ptEnd;
        const bool reversed = v[i] == segment.m_ptEnd && v[i + 1] == segment.m_ptStart;
        if (same || reversed)
            return static_cast<int>(i);
    }
    return -1;
}

int CPlLine::GetNearestLine(const CDoublePoint& pt, CDoubleLine& out) const
{
    const std::vector<CDoublePoint> v = GetVertices();
    int best = -1;
    double bestDist = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        CEntityShape seg;
        seg.AddSegment(v[i], v[i + 1]);
        CDoublePoint p;
        double d = 0.0;
        // On equal distance the earlier segment stays. If the line has no segment, out is not
        // touched and the result is -1.
        if (seg.Nearest(pt, p, d) && (best < 0 || d < bestDist)) {
            best = static_cast<int>(i);
            bestDist = d;
            out = CDoubleLine(v[i], v[i + 1]);
        }
    }
    return best;
}

// Adds the crossings to what out already holds and returns only the number added.
int CPlLine::SelfCross(std::vector<CDoublePoint>& out) const
{
    CEntityShape shape;
    // No device context is needed, since BuildShape ignores it.
    BuildShape(shape, nullptr);
    const size_t before = out.size();
    shape.SelfCrossPoints(out);
    return static_cast<int>(out.size() - before);
}

void CPlLine::BuildShape(CEntityShape& shape, CDC*) const
{
    const std::vector<CDoublePoint> v = GetVertices();
    shape.AddPolyline(v.data(), static_cast<int>(v.size()), false);
}

bool CPlLine::QuickBounds(CDoubleRect& out) const
{
    // The box begins as the start point alone, so a line without further points still has bounds.
    out = CDoubleRect(m_ptStart, m_ptStart);
    if (m_pPoints)
        KvTakeInPoints(out, m_pPoints, m_nCount);
    return true;
}

// The start point, then every further point.
int CPlLine::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    const std::vector<CDoublePoint> v = GetVertices();
    // The marks stop at 256, so the array needs room for that many; later vertices still have
    // grips.
    const int n = std::min(static_cast<int>(v.size()), kMaxMarks);
    std::copy(v.begin(), v.begin() + n, points);
    return n;
}

int CPlLine::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    for (const CDoublePoint& p : GetVertices())
        TakeGrip(pt, tol, p, 6, code, dist, grip);
    return code;
}

int CPlLine::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    const std::vector<CDoublePoint> v = GetVertices();
    points[0] = v.front();
    // A closed line ends where it starts, so giving its last point too would report the same place
    // twice.
    if (v.size() == 1 || IsClosed())
        return 1;
    points[1] = v.back();
    return 2;
}

void CPlLine::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptStart);
    for (int i = 0; m_pPoints && i < m_nCount; ++i)
        t.Apply(m_pPoints[i]);
    // The marked points hold coordinates of their own and would stay behind if they were not moved
    // here.
    for (CDoublePoint& p : m_MarkedPoints)
        t.Apply(p);
}
