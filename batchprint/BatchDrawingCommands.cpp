#include "batchprint/BatchDrawingCommands.h"

#include "circuit/CircuitLineCommands.h"
#include "circuit/CommentTextChanges.h"
#include "commands/PDFuncManager.h"
#include "tools/AnnotationTools.h"
#include "tools/AssistTools.h"
#include "tools/CircleTools.h"
#include "tools/DimensionTools.h"
#include "tools/LineTools.h"
#include "tools/TextChangeDialog.h"
#include "tools/TextToolSupport.h"
#include "tools/TextTools.h"
#include "view/ViewServiceMessages.h"

namespace {

// Alter Character String walks the picked texts in its dialog; the Input
// String dialog of the text placing commands is the main program's only.
class CBatchTextDialogRunner : public CTextDialogRunner {
public:
    int RunTextChange(CView* view, CObList* entities) override { return RunTextChangeDialog(view, entities); }
};

// The view's text change (message 33064): the page's entity is replaced by
// a changed copy as one undo step. The other services keep their defaults.
class CBatchViewServiceHost : public CViewServiceHost {
public:
    CEntity* ChangeCommentText(CLentraxDoc& doc, int page, CEntity* entity, const CString& text) override
    {
        return CCommentTextChanges(doc).ChangeCommentText(page, entity, text, TRUE);
    }
};

} // namespace

void KvInstallBatchDrawingCommands()
{
    static CBatchTextDialogRunner textDialogs;
    static CBatchViewServiceHost viewServices;
    CPDFuncManager::InstallDocumentLinks();
    RegisterLineTools();
    RegisterCircleTools();
    RegisterDimensionTools();
    RegisterTextTools();
    RegisterAnnotationTools();
    RegisterAssistTools();
    RegisterCircuitTools();
    KvSetTextDialogRunner(&textDialogs);
    SetViewServiceHost(&viewServices);
    CPDFuncManager::SetCommandSelection(TRUE);
}
