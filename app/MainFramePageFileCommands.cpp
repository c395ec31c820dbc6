// The frame's commands that restore deleted pages and rearrange or list the
// pages of the drawing chosen in the project tree; the work lives in files/.

#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "files/FrameFileCommon.h"
#include "files/FramePageCommands.h"
#include "files/PageOrderFiles.h"
#include "files/RestoreDeletedPages.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/CmdUI.h"

void CMainFrame::OnRestoreDeletedPages() { CRestoreDeletedPages::OnRestoreDeletedPages(); }

void CMainFrame::OnUpdateRestoreDeletedPages(CCmdUI* cmdUI)
{
    // A drawing the program holds open read-only cannot take pages back.
    const CString path = CPageOrderFiles::CurrentTreeFile();
    const CLentraxDoc* doc = path.IsEmpty() ? nullptr : FindOpenDrawingDoc(path);
    cmdUI->Enable(doc == nullptr || doc->m_bReadOnly == 0);
}

void CMainFrame::OnRearrangePages() { CPageOrderFiles::OnRearrangePages(FALSE); }
void CMainFrame::OnRearrangePagesByDevice() { CPageOrderFiles::OnRearrangePages(TRUE); }
void CMainFrame::OnUpdateRearrangePages(CCmdUI* cmdUI) { cmdUI->Enable(CPageOrderFiles::CanRearrangePages()); }
void CMainFrame::OnPrintPageList() { CPageOrderFiles::OnPrintPageList(); }

void CMainFrame::OnUpdatePrintPageList(CCmdUI* cmdUI)
{
    cmdUI->Enable(CFramePageCommands::IsOneTreeItemSelected());
}

LRESULT CMainFrame::OnApplyPageOrder(WPARAM wParam, LPARAM lParam)
{
    return CPageOrderFiles::OnApplyPageOrder(wParam, lParam);
}
