// The tool-bar buttons of the drawing-command groups, the launchers of the
// marking, mark and attribute interrupt commands, the commands whose dialog
// makes entities that the paste command then places, the terminal import,
// the text export, the rated-capacity editor and the Parts Layout entry.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "common/HostSlot.h"
#include "common/PathNames.h"
#include "common/ShortcutText.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "files/DocumentBatchEdits.h"
#include "files/FrameFileHost.h"
#include "outside/capacity/CapacitySet.h"
#include "outside/sheetkit/Terminal.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "view/ViewBandMessages.h"
#include "view/ViewClipboard.h"
#include "view/ViewCommandDialogs.h"
#include "view/ViewCommandGroups.h"
#include "view/ViewInputMessages.h"

namespace {

// Answered by the view: nonzero for a drawing of the expanded kind.
constexpr UINT kGroupsExpandedKindQuery = 33805;

struct KvGroupButton {
    UINT id;
    int type;
};

// Lookup goes by id, so the order of the entries carries no meaning. An id left out of this table
// makes OnCommandGroupButton return FALSE and take no action.
constexpr KvGroupButton kGroupButtons[] = {
    {ID_VIEW_GROUP_BOX, 2},      {ID_VIEW_GROUP_DIMENSION, 5}, {ID_VIEW_GROUP_NOTES, 6},
    {ID_VIEW_GROUP_DELETE, 9},   {ID_VIEW_GROUP_EDIT, 10},     {ID_VIEW_GROUP_AUXILIARY, 8},
    {ID_VIEW_GROUP_FUNCTION, 11}, {ID_VIEW_GROUP_HATCHING, 7}, {ID_VIEW_GROUP_ELECTRIC, 12},
};

// A null document, one that has no path yet and a path whose attributes can't be read all count as
// writable. The answer is true just when the disk reports the read-only bit.
bool GroupsDocumentReadOnly(const CLentraxDoc* doc)
{
    if (doc == nullptr)
        return false;
    const CString path = doc->GetPathName();
    if (path.IsEmpty())
        return false;
    const DWORD attributes = GetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test an unreadable path
    // would pass for a read-only file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

} // namespace

// Returns -1 for an id that is not in the table. Zero could not serve for that, because OnMarking
// takes function type 0 as the selecting state.
int KvGroupButtonType(UINT id)
{
    for (const KvGroupButton& b : kGroupButtons)
        if (b.id == id)
            return b.type;
    return -1;
}

// Zero means there is no message for the error, and OnImportTerminals then ends without a message
// box.
UINT KvTerminalErrorString(int error)
{
    switch (error) {
    case 1: return IDS_VIEW_TERMINAL_LOAD_FAILED;
    case 2: return IDS_VIEW_TERMINAL_NO_WIRE_NUMBER;
    case 3: return IDS_VIEW_TERMINAL_NO_EXTERNAL;
    case 4: return IDS_VIEW_TERMINAL_NO_RELAY;
    default: return 0;
    }
}

// ---- command-group buttons ----

BOOL CLentraxView::OnCommandGroupButton(UINT id)
{
    const int type = KvGroupButtonType(id);
    if (type < 0)
        return FALSE;
    // The type is set before the idle pass, so that the buttons refreshed there already find the
    // new type when OnUpdateCommandGroupButton compares it.
    CPDFuncManager::SetFuncType(this, m_pPage, type);
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(0);
    // The menu message is posted, so it is handled after this handler has returned. The electric
    // group has a message of its own; the others share one and are told apart by the id.
    PostMessage(id == ID_VIEW_GROUP_ELECTRIC ? VM_CIRCUIT_GROUP_MENU : VM_COMMAND_GROUP_MENU, id, 0);
    return TRUE;
}

void CLentraxView::OnUpdateCommandGroupButton(CCmdUI* cmdUI)
{
    const int type = KvGroupButtonType(cmdUI->m_nID);
    // The electric group is usable for document kind 1 alone; for other kinds its check is cleared
    // as well, whatever the current function type.
    if (cmdUI->m_nID == ID_VIEW_GROUP_ELECTRIC && GetDocKind() != 1) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(FALSE);
        return;
    }
    // The test for type >= 0 keeps an unknown id, which gives -1, from being checked if the
    // current function type were ever -1 too.
    cmdUI->SetCheck(type >= 0 && CPDFuncManager::GetFuncType() == type ? 1 : 0);
    cmdUI->Enable(TRUE);
}

// ---- interrupt launchers ----

void CLentraxView::OnMarking()
{
    // While an interrupt runs, its type decides (1 is selecting); otherwise the function type does
    // (0 is selecting). With function type 4 and interrupt type 1 the result is true.
    const bool selecting = CPDFuncManager::IsInterruptActive() ? CPDFuncManager::GetInterruptType() == 1
                                                               : CPDFuncManager::GetFuncType() == 0;
    // A selection is cancelled just in the selecting state, so a drawing command in progress is
    // left for the interrupt to suspend.
    if (selecting && CPDFuncManager::HasSelection() != 0)
        CPDFuncManager::Cancel();
    CPDFuncManager::StartInterruptTool(this, m_pPage, 12, 0, 0, 0, 1);
}

void CLentraxView::OnUpdateMarking(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->SetCheck(CPDFuncManager::GetInterruptType() == 12 ? 1 : 0);
    cmdUI->Enable(GetDocKind() == 1);
}

