/*
 * Turns a command type and kind into a newly allocated tool for leaders, hatching and the mixed
 * group of type 11. One factory serves all three types: registration hands it to the command
 * manager under each, and the factory tells them apart by the type it is passed.
 */
#include "tools/AnnotationTools.h"

#include "commands/PDFuncManager.h"
#include "tools/PDAbsSymLayer.h"
#include "tools/PDCutoff.h"
#include "tools/PDHatch.h"
#include "tools/PDParameter.h"
#include "tools/PDRangePick.h"
#include "tools/PDExpansion.h"
#include "tools/PDPipeCut.h"
#include "tools/PDRemarks.h"
#include "tools/PDTable.h"
#include "tools/PDTachiage.h"

// Each call allocates a new tool that the caller has to dispose of. For type 11, kinds 0 to 9 are
// matched one by one, so the order of those tests does not matter.
CPDFunc* CreateAnnotationTool(int type, int kind)
{
    if (type == 6) {
        switch (kind) {
        case 0: return new CPDRemarksArrow;
        case 1: return new CPDRemarksCommentArrow;
        case 2: return new CPDRemarksBaloon;
        case 3: return new CPDRemarksFlow;
        default: return nullptr;
        }
    }
    if (type == 7) {
        switch (kind) {
        case 0: return new CPDHatchRect;
        case 1: return new CPDHatchPolygon;
        case 2: return new CPDHatchCloseArea;
        default: return nullptr;
        }
    }
    if (type == 11 && kind == 8)
        return new CPDTachiage;
    if (type == 11 && kind == 9)
        return new CPDTable;
    if (type == 11 && kind == 2)
        return new CPDPipeCut;
    if (type == 11 && kind == 3)
        return new CPDExpansion;
    if (type == 11 && kind == 0)
        return new CPDAbsSymLayer;
    if (type == 11 && kind == 1)
        return new CPDCutoff;
    if (type == 11 && kind == 4)
        return new CPDPartsLayout;
    if (type == 11 && kind == 5)
        return new CPDBackWire;
    if (type == 11 && kind == 6)
        return new CPDDeviceChange;
    if (type == 11 && kind == 7)
        return new CPDParameter;
    return nullptr;
}

void RegisterAnnotationTools()
{
    // A further type needs both a branch in the factory and a registration here; otherwise its
    // tools are never created through the manager.
    CPDFuncManager::RegisterDrawTool(6, &CreateAnnotationTool);
    CPDFuncManager::RegisterDrawTool(7, &CreateAnnotationTool);
    CPDFuncManager::RegisterDrawTool(11, &CreateAnnotationTool);
}
