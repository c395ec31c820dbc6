#pragma once
// The drawing commands of the line family: the line group (command type 1:
// straight, continuous, rounded, horizontal, vertical, parallel,
// orthogonal, tangent and cross lines, open and closed curves) and the box
// group (type 2: box, centre box, parallelogram).

class CPDFunc;

// Registers both groups' factories with the command manager.
void RegisterLineTools();

// The command of a (type, kind) pair of the two groups; null for any other.
CPDFunc* CreateLineTool(int type, int kind);
