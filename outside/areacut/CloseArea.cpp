/*
 * Turns a page's drawn records into a graph of edges between shared vertices and picks the
 * smallest face that holds a given point. Search drives the steps: Collector gathers straight
 * pieces and arcs, CrossAll marks where they meet, BuildEdges cuts them at those marks, Prune
 * drops loose ends, and FaceAround walks the faces and joins islands to the chosen outline. The
 * order matters, since a piece can be cut only once its crossings are known. From BuildEdges on,
 * edges name their ends by index into Vertices, and curves exist only as chords.
 */
#include "outside/areacut/CloseArea.h"

#include "fileformats/kvfile/RecordList.h"
#include "geometry/Geometry.h"
#include "outside/areacut/OvalPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace kvclosearea {

// Ends closer than this meet; a crossing this far beyond an end still counts.
constexpr double kMeet = 1e-5;
// A paint holds at most this many points.
constexpr std::size_t kMostVertices = 0x7FFF;
// Beyond this many pieces the page is too intricate to search.
constexpr std::size_t kMostEdges = 400000;

// A place where a piece is to be cut. param is the fraction 0 to 1 along a straight piece, or the
// angle in radians from start along an arc. The point is kept beside it so that both pieces of a
// crossing store the very same coordinates.
struct Stop {
    double param;
    double x, y;
};

// A straight piece a-b, or an arc counter-clockwise from start over sweep.
struct Prim {
    // a and b count only for a straight piece; c, r, start and sweep only for an arc, whose sweep
    // is positive and at most a full turn.
    bool arc = false;
    double a[2] = {0, 0}, b[2] = {0, 0};
    double c[2] = {0, 0};
    double r = 0, start = 0, sweep = 0;
    double box[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
    // The first two stops are the piece's ends, because Segment and Arc add them first and
    // crossings are only appended. CrossArcs relies on this, so the list must stay unsorted until
    // BuildEdges.
    std::vector<Stop> stops;

    void PointAt(double param, double* out) const
    {
        if (!arc) {
            // The ends are handed out as stored, not computed, so rounding cannot move them.
            if (param <= 0.0) {
                out[0] = a[0], out[1] = a[1];
            } else if (param >= 1.0) {
                out[0] = b[0], out[1] = b[1];
            } else {
                out[0] = a[0] + param * (b[0] - a[0]);
                out[1] = a[1] + param * (b[1] - a[1]);
            }
            return;
        }
        out[0] = c[0] + r * std::cos(start + param);
        out[1] = c[1] + r * std::sin(start + param);
    }
    void AddStop(double param, const double* p) { stops.push_back({param, p[0], p[1]}); }
};

// Values beyond any page (100 km) or not finite come only from damaged
// records; they are passed over.
constexpr double kFarthest = 1e9;
bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < kFarthest; }

class Collector {
public:
    std::vector<Prim> prims;

    void Segment(const double* a, const double* b)
    {
        if (!Finite(a[0]) || !Finite(a[1]) || !Finite(b[0]) || !Finite(b[1]))
            return;
        // Dropping pieces no longer than kMeet also means that the later divisions by a segment's
        // length never divide by zero.
        if (GeoSquaredDistance(a, b) <= kMeet * kMeet)
            return;
        Prim p;
        p.a[0] = a[0], p.a[1] = a[1], p.b[0] = b[0], p.b[1] = b[1];
        p.box[0] = std::min(a[0], b[0]);
        p.box[1] = std::min(a[1], b[1]);
        p.box[2] = std::max(a[0], b[0]);
        p.box[3] = std::max(a[1], b[1]);
        p.AddStop(0.0, a);
        p.AddStop(1.0, b);
        prims.push_back(std::move(p));
    }

