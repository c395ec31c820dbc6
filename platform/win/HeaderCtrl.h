/*
 * Turns header operations into HDM_ messages for a native header window. Columns are addressed by
 * zero-based index, and the object holds no copy of them, so an index kept by a caller goes stale
 * once a column before it is inserted or deleted.
 */
#pragma once
// CHeaderCtrl: the column titles of a report list (its child numbered 0),
// or a header of its own.

#include "platform/win/CommCtrl.h"
#include "platform/win/Wnd.h"

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The caller sets item->mask first: it chooses which fields are filled in.
    BOOL GetItem(int i, HDITEM* item) const { return static_cast<BOOL>(SendMessage(HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int i, HDITEM* item) { return static_cast<BOOL>(SendMessage(HDM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int i, HDITEM* item) { return static_cast<int>(SendMessage(HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int i) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(i))); }
    BOOL GetItemRect(int i, LPRECT r) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r))); }
    // The caller puts the point in info->pt, in client coordinates.
    int HitTest(LPHDHITTESTINFO info) { return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
};
