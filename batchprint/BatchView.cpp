#include "batchprint/BatchView.h"

#include "batchprint/BatchMainFrame.h"
#include "batchprint/BatchRun.h"
#include "circuit/CoilContactLists.h"
#include "circuit/CrossReferenceModel.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/ExtraPageData.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"
#include "commands/CommandMessages.h"
#include "view/ViewState.h"

#include <algorithm>

CBatchRun* CBatchDoc::s_pRun = nullptr;

IMPLEMENT_DYNCREATE(CBatchDoc, CLentraxDoc)

BOOL CBatchDoc::OnOpenDocument(LPCTSTR)
{
    if (s_pRun == nullptr || s_pRun->m_nFirstPage == 0)
        return FALSE;
    m_nDocKind = s_pRun->m_bFormatDocument ? 3 : s_pRun->m_bSymbolLibrary ? 4 : 1;
    m_nFirstPage = s_pRun->m_nFirstPage;
    if (m_nDocKind == 1) {
        // The cross references of the whole drawing give the printed pages
        // their coil tables; they are read once through a handle of the
        // document's own and never written back.
        CFileException error;
        if (m_File.Open(s_pRun->m_tokens.drawingPath.GetString(), CFile::modeRead | CFile::shareDenyNone, &error)) {
            UINT count = 0;
            CEntityList none;
            CDLL_Rawfile reader(&none);
            if (reader.OpenedZbnDataRead(m_File, &m_ZbnHeader, 0, count, nullptr)) {
                m_nVersion = ZbnTagVersion(m_ZbnHeader);
                CCrossReferenceModel(*this).BuildManagedTables(s_pRun->m_tokens.drawingPath, FALSE);
                m_bReferences = true;
            }
            while (!none.IsEmpty())
                delete static_cast<CEntity*>(none.RemoveHead());
            // Closed at once: the copy is deleted when the window closes.
            m_File.Abort();
        }
    }
    return ReadPageAfresh(m_nFirstPage);
}

void CBatchDoc::OnCloseDocument()
{
    // The copy is read, never written: no reference file or other side file
    // is made beside it.
    for (int page : m_loaded)
        UnloadPage(page);
    m_loaded.clear();
    COleDocument::OnCloseDocument();
}

BOOL CBatchDoc::IsPageExist(int page)
{
    if (s_pRun == nullptr || page <= 0)
        return FALSE;
    if (s_pRun->m_bFormatDocument)
        return page == 1 ? TRUE : FALSE;
    if (s_pRun->m_bSymbolLibrary)
        return s_pRun->IsLibrarySymbol(page);
    CDLL_Rawfile raw;
    return raw.IsPageExist(s_pRun->m_drawing, static_cast<short>(page)) ? TRUE : FALSE;
}

BOOL CBatchDoc::ReadPageAfresh(int page)
{
    if (s_pRun == nullptr || page <= 0)
        return FALSE;
    if (GetPageData(page) != nullptr)
        UnloadPage(page);
    auto* data = new CDataContainer;
    data->m_nPageNo = page;
    data->m_pList = new CEntityList(10);
    if (s_pRun->m_bFormatDocument) {
        if (page != 1 || !s_pRun->ReadFormatDocument(*data->m_pList, data->m_PageInfo, data->m_RefArea)) {
            delete data;
            return FALSE;
        }
    } else if (s_pRun->m_bSymbolLibrary) {
        if (!s_pRun->ReadLibrarySymbol(page, *data->m_pList, data->m_PageInfo)) {
            delete data;
            return FALSE;
        }
        data->m_nRecordCount = data->m_pList->GetCount();
    } else {
        CDLL_Rawfile reader(data->m_pList);
        ZbnHeaderED header;
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(s_pRun->m_drawing, &header, static_cast<short>(page), count,
                                      &data->m_PageInfo)) {
            delete data;
            return FALSE;
        }
        m_ZbnHeader = header;
        // A page of a drawing that carries its formats brings its own,
        // which the view then shows and prints under the page.
        m_nVersion = ZbnTagVersion(m_ZbnHeader);
        KvKeepExtraPageData(*this, page, reader);
    }
    data->SaveLayerSets();
    AddLoadedPage(data);
    if (m_bReferences)
        CCoilContactLists(*this).UpdateCoilReferences(data, FALSE);
    if (std::find(m_loaded.begin(), m_loaded.end(), page) == m_loaded.end())
        m_loaded.push_back(page);
    return TRUE;
}

IMPLEMENT_DYNCREATE(CBatchView, CLentraxView)

