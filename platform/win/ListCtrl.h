/*
 * Drives a list-view window through its messages: the short methods pack their arguments into
 * wParam and lParam of an LVM_ message and cast the reply back. Rows, columns and colours are thus
 * read from the control, as the class declares no fields that mirror them. The longer operations
 * are only declared here. OnChildNotify and DrawItem are the virtual functions through which a
 * derived class joins in.
 */
#pragma once
// CListCtrl: the list view, used in report mode: columns, items with
// subitem texts, states, images and data, sorting through a callback, label
// editing, custom draw (NM_CUSTOMDRAW) and owner draw (DrawItem).

#include "platform/win/CommCtrl.h"
#include "platform/win/Edit.h"
#include "platform/win/HeaderCtrl.h"
#include "platform/win/ImageList.h"
#include "platform/win/Wnd.h"

// The LVM_ methods need an existing window, so Create or CreateEx comes before them.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- items ----
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // In the list-view protocol this reserves room for n items and adds no rows; only a list with
    // LVS_OWNERDATA takes n as its real count.
    BOOL SetItemCount(int n) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(n))); }
    // Use the returned index for later calls on the row: a sorting list may place it elsewhere
    // than pItem->iItem. -1 means failure.
    int InsertItem(const LVITEM* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask, LPARAM lParam);
    // The caller fills mask, iItem and iSubItem first. LVIF_TEXT also needs pszText and
    // cchTextMax, and LVIF_STATE needs stateMask, or no state bits come back.
    BOOL GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    // Fills at most nLen characters with the terminating null.
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    // Set this before SortItems: its callback sees only these values, so it cannot tell apart
    // items that hold equal data.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The row comes from nItem, not from pItem->iItem; the message reads only state and stateMask
    // from the structure.
    BOOL SetItemState(int nItem, LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem))); }
    UINT GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask)); }
    // Items after nItem move down by one index, so a loop that deletes several rows should run
    // from the highest index to the lowest.
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The search starts after nItem and leaves it out, so -1 starts at the first row. -1 as the
    // result means no further match.
    int GetNextItem(int nItem, int nFlags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0))); }
    POSITION GetFirstSelectedItemPosition() const;
    // Takes pos by reference and moves it on, so a loop starts with GetFirstSelectedItemPosition
    // and runs until pos is null.
    int GetNextSelectedItem(POSITION& pos) const;
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int i) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, i)); }
    // The search begins after nStart, and the default -1 includes the first row. Returns -1 when
    // nothing matches.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const { return static_cast<int>(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo))); }
    // Check boxes (LVS_EX_CHECKBOXES): state image 2 is checked.
    BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) != 0 ? TRUE : FALSE; }
    // The index sits in bits 12 to 15: checked gives 2 << 12 = 0x2000, unchecked 0x1000. The mask
    // limits the change to those bits, so selection and focus stay as they are. GetCheck reverses
    // it: 0x2000 >> 12 is 2, less 1 is nonzero, so TRUE.
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE) { return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK); }

    // ---- columns ----
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) { return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
    // pColumn->mask must be set beforehand, as it selects the fields to fill; for text, pszText
    // and cchTextMax must describe a buffer.
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const { return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn))); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
    // MAKELPARAM keeps only the low 16 bits of cx. LVSCW_AUTOSIZE, which is -1, travels as 0xFFFF
    // and reads as -1 again only when taken as a signed 16-bit value.
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0))); }
    // Measures the text alone, without column padding, so a column set to exactly this width can
    // cut the text off.
    int GetStringWidth(LPCTSTR s) const { return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(s))); }
    CHeaderCtrl* GetHeaderCtrl() const;

    // ---- look ----
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageList) const;
    // The zero in wParam is the mask, and zero means that dwNewStyle replaces the whole extended
    // style. To add one flag, combine it with GetExtendedStyle() first. Returns the previous
    // style.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF c) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c))); }

    // ---- geometry ----
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint))); }
    // The caller sets pt in client coordinates; flags and iItem are filled in on return. -1 means
    // that no item is there.
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo))); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // Unlike LVM_HITTEST, this also fills iSubItem, which tells the column.
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK)); }
    // The size is a distance to move by, not a position to move to.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
    // Both ends are included. The rows are only marked for repainting and get drawn with the next
    // WM_PAINT.
    BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast)); }

    // ---- sorting and editing ----
    // The callback gets the two items' data and dwData; the order is kept
    // for items it calls equal.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare))); }
    // Starts editing an item's label; null when LVN_BEGINLABELEDIT refused.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    // The message has no reply, so TRUE does not tell whether an edit was in progress.
    BOOL CancelEditLabel() { SendMessage(LVM_CANCELEDITLABEL); return TRUE; }

    // Empty rather than pure, so lists without owner draw need no subclass; an owner-drawn list
    // must override it to show its rows.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
