// The pointer feedback that XOR drawing removes by drawing it again: the
// snap preview mark with the entities that own its point, the converging
// squares between two points, and the reset when the pointer leaves.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/TextSearch.h"
#include "outside/entcore/Entity.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"
#include "view/ViewBandMessages.h"
#include "view/ViewFeedbackSources.h"

// Takes pointer feedback off the view by drawing the same shape again in XOR, which restores the
// pixels beneath. That works only while pen, brush, raster mode and position match the first
// drawing, so EraseSnapPreviewMark relies on its caller's DC set-up and EraseSnapPreviewMarkNow
// supplies one. The shown flags matter because an erase with nothing on screen would draw the
// shape instead. Snap entities are handled by message, not by XOR.
void CLentraxView::EraseSnapPreviewMark(CDC* pDC)
{
    if (!m_bSnapPreviewShown)
        return;
    // Drawn again where it was, whatever the switches say now.
    const CPoint q = WorldToDevice(m_snapPreviewPoint);
    const int h = m_nSnapPreviewHalfSize;
    pDC->Rectangle(q.x - h, q.y - h, q.x + h + 1, q.y + h + 1);
    m_bSnapPreviewShown = 0;
}

void CLentraxView::EraseSnapPreviewMarkNow()
{
    if (!m_bSnapPreviewShown || GetSafeHwnd() == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPen pen(PS_SOLID, 2, GetInvertedBackColor());
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    EraseSnapPreviewMark(&dc);
    dc.SetROP2(oldRop);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CLentraxView::RepaintSnapEntities()
{
    for (POSITION pos = m_snapPreviewEntities.GetHeadPosition(); pos;) {
        CEntity* e = m_snapPreviewEntities.GetNext(pos);
        if (e != nullptr)
            SendMessage(VM_INVALIDATE_FEEDBACK_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    }
}

// Unlike RepaintSnapEntities this empties the list, taking each entity off before its message is
// sent. The entities themselves are not freed.
void CLentraxView::ClearSnapEntities()
{
    while (!m_snapPreviewEntities.IsEmpty()) {
        CEntity* e = m_snapPreviewEntities.RemoveHead();
        if (e != nullptr)
            SendMessage(VM_INVALIDATE_FEEDBACK_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    }
}

void CLentraxView::FlashPoint(CDC* pDC, CPoint from, CPoint to)
{
    if (pDC == nullptr)
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    CBrush brush(RGB(0, 255, 255));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    const double dx = from.x - to.x;
    const double dy = from.y - to.y;
    auto strokes = [pDC](CPoint c, int w) {
        pDC->MoveTo(c.x, c.y - w);
        pDC->LineTo(c.x, c.y + w);
        pDC->MoveTo(c.x - w, c.y);
        pDC->LineTo(c.x + w, c.y);
    };
    // Six steps, i = 11, 9, 7, 5, 3, 1. With from.x = 110 and to.x = 0 the centres are 110, 90,
    // 70, 50, 30, 10, so the first lies on from and the last stops just short of to.
    for (int i = 11; i >= 1; i -= 2) {
        const CPoint c(static_cast<int>(dx / 11.0 * i) + to.x, static_cast<int>(dy / 11.0 * i) + to.y);
        const CRect square(c.x - i, c.y - i, c.x + i, c.y + i);
        pDC->Rectangle(&square);
        const int w = square.Width();
        strokes(c, w);
        TheFeedbackSources().sleep(20);
        strokes(c, w);
        pDC->Rectangle(&square);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    pDC->SetROP2(oldRop);
}

void CLentraxView::EndPointerFeedback()
{
    TheTrackingState().pointerTracking = FALSE;
    // The tip goes before the crosshair below, because the pixels it saved were taken with the
    // crosshair drawn.
    EraseCursorTip(nullptr);
    EraseSnapPreviewMarkNow();
    if (GetSafeHwnd() != nullptr) {
        if (CRubberBand* band = CPDFuncManager::GetRubberBand()) {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            band->Erase(&dc);
        }
        if (m_bCursorMarkShown) {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            DrawCrosshair(&dc, m_ptCursorMark);
            m_bCursorMarkShown = 0;
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
            // Makes OnMouseMove drop the next move it gets after the mark was removed here.
            m_bSkipMoveAfterLeave = 1;
        }
    }
    EndSymbolNumberInput();
    m_bOnLineNumber = 0;
    // OnLButtonUp takes a point only while this is set, so a release after the pointer left gives
    // none.
    m_bLButtonDown = 0;
}
