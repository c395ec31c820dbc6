#pragma once
// The annotation commands: leaders and balloons (command type 6), hatched
// areas (type 7) and the up/down mark (type 11, kind 8).

class CPDFunc;

// Registers the groups' factories with the command manager.
void RegisterAnnotationTools();

// The command of a kind of these groups; null for any other pair.
CPDFunc* CreateAnnotationTool(int type, int kind);
