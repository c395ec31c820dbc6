/*
 * Creates the commands of two groups, lines (type 1) and boxes (type 2), through a single factory.
 * Registration hands the same function to the command manager once for each type, and the type
 * passed back at creation selects the group.
 */
#include "tools/LineTools.h"

#include "commands/PDFuncManager.h"
#include "tools/PDClosedCurve.h"
#include "tools/PDLine2p.h"
#include "tools/PDLine2pCont.h"
#include "tools/PDLine2pContR.h"
#include "tools/PDLineCross.h"
#include "tools/PDLineAxis.h"
#include "tools/PDLineIntersect.h"
#include "tools/PDLineParallel.h"
#include "tools/PDLineTouch.h"
#include "tools/PDOpenedCurve.h"
#include "tools/PDRectCenter.h"
#include "tools/PDRectSlant.h"
#include "tools/PDRectStd.h"

// The kind has a meaning only within its type: (1, 0) gives a CPDLine2p, but (2, 0) gives a
// CPDRectStd. The object is new at each call and nothing here keeps it.
CPDFunc* CreateLineTool(int type, int kind)
{
    if (type == 1) {
        switch (kind) {
        case 0: return new CPDLine2p;
        case 1: return new CPDLine2pCont;
        case 2: return new CPDLine2pContR;
        case 3: return new CPDLineH;
        case 4: return new CPDLineV;
        case 5: return new CPDLineParallel;
        case 6: return new CPDLineIntersect;
        case 7: return new CPDLineTouch;
        case 8: return new CPDLineCross;
        case 9: return new CPDOpenedCurve;
        case 10: return new CPDClosedCurve;
        default: return nullptr;
        }
    }
    if (type == 2) {
        switch (kind) {
        case 0: return new CPDRectStd;
        case 1: return new CPDRectCenter;
        case 2: return new CPDRectSlant;
        default: return nullptr;
        }
    }
    return nullptr;
}

void RegisterLineTools()
{
    // A group added to the factory also needs its own registration here, since each call covers
    // one type.
    CPDFuncManager::RegisterDrawTool(1, &CreateLineTool);
    CPDFuncManager::RegisterDrawTool(2, &CreateLineTool);
}
