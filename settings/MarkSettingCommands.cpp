/*
 * Runs the two mark dialogs against the record TheProgramSettings returns. Each call copies the
 * current values into the dialog's members, shows it modally and copies the members back only
 * after OK, so Cancel leaves the record as it was. The new mark size also goes to Entcore, while
 * changed point mark values end in a posted redraw command.
 */
#include "settings/MarkSettingCommands.h"

#include "outside/entcore/Entity.h"
#include "platform/win/WinApi.h"
#include "settings/MarkSizeDialog.h"
#include "settings/PositionMarkDialog.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

INT_PTR RunMarkSizeSetting(CWnd* parent)
{
    CProgramSettings& s = TheProgramSettings();
    CMarkSizeDialog dialog(parent);
    dialog.m_nSize = s.circuit.dot2r;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) {
        // The dialog limits the size to 1..255, so LOWORD loses nothing. dot2r is then taken from
        // dot2r16, which keeps the two fields equal.
        s.circuit.dot2r16 = LOWORD(static_cast<DWORD>(dialog.m_nSize));
        s.circuit.dot2r = s.circuit.dot2r16;
        // New dots and marks take their size from Entcore: it follows at
        // once, not only at the next start.
        CEntity::SetCurrentMark2R(s.circuit.dot2r16);
    }
    return result;
}

INT_PTR RunPointMarkSetting(CWnd* parent)
{
    CProgramSettings& s = TheProgramSettings();
    CPositionMarkDialog dialog(parent);
    dialog.m_bSymbol = s.posmark.symbol;
    dialog.m_bCircle = s.posmark.circle;
    dialog.m_bText = s.posmark.text;
    dialog.m_bCircuit = s.posmark.circuit;
    dialog.m_bDim = s.posmark.dim;
    dialog.m_crMark = static_cast<COLORREF>(s.color.positionMark);
    dialog.m_crElt = static_cast<COLORREF>(s.color.positionMarkElt);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    // The record holds the colours as int. They are compared through the same cast that filled the
    // dialog, so an untouched colour counts as unchanged.
    const bool changed = dialog.m_bSymbol != s.posmark.symbol || dialog.m_bCircle != s.posmark.circle ||
                         dialog.m_bText != s.posmark.text || dialog.m_bCircuit != s.posmark.circuit ||
                         dialog.m_bDim != s.posmark.dim ||
                         dialog.m_crMark != static_cast<COLORREF>(s.color.positionMark) ||
                         dialog.m_crElt != static_cast<COLORREF>(s.color.positionMarkElt);
    if (changed) {
        s.posmark.symbol = dialog.m_bSymbol;
        s.posmark.circle = dialog.m_bCircle;
        s.posmark.text = dialog.m_bText;
        s.posmark.circuit = dialog.m_bCircuit;
        s.posmark.dim = dialog.m_bDim;
        s.color.positionMark = static_cast<int>(dialog.m_crMark);
        s.color.positionMarkElt = static_cast<int>(dialog.m_crElt);
        // Posted, not sent: the redraw runs from the message loop after this call. Without a main
        // window the values are still stored.
        if (HWND main = GetSettingsMainWindow())
            ::PostMessage(main, WM_COMMAND, ID_REDRAW_ALL_WINDOWS, 0);
    }
    return result;
}
