#include "batchprint/BatchDrawingCommands.h"

#include "circuit/CircuitLineCommands.h"
#include "commands/PDFuncManager.h"
#include "tools/AnnotationTools.h"
#include "tools/AssistTools.h"
#include "tools/CircleTools.h"
#include "tools/DimensionTools.h"
#include "tools/LineTools.h"
#include "tools/TextTools.h"

void KvInstallBatchDrawingCommands()
{
    CPDFuncManager::InstallDocumentLinks();
    RegisterLineTools();
    RegisterCircleTools();
    RegisterDimensionTools();
    RegisterTextTools();
    RegisterAnnotationTools();
    RegisterAssistTools();
    RegisterCircuitTools();
    CPDFuncManager::SetCommandSelection(TRUE);
}
