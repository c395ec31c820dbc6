#pragma once
// A world rectangle in doubles: x1, y1, x2, y2 (left, top, right, bottom) as
// given. The values are not kept in order: queries take the minimum and the
// maximum as they go, and only NormalizeRect, InflateRect and Rotate write an
// ordered rectangle back. Top means the smaller y.

#include "platform/core/Rect.h"
#include "uitools/DoublePoint.h"

class CDoubleRect {
public:
    double x1;
    double y1;
    double x2;
    double y2;

    CDoubleRect() : x1(0.0), y1(0.0), x2(0.0), y2(0.0) {}
    CDoubleRect(double l, double t, double r, double b) : x1(l), y1(t), x2(r), y2(b) {}
    CDoubleRect(const CDoublePoint& p1, const CDoublePoint& p2) : x1(p1.x), y1(p1.y), x2(p2.x), y2(p2.y) {}
    CDoubleRect(const double* p1, const double* p2) : x1(p1[0]), y1(p1[1]), x2(p2[0]), y2(p2[1]) {}
    CDoubleRect(const CDoublePoint& centre, double w, double h);
    CDoubleRect(const CRect& r) : x1(r.left), y1(r.top), x2(r.right), y2(r.bottom) {}
    CDoubleRect(const CDoubleRect& r) : x1(r.x1), y1(r.y1), x2(r.x2), y2(r.y2) {}
    CDoubleRect(const CDoubleRect* r) : x1(r->x1), y1(r->y1), x2(r->x2), y2(r->y2) {}
    CDoubleRect(const double* v) : x1(v[0]), y1(v[1]), x2(v[2]), y2(v[3]) {}
    ~CDoubleRect() {}

    CDoubleRect& operator=(const CDoubleRect& r);

    void Set(double* v) const;
    void SetRectEmpty();
    int IsRectNULL() const;
    int IsRectEmpty() const;
    int IsSquare() const;

    double Width() const;
    double Height() const;
    CDoublePoint Size() const;
    CDoublePoint TopLeft() const;
    CDoublePoint TopRight() const;
    CDoublePoint BottomLeft() const;
    CDoublePoint BottomRight() const;
    CDoublePoint TopMid() const;
    CDoublePoint BottomMid() const;
    CDoublePoint LeftMid() const;
    CDoublePoint RightMid() const;
    CDoublePoint CenterPoint() const;

    void NormalizeRect();
    // Normalises, then grows by dx and dy on each side (negative shrinks).
    void InflateRect(double dx, double dy);
    void Offset(const CDoublePoint& d);
    void Offset(const double* d);
    void Scaling(const CDoublePoint& centre, double f);
    void Scaling(const double* centre, double f);
    // Rotates the ordered corners and stores them as (x1, y1) and (x2, y2).
    void Rotate(double angle, const CDoublePoint& centre);
    void Rotate(double angle, const double* centre);
    void Rotate(int degrees, const CDoublePoint& centre);
    void Rotate(int degrees, const double* centre);

    int PtInRect(const CDoublePoint& p) const;
    int PtInRect(double x, double y) const;
    // Outcode against the ordered rectangle: 1 left, 2 right, 4 below min y, 8 above max y.
    int PointSee(const CDoublePoint& p) const;
    int InclusionRect(const CDoubleRect& other) const;
    int InclusionPoly(int count, const CDoublePoint* points) const;
    int PilesUpRect(const CDoubleRect& other) const;
    int PilesUpPoly(int count, const CDoublePoint* points) const;

private:
    double MinX() const { return x1 < x2 ? x1 : x2; }
    double MaxX() const { return x1 < x2 ? x2 : x1; }
    double MinY() const { return y1 < y2 ? y1 : y2; }
    double MaxY() const { return y1 < y2 ? y2 : y1; }
};
