#pragma once
// CTreeCtrlEx: a tree with several selected items among siblings and
// dragging of the selected items with an insertion line. A derived tree
// decides what may be dragged, where it may be dropped and what a drop does.

#include "platform/gdi/Font.h"
#include "platform/win/ImageList.h"
#include "platform/win/TreeCtrl.h"

class CTreeCtrlEx : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlEx)
public:
    // Keeps a plain click's selection for a moment, for a drag.
    static constexpr UINT_PTR kPendingTimer = 316;
    static constexpr UINT kPendingDelay = 100;
    // Cursors over a target, over a target when copying, and over no target.
    static constexpr UINT kCursorMove = 633;
    static constexpr UINT kCursorCopy = 634;
    static constexpr UINT kCursorNoDrop = 635;

    CTreeCtrlEx();
    ~CTreeCtrlEx() override;

    // Selection, walked in visible order.
    HTREEITEM GetFirstSelectedItem() const;
    // The next selected item among the item's following siblings.
    HTREEITEM GetNextSelectedItem(HTREEITEM hItem) const;
    UINT GetSelectedCount() const;
    // A new array the caller deletes with delete[]; null when none.
    HTREEITEM* GetSelectedItems(int& nCount) const;
    BOOL IsSelected(HTREEITEM hItem) const;
    BOOL HaveSameParent(HTREEITEM hItem1, HTREEITEM hItem2) const;
    void ClearSelection(HTREEITEM hKeep = nullptr);
    BOOL SelectItems(HTREEITEM hFrom, HTREEITEM hTo);
    BOOL SelectItemList(const HTREEITEM* pItems, int nCount);
    HTREEITEM CopyBranch(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hAfter);

    // Called by the derived tree on its TVN_BEGINDRAG.
    void BeginDrag(NMHDR* pNMHDR, LRESULT* pResult);

    virtual int OnDropItem(HTREEITEM hDragItem, HTREEITEM hDropTarget, BOOL bAbove, int nCopyMode);
    virtual BOOL CanDragItem(HTREEITEM hItem);
    virtual HTREEITEM GetDropTarget(HTREEITEM hItem);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CImageList* m_pDragImage = nullptr;
    int m_nDragging = 0;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropTarget = nullptr;
    int m_nInsertAbove = 0;
    int m_nCopyMode = 0;
    int m_nCopyAllowed = 0;
    int m_nCopyForced = 0;
    CFont m_fontDrag;
    HTREEITEM m_hPending = nullptr;
    HTREEITEM m_hAnchor = nullptr;

    void DrawInsertMark(HTREEITEM hItem, BOOL bAbove);
    CImageList* CreateDragImage();
    void SetDragCursor(UINT nId);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the caret away without taking the selected state from its item.
    void DropCaret();
    void EndDragImage();
    void CancelDrag();
    void ForgetPending();
};