    void Arc(double cx, double cy, double r, double start, double sweep)
    {
        if (!Finite(cx) || !Finite(cy) || !Finite(r) || !Finite(start) || !Finite(sweep) || r <= kMeet)
            return;
        // A clockwise arc becomes the same arc run the other way: start 1.0 with sweep -0.4 turns
        // into start 0.6 with sweep 0.4.
        if (sweep < 0.0) {
            start += sweep;
            sweep = -sweep;
        }
        // Anything beyond a full turn is cut to exactly GEO_TWO_PI, the value that the
        // whole-circle test below compares with.
        sweep = std::min(sweep, GEO_TWO_PI);
        if (sweep * r <= kMeet)
            return;
        Prim p;
        p.arc = true;
        p.c[0] = cx, p.c[1] = cy, p.r = r;
        p.start = std::fmod(start, GEO_TWO_PI);
        if (p.start < 0.0)
            p.start += GEO_TWO_PI;
        p.sweep = sweep;
        // The box of the whole circle: enough for finding neighbours.
        p.box[0] = cx - r, p.box[1] = cy - r, p.box[2] = cx + r, p.box[3] = cy + r;
        double q[2];
        p.PointAt(0.0, q);
        p.AddStop(0.0, q);
        p.PointAt(sweep, q);
        p.AddStop(sweep, q);
        // A whole circle is two halves, so that its edges have two ends.
        if (sweep >= GEO_TWO_PI) {
            // On a whole circle the stops at 0 and at sweep fall on one vertex. Without a stop at
            // the half turn, a circle that nothing crosses would show BuildEdges no change of
            // vertex and give no edge.
            p.PointAt(GEO_PI, q);
            p.AddStop(GEO_PI, q);
        }
        prims.push_back(std::move(p));
    }

    void Chords(const std::vector<double>& v, bool close)
    {
        const std::size_t n = v.size() / 2;
        // Written as i + 1 < n because n is unsigned: n - 1 would wrap round for an empty list.
        for (std::size_t i = 0; i + 1 < n; ++i)
            Segment(&v[2 * i], &v[2 * i + 2]);
        // With two points the closing side would only run back over the first. A list that already
        // repeats its first point gets a closing piece of no length, which Segment drops.
        if (close && n > 2)
            Segment(&v[2 * n - 2], &v[0]);
    }

    void Curve(double cx, double cy, double r, const double* oval, short pairs, double start, double sweep)
    {
        // An oval is broken into chords at once and takes part in the crossings as straight
        // pieces; a plain curve stays a true arc until BuildEdges.
        if (oval && pairs > 0) {
            if (!Finite(oval[0]) || !Finite(oval[1]) || !Finite(start) || !Finite(sweep))
                return;
            std::vector<double> v;
            AreacutOvalPoints(cx, cy, r, oval, pairs, start, sweep,
                              AreacutChordCount(std::max(r, std::fabs(oval[0])), sweep), v);
            Chords(v, false);
            return;
        }
        Arc(cx, cy, r, start, sweep);
    }

    void Take(const entity* records, UINT count)
    {
        // before follows every record, skipped ones too, because a line record holds only its end
        // point and starts where the record before it stopped.
        const entity* before = nullptr;
        UINT n = 0;
        for (const entity* r = records; r && r != ListHeadMark() && n < count; before = r, r = r->next, ++n) {
            switch (r->type) {
            case kRecLine: {
                // Construction lines are not drawn, so they bound nothing.
                const auto* line = static_cast<const LineRecord*>(r);
                // A line needs a pen move or another line directly before it; after any other
                // record it is passed over. A construction line adds no piece, yet still gives the
                // start of the line that follows it.
                if (!before || (before->type != kRecPenMove && before->type != kRecLine) || line->lineEtc != 0)
                    break;
                const auto* from = static_cast<const LineRecord*>(before);
                const double a[2] = {from->x, from->y}, b[2] = {line->x, line->y};
                Segment(a, b);
                break;
            }
            case kRecCircle: {
                const auto* c = static_cast<const CircleRecord*>(r);
                if (c->extra[3] == 0)
                    Curve(c->x, c->y, c->radius, c->points, c->pointCount, 0.0, GEO_TWO_PI);
                break;
            }
            case kRecArc: {
                const auto* a = static_cast<const ArcRecord*>(r);
                if (a->extra[3] == 0)
                    Curve(a->x, a->y, a->radius, a->points, a->pointCount, a->startAngle, a->sweepAngle);
                break;
            }
            case kRecPolyline: {
                // The reference point is the first point, the array the rest.
                const auto* p = static_cast<const PolylineRecord*>(r);
                // Without an array the list holds this one point, and Chords makes nothing of it.
                std::vector<double> v{p->x, p->y};
                if (p->points && p->pointCount > 0)
                    v.insert(v.end(), p->points, p->points + 2 * p->pointCount);
                Chords(v, false);
                break;
            }
            case kRecPaint: {
                // The array holds every point; the outline closes itself.
                const auto* p = static_cast<const PolylineRecord*>(r);
                if (p->points && p->pointCount > 0)
                    Chords(std::vector<double>(p->points, p->points + 2 * p->pointCount), true);
                break;
            }
            default: break;
            }
        }
    }
};

