/*
 * Runs an owner-drawn list whose items are renamed in an edit window laid over them. BeginEditing
 * notes the item in m_nEditing and shows the editor; the editor reports a key or a change of focus
 * as a control message to WindowProc, and EndEditing then stores, drops or restores the text and
 * sets the index back to -1. While an edit is open, dragging and the Delete key's removal are
 * refused, since a shifted index would send the text to another item. Parents learn of changes
 * through a posted command.
 */
#include "controls/ListBoxEx.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT kEditId = 1;
constexpr int kItemHeight = 14;
// Child, visible, vertical bar and the owner-drawn, notifying list styles.
// Set after creation, only the frame and scroll-bar bits change anything:
// the templates carry the list styles themselves.
constexpr DWORD kListStyle = 0x50201D51;
}  // namespace

CListBoxEx::CListBoxEx() = default;

CListBoxEx::~CListBoxEx()
{
    if (m_pEdit && m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->DestroyWindow();
}

void CListBoxEx::CreateEditControls()
{
    // Both PreSubclassWindow and WM_CREATE come here, so an editor that already has a window is
    // kept.
    if (m_pEdit && m_pEdit->GetSafeHwnd() != nullptr)
        return;
    m_pEdit = std::make_unique<CInPlaceEdit>(m_hWnd);
    m_pEdit->Create(WS_CHILD | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | ES_NOHIDESEL,
                    CRect(0, 0, 0, 0), this, kEditId);
    if (CFont* font = GetFont())
        m_pEdit->SetFont(font);
}

void CListBoxEx::ApplyFrameStyles()
{
    ModifyStyle(0, kListStyle);
    // A changed border shows only once the frame is calculated again, which SWP_FRAMECHANGED asks
    // for.
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
}

void CListBoxEx::PreSubclassWindow()
{
    CDragListBox::PreSubclassWindow();
    ApplyFrameStyles();
    CreateEditControls();
}

void CListBoxEx::SetEditTextLimit(int nChars)
{
    if (m_pEdit && m_pEdit->GetSafeHwnd() != nullptr)
        m_pEdit->SetLimitText(static_cast<UINT>(nChars));
}

BOOL CListBoxEx::CanEdit(int) { return TRUE; }
BOOL CListBoxEx::OnEndEdit(int, BOOL) { return TRUE; }

void CListBoxEx::BeginEditing(int nIndex)
{
    if (m_nEditing != -1 || !m_pEdit || m_pEdit->GetSafeHwnd() == nullptr)
        return;
    // Here -1 stands for the item last clicked, which may itself be -1 and then ends the call
    // below.
    if (nIndex == -1)
        nIndex = m_nCurrent;
    if (nIndex < 0)
        return;
    // An index at or past the end asks for a new item: in a list of 3, index 3 adds an empty one.
    // A failed add answers a negative number, caught by the next test.
    if (nIndex >= GetCount())
        nIndex = AddString(L"");
    if (nIndex < 0 || !CanEdit(nIndex))
        return;
    SetCurSel(nIndex);
    m_nCurrent = nIndex;
    m_nEditing = nIndex;
    CString text;
    GetText(nIndex, text);
    m_pEdit->SetWindowText(text);
    CRect r;
    GetItemRect(nIndex, &r);
    // Five pixels narrower on each side and two taller at top and bottom: an item 14 high gets an
    // editor 18 high.
    r.DeflateRect(5, -2);
    m_rectEdit = r;
    m_pEdit->ShowEdit(r);
}

void CListBoxEx::BeginNewItem()
{
    // A limit of 0 means no limit.
    if (m_nMaxItems > 0 && GetCount() >= m_nMaxItems)
        return;
    BeginEditing(GetCount());
}

// Ends the edit in one of three ways: the item is deleted, takes the typed text, or stays as it
// was. Empty text deletes it even on a cancel. The parent is notified in each case.
void CListBoxEx::EndEditing(BOOL bCancelled)
{
    const int index = m_nEditing;
    if (index < 0)
        return;
    if (m_pEdit) {
        m_pEdit->HideEdit();
        if (m_pEdit->IsWindowVisible())
            m_pEdit->ShowWindow(SW_HIDE);
    }
    CString text;
    if (m_pEdit)
        m_pEdit->GetWindowText(text);
    text.Trim();
    // The list still holds the text from before the edit; an empty one marks an item just added by
    // BeginEditing.
    CString own;
    if (index < GetCount())
        GetText(index, own);

    bool deleted = false;
    bool taken = false;
    if (text.IsEmpty()) {
        deleted = true;
    } else if (!bCancelled) {
        bool duplicate = false;
        for (int i = 0; i < GetCount() && !duplicate; ++i) {
            // The item is not compared with itself, so changing only the case, "door" to "Door",
            // is accepted although the comparison ignores case.
            if (i == index)
                continue;
            CString other;
            GetText(i, other);
            duplicate = other.CompareNoCase(text) == 0;
        }
        if (duplicate)
            deleted = own.IsEmpty();
        else
            taken = true;
    } else {
        deleted = own.IsEmpty();
    }

    if (deleted && index < GetCount())
        DeleteString(static_cast<UINT>(index));
    else if (taken)
        SetItemText(index, text);
    // Deleting and replacing both lose the selection, so it is set again. With the last of 4 items
    // deleted, index 3 is gone and 2 is selected.
    if ((deleted || taken) && GetCount() > 0)
        SetCurSel(index < GetCount() ? index : GetCount() - 1);
    m_nEditing = -1;
    Invalidate();
    NotifyChanged();
}

// A list box cannot change an item's text, so the item is deleted and inserted again at the same
// index. Its data goes with the deletion and is set anew; its selection is lost, and callers that
// need it select again.
void CListBoxEx::SetItem(int nIndex, LPCTSTR lpszText, DWORD_PTR dwData)
{
    SetRedraw(FALSE);
    DeleteString(static_cast<UINT>(nIndex));
    const int at = InsertString(nIndex, lpszText);
    if (at >= 0)
        SetItemData(at, dwData);
    SetRedraw(TRUE);
}

// GetItemData runs as an argument, before SetItem deletes the item that holds the data.
void CListBoxEx::SetItemText(int nIndex, LPCTSTR lpszText) { SetItem(nIndex, lpszText, GetItemData(nIndex)); }

void CListBoxEx::SwapItems(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= GetCount() || b >= GetCount())
        return;
    // Both texts and data are read before the first SetItem overwrites item a. Each SetItem puts
    // back the item it removes, so index b still holds for the second.
    CString ta, tb;
    GetText(a, ta);
    GetText(b, tb);
    const DWORD_PTR da = GetItemData(a);
    const DWORD_PTR db = GetItemData(b);
    SetItem(a, tb, db);
    SetItem(b, ta, da);
}

