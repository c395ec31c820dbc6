// The primitives of the kinds that have no record: splines, arrows and flow
// boxes. They serve cutting and closed-area work only, so they follow the
// drawn outline closely enough, not exactly.
#include "outside/flatten/DataMemConv.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// An open spline of 4 points has 3 spans and so gives 24 samples; a closed one has 4 spans and
// gives 32.
constexpr int kSplineSteps = 8;               // samples per span
constexpr double kHeadAngle = 0.26179938;     // arrow-head wings, 15 degrees
constexpr double kHalfPi = 1.5707963267948966;

// Makes a T, copies only the CEntity part of the source into it and appends it to the list. T's
// own fields keep their constructed values until the caller sets them through the returned
// pointer, which is the object the list now holds and must not be deleted.
template <class T>
T* Part(const CEntity& source, CObList& out)
{
    auto part = std::make_unique<T>();
    part->CEntity::operator=(source);
    T* raw = part.release();
    out.AddTail(raw);
    return raw;
}

// A pen move at the first point and one segment to each further point.
void AddRun(const CEntity& source, const std::vector<CDoublePoint>& points, CObList& out)
{
    // A single point would leave a pen move with nothing drawn after it, so nothing is added.
    if (points.size() < 2)
        return;
    CEntity* previous = Part<CMovePen>(source, out);
    static_cast<CMovePen*>(previous)->m_Point = points[0];
    // A line stores only its end; its start is the entity before it. Points A, B, C become a pen
    // move to A, a line to B that refers to the pen move, and a line to C that refers to the line
    // to B, so order and lifetime within a run matter.
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto* line = Part<CLine>(source, out);
        line->m_Point = points[i];
        line->m_pStart = previous;
        previous = line;
    }
}

// The curve between p1 (t = 0) and p2 (t = 1); p0 and p3 only shape its slope at the ends. For the
// values 0, 0, 8, 8 and t = 0.5 each coordinate gives 0.5 * (4 + 6 - 2) = 4.
CDoublePoint CatmullRom(const CDoublePoint& p0, const CDoublePoint& p1, const CDoublePoint& p2, const CDoublePoint& p3,
                        double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2.0 * b + (-a + c) * t + (2.0 * a - 5.0 * b + 4.0 * c - d) * t2 + (-a + 3.0 * b - 3.0 * c + d) * t3);
    };
    return CDoublePoint(f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y));
}

