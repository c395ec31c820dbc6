#include "outside/entcore/EntityShape.h"

#include "geometry/Geometry.h"
#include "outside/entcore/WofP.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Parameter slack at the ends of a piece: a crossing at a shared end point
// belongs to both pieces.
constexpr double kEndSlack = 1e-9;
// Pieces per whole turn of an ellipse.
constexpr int kEllipseSteps = 128;

double Norm2Pi(double a)
{
    // fmod gives such an angle back as it is.
    if (a >= 0.0 && a < kTwoPi)
        return a;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    return a;
}

// Liang-Barsky: whether any part of the segment lies in the rectangle.
bool SegmentMeetsRect(const CDoublePoint& a, const CDoublePoint& b, double x1, double y1, double x2, double y2)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x1, x2 - a.x, a.y - y1, y2 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

double SegmentParam(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    return l2 == 0.0 ? 0.0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
}

bool OnSegment(const CEntityShape::Piece& s, const CDoublePoint& p)
{
    const double t = SegmentParam(s.a, s.b, p);
    return t >= -kEndSlack && t <= 1.0 + kEndSlack;
}

bool OnArcPiece(const CEntityShape::Piece& s, const CDoublePoint& p)
{
    if (s.sweep >= kTwoPi - 1e-12)
        return true;
    const double ang = std::atan2(p.y - s.c.y, p.x - s.c.x);
    // Ends judged by distance, so a crossing at an arc's end is not lost to rounding.
    if (p.Dist(s.a) <= 1e-9 * std::max(1.0, s.r) || p.Dist(s.b) <= 1e-9 * std::max(1.0, s.r))
        return true;
    return CEntityShape::OnArc(s.start, s.sweep, ang);
}

bool OnPiece(const CEntityShape::Piece& s, const CDoublePoint& p)
{
    return s.arc ? OnArcPiece(s, p) : OnSegment(s, p);
}

// Crossings of the endless carriers into pts (x, y pairs, at most two
// points); their number. Pieces on both ends are left to the caller.
int CarrierCrossings(const CEntityShape::Piece& s, const CEntityShape::Piece& t, double pts[4])
{
    if (!s.arc && !t.arc) {
        if (s.a == s.b || t.a == t.b)
            return 0;
        const double p1[2] = {s.a.x, s.a.y}, d1[2] = {s.b.x - s.a.x, s.b.y - s.a.y};
        const double p2[2] = {t.a.x, t.a.y}, d2[2] = {t.b.x - t.a.x, t.b.y - t.a.y};
        // Parallel within rounding counts as no crossing.
        const double cr = GeoCross(d1, d2);
        if (std::fabs(cr) <= 1e-12 * std::hypot(d1[0], d1[1]) * std::hypot(d2[0], d2[1]))
            return 0;
        return GeoLineCross(p1, d1, p2, d2, pts);
    }
    if (s.arc != t.arc) {
        const CEntityShape::Piece& seg = s.arc ? t : s;
        const CEntityShape::Piece& arc = s.arc ? s : t;
        double d[2] = {seg.b.x - seg.a.x, seg.b.y - seg.a.y}, u[2];
        if (GeoNormalize(d, u) == 0.0)
            return 0;
        const double c[2] = {arc.c.x, arc.c.y}, p[2] = {seg.a.x, seg.a.y};
        return GeoLineCircleCross(c, arc.r, p, u, pts);
    }
    if (s.c == t.c)
        return 0;
    const double c1[2] = {s.c.x, s.c.y}, c2[2] = {t.c.x, t.c.y};
    const double d = s.c.Dist(t.c);
    if (d > s.r + t.r || d < std::fabs(s.r - t.r))
        return 0;
    return GeoCircleCircleCross(c1, s.r, c2, t.r, pts);
}

// Crossings of the endless carriers, then kept when on both pieces (unless
// endless is asked for).
void CrossCarriers(const CEntityShape::Piece& s, const CEntityShape::Piece& t, bool endless,
                   std::vector<CDoublePoint>& out)
{
    double pts[4];
    const int n = CarrierCrossings(s, t, pts);
    for (int i = 0; i < n; ++i) {
        const CDoublePoint p(pts[2 * i], pts[2 * i + 1]);
        if (endless || (OnPiece(s, p) && OnPiece(t, p)))
            out.push_back(p);
    }
}