double NormalAngle(double a)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn:
    // -0.5 becomes about 5.78.
    a = std::fmod(a, GEO_TWO_PI);
    return a < 0.0 ? a + GEO_TWO_PI : a;
}

// The arc parameter of a point on the arc's circle, when it lies on the arc.
bool ArcParam(const Prim& arc, const double* p, double& param)
{
    // Only the angle is tested here; the caller must already know that the point lies on the
    // circle.
    double phi = NormalAngle(GeoAngleOfXY(p[0] - arc.c[0], p[1] - arc.c[1]) - arc.start);
    // The tolerance is a length, so dividing by the radius makes it an angle: at radius 10 it is
    // 1e-6 radians.
    const double slack = kMeet / arc.r;
    // A point a hair before the start comes out almost a full turn on. It is still within reach of
    // the start, so it counts as parameter 0.
    if (phi > arc.sweep + slack && phi > GEO_TWO_PI - slack)
        phi = 0.0;
    if (phi > arc.sweep + slack)
        return false;
    param = std::min(phi, arc.sweep);
    return true;
}

bool SegmentParam(const Prim& s, const double* p, double& param)
{
    // Projects the point onto the segment: from (0,0) to (10,0), the point (4,0) gives 40 / 100 =
    // 0.4. The distance from the line is not tested, so callers pass points they have already
    // placed on it.
    double d[2];
    GeoSub(s.b, s.a, d);
    const double length2 = GeoDot(d, d);
    double w[2];
    GeoSub(p, s.a, w);
    const double t = GeoDot(w, d) / length2;
    const double slack = kMeet / std::sqrt(length2);
    if (t < -slack || t > 1.0 + slack)
        return false;
    param = std::clamp(t, 0.0, 1.0);
    return true;
}

void CrossSegments(Prim& p, Prim& q)
{
    double d1[2], d2[2], w[2];
    GeoSub(p.b, p.a, d1);
    GeoSub(q.b, q.a, d2);
    GeoSub(q.a, p.a, w);
    const double l1 = std::sqrt(GeoDot(d1, d1)), l2 = std::sqrt(GeoDot(d2, d2));
    const double den = GeoCross(d1, d2);
    // The cross product is both lengths times the sine of the angle between them, so dividing out
    // l1 and l2 makes the test for parallel lines independent of size.
    if (std::fabs(den) > 1e-12 * l1 * l2) {
        // Solves p.a + t * d1 = q.a + u * d2. For p from (0,0) to (10,0) and q from (4,-2) to
        // (4,6), den is 80, t is 32 / 80 = 0.4 and u is 20 / 80 = 0.25, which meet at (4,0).
        const double t = GeoCross(w, d2) / den;
        const double u = GeoCross(w, d1) / den;
        if (t < -kMeet / l1 || t > 1.0 + kMeet / l1 || u < -kMeet / l2 || u > 1.0 + kMeet / l2)
            return;
        double x[2];
        // The point is worked out once, on p, and given to both pieces, so that they are cut at
        // one vertex.
        p.PointAt(std::clamp(t, 0.0, 1.0), x);
        p.AddStop(std::clamp(t, 0.0, 1.0), x);
        q.AddStop(std::clamp(u, 0.0, 1.0), x);
        return;
    }
    // Parallel: only lines on one line meet, at each other's ends.
    if (std::fabs(GeoCross(w, d1)) / l1 > kMeet)
        return;
    // Each piece is cut at the other's ends, so a shared stretch has the same stops on both. On
    // one axis, p from 0 to 10 and q from 6 to 14 give p a stop at 6 and q a stop at 10.
    double param;
    for (const double* e : {q.a, q.b})
        if (SegmentParam(p, e, param))
            p.AddStop(param, e);
    for (const double* e : {p.a, p.b})
        if (SegmentParam(q, e, param))
            q.AddStop(param, e);
}

