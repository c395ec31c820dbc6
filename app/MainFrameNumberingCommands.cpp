// The main frame's switches of automatic numbering (the count-up bar), the
// keep-zoom display option, the bar toggles of the Toolbar menu and the
// docking commands of the project and symbol bars.

#include "app/DisplayCommands.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "common/AutoAttributes.h"
#include "common/CountUpSettings.h"
#include "common/NumberingText.h"
#include "common/ShortcutText.h"
#include "platform/win/CmdUI.h"
#include "settings/ProgramSettings.h"
#include "settings/SelectionFilter.h"

namespace {

constexpr UINT ID_AUTO_PC_ADDRESS = 33747;
constexpr UINT ID_AUTO_WIRE_NUMBER = 33748;
constexpr UINT ID_AUTO_DEVICE_NAME = 33749;
constexpr UINT ID_AUTO_TEXT_NUMBERING = 33751;
constexpr UINT ID_MATCH_IO_CARD = 33756;
constexpr UINT ID_REMOVE_DEVICE_LETTERS = 33757;
constexpr UINT ID_COUNT_DOWN = 33759;
constexpr UINT ID_FILTER_STRING_LIMIT = 33899;

// The flag a numbering switch flips; the count-down flag is a BOOL of its
// own record and answered apart.
int* NumberingFlagOf(UINT id)
{
    CProgramSettings& s = TheProgramSettings();
    switch (id) {
    case ID_AUTO_PC_ADDRESS: return &s.autoAddress.countup;
    case ID_AUTO_WIRE_NUMBER: return &s.autoWirenb.countup;
    case ID_AUTO_DEVICE_NAME: return &s.autoDevice.countup;
    case ID_AUTO_TEXT_NUMBERING: return &s.numbering.countup;
    // The circuit settings' Automatic page shows the same switch, and
    // placing symbols reads it there.
    case ID_MATCH_IO_CARD: return &TheAutoAttributeSettings().ioMatch;
    case ID_REMOVE_DEVICE_LETTERS: return &s.togetherIo.deviceCut;
    case ID_COUNT_DOWN: return &TheCountUpSettings().countDown;
    // One flag for the select command's picks and the Filter page, which
    // leaves the kinds alone while it is on.
    case ID_FILTER_STRING_LIMIT: return &StringOnlyFilterFlag();
    default: return nullptr;
    }
}

// Placing symbols reads the three automatic attribute switches from their
// own record, which the Auto Count-up dialog sets too: the settings take
// them from there before a switch is shown or flipped, and give a flip back.
void TakeAutoSwitches()
{
    CProgramSettings& s = TheProgramSettings();
    const AutoAttributeSettings& a = TheAutoAttributeSettings();
    s.autoAddress.countup = a.address.countUp != 0 ? 1 : 0;
    s.autoWirenb.countup = a.wireNumber.countUp != 0 ? 1 : 0;
    s.autoDevice.countup = a.deviceCountUp != 0 ? 1 : 0;
}

void GiveAutoSwitches()
{
    const CProgramSettings& s = TheProgramSettings();
    AutoAttributeSettings& a = TheAutoAttributeSettings();
    a.address.countUp = s.autoAddress.countup != 0 ? TRUE : FALSE;
    a.wireNumber.countUp = s.autoWirenb.countup != 0 ? TRUE : FALSE;
    a.deviceCountUp = s.autoDevice.countup != 0 ? TRUE : FALSE;
}

}  // namespace

void CMainFrame::OnNumberingSwitch(UINT id)
{
    int* flag = NumberingFlagOf(id);
    if (flag == nullptr)
        return;
    TakeAutoSwitches();
    *flag = *flag != 0 ? 0 : 1;
    GiveAutoSwitches();
    if (id != ID_AUTO_TEXT_NUMBERING)
        return;
    TheTextNumbering().countUp = *flag;
    // A running text command of kind 0 or 1 starts over with numbering, or
    // drops what it was given without.
    if (CPDFuncManager::GetFuncType() != 4)
        return;
    const int kind = CPDFuncManager::GetFuncKind();
    if (kind != 0 && kind != 1)
        return;
    if (CPDFunc* tool = CPDFuncManager::GetCurrentTool()) {
        if (*flag != 0)
            tool->Activate();
        else
            tool->Cancel();
    }
}

void CMainFrame::OnUpdateNumberingSwitch(CCmdUI* cmdUI, UINT id)
{
    const int* flag = NumberingFlagOf(id);
    if (flag == nullptr)
        return;
    TakeAutoSwitches();
    if (id == ID_REMOVE_DEVICE_LETTERS)
        cmdUI->Enable(KvCanRemoveDeviceLetters());
    else if (id == ID_COUNT_DOWN)
        cmdUI->Enable(KvCanCountDown(TheProgramSettings()));
    cmdUI->SetCheck(*flag != 0 ? 1 : 0);
}

void CMainFrame::OnKeepZoomRatio()
{
    int& keep = TheProgramSettings().disp.keepZoomArea;
    keep = keep != 0 ? 0 : 1;
}

void CMainFrame::OnUpdateKeepZoomRatio(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(TheProgramSettings().disp.keepZoomArea != 0 ? 1 : 0);
}

// The comments on contacts shown or hidden in every window.
void CMainFrame::OnContactComments()
{
    int& shown = TheProgramSettings().concom.disp;
    shown = shown != 0 ? 0 : 1;
    PostMessage(WM_COMMAND, 32866);
}

void CMainFrame::OnUpdateContactComments(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(TheProgramSettings().concom.disp != 0 ? 1 : 0);
}

// ---- the bars of the Toolbar menu ----

BOOL CMainFrame::OnBarToggle(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (bar == nullptr)
        return FALSE;  // another handler on the route may know the id
    ShowControlBar(bar, bar->IsWindowVisible() ? FALSE : TRUE, FALSE);
    return TRUE;
}

void CMainFrame::OnUpdateBarToggle(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CControlBar* bar = GetControlBar(cmdUI->m_nID);
    cmdUI->SetCheck(bar != nullptr && bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnProjectBarDocking()
{
    if (m_pBars != nullptr)
        m_pBars->m_wndProjectBar.OnToggleAllowDocking();
}

void CMainFrame::OnProjectBarHide()
{
    if (m_pBars != nullptr)
        m_pBars->m_wndProjectBar.OnHide();
}

void CMainFrame::OnSymbolBarDocking()
{
    if (m_pBars != nullptr)
        m_pBars->m_wndSymbolBar.OnToggleAllowDocking();
}

void CMainFrame::OnSymbolBarHide()
{
    if (m_pBars != nullptr)
        m_pBars->m_wndSymbolBar.OnHide();
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
}
