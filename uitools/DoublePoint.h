#pragma once
// A world point or vector in doubles. A plain value: x then y, nothing else,
// so that its address can be handed to the geometry routines as two doubles.

#include "platform/core/Point.h"
#include "platform/core/Rect.h"

class CDoubleLine;

class CDoublePoint {
public:
    double x;
    double y;

    CDoublePoint() : x(0.0), y(0.0) {}
    CDoublePoint(double x_, double y_) : x(x_), y(y_) {}
    CDoublePoint(const CDoublePoint& p) : x(p.x), y(p.y) {}
    CDoublePoint(const double* p) : x(p[0]), y(p[1]) {}
    CDoublePoint(const CPoint& p) : x(p.x), y(p.y) {}
    ~CDoublePoint() {}

    CDoublePoint operator=(const CDoublePoint& p);
    CDoublePoint operator=(const CPoint& p);
    CDoublePoint operator=(const double* p);

    // Exact comparison; IsSame compares with a tolerance.
    bool operator==(const CDoublePoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const CDoublePoint& p) const { return !(*this == p); }
    CDoublePoint operator+(const CDoublePoint& p) const { return CDoublePoint(x + p.x, y + p.y); }
    CDoublePoint operator-(const CDoublePoint& p) const { return CDoublePoint(x - p.x, y - p.y); }
    CDoublePoint& operator+=(const CDoublePoint& p);
    CDoublePoint& operator-=(const CDoublePoint& p);
    CDoublePoint& operator*=(double f);

    void Let(double x_, double y_);
    void Let(const double* p);
    void Set(double* p) const;
    // Each coordinate truncated toward zero.
    void Set(CPoint& p) const;
    void Empty();
    int IsEmpty() const;
    int IsSame(const CDoublePoint& p, double tolerance) const;
    void ZeroJudge();

    double Dist(const CDoublePoint& p) const;
    double Dist(const double* p) const;
    // Unit vector towards another point; (1, 0) for an equal point.
    CDoublePoint Vector(const CDoublePoint& to) const;
    // Direction towards another point in [0, 2pi); 0 for an equal point.
    double Rad(const CDoublePoint& to) const;
    void MidPoint(const CDoublePoint& other, CDoublePoint& out) const;
    void MidPoint(const double* other, CDoublePoint& out) const;

    void Offset(double dx, double dy);
    void Offset(const CDoublePoint& d);
    void Offset(const double* d);
    // Counter-clockwise about a centre; radians, or whole degrees.
    void Rotate(double angle, const CDoublePoint& centre);
    void Rotate(double angle, const double* centre);
    void Rotate(int degrees, const CDoublePoint& centre);
    void Rotate(int degrees, const double* centre);
    void Scaling(const CDoublePoint& centre, double f);
    void Scaling(const double* centre, double f);
    void Scaling(double f);
    void Swap();
    void Swap(CDoublePoint& other);

    // Against an integer rectangle as stored, edges inside.
    int InRect(const RECT& r) const;
    // The nearer point and its distance; the second one on a tie.
    CDoublePoint Near(const CDoublePoint& p1, const CDoublePoint& p2, double& dist) const;
    // Reflects the point across the infinite line.
    void Mirror(const CDoubleLine& line);
};