void CrossSegmentArc(Prim& s, Prim& arc)
{
    double d[2], u[2];
    GeoSub(s.b, s.a, d);
    GeoNormalize(d, u);
    double points[4];
    double from[2] = {s.a[0], s.a[1]};
    double centre[2] = {arc.c[0], arc.c[1]};
    int n = GeoLineCircleCross(centre, arc.r, from, u, points);
    if (n == 0) {
        // A line that touches the circle within the tolerance.
        const double along = GeoAlong(s.a, u, arc.c);
        double foot[2];
        GeoPointAlong(s.a, u, along, foot);
        // The foot is the line's nearest point to the centre. For radius 5 about the origin and
        // the line y = 5.000004 it lies 4e-6 outside the circle, which is within kMeet and counts
        // as one touching point.
        if (std::fabs(GeoDistance(foot, arc.c) - arc.r) > kMeet)
            return;
        points[0] = foot[0], points[1] = foot[1];
        n = 1;
    }
    for (int i = 0; i < n; ++i) {
        double ps, pa;
        // The crossing call is told neither the segment's length nor the arc's sweep, so a point
        // counts only when it lies on both pieces.
        if (SegmentParam(s, points + 2 * i, ps) && ArcParam(arc, points + 2 * i, pa)) {
            s.AddStop(ps, points + 2 * i);
            arc.AddStop(pa, points + 2 * i);
        }
    }
}

void CrossArcs(Prim& p, Prim& q)
{
    const double dist = GeoDistance(p.c, q.c);
    double param;
    // With a common centre there is no direction from one centre to the other to work with: the
    // circles either coincide or never meet.
    if (dist <= kMeet) {
        if (std::fabs(p.r - q.r) > kMeet)
            return;
        // One circle: the arcs meet at each other's ends.
        for (const Stop& e : {q.stops[0], q.stops[1]}) {
            const double pt[2] = {e.x, e.y};
            if (ArcParam(p, pt, param))
                p.AddStop(param, pt);
        }
        for (const Stop& e : {p.stops[0], p.stops[1]}) {
            const double pt[2] = {e.x, e.y};
            if (ArcParam(q, pt, param))
                q.AddStop(param, pt);
        }
        return;
    }
    double points[4];
    double c1[2] = {p.c[0], p.c[1]}, c2[2] = {q.c[0], q.c[1]};
    int n = GeoCircleCircleCross(c1, p.r, c2, q.r, points);
    if (n == 0) {
        // Touching circles, within the tolerance.
        const bool outer = std::fabs(dist - (p.r + q.r)) <= kMeet;
        const bool inner = std::fabs(dist - std::fabs(p.r - q.r)) <= kMeet;
        if (!outer && !inner)
            return;
        double u[2], d[2];
        GeoSub(q.c, p.c, d);
        GeoNormalize(d, u);
        // The touching point lies on p's circle, towards q's centre, except when p is the smaller
        // circle inside q: then it lies on the far side. For p of radius 2 at (3,0) inside q of
        // radius 5 at (0,0), the direction is (-1,0) and along is -2, giving (5,0).
        const double along = (outer || p.r > q.r) ? p.r : -p.r;
        GeoPointAlong(p.c, u, along, points);
        n = 1;
    }
    for (int i = 0; i < n; ++i) {
        double pp, pq;
        if (ArcParam(p, points + 2 * i, pp) && ArcParam(q, points + 2 * i, pq)) {
            p.AddStop(pp, points + 2 * i);
            q.AddStop(pq, points + 2 * i);
        }
    }
}

void Cross(Prim& p, Prim& q)
{
    if (!p.arc && !q.arc)
        CrossSegments(p, q);
    else if (!p.arc)
        CrossSegmentArc(p, q);
    else if (!q.arc)
        CrossSegmentArc(q, p);
    else
        CrossArcs(p, q);
}

void CrossAll(std::vector<Prim>& prims)
{
    // Pieces are visited by the left edge of their boxes, so the inner loop can stop at the first
    // one that begins beyond p's right edge: the later ones begin no further left. Cross appends
    // to the stops but never to prims, so the references p and q stay valid.
    std::vector<std::size_t> order(prims.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t l, std::size_t r) { return prims[l].box[0] < prims[r].box[0]; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Prim& p = prims[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            Prim& q = prims[order[j]];
            if (q.box[0] > p.box[2] + kMeet)
                break;
            if (q.box[1] > p.box[3] + kMeet || q.box[3] < p.box[1] - kMeet)
                continue;
            Cross(p, q);
        }
    }
}

// Points that lie within kMeet of each other become one vertex.
class Vertices {
public:
    std::vector<CDoublePoint> points;

