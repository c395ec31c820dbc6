// The main frame's commands of the text style and the settings dialogs:
// the style-bar controls' enabling, slant, bold and underline, the colour
// and layer editors, the line division switch, the connection-dot size,
// the environment sheet with what must follow it, the point marks and text
// numbering.

#include "app/DisplayCommands.h"
#include "app/FrameFocus.h"
#include "app/FrameLinks.h"
#include "app/KvDropTarget.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "devices/AutoCountupDialog.h"
#include "common/NumberingText.h"
#include "devices/NumberingDialog.h"
#include "app/MainFrameBars.h"
#include "circuit/CircuitParamSheet.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "common/KubunParts.h"
#include "common/ShortcutText.h"
#include "settings/UserSet.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/win/CmdUI.h"
#include "settings/AppSettingValues.h"
#include "settings/ColorEditDialog.h"
#include "settings/ConfigSheet.h"
#include "settings/DrawSetSheet.h"
#include "settings/EditUserDialog.h"
#include "settings/UserSetClassDialog.h"
#include "settings/LayerDialog.h"
#include "settings/LayerTable.h"
#include "settings/MarkSettingCommands.h"
#include "settings/LoadSaveSettings.h"
#include "settings/ProgramSettings.h"

#include <array>

namespace {

constexpr UINT ID_TEXT_SLANT = 32957;
constexpr UINT ID_TEXT_BOLD = 32979;
constexpr UINT ID_TEXT_UNDERLINE = 32981;
constexpr UINT ID_LAYER_COMBO = 32923;
constexpr UINT ID_COLOR_COMBO = 32927;
constexpr UINT ID_FONT_COMBO = 32952;
constexpr UINT ID_LAYER_PICKED = 32930;
constexpr UINT ID_REDRAW_EVERY_VIEW = 32866;
constexpr UINT kPasteTextInterrupt = 6;
// Separate bits that tell ApplyTextAttributes which text attribute a call carries, so the zeros
// passed for the others are not taken as values.
constexpr WORD kSlantMask = 0x10;
constexpr WORD kBoldMask = 0x20;
constexpr WORD kUnderlineMask = 0x40;
constexpr double kSlantDegrees = 30.0;
constexpr UINT VM_HIDE_CURSOR_MARKS = 0x8023;
constexpr UINT VM_SHOW_CURSOR_MARKS = 0x8022;
constexpr UINT ID_VIEW_REPLACE_MARKS = 32894;

BOOL TextStyleDragging()
{
    return CPDFuncManager::IsDragging() != 0;
}

}  // namespace

// ---- the style-bar and text-bar controls ----

void CMainFrame::OnUpdateStyleControl(CCmdUI* cmdUI, UINT id)
{
    // A drag in progress disables the control whatever its id. The colour and font combos are also
    // disabled while the active document is of the old format.
    BOOL enable = !TextStyleDragging();
    if ((id == ID_COLOR_COMBO || id == ID_FONT_COMBO) && IsActiveDocOldFormat())
        enable = FALSE;
    cmdUI->Enable(enable);
    if (id == ID_LAYER_COMBO && m_pBars != nullptr) {
        CComboBoxLayer& combo = m_pBars->m_controls.m_wndLayerCombo;
        // The repaint is asked for just when the window's enabled state differs from the wanted
        // one, since update handlers run again and again. Both sides are reduced to true or false
        // first, because two nonzero BOOLs need not be equal.
        if (combo.GetSafeHwnd() != nullptr && (combo.IsWindowEnabled() != FALSE) != (enable != FALSE))
            combo.Invalidate();
    }
}

// ---- slant, bold and underline ----

