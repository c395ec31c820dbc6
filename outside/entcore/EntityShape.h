#pragma once
// CEntityShape: what an entity looks like to the measuring calls, in world
// units: straight pieces and circular arcs, and the closed areas that count
// as the entity's inside (a text's box, a paint). Every kind describes
// itself once as a shape; visibility, extents, near points, crossings and
// lengths are all answered from it, so the kinds agree with each other.
// Ellipses and curves are given as short straight pieces.

#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <vector>

class CDC;
struct WofP;

class CEntityShape {
public:
    struct Piece {
        bool arc = false;
        CDoublePoint a, b;     // the two ends (an arc: at start and at start + sweep)
        CDoublePoint c;        // arc centre
        double r = 0.0;
        double start = 0.0;    // radians, counter-clockwise
        double sweep = 0.0;    // above 0; 2 pi for a whole circle
        int path = 0;          // pieces of one path follow each other
    };

    void AddPoint(const CDoublePoint& p);
    void AddSegment(const CDoublePoint& a, const CDoublePoint& b);
    // A run of segments through the points; closed adds the way back.
    void AddPolyline(const CDoublePoint* points, int n, bool closed);
    void AddArc(const CDoublePoint& c, double r, double start, double sweep);
    void AddCircle(const CDoublePoint& c, double r);
    // The piece AddArc adds (path 0).
    static Piece ArcPiece(const CDoublePoint& c, double r, double start, double sweep);
    // Elliptic arc of radii a (along the inclination) and b, from the
    // parameter start over sweep; in short pieces.
    void AddEllipseArc(const CDoublePoint& c, double a, double b, double incl, double start, double sweep);
    // A closed area: points inside it hit the entity.
    void AddRegion(const CDoublePoint* points, int n);
    // Everything of another shape.
    void Append(const CEntityShape& other);

    bool IsEmpty() const { return m_Pieces.empty(); }
    // Empty again, keeping the storage of the pieces.
    void Clear()
    {
        m_Pieces.clear();
        m_Regions.clear();
        m_nPath = 0;
    }
    const std::vector<Piece>& Pieces() const { return m_Pieces; }

    // Places the shape: p -> base + rotate(angle) * scale * (p + offset - base).
    void Place(const CDoublePoint& offset, const CDoublePoint& base, double angle, double scale);

    // Smallest normalised rectangle around the shape; false when empty.
    bool Bounds(CDoubleRect& out) const;
    // 3 wholly inside the rectangle, 2 crossing it (or, with areas counted,
    // the rectangle lies in an area), 0 apart.
    int Relation(const CDoubleRect& rect, bool countAreas) const;
    // Relation of the shape AddCircle(c, r) alone makes, without making it:
    // the same answer to the last bit.
    static int CircleRelation(const CDoublePoint& c, double r, const CDoubleRect& rect);
    // Nearest point of the outline to ref; false when empty.
    bool Nearest(const CDoublePoint& ref, CDoublePoint& out, double& dist) const;
    double Length() const;
    // Crossings of the outlines.
    void CrossPoints(const CEntityShape& other, std::vector<CDoublePoint>& out) const;
    // Crossings of pieces that are not neighbours along a path.
    void SelfCrossPoints(std::vector<CDoublePoint>& out) const;
    // Crossings of the endless line with every piece made endless (segments
    // as lines, arcs as whole circles).
    void VirtualLineCross(const CDoubleLine& line, std::vector<CDoublePoint>& out) const;
    bool InArea(const CDoublePoint& p) const;
    // Whether any part of the segment lies in the normalised rectangle, as
    // Relation tests a straight piece.
    static bool SegmentMeets(const CDoublePoint& a, const CDoublePoint& b, const CDoubleRect& normal);

    // Draws the outline with the device's current pen through the given
    // transform, page height and user origin.
    void Draw(CDC* dc, const WofP& wofp, double height, const CDoublePoint& origin) const;

    // Point of an arc piece at an angle.
    static CDoublePoint ArcPoint(const CDoublePoint& c, double r, double angle);
    // Whether the angle lies on the arc from start over sweep.
    static bool OnArc(double start, double sweep, double angle);

private:
    void NextPath() { ++m_nPath; }
    std::vector<Piece> m_Pieces;
    std::vector<std::vector<CDoublePoint>> m_Regions;
    int m_nPath = 0;
};
