/*
 * Hands each OLE drag-and-drop callback to the list control behind the window it arrives with: the
 * window is cast to CListCtrlEx and that list decides the effect. A window of another type, or a
 * null pointer, refuses the drag with DROPEFFECT_NONE and the drop with FALSE.
 */
#include "uitools/OleListCtrlDropTarget.h"

#include "uitools/ListCtrlEx.h"

namespace {

CListCtrlEx* ListOf(CWnd* wnd)
{
    return dynamic_cast<CListCtrlEx*>(wnd);
}

}  // namespace

DROPEFFECT COleListCtrlDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CListCtrlEx* list = ListOf(pWnd);
    return list != nullptr ? list->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleListCtrlDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CListCtrlEx* list = ListOf(pWnd);
    return list != nullptr ? list->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

BOOL COleListCtrlDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CListCtrlEx* list = ListOf(pWnd);
    return list != nullptr ? list->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

void COleListCtrlDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (CListCtrlEx* list = ListOf(pWnd))
        list->OnDragLeave();
    // The base handler runs whether or not the cast found a list.
    COleDropTarget::OnDragLeave(pWnd);
}
