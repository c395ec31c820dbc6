// The frame's answers on drawing files and their pages: the private messages
// that views, dialogs and documents send for page copies, symbol and format
// changes, the page bar and the active document, and the page commands of
// the project tree. The work itself lives in files/.

#include "app/MainFrame.h"

#include "files/CreateProjectDialog.h"
#include "files/DrawingFileServices.h"
#include "files/DrawingPropertyCommands.h"
#include "files/FileProjectCommands.h"
#include "files/FrameFileCommon.h"
#include "files/LibraryFileCommands.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/FrameViewServices.h"
#include "platform/win/CmdUI.h"

namespace {

// Turns the frame's private messages and tree commands into calls on static service classes,
// keeping almost no logic of its own. Message parameters arrive as plain integers, so the handlers
// cast them back to paths, page numbers or pointers and cast pointer answers into the result.
// FramePathArgument does this for paths: it copies the sender's characters into a CString and
// turns a null pointer into an empty string, so the services receive a string object in either
// case. The menu handlers at the end forward directly, apart from the few that need the project
// bar or a selected item.
CString FramePathArgument(WPARAM wParam)
{
    const auto* text = reinterpret_cast<const wchar_t*>(wParam);
    return text != nullptr ? CString(text) : CString();
}

}  // namespace

LRESULT CMainFrame::OnCopyPageData(WPARAM wParam, LPARAM lParam)
{
    // The service answers with a pointer, which travels back as an LRESULT; the sender has to cast
    // it to the type it expects. The page number comes in lParam.
    return reinterpret_cast<LRESULT>(
        CFramePageServices::OnCopyPageData(FramePathArgument(wParam), static_cast<int>(lParam)));
}

LRESULT CMainFrame::OnCopyPreviewPageData(WPARAM wParam, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(
        CFramePageServices::OnCopyPreviewPageData(FramePathArgument(wParam), static_cast<int>(lParam)));
}

LRESULT CMainFrame::OnSymbolChanged(WPARAM wParam, LPARAM lParam)
{
    return CFramePageServices::OnSymbolChanged(FramePathArgument(wParam), lParam);
}

LRESULT CMainFrame::OnInvalidateFileViews(WPARAM wParam, LPARAM)
{
    return CFramePageServices::OnInvalidateFileViews(FramePathArgument(wParam));
}

LRESULT CMainFrame::OnShowPageNumber(WPARAM wParam, LPARAM)
{
    return CFramePageServices::OnShowPageNumber(static_cast<int>(wParam));
}

LRESULT CMainFrame::OnEnablePageInput(WPARAM wParam, LPARAM)
{
    // Whatever nonzero value was sent becomes exactly TRUE, so the service has two cases to
    // handle.
    return CFramePageServices::OnEnablePageInput(wParam != 0 ? TRUE : FALSE);
}

LRESULT CMainFrame::OnGoToPage(WPARAM wParam, LPARAM lParam)
{
    // Both parameters go on unread; their meaning is settled in the service, not here.
    return CFramePageServices::OnGoToPage(wParam, lParam);
}

LRESULT CMainFrame::OnGetPageTitles(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(CFramePageServices::OnGetPageTitles());
}

LRESULT CMainFrame::OnGetActiveDocKind(WPARAM, LPARAM)
{
    return CFramePageServices::OnGetActiveDocKind();
}

LRESULT CMainFrame::OnIsActiveDocDrawing(WPARAM, LPARAM)
{
    return CFramePageServices::OnIsActiveDocDrawing();
}

LRESULT CMainFrame::OnIsPageLoaded(WPARAM wParam, LPARAM lParam)
{
    return CFramePageServices::OnIsPageLoaded(FramePathArgument(wParam), static_cast<int>(lParam));
}

LRESULT CMainFrame::OnIsDrawingAuthenticated(WPARAM wParam, LPARAM)
{
    return CFramePageServices::OnIsDrawingAuthenticated(FramePathArgument(wParam));
}

