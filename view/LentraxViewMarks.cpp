// Immediate drawing of entities between repaints, the removal of the
// running command's rubber band, and the start of a paste. The corner
// previews of the fillet and chamfer commands are the corner join's
// (commands/CornerJoin), drawn by RedrawJoinPreview.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/NumberText.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ClientDC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "view/ViewClipboard.h"
#include "view/ViewMessages.h"

#include <cmath>

// ---- immediate drawing ----

void CLentraxView::DrawEntityNow(CEntity* e, COLORREF colour)
{
    // Drawing goes straight to the window, so without a window handle there is nothing to paint on
    // and the call ends quietly.
    if (e == nullptr || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // The flag is read once, so the crosshair calls before and after the entity stay paired at the
    // same point.
    const BOOL mark = m_bCursorMarkShown;
    if (mark)
        DrawCrosshair(&dc, m_ptCursorMark);
    // WofP is static to CEntity and so shared by all views: this view's own is put in for the
    // drawing and the previous one is restored afterwards. Leaving early between the two would
    // leave later drawing with the wrong one.
    const WofP active = CEntity::GetWofP();
    CEntity::SetWofP(m_wofp);
    {
        // The inner block ends the renderer's life before the shared WofP is put back.
        CEntityRenderer renderer(this);
        if (e->m_nType == ENTITY_LINE && static_cast<CLine*>(e)->m_pStart != nullptr)
            renderer.SetPenPosition(static_cast<CLine*>(e)->m_pStart);
        renderer.DrawEntity(&dc, e, static_cast<int>(colour));
    }
    CEntity::SetWofP(active);
    if (mark)
        DrawCrosshair(&dc, m_ptCursorMark);
}

// Unlike DrawEntityNow this neither tests the window nor handles the crosshair; DrawEntitiesNow,
// DrawEntityListNow and OnDrawEntityRange test the handle before they call it.
void CLentraxView::DrawOnWindowNow(const std::function<void(CDC* dc, CEntityRenderer& renderer)>& draw)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    const WofP active = CEntity::GetWofP();
    CEntity::SetWofP(m_wofp);
    {
        CEntityRenderer renderer(this);
        draw(&dc, renderer);
    }
    CEntity::SetWofP(active);
}

void CLentraxView::DrawEntitiesNow(CObList* list, COLORREF colour)
{
    if (list == nullptr || list->IsEmpty() || GetSafeHwnd() == nullptr)
        return;
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list->GetNext(pos));
            if (e == nullptr)
                continue;
            // The list can be a loose collection, so a line's start comes from its predecessor on
            // the page, not from its neighbour in the list.
            if (e->m_nType == ENTITY_LINE && m_pPage != nullptr)
                renderer.SetPenPosition(m_pPage->GetPrevEntity(e));
            renderer.DrawEntity(dc, e, static_cast<int>(colour));
        }
    });
}

void CLentraxView::DrawEntityListNow(CObList* list, COLORREF colour)
{
    if (list == nullptr || list->IsEmpty() || GetSafeHwnd() == nullptr)
        return;
    DrawOnWindowNow([&](CDC* dc, CEntityRenderer& renderer) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
            if (e == nullptr)
                continue;
            // The line's own m_pStart comes first; the page list is searched only when that is
            // null.
            if (e->m_nType == ENTITY_LINE) {
                CEntity* start = static_cast<CLine*>(e)->m_pStart;
                if (start == nullptr && m_pPage != nullptr && m_pPage->m_pList != nullptr) {
                    POSITION at = m_pPage->m_pList->Find(e);
                    // GetPrev steps the position back by one and its return value is not needed. A
                    // line at the head of the list ends with a null position, and so with a null
                    // start.
                    if (at != nullptr)
                        m_pPage->m_pList->GetPrev(at);
                    start = at != nullptr ? m_pPage->m_pList->GetAt(at) : nullptr;
                }
                renderer.SetPenPosition(start);
            }
            renderer.DrawEntity(dc, e, static_cast<int>(colour));
        }
    });
}

void CLentraxView::DeleteRubberBand()
{
    CPDFunc* tool = CPDFuncManager::GetActiveTool();
    if (tool != nullptr && tool->m_pRubberBand != nullptr) {
        delete tool->m_pRubberBand;
        // Cleared because the tool lives on and would otherwise keep a pointer to the deleted
        // band.
        tool->m_pRubberBand = nullptr;
    }
}

// ---- paste start ----

int CLentraxView::PrepareCopy(BOOL scaled)
{
    KvViewClipboard& clip = TheViewClipboard();
    CLentraxDoc* doc = GetDocument();
    // The question appears only for a document with the old header, a clip that is not from the
    // old version, and a profile value of 0. Any answer but OK returns 0 before clipboard or tool
    // state is touched.
    if (doc != nullptr && doc->m_bOldHeader != 0 && clip.sourceOldVersion == 0 &&
        AfxGetApp()->GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0) == 0) {
        if (KvConfirmOldVersionPaste(this) != IDOK)
            return 0;
    }
    // The ratio is page scale divided by source scale: 0.5 on the page and 1.0 at the source give
    // 0.5. A source scale of zero keeps 1.0 and avoids the division.
    double ratio = 1.0;
    if (scaled && m_pPage != nullptr && clip.sourceScale != 0.0)
        ratio = ParseScaleValue(m_pPage->m_PageInfo.m_strScale) / clip.sourceScale;
    SendMessage(WM_COMMAND, ID_VIEW_CONNECT_CLIPBOARD_SYMBOLS, 0);
    if (CPDFuncManager::GetFuncType() == 4 && (CPDFuncManager::GetFuncKind() == 0 || CPDFuncManager::GetFuncKind() == 1))
        SendMessage(VM_BAND_ERASE, 1, 0);
    // The base point is set afresh from the saved one for each paste, and the shared select state
    // gets it before the tool starts.
    clip.basePoint = clip.savedBasePoint;
    TheSelectSharedState().pasteReference = clip.basePoint;
    CPDFuncManager::StartInterruptTool(this, m_pPage, 5, 0, 0, 0, ratio);
    return 1;
}