// Whether the pieces cross: a crossing CrossCarriers would keep.
bool PiecesCross(const CEntityShape::Piece& s, const CEntityShape::Piece& t)
{
    double pts[4];
    const int n = CarrierCrossings(s, t, pts);
    for (int i = 0; i < n; ++i) {
        const CDoublePoint p(pts[2 * i], pts[2 * i + 1]);
        if (OnPiece(s, p) && OnPiece(t, p))
            return true;
    }
    return false;
}

bool Adjacent(const std::vector<CEntityShape::Piece>& v, size_t i, size_t j)
{
    if (v[i].path != v[j].path)
        return false;
    if (j == i + 1 || i == j + 1)
        return true;
    // The closing piece of a closed path meets its first piece.
    size_t first = i, last = i;
    while (first > 0 && v[first - 1].path == v[i].path)
        --first;
    while (last + 1 < v.size() && v[last + 1].path == v[i].path)
        ++last;
    const bool ends = (i == first && j == last) || (j == first && i == last);
    return ends && v[first].a == v[last].b;
}

} // namespace

namespace {
// Kept out of line and out of the compiler's folding, so that the quarter
// turns below hold the very values any other angle gets.
[[gnu::noipa]] void CosSin(double angle, double& c, double& s)
{
    c = std::cos(angle);
    s = std::sin(angle);
}

// The angles every whole circle asks for (its ends and the quarter turns of
// its bounds), with their cosines and sines worked out once.
struct QuarterTurns {
    double angle[5], cos[5], sin[5];
    QuarterTurns()
    {
        for (int q = 0; q < 5; ++q) {
            angle[q] = q * kTwoPi / 4;
            CosSin(angle[q], cos[q], sin[q]);
        }
    }
};

const QuarterTurns& Quarters()
{
    static const QuarterTurns quarters;
    return quarters;
}
} // namespace

CDoublePoint CEntityShape::ArcPoint(const CDoublePoint& c, double r, double angle)
{
    const QuarterTurns& quarters = Quarters();
    double co = 0.0, si = 0.0;
    int q = 0;
    while (q < 5 && angle != quarters.angle[q])
        ++q;
    if (q < 5) {
        co = quarters.cos[q];
        si = quarters.sin[q];
    } else {
        CosSin(angle, co, si);
    }
    return CDoublePoint(c.x + r * co, c.y + r * si);
}

bool CEntityShape::OnArc(double start, double sweep, double angle)
{
    if (sweep >= kTwoPi - 1e-12)
        return true;
    const double rel = Norm2Pi(angle - start);
    return rel <= sweep + 1e-12 || rel >= kTwoPi - 1e-12;
}

void CEntityShape::AddPoint(const CDoublePoint& p)
{
    AddSegment(p, p);
}

void CEntityShape::AddSegment(const CDoublePoint& a, const CDoublePoint& b)
{
    NextPath();
    Piece s;
    s.a = a;
    s.b = b;
    s.path = m_nPath;
    m_Pieces.push_back(s);
}

void CEntityShape::AddPolyline(const CDoublePoint* points, int n, bool closed)
{
    if (!points || n <= 0)
        return;
    NextPath();
    if (n == 1) {
        Piece s;
        s.a = s.b = points[0];
        s.path = m_nPath;
        m_Pieces.push_back(s);
        return;
    }
    for (int i = 0; i + 1 < n; ++i) {
        Piece s;
        s.a = points[i];
        s.b = points[i + 1];
        s.path = m_nPath;
        m_Pieces.push_back(s);
    }
    if (closed && points[n - 1] != points[0]) {
        Piece s;
        s.a = points[n - 1];
        s.b = points[0];
        s.path = m_nPath;
        m_Pieces.push_back(s);
    }
}

CEntityShape::Piece CEntityShape::ArcPiece(const CDoublePoint& c, double r, double start, double sweep)
{
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    if (sweep > kTwoPi)
        sweep = kTwoPi;
    Piece s;
    s.arc = true;
    s.c = c;
    s.r = std::fabs(r);
    s.start = Norm2Pi(start);
    s.sweep = sweep;
    s.a = ArcPoint(c, s.r, s.start);
    s.b = ArcPoint(c, s.r, s.start + sweep);
    return s;
}

void CEntityShape::AddArc(const CDoublePoint& c, double r, double start, double sweep)
{
    NextPath();
    Piece s = ArcPiece(c, r, start, sweep);
    s.path = m_nPath;
    m_Pieces.push_back(s);
}

void CEntityShape::AddCircle(const CDoublePoint& c, double r)
{
    AddArc(c, r, 0.0, kTwoPi);
}

