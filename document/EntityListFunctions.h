#pragma once
// Functions over entity lists, chiefly for a page's original-drawing
// entities (the copy of the circuit that the change history compares the
// page with).

#include "outside/entcore/Entity.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

// A page filter of the page list and the change-history dialog.
BOOL IsPageKindOne(int kind);
// Appends to out a duplicate, marked as original drawing, of every symbol,
// electric line and OR of list; returns how many were appended.
int DuplicateCircuitAsOriginal(const CEntityList* list, CEntityList* out);
// Moves every entity marked as original drawing from list to the tail of
// out, in order; returns how many moved.
int MoveMarkedObjects(CEntityList* list, CEntityList* out);
// Takes every entity marked as original drawing out of list, deleting it
// when deleteThem is set; returns how many were taken.
int RemoveMarkedObjects(CEntityList* list, BOOL deleteThem);
// Construction geometry: a point or construction line, or a move pen or
// line marked auxiliary (grouped or not).
bool IsAuxiliaryPointOrLine(const CEntity* e);
// The area around the list's entities, each normalised (an empty rectangle
// for an empty list).
CDoubleRect EntityListExtent(const CEntityList& list);
