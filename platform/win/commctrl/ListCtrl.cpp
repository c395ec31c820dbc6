/*
 * Turns method calls on a list view into messages to its SysListView32 window. Arguments are
 * packed into a record on the stack, such as LVITEM or LVCOLUMN, whose address goes along with the
 * message; the value-list forms build that record and call the record forms. Item data lives in
 * the window, not in this class. Window and image list handles that come back are wrapped by
 * FromHandle.
 */
#include "platform/win/ListCtrl.h"

#include "platform/win/WinApi.h"

#include <string>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"SysListView32", L"", style | WS_CHILD, r, parent, id);
}

BOOL CListCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, L"SysListView32", L"", style | WS_CHILD, r, parent, id);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR text) { return InsertItem(LVIF_TEXT, nItem, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, text, 0, 0, image, 0); }

namespace {
// The item record of the value-list forms of InsertItem and SetItem.
LVITEM ItemOf(UINT mask, int nItem, int nSubItem, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param)
{
    LVITEM it{};
    it.mask = mask;
    it.iItem = nItem;
    it.iSubItem = nSubItem;
    // LVITEM has one writable text pointer for both directions, hence the cast for a text that is
    // just handed in.
    it.pszText = const_cast<LPWSTR>(text);
    it.state = state;
    it.stateMask = stateMask;
    it.iImage = image;
    it.lParam = param;
    return it;
}
}  // namespace

int CListCtrl::InsertItem(UINT mask, int nItem, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM param)
{
    LVITEM it = ItemOf(mask, nItem, 0, text, state, stateMask, image, param);
    return InsertItem(&it);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM param)
{
    LVITEM it = ItemOf(mask, nItem, nSubItem, text, state, stateMask, image, param);
    return SetItem(&it);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR text)
{
    // The item number travels in wParam, so iItem and mask stay unset.
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR buf, int len) const
{
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = buf;
    it.cchTextMax = len;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // Grows the buffer until the text fits.
    for (int cap = 256;; cap *= 4) {
        std::wstring buf(static_cast<size_t>(cap), L'\0');
        const int n = GetItemText(nItem, nSubItem, buf.data(), cap);
        // A count of cap - 1 may mean a cut text, so only a smaller one is accepted: 255
        // characters are read again with a buffer of 1024. Growth ends once cap is above 1 << 24,
        // and that last result is returned as it is.
        if (n < cap - 1 || cap > (1 << 24)) {
            buf.resize(static_cast<size_t>(n));
            return CString(buf);
        }
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    // LVIF_PARAM alone is named, so the zero text, image and state arguments change nothing.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    // A missing item gives 0, the same as an item whose data is 0.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT state, UINT mask)
{
    LVITEM it{};
    it.state = state;
    it.stateMask = mask;
    return SetItemState(nItem, &it);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int i = GetNextItem(-1, LVNI_SELECTED);
    // The position is the index plus one, so item 0 is not mistaken for the null that ends the
    // walk.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // With items 2 and 5 selected, pos starts at 3; this call returns 2 and sets pos to 6, the
    // next returns 5 and sets it to null. Call it only with a non-null pos: null returns -1 and
    // starts the walk again.
    const int i = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    const int next = GetNextItem(i, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return i;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR heading, int format, int width, int sub)
{
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.fmt = format;
    c.pszText = const_cast<LPWSTR>(heading);
    // A width or sub of -1 means not given, and its mask bit stays off. The list then keeps its
    // default width and numbers the subitem by the column's position.
    if (width != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = width;
    }
    if (sub != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = sub;
    }
    return InsertColumn(nCol, &c);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int type)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int type) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(type))));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT r, UINT code) const
{
    if (r == nullptr)
        return FALSE;
    // The message reads the wanted part from left and then overwrites the whole rectangle.
    r->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(r)));
}

BOOL CListCtrl::GetSubItemRect(int item, int sub, int area, CRect& ref) const
{
    // On the way in, left carries the area code and top the subitem number.
    RECT r{area, sub, 0, 0};
    const BOOL ok = static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)));
    // On failure the caller's rectangle is left alone.
    if (ok)
        ref = CRect(r);
    return ok;
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const
{
    LVHITTESTINFO hit{POINT{pt.x, pt.y}, 0, -1, 0};
    const int i = HitTest(&hit);
    if (flags != nullptr)
        *flags = hit.flags;
    return i;
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem)))));
}

CEdit* CListCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM w, LPARAM l, LRESULT* pResult)
{
    // The parent's draw request arrives back here, and TRUE reports it as handled so that the base
    // class does not see it.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(l));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, w, l, pResult);
}