void CEntityShape::AddEllipseArc(const CDoublePoint& c, double a, double b, double incl, double start,
                                 double sweep)
{
    if (sweep < 0.0) {
        start += sweep;
        sweep = -sweep;
    }
    const int n = std::max(2, static_cast<int>(std::ceil(kEllipseSteps * sweep / kTwoPi)));
    const double cs = std::cos(incl), sn = std::sin(incl);
    std::vector<CDoublePoint> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = start + sweep * i / n;
        const double x = a * std::cos(t), y = b * std::sin(t);
        pts.emplace_back(c.x + x * cs - y * sn, c.y + x * sn + y * cs);
    }
    if (sweep >= kTwoPi - 1e-12)
        pts.back() = pts.front();
    AddPolyline(pts.data(), static_cast<int>(pts.size()), false);
}

void CEntityShape::AddRegion(const CDoublePoint* points, int n)
{
    if (points && n >= 3)
        m_Regions.emplace_back(points, points + n);
}

void CEntityShape::Append(const CEntityShape& other)
{
    const int shift = m_nPath;
    for (Piece s : other.m_Pieces) {
        s.path += shift;
        m_nPath = std::max(m_nPath, s.path);
        m_Pieces.push_back(s);
    }
    m_Regions.insert(m_Regions.end(), other.m_Regions.begin(), other.m_Regions.end());
}

void CEntityShape::Place(const CDoublePoint& offset, const CDoublePoint& base, double angle, double scale)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    auto put = [&](CDoublePoint& p) {
        const double x = (p.x + offset.x - base.x) * scale, y = (p.y + offset.y - base.y) * scale;
        p = CDoublePoint(base.x + x * cs - y * sn, base.y + x * sn + y * cs);
    };
    for (Piece& s : m_Pieces) {
        put(s.a);
        put(s.b);
        if (s.arc) {
            put(s.c);
            s.r *= std::fabs(scale);
            // A negative scale turns the figure half round.
            s.start = Norm2Pi(s.start + angle + (scale < 0.0 ? kTwoPi / 2 : 0.0));
        }
    }
    for (auto& region : m_Regions)
        for (CDoublePoint& p : region)
            put(p);
}