void CMainFrame::OnTextStyle(UINT id)
{
    // The new value is worked out first and then offered to the selection or to a text being
    // pasted. Unless the selection refuses it, it also becomes the current style at the end, so
    // the next press toggles from there.
    const BOOL haveView = GetActiveChildView() != nullptr;
    double slant = CEntity::GetCurrentTextSlant();
    BOOL flag = id == ID_TEXT_BOLD ? CEntity::GetCurrentTextBold() : CEntity::GetCurrentTextUnderLine();
    const BOOL oldFlag = flag;
    // Slant is an angle used as a switch: 0.0 becomes 30.0, and any other angle, say 15.0, goes
    // back to 0.0. For this id the flag read above plays no part.
    if (id == ID_TEXT_SLANT)
        slant = slant == 0.0 ? kSlantDegrees : 0.0;
    else
        flag = flag ? FALSE : TRUE;

    if (IsStyleApplyMode()) {
        const WORD mask = id == ID_TEXT_SLANT ? kSlantMask : (id == ID_TEXT_BOLD ? kBoldMask : kUnderlineMask);
        // Slant travels as 1 or 0 here, not as degrees. Pressing bold while it is off gives mask
        // 0x20 with 1 in the bold place and 0 for the underline.
        const int applied = CPDFuncManager::ApplyTextAttributes(mask, 0.0, 0.0, 0, 0, slant != 0.0 ? 1 : 0,
                                                                id == ID_TEXT_BOLD ? flag : 0,
                                                                id == ID_TEXT_UNDERLINE ? flag : 0);
        if (applied == 0) {
            // Refused: the current style stays as it was.
            if (id == ID_TEXT_BOLD)
                CEntity::SetCurrentTextBold(oldFlag);
            else if (id == ID_TEXT_UNDERLINE)
                CEntity::SetCurrentTextUnderLine(oldFlag);
            return;
        }
    } else if (haveView && CPDFuncManager::GetInterruptType() == static_cast<int>(kPasteTextInterrupt)) {
        // The text being pasted has its own copy of the style, so it is changed directly; setting
        // the current style alone would not reach it.
        if (CText* pasted = CPDFuncManager::GetPastedText()) {
            if (id == ID_TEXT_SLANT)
                pasted->m_dSlant = slant;
            else if (id == ID_TEXT_BOLD)
                pasted->m_bBold = flag;
            else
                pasted->m_bUnderLine = static_cast<BYTE>(flag);
        }
    }
    if (id == ID_TEXT_SLANT)
        CEntity::SetCurrentTextSlant(slant);
    else if (id == ID_TEXT_BOLD)
        CEntity::SetCurrentTextBold(flag);
    else
        CEntity::SetCurrentTextUnderLine(flag);
}

void CMainFrame::OnUpdateTextStyle(CCmdUI* cmdUI, UINT id)
{
    // This update handler also changes state: the current bold and underline are CEntity's, not
    // the document's, so they stay off after switching to a document of another format. Slant is
    // exempt.
    if (id != ID_TEXT_SLANT && IsActiveDocOldFormat()) {
        // The old format has no bold or underlined texts.
        cmdUI->Enable(FALSE);
        cmdUI->SetCheck(0);
        if (id == ID_TEXT_BOLD)
            CEntity::SetCurrentTextBold(FALSE);
        else
            CEntity::SetCurrentTextUnderLine(FALSE);
        return;
    }
    // During a drag the button shows unchecked, but the current style is kept and shows again
    // afterwards.
    if (TextStyleDragging()) {
        cmdUI->Enable(FALSE);
        cmdUI->SetCheck(0);
        return;
    }
    cmdUI->Enable(TRUE);
    BOOL on = FALSE;
    if (id == ID_TEXT_SLANT)
        on = CEntity::GetCurrentTextSlant() != 0.0;
    else if (id == ID_TEXT_BOLD)
        on = CEntity::GetCurrentTextBold();
    else
        on = CEntity::GetCurrentTextUnderLine();
    cmdUI->SetCheck(on ? 1 : 0);
}

// ---- colours, layers and drawing parameters ----

void CMainFrame::OnUpdateNeedsNoSelection(CCmdUI* cmdUI)
{
    // The opposite of the style handlers' apply mode: the entry is available when a pick would not
    // go to the selection.
    cmdUI->Enable(!IsStyleApplyMode());
}

void CMainFrame::OnColorSetting()
{
    CColorEditDialog dialog(this);
    if (dialog.DoModal() != IDOK || m_pBars == nullptr)
        return;
    // The combo is refilled after OK, so it shows the edited colours; the handle test covers bars
    // whose combo window does not exist.
    CColorComboBox& combo = m_pBars->m_controls.m_wndColorCombo;
    if (combo.GetSafeHwnd() != nullptr)
        combo.Reload();
}

