#pragma once
// The entities of a parametric figure: built per element for the preview
// (with the current variable's element highlighted) or for the paste
// buffer, the extent the preview is fitted to, and the scaling to the
// active page.

#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CObList;
class CParametricScript;

struct KvParametricBuild {
    // Colours of the layers 0 to 255 (LoadLayerColors).
    const COLORREF* layerColors = nullptr;
    // The element whose entities are drawn in colour 255 (-1 none).
    int highlight = -1;
};

// Appends every element's entities to the list (CEntity*, owned by it).
// FALSE when an entity could not be made; the ones made stay.
BOOL KvBuildParametricEntities(const CParametricScript& script, CObList& list, const KvParametricBuild& build);
// The joined extent of the elements (normalised, y up); (0, 0)-(4200, 4200)
// when no element has one.
CDoubleRect KvParametricExtent(const CParametricScript& script);
// The world rectangle that shows the extent in a client of the given size:
// a 1.2 margin on the larger half side, widened to the client's aspect.
CDoubleRect KvParametricPreviewWindow(const CDoubleRect& extent, int clientWidth, int clientHeight);
// Scales the list's entities about the origin (ratio 1 leaves them).
void KvScaleParametricEntities(CObList& list, double ratio);
// The layer colours of the layer settings file (string 25082 in the
// program folder); all 0 when it is missing.
void KvLoadParametricLayerColors(COLORREF (&colors)[256]);