namespace {
// The running bounds of pieces.
struct BoundsOf {
    double x1 = std::numeric_limits<double>::max(), y1 = x1;
    double x2 = -x1, y2 = -x1;
    void Take(const CDoublePoint& p)
    {
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    void Take(const CEntityShape::Piece& s)
    {
        Take(s.a);
        Take(s.b);
        if (s.arc)
            for (int q = 0; q < 4; ++q) {
                const double ang = q * kTwoPi / 4;
                if (CEntityShape::OnArc(s.start, s.sweep, ang))
                    Take(CEntityShape::ArcPoint(s.c, s.r, ang));
            }
    }
    bool Inside(const CDoubleRect& r) const { return x1 >= r.x1 && x2 <= r.x2 && y1 >= r.y1 && y2 <= r.y2; }
};

// Whether the piece meets the normalised rectangle: a segment by its
// clipping, an arc by an end inside or a crossing with an edge.
bool PieceMeetsRect(const CEntityShape::Piece& s, const CDoubleRect& r)
{
    if (!s.arc)
        return SegmentMeetsRect(s.a, s.b, r.x1, r.y1, r.x2, r.y2);
    if (r.PtInRect(s.a) || r.PtInRect(s.b))
        return true;
    // Otherwise the arc must cross one of the rectangle's edges.
    const CDoublePoint corners[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    for (int e = 0; e < 4; ++e) {
        CEntityShape::Piece edge;
        edge.a = corners[e];
        edge.b = corners[(e + 1) % 4];
        if (PiecesCross(s, edge))
            return true;
    }
    return false;
}
} // namespace

bool CEntityShape::Bounds(CDoubleRect& out) const
{
    if (m_Pieces.empty())
        return false;
    BoundsOf b;
    for (const Piece& s : m_Pieces)
        b.Take(s);
    for (const auto& region : m_Regions)
        for (const CDoublePoint& p : region)
            b.Take(p);
    out = CDoubleRect(b.x1, b.y1, b.x2, b.y2);
    return true;
}

bool CEntityShape::SegmentMeets(const CDoublePoint& a, const CDoublePoint& b, const CDoubleRect& normal)
{
    return SegmentMeetsRect(a, b, normal.x1, normal.y1, normal.x2, normal.y2);
}

int CEntityShape::Relation(const CDoubleRect& rect, bool countAreas) const
{
    CDoubleRect r(rect);
    r.NormalizeRect();
    CDoubleRect box;
    if (!Bounds(box))
        return 0;
    if (box.x1 >= r.x1 && box.x2 <= r.x2 && box.y1 >= r.y1 && box.y2 <= r.y2)
        return 3;
    for (const Piece& s : m_Pieces)
        if (PieceMeetsRect(s, r))
            return 2;
    if (countAreas && !m_Regions.empty()) {
        const CDoublePoint c((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        if (InArea(c))
            return 2;
    }
    return 0;
}

namespace {
// Whether the level or upright edge's carrier line stays so far from the
// circle that the crossing test of CarrierCrossings finds no point on it:
// the square of its distance from the centre exceeds the square of the
// radius by more than the test's rounding and its tangent allowance (a
// thousand millionth of the terms, against 1e-11 of the square of the
// offset along the line). Any other edge is not settled here.
bool EdgeClearOfCircle(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& c, double r)
{
    const double wx = a.x - c.x, wy = a.y - c.y;
    double across = 0.0, along = 0.0;
    if (a.y == b.y) {
        across = wy;
        along = wx;
    } else if (a.x == b.x) {
        across = wx;
        along = wy;
    } else {
        return false;
    }
    const double across2 = across * across, along2 = along * along, r2 = r * r;
    return across2 - r2 > 1e-10 * (across2 + along2 + r2);
}
} // namespace

namespace {
// PiecesCross of a whole circle's piece and a straight edge, written out
// with the very operations it reaches (CarrierCrossings: GeoNormalize,
// GeoLineCircleCross, GeoSolveQuadratic with a = 1, GeoPointAlong; then
// OnSegment for each crossing, since a whole circle holds every point of
// its carrier): the same answer without a call per step.
bool EdgeCrossesWholeCircle(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& c, double r)
{
    const double d0 = b.x - a.x, d1 = b.y - a.y;
    const double len = std::sqrt(d0 * d0 + d1 * d1);
    if (len == 0.0)
        return false;
    const double u0 = d0 / len, u1 = d1 / len;
    const double w0 = a.x - c.x, w1 = a.y - c.y;
    const double qb = u0 * w0 + u1 * w1;
    const double qc = (w0 * w0 + w1 * w1) - r * r;
    double t[2];
    int n = 1;
    const double disc = qb * qb - qc;
    if (std::fabs(disc) >= qb * qb * 1e-11 && disc != 0.0) {
        if (disc < 0.0)
            return false;
        const double q = (qb > 0.0) ? -qb - std::sqrt(disc) : std::sqrt(disc) - qb;
        t[0] = q;
        t[1] = qc / q;
        n = 2;
    } else {
        t[0] = -qb;
    }
    const double l2 = d0 * d0 + d1 * d1;
    for (int i = 0; i < n; ++i) {
        const double px = a.x + t[i] * u0, py = a.y + t[i] * u1;
        const double along = l2 == 0.0 ? 0.0 : ((px - a.x) * d0 + (py - a.y) * d1) / l2;
        if (along >= -kEndSlack && along <= 1.0 + kEndSlack)
            return true;
    }
    return false;
}
} // namespace

int CEntityShape::CircleRelation(const CDoublePoint& c, double r, const CDoubleRect& rect)
{
    // The one piece AddCircle makes, tested as Relation tests it; an edge
    // whose line stays clear of the circle would give no crossing.
    // NormalizeRect and PtInRect written out, as CDoubleRect makes them.
    // ArcPiece(c, r, 0, 2 pi) has its ends at the turns 0 and 4, and its
    // bounds take the quarter points 0 to 3, all from the kept quarter turns.
    auto lower = [](double u, double v) { return u < v ? u : v; };
    auto upper = [](double u, double v) { return u < v ? v : u; };
    const QuarterTurns& turns = Quarters();
    const double rr = std::fabs(r);
    auto turn = [&](int q) { return CDoublePoint(c.x + rr * turns.cos[q], c.y + rr * turns.sin[q]); };
    const CDoublePoint a = turn(0), b = turn(4);
    const CDoubleRect n(lower(rect.x1, rect.x2), lower(rect.y1, rect.y2), upper(rect.x1, rect.x2),
                        upper(rect.y1, rect.y2));
    BoundsOf bounds;
    bounds.Take(a);
    bounds.Take(b);
    for (int q = 0; q < 4; ++q)
        bounds.Take(turn(q));
    if (bounds.Inside(n))
        return 3;
    auto in = [&](const CDoublePoint& p) {
        return lower(n.x1, n.x2) <= p.x && p.x <= upper(n.x1, n.x2) && lower(n.y1, n.y2) <= p.y &&
               p.y <= upper(n.y1, n.y2);
    };
    if (in(a) || in(b))
        return 2;
    const CDoublePoint corners[4] = {{n.x1, n.y1}, {n.x2, n.y1}, {n.x2, n.y2}, {n.x1, n.y2}};
    for (int e = 0; e < 4; ++e) {
        const CDoublePoint& from = corners[e];
        const CDoublePoint& to = corners[(e + 1) % 4];
        if (!EdgeClearOfCircle(from, to, c, rr) && EdgeCrossesWholeCircle(from, to, c, rr))
            return 2;
    }
    return 0;
}

bool CEntityShape::Nearest(const CDoublePoint& ref, CDoublePoint& out, double& dist) const
{
    bool found = false;
    for (const Piece& s : m_Pieces) {
        CDoublePoint p;
        if (!s.arc) {
            const double t = std::clamp(SegmentParam(s.a, s.b, ref), 0.0, 1.0);
            p = CDoublePoint(s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t);
        } else {
            const double ang = (ref == s.c) ? s.start : std::atan2(ref.y - s.c.y, ref.x - s.c.x);
            if (OnArc(s.start, s.sweep, ang))
                p = ArcPoint(s.c, s.r, ang);
            else
                p = ref.Dist(s.a) <= ref.Dist(s.b) ? s.a : s.b;
        }
        const double d = ref.Dist(p);
        if (!found || d < dist) {
            found = true;
            dist = d;
            out = p;
        }
    }
    return found;
}

double CEntityShape::Length() const
{
    double len = 0.0;
    for (const Piece& s : m_Pieces)
        len += s.arc ? s.r * s.sweep : s.a.Dist(s.b);
    return len;
}

void CEntityShape::CrossPoints(const CEntityShape& other, std::vector<CDoublePoint>& out) const
{
    for (const Piece& s : m_Pieces)
        for (const Piece& t : other.m_Pieces)
            CrossCarriers(s, t, false, out);
}

void CEntityShape::SelfCrossPoints(std::vector<CDoublePoint>& out) const
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        for (size_t j = i + 1; j < m_Pieces.size(); ++j)
            if (!Adjacent(m_Pieces, i, j))
                CrossCarriers(m_Pieces[i], m_Pieces[j], false, out);
}

void CEntityShape::VirtualLineCross(const CDoubleLine& line, std::vector<CDoublePoint>& out) const
{
    Piece probe;
    probe.a = line.m_ptStart;
    probe.b = line.m_ptEnd;
    for (const Piece& s : m_Pieces) {
        const size_t before = out.size();
        CrossCarriers(s, probe, true, out);
        // The same carrier line given twice (a polyline running on) yields one point.
        for (size_t k = before; k < out.size();) {
            bool seen = false;
            for (size_t m = 0; m < before; ++m)
                if (out[m].IsSame(out[k], 1e-10))
                    seen = true;
            if (seen)
                out.erase(out.begin() + static_cast<long>(k));
            else
                ++k;
        }
    }
}

bool CEntityShape::InArea(const CDoublePoint& p) const
{
    for (const auto& region : m_Regions) {
        bool in = false;
        for (size_t i = 0, j = region.size() - 1; i < region.size(); j = i++) {
            const CDoublePoint& a = region[i];
            const CDoublePoint& b = region[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        if (in)
            return true;
    }
    return false;
}

void CEntityShape::Draw(CDC* dc, const WofP& w, double height, const CDoublePoint& origin) const
{
    if (!dc || w.right == w.left || w.top == w.bottom)
        return;
    const double fx = static_cast<double>(w.cx) / (w.right - w.left);
    const double fy = static_cast<double>(w.cy) / (w.top - w.bottom);
    auto dev = [&](const CDoublePoint& p) {
        const double u = p.x + origin.x, v = height - (p.y + origin.y);
        return CPoint(static_cast<int>((u - w.left) * fx - w.dx) - w.sx,
                      static_cast<int>((v - w.bottom) * fy - w.dy) - w.sy);
    };
    for (const Piece& s : m_Pieces) {
        if (!s.arc) {
            dc->MoveTo(dev(s.a));
            dc->LineTo(dev(s.b));
            continue;
        }
        const int n = std::max(2, static_cast<int>(std::ceil(s.sweep / 0.03)));
        dc->MoveTo(dev(s.a));
        for (int i = 1; i <= n; ++i)
            dc->LineTo(dev(ArcPoint(s.c, s.r, s.start + s.sweep * i / n)));
    }
}
