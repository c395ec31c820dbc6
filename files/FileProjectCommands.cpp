/*
 * Runs the frame's commands that open files, create drawings and change workspaces from the
 * project tree. The add commands find their workspace from the tree's selection, put the new item
 * into the project bar and then rewrite the workspace file. A new drawing is first finished on
 * disk, then shown in the tree, and its first page is opened by a posted Open Page command that
 * works on the selection. Without a project bar the tree commands return FALSE, while New Drawing
 * still creates its file.
 */
#include "files/FileProjectCommands.h"
#include "platform/core/files/Path.h"

#include "common/DrawingDefaults.h"
#include "common/PathNames.h"
#include "controls/OriginalFileDialog.h"
#include "document/FileInfomation.h"
#include "document/LentraxDoc.h"
#include "files/CreateDrawingDialog.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/FrameViewServices.h"
#include "files/NewFileCommandHost.h"
#include "files/NewFileTexts.h"
#include "files/ProjectBar.h"
#include "files/ProjectBarHost.h"
#include "files/WorkspaceFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kClosePagePreview = 0x822B;

int CommandProfileInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, key, fallback)) : fallback;
}

void CommandWriteProfileInt(const wchar_t* section, const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, key, value);
}

// A bar whose tree has no window counts as no bar, so after one null test callers may use
// m_wndTree.
CProjectBar* CommandBar()
{
    CProjectBar* bar = FrameProjectBar();
    return bar != nullptr && bar->m_wndTree.GetSafeHwnd() != nullptr ? bar : nullptr;
}

// The version code of a file on disk; 0 when it is no drawing.
int FileVersionCode(const CString& path)
{
    // An open document answers from the header it holds in memory; only a closed file is read from
    // disk.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path))
        return HeaderVersionCode(doc->m_ZbnHeader);
    CDLL_Rawfile reader;
    return reader.ZumenHeaderRead(path) != 0 ? HeaderVersionCode(reader.m_ZbnHeader) : 0;
}

// The page count a new drawing's file carries (the library creates it empty).
BOOL SetNewDrawingPageCount(const CString& path, int count)
{
    // This handle has to be released before WriteEmptyFirstPage runs, because that opens the same
    // file with exclusive sharing too.
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive))
        return FALSE;
    CDLL_Rawfile rw;
    if (!rw.ZumenHeaderRead(file))
        return FALSE;
    rw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
    return rw.ZumenHeaderWrite(file, 0) != 0;
}

// The new drawing's first page, empty: a page counted in the header but
// never written could not be opened, and the drawing got no window. It is
// drawn at 1/1, the scale the symbol bar's sizes are made for; an empty
// scale would read as 1/10 and shrink every symbol placed on it.
BOOL WriteEmptyFirstPage(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive))
        return FALSE;
    // Nothing is added to this list, so page 1 is written without elements.
    CObList list;
    CDLL_Rawfile writer(&list);
    ZbnHeaderED header{};
    UINT none = 0;
    // The write below is handed the header filled here, so a failed read must end the function
    // before anything is written.
    if (!writer.OpenedZbnDataRead(file, &header, 0, none, nullptr))
        return FALSE;
    CPageInfo record;
    record.m_strScale = L"1/1";
    return writer.OpenedZbnDataWrite(file, &header, 1, &record, 1) != 0;
}

// The log of a combined drawing, written beside the program and shown.
void WriteCombineLog(const CStringList& log)
{
    const CString path = KvProgramFolderPath(L"CombineResult.txt");
    std::string text;
    for (POSITION pos = log.GetHeadPosition(); pos != nullptr;) {
        const CString line = log.GetNext(pos);
        // The text goes out in code page 932, each line ended by CR LF; the length is passed
        // along, so no terminator is searched for.
        text += WideToCp932(std::wstring_view(line.GetString(), static_cast<size_t>(line.GetLength())));
        text += "\r\n";
    }
    CFile file;
    // modeCreate replaces the log of an earlier run. A log that cannot be created is dropped
    // silently, since the result of the command does not depend on it.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return;
    file.Write(text.data(), static_cast<UINT>(text.size()));
    // Closed before ShellOpen, so that the viewer finds the whole text and is not kept out by this
    // handle.
    file.Close();
    if (CProjectBar* bar = CommandBar())
        bar->Host().ShellOpen(path);
}

void SelectFirstPage(CProjectBar& bar, HTREEITEM drawingItem)
{
    if (drawingItem == nullptr)
        return;
    bar.ExpandItem(drawingItem, TVE_EXPAND);
    if (HTREEITEM first = bar.m_wndTree.GetChildItem(drawingItem)) {
        // Open Page works on every selected item, so the old selection has to go first or its
        // items would be opened along with this page.
        bar.m_wndTree.ClearSelection();
        bar.m_wndTree.SelectItem(first);
    }
}