    int Find(double x, double y)
    {
        // Cells are twice kMeet wide, so a vertex within reach lies in this cell or one of its
        // eight neighbours. The first point to arrive fixes the vertex's position, and later ones
        // are snapped to it.
        const std::int64_t cx = Cell(x), cy = Cell(y);
        for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
            for (std::int64_t j = cy - 1; j <= cy + 1; ++j) {
                auto it = m_cells.find(Key(i, j));
                if (it == m_cells.end())
                    continue;
                for (int v : it->second)
                    if (GeoSquaredDistanceXY(points[v].x, points[v].y, x, y) <= kMeet * kMeet)
                        return v;
            }
        const int v = static_cast<int>(points.size());
        points.emplace_back(x, y);
        m_cells[Key(cx, cy)].push_back(v);
        return v;
    }

private:
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    static std::int64_t Cell(double v) { return static_cast<std::int64_t>(std::floor(v / (2.0 * kMeet))); }
    static std::uint64_t Key(std::int64_t i, std::int64_t j)
    {
        // Two cells may come to the same key and then share a list; the distance test in Find
        // still keeps their points apart.
        return static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(j);
    }
};

// A piece between two different vertices. The path has at least two points, and its first and last
// are the exact vertex positions, so edges that share a vertex join without a gap.
struct Edge {
    int from, to;
    std::vector<double> path;  // x, y from `from` to `to`
    bool alive = true;
};

// Direction leaving the path's first point.
double LeavingAngle(const std::vector<double>& path, bool reversed)
{
    // The first chord gives the direction, not the curve's tangent, because the rings are made of
    // these same chords and the order around a vertex must agree with them.
    const std::size_t n = path.size() / 2;
    if (!reversed)
        return GeoAngleOfXY(path[2] - path[0], path[3] - path[1]);
    // Seen from the other end, the direction runs from the last point to the one before it: with
    // three points, from indices 4 and 5 back to 2 and 3.
    return GeoAngleOfXY(path[2 * n - 4] - path[2 * n - 2], path[2 * n - 3] - path[2 * n - 1]);
}

bool BuildEdges(std::vector<Prim>& prims, Vertices& vertices, std::vector<Edge>& edges)
{
    std::map<std::pair<int, int>, std::vector<CDoublePoint>> seen;
    for (Prim& p : prims) {
        // Crossings were appended in the order they were found; from here on consecutive stops
        // must be neighbours along the piece.
        std::sort(p.stops.begin(), p.stops.end(), [](const Stop& l, const Stop& r) { return l.param < r.param; });
        int last = -1;
        double lastParam = 0.0;
        for (const Stop& s : p.stops) {
            const int v = vertices.Find(s.x, s.y);
            if (last >= 0 && v != last) {
                Edge e{last, v, {}};
                const CDoublePoint& a = vertices.points[last];
                const CDoublePoint& b = vertices.points[v];
                e.path = {a.x, a.y};
                if (p.arc) {
                    const double sweep = s.param - lastParam;
                    const int chords = AreacutChordCount(p.r, sweep);
                    // Only the inner points are computed, as the ends come from the vertices. A
                    // stretch from 0.5 over 1.2 radians in 4 chords gets points at 0.8, 1.1 and
                    // 1.4.
                    for (int i = 1; i < chords; ++i) {
                        double q[2];
                        p.PointAt(lastParam + sweep * i / chords, q);
                        e.path.push_back(q[0]);
                        e.path.push_back(q[1]);
                    }
                }
                e.path.push_back(b.x);
                e.path.push_back(b.y);
                // The same piece drawn twice is one edge.
                const std::size_t mid = e.path.size() / 4;
                const CDoublePoint middle(e.path[2 * mid], e.path[2 * mid + 1]);
                auto& mids = seen[{std::min(last, v), std::max(last, v)}];
                const bool twice = std::any_of(mids.begin(), mids.end(), [&](const CDoublePoint& m) {
                    return GeoSquaredDistanceXY(m.x, m.y, middle.x, middle.y) <= 1e-4;
                });
                if (!twice) {
                    mids.push_back(middle);
                    edges.push_back(std::move(e));
                    // Search answers this false with null, so an over-intricate page gives no area
                    // rather than a partial one.
                    if (edges.size() > kMostEdges)
                        return false;
                }
            }
            // When several stops fall on one vertex, the first of them sets lastParam, and the
            // next edge is measured from there.
            if (v != last) {
                last = v;
                lastParam = s.param;
            }
        }
    }
    return true;
}

