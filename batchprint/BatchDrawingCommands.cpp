#include "batchprint/BatchDrawingCommands.h"

#include "circuit/CircuitLineCommands.h"
#include "circuit/CommentTextChanges.h"
#include "circuit/OptionDialog.h"
#include "circuit/ReferenceQueries.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "tools/AnnotationTools.h"
#include "tools/AssistTools.h"
#include "tools/CircleTools.h"
#include "tools/DimensionTools.h"
#include "tools/HatchingSetDialog.h"
#include "tools/ModalTextDialogRunner.h"
#include "tools/LineTools.h"
#include "tools/PDCutoff.h"
#include "tools/PDParameter.h"
#include "tools/PDTable.h"
#include "tools/TextToolSupport.h"
#include "tools/TextTools.h"
#include "view/InputBarCommandHost.h"
#include "view/ViewEditHost.h"
#include "view/ViewPasteStarters.h"
#include "view/ViewServiceMessages.h"

namespace {

// The view's text change (message 33064): the page's entity is replaced by
// a changed copy as one undo step. A coil's n-th a- or b-contact comes from
// the drawing's cross references, so its "*TA" and "*TB" texts show the
// contacts' places as in the main program. The other services keep their
// defaults.
class CBatchViewServiceHost : public CViewServiceHost {
public:
    CEntity* ChangeCommentText(CLentraxDoc& doc, int page, CEntity* entity, const CString& text) override
    {
        return CCommentTextChanges(doc).ChangeCommentText(page, entity, text, TRUE);
    }
    int FindContactReference(CLentraxDoc& doc, const CString& key, int aContacts, CString& text, int index) override
    {
        return CReferenceQueries(doc).GetContactPositionText(key, aContacts ? 0 : 1, text, index) ? 1 : 0;
    }
};

// Hatching Setting edits the program's three hatching settings in its
// dialog; the view's other in-place edits keep their defaults.
class CBatchViewEditHost : public CViewEditHost {
public:
    void EditHatchSettings() override { KvEditHatchSettings(); }
};

} // namespace

void KvInstallBatchDrawingCommands()
{
    // The text placing commands ask their string in Input String (without
    // the main frame's input box the dialog's own field takes it).
    static CModalTextDialogRunner textDialogs;
    static CBatchViewServiceHost viewServices;
    static CBatchViewEditHost viewEdits;
    // The view's side of the commands (copies added to the page, the paste
    // buffer) and the status bar's value input strip.
    static CInputBarCommandHost viewCommands;
    KvSetCommandHost(&viewCommands);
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
    SetViewEditHost(&viewEdits);
    // The table and the clipped part go to the view's paste like copied data.
    KvSetTablePasteStarter(&KvStartTablePaste);
    KvSetCutoffPasteStarter(&KvStartClippedPaste);
    // Option Area Setting asks a new area's values in its dialog.
    KvSetOptionAreaEditor(&KvEditNewOptionArea);
    CPDFuncManager::SetCommandSelection(TRUE);
}
