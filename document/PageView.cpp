/*
 * Passes layer switches from a page view to the document that owns the page, using the view's
 * current page number, and combines entities into one area to repaint.
 */
#include "document/PageView.h"

#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/View.h"

void CPageView::InvalidateViewEntities(const CEntityList& entities)
{
    // An empty list has no extent to mark.
    if (!entities.IsEmpty())
        InvalidateViewArea(EntityListExtent(entities));
}

namespace {

// The drawing whose page the view shows: a page view is a CView of it.
CLentraxDoc* PageViewDocument(CPageView* view)
{
    // A cross cast: CPageView is not related to CView, so it works through the object that derives
    // from both. A view that is no CView, or has another kind of document, gives null and the
    // layer calls do nothing.
    auto* window = dynamic_cast<CView*>(view);
    return window != nullptr ? dynamic_cast<CLentraxDoc*>(window->GetDocument()) : nullptr;
}

}  // namespace

void CPageView::SetPageLayerDisplay(int layer, BOOL on)
{
    if (CLentraxDoc* doc = PageViewDocument(this))
        doc->SetPageDisplayLayer(GetViewPageNo(), layer, on);
}

void CPageView::SetPageLayerLock(int layer, BOOL on)
{
    if (CLentraxDoc* doc = PageViewDocument(this))
        doc->SetPageLockLayer(GetViewPageNo(), layer, on);
}

void CPageView::SetPageLayerPrint(int layer, BOOL on)
{
    if (CLentraxDoc* doc = PageViewDocument(this))
        doc->SetPagePrintLayer(GetViewPageNo(), layer, on);
}
