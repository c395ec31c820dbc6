#pragma once
// Pushing changed layer colours into the entities of a list.

#include "platform/core/ObList.h"
#include "platform/core/Types.h"

// Each entity on a layer 0..255 whose table entry is not -1 takes that
// colour; the number changed.
int ApplyIndexedValues(CObList& entities, const int table[256]);
// Every entity of the layer takes the colour; the number changed.
int SetColorOfLayerEntities(CObList& entities, int layer, COLORREF color);