LRESULT CMainFrame::OnSavePageOfAllDocuments(WPARAM wParam, LPARAM)
{
    // wParam carries the address of integers that the service reads through a const pointer. It is
    // cast without a check, so the sender must keep the memory valid during the call.
    return CFramePageServices::OnSavePageOfAllDocuments(reinterpret_cast<const int*>(wParam));
}

LRESULT CMainFrame::OnPartsListFromPages(WPARAM wParam, LPARAM lParam)
{
    return CFrameViewServices::OnPartsListFromPartsListPage(wParam, lParam);
}

void CMainFrame::OnInsertTreePage() { CFramePageCommands::OnInsertPage(); }
void CMainFrame::OnAppendTreePage() { CFramePageCommands::OnAppendPage(); }
void CMainFrame::OnDeleteTreePages() { CFramePageCommands::DeleteSelectedPages(); }
void CMainFrame::OnTreePageProperties() { CFramePageCommands::OnPageProperties(); }
void CMainFrame::OnClearViewMarks() { CFramePageServices::OnClearViewMarks(); }
void CMainFrame::OnCloseActiveWindow() { CFramePageServices::OnCloseActiveWindow(); }

void CMainFrame::OnUpdateTreePageInsert(CCmdUI* cmdUI)
{
    // Depends on the selection in the tree, not on the active view, since the page commands above
    // work on tree items.
    cmdUI->Enable(CFramePageCommands::IsOneTreeItemSelected());
}

// ---- file, project, drawing-property and new-library commands ----
void CMainFrame::OnFileOpenDrawing() { CFileProjectCommands::OnFileOpen(); }
void CMainFrame::OnNewProjectCommand()
{
    // A new project needs the project bar to go into; without one the command ends with no dialog
    // and no message.
    if (CProjectBar* bar = FrameProjectBar())
        RunNewProject(*bar, this);
}
void CMainFrame::OnNewDrawing() { CFileProjectCommands::OnNewDrawing(); }
void CMainFrame::OnOpenPage() { CFileProjectCommands::OnOpenPage(); }
void CMainFrame::OnAddFileToWorkspace() { CFileProjectCommands::OnAddFileToWorkspace(); }
void CMainFrame::OnAddFolderToWorkspace() { CFileProjectCommands::OnAddFolderToWorkspace(); }
void CMainFrame::OnRefreshFolder() { CFileProjectCommands::OnRefreshFolder(); }
void CMainFrame::OnDrawingSetting() { CDrawingPropertyCommands::OnDrawingSetting(); }
void CMainFrame::OnFileDrawingProperty() { CDrawingPropertyCommands::OnFileDrawingProperty(); }

// The project item's value is taken as a pointer to its file record. The cast is unchecked, so
// GetSelectedProjectItem has to give such a pointer or null, and null ends the command.
void CMainFrame::OnFileProperties()
{
    // A drawing gets its drawing properties, any other file the file property dialog.
    if (auto* entry = reinterpret_cast<CFileInfomation*>(GetSelectedProjectItem()))
        CDrawingPropertyCommands::ShowDrawingProperty(*entry);
}
void CMainFrame::OnCreateSymbolFile() { CLibraryFileCommands::OnCreateSymbolFile(); }
void CMainFrame::OnCreateFormatFile() { CLibraryFileCommands::OnCreateFormatFile(); }
void CMainFrame::OnCreateSignSymbolFile() { CLibraryFileCommands::OnCreateSignSymbolFile(); }
// Asks about creating in general, with no regard to which kind of file is meant, so commands
// sharing this handler are enabled and greyed together.
void CMainFrame::OnUpdateCanCreateFile(CCmdUI* cmdUI) { cmdUI->Enable(CFileProjectCommands::CanCreate()); }
void CMainFrame::OnUpdateOneProjectItem(CCmdUI* cmdUI) { cmdUI->Enable(CFileProjectCommands::IsOneItemSelected()); }
