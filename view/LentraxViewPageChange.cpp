// The view's move to another page of its document (every page jump, the
// frame's page bar and the document's reload go through here) and the
// frame's page bar following the view's page.

#include "view/LentraxView.h"
#include "view/ViewInputMessages.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "files/DocumentHeaderServices.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"
#include "view/ViewQueryMessages.h"
#include "view/ViewState.h"

#include <optional>

BOOL CViewHost::QueryLeavePage(CLentraxDoc& doc, int page)
{
    const CDataContainer* c = doc.GetPageData(page);
    if (c == nullptr || !c->IsModified())
        return TRUE;
    return doc.CountPageViews(page) >= 2 ? TRUE : FALSE;
}

CDataContainer* CLentraxView::FetchPage()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return nullptr;
    CDataContainer* page = doc->GetPageData(m_nPage);
    if (page == nullptr && doc->ReadPage(m_nPage))
        page = doc->GetPageData(m_nPage);
    m_pPage = page;
    return page;
}

void KvPageBarFor(int docKind, int page, int& enabled, int& shown)
{
    const bool pages = docKind < 3 || docKind > 7;
    enabled = pages ? 1 : 0;
    shown = pages ? page : 0;
}

int CLentraxView::SyncPageBar()
{
    int enabled = 0;
    int shown = 0;
    KvPageBarFor(static_cast<int>(SendMessage(VM_DOCUMENT_KIND, 0, 0)), m_nPage, enabled, shown);
    KvSendToViewFrame(FM_PAGE_BAR_ENABLE, static_cast<WPARAM>(enabled), 0);
    KvSendToViewFrame(FM_PAGE_BAR_SELECT, static_cast<WPARAM>(shown), 0);
    return 1;
}

int CLentraxView::GoToPage(int n)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    KvViewState& state = TheViewState();
    CViewHost& host = ViewHost();
    if (TheProgramSettings().disp.keepZoomArea != 0)
        GetClientWorldRect(state.keptZoomArea);
    // A held tip belongs to the page being left: the next page's first
    // pointer move shows its own.
    m_bStickyTip = 0;
    SendMessage(WM_COMMAND, ID_VIEW_ERASE_CURSOR_TIP, 0);
    EraseSnapPreviewMarkNow();

    if (CPageView* shown = doc->FindPageView(n)) {
        auto* view = dynamic_cast<CView*>(shown);
        if (auto* child = dynamic_cast<CMDIChildWnd*>(view != nullptr ? view->GetParentFrame() : nullptr))
            child->MDIActivate();
        return 1;
    }
    if (!host.QueryLeavePage(*doc, m_nPage)) {
        SyncPageBar();
        return 0;
    }
    if (n == m_nPage + 1)
        n = FindNextPage(*doc, m_nPage, FALSE);
    else if (n == m_nPage - 1)
        n = FindNextPage(*doc, m_nPage, TRUE);
    if (n == -1)
        return 0;
    if (!DocumentHasPage(*doc, n)) {
        if (auto* bar = reinterpret_cast<CWnd*>(KvSendToViewFrame(FM_NUMERIC_INPUT_BAR))) {
            if (bar->GetSafeHwnd() != nullptr && bar->IsWindowVisible()) {
                KvCommandHost().ShowInput(bar, 0);
                KvCommandHost().ResetFields(bar, 0);
            }
        }
        SyncPageBar();
        return 0;
    }

    m_bSkipNextMove = 1;
    std::optional<CWaitCursor> wait(std::in_place);
    SendMessage(WM_COMMAND, ID_VIEW_DROP_HIGHLIGHT, 0);

    // The new page is had first: a page that cannot be read leaves the view
    // where it was.
    CDataContainer* next = doc->GetPageData(n);
    if (next == nullptr && doc->ReadPage(n))
        next = doc->GetPageData(n);
    if (next == nullptr) {
        AfxMessageBox(IDS_VIEW_READ_FAILED);
        m_bSkipNextMove = 0;
        // The save question may have dropped the page's changes and its
        // container; the view takes the page again from the file.
        if (m_pPage == nullptr) {
            if (SwitchToCurrentPage()) {
                CPDFuncManager::SetView(this);
                CPDFuncManager::SetDataContainer(m_pPage);
            } else {
                KvPostViewFrameCommand(ID_FRAME_FILE_CLOSE);
            }
        }
        SyncPageBar();
        return 0;
    }

    const int old = m_nPage;
    if (old != n && doc->CountPageViews(old) == 1 && doc->GetPageData(old) != nullptr) {
        // Nothing may keep pointing into the page that goes.
        CPDFuncManager::Cancel();
        CPDFuncManager::SetDataContainer(nullptr);
        m_snapPreviewEntities.RemoveAll();
        SetEditedSymbol(nullptr);
        m_pPage = nullptr;
        doc->UnloadPage(old);
    }
    m_nPage = n;
    doc->m_nFirstPage = n;
    state.lastPage = n;
    if (!SwitchToCurrentPage()) {
        // The page was in hand a moment ago; should it still fail, the
        // window goes as a window without a page does.
        AfxMessageBox(IDS_VIEW_READ_FAILED);
        KvPostViewFrameCommand(ID_FRAME_FILE_CLOSE);
        m_bSkipNextMove = 0;
        return 0;
    }

    CPDFuncManager::Cancel();
    BindCommandsToView();

    ApplyPageScale();
    host.SelectProjectTreePage(m_pPage->m_strPath, n);
    SyncPageBar();

    if (!host.SetSymbolBarFile(m_pPage->m_PageInfo.m_strSymbolLibrary)) {
        const BOOL plc = KvSendToViewFrame(FM_ACTIVE_PLC_TYPE) != 0 ? TRUE : FALSE;
        const BOOL kind1 = KvSendToViewFrame(FM_ACTIVE_PAGE_KIND) == 1 ? TRUE : FALSE;
        if (plc && host.IsPlcBarStateChanged(plc, kind1))
            KvSendToViewFrame(WM_COMMAND, ID_FRAME_REFRESH_PROJECT);
    }
    const BOOL kind1 = KvSendToViewFrame(FM_ACTIVE_PAGE_KIND) == 1 ? TRUE : FALSE;
    state.crossPointSwitch[0] = state.crossPointSwitch[1] = kind1;
    KvSendToViewFrame(FM_ACTIVE_PAGE, reinterpret_cast<WPARAM>(m_pPage), static_cast<LPARAM>(n));

    wait.reset();
    m_strActivePath = m_pPage->m_strPath;
    m_nActivePage = m_pPage->m_nPageNo;
    PostMessage(WM_COMMAND, ID_VIEW_V40_CYCLE_WARNING, 0);
    return 1;
}
