#pragma once
// Importing chosen fields of the layers from another layer file, in the
// current layout (sections LAYER_000 .. LAYER_255) or the older one
// (sections LAYER and COLOR with one key per layer).

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// 1 current layout, 2 older layout, 0 not a layer file: a layout counts only
// when all 256 layers have their colour.
int DetectLayerFileLayout(const CString& iniPath);
// Overwrites the chosen fields of each CLayerTable of the list from the
// current layout; a missing key gives its default (empty name, 0).
void ImportLayerTable(CObList& layers, const CString& iniPath, BOOL name, BOOL color, BOOL width, BOOL style);
// The same from the older layout, which has no line style.
void ImportOldLayerTable(CObList& layers, const CString& iniPath, BOOL name, BOOL color, BOOL width);