void CMainFrame::OnLayerSetting()
{
    // The colours before the dialog, to tell which layers changed colour.
    CObList before;
    // The list holds pointers, so each layer is copied as an object; copying the pointers would
    // compare the edited layers with themselves.
    for (POSITION pos = m_lstLayers.GetHeadPosition(); pos != nullptr;) {
        auto* copy = new CLayerTable;
        copy->Copy(*static_cast<CLayerTable*>(m_lstLayers.GetNext(pos)));
        before.AddTail(copy);
    }
    const INT_PTR answer = CLayerDialog::Run(m_lstLayers, this);
    std::array<int, 256> table{};
    // After Cancel the comparison is skipped altogether, and the table stays zero and unused.
    const BOOL apply = answer == IDOK && KvLayerColorChanges(before, m_lstLayers, table);
    // CObList does not delete its elements, so the copies are freed here, before the early return
    // below.
    for (POSITION pos = before.GetHeadPosition(); pos != nullptr;)
        delete static_cast<CLayerTable*>(before.GetNext(pos));
    if (!apply)
        return;
    if (m_pBars != nullptr && m_pBars->m_controls.m_wndLayerCombo.GetSafeHwnd() != nullptr)
        m_pBars->m_controls.m_wndLayerCombo.Invalidate();
    // Posted, so it is handled after this function has returned. The table must go by SendMessage
    // instead: it lives on this stack, and a posted pointer to it would dangle.
    PostMessage(WM_COMMAND, ID_LAYER_PICKED);
    SendMessage(FM_LAYERTABLECHANGED, reinterpret_cast<WPARAM>(table.data()));
}

void CMainFrame::OnAutoLineCut()
{
    CEntity::SetAutoLineCut(CEntity::GetAutoLineCut() ? FALSE : TRUE);
}

void CMainFrame::OnUpdateAutoLineCut(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(CEntity::GetAutoLineCut() ? 1 : 0);
}

void CMainFrame::OnMarkSize()
{
    RunMarkSizeSetting(this);
}

// ---- circuit settings ----

void CMainFrame::OnCircuitSetting()
{
    RunCircuitSettingSheet(this);
}

void CMainFrame::OnUpdateCircuitSetting(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(IsCircuitSettingSheetOpen() ? 1 : 0);
}

// ---- the environment sheet and the point marks ----

void CMainFrame::OnEnvironment()
{
    // What must follow the sheet is found by comparing the values before and after it. The first
    // snapshot therefore has to be taken before the sheet can change anything.
    const KvEnvironmentValues before = KvEnvironmentValues::Take();
    // The frame accepts no drops while the sheet is open. Registration below does not depend on
    // the answer, so Cancel restores it too.
    DropTarget().Revoke();
    CConfigSheet sheet(24409, this);
    if (sheet.DoModal() == IDOK) {
        if (auto* app = CLentraxApp::Get()) {
            SaveSettings(app->AppProfile(), TheProgramSettings(), TheAppSettingValues());
            // Libraries named without a folder are looked up in the folders
            // just chosen, not in those of the start.
            app->UpdateSymbolCacheFolders();
        }
    }
    DropTarget().Register(this);
    // The comparison is made whatever the answer was; the steps below go by the values that
    // differ, not by IDOK.
    const KvEnvironmentValues after = KvEnvironmentValues::Take();
    const KvEnvironmentFollowUp follow = KvCompareEnvironment(before, after);
    if (follow.autoComplete) {
        m_wndStatusBar.m_wndMainText.m_nAutoComplete = after.autoComplete;
        m_wndStatusBar.m_wndSubText.m_nAutoComplete = after.autoComplete;
    }
    if (follow.vectorFont)
        CEntity::SetUseVectorFontFlag(after.useVect);
    // Another parts-classification folder: its KUBUN.IDX replaces the list,
    // and the combos that held the old parts are filled from the new one.
    if (follow.partsClasses) {
        // The old list is emptied before the index is read, so entries of the former folder do not
        // remain beside the new ones. The combos are filled after this, from the new list.
        DeleteKubunList(KvPartsClassList());
        ReadKubunIndex(KvPartsClassList(), TRUE);
    }
    if (follow.partsCombo || follow.partsClasses)
        FillPartsCombo(this);
    if (follow.reloadOleItems) {
        for (CView* view : AllViews())
            KvFrameDocumentLink().CopyOleItems(view->GetDocument(), view);
    }
    // Posted, so the redraw comes after the rest of this handler has run.
    if (follow.redraw)
        PostMessage(WM_COMMAND, ID_REDRAW_EVERY_VIEW);
    // The bar's class list follows whatever the classifications now hold.
    if (m_pBars != nullptr && m_pBars->m_wndSymbolBar.GetSafeHwnd() != nullptr)
        m_pBars->m_wndSymbolBar.RefreshClassCombo();
}

void CMainFrame::OnPointMarkSetting()
{
    RunPointMarkSetting(this);
}