BEGIN_MESSAGE_MAP(CBatchView, CLentraxView)
    ON_COMMAND(ID_BATCH_PRINT, OnBatchPrint)
    // Bound and enabled, with no effect here.
    ON_COMMAND(57856, OnInertCommand)
    ON_COMMAND(32769, OnInertCommand)
    ON_COMMAND(33051, OnInertCommand)
    ON_COMMAND(33052, OnInertCommand)
    ON_COMMAND(33053, OnInertCommand)
    ON_COMMAND(33054, OnInertCommand)
    ON_COMMAND(33144, OnInertCommand)
    ON_COMMAND(33145, OnInertCommand)
END_MESSAGE_MAP()

void CBatchView::OnInitialUpdate()
{
    CLentraxView::OnInitialUpdate();
    m_nFirstPage = m_nPage;
    if (m_pPage == nullptr) {
        // Nothing to print: the window goes (a hidden window gets no paint
        // that could ask for it), and the log says which page was not read.
        if (CBatchDoc::s_pRun != nullptr)
            CBatchDoc::s_pRun->LogRunFailure(CBatchRun::kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED, m_nPage);
        m_bCloseRequest = true;
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_CLOSE);
        return;
    }
    if (CBatchDoc::s_pRun != nullptr)
        CBatchDoc::s_pRun->m_pView = this;
    PostMessage(WM_COMMAND, ID_BATCH_PRINT, 0);
}

void CBatchView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Only what pointer input needs: the drawing view takes the pointer's
    // moves (the commands' feedback) only as the program-wide active view.
    if (bActivate && pActivateView == this)
        TheViewState().activeView = this;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL CBatchView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, ID_BATCH_INTERRUPT_COMMAND, 0);
        return TRUE;
    }
    return FALSE;
}

void CBatchView::OnDraw(CDC* pDC)
{
    if (m_bCloseRequest) {
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_BATCH_CLOSE_CHILD_FRAME, 0);
        return;
    }
    // On the printer the page being printed is drawn as the run prints it:
    // fitted to the paper, its format with the coil table over as many
    // sheets as the table needs.
    CBatchRun* run = CBatchDoc::s_pRun;
    if (pDC != nullptr && pDC->IsPrinting() && run != nullptr && run->m_printPage) {
        run->m_printPage(*pDC);
        return;
    }
    CLentraxView::OnDraw(pDC);
}

BOOL CBatchView::GoToPage(int n)
{
    CBatchDoc* doc = GetBatchDocument();
    if (doc == nullptr)
        return FALSE;
    // The running command's marks go before the page under them does.
    SendMessage(VM_BAND_ERASE, 0, 0);
    // Another view of the drawing that shows page n is brought forward
    // instead, and nothing else changes.
    if (CPageView* shown = doc->FindPageView(n); shown != nullptr && shown != this) {
        if (auto* other = dynamic_cast<CView*>(shown))
            if (CFrameWnd* frame = other->GetParentFrame())
                frame->ActivateFrame();
        return TRUE;
    }
    // A missing page is asked for, as at the start (the page loop itself
    // asks only for pages that are there).
    if (!doc->IsPageExist(n)) {
        CBatchRun* run = CBatchDoc::s_pRun;
        CPageInfo created;
        if (run == nullptr || run->m_bFormatDocument || run->m_bSymbolLibrary ||
            !run->CreateMissingPage(run->m_tokens.drawingPath, n, created) || !doc->IsPageExist(n)) {
            SyncPageBar();
            return FALSE;
        }
    }
    // Always read from the file, the page shown now too: a pass that comes
    // back to a page prints it as the drawing holds it. The view lets go of
    // a page that the read drops, so a failed read leaves it on none.
    if (n == m_nPage)
        m_pPage = nullptr;
    if (!doc->ReadPageAfresh(n))
        return FALSE;
    const int previous = m_nPage;
    m_nPage = n;
    if (!SwitchToCurrentPage()) {
        m_nPage = previous;
        return FALSE;
    }
    // The running command starts again on the new page.
    CPDFuncManager::Cancel();
    CPDFuncManager::SetDataContainer(m_pPage);
    Invalidate(FALSE);
    // The frame's page combo shows the page now shown.
    SyncPageBar();
    return TRUE;
}

void CBatchView::OnBatchPrint()
{
    CBatchRun* run = CBatchDoc::s_pRun;
    CWnd* main = AfxGetMainWnd();
    // No input reaches the program while it prints.
    if (main != nullptr)
        main->EnableWindow(FALSE);
    if (run != nullptr)
        run->PrintPages();
    if (main != nullptr)
        main->EnableWindow(TRUE);
    if (run != nullptr) {
        run->m_pView = nullptr;
        if (!run->m_tokens.singlePage)
            run->m_drawing.Abort();
    }
    if (main != nullptr)
        main->PostMessage(WM_CLOSE);
}