// Removes the edges that end loose, again and again, so only cycles stay.
void Prune(std::vector<Edge>& edges, std::size_t vertexCount)
{
    // degree counts the live edges at a vertex, while at keeps listing the dead ones too, which is
    // why alive is tested below.
    std::vector<int> degree(vertexCount, 0);
    std::vector<std::vector<int>> at(vertexCount);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        ++degree[edges[i].from];
        ++degree[edges[i].to];
        at[edges[i].from].push_back(static_cast<int>(i));
        at[edges[i].to].push_back(static_cast<int>(i));
    }
    std::vector<int> loose;
    for (std::size_t v = 0; v < vertexCount; ++v)
        if (degree[v] == 1)
            loose.push_back(static_cast<int>(v));
    // Dropping an edge can leave its other end loose in turn, so a chain is eaten up link by link
    // until it reaches a vertex with two or more other edges. Both ends of a lone edge start in
    // the list; the second finds its edge already dead. A path linking two loops has no loose end
    // and stays.
    while (!loose.empty()) {
        const int v = loose.back();
        loose.pop_back();
        for (int i : at[v]) {
            Edge& e = edges[i];
            if (!e.alive)
                continue;
            e.alive = false;
            const int other = e.from == v ? e.to : e.from;
            --degree[v];
            if (--degree[other] == 1)
                loose.push_back(other);
        }
    }
}

double SignedArea(const std::vector<double>& ring)
{
    // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8, so the area is
    // 4; run clockwise it is -4. TraceCycles' callers tell faces from outer boundaries by this
    // sign.
    double twice = 0.0;
    const std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        twice += ring[2 * i] * ring[2 * j + 1] - ring[2 * j] * ring[2 * i + 1];
    }
    return 0.5 * twice;
}

bool Contains(const std::vector<double>& ring, double x, double y)
{
    // Counts the sides that a ray to the right of the point crosses; an odd count means inside.
    bool inside = false;
    const std::size_t n = ring.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = ring[2 * i], yi = ring[2 * i + 1], xj = ring[2 * j], yj = ring[2 * j + 1];
        // Comparing both ends with the same strict test counts a corner at the ray's height once
        // for a side passing through it, and skips level sides, so yj - yi is never zero in the
        // division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The ring does not repeat its first point. component is the representative vertex of the
// connected piece, so two cycles of one piece carry equal values.
struct Cycle {
    std::vector<double> ring;
    double area;
    int component;
    double box[4];  // xmin, ymin, xmax, ymax

    bool Holds(double x, double y) const
    {
        // The box is tested first, to spare most distant rings the walk along their sides.
        return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3] && Contains(ring, x, y);
    }
};