int CListBoxEx::MoveUp(int nIndex)
{
    if (nIndex > 0 && nIndex < GetCount()) {
        SwapItems(nIndex, nIndex - 1);
        SetCurSel(nIndex - 1);
    }
    // The answer is the index passed in, not the item's new place.
    return nIndex;
}

void CListBoxEx::MoveDown(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount() - 1)
        return;
    SwapItems(nIndex, nIndex + 1);
    SetCurSel(nIndex + 1);
}

void CListBoxEx::DeleteCurrent()
{
    const int index = m_nCurrent;
    if (index < 0 || index >= GetCount() || m_nEditing != -1)
        return;
    // The fixed first entry stands for something the owner cannot lose
    // (the default user), so the keyboard honours the flag like the bar.
    if (m_bFirstFixed && index == 0)
        return;
    DeleteString(static_cast<UINT>(index));
    if (GetCount() > 0)
        SetCurSel(index < GetCount() ? index : GetCount() - 1);
    // Follows the new selection. In an emptied list GetCurSel answers -1, so another Delete does
    // nothing.
    m_nCurrent = GetCurSel();
    NotifyChanged();
}

void CListBoxEx::NotifyChanged()
{
    // Posted rather than sent, so the parent reads the list after the handler running now has
    // finished.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kChangedCommand, 0);
}

int CListBoxEx::ItemAt(LPARAM lParam) const
{
    BOOL outside = TRUE;
    // The casts to short keep the sign of points left of or above the window: 0xFFFB is -5, not
    // 65531.
    const UINT item = ItemFromPoint(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), outside);
    return outside ? -1 : static_cast<int>(item);
}

LRESULT CListBoxEx::OnCtrlMessage(const CtrlMsgInfo& info)
{
    const auto commit = [this]() {
        // A FALSE from OnEndEdit does not keep the editor open; it turns the commit into a cancel.
        const BOOL take = OnEndEdit(m_nEditing, FALSE);
        EndEditing(take ? FALSE : TRUE);
    };
    if (info.nCode == CInPlaceEdit::kCodeKey) {
        if (info.nValue == VK_ESCAPE) {
            OnEndEdit(m_nEditing, TRUE);
            EndEditing(TRUE);
        } else {
            commit();
        }
        return 1;
    }
    if (info.nCode == CInPlaceEdit::kCodeFocus) {
        // A focus report that names the editor's own window is no reason to end the edit.
        if (m_pEdit && reinterpret_cast<HWND>(info.nValue) == m_pEdit->GetSafeHwnd())
            return 0;
        commit();
        return 1;
    }
    return 1;
}

