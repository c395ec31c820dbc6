#pragma once
// The dimension commands (command type 5): line-segment, two-point, series,
// parallel, diameter/radius, angle, horizontal and vertical dimensions over
// several points, and the sum of line lengths.

class CPDFunc;

// Registers the group's factory with the command manager.
void RegisterDimensionTools();

// The command of kind 0..8 of type 5; null for any other pair.
CPDFunc* CreateDimensionTool(int type, int kind);
