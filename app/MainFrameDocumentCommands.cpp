// The frame's commands on whole documents and files (new file, save all,
// optimise, properties), the symbol-file and import dialogs, the seal and
// list libraries, the drawings search program, the workspace tree's
// commands and the commands the frame only passes on to views and
// documents.

#include "app/ChildFrame.h"
#include "app/FrameFileKind.h"
#include "app/FrameLinks.h"
#include "app/FrameToolWindowLink.h"
#include "circuit/CircuitStrings.h"
#include "circuit/DrawingPageWalk.h"
#include "circuit/PageServices.h"
#include "document/DrawingSideData.h"
#include "resources/ids/references.h"
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/MainFrameServices.h"

#include "commands/PDFuncManager.h"
#include "commands/SelectPageAccess.h"
#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/EntityListUtil.h"
#include "common/MeasureGripEdit.h"
#include "common/PathNames.h"
#include "common/Project.h"
#include "common/ShortcutText.h"
#include "common/SymbolServices.h"
#include "common/WorkspaceHeader.h"
#include "document/DataContainer.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/FileInfomation.h"
#include "document/FileNewDialog.h"
#include "document/FilePropertyDialog.h"
#include "document/LentraxDoc.h"
#include "document/PageComboBox.h"
#include "files/CreateProjectDialog.h"
#include "files/DrawingFileServices.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/ProjectBar.h"
#include "files/SideFiles.h"
#include "files/WorkspaceFile.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/system/Process.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Commands start from the active document, the caret entry of the project tree or a walk over the
// open documents. An update handler decides whether a menu item is enabled, and the command then
// checks for its document or entry again. Tree commands reach the project bar through
// ProjectBarOrNull, and those that work on a drawing file on disk take it from
// ClosedDrawingAtCaret. Excluding an item closes its windows before its entry is freed.
// Registering a symbol takes two steps: OnRegisterSymbol leaves copied entities, base and extent
// in the frame, and HandNewSymbolTo later moves them into a page.
constexpr UINT kDocMarkingsAsk = 25038;
constexpr UINT kDocMarkingsDeleted = 25039;
constexpr UINT kDocOptimizeAsk = 25743;
// What New Creation's five choices send: project, drawing, symbol file,
// format file, sign-symbol file.
constexpr UINT kDocNewCreationCommands[] = {32793, 32794, 33141, 33142, 33587};
constexpr UINT kDocSymbolBarRefresh = 33280;
// This value and 0x802B below lie in the WM_APP range (0x8000 to 0xBFFF) and are sent as window
// messages in their own right, while 33280, 33363 and 33808 travel as command numbers inside
// WM_COMMAND. The two kinds can't be swapped.
constexpr UINT kDocDesignMarkPrepare = 0x8023;
constexpr UINT kDocSymbolFollowsCursor = 0x802B;
constexpr UINT kDocSymbolPreview = 33363;
constexpr UINT kDocRedrawReferenceMark = 33808;
// Added on all four sides of a new symbol's extent, after the entities have been brought back to
// scale 1.
constexpr int kDocSymbolMargin = 20;

// Every open document of every template.
std::vector<CDocument*> KvAllOpenDocuments()
{
    // The result is a snapshot of pointers that it doesn't own. A caller can loop over it without
    // holding a POSITION, but a pointer goes stale once its document closes.
    std::vector<CDocument*> docs;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return docs;
    // GetNextDocTemplate and GetNextDoc both move their POSITION on to the following element, so
    // the loops have no step of their own.
    for (POSITION tp = app->GetFirstDocTemplatePosition(); tp != nullptr;) {
        CDocTemplate* tmpl = app->GetNextDocTemplate(tp);
        for (POSITION dp = tmpl->GetFirstDocPosition(); dp != nullptr;)
            docs.push_back(tmpl->GetNextDoc(dp));
    }
    return docs;
}

std::vector<CView*> KvViewsOfDocument(CDocument* doc)
{
    // A null document gives an empty list, so callers can loop over the result without a test.
    std::vector<CView*> views;
    for (POSITION vp = doc != nullptr ? doc->GetFirstViewPosition() : nullptr; vp != nullptr;)
        views.push_back(doc->GetNextView(vp));
    return views;
}

// The open document of a path, of whichever template.
CDocument* KvOpenDocumentOf(const CString& path)
{
    // The full path text is compared without regard to case, and the first match wins. Null means
    // that no template holds the path open.
    for (CDocument* doc : KvAllOpenDocuments())
        if (doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    return nullptr;
}

// "'path'\ntext" as the file questions put it.
CString KvPathQuestion(const CString& path, UINT textId)
{
    CString text, question;
    text.LoadString(textId);
    question.Format(L"'%s'\n%s", path.GetString(), text.GetString());
    return question;
}

// Selected entities that a symbol cannot take: options, symbols, markings,
// circuit lines, OR branches and risers, and linked texts.
BOOL KvIsUnregistrableEntity(const CEntity* entity)
{
    // Types not listed here are accepted as long as they carry no link. A new entity type that
    // symbols can't hold must therefore be added to the cases, or it will pass.
    switch (entity->m_nType) {
    case 15:
    case 20:
    case 61:
    case 100:
    case 101:
    case 111:
        return TRUE;
    default:
        return entity->m_nLink != 0;
    }
}

}  // namespace

