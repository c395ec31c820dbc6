#pragma once
// CGridDropTarget: hands drags over a grid's window to the grid. It never
// scrolls the grid during a drag.

#include "platform/win/OleDropTarget.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
public:
    explicit CGridDropTarget(CGridCtrl* pGrid) : m_pGrid(pGrid) {}

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

private:
    CGridCtrl* m_pGrid;
};