// Posted rather than sent, so Open Page runs from the message loop once the creating command has
// returned. It takes its page from the tree, which is why SelectFirstPage must be called before
// this.
void PostOpenPage()
{
    CWnd* main = FrameFileHost().GetMainWindow();
    if (main != nullptr && main->GetSafeHwnd() != nullptr)
        main->PostMessage(WM_COMMAND, ID_OPEN_PAGE, 0);
}

}  // namespace

void CFileProjectCommands::PrepareNewDrawingHeader(ZbnHeaderED& header)
{
    CDLL_Rawfile::ZbnHeaderInit(&header);
    ReadDrawingDefaults(header);
    // The widths are set last so that the profile wins over the drawing defaults; 35 and 85 apply
    // when it holds none. Values must lie within 0 to 255, because the cast keeps only the low
    // byte: 300 would become 44.
    header.fbtWidth = static_cast<BYTE>(CommandProfileInt(L"REFERENCE", L"FBT_WIDTH", 35));
    header.fbaWidth = static_cast<BYTE>(CommandProfileInt(L"REFERENCE", L"FBA_WIDTH", 85));
}

// The extension is appended, never exchanged: the name "A.1" gives "A.1.PDN".
CString CFileProjectCommands::MakeNewDrawingPath(const CString& location, const CString& name)
{
    // By the path rules: a drive root keeps its one separator, and a
    // location written with '/' gets no '\\' before the name.
    return KvPathCombine(location, name + L".PDN");
}

BOOL CFileProjectCommands::OnFileOpen()
{
    CString folder;
    CView* view = FrameFileHost().GetActiveView();
    // With no active view, or a view on some other kind of document, folder stays empty and the
    // project folder of the settings is used instead.
    if (auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr)
        folder = GetFolderOfPath(doc->GetPathName());
    if (folder.IsEmpty())
        folder = TheAppSettingValues().pathProject;
    CNewFileCommandHost& host = NewFileCommandHost();
    std::unique_ptr<CFileDialog> dialog =
        host.MakeOpenFileDialog(NewFileText(IDS_NEWFILE_OPEN_FILTER), FrameFileHost().GetMainWindow());
    // The structure keeps only a pointer to the text, so folder must stay alive and unchanged
    // until DoModal returns.
    dialog->m_ofn.lpstrInitialDir = folder;
    // The filter index is a program setting loaded at start and saved at exit,
    // so the choice lives in the settings record: a profile write alone would
    // be overwritten by the exit save.
    int& filterIndex = TheProgramSettings().open.filterIndex;
    dialog->m_ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    if (dialog->DoModal() != IDOK)
        return FALSE;
    // Reached only after OK, so a cancelled dialog leaves the earlier choice in force.
    filterIndex = static_cast<int>(dialog->m_ofn.nFilterIndex);
    CommandWriteProfileInt(L"OPEN", L"FILTER_INDEX", filterIndex);
    // A page chosen in the dialog's page list opens the drawing there.
    return CFramePageServices::OpenDrawingAtPage(dialog->GetPathName(), host.ChosenPage(*dialog));
}

