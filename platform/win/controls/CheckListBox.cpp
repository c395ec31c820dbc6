/*
 * A list box with a check box in front of each item. The check and enabled states live in m_items,
 * beside the control's own items and in the same order; it may be shorter than the list until a
 * state is needed. WindowProc turns clicks on the box and the space key into Toggle, and moves the
 * states along when items are added or removed. Painting arrives through OnChildNotify, which
 * draws the box and leaves the rest of the row to DrawItem.
 */
#include "platform/win/CheckListBox.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BOOL CCheckListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    // Without owner draw no WM_DRAWITEM would come and the boxes would not show. LBS_HASSTRINGS
    // goes with it because DrawItem reads the text back from the list. A caller that picked an
    // owner-draw style keeps its own choice.
    if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0)
        style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    return CListBox::Create(style, r, parent, id);
}

void CCheckListBox::SetCheckStyle(UINT style)
{
    // Any other button style is ignored and the present one stays.
    if (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX || style == BS_3STATE || style == BS_AUTO3STATE)
        m_checkStyle = style;
}

bool CCheckListBox::Track(int i)
{
    const int count = m_hWnd != nullptr ? GetCount() : 0;
    // States are created on demand, for the whole list at once, so an index from the control can
    // be used even if no state was set before.
    if (i >= 0 && i < count && m_items.size() < static_cast<size_t>(count))
        m_items.resize(static_cast<size_t>(count));
    return Valid(i);
}

void CCheckListBox::SetCheck(int i, int check)
{
    if (!Track(i))
        return;
    const bool three = m_checkStyle == BS_3STATE || m_checkStyle == BS_AUTO3STATE;
    // A value outside 0 to 1, or 0 to 2 with three states, is dropped without a change.
    if (check < 0 || check > (three ? 2 : 1))
        return;
    m_items[static_cast<size_t>(i)].check = check;
    RECT r{};
    // Only the row concerned is repainted.
    if (m_hWnd != nullptr && GetItemRect(i, &r) != LB_ERR)
        ::InvalidateRect(m_hWnd, &r, FALSE);
}

int CCheckListBox::GetCheck(int i) const
{
    // An item without a stored state counts as unchecked.
    return Valid(i) ? m_items[static_cast<size_t>(i)].check : 0;
}

void CCheckListBox::Enable(int i, BOOL enabled)
{
    if (!Track(i))
        return;
    m_items[static_cast<size_t>(i)].enabled = enabled != FALSE;
    RECT r{};
    if (m_hWnd != nullptr && GetItemRect(i, &r) != LB_ERR)
        ::InvalidateRect(m_hWnd, &r, FALSE);
}

BOOL CCheckListBox::IsEnabled(int i) const
{
    return Valid(i) && m_items[static_cast<size_t>(i)].enabled;
}

void CCheckListBox::Toggle(int i)
{
    const bool three = m_checkStyle == BS_3STATE || m_checkStyle == BS_AUTO3STATE;
    // Steps round the states: with three, 2 goes to (2 + 1) % 3 = 0; with two, 1 goes back to 0.
    const int next = (GetCheck(i) + 1) % (three ? 3 : 2);
    SetCheck(i, next);
    // The parent hears only of changes that come through here, not of a SetCheck by the program.
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CCheckListBox::WindowProc(UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The coordinates are signed 16-bit values; without the cast to short, -1 would arrive as
        // 65535.
        const int x = static_cast<short>(LOWORD(l));
        BOOL outside = TRUE;
        const int i = static_cast<int>(ItemFromPoint(CPoint(x, static_cast<short>(HIWORD(l))), outside));
        RECT r{};
        // Only a click on the box itself is taken. It does not reach the list, so it does not move
        // the selection, and on a disabled item it has no effect at all.
        if (!outside && Track(i) && GetItemRect(i, &r) != LB_ERR && x >= r.left && x < r.left + CheckWidth()) {
            if (IsEnabled(i))
                Toggle(i);
            return 0;
        }
        break;
    }
    case WM_CHAR:
        if (w == L' ') {
            const int i = GetCaretIndex();
            if (Track(i) && IsEnabled(i))
                Toggle(i);
            // The space key stops here even when the item is disabled.
            return 0;
        }
        break;
    default:
        break;
    }
    // The list acts first, because its result tells where a new item landed, which in a sorted
    // list is known only afterwards.
    const LRESULT result = CListBox::WindowProc(msg, w, l);
    // Keep the check states beside the items as they come and go.
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // The count already includes the new item, so the older ones need count - 1 states before
        // the insertion. With five items and no states, an insertion at 2 gives count 6: m_items
        // grows to 5, then to 6 with the new state at 2.
        if (const int count = GetCount(); static_cast<int>(result) >= 0 && count > 0 && m_items.size() + 1 < static_cast<size_t>(count))
            m_items.resize(static_cast<size_t>(count) - 1);
        if (static_cast<int>(result) >= 0 && static_cast<size_t>(result) <= m_items.size())
            m_items.insert(m_items.begin() + static_cast<ptrdiff_t>(result), ItemState{});
        break;
    case LB_DELETESTRING:
        // An item beyond the stored states has nothing to remove.
        if (static_cast<int>(result) >= 0 && Valid(static_cast<int>(w)))
            m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(w));
        break;
    case LB_RESETCONTENT:
        m_items.clear();
        break;
    case WM_NCDESTROY:
        m_items.clear();
        break;
    default:
        break;
    }
    return result;
}