// Every face boundary: bounded faces run counter-clockwise (positive
// area), the outer boundary of each connected piece clockwise.
std::vector<Cycle> TraceCycles(const std::vector<Edge>& edges, std::size_t vertexCount)
{
    // Half-edge 2i runs along edge i, 2i + 1 against it.
    std::vector<std::vector<std::pair<double, int>>> leaving(vertexCount);
    std::vector<int> parent(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v)
        parent[v] = static_cast<int>(v);
    // Finds the representative vertex of a connected piece, shortening the chain as it climbs. All
    // pieces are united before the first cycle is traced, so the values stored in the cycles no
    // longer change.
    auto root = [&](int v) {
        while (parent[v] != v)
            v = parent[v] = parent[parent[v]];
        return v;
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].alive)
            continue;
        leaving[edges[i].from].push_back({LeavingAngle(edges[i].path, false), static_cast<int>(2 * i)});
        leaving[edges[i].to].push_back({LeavingAngle(edges[i].path, true), static_cast<int>(2 * i + 1)});
        parent[root(edges[i].from)] = root(edges[i].to);
    }
    // slot gives a half-edge's place in the sorted list of its starting vertex, so that next need
    // not search for it.
    std::vector<int> slot(2 * edges.size(), -1);
    for (auto& list : leaving) {
        std::sort(list.begin(), list.end());
        for (std::size_t k = 0; k < list.size(); ++k)
            slot[list[k].second] = static_cast<int>(k);
    }
    auto head = [&](int h) { return (h & 1) ? edges[h / 2].from : edges[h / 2].to; };
    // Arriving at a vertex, leave by the next edge clockwise from the way back:
    // the face stays on the left.
    auto next = [&](int h) {
        // h ^ 1 is the same edge walked back, which leaves the vertex where h arrives. The list is
        // sorted by rising angle, so one place back is the next edge clockwise; adding the size
        // first keeps the index from going below zero: with 3 edges, place 0 leads to place 2.
        const auto& list = leaving[head(h)];
        const int k = slot[h ^ 1];
        return list[(k + list.size() - 1) % list.size()].second;
    };
    std::vector<char> done(2 * edges.size(), 0);
    std::vector<Cycle> cycles;
    // Each live half-edge has one follower and one forerunner, so a walk comes back to its start
    // and belongs to a single cycle. A path linking two loops is walked both ways within one ring
    // and adds nothing to its area.
    for (std::size_t start = 0; start < 2 * edges.size(); ++start) {
        if (done[start] || !edges[start / 2].alive)
            continue;
        Cycle cycle{{}, 0.0, root(edges[start / 2].from), {0, 0, 0, 0}};
        int h = static_cast<int>(start);
        std::size_t steps = 0;
        do {
            done[h] = 1;
            const std::vector<double>& path = edges[h / 2].path;
            const std::size_t n = path.size() / 2;
            // The last point of each edge is left out, since the next edge begins with it.
            for (std::size_t k = 0; k + 1 < n; ++k) {
                const std::size_t idx = (h & 1) ? n - 1 - k : k;
                cycle.ring.push_back(path[2 * idx]);
                cycle.ring.push_back(path[2 * idx + 1]);
            }
            h = next(h);
        } while (h != static_cast<int>(start) && ++steps <= 2 * edges.size());
        // Fewer than three points enclose nothing.
        if (cycle.ring.size() < 6)
            continue;
        cycle.area = SignedArea(cycle.ring);
        cycle.box[0] = cycle.box[2] = cycle.ring[0];
        cycle.box[1] = cycle.box[3] = cycle.ring[1];
        for (std::size_t k = 2; k < cycle.ring.size(); k += 2) {
            cycle.box[0] = std::min(cycle.box[0], cycle.ring[k]);
            cycle.box[1] = std::min(cycle.box[1], cycle.ring[k + 1]);
            cycle.box[2] = std::max(cycle.box[2], cycle.ring[k]);
            cycle.box[3] = std::max(cycle.box[3], cycle.ring[k + 1]);
        }
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

// The smallest bounded face boundary holding the point, or -1.
int SmallestAround(const std::vector<Cycle>& cycles, double x, double y, int skipComponent)
{
    int best = -1;
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        const Cycle& c = cycles[i];
        // Clockwise cycles are outer boundaries, not faces, and are skipped. Representatives are
        // never negative, so a skipComponent of -1 excludes nothing. The cheap tests come before
        // the walk along the ring.
        if (c.area <= 0.0 || c.component == skipComponent || (best >= 0 && c.area >= cycles[best].area))
            continue;
        if (c.Holds(x, y))
            best = static_cast<int>(i);
    }
    return best;
}

// Joins a hole (clockwise) to the outline (counter-clockwise) by a bridge
// from the hole's rightmost point straight to the right, to the nearest
// side of the outline: the outline stays one list of points, and a fill by
// either rule leaves the hole out. Holes are joined rightmost first, so a
// bridge crosses neither the outline nor a hole.
void JoinHole(std::vector<double>& outline, const std::vector<double>& hole)
{
    const std::size_t holeCount = hole.size() / 2;
    std::size_t m = 0;
    for (std::size_t i = 1; i < holeCount; ++i)
        if (hole[2 * i] > hole[2 * m])
            m = i;
    const double mx = hole[2 * m], my = hole[2 * m + 1];
    const std::size_t n = outline.size() / 2;
    std::size_t hitEdge = n;
    double hitX = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double ax = outline[2 * i], ay = outline[2 * i + 1], bx = outline[2 * j], by = outline[2 * j + 1];
        // As in Contains, level sides are skipped, which keeps by - ay from being zero.
        if ((ay > my) == (by > my))
            continue;
        const double x = ax + (my - ay) * (bx - ax) / (by - ay);
        if (x >= mx && (hitEdge == n || x < hitX)) {
            hitEdge = i;
            hitX = x;
        }
    }
    if (hitEdge == n)
        return;
    // The bridge goes in after the start of the side it hits. For the outline (0,0), (10,0),
    // (10,10), (0,10) and the hole (4,4), (4,6), (6,6), (6,4), the rightmost point is (6,6) and
    // the hit is (10,6). The list becomes (0,0), (10,0), (10,6), (6,6), (6,4), (4,4), (4,6),
    // (6,6), (10,6), (10,10), (0,10).
    std::vector<double> joined(outline.begin(), outline.begin() + 2 * (hitEdge + 1));
    joined.insert(joined.end(), {hitX, my});
    // Running to holeCount inclusive repeats the rightmost point, so the hole is closed before the
    // bridge is walked back.
    for (std::size_t k = 0; k <= holeCount; ++k) {
        const std::size_t idx = (m + k) % holeCount;
        joined.insert(joined.end(), {hole[2 * idx], hole[2 * idx + 1]});
    }
    joined.insert(joined.end(), {hitX, my});
    joined.insert(joined.end(), outline.begin() + 2 * (hitEdge + 1), outline.end());
    outline = std::move(joined);
}

