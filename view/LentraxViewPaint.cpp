// The view's paint: background and paper, the format layer, the page layer,
// the symbol document's origin and area, then the marks that must survive a
// repaint; afterwards mouse input queued during the paint is dropped.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

void CLentraxView::OnDraw(CDC* pDC)
{
    if (m_bPreview && !m_bPreviewContent)
        return;
    if (m_bCloseRequest) {
        // The page could not be read: the frame closes this view.
        KvPostViewFrameCommand(ID_FRAME_CLOSE_ACTIVE_VIEW);
        return;
    }
    m_bPainting = 1;
    if (m_pPage == nullptr) {
        m_bPainting = 0;
        return;
    }
    KvPaintClip& clip = KvPaintClipBox();
    const int region = pDC->GetClipBox(&clip.rect);
    clip.valid = region == SIMPLEREGION || region == COMPLEXREGION;
    CEntity::SetWofP(m_wofp);

    PaintBackground(pDC);
    const int kind = GetDocKind();
    if (!m_pPage->m_PageInfo.m_bFormatHidden && m_pFormat != nullptr && m_pFormat->m_pList != nullptr &&
        !m_pFormat->m_pList->IsEmpty()) {
        CEntityRenderer format(this);
        format.m_bFormat = 1;
        format.DrawEntityList(pDC, m_pFormat->m_pList, -1);
        format.m_bFormat = 0;
    }
    {
        CEntityRenderer page(this);
        if (m_pPage->m_pList != nullptr && !m_pPage->m_pList->IsEmpty())
            page.DrawEntityList(pDC, m_pPage->m_pList, -1);
    }
    if (kind == 4 || kind == 5 || kind == 6) {
        CEntityRenderer marks(this);
        marks.DrawSymbolOriginAndArea(pDC, m_pPage->m_SymHeader);
    }
    m_bPainting = 0;

    m_bSkipNextMove = 0;
    clip.valid = FALSE;
    DrainQueuedMouseInput();
}

void CLentraxView::PaintBackground(CDC* pDC)
{
    // The grey surround and the paper are laid out in client pixels.
    const CPoint origin = pDC->SetViewportOrg(0, 0);
    CEntityRenderer background(this);
    background.DrawPageBackground(pDC);
    pDC->SetViewportOrg(origin);
}

void CLentraxView::DrainQueuedMouseInput()
{
    if (CPDFuncManager::HasInput() || m_pSelection != nullptr || GetSafeHwnd() == nullptr)
        return;
    // A drag must not replay after a slow paint; only a release counts.
    BOOL released = FALSE;
    MSG msg;
    while (::PeekMessage(&msg, GetSafeHwnd(), WM_MOUSEFIRST, 0x20E, PM_REMOVE))
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP)
            released = TRUE;
    if (released) {
        m_bLButtonArmed = 0;
        m_bRButtonArmed = 0;
        ::ReleaseCapture();
    }
}
