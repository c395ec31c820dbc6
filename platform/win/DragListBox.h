#pragma once
// CDragListBox: a list box whose items the user drags to a new place. Each
// step of the drag calls a virtual here (the standard behaviour moves the
// item and shows an insert mark) and tells the parent with the registered
// message DRAGLISTMSGSTRING, lParam a DRAGLISTINFO.

#include "platform/win/ListBox.h"

#define DRAGLISTMSGSTRING L"commctrl_DragListMsg"
#define DL_BEGINDRAG (WM_USER + 133)
#define DL_DRAGGING (WM_USER + 134)
#define DL_DROPPED (WM_USER + 135)
#define DL_CANCELDRAG (WM_USER + 136)
#define DL_CURSORSET 0
#define DL_STOPCURSOR 1
#define DL_COPYCURSOR 2
#define DL_MOVECURSOR 3

struct DRAGLISTINFO {
    UINT uNotification;
    HWND hWnd;
    POINT ptCursor;  // screen coordinates
};
using LPDRAGLISTINFO = DRAGLISTINFO*;

// The item under a screen point; with bAutoScroll the list scrolls when the
// point lies just above or below it. -1 when the point misses the items.
int LBItemFromPt(HWND hLB, POINT pt, BOOL bAutoScroll);
// XORs the insert mark before item nItem onto the list box's picture; the
// mark shown before is taken away first, and drawing the same mark again
// takes it away. nItem -1 only takes the mark away.
void DrawInsert(HWND hParent, HWND hLB, int nItem);

class CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // pt in screen coordinates, as DRAGLISTINFO has it.
    int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const { return LBItemFromPt(m_hWnd, pt, bAutoScroll); }
    virtual BOOL BeginDrag(CPoint pt);
    virtual UINT Dragging(CPoint pt);
    virtual void Dropped(int nSrcIndex, CPoint pt);
    virtual void CancelDrag(CPoint pt);
    virtual void DrawInsert(int nItem);
    // The registered drag-list message.
    static UINT DragListMessage();
    BOOL IsDragging() const { return m_dragging; }
    int GetInsertMark() const { return m_last; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Notify(UINT code, CPoint screen);
    int m_last = -1;    // item the insert mark stands before
    int m_source = -1;  // item being dragged
    bool m_dragging = false;
};