// ---- files and documents ----

void CMainFrame::OnUpdateNotClosing(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(!g_BatchClosing);
}

void CMainFrame::OnFileNewCreation()
{
    CFileNewDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The target indexes the command table, so the order of the dialog's choices and of the table
    // must stay the same: target 1 sends 32794. The range test keeps a value such as -1 from
    // reading outside the table.
    if (dialog.m_nTarget >= 0 && dialog.m_nTarget < static_cast<int>(std::size(kDocNewCreationCommands)))
        SendMessage(WM_COMMAND, MAKEWPARAM(kDocNewCreationCommands[dialog.m_nTarget], 0), 0);
}

void CMainFrame::OnSaveAll()
{
    // Documents of other classes fail the cast and are passed over.
    for (CDocument* doc : KvAllOpenDocuments())
        if (auto* drawing = dynamic_cast<CLentraxDoc*>(doc))
            drawing->SaveModifiedPages();
}

CProjectBar* CMainFrame::ProjectBarOrNull() const
{
    // The bar counts as present once its tree has a window. A caller that gets a non-null bar can
    // thus use m_wndTree at once, even if the command arrives early or late in the frame's life.
    CProjectBar* bar = m_pBars ? &m_pBars->m_wndProjectBar : nullptr;
    return bar != nullptr && bar->m_wndTree.GetSafeHwnd() != nullptr ? bar : nullptr;
}

// Returns the entry at the tree's caret if it is a drawing file that no document has open,
// otherwise null. Optimising, deleting markings and extending the data area work on the file by
// its path, and this test keeps them off a drawing that is being edited. The entry still belongs
// to the tree, so callers must not delete it.
CFileInfomation* CMainFrame::ClosedDrawingAtCaret() const
{
    CProjectBar* bar = ProjectBarOrNull();
    HTREEITEM caret = bar != nullptr ? bar->m_wndTree.GetSelectedItem() : nullptr;
    CFileInfomation* entry = caret != nullptr ? bar->GetItemEntry(caret) : nullptr;
    if (entry == nullptr || !CFramePageCommands::IsDrawingFile(entry->m_strPath))
        return nullptr;
    return KvOpenDocumentOf(entry->m_strPath) == nullptr ? entry : nullptr;
}

