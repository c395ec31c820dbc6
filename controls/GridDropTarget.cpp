/*
 * Passes enter, over, drop and leave events on to the grid without the window argument, so the
 * grid alone decides the drop effect. The grid is held by a bare pointer and must outlive this
 * target.
 */
#include "controls/GridDropTarget.h"

#include "controls/GridCtrl.h"

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_pGrid->OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return m_pGrid->OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CGridDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    return m_pGrid->OnDrop(pDataObject, dropEffect, point);
}

void CGridDropTarget::OnDragLeave(CWnd*)
{
    m_pGrid->OnDragLeave();
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}
