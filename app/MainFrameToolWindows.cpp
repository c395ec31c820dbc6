// The frame's modeless tool windows: the commands that open them, the
// closing commands the windows send back, the symbol and page previews and
// the comparison by device code. The windows themselves come from later
// subsystems through the tool-window link; the frame only keeps one of
// each kind and deletes it when it closes.

#include "formats/FormatChangeFontDialog.h"
#include "formats/ZubanFuzuiDialogs.h"
#include "app/FrameMessages.h"
#include "app/LentraxApp.h"
#include "files/FrameViewServices.h"
#include "symbols/SymbolCache.h"
#include "app/FrameLinks.h"
#include "app/FrameToolWindowLink.h"
#include "app/MainFrame.h"

#include "common/ShortcutText.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/PagePreview.h"

#include <initializer_list>
#include <memory>

void CMainFrame::DeleteWindowObject(CWnd*& window)
{
    CWnd* doomed = window;
    window = nullptr;
    if (doomed == nullptr)
        return;
    if (doomed->GetSafeHwnd() != nullptr)
        doomed->DestroyWindow();
    delete doomed;
}

void CMainFrame::DeleteToolDialog(ToolDialog which) { DeleteWindowObject(m_pToolDialogs[which]); }

void CMainFrame::CloseToolWindowsOf(CDocument* doc)
{
    for (CWnd*& window : m_pToolDialogs)
        if (window != nullptr && window->GetSafeHwnd() != nullptr &&
            window->SendMessage(WM_KV_DOCUMENT_CLOSING, 0, reinterpret_cast<LPARAM>(doc)) != 0)
            DeleteWindowObject(window);
    // The reference windows hold their drawing: left open, they would reach
    // it after it is freed, or a drawing opened later at its address.
    bool closed = false;
    for (CWnd** slot : {&m_pRefPopup1, &m_pRefPopup2})
        if (*slot != nullptr && (*slot)->GetSafeHwnd() != nullptr &&
            (*slot)->SendMessage(WM_KV_DOCUMENT_CLOSING, 0, reinterpret_cast<LPARAM>(doc)) != 0) {
            DeleteWindowObject(*slot);
            closed = true;
        }
    if (closed)
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_REMOVE_LOCATION_MARKS, 0), 0);
}

void CMainFrame::OpenSingleToolWindow(ToolDialog which, int kind)
{
    if (CWnd* open = m_pToolDialogs[which]) {
        if (open->GetSafeHwnd() != nullptr && open->IsWindowVisible()) {
            if (which == kConnectorList && open->IsIconic())
                open->ShowWindow(SW_RESTORE);
            return;
        }
        // A hidden window is closed as if it had said so itself.
        DeleteToolDialog(which);
    }
    CLentraxDoc* doc = ActiveDrawing();
    if (doc == nullptr)
        return;
    CWnd* window = KvFrameToolWindowLink().CreateToolWindow(kind, this, doc);
    if (window == nullptr)
        return;
    m_pToolDialogs[which] = window;
    window->ShowWindow(SW_SHOW);
}

void CMainFrame::ReplaceToolWindow(ToolDialog which, int kind)
{
    DeleteToolDialog(which);
    CWnd* window = KvFrameToolWindowLink().CreateToolWindow(kind, this, ActiveDrawing());
    if (window == nullptr)
        return;
    m_pToolDialogs[which] = window;
    window->ShowWindow(SW_SHOW);
}

BOOL CMainFrame::ActiveDrawingHasReferences() const
{
    const CLentraxDoc* doc = ActiveDrawing();
    return doc != nullptr && !doc->m_RefManagers.IsEmpty();
}

void CMainFrame::OnUpdateActiveDrawing(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(ActiveDrawing() != nullptr);
}

// ---- the windows opened here ----

void CMainFrame::OnCircuitCheck()
{
    OpenSingleToolWindow(kCircuitCheck2, CFrameToolWindowLink::kCircuitCheckWindow);
}

void CMainFrame::OnUpdateCircuitCheck(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(ActiveDrawingHasReferences());
}

void CMainFrame::OnSearchCharacter() { ReplaceToolWindow(kSearch, CFrameToolWindowLink::kSearchWindow); }

void CMainFrame::OnUpdateSearchCharacter(CCmdUI* cmdUI) { OnUpdateActiveDrawing(cmdUI); }

void CMainFrame::OnWireDeviceSearch()
{
    if (ActiveDrawing() != nullptr)
        ReplaceToolWindow(kSearchDeviceWireNb, CFrameToolWindowLink::kWireDeviceSearchWindow);
}

void CMainFrame::OnCoilReference()
{
    OpenSingleToolWindow(kCoilRefSheet, CFrameToolWindowLink::kCoilReferenceWindow);
}

