// The frame's page copies in the project tree, Save As and Save As Clip File of the
// active drawing and the change-history dialog's original-drawing messages.
#include "app/MainFrame.h"

#include "app/FrameToolWindowLink.h"
#include "files/FrameViewServices.h"
#include "document/LentraxDoc.h"
#include "files/ClipFileSave.h"
#include "files/OriginalDrawings.h"
#include "files/PageCopyPaste.h"
#include "platform/core/files/StdioFile.h"
#include "platform/win/CmdUI.h"

// Copy and both pastes go straight to class-level functions of CPageCopyPaste, so the frame keeps
// nothing between a copy and a later paste, and one CanPaste answer serves both paste positions.
void CMainFrame::OnCopyTreePages() { CPageCopyPaste::OnCopyPages(); }
void CMainFrame::OnPasteTreePagesAbove() { CPageCopyPaste::OnPastePagesAbove(); }
void CMainFrame::OnPasteTreePagesBelow() { CPageCopyPaste::OnPastePagesBelow(); }

void CMainFrame::OnUpdatePasteTreePages(CCmdUI* cmdUI)
{
    cmdUI->Enable(CPageCopyPaste::CanPaste());
}

void CMainFrame::OnSaveDrawingAs()
{
    // The cast gives null both when no drawing is active and when the active document is of
    // another class; the command then does nothing.
    if (auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc()))
        CClipFileSave::OnSaveAs(*doc);
}

void CMainFrame::OnUpdateSaveDrawingAs(CCmdUI* cmdUI)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    // The null test has to stay first, since CanSaveAs is handed the dereferenced document.
    cmdUI->Enable(doc != nullptr && CClipFileSave::CanSaveAs(*doc, g_BatchClosing));
}

void CMainFrame::OnSaveAsClipFile()
{
    if (auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc()))
        CClipFileSave::OnSaveAsClipFile(*doc);
}

void CMainFrame::OnUpdateSaveAsClipFile(CCmdUI* cmdUI)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc());
    cmdUI->Enable(doc != nullptr && CClipFileSave::CanSaveAsClipFile(*doc, g_BatchClosing));
}

LRESULT CMainFrame::OnSetOriginalDrawing(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the address of wide text, so the sender must share this process and keep the
    // text alive until the handler returns; zero is answered with 0 before the cast.
    if (wParam == 0)
        return 0;
    return COriginalDrawings::OnSetOriginalDrawing(reinterpret_cast<const wchar_t*>(wParam), static_cast<int>(lParam));
}

LRESULT CMainFrame::OnCancelOriginalDrawing(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return 0;
    return COriginalDrawings::OnCancelOriginalDrawing(reinterpret_cast<const wchar_t*>(wParam),
                                                      static_cast<int>(lParam));
}

LRESULT CMainFrame::OnWriteChangedLines(WPARAM wParam, LPARAM lParam)
{
    // Both parameters are addresses here, and lParam is dereferenced into a file reference, so
    // either being zero ends the message with 0.
    if (wParam == 0 || lParam == 0)
        return 0;
    return COriginalDrawings::OnWriteChangedLines(reinterpret_cast<const wchar_t*>(wParam),
                                                  *reinterpret_cast<CStdioFile*>(lParam));
}

LRESULT CMainFrame::OnDeployDeviceModels(WPARAM wParam, LPARAM)
{
    // The list is passed on as a pointer, so a zero wParam arrives there as a null list.
    return COriginalDrawings::OnDeployDeviceModels(reinterpret_cast<CObList*>(wParam));
}
