// The view's paint: background and paper, the format layer, the page layer,
// the symbol document's origin and area, the OLE items, then the marks that
// must survive a repaint; afterwards mouse input queued during a slow paint
// is dropped.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "common/TextSearch.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "render/ReferenceTables.h"
#include "settings/ProgramSettings.h"
#include "symbols/SignKeywordDrawing.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <sys/stat.h>

namespace {

// Start-up timing (bench_road, BM_StartFirstPaint): with KV_BENCH_PAINTED
// naming the benchmark's pipe, the first paint of a page in the process
// writes one line to it. Only an existing pipe is written: a variable that
// names an ordinary file by mistake must not truncate it.
void TellFirstPagePainted()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    const char* path = std::getenv("KV_BENCH_PAINTED");
    struct stat info {};
    if (path == nullptr || *path == 0 || ::stat(path, &info) != 0 || !S_ISFIFO(info.st_mode))
        return;
    std::ofstream out(path);
    out << "painted" << std::endl;
}


constexpr UINT kPaintTextFollowUp = 33671;  // 0x8387: the text command places its text
constexpr int kAttributeOrderCommand = 10;  // interrupt type of the attribute input order
// Only a slow paint drains the mouse queue: here paints run between queued
// input events, so draining after every paint would throw away clicks the
// user made before the paint, and a short paint leaves no time to act
// during it anyway.
constexpr std::chrono::milliseconds kSlowPaint{100};

}  // namespace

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
    const auto started = std::chrono::steady_clock::now();
    CopyOldFamilyHeaderSettings();
    if (m_pPage == nullptr) {
        m_bPainting = 0;
        return;
    }
    KvPaintClip& clip = KvPaintClipBox();
    const int region = pDC->GetClipBox(&clip.rect);
    clip.valid = region == SIMPLEREGION || region == COMPLEXREGION;
    // A paint over the cursor tip covers it: its saved pixels are stale now.
    if (m_bTipShown && clip.valid) {
        const CRect tip(m_ptTip, m_sizeTip);
        CRect common;
        if (common.IntersectRect(&tip, &clip.rect))
            m_bTipShown = 0;
    }
    CEntity::SetWofP(m_wofp);

    PaintBackground(pDC);
    const int kind = GetDocKind();
    if (!m_pPage->m_PageInfo.m_bFormatHidden && m_pFormat != nullptr)
        PaintFormatLayer(pDC);
    PaintPageLayer(pDC, kind);
    if (!m_pPage->m_PageInfo.m_bFormatHidden && m_pFormat != nullptr)
        DrawOleItems(pDC, m_pFormat->m_OleItems);
    DrawOleItems(pDC, m_pPage->m_OleItems);
    const KvDrawingToolState& tools = TheDrawingToolState();
    if (tools.highlight)
        DrawWorldRect(pDC, tools.highlightRect, FALSE);
    // Only the view the pointer works in shows the command's rubber band; a
    // frame that does not answer leaves it to the view made active last.
    LRESULT active = KvSendToViewFrame(FM_GET_ACTIVE_VIEW);
    if (active == 0)
        active = reinterpret_cast<LRESULT>(TheViewState().activeView);
    if (active == reinterpret_cast<LRESULT>(this)) {
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        if (band != nullptr && band->m_bVisible && band->m_nCount >= 0 && band->m_nCount < kRubberBandPointCapacity)
            band->Draw(pDC, band->m_ptClient[band->m_nCount]);
    }
    m_bPainting = 0;
    PaintFeedback(pDC);
    TellFirstPagePainted();

    m_bSkipNextMove = 0;
    clip.valid = FALSE;
    if (std::chrono::steady_clock::now() - started >= kSlowPaint)
        DrainQueuedMouseInput();
    // Told after the paint: a message box inside it would paint again under itself.
    if (m_pCircuitComp && m_pCircuitComp->IsMessagePending())
        m_pCircuitComp->ShowPendingMessage();
}

void CLentraxView::CopyOldFamilyHeaderSettings()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || doc->m_nDocKind != 1 || !doc->m_bOldHeader)
        return;
    // The title-block keywords of old drawings follow the settings of the day.
    const CProgramSettings& s = TheProgramSettings();
    doc->m_ZbnHeader.dateForm = s.v40.dateForm;
    doc->m_ZbnHeader.zeroSuppressTP = s.v40.zerosupresTp;
    doc->m_ZbnHeader.zeroSuppressZP = s.v40.zerosupresZp;
    doc->m_ZbnHeader.zeroSuppressOther = s.v40.zerosupresEtc;
    doc->m_ZbnHeader.englishFromTo = static_cast<BYTE>(s.v40.fromtoEnglish);
}

