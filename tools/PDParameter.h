#pragma once
// CPDParameter: "Option Area Setting" (Commands > Function), an option area
// spanned by two clicks whose values the Option Area Setting dialog asks
// for. The area keeps its corners in click order; the box marked on the
// page while the dialog is open is the normalised one.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CLentraxDoc;
class COption;

class CPDParameter : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    int HasInput() override;
    int WantsSnap() override { return 0; }
    void ShowInputBar() override;
    void ToggleInputMode() override {}
};

// The Option Area Setting dialog as the command runs it: the new area's
// values written into area on OK (TRUE). The program installs the dialog;
// until then the answer is Cancel and nothing is placed.
using KvOptionAreaEditor = BOOL (*)(CLentraxDoc* doc, COption& area);
// Null puts the default back.
void KvSetOptionAreaEditor(KvOptionAreaEditor editor);
KvOptionAreaEditor KvGetOptionAreaEditor();
