/*
 * Creates a new command object for kinds 0 to 9 of type 3 and null for anything else.
 * RegisterCircleTools registers the factory under that same number, so the type checked and the
 * type registered have to change together.
 */
#include "tools/CircleTools.h"

#include "commands/PDFuncManager.h"
#include "tools/PDArcCircle.h"
#include "tools/PDArcEllipse.h"
#include "tools/PDArcTouch.h"

CPDFunc* CreateCircleTool(int type, int kind)
{
    if (type != 3) {
        return nullptr;
    }
    switch (kind) {
    case 0: return new CPDArcCenterCircle;
    case 1: return new CPDArc2pCircle;
    case 2: return new CPDArc3pCircle;
    case 3: return new CPDArcCenterArc;
    case 4: return new CPDArc3pArc;
    case 5: return new CPDArcEllipse;
    case 6: return new CPDArcPolygon;
    case 7: return new CPDArcTouch2E;
    case 8: return new CPDArcTouch3L;
    case 9: return new CPDArcTouch3C;
    default: return nullptr;
    }
}

void RegisterCircleTools()
{
    CPDFuncManager::RegisterDrawTool(3, &CreateCircleTool);
}