void CCheckListBox::DrawCheck(HDC dc, const RECT& item, int check, bool enabled) const
{
    const int size = 13;
    // Centres the box in the row: a row 16 high puts it (16 - 13) / 2 = 1 pixel down. A row lower
    // than the box starts it at the top edge.
    const int top = item.top + std::max(0, static_cast<int>(item.bottom - item.top - size) / 2);
    const RECT box{item.left + 1, top, item.left + 1 + size, top + size};
    // Grey stands for the third state as well as for a disabled item.
    HBRUSH face = ::CreateSolidBrush(check == 2 || !enabled ? RGB(192, 192, 192) : RGB(255, 255, 255));
    ::FillRect(dc, &box, face);
    ::DeleteObject(face);
    HBRUSH frame = ::CreateSolidBrush(RGB(0, 0, 0));
    ::FrameRect(dc, &box, frame);
    ::DeleteObject(frame);
    if (check != 0) {
        // Three pixels are left on each side, so the mark is 7 by 7 in a box of 13.
        const RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
        HBRUSH ink = ::CreateSolidBrush(enabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
        ::FillRect(dc, &mark, ink);
        ::DeleteObject(ink);
    }
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An empty list can ask for drawing with item -1, which has no text to fetch.
    if (dis->hDC == nullptr || (GetStyle() & LBS_HASSTRINGS) == 0 || static_cast<int>(dis->itemID) < 0)
        return;
    CString text;
    GetText(static_cast<int>(dis->itemID), text);
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH back = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::FillRect(dis->hDC, &dis->rcItem, back);
    ::DeleteObject(back);
    ::SetBkMode(dis->hDC, TRANSPARENT);
    ::SetTextColor(dis->hDC, ::GetSysColor(!IsEnabled(static_cast<int>(dis->itemID)) ? COLOR_GRAYTEXT
                                           : selected                               ? COLOR_HIGHLIGHTTEXT
                                                                                    : COLOR_WINDOWTEXT));
    RECT r = dis->rcItem;
    r.left += 2;
    ::DrawTextW(dis->hDC, text, text.GetLength(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

BOOL CCheckListBox::OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT* pResult)
{
    if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(l);
        const int i = static_cast<int>(dis->itemID);
        // A disabled window shows its boxes as disabled, while the stored states stay as they are.
        if (dis->hDC != nullptr && Valid(i))
            DrawCheck(dis->hDC, dis->rcItem, GetCheck(i), IsEnabled(i) && (GetStyle() & WS_DISABLED) == 0);
        // The item itself is drawn beside the check box.
        DRAWITEMSTRUCT inner = *dis;
        // The shift is made on a copy, so the caller's structure keeps the full row.
        inner.rcItem.left += CheckWidth();
        DrawItem(&inner);
        return TRUE;
    }
    return CListBox::OnChildNotify(msg, w, l, pResult);
}