void CLentraxView::PaintFormatLayer(CDC* pDC)
{
    CEntityRenderer format(this);
    format.DrawReferenceArea(pDC, &m_pFormat->m_RefArea, 0);
    if (m_pFormat->m_pList != nullptr && !m_pFormat->m_pList->IsEmpty()) {
        // The title block's design-change table rows, before its keywords expand.
        if (CLentraxDoc* drawing = GetDocument(); drawing != nullptr && drawing->m_nDocKind == 1) {
            drawing->m_nDesignChangeRows = 0;
            CountDesignChangeRows(m_pFormat->m_pList, drawing->m_nDesignChangeRows);
        }
        format.m_bFormat = 1;
        format.DrawEntityList(pDC, m_pFormat->m_pList, -1);
        format.m_bFormat = 0;
    }
    // A drawing page's coil table goes over the title block; the page's own
    // coil rows fill it.
    const CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || doc->m_nDocKind != 1 || m_pPage->m_PageInfo.pageKind >= 7)
        return;
    KvDrawPageReferenceTable(format, pDC, *doc, m_nPage, m_pFormat->m_Reference, m_pPage->m_RefTables);
}

void CLentraxView::PaintPageLayer(CDC* pDC, int kind)
{
    CEntityList* entities = m_pPage->m_pList;
    CEntityList* source = m_pPage->m_pOriginalList;
    const BOOL hasEntities = entities != nullptr && !entities->IsEmpty();
    const BOOL hasSource = source != nullptr && !source->IsEmpty();
    {
        CEntityRenderer page(this);
        if (kind == 3 || kind == 7)
            page.DrawReferenceArea(pDC, &m_pPage->m_RefArea, 0);
        const CProgramSettings& s = TheProgramSettings();
        if (s.circuitcomp.sourcedisp && hasSource) {
            // The circuit before editing, shifted and pale behind the page.
            KvComparisonSourceFlag() = TRUE;
            page.DrawEntityListOffset(pDC, source, s.circuitcomp.sourceofsx, s.circuitcomp.sourceofsy,
                                      s.circuitcomp.sourcecolor);
            KvComparisonSourceFlag() = FALSE;
        }
        if (hasEntities)
            page.DrawPageEntityList(pDC, m_pPage);
    }
    if (hasSource && hasEntities)
        DrawCircuitCompare(pDC, entities);
    if (kind == 4 || kind == 5 || kind == 6) {
        CEntityRenderer marks(this);
        marks.DrawSymbolOriginAndArea(pDC, m_pPage->m_SymHeader);
        if (CPDFuncManager::GetInterruptType() == kAttributeOrderCommand)
            marks.DrawAttributeInputOrder(pDC, entities);
    }
    if (kind == 3 || kind == 7) {
        // A format shows where its own reference table will stand.
        CEntityRenderer frame(this);
        const KvReferenceTableDefinition def = KvReferenceTableOf(m_pPage->m_Reference);
        frame.DrawReferenceTableFrame(pDC, &def);
    }
}

void CLentraxView::PaintFeedback(CDC* pDC)
{
    if (m_bLocationMark)
        DrawLocationMark(pDC, 0);
    if (m_bRedrawCursorMark) {
        DrawCrosshair(pDC, m_ptCursorMark);
        m_bCursorMarkShown = 1;
        m_bRedrawCursorMark = 0;
    }
    if (m_bSnapPreviewShown) {
        CPen pen(PS_SOLID, 2, GetInvertedBackColor());
        CPen* oldPen = pDC->SelectObject(&pen);
        CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
        const int oldRop = pDC->SetROP2(R2_XORPEN);
        DrawSnapPreviewMark(pDC);
        pDC->SetROP2(oldRop);
        if (oldBrush)
            pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    if (TheDrawingToolState().textFollowUp)
        SendMessage(WM_COMMAND, kPaintTextFollowUp, 0);
    for (int i = 0; i < m_nMarkers && i < 256; ++i)
        DrawXMark(pDC, m_markers[i], FALSE);
    if (m_areaFrameShown)
        DrawAreaFrame();
}

CObList* CLentraxView::GetRenderOptionAreas() const
{
    return m_pPage != nullptr ? m_pPage->m_pOptionList : nullptr;
}

// The paint, not the erase, lays the background: most invalidations ask for
// no erase, and the page would then be painted over its old picture.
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