void CMainFrame::OnOptimizeDrawing()
{
    CFileInfomation* entry = ClosedDrawingAtCaret();
    if (entry == nullptr)
        return;
    // A copy of the path, so that nothing after the question depends on the tree's entry while the
    // message box runs its own message loop.
    const CString path = entry->m_strPath;
    if (AfxMessageBox(KvPathQuestion(path, kDocOptimizeAsk), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor wait;
    DocumentFrameLink().OptimizeDrawingFile(path);
}

void CMainFrame::OnRemakeReference()
{
    // The cast and the kind test both have to pass, because symbol and format files can be the
    // active document too; kind 1 is the drawing.
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    if (doc == nullptr || doc->m_nDocKind != 1)
        return;
    if (AfxMessageBox(CircuitString(IDS_REMAKE_REFERENCE_ASK), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor wait;
    CDrawingSideData& side = DrawingSideData();
    // The address flag is renewed before RefreshDrawingData so that the refresh already runs with
    // the new value. Documents without this kind of addressing keep the flag they had.
    if (side.IsPlcClassAddressing(*doc))
        doc->m_bPlcClassAddress = side.CheckSoftCoilAddresses(*doc);
    doc->RefreshDrawingData(0);
    // The combo comes last because it is to show the pages as they stand after the refresh.
    CFrameViewServices::RefreshPageCombo(doc);
}

void CMainFrame::OnDeleteImportedContactComments()
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    if (doc == nullptr || doc->m_nDocKind != 1)
        return;
    KvDeleteImportedContactComments(*doc);
}

void CMainFrame::OnBatchChangeMarkSize()
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    if (doc == nullptr || doc->m_nDocKind != 1)
        return;
    // The page of the active view goes along with the document, so the result depends on which
    // view is in front.
    KvBatchChangeMarkSize(*doc, CPageServices(*doc).GetActiveViewPage());
}

void CMainFrame::OnUpdateOptimizeDrawing(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CProjectBar* bar = ProjectBarOrNull();
    // The tree allows several selected items but has one caret. With more than one selected, the
    // command would still act on the caret's drawing alone, so it is switched off.
    cmdUI->Enable(bar != nullptr && bar->m_wndTree.GetSelectedCount() <= 1 && ClosedDrawingAtCaret() != nullptr);
}

void CMainFrame::OnUpdateOneTreeItem(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CProjectBar* bar = ProjectBarOrNull();
    cmdUI->Enable(bar != nullptr && bar->m_wndTree.GetSelectedCount() == 1);
}

void CMainFrame::OnProjectProperties()
{
    auto* entry = reinterpret_cast<CFileInfomation*>(GetSelectedProjectItem());
    // Kind 0 is the workspace file, the one whose header is read and rewritten below; other
    // entries have no such header.
    if (entry == nullptr || GetFileKind(entry->m_strPath) != 0)
        return;
    CProject project;
    ReadWorkspaceHeaderFields(entry->m_strPath, project);
    CCreateProjectDialog dialog(1, this);
    dialog.m_strName = project.m_strName;
    // Either separator may stand in a path the tree was given.
    const CString& path = entry->m_strPath;
    // The later of the two positions ends the folder, and the separator itself is dropped: in
    // "C:\Work\plant" the last backslash is at 7, so Left(7) gives "C:\Work". If neither separator
    // occurs, both searches give -1 and the location is empty.
    dialog.m_strLocation = path.Left(std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')));
    dialog.m_strCreator = project.m_strCreator;
    dialog.m_strCreateDay = project.m_strCreateDay;
    dialog.m_strRemarks = project.m_strRemarks;
    if (dialog.DoModal() != IDOK)
        return;
    // Creator and remarks are the two fields taken back from the dialog; changes to the others are
    // ignored. If both are as before, the file isn't written.
    if (dialog.m_strCreator == project.m_strCreator && dialog.m_strRemarks == project.m_strRemarks)
        return;
    project.m_strCreator = dialog.m_strCreator;
    project.m_strRemarks = dialog.m_strRemarks;
    // The tree's text follows the file: when the rewrite fails, the item keeps its old remarks.
    if (!RewriteWorkspaceCreatorRemarks(entry->m_strPath, project))
        return;
    if (CProjectBar* bar = ProjectBarOrNull())
        bar->SetWorkspaceItemText(entry->m_strPath, project.m_strRemarks);
}

// ---- symbol files, imports and lists ----

void CMainFrame::OnSymbolFileDialog(UINT id)
{
    // Editing opens with the current symbol library's name filled in, while the other symbol-file
    // dialogs start with an empty preset.
    const CString preset = id == CFrameToolWindowLink::kEditSymbolFile ? KvFrameBarLink().GetSymbolLibraryName()
                                                                       : CString();
    KvFrameToolWindowLink().RunDialog(static_cast<int>(id), this, preset);
}

void CMainFrame::OnUpdateSymbolFileDialog(CCmdUI* cmdUI, UINT id)
{
    UpdateMenuShortcutText(cmdUI);
    const auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    // Kind 5 is the sign-symbol document. While one is active, both editing and optimising the
    // symbol file are off, but optimising doesn't depend on the library permission.
    const BOOL signSymbols = doc != nullptr && doc->m_nDocKind == 5;
    const BOOL permitted = TheDocumentAppState().libraryEditPermission != 0;
    switch (id) {
    case CFrameToolWindowLink::kEditSymbolFile:
        cmdUI->Enable(permitted && !signSymbols);
        break;
    case CFrameToolWindowLink::kOptimizeSymbolFile:
        cmdUI->Enable(!signSymbols);
        break;
    default:
        cmdUI->Enable(permitted);
        break;
    }
}

void CMainFrame::OnExternalDeviceList()
{
    if (ActiveDrawing() != nullptr)
        KvFrameToolWindowLink().RunDialog(CFrameToolWindowLink::kExternalDeviceList, this, CString());
}

void CMainFrame::OnUpdateExternalDeviceList(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(!g_BatchClosing && ActiveDrawing() != nullptr);
}

void CMainFrame::OnDrawingFileList()
{
    KvFrameOutsideLink().PrintDrawingFileList(KvAppShell().GetDataFolder(), KvProgramFolderPath(L"DacInfo.dat"),
                                              kDrawingFileListCode, KvScreenScale());
}

// The commands that keep their menu items without doing anything here.
void CMainFrame::OnUpdateQuietCommand(CCmdUI* cmdUI, UINT id)
{
    UpdateMenuShortcutText(cmdUI);
    CLentraxDoc* drawing = ActiveDrawing();
    // Without a drawing the type is -1, which matches none of the tests below, so the items that
    // depend on it come out disabled.
    const int plcType = drawing != nullptr ? drawing->m_ZbnHeader.plcType : -1;
    switch (id) {
    case 33651:
        cmdUI->Enable(plcType == 36);
        break;
    case 33652: {
        BOOL enable = plcType == 4 || plcType == 5;
        // Types 4 and 5 are enabled at once. Type 36 also needs a file beside the drawing with the
        // same name and the extension FBL. The drawing can't be null there, since 36 was read from
        // it.
        if (plcType == 36) {
            CString pattern = drawing->GetPathName();
            enable = FileExists(ChangeFileExtension(pattern, L"FBL"));
        }
        cmdUI->Enable(enable);
        break;
    }
    case 33052:
        cmdUI->Enable(!g_BatchClosing);
        break;
    case 33051:
        cmdUI->Enable(!g_BatchClosing && drawing != nullptr);
        break;
    default:
        // A command number without a case of its own stays greyed out.
        cmdUI->Enable(FALSE);
        break;
    }
}

// ---- the seal library ----

void CMainFrame::OnSealCommand(UINT id)
{
    CFrameOutsideLink& outside = KvFrameOutsideLink();
    const double scale = KvScreenScale();
    // The one seal command that works without an open drawing, so it is handled before the
    // document is looked up.
    if (id == 33586) {
        outside.SealDataControl(scale);
        return;
    }
    CLentraxDoc* doc = ActiveDrawing();
    if (doc == nullptr)
        return;
    const CString path = doc->GetPathName();
    // The file is passed as null when the document holds no open handle, so the seal functions
    // never get a CFile that isn't open.
    CFile* file = doc->m_File.m_hFile != CFile::hFileNull ? &doc->m_File : nullptr;
    const int page = doc->m_nFirstPage;
    switch (id) {
    case 33581:
        outside.DesignChange(scale, file, path, page);
        break;
    case 33582:
        outside.DesignChangeSeal(scale, path);
        break;
    case 33583: {
        int mark = 0, symbol = 0;
        // FALSE ends the command before any view is touched, and mark and symbol are then not
        // used.
        if (!outside.DesignChangeMark(scale, path, mark, symbol))
            return;
        for (CView* view : KvViewsOfDocument(doc)) {
            // The mark belongs to the page given by m_nFirstPage, so views showing another page of
            // the document are left alone.
            if (ViewPageNo(view) != page)
                continue;
            CDataContainer* container = ViewPageData(view);
            KvCachedSymbol found;
            // The number is cut down to a WORD for the lookup. The range test comes first because
            // 65537, for example, would otherwise turn into 1 and load a different symbol.
            if (container != nullptr && symbol > 0 && symbol <= 0xFFFF &&
                KvSymbolServices().FindOrLoadSymbol(
                    KvAppShell().GetSymbolFilePath(container->m_PageInfo.m_strSymbolLibrary), static_cast<WORD>(symbol),
                    found)) {
                // A selection held by the current tool is cancelled before the symbol tool
                // interrupts it. If an interrupt is already active, or nothing is selected, there
                // is nothing to cancel here.
                if (CPDFuncManager::IsInterruptActive() == 0 && CPDFuncManager::GetSelectionList() != nullptr &&
                    !CPDFuncManager::GetSelectionList()->IsEmpty())
                    KvFrameToolLink().CancelTool();
                // The order matters: the view is prepared, then the interrupt tool starts, then
                // the symbol is tied to the pointer. Both messages are sent, not posted, so the
                // second is handled while the local variable found still exists.
                view->SendMessage(kDocDesignMarkPrepare);
                CPDFuncManager::StartInterruptTool(view, container, 0, symbol, 0, 0, 1.0);
                // Measured from the symbol's reference point, which lands
                // on the pointer.
                view->SendMessage(kDocSymbolFollowsCursor, reinterpret_cast<WPARAM>(found.entities),
                                  reinterpret_cast<LPARAM>(found.base));
                // The mark number is left as text for the placement that follows; the symbol
                // number alone wouldn't tell which change it stands for.
                TheSymbolPlacementTexts().pendingDesignChangeNumber.Format(L"%d", mark);
            }
            // Posted, so the preview command runs after this handler has returned to the message
            // loop. It is posted for a matching view even when the symbol couldn't be loaded.
            PostMessage(WM_COMMAND, MAKEWPARAM(kDocSymbolPreview, 0), 0);
        }
        break;
    }
    case 33584:
        outside.SealChangeList(scale, file, path);
        break;
    case 33585:
        outside.Seal(scale, file, path, page);
        break;
    default:
        break;
    }
}

// ---- the drawings search program ----

void CMainFrame::OnDrawingsSearch()
{
    const CString program = KvFindProgram(L"Search.exe");
    if (!program.IsEmpty())
        KvFrameOutsideLink().StartProgram(program, {CString(L"-KVDUDEVI_Z")});
}

// Also Edit Drawing (33602): both outside programs are offered while their
// file is in the program folder.
void CMainFrame::OnUpdateDrawingsSearch(CCmdUI* cmdUI)
{
    // Command 33602 shares this handler but looks for a different program, and it returns before
    // the shortcut text is updated.
    if (cmdUI->m_nID == 33602) {
        cmdUI->Enable(!KvFindProgram(L"Pagewright.exe").IsEmpty());
        return;
    }
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(!KvFindProgram(L"Search.exe").IsEmpty());
}

// ---- the workspace tree ----

BOOL CMainFrame::CloseDrawingWindows(const CString& path, BOOL ownClose)
{
    // Any template's document of the path: Exclude takes every window of it.
    CDocument* doc = KvOpenDocumentOf(path);
    // A path with no open document counts as closed, so callers can pass the paths of drawings
    // that were never opened. FALSE means that a window stayed open and the caller should stop.
    if (doc == nullptr)
        return TRUE;
    // The last window takes the document with it, so the frames are taken first.
    std::vector<HWND> frames;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        if (CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame())
            frames.push_back(frame->GetSafeHwnd());
    // Window handles are kept instead of frame pointers because a frame object is deleted along
    // with its window. Two views in one frame enter the same handle twice, and the IsWindow test
    // skips the second.
    for (HWND window : frames) {
        if (!::IsWindow(window))
            continue;
        auto* child = dynamic_cast<CChildFrame*>(CWnd::FromHandlePermanent(window));
        BOOL closed = TRUE;
        // With ownClose FALSE a child frame puts its own save question and reports the answer.
        // Otherwise WM_CLOSE is sent, and a refusal shows in the window still being there
        // afterwards.
        if (child != nullptr && !ownClose)
            closed = child->CloseAfterSaveQuestion();
        else
            ::SendMessage(window, WM_CLOSE, 0, 0);
        if (!closed || ::IsWindow(window))
            return FALSE;
    }
    return TRUE;
}

BOOL CMainFrame::RemoveProjectTreeItem(HTREEITEM item)
{
    // Takes one item out of the tree together with its entry and the entries below it. FALSE is
    // returned solely when a window refused to close; an item without an entry gives TRUE, so the
    // caller's loop goes on to the next item.
    CProjectBar* bar = ProjectBarOrNull();
    CFileInfomation* entry = bar != nullptr ? bar->GetItemEntry(item) : nullptr;
    if (entry == nullptr)
        return TRUE;
    // A workspace takes its drawings' windows with it.
    std::vector<CString> paths{entry->m_strPath};
    for (POSITION pos = entry->m_Children.GetHeadPosition(); pos != nullptr;)
        paths.push_back(static_cast<CFileInfomation*>(entry->m_Children.GetNext(pos))->m_strPath);
    // All windows are dealt with before the lists change. If one stays open, the tree, the entry
    // and the workspace file remain as they were.
    for (const CString& path : paths)
        if (!CloseDrawingWindows(path, TRUE))
            return FALSE;
    auto* parent = reinterpret_cast<CFileInfomation*>(entry->m_dwParent);
    if (parent != nullptr) {
        // A member of a workspace leaves its list and its file.
        if (POSITION pos = parent->m_Children.Find(entry))
            parent->m_Children.RemoveAt(pos);
        // The entry has already left the child list at this point, so the file is written from the
        // shortened list. An entry marked as not listed leaves the file alone.
        if (!entry->m_bNotListed)
            RewriteWorkspaceFile(*parent);
    } else if (POSITION pos = bar->m_lstEntries.Find(entry)) {
        bar->m_lstEntries.RemoveAt(pos);
    } else {
        // The entry is in neither a workspace nor the top-level list, so nothing is removed and
        // nothing is freed.
        return TRUE;
    }
    // The tree item goes first, while the entry it leads to still exists.
    bar->m_wndTree.DeleteItem(item);
    std::vector<CFileInfomation*> doomed{entry};
    // Collects the whole subtree before anything is deleted. For a workspace W with drawings A and
    // B, the vector grows from W to W, A, B; the later passes find no more children and the loop
    // ends. It runs by index because push_back can move the elements and would break an iterator.
    for (size_t i = 0; i < doomed.size(); ++i) {
        while (!doomed[i]->m_Children.IsEmpty())
            doomed.push_back(static_cast<CFileInfomation*>(doomed[i]->m_Children.RemoveHead()));
    }
    for (CFileInfomation* gone : doomed)
        delete gone;
    return TRUE;
}

void CMainFrame::OnExcludeSelected()
{
    CProjectBar* bar = ProjectBarOrNull();
    if (bar == nullptr)
        return;
    int count = 0;
    HTREEITEM* items = bar->m_wndTree.GetSelectedItems(count);
    // GetSelectedItems hands over an array that is freed here, so the handles are copied first. A
    // null array gives an empty range whatever the count says.
    std::vector<HTREEITEM> selected(items, items + (items != nullptr ? count : 0));
    delete[] items;
    // The first refusal to close stops the run; items removed before it stay removed.
    for (HTREEITEM item : selected)
        if (!RemoveProjectTreeItem(item))
            break;
}

void CMainFrame::OnExcludeUnselected()
{
    CProjectBar* bar = ProjectBarOrNull();
    if (bar == nullptr)
        return;
    CTreeCtrlEx& tree = bar->m_wndTree;
    // The handles are gathered before any removal, because the walk needs each item to find its
    // next sibling and RemoveProjectTreeItem deletes items. Just the direct children of the root
    // are looked at.
    std::vector<HTREEITEM> unselected;
    for (HTREEITEM child = tree.GetChildItem(bar->GetRootTreeItem()); child; child = tree.GetNextSiblingItem(child))
        if (!tree.IsSelected(child))
            unselected.push_back(child);
    for (HTREEITEM item : unselected)
        if (!RemoveProjectTreeItem(item))
            break;
}

void CMainFrame::OnUpdateExcludeUnselected(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CProjectBar* bar = ProjectBarOrNull();
    cmdUI->Enable(bar != nullptr && bar->m_wndTree.GetChildItem(bar->GetRootTreeItem()) != nullptr);
}

void CMainFrame::OnDeleteAllMarkings()
{
    CFileInfomation* entry = ClosedDrawingAtCaret();
    if (entry == nullptr)
        return;
    const CString path = entry->m_strPath;
    if (AfxMessageBox(KvPathQuestion(path, kDocMarkingsAsk), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int removed = 0;
    {
        // The inner block ends the wait cursor before the result box appears.
        CWaitCursor wait;
        removed = CDrawingFileServices::DeleteAllMarkings(path);
    }
    // A negative result shows no count. Zero is not a failure and is still reported.
    if (removed < 0)
        return;
    CString format, text;
    format.LoadString(kDocMarkingsDeleted);
    // The loaded text serves as the format string, so the string resource must hold exactly one
    // integer placeholder for the count.
    text.Format(format, removed);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnExtendDataArea()
{
    CFileInfomation* entry = ClosedDrawingAtCaret();
    // Old-format files are left out here just as the update handler leaves them out for 33649. The
    // change starts without a question.
    if (entry != nullptr && !IsOldFormatFile(entry->m_strPath))
        DrawingSideData().ExtendDrawingDataArea(entry->m_strPath);
}

void CMainFrame::OnUpdateClosedDrawingItem(CCmdUI* cmdUI, UINT id)
{
    UpdateMenuShortcutText(cmdUI);
    CProjectBar* bar = ProjectBarOrNull();
    CFileInfomation* entry = bar != nullptr && bar->m_wndTree.GetSelectedCount() <= 1 ? ClosedDrawingAtCaret()
                                                                                      : nullptr;
    BOOL enable = entry != nullptr;
    if (enable && id == 33649)
        enable = !IsOldFormatFile(entry->m_strPath);
    cmdUI->Enable(enable);
}

void CMainFrame::OnTreeItemClicked()
{
    CProjectBar* bar = ProjectBarOrNull();
    HTREEITEM item = bar != nullptr ? bar->m_wndTree.GetSelectedItem() : nullptr;
    // Workspace and drawing items also arrive here and are ignored; a click on a page is what
    // opens the preview.
    if (item == nullptr || bar->GetItemKind(item) != kItemPage)
        return;
    const int page = bar->GetPageNumberOfItem(item);
    // A page item supplies just its number. The file it belongs to comes from the parent item's
    // entry.
    const CFileInfomation* drawing = bar->GetItemEntry(bar->m_wndTree.GetParentItem(item));
    if (page > 0 && drawing != nullptr && CFramePageCommands::IsDrawingFile(drawing->m_strPath))
        ShowPagePreview(drawing->m_strPath, page);
}

// ---- a selection registered as a new symbol ----

void CMainFrame::OnUpdateRegisterSymbol(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CView* view = GetActiveChildView();
    // The selection list is shared by the tools and not kept per view, so it is consulted only
    // when there is an active view to go with it.
    const CObList* selection = view != nullptr ? CPDFuncManager::GetSelectionList() : nullptr;
    BOOL enable = selection != nullptr && !selection->IsEmpty() && TheDocumentAppState().libraryEditPermission != 0;
    // One unsuitable entity rules out the whole selection. If enable is already FALSE, the walk
    // starts at null and the list isn't read.
    for (POSITION pos = enable ? selection->GetHeadPosition() : nullptr; pos != nullptr;) {
        const auto* entity = static_cast<const CEntity*>(selection->GetNext(pos));
        if (entity == nullptr || KvIsUnregistrableEntity(entity)) {
            enable = FALSE;
            break;
        }
    }
    if (enable)
        enable = SendMessage(FM_ISACTIVEDOCDRAWING) != 0;
    if (enable) {
        const CDataContainer* page = ViewPageData(view);
        // The new symbol is to go into the page's own symbol library, so a page that names none
        // can't offer the command.
        enable = page != nullptr && !page->m_PageInfo.m_strSymbolLibrary.IsEmpty();
    }
    cmdUI->Enable(enable);
}

// CObList doesn't own what it points to, so the entities are deleted one by one before the list.
// Entities already moved out by HandNewSymbolTo are no longer in it and survive.
void CMainFrame::NewSymbolListDeleter::operator()(CObList* list) const
{
    while (!list->IsEmpty())
        delete static_cast<CEntity*>(list->RemoveHead());
    delete list;
}

BOOL CMainFrame::HandNewSymbolTo(CDataContainer& page)
{
    // With no symbol waiting, the page is left untouched. This test has to stay ahead of
    // DeleteEntities, or the page would be emptied for nothing.
    if (!m_pNewSymbolList || m_pNewSymbolList->IsEmpty())
        return FALSE;
    page.DeleteEntities();
    if (page.m_pList == nullptr)
        page.m_pList = new CEntityList(10);
    // Moves the entities without copying them: each leaves the waiting list as the page takes it
    // over, so there is one owner throughout. The list is then empty, and a second call returns
    // FALSE.
    while (!m_pNewSymbolList->IsEmpty())
        page.m_pList->AddTail(static_cast<CEntity*>(m_pNewSymbolList->RemoveHead()));
    m_pNewSymbolList.reset();
    // The header's slots are fixed by position: 0 and 1 hold the base point, 2 to 5 the two
    // corners of the extent.
    double* values = page.m_SymHeader.symbolValues;
    values[0] = m_newSymbolBase.x;
    values[1] = m_newSymbolBase.y;
    values[2] = m_newSymbolExtent.x1;
    values[3] = m_newSymbolExtent.y1;
    values[4] = m_newSymbolExtent.x2;
    values[5] = m_newSymbolExtent.y2;
    // Page and header each keep a count of their own, and both must match the list that was just
    // filled.
    page.m_nRecordCount = static_cast<int>(page.m_pList->GetCount());
    page.m_SymHeader.recordCount = static_cast<DWORD>(page.m_nRecordCount);
    return TRUE;
}

void CMainFrame::OnRegisterSymbol()
{
    CView* view = GetActiveChildView();
    if (view == nullptr)
        return;
    // Resetting the pointer also frees the entities of an earlier registration that was never
    // collected.
    m_pNewSymbolList.reset(new CObList(10));
    CDataContainer* page = ViewPageData(view);
    CSelectPageAccess access(page);
    // A negative result or an empty copy ends the command before a symbol file is opened.
    if (CopyEntitiesWithMovePens(CPDFuncManager::GetSelectionList(), &access, m_pNewSymbolList.get(), FALSE) < 0 ||
        m_pNewSymbolList->IsEmpty())
        return;
    const double scale = GetMeasureScaleFactor();
    // Divides the scale out of the copies. With a scale of 2 the inverse is 0.5, and a base of
    // (100, 40) becomes (50, 20). Base and entities need the same factor to stay in place relative
    // to each other. A scale of 0 is skipped because it has no inverse, and 1 would change
    // nothing.
    if (scale != 0.0 && scale != 1.0) {
        const double inverse = 1.0 / scale;
        ScaleEntities(m_pNewSymbolList.get(), inverse);
        m_newSymbolBase = CDoublePoint(m_newSymbolBase.x * inverse, m_newSymbolBase.y * inverse);
    }
    CDoubleRect extent;
    BOOL first = TRUE;
    for (POSITION pos = m_pNewSymbolList->GetHeadPosition(); pos != nullptr;) {
        const CDoubleRect area = static_cast<CEntity*>(m_pNewSymbolList->GetNext(pos))->GetArea();
        if (first) {
            extent = area;
            first = FALSE;
            continue;
        }
        extent.x1 = std::min({extent.x1, area.x1, area.x2});
        extent.y1 = std::min({extent.y1, area.y1, area.y2});
        extent.x2 = std::max({extent.x2, area.x1, area.x2});
        extent.y2 = std::max({extent.y2, area.y1, area.y2});
    }
    // The corners are put in order and widened by the margin: 0 to 100 by 0 to 40 becomes -20 to
    // 120 by -20 to 60. A flat horizontal line still gets a height of 40, while an extent that is
    // a single point stays as it is.
    if (extent.x1 != extent.x2 || extent.y1 != extent.y2) {
        const double left = std::min(extent.x1, extent.x2), right = std::max(extent.x1, extent.x2);
        const double bottom = std::min(extent.y1, extent.y2), top = std::max(extent.y1, extent.y2);
        extent = CDoubleRect(left - kDocSymbolMargin, bottom - kDocSymbolMargin, right + kDocSymbolMargin, top + kDocSymbolMargin);
    }
    m_newSymbolExtent = extent;
    // Base, extent and entities are complete before the symbol file opens, so they are ready for
    // HandNewSymbolTo whenever it is called.
    if (auto* app = CLentraxApp::Get(); app != nullptr && page != nullptr)
        app->OpenSymbolFileAt(page->m_PageInfo.m_strSymbolLibrary, 0);
}

// ---- views activated and the page combo ----

void CMainFrame::OnViewActivated()
{
    CView* view = GetActiveChildView();
    CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
    if (doc != nullptr) {
        // A document of another class reaches the combo as null, because the cast fails.
        CFrameViewServices::RefreshPageCombo(dynamic_cast<CLentraxDoc*>(doc));
        const LRESULT type = view->SendMessage(VM_DOCUMENT_KIND);
        // For kinds 3 to 7 the page input is switched off and the number set to 0. Other answers,
        // including the 0 of a view that doesn't handle the message, show the view's page number.
        if (type >= 3 && type <= 7) {
            SendMessage(FM_ENABLEPAGEINPUT, 0);
            SendMessage(FM_SHOWPAGENUMBER, 0);
        } else {
            SendMessage(FM_ENABLEPAGEINPUT, 1);
            SendMessage(FM_SHOWPAGENUMBER, static_cast<WPARAM>(ViewPageNo(view)));
        }
    }
    // Runs even when no view is active, so the flag doesn't keep the state of the last document.
    RefreshOldFormatFlag();
}

void CMainFrame::OnUpdatePageCombo(CCmdUI* cmdUI)
{
    const auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    const BOOL drawing = doc != nullptr && doc->m_nDocKind == 1 && !doc->m_PageTable.IsEmpty();
    // While a drawing with pages is active the combo is left as null here, so its filled list
    // isn't touched.
    CPageComboBox* combo = drawing ? nullptr : FrameFileHost().GetPageCombo();
    if (combo != nullptr && combo->GetSafeHwnd() != nullptr) {
        // Update handlers run again and again, so the combo is cleared only if it still holds
        // something. Without a drawing its path goes too; a drawing whose page table is empty
        // loses just the listed pages.
        if (doc == nullptr || doc->m_nDocKind != 1) {
            // No drawing: the combo forgets the drawing it was filled for.
            if (!combo->GetPath().IsEmpty() || combo->GetCount() != 0)
                combo->FillPages(CString(), nullptr, TRUE);
        } else if (combo->GetCount() != 0) {
            combo->ResetContent();
        }
    }
    cmdUI->Enable(drawing);
}

// ---- commands passed on ----

void CMainFrame::OnRelayCommand(UINT id)
{
    // Numbers without a case are ignored. The cases differ in whether the work is finished on
    // return: SendMessage and direct calls are, PostMessage isn't.
    switch (id) {
    case 33803:
        if (CWnd* bar = KvFrameBarLink().GetSymbolBar())
            bar->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        break;
    case 33500:
        if (CSymbolBar* bar = KvSymbolBar())
            bar->ReloadSymbols();
        break;
    case kDocSymbolBarRefresh:
        if (CWnd* bar = KvFrameBarLink().GetSymbolBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
            bar->SendMessage(WM_COMMAND, MAKEWPARAM(kDocSymbolBarRefresh, 0), 0);
        break;
    case 33170:
        // Ends in the same refresh as the case above, but posted, so the symbol bar does it after
        // the current command has finished.
        if (CWnd* bar = KvFrameBarLink().GetSymbolBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
            bar->PostMessage(WM_COMMAND, MAKEWPARAM(kDocSymbolBarRefresh, 0), 0);
        break;
    case 33171:
        // The format folder changed: the pages take their formats again.
        CFrameViewServices::RefreshDrawingViews();
        for (CDocument* doc : KvAllOpenDocuments()) {
            const auto* drawing = dynamic_cast<CLentraxDoc*>(doc);
            if (drawing == nullptr || drawing->m_nDocKind != 1)
                continue;
            // The repaint is asked for after the formats have been refreshed, so the views draw
            // with the new ones.
            for (CView* view : KvViewsOfDocument(doc))
                view->Invalidate(TRUE);
        }
        break;
    case 33671:
    case 33672:
        // The text tool noted the document and page it places on.
        KvRelayTextPositionCommand(id);
        break;
    case 33809:
        for (CView* view : AllViews())
            view->SendMessage(WM_COMMAND, MAKEWPARAM(kDocRedrawReferenceMark, 0), 0);
        break;
    case 33810:
        // A symbol whose editing document has closed is no longer pending:
        // its view unmarks it (or cancels the selection that holds it).
        for (CView* view : AllViews()) {
            auto* drawingView = dynamic_cast<CLentraxView*>(view);
            // The stored key is looked up among the open documents. A view whose symbol is still
            // being edited finds its document and keeps the mark.
            if (drawingView != nullptr && drawingView->m_pEditedSymbol != nullptr &&
                FindDocumentByKey(drawingView->m_pEditedSymbol) == nullptr)
                drawingView->EndEditedSymbolMark();
        }
        break;
    case 33369:
        if (auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc()))
            WriteCommentTables(*doc);
        break;
    case 33806:
        StepProgress();
        break;
    default:
        break;
    }
}