LRESULT CListBoxEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CInPlaceEdit::CtrlMessage() && lParam != 0)
        return OnCtrlMessage(*reinterpret_cast<const CtrlMsgInfo*>(lParam));
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CDragListBox::WindowProc(message, wParam, lParam);
        // The result -1 means the window is not created, so no editor can be made in it.
        if (r != -1) {
            ApplyFrameStyles();
            CreateEditControls();
        }
        return r;
    }
    case WM_LBUTTONDOWN: {
        const int item = ItemAt(lParam);
        // A click below the last item keeps the former current item. The message still goes to the
        // base class, which selects and starts a drag.
        if (item >= 0)
            m_nCurrent = item;
        break;
    }
    case WM_LBUTTONDBLCLK: {
        const int item = ItemAt(lParam);
        if (item >= 0 && !(m_bFirstFixed && item == 0))
            BeginEditing(item);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_F2) {
            BeginEditing(m_nCurrent);
            return 0;
        }
        if (wParam == VK_DELETE) {
            DeleteCurrent();
            return 0;
        }
        break;
    // Arrows pressed with Alt come as system keys, so plain arrows keep their usual work of moving
    // the selection.
    case WM_SYSKEYDOWN: {
        const int sel = GetCurSel();
        if (wParam == VK_LEFT || wParam == VK_UP) {
            if (sel >= 0)
                MoveUp(sel);
            return 0;
        }
        if (wParam == VK_RIGHT || wParam == VK_DOWN) {
            if (sel >= 0)
                MoveDown(sel);
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CDragListBox::WindowProc(message, wParam, lParam);
}

BOOL CListBoxEx::BeginDrag(CPoint pt)
{
    if (m_nEditing != -1)
        return FALSE;
    return CDragListBox::BeginDrag(pt);
}

UINT CListBoxEx::Dragging(CPoint pt)
{
    if (m_nEditing != -1)
        return DL_STOPCURSOR;
    return CDragListBox::Dragging(pt);
}

void CListBoxEx::Dropped(int nSrcIndex, CPoint pt)
{
    // Neither moving the fixed first item nor dropping onto it is allowed, as both would take it
    // from index 0.
    const bool ontoFixed = m_bFirstFixed && (nSrcIndex == 0 || ItemFromPt(pt, TRUE) == 0);
    if (m_nEditing != -1 || ontoFixed) {
        CancelDrag(pt);
        return;
    }
    CDragListBox::Dropped(nSrcIndex, pt);
}

void CListBoxEx::DrawInsert(int nItem)
{
    // Drawing the same mark twice would erase it. With -1 only the old mark is removed, as
    // DrawInsertMark ignores negative indexes.
    if (nItem == m_nInsert)
        return;
    // Inversion: drawing the old mark again takes it away.
    DrawInsertMark(m_nInsert);
    DrawInsertMark(nItem);
    m_nInsert = nItem;
}

void CListBoxEx::DrawInsertMark(int nItem)
{
    if (nItem < 0 || GetSafeHwnd() == nullptr)
        return;
    CRect r;
    if (GetItemRect(nItem, &r) == LB_ERR)
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.IntersectClipRect(&client);
    CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
    // The bar lies across the item's top edge: for a top of 28 it covers 26 to 30, and the two end
    // pieces 22 to 34.
    dc.PatBlt(r.left + 5, r.top - 2, r.Width() - 10, 4, PATINVERT);
    dc.PatBlt(r.left + 2, r.top - 6, 3, 12, PATINVERT);
    dc.PatBlt(r.right - 5, r.top - 6, 3, 12, PATINVERT);
    dc.SelectObject(old);
}

void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct != nullptr)
        lpMeasureItemStruct->itemHeight = kItemHeight;
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty list box sends the item number -1 when it has only its focus to show.
    if (lpDrawItemStruct == nullptr || static_cast<int>(lpDrawItemStruct->itemID) < 0)
        return;
    // A pass for the focus alone is skipped, since the focus rectangle here goes with the
    // selection. It is drawn by inversion, so the item is filled first each time.
    if ((lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc(lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&rc, ::GetSysColor(selected ? COLOR_ACTIVECAPTION : COLOR_WINDOW));
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CString text;
    GetText(static_cast<int>(lpDrawItemStruct->itemID), text);
    CRect textRect = rc;
    textRect.left += 8;
    dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (selected)
        dc->DrawFocusRect(&rc);
}
