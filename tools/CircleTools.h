#pragma once
// The drawing commands of the arc group (command type 3): circles, arcs,
// the ellipse, the regular polygon and the tangent circles.

class CPDFunc;

// Registers the group's factory with the command manager.
void RegisterCircleTools();

// The command of a kind of the arc group; null for any other pair.
CPDFunc* CreateCircleTool(int type, int kind);
