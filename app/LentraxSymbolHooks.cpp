/*
 * Connects symbol placement, symbol editing and two attribute dialogs to the program. Installing
 * registers the tools and commands, then hands over a table of dialog functions; removing sets the
 * interrupt tools to null and puts an empty table in place.
 */
#include "app/LentraxSymbolHooks.h"

#include "app/MainFrame.h"
#include "circuit/CumSwitchDialog.h"
#include "commands/PDFuncManager.h"
#include "controls/ComboBoxAc.h"
#include "platform/afx/WinApp.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolEditCommands.h"
#include "symbols/SymbolPlacement.h"
#include "view/LentraxView.h"
#include "view/ViewScreenCommands.h"

namespace {

int RunSymbolAttributeDialog(CLentraxView* view, const KvSymbolAttributeRequest& request)
{
    CSymAttEditDialog dialog(view);
    dialog.m_pSymbol = request.symbol;
    dialog.m_pView = view;
    dialog.m_pDefinition = request.definition;
    dialog.m_nPage = request.page;
    dialog.m_pPageInfo = request.record;
    dialog.m_bInformation = request.eraseAround;
    dialog.m_bDeviceCodeOnly = request.passedFlag;
    // The row counts only when startAtRow is set: row 3 without the flag still gives -1.
    dialog.m_nStartIndex = request.startAtRow ? request.row : -1;
    dialog.m_pCombo[CSymAttEditDialog::MainComment] = CComboBoxAc::GetStatusMainCombo();
    dialog.m_pCombo[CSymAttEditDialog::SubComment] = CComboBoxAc::GetStatusSubCombo();
    // With another kind of main window, or none, these two entries stay as the dialog's
    // constructor left them.
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        dialog.m_pCombo[CSymAttEditDialog::TextInput] = &frame->AttributeHistoryCombo();
        dialog.m_pCombo[CSymAttEditDialog::Specification] = &frame->PartsNameCombo();
    }
    return static_cast<int>(dialog.DoModal());
}

}  // namespace

void KvInstallLentraxSymbolHooks()
{
    RegisterSymbolPlacementTools();
    RegisterSymbolEditCommands();
    KvSymbolAttributeDialogs dialogs;
    dialogs.attributes = &RunSymbolAttributeDialog;
    dialogs.camSwitch = &RunCamSwitchDialog;
    KvSetSymbolAttributeDialogs(std::move(dialogs));
}

void KvRemoveLentraxSymbolHooks()
{
    // Types are cleared one by one, so an interrupt type added to the registration needs adding
    // here too.
    for (int type : {0, 7, 8, 9, 10, 24, 25})
        CPDFuncManager::RegisterInterruptTool(type, nullptr);
    KvSetSymbolAttributeDialogs(KvSymbolAttributeDialogs());
}