void CMainFrame::OnUpdateCoilReference(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    const CWnd* sheet = m_pToolDialogs[kCoilRefSheet];
    if (sheet != nullptr && sheet->GetSafeHwnd() != nullptr && sheet->IsWindowVisible())
        cmdUI->Enable(FALSE);
    else
        cmdUI->Enable(ActiveDrawingHasReferences());
}

void CMainFrame::OnConnectorList()
{
    OpenSingleToolWindow(kConnectorList, CFrameToolWindowLink::kConnectorListWindow);
}

void CMainFrame::OnUpdateConnectorList(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(!g_BatchClosing && ActiveDrawing() != nullptr);
}

void CMainFrame::OnCompareByDevice()
{
    if (m_pToolDialogs[kDeviceCompare] != nullptr)
        return;
    // The free comparison belongs to the device comparison that opens it.
    m_pToolDialogs[kFreeDrawCompare] = nullptr;
    CWnd* window = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kDeviceCompareWindow, this,
                                                            ActiveDrawing());
    if (window == nullptr)
        return;
    window->ShowWindow(SW_SHOW);
    m_pToolDialogs[kDeviceCompare] = window;
}

void CMainFrame::OnUpdateCompareByDevice(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(m_pToolDialogs[kDeviceCompare] == nullptr);
}

// Each changed format leaves the cache and its open windows read it again;
// after the run the drawings show it.
void CMainFrame::OnFormatFileFonts()
{
    KvFormatFontChangeHost host;
    host.formatChanged = [this](const CString& path) {
        if (CLentraxApp* app = CLentraxApp::Get())
            app->SymbolCache().RemoveCachedFormat(path);
        SendMessage(FM_RELOADDOCUMENT, reinterpret_cast<WPARAM>(path.GetString()), 0);
    };
    host.allChanged = [this] {
        CFrameViewServices::RefreshDrawingViews();
        SendMessage(WM_COMMAND, 32866, 0);
    };
    CFormatChangeFontDialog dialog(this, host);
    dialog.DoModal();
}

void CMainFrame::OnDrawingInfoDefault()
{
    KvRunDrawingInfoDefaultDialog(this);
}

void CMainFrame::OnUpdateAdministrator(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    cmdUI->Enable(TheDocumentAppState().libraryEditPermission != 0);
}

// ---- previews ----

void CMainFrame::OnSymbolPreview()
{
    const CString library = KvFrameBarLink().GetSymbolLibraryName();
    const int number = KvFrameToolWindowLink().GetSymbolBarNumber();
    if (m_pSymbolPreview != nullptr) {
        KvFrameToolWindowLink().ShowPreviewSymbol(m_pSymbolPreview, library, number, FALSE);
        return;
    }
    if (::GetKeyState(VK_SHIFT) >= 0)
        return;
    CWnd* window = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kSymbolPreviewWindow, this, nullptr);
    if (window == nullptr)
        return;
    window->ShowWindow(SW_SHOW);
    m_pSymbolPreview = window;
    KvFrameToolWindowLink().ShowPreviewSymbol(window, library, number, TRUE);
}

void CMainFrame::ShowPagePreview(const CString& path, int page)
{
    if (!TheProgramSettings().config.pagePreview)
        return;
    auto* preview = dynamic_cast<CPagePreviewDlg*>(m_pPagePreview);
    if (preview == nullptr) {
        auto made = std::make_unique<CPagePreviewDlg>(this);
        if (!made->Create(IDD_PAGE_PREVIEW, this))
            return;
        made->ShowWindow(SW_SHOWNOACTIVATE);
        preview = made.release();
        m_pPagePreview = preview;
    }
    preview->SetPage(path, page);
}

// ---- the closing commands ----

void CMainFrame::OnToolWindowClosed(UINT id)
{
    switch (id) {
    case 33197:
        DeleteToolDialog(kCircuitCheck2);
        break;
    case 33322:
        DeleteWindowObject(m_pPagePreview);
        break;
    case 33364:
        DeleteWindowObject(m_pSymbolPreview);
        break;
    case 33387:
        // Any of the three searches says so; all of them go.
        for (ToolDialog which : {kSearch, kSearchReplace, kSearchReplaceX})
            DeleteToolDialog(which);
        break;
    case 33391:
        DeleteToolDialog(kSearchDeviceWireNb);
        break;
    case 33439:
        DeleteToolDialog(kCoilRefSheet);
        break;
    case 33465:
        // The list says so from its destruction, and the notice arrives
        // later: by then a hidden list may have been replaced by a new one,
        // which must stay.
        if (const CWnd* list = m_pToolDialogs[kConnectorList]; list != nullptr && list->GetSafeHwnd() == nullptr)
            DeleteToolDialog(kConnectorList);
        break;
    case 33744:
        CloseReferencePopups();
        break;
    case 33834:
        DeleteToolDialog(kDeviceCompare);
        DeleteToolDialog(kFreeDrawCompare);
        break;
    default:
        break;
    }
}