// ---- text numbering ----

void CMainFrame::OnTextNumbering()
{
    CView* view = GetActiveChildView();
    if (view == nullptr)
        return;
    // The cursor marks are hidden before the switch changes. Each way out from here on ends with a
    // message to the view about its marks, which an added return must keep up.
    view->SendMessage(VM_HIDE_CURSOR_MARKS);
    // A reference into the program settings, so the toggle below changes the setting itself.
    int& countUp = TheProgramSettings().numbering.countup;
    countUp = countUp != 0 ? 0 : 1;
    // The counter follows the switch, so the dialog and the next text see one setting.
    TheTextNumbering().countUp = countUp;
    // The dialog opens just when counting is switched on, and its answer is not looked at: Cancel
    // leaves the switch on.
    if (countUp != 0) {
        CNumberingDialog dialog(this);
        dialog.DoModal();
    }
    const BOOL textCommand = CPDFuncManager::GetFuncType() == 4 && CPDFuncManager::GetFuncKind() >= 0 &&
                             CPDFuncManager::GetFuncKind() <= 4;
    if (textCommand) {
        // With the Ver4.0 text form, switching off just shows the marks again and leaves the input
        // box alone.
        if (countUp == 0 && TheProgramSettings().textinput.compatibleVer4 != 0) {
            view->SendMessage(VM_SHOW_CURSOR_MARKS);
            return;
        }
        // The parameter is the reverse of the switch: 0 when counting has just been turned on, 1
        // when it has been turned off.
        SendMessage(FM_CHAR_INPUT_BOX, countUp == 0 ? 1 : 0);
        // The running text command takes the box's text, line breaks converted.
        CPDFuncManager::OnTextSettingsChanged();
    }
    view->SendMessage(WM_COMMAND, ID_VIEW_REPLACE_MARKS);
}

void CMainFrame::OnCountUpSetting()
{
    CAutoCountupDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnNumberingSetting()
{
    // Input in progress is cancelled before the dialog opens, and dismissing the dialog does not
    // bring it back.
    if (CPDFuncManager::HasInput() != 0)
        CPDFuncManager::Cancel();
    CNumberingDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CView* view = GetActiveChildView();
    if (view == nullptr)
        return;
    // The dialog just records which action was chosen; the view carries it out after the dialog
    // has closed. Other actions send nothing.
    if (dialog.m_nAction == CNumberingDialog::HorizontalWriting)
        view->SendMessage(WM_COMMAND, 33059);
    else if (dialog.m_nAction == CNumberingDialog::AlterCharacterString)
        view->SendMessage(WM_COMMAND, 33063);
}

void CMainFrame::OnUpdateTextNumbering(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(TheProgramSettings().numbering.countup != 0 ? 1 : 0);
}

// ---- the drawing-settings sheet ----

void CMainFrame::OnDrawSetSheet(UINT id)
{
    // The running command's type and kind go in, and a command id comes back, with 0 meaning that
    // nothing has to be restarted.
    const DrawSetSheetResult answer =
        ShowDrawSetSheet(id, CPDFuncManager::GetFuncType(), CPDFuncManager::GetFuncKind(), this);
    // A switched Ver4.0 text form takes effect by restarting the character command.
    if (answer.restartCommand != 0) {
        if (CView* view = GetActiveChildView())
            view->SendMessage(WM_COMMAND, answer.restartCommand);
    }
}

void CMainFrame::OnUpdateDrawSetSheet(CCmdUI* cmdUI, UINT id)
{
    // The parameter entry is checked while the sheet is open; other ids get their shortcut text
    // and no check mark.
    if (id == ID_PARAMETER_SETTING) {
        cmdUI->SetCheck(CDrawSetSheet::IsOpen() ? 1 : 0);
        return;
    }
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(0);
}

// ---- users ----

void CMainFrame::OnEditUserInfo()
{
    CEditUserDialog dialog(this);
    // The name has to be set before DoModal, which does not return until the dialog is closed.
    dialog.m_strCurrentUser = GetCurrentUserName();
    dialog.DoModal();
}

void CMainFrame::OnEditUserClassification()
{
    CUserSetClassDialog dialog(this);
    // Sent rather than posted, so the redraw command is handled before this handler returns.
    if (dialog.DoModal() == IDOK)
        SendMessage(WM_COMMAND, ID_REDRAW_EVERY_VIEW);
}

void CMainFrame::OnUpdateDisabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(FALSE);
}