void DecomposeSpline(const CSpLine& s, CObList& out)
{
    std::vector<CDoublePoint> p{s.m_ptStart};
    for (int i = 0; i < s.m_nCount && s.m_pPoints; ++i)
        p.push_back(s.m_pPoints[i]);
    const int n = static_cast<int>(p.size());
    // Two points cannot enclose an area, so they stay an open run even when the spline is marked
    // closed.
    const bool closed = !s.m_bOpen && n > 2;
    std::vector<CDoublePoint> samples;
    const int spans = closed ? n : n - 1;
    // Gives the neighbours of a span beyond the ends of the array. Closed outlines wrap, so with n
    // = 4 index -1 is point 3 and index 5 is point 1; the second n is added because % keeps a
    // negative sign. Open ones repeat their end point.
    auto at = [&](int i) {
        if (closed)
            return p[static_cast<std::size_t>(((i % n) + n) % n)];
        return p[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    // k starts at 1 because a span's first point is already there, as p[0] or as the last sample
    // before it. The last step takes the point itself instead of computing it, so spans join
    // without rounding gaps and a closed outline ends exactly on p[0].
    for (int i = 0; i < spans; ++i)
        for (int k = 1; k <= kSplineSteps; ++k)
            samples.push_back(k == kSplineSteps ? at(i + 1)
                                                : CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                                             static_cast<double>(k) / kSplineSteps));
    auto* pl = Part<CPlLine>(s, out);
    pl->SetPoints(p[0], samples.data(), static_cast<int>(samples.size()));
}

void AddHead(const CEntity& source, const CDoublePoint& tip, const CDoublePoint& from, double size, CObList& out)
{
    const double len = std::hypot(tip.x - from.x, tip.y - from.y);
    // Without length the shaft has no direction to lay the wings along.
    if (size <= 0.0 || len <= 0.0)
        return;
    // The angle looks from the tip back along the shaft, so both wings fall on the shaft's side.
    // Tip (0, 0), from (10, 0) and size 2 give wings at about (1.93, 0.52) and (1.93, -0.52).
    const double a = std::atan2(from.y - tip.y, from.x - tip.x);
    const CDoublePoint w1(tip.x + size * std::cos(a + kHeadAngle), tip.y + size * std::sin(a + kHeadAngle));
    const CDoublePoint w2(tip.x + size * std::cos(a - kHeadAngle), tip.y + size * std::sin(a - kHeadAngle));
    AddRun(source, {w1, tip, w2}, out);
}

void AddText(const CEntity& source, const CText& text, CObList& out)
{
    if (text.m_Text.IsEmpty())
        return;
    // The order counts: the copy brings the text's own content, then the source's CEntity part
    // replaces the one copied from the text.
    auto part = std::make_unique<CText>(text);
    part->CEntity::operator=(source);
    out.AddTail(part.release());
}

void DecomposeArrow(const CArrow& a, CObList& out)
{
    std::vector<CDoublePoint> p{a.m_ptStart};
    for (int i = 0; i < a.m_nCount && a.m_pPoints; ++i)
        p.push_back(a.m_pPoints[i]);
    AddRun(a, p, out);
    if (p.size() >= 2) {
        // The first head sits on the start point and follows the first segment only; the second
        // sits on the last point and follows the last segment.
        AddHead(a, p[0], p[1], a.m_dArrowSize, out);
        if (a.m_bBoth)
            AddHead(a, p.back(), p[p.size() - 2], a.m_dArrowSize, out);
    }
    if ((a.m_nStyle == 2 || a.m_nCommentKind == 2) && a.m_dBaloonR > 0.0) {
        auto* c = Part<CCircle>(a, out);
        c->m_ptCenter = a.m_ptBaloon;
        c->m_dRadius = c->m_dRadius2 = a.m_dBaloonR;
    }
    AddText(a, a.m_Text, out);
}

// A quarter turn from the start angle, in radians, towards increasing angles.
void AddArc(const CEntity& source, double cx, double cy, double r, double start, CObList& out)
{
    auto* arc = Part<CArc>(source, out);
    arc->m_ptCenter = CDoublePoint(cx, cy);
    arc->m_dRadius = arc->m_dRadius2 = r;
    arc->m_dStartAngle = start;
    arc->m_dSweepAngle = kHalfPi;
}

void DecomposeFlow(const CFlow& f, CObList& out)
{
    // The frame's corners may be stored in either order; sorting them keeps w and h from going
    // negative, which the clamp of the corner radius relies on.
    const double l = std::min(f.m_rcFrame.x1, f.m_rcFrame.x2);
    const double r = std::max(f.m_rcFrame.x1, f.m_rcFrame.x2);
    const double b = std::min(f.m_rcFrame.y1, f.m_rcFrame.y2);
    const double t = std::max(f.m_rcFrame.y1, f.m_rcFrame.y2);
    const double w = r - l;
    const double h = t - b;
    const CDoublePoint centre((l + r) / 2.0, (b + t) / 2.0);
    if (f.m_nShape == 1) {
        auto* c = Part<CCircle>(f, out);
        c->m_ptCenter = centre;
        c->m_dRadius = w / 2.0;
        c->m_dRadius2 = h / 2.0;
    } else {
        // The radius is a share of the shorter side and at most half of it, so opposite corners
        // cannot overlap. A 40 by 20 frame gives 5 for a ratio of 0.25, and 10 instead of 16 for
        // 0.8.
        const double c = std::clamp(f.m_dCornerRatio * std::min(w, h), 0.0, std::min(w, h) / 2.0);
        if (c <= 0.0) {
            AddRun(f, {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}}, out);
        } else {
            // Sides and corners go round in turn, each arc starting where the side before it
            // ended: the first begins at (r - c, b) and ends at (r, b + c). The sides are separate
            // runs, each with its own pen move.
            AddRun(f, {{l + c, b}, {r - c, b}}, out);
            AddArc(f, r - c, b + c, c, -kHalfPi, out);
            AddRun(f, {{r, b + c}, {r, t - c}}, out);
            AddArc(f, r - c, t - c, c, 0.0, out);
            AddRun(f, {{r - c, t}, {l + c, t}}, out);
            AddArc(f, l + c, t - c, c, kHalfPi, out);
            AddRun(f, {{l, t - c}, {l, b + c}}, out);
            AddArc(f, l + c, b + c, c, 2.0 * kHalfPi, out);
        }
    }
    // The tail: a wedge from the body's centre line to the tail point, when
    // the tail lies outside the frame.
    const CDoublePoint& tail = f.m_ptTail;
    const bool outside = tail.x < l || tail.x > r || tail.y < b || tail.y > t;
    const double len = std::hypot(tail.x - centre.x, tail.y - centre.y);
    if (outside && len > 0.0) {
        const double ratio = f.m_dTailRatio > 0.0 ? f.m_dTailRatio : 0.25;
        const double half = ratio * std::min(w, h) / 2.0;
        // The normal to the line from centre to tail, scaled to half the wedge's width. With a 40
        // by 20 frame centred on (20, 10), ratio 0.25 and the tail at (60, 10), half is 2.5 and
        // the base runs from (20, 12.5) to (20, 7.5).
        const double nx = -(tail.y - centre.y) / len * half;
        const double ny = (tail.x - centre.x) / len * half;
        AddRun(f, {{centre.x + nx, centre.y + ny}, tail, {centre.x - nx, centre.y - ny}}, out);
    }
    AddText(f, f.m_Text, out);
}

}  // namespace

// Appends to the list without clearing it. 1 means the kind is dealt with here, even if nothing
// was added; 0 means a null source or another kind. The casts rely on m_nType matching the
// object's real class.
int CDataMemConv::Decompose(const CEntity* source, CObList& out)
{
    if (!source)
        return 0;
    switch (source->m_nType) {
    case ENTITY_SPLINE:
        DecomposeSpline(static_cast<const CSpLine&>(*source), out);
        return 1;
    case ENTITY_ARROW:
        DecomposeArrow(static_cast<const CArrow&>(*source), out);
        return 1;
    case ENTITY_FLOW:
        DecomposeFlow(static_cast<const CFlow&>(*source), out);
        return 1;
    case ENTITY_OPTION:
        return 1;  // option areas take no part in the geometry
    default:
        return 0;
    }
}