BOOL CLentraxView::OnStartMarkInterrupt(UINT id)
{
    int type = 0;
    // The four ids map to interrupt types 13 to 16. An unknown id leaves before the text band is
    // ended, so it has no side effect.
    switch (id) {
    case ID_VIEW_ATTRIBUTE_EXTRACTION: type = 13; break;
    case ID_VIEW_ATTRIBUTE_INJECTION: type = 14; break;
    case ID_VIEW_MARK_DOT: type = 15; break;
    case ID_VIEW_MARK_SLASH: type = 16; break;
    default: return FALSE;
    }
    EndTextCommandBand();
    CPDFuncManager::StartInterruptTool(this, m_pPage, type, 0, 0, 0, 1);
    return TRUE;
}

// ---- generate and paste ----

void CLentraxView::PasteGenerated(BOOL withDefinitions)
{
    KvViewClipboard& clip = TheViewClipboard();
    // Symbol data is added to the clipboard list only if the caller asks for it, a page is present
    // and the view answers that its drawing is of the expanded kind. It must happen before the
    // paste interrupt starts to use the list.
    if (withDefinitions && m_pPage != nullptr && SendMessage(kGroupsExpandedKindQuery, 0, 0) != 0) {
        const CString folder = FrameFileHost().GetSymbolFolder();
        CDLL_Rawfile::SymbolDataSet(&clip.list, folder, TheDocumentAppState().symbolExtension,
                                    m_pPage->m_PageInfo, 0);
    }
    // Both points are set to the origin, so that a point left from an earlier copy does not shift
    // the generated entities.
    TheSelectSharedState().pasteReference = CDoublePoint(0.0, 0.0);
    clip.basePoint = CDoublePoint(0.0, 0.0);
    CPDFuncManager::StartInterruptTool(this, m_pPage, 5);
}

void CLentraxView::OnInsertParametric()
{
    // A false result from the dialog starts no paste and leaves the paste points as they were.
    if (ViewCommandDialogs().RunParametricDialog(*this))
        PasteGenerated(TRUE);
}

void CLentraxView::OnUpdateInsertParametric(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetDocKind() == 1);
}

void CLentraxView::OnCreateNamePlateList()
{
    if (ViewCommandDialogs().RunNamecardListDialog(*this))
        PasteGenerated(FALSE);
}

void CLentraxView::OnUpdateCreateNamePlateList(CCmdUI* cmdUI)
{
    cmdUI->Enable(!IsPageWriteSuppressed() && GetDocKind() == 1);
}

// ---- external and relay terminals ----

void CLentraxView::OnImportTerminals()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    const CString extension = GetFileExtOfPath(doc->GetPathName());
    CDataContainer* page = doc->GetPageData(m_nPage);
    if (page == nullptr)
        return;
    // The member is brought in line with the current page number first, since its page information
    // is handed to the terminal selection below.
    m_pPage = page;
    CTerminal terminal;
    if (!ViewCommandDialogs().SelectTerminalMode(terminal, doc->m_File, FrameFileHost().GetSymbolFolder(), extension,
                                                 m_pPage->m_PageInfo)) {
        // Failure and error text are separate: an m_nError outside 1 to 4 gives no text, and the
        // command then ends silently.
        if (const UINT text = KvTerminalErrorString(terminal.m_nError))
            AfxMessageBox(text, MB_OK);
        return;
    }
    // A selection that succeeded can still carry a nonzero result, and then no pages are written.
    if (terminal.m_nResult != 0)
        return;
    CDocumentBatchEdits::WriteGeneratedPages(*doc, terminal.m_PageList, m_nPage, terminal.m_nMode);
}

void CLentraxView::OnUpdateImportTerminals(CCmdUI* cmdUI)
{
    // Importing writes pages into the document, so a read-only file on disk disables it, as do
    // suppressed page writes and a document kind other than 1.
    cmdUI->Enable(GetDocKind() == 1 && !GroupsDocumentReadOnly(GetDocument()) && !IsPageWriteSuppressed());
}

// ---- text export, rated capacity, parts layout ----

void CLentraxView::OnExportTextStrings() { ViewCommandDialogs().RunTextWriteCsvDialog(*this); }

void CLentraxView::OnRegisterRatedCapacity()
{
    ViewCommandDialogs().RunCapacitySetting(TheAppSettingValues().pathCapacity);
}

void CLentraxView::OnUpdateRegisterRatedCapacity(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(0);
    cmdUI->Enable(TRUE);
}

void CLentraxView::OnPartsLayout() {}

// ---- the defaults of the dialogs and generators ----

int CViewCommandDialogs::StartPrintJob(CDC& dc, const DOCINFOW& info) { return dc.StartDoc(&info); }

// The terminal belongs to the caller, which reads the error, result, page list and mode from it
// after this returns.
BOOL CViewCommandDialogs::SelectTerminalMode(CTerminal& terminal, CFile& file, const CString& symbolFolder,
                                             const CString& extension, CPageInfo& info)
{
    return terminal.SelectMode(file, symbolFolder, extension, info);
}

void CViewCommandDialogs::RunCapacitySetting(const CString& capacityPath)
{
    CCapacitySet capacity(capacityPath);
    capacity.CapacitySetting(1.0);
}

// Reader and installer go through the same slot, so the handlers above need no change when another
// dialogs object is installed.
CViewCommandDialogs& ViewCommandDialogs() { return TheHostSlot<CViewCommandDialogs>().Get(); }
void SetViewCommandDialogs(CViewCommandDialogs* dialogs) { TheHostSlot<CViewCommandDialogs>().Install(dialogs); }