// The outline of the face around the point, with the islands inside it
// joined in as holes.
bool FaceAround(const std::vector<Edge>& edges, std::size_t vertexCount, double x, double y,
                std::vector<double>& outline)
{
    const std::vector<Cycle> cycles = TraceCycles(edges, vertexCount);
    const int best = SmallestAround(cycles, x, y, -1);
    if (best < 0)
        return false;
    outline = cycles[best].ring;
    // An island is a piece of its own whose nearest enclosing face is ours.
    std::vector<const Cycle*> holes;
    // Only clockwise cycles of other connected pieces can be islands. Whatever is connected to the
    // outline is already part of the face's own ring.
    for (const Cycle& c : cycles) {
        if (c.area >= 0.0 || c.component == cycles[best].component || !cycles[best].Holds(c.ring[0], c.ring[1]))
            continue;
        // The island's own faces are left out of the search, since its first point lies on their
        // boundary. An island within another island finds that one's face as nearest and is not
        // joined here.
        if (SmallestAround(cycles, c.ring[0], c.ring[1], c.component) == best)
            holes.push_back(&c);
    }
    std::sort(holes.begin(), holes.end(), [](const Cycle* l, const Cycle* r) { return l->box[2] > r->box[2]; });
    for (const Cycle* hole : holes)
        JoinHole(outline, hole->ring);
    return true;
}

CPtrList* Search(const CDoublePoint& point, const entity* records, UINT count);

}  // namespace kvclosearea

CCloseArea::CCloseArea() = default;
CCloseArea::~CCloseArea() = default;

CPtrList* CCloseArea::GetCloseArea(CDoublePoint point, entity* records, UINT count)
{
    using namespace kvclosearea;
    // A point that is not finite is turned away before it can reach the comparisons and the cell
    // arithmetic.
    if (!records || count == 0 || !Finite(point.x) || !Finite(point.y))
        return nullptr;
    // Running out of memory is answered like finding no area: Search frees what it had built,
    // rethrows, and the caller gets null.
    try {
        return Search(point, records, count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace kvclosearea {

CPtrList* Search(const CDoublePoint& point, const entity* records, UINT count)
{
    Collector collector;
    collector.Take(records, count);
    CrossAll(collector.prims);
    Vertices vertices;
    std::vector<Edge> edges;
    if (!BuildEdges(collector.prims, vertices, edges))
        return nullptr;
    // The edges carry their own points, so the pieces and their stops are released before the
    // faces are traced.
    collector.prims.clear();
    Prune(edges, vertices.points.size());
    std::vector<double> ring;
    // The limit is tested after the islands are joined, because each joined island adds its own
    // points and three more for the bridge.
    if (!FaceAround(edges, vertices.points.size(), point.x, point.y, ring) || ring.size() / 2 > kMostVertices)
        return nullptr;
    auto list = std::make_unique<CPtrList>();
    // The list holds bare pointers: its owner here would free the list but not the points, so
    // these are deleted by hand before the exception goes on.
    try {
        for (std::size_t i = 0; i < ring.size(); i += 2)
            list->AddTail(new CDoublePoint(ring[i], ring[i + 1]));
    } catch (const std::bad_alloc&) {
        for (POSITION pos = list->GetHeadPosition(); pos;)
            delete static_cast<CDoublePoint*>(list->GetNext(pos));
        throw;
    }
    return list.release();
}

}  // namespace kvclosearea
