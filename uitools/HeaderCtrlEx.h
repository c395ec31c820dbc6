#pragma once
// CHeaderCtrlEx: the header of CListCtrlEx. With dragging on, a header item
// dragged onto another column boundary moves that column there (the owner
// list's DragColumn does the moving).

#include "platform/core/Rect.h"
#include "platform/win/HeaderCtrl.h"
#include "platform/win/MsgMap.h"

#include <memory>

class CListCtrlEx;

class CHeaderCtrlEx : public CHeaderCtrl {
public:
    using DropColumnFn = void (CListCtrlEx::*)(int from, int to);

    CHeaderCtrlEx();
    ~CHeaderCtrlEx() override = default;

    BOOL m_bDragEnable = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bDragging = FALSE;
    std::unique_ptr<int[]> m_pWidths;
    int m_nSrcCol = 0;
    int m_nDstCol = 0;
    CRect m_rcMark;
    DropColumnFn m_pfnDropColumn = nullptr;
    CListCtrlEx* m_pOwner = nullptr;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int m_nWidths = 0;
};
