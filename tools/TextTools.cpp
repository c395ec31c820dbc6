/*
 * Turns a kind from 0 to 6 of command type 4 into a newly allocated command object and registers
 * that factory with the command manager.
 */
#include "tools/TextTools.h"

#include "commands/PDFuncManager.h"
#include "tools/PDTextArc.h"
#include "tools/PDTextArea.h"
#include "tools/PDTextChange.h"
#include "tools/PDTextSizeChange.h"
#include "tools/PDTextYoko.h"

CPDFunc* CreateTextTool(int type, int kind)
{
    if (type != 4) {
        return nullptr;
    }
    // Kinds 0 and 1 share one class, as do 3 and 4; the constructor argument tells them apart.
    switch (kind) {
    case 0: return new CPDTextYoko(0);
    case 1: return new CPDTextYoko(1);
    case 2: return new CPDTextArea;
    case 3: return new CPDTextArc(0);
    case 4: return new CPDTextArc(1);
    case 5: return new CPDTextChange;
    case 6: return new CPDTextSizeChange;
    default: return nullptr;
    }
}

void RegisterTextTools()
{
    CPDFuncManager::RegisterDrawTool(4, &CreateTextTool);
}
