/*
 * Measures, moves and tests world rectangles whose stored corners may be in either order. Queries
 * work from minimum and maximum values, so a reversed rectangle answers like an ordered one,
 * except in the crossing tests of PilesUpRect. Offset and scaling change the stored values in
 * place and do not reorder them. Overloads taking a point pass the address of its x on as two
 * doubles, so both forms share one piece of arithmetic.
 */
#include "uitools/DoubleRect.h"

#include "geometry/GeoClip.h"
#include "uitools/DoubleLine.h"

#include <cmath>

namespace {

// Pi/180 to nine decimals: 90 degrees becomes 1.57079628, slightly short of a quarter turn, so
// exact comparisons after a turn can miss.
constexpr double kRadiansPerDegree = 0.017453292;

} // namespace

CDoubleRect::CDoubleRect(const CDoublePoint& centre, double w, double h)
    : x1(centre.x - w * 0.5), y1(centre.y - h * 0.5), x2(centre.x + w * 0.5), y2(centre.y + h * 0.5)
{
}

CDoubleRect& CDoubleRect::operator=(const CDoubleRect& r)
{
    x1 = r.x1;
    y1 = r.y1;
    x2 = r.x2;
    y2 = r.y2;
    return *this;
}

void CDoubleRect::Set(double* v) const
{
    v[0] = x1;
    v[1] = y1;
    v[2] = x2;
    v[3] = y2;
}

void CDoubleRect::SetRectEmpty()
{
    x1 = y1 = x2 = y2 = 0.0;
}

int CDoubleRect::IsRectNULL() const
{
    return (x1 == 0.0 && y1 == 0.0 && x2 == 0.0 && y2 == 0.0) ? 1 : 0;
}

// Exact test on absolute sizes: x from 10 to 0 has width 10 and is not empty, while a rectangle
// flattened to a line is.
int CDoubleRect::IsRectEmpty() const
{
    return (Width() == 0.0 || Height() == 0.0) ? 1 : 0;
}

int CDoubleRect::IsSquare() const
{
    return std::fabs(Width() - Height()) < 1e-4 ? 1 : 0;
}

double CDoubleRect::Width() const
{
    return std::fabs(x2 - x1);
}

double CDoubleRect::Height() const
{
    return std::fabs(y2 - y1);
}

CDoublePoint CDoubleRect::Size() const
{
    return CDoublePoint(Width(), Height());
}

CDoublePoint CDoubleRect::TopLeft() const
{
    return CDoublePoint(MinX(), MinY());
}

CDoublePoint CDoubleRect::TopRight() const
{
    return CDoublePoint(MaxX(), MinY());
}

CDoublePoint CDoubleRect::BottomLeft() const
{
    return CDoublePoint(MinX(), MaxY());
}

CDoublePoint CDoubleRect::BottomRight() const
{
    return CDoublePoint(MaxX(), MaxY());
}

CDoublePoint CDoubleRect::TopMid() const
{
    return CDoublePoint(MinX() + Width() / 2.0, MinY());
}

CDoublePoint CDoubleRect::BottomMid() const
{
    return CDoublePoint(MinX() + Width() / 2.0, MaxY());
}

CDoublePoint CDoubleRect::LeftMid() const
{
    return CDoublePoint(MinX(), MinY() + Height() / 2.0);
}

CDoublePoint CDoubleRect::RightMid() const
{
    return CDoublePoint(MaxX(), MinY() + Height() / 2.0);
}

CDoublePoint CDoubleRect::CenterPoint() const
{
    return CDoublePoint(MinX() + Width() / 2.0, MinY() + Height() / 2.0);
}

// The new rectangle is complete before it is assigned. Writing x1 first would spoil the maximum:
// with x 10 to 4, x1 becomes 4 and the 10 is lost.
void CDoubleRect::NormalizeRect()
{
    *this = CDoubleRect(MinX(), MinY(), MaxX(), MaxY());
}

void CDoubleRect::InflateRect(double dx, double dy)
{
    *this = CDoubleRect(MinX() - dx, MinY() - dy, MaxX() + dx, MaxY() + dy);
}

void CDoubleRect::Offset(const CDoublePoint& d)
{
    Offset(&d.x);
}

void CDoubleRect::Offset(const double* d)
{
    x1 += d[0];
    x2 += d[0];
    y1 += d[1];
    y2 += d[1];
}

void CDoubleRect::Scaling(const CDoublePoint& centre, double f)
{
    Scaling(&centre.x, f);
}

