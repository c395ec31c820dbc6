#pragma once
// What the circuit helpers ask of a view's entity renderer: redraw a piece
// of a line given in world coordinates. The render layer implements it.

struct CDoublePoint;

class IWorldLineRenderer {
public:
    virtual ~IWorldLineRenderer() = default;
    // Draws from a to b in the drawing mode (1: marked); nothing when the
    // renderer belongs to no view.
    virtual void DrawWorldLine(const CDoublePoint& a, const CDoublePoint& b, int mode) = 0;
};
