#pragma once
// A directed line from a start point to an end point. Every side and sign
// convention depends on that direction. A CObject so that lists of lines can
// be kept in object lists; it has no class information of its own and is
// never archived.

#include "platform/core/Object.h"
#include "uitools/DoublePoint.h"

class CDoubleLine : public CObject {
public:
    CDoublePoint m_ptStart;
    CDoublePoint m_ptEnd;

    CDoubleLine() {}
    CDoubleLine(const CDoublePoint& start, const CDoublePoint& end) : m_ptStart(start), m_ptEnd(end) {}
    CDoubleLine(const double* start, const double* end) : m_ptStart(start), m_ptEnd(end) {}
    // end = start + length * (cos angle, sin angle)
    CDoubleLine(const CDoublePoint& start, double angle, double length);
    CDoubleLine(const CDoubleLine& line) : CObject(), m_ptStart(line.m_ptStart), m_ptEnd(line.m_ptEnd) {}
    ~CDoubleLine() override {}

    CDoubleLine& operator=(const CDoubleLine& line);
    void Create(const CDoublePoint& start, double angle, double length);

    bool operator==(const CDoubleLine& line) const
    {
        return m_ptStart == line.m_ptStart && m_ptEnd == line.m_ptEnd;
    }
    bool operator!=(const CDoubleLine& line) const { return !(*this == line); }

    CDoublePoint Vector() const;
    double Rad() const;
    double GetLength() const;
    void Offset(const double* d);
    void Rotate(double angle, const CDoublePoint& centre);
    void Scaling(const double* centre, double f);

    // +1 left of the line, -1 right, 0 when the cross product with the
    // direction (not normalised) is within 0.1.
    int Lsgn(const CDoublePoint& p) const;
    // For a point on the line: -1 before or at the start, 0 between, +1 at or after the end.
    int LsgnOn(const CDoublePoint& p) const;
    double OnvDist(const CDoublePoint& p) const;
    // Direction from the point towards the line.
    double Lvf(const CDoublePoint& p) const;
    CDoublePoint Lvfcrsp(const CDoublePoint& p) const;
    int CrossPoint(const CDoubleLine& other, CDoublePoint& out) const;
    // Writes the crossing of the infinite lines whenever they are not
    // parallel; 1 only when it lies on both segments (margin 0.1).
    int ActualCrossPoint(const CDoubleLine& other, CDoublePoint& out) const;
    int ActualOnLine(const CDoublePoint& p) const;
    // Tangent from p to the circle, ending at p; the side point picks which.
    void CreateTangent(const CDoublePoint& p, const CDoublePoint& centre, double r, const CDoublePoint& side);
    // Common tangent from the first circle to the second.
    void Create2CircleTangent(const CDoublePoint& c1, double r1, const CDoublePoint& side1, const CDoublePoint& c2,
                              double r2, const CDoublePoint& side2);
};