// Moves each stored value to f times its distance from the centre: centre 10, x1 4 and f 2 give 10
// - 6 * 2 = -2. A negative f swaps the sides. A factor of 1 returns early, so no rounding creeps
// in.
void CDoubleRect::Scaling(const double* centre, double f)
{
    if (f == 1.0)
        return;
    x1 = centre[0] - (centre[0] - x1) * f;
    y1 = centre[1] - (centre[1] - y1) * f;
    x2 = centre[0] - (centre[0] - x2) * f;
    y2 = centre[1] - (centre[1] - y2) * f;
}

void CDoubleRect::Rotate(double angle, const CDoublePoint& centre)
{
    Rotate(angle, &centre.x);
}

// Turns two opposite corners and keeps the upright rectangle they span. A quarter turn makes 4 by
// 2 into 2 by 4 and can leave the stored corners reversed.
void CDoubleRect::Rotate(double angle, const double* centre)
{
    CDoublePoint tl = TopLeft();
    CDoublePoint br = BottomRight();
    tl.Rotate(angle, centre);
    br.Rotate(angle, centre);
    *this = CDoubleRect(tl, br);
}

// The argument type picks the unit: Rotate(90, c) means degrees, Rotate(90.0, c) radians.
void CDoubleRect::Rotate(int degrees, const CDoublePoint& centre)
{
    Rotate(degrees * kRadiansPerDegree, &centre.x);
}

void CDoubleRect::Rotate(int degrees, const double* centre)
{
    Rotate(degrees * kRadiansPerDegree, centre);
}

int CDoubleRect::PtInRect(const CDoublePoint& p) const
{
    return PtInRect(p.x, p.y);
}

int CDoubleRect::PtInRect(double x, double y) const
{
    return (MinX() <= x && x <= MaxX() && MinY() <= y && y <= MaxY()) ? 1 : 0;
}

int CDoubleRect::PointSee(const CDoublePoint& p) const
{
    const double r[4] = {MinX(), MinY(), MaxX(), MaxY()};
    return GeoOutcode(r, p.x, p.y);
}

int CDoubleRect::InclusionRect(const CDoubleRect& other) const
{
    return (PtInRect(other.TopLeft()) && PtInRect(other.TopRight()) && PtInRect(other.BottomRight()) &&
            PtInRect(other.BottomLeft()))
               ? 1
               : 0;
}

// Testing the vertices is enough because a rectangle is convex: edges between inside points stay
// inside. With no points the answer is 1.
int CDoubleRect::InclusionPoly(int count, const CDoublePoint* points) const
{
    for (int i = 0; i < count; ++i)
        if (!PtInRect(points[i]))
            return 0;
    return 1;
}

int CDoubleRect::PilesUpRect(const CDoubleRect& o) const
{
    if (PtInRect(o.TopLeft()) || PtInRect(o.TopRight()) || PtInRect(o.BottomRight()) || PtInRect(o.BottomLeft()))
        return 1;
    // Needed when this rectangle lies wholly inside the other, which then has no corner in here.
    if (o.PtInRect(TopLeft()) || o.PtInRect(TopRight()) || o.PtInRect(BottomRight()) || o.PtInRect(BottomLeft()))
        return 1;
    // A plus sign: neither holds a corner of the other. These compare the
    // stored values, so they only work on ordered rectangles.
    if (x1 < o.x1 && x2 > o.x2 && y1 > o.y1 && o.y2 > y2)
        return 1;
    // The upright bar of the plus: (4, 0, 6, 10) against (0, 4, 10, 6) passes all four
    // comparisons.
    if (x1 > o.x1 && x2 < o.x2 && y1 < o.y1 && y2 > o.y2)
        return 1;
    return 0;
}

int CDoubleRect::PilesUpPoly(int count, const CDoublePoint* points) const
{
    if (count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        if (PtInRect(points[i]))
            return 1;
    CDoublePoint tl = TopLeft(), tr = TopRight(), br = BottomRight(), bl = BottomLeft();
    const CDoubleLine sides[4] = {CDoubleLine(tl, tr), CDoubleLine(tr, br), CDoubleLine(br, bl),
                                  CDoubleLine(bl, tl)};
    for (int i = 0; i < count; ++i) {
        // The first edge joins the last point to the first, so callers need not repeat the
        // starting point. Three points give edges 2-0, 0-1 and 1-2.
        CDoublePoint a = points[i == 0 ? count - 1 : i - 1];
        CDoublePoint b = points[i];
        const CDoubleLine edge(a, b);
        for (const CDoubleLine& side : sides) {
            CDoublePoint x;
            if (edge.ActualCrossPoint(side, x))
                return 1;
        }
    }
    return 0;
}
