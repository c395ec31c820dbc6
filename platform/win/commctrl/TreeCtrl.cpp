/*
 * Turns method calls on a tree view into TVM_ messages to a SysTreeView32 window. Item calls fill
 * a TVITEM whose mask names the fields that count, then pass it to GetItem or SetItem. The object
 * keeps no copy of the items, so each getter asks the control, and the getters fall back to an
 * empty or zero value when the control refuses.
 */
#include "platform/win/TreeCtrl.h"

#include "platform/win/WinApi.h"

#include <string>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(0, L"SysTreeView32", L"", style | WS_CHILD, r, parent, id);
}

BOOL CTreeCtrl::CreateEx(DWORD exStyle, DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle, L"SysTreeView32", L"", style | WS_CHILD, r, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selImage, UINT state, UINT stateMask, LPARAM param,
                                HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT ins{};
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = mask;
    ins.item.pszText = const_cast<LPWSTR>(text);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = param;
    return InsertItem(&ins);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after)
{
    // The mask names the text alone, so the zeros passed for images, state and data are ignored.
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selImage, 0, 0, 0, parent, after);
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const
{
    // A result that fills the buffer may have been cut, so the buffer grows fourfold and the text
    // is fetched again. A text of 300 characters does not fit in 256 and is read in full with
    // 1024. The size limit ends the loop.
    for (int cap = 256;; cap *= 4) {
        std::wstring buf(static_cast<size_t>(cap), L'\0');
        TVITEM it{};
        it.mask = TVIF_TEXT;
        it.hItem = h;
        it.pszText = buf.data();
        it.cchTextMax = cap;
        if (!GetItem(&it))
            return CString();
        const size_t n = std::wstring(buf.c_str()).size();
        if (static_cast<int>(n) < cap - 1 || cap > (1 << 24)) {
            buf.resize(n);
            return CString(buf);
        }
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCTSTR text)
{
    TVITEM it{};
    it.mask = TVIF_TEXT;
    it.hItem = h;
    it.pszText = const_cast<LPWSTR>(text);
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selImage) const
{
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = h;
    if (!GetItem(&it))
        return FALSE;
    image = it.iImage;
    selImage = it.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selImage)
{
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = h;
    it.iImage = image;
    it.iSelectedImage = selImage;
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const
{
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = h;
    // Zero is returned both for a failed query and for an item whose data is zero.
    return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data)
{
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = h;
    it.lParam = static_cast<LPARAM>(data);
    return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask)
{
    // Bits outside mask keep their value in the item.
    TVITEM it{};
    it.mask = TVIF_STATE;
    it.hItem = h;
    it.state = state;
    it.stateMask = mask;
    return SetItem(&it);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    TVITEM it{};
    it.mask = TVIF_CHILDREN;
    it.hItem = h;
    // TreeViewProc reports 1 for an item with children and otherwise the stored count, so an item
    // can claim children that are not inserted yet.
    return GetItem(&it) && it.cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM h, LPRECT r, BOOL textOnly) const
{
    // The message takes its item through the rectangle's own memory: the handle is written over
    // its first bytes, and the control replaces it with the result. After a failed call the
    // rectangle may hold the handle instead of coordinates.
    if (r == nullptr)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(r) = h;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(r)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const
{
    TVHITTESTINFO hit{POINT{pt.x, pt.y}, 0, nullptr};
    HTREEITEM h = HitTest(&hit);
    // The control writes the flags into hit, so they are read after the call.
    if (flags != nullptr)
        *flags = hit.flags;
    return h;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int type)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr))));
}

CImageList* CTreeCtrl::GetImageList(UINT type) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, type)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM h)
{
    // TreeViewProc starts the edit on this message and returns the editor's handle.
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(h)))));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL))));
}
