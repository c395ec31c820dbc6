/*
 * Maps a (type, kind) pair to a new dimension command and registers that mapping as the draw-tool
 * factory for type 5. The command manager calls back through the registered pointer, so each
 * request gets a fresh object.
 */
#include "tools/DimensionTools.h"

#include "commands/PDFuncManager.h"
#include "tools/PDMeasureLine.h"
#include "tools/PDMeasureRadius.h"
#include "tools/PDMeasureSeries.h"
#include "tools/PDMeasureTrace.h"
#include "tools/PDMeasureXPoints.h"

// Nothing here keeps the object, so the caller must look after it. For example, (5, 4) gives a
// CPDMeasureRadius, while (4, 4) and (5, 9) give null.
CPDFunc* CreateDimensionTool(int type, int kind)
{
    if (type != 5) {
        return nullptr;
    }
    switch (kind) {
    case 0: return new CPDMeasureLine;
    case 1: return new CPDMeasure2p;
    case 2: return new CPDMeasureSeries;
    case 3: return new CPDMeasureParallel;
    case 4: return new CPDMeasureRadius;
    case 5: return new CPDMeasureAngle;
    case 6: return new CPDMeasureXPoints;
    case 7: return new CPDMeasureXPointsV;
    case 8: return new CPDMeasureTrace;
    default: return nullptr;
    }
}

void RegisterDimensionTools()
{
    CPDFuncManager::RegisterDrawTool(5, &CreateDimensionTool);
}