BOOL CFileProjectCommands::OnNewDrawing()
{
    CProjectBar* bar = CommandBar();
    CFileInfomation* workspace = nullptr;
    if (bar != nullptr) {
        HTREEITEM caret = bar->m_wndTree.GetSelectedItem();
        // Only a selected drawing branch puts the new drawing into a workspace, the one above that
        // branch. With any other selection it goes to the project folder and into the bar on its
        // own.
        if (caret != nullptr && bar->GetItemKind(caret) == kItemDrawingBranch)
            workspace = bar->GetItemEntry(bar->m_wndTree.GetParentItem(caret));
    }
    ZbnHeaderED header{};
    PrepareNewDrawingHeader(header);
    const CString location =
        workspace != nullptr ? GetFolderOfPath(workspace->m_strPath) : TheAppSettingValues().pathProject;
    CCreateDrawingDialog dialog(0, FrameFileHost().GetMainWindow());
    // The dialog is given the header by pointer, and both live outside the loop, so what was set
    // in one round is still there in the next.
    dialog.m_pHeader = &header;
    dialog.m_strLocation = location;
    dialog.m_strFileName = MakeUniqueFileBase(location, NewFileText(IDS_NEWFILE_UNTITLED), L"PDN");
    CString path;
    BOOL combine = FALSE;
    // A file that cannot be created brings the dialog back with everything
    // the user typed, so the folder or the name can be mended.
    for (;;) {
        if (dialog.DoModal() != IDOK)
            return FALSE;
        // Stored on each OK, before the file is created, so PrepareNewDrawingHeader finds these
        // widths next time even if creation fails.
        CommandWriteProfileInt(L"REFERENCE", L"FBT_WIDTH", header.fbtWidth);
        CommandWriteProfileInt(L"REFERENCE", L"FBA_WIDTH", header.fbaWidth);
        CommandWriteProfileInt(L"DRAWING_COMBINE", L"FLAG", dialog.m_bCombine);
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(L"DRAWING_COMBINE", L"INSTRUCT_FILE", dialog.m_strDirections);
        path = MakeNewDrawingPath(dialog.m_strLocation, dialog.m_strFileName);
        CDLL_Rawfile creator;
        creator.m_nDrawingType = 1;
        combine = dialog.m_bCombine != 0;
        // A combined drawing skips the page count and the empty page, as its content comes from
        // the assembly below. For a plain one all three steps must succeed; the first failure
        // stops the chain and leads to the message and another round.
        if (creator.ZbnDataCreate(path, &header) &&
            (combine || (SetNewDrawingPageCount(path, 1) && WriteEmptyFirstPage(path))))
            break;
        CString text;
        text.Format(L"%s %s", path.GetString(), NewFileText(IDS_NEWFILE_CREATION_FAILED).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    }
    CStringList log;
    // When the assembly fails, the file just created is deleted, a log with lines in it is still
    // shown, and the command ends before the tree is touched.
    if (combine && !NewFileCommandHost().AssembleDrawingFromDirections(path, dialog.m_strDirections, log)) {
        DeleteFile(path);
        if (!log.IsEmpty())
            WriteCombineLog(log);
        return FALSE;
    }
    if (bar != nullptr) {
        if (workspace != nullptr) {
            HTREEITEM item = bar->AddWorkspaceFile(path, workspace, TRUE, nullptr);
            // Rewritten after the drawing was added, so that the workspace file takes in the new
            // entry.
            RewriteWorkspaceFile(*workspace);
            if (item != nullptr) {
                SelectFirstPage(*bar, item);
                PostOpenPage();
            }
        } else if (bar->AddToProjectBar(path, TRUE)) {
            // AddToProjectBar is used only for its success here, so the tree item has to be found
            // again through the entry of the path.
            CFileInfomation* entry = bar->FindProjectEntry(path);
            if (entry != nullptr && entry->m_hItem != nullptr) {
                SelectFirstPage(*bar, reinterpret_cast<HTREEITEM>(entry->m_hItem));
                PostOpenPage();
            }
        }
    }
    if (!log.IsEmpty())
        WriteCombineLog(log);
    return TRUE;
}

BOOL CFileProjectCommands::OnOpenPage()
{
    CProjectBar* bar = CommandBar();
    if (bar == nullptr)
        return FALSE;
    int count = 0;
    HTREEITEM* items = bar->m_wndTree.GetSelectedItems(count);
    if (items == nullptr || count == 0) {
        // The array belongs to the caller, also when the count is 0; delete[] on a null pointer
        // does nothing.
        delete[] items;
        return FALSE;
    }
    std::vector<HTREEITEM> selected(items, items + count);
    delete[] items;
    // Only the first item's parent is looked up, and its path serves for all the pages, so the
    // selection is taken to lie within one drawing.
    CFileInfomation* drawing = bar->GetItemEntry(bar->m_wndTree.GetParentItem(selected.front()));
    if (drawing == nullptr || bar->GetItemKind(selected.front()) != kItemPage)
        return FALSE;
    BOOL replace = bar->Host().IsReplaceContents();
    // Shift or Ctrl reverses the setting for this one call. With replacing on and one page
    // selected, a plain open reuses the window and Shift asks for a new one; with two or more
    // pages a new window is asked for either way, or each page would replace the one before.
    if (NewFileCommandHost().IsShiftOrCtrlDown())
        replace = !replace;
    const BOOL newWindow = count > 1 || !replace;
    if (!CFramePageCommands::IsDrawingFile(drawing->m_strPath))
        return FALSE;
    BOOL opened = FALSE;
    for (size_t i = 0; i < selected.size(); ++i) {
        const int page = bar->GetPageNumberOfItem(selected[i]);
        // Page number 0 means the item stands for no page; it is passed over and the rest still
        // open.
        if (page == 0)
            continue;
        if (i == 0) {
            CWnd* main = FrameFileHost().GetMainWindow();
            // Sent rather than posted, so the message has been handled before the first page
            // opens; once is enough for the whole selection.
            if (main != nullptr && main->GetSafeHwnd() != nullptr)
                main->SendMessage(kClosePagePreview, 0, 0);
        }
        // The call stands before the ||, so it is made even after an earlier page has opened. One
        // opened page is enough for TRUE.
        opened = bar->Host().OpenDrawingAtPage(drawing->m_strPath, page, newWindow) || opened;
    }
    return opened;
}

BOOL CFileProjectCommands::OnAddFileToWorkspace()
{
    CProjectBar* bar = CommandBar();
    if (bar == nullptr)
        return FALSE;
    HTREEITEM caret = bar->m_wndTree.GetSelectedItem();
    if (caret == nullptr)
        return FALSE;
    CFileInfomation* workspace = bar->GetItemEntry(caret);
    UINT filter = IDS_NEWFILE_ADD_ANY_FILTER;
    // The two branch items carry no entry of their own, so the workspace is their parent and the
    // filter narrows to the branch's kind of file. An item with an entry is taken as the workspace
    // itself and must pass the project-file test below.
    if (workspace == nullptr) {
        const int kind = bar->GetItemKind(caret);
        if (kind == kItemDrawingBranch)
            filter = IDS_NEWFILE_ADD_DRAWING_FILTER;
        else if (kind == kItemOtherBranch)
            filter = IDS_NEWFILE_ADD_OTHER_FILTER;
        else
            return FALSE;
        workspace = bar->GetItemEntry(bar->m_wndTree.GetParentItem(caret));
    }
    if (workspace == nullptr || !CFramePageCommands::IsProjectFile(workspace->m_strPath))
        return FALSE;
    COriginalFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, NewFileText(filter),
                               FrameFileHost().GetMainWindow());
    // Title and folder are kept in named variables because m_ofn holds bare pointers to them
    // during DoModal.
    const CString title = NewFileText(IDS_NEWFILE_INSERT_TITLE);
    const CString folder = GetParentFolderOfPath(workspace->m_strPath);
    dialog.m_strCaption = NewFileText(IDS_NEWFILE_INSERT_OK);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    CString path = dialog.GetPathName();
    const int version = FileVersionCode(path);
    if (IsClipVersionCode(version)) {
        // "#CLP" is the first family's clip file: its conversion shows the dialog.
        if (!FrameFileHost().ConvertClipFile(path, version == 2))
            return FALSE;
    }
    // The version is read afresh, not taken from above: a converted clip file can carry another
    // code, and code 1 needs the next conversion as well.
    if (FileVersionCode(path) == 1) {
        if (!CFrameViewServices::ConvertOldDrawing(path))
            return FALSE;
        // From here on path names the converted drawing, so the search for a duplicate and the new
        // entry both use the .PDN file.
        ChangeExtensionToPdn(path);
    }
    if (bar->FindProjectEntry(path) != nullptr) {
        AfxMessageBox(IDS_NEWFILE_ALREADY_SHOWN, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    bar->AddWorkspaceFile(path, workspace, TRUE, nullptr);
    return RewriteWorkspaceFile(*workspace);
}

BOOL CFileProjectCommands::OnAddFolderToWorkspace()
{
    CProjectBar* bar = CommandBar();
    if (bar == nullptr)
        return FALSE;
    HTREEITEM caret = bar->m_wndTree.GetSelectedItem();
    // A folder is accepted only under the branch for other files; unlike Add File, the workspace
    // item itself will not do.
    if (caret == nullptr || bar->GetItemKind(caret) != kItemOtherBranch)
        return FALSE;
    CFileInfomation* workspace = bar->GetItemEntry(bar->m_wndTree.GetParentItem(caret));
    if (workspace == nullptr || !CFramePageCommands::IsProjectFile(workspace->m_strPath))
        return FALSE;
    wchar_t chosen[MAX_PATH] = {};
    if (!BrowseForFolder(bar->GetSafeHwnd(), CString(), GetParentFolderOfPath(workspace->m_strPath), chosen))
        return FALSE;
    bar->AddWorkspaceFolder(chosen, workspace, TRUE, caret, 0, FALSE);
    return RewriteWorkspaceFile(*workspace);
}

BOOL CFileProjectCommands::OnRefreshFolder()
{
    CProjectBar* bar = CommandBar();
    if (bar == nullptr)
        return FALSE;
    HTREEITEM caret = bar->m_wndTree.GetSelectedItem();
    CFileInfomation* entry = caret != nullptr ? bar->GetItemEntry(caret) : nullptr;
    if (entry == nullptr)
        return FALSE;
    // Asks for the first child anew each time, since a deleted item cannot lead to the next. The
    // folder's own item stays and is filled again below.
    while (HTREEITEM child = bar->m_wndTree.GetChildItem(caret))
        bar->m_wndTree.DeleteItem(child);
    // The folder entry itself is unchanged, so the workspace file is not rewritten.
    bar->AddWorkspaceFolder(entry->m_strPath, entry, TRUE, caret, 0, TRUE);
    return TRUE;
}

BOOL CFileProjectCommands::CanCreate() { return !NewFileCommandHost().IsQuietClose(); }

BOOL CFileProjectCommands::IsOneItemSelected()
{
    CProjectBar* bar = CommandBar();
    return bar != nullptr && bar->GetSelectedCount() == 1;
}
