/*
 * Lets the user move a list box item by dragging it, with a line showing where it would land. The
 * window procedure turns mouse and key messages into screen points, calls BeginDrag, Dragging,
 * Dropped or CancelDrag, and then tells the parent through a registered message. The line is drawn
 * by inverting pixels, so the item last marked has to be remembered to remove it: per window in a
 * map for the free DrawInsert, and in m_last for the class.
 */
#include "platform/win/DragListBox.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

#include <map>

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

namespace {

// The insert mark each list shows now.
std::map<HWND, int>& Marks()
{
    static auto* marks = new std::map<HWND, int>;  // lives until exit, for late destroys
    return *marks;
}

// Draws or removes the mark above an item. The range includes count itself, which stands for the
// place after the last item.
void XorMark(HWND lb, int item)
{
    const int count = static_cast<int>(::SendMessage(lb, LB_GETCOUNT, 0, 0));
    if (item < 0 || item > count)
        return;
    RECT r{};
    int y = 0;
    // In a list of three, item 1 puts the line at its own top and item 3 at the bottom of item 2.
    // An empty list leaves y at 0.
    if (item < count) {
        ::SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
        y = r.top;
    } else if (count > 0) {
        ::SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&r));
        y = r.bottom;
    }
    RECT client{};
    ::GetClientRect(lb, &client);
    HDC dc = ::GetDC(lb);
    if (dc == nullptr)
        return;
    // A two-pixel line across the list; DSTINVERT makes a second pass undo it.
    ::PatBlt(dc, client.left, std::max(0, y - 1), client.right - client.left, 2, DSTINVERT);
    ::ReleaseDC(lb, dc);
}

}  // namespace

// Returns the index of the item under a screen point, or -1. With autoScroll, a point above or
// below the list scrolls it by one item per call and still gives -1, so scrolling goes on only as
// long as the caller keeps asking.
int LBItemFromPt(HWND lb, POINT pt, BOOL autoScroll)
{
    if (!::IsWindow(lb))
        return -1;
    POINT p = pt;
    ::ScreenToClient(lb, &p);
    RECT client{};
    ::GetClientRect(lb, &client);
    const int count = static_cast<int>(::SendMessage(lb, LB_GETCOUNT, 0, 0));
    // Tested before the vertical range, so a pointer off to the side does not scroll the list.
    if (p.x < client.left || p.x >= client.right)
        return -1;
    if (p.y < client.top || p.y >= client.bottom) {
        if (autoScroll) {
            const int top = static_cast<int>(::SendMessage(lb, LB_GETTOPINDEX, 0, 0));
            const int next = p.y < client.top ? top - 1 : top + 1;
            if (next >= 0 && next < count)
                ::SendMessage(lb, LB_SETTOPINDEX, static_cast<WPARAM>(next), 0);
        }
        return -1;
    }
    const DWORD r = static_cast<DWORD>(::SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)));
    // A non-zero high word means the point lies outside, and the low word then names merely the
    // nearest item, so it is not used.
    return HIWORD(r) != 0 ? -1 : static_cast<int>(LOWORD(r));
}

// Moves the list's mark to item; -1 just removes it. The old line is inverted away first, and the
// map entry goes when no new one is drawn.
void DrawInsert(HWND, HWND lb, int item)
{
    auto& marks = Marks();
    const auto it = marks.find(lb);
    const int shown = it != marks.end() ? it->second : -1;
    if (shown >= 0)
        XorMark(lb, shown);
    if (item >= 0 && item != shown) {
        XorMark(lb, item);
        marks[lb] = item;
    } else if (it != marks.end()) {
        marks.erase(it);
    }
}

UINT CDragListBox::DragListMessage()
{
    // Registered on the first call and kept, since the number is assigned at run time and cannot
    // be a case label in the parent.
    static const UINT msg = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
    return msg;
}

BOOL CDragListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    return CListBox::Create(style, r, parent, id);
}

BOOL CDragListBox::BeginDrag(CPoint pt)
{
    const int item = ItemFromPt(pt, FALSE);
    if (item < 0)
        return FALSE;
    // Kept until the button is released, when WindowProc hands it to Dropped as the item to move.
    m_source = item;
    DrawInsert(item);
    return TRUE;
}

UINT CDragListBox::Dragging(CPoint pt)
{
    // Off the items this is -1, which clears the mark and gives the stop cursor.
    const int item = ItemFromPt(pt);
    if (item != m_last)
        DrawInsert(item);
    return item >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
}

void CDragListBox::Dropped(int src, CPoint pt)
{
    // The mark goes first, while the rows still stand where it was drawn.
    DrawInsert(-1);
    const int dest = ItemFromPt(pt, FALSE);
    // The item lands in front of dest, so dest == src + 1 would leave it where it is, just as dest
    // == src would.
    if (src < 0 || dest < 0 || dest == src || dest == src + 1)
        return;
    CString text;
    GetText(src, text);
    // Text and data must both be read before the row is deleted.
    const DWORD_PTR data = GetItemData(src);
    DeleteString(static_cast<UINT>(src));
    // Deleting shifts the later rows up by one: moving item 1 in front of item 4 inserts at 3,
    // while moving item 4 in front of item 1 inserts at 1.
    const int at = InsertString(dest > src ? dest - 1 : dest, text);
    if (at >= 0) {
        SetItemData(at, data);
        SetCurSel(at);
    }
}

void CDragListBox::CancelDrag(CPoint)
{
    DrawInsert(-1);
}

void CDragListBox::DrawInsert(int item)
{
    // The free function takes away a mark that is asked for twice, so an unchanged item must stop
    // here.
    if (item == m_last)
        return;
    ::DrawInsert(::GetParent(m_hWnd), m_hWnd, item);
    m_last = item;
}

void CDragListBox::Notify(UINT code, CPoint screen)
{
    HWND parent = ::GetParent(m_hWnd);
    if (parent == nullptr)
        return;
    // The structure lives on the stack, which is enough because SendMessage returns only after the
    // parent has dealt with it.
    DRAGLISTINFO info{code, m_hWnd, POINT{screen.x, screen.y}};
    ::SendMessage(parent, DragListMessage(), static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

LRESULT CDragListBox::WindowProc(UINT msg, WPARAM w, LPARAM l)
{
    // The casts keep the sign: during capture the pointer can be left of or above the list, and
    // 0xFFFB must read as -5.
    POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // The list handles the click first, so its normal response to the press comes before the
        // drag starts.
        const LRESULT r = CListBox::WindowProc(msg, w, l);
        ::ClientToScreen(m_hWnd, &p);
        if (BeginDrag(CPoint(p.x, p.y))) {
            m_dragging = true;
            ::SetCapture(m_hWnd);
            Notify(DL_BEGINDRAG, CPoint(p.x, p.y));
        }
        return r;
    }
    case WM_MOUSEMOVE:
        if (m_dragging) {
            ::ClientToScreen(m_hWnd, &p);
            Dragging(CPoint(p.x, p.y));
            Notify(DL_DRAGGING, CPoint(p.x, p.y));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_dragging) {
            ::ClientToScreen(m_hWnd, &p);
            // The drag state is cleared before ReleaseCapture, because that call brings
            // WM_CAPTURECHANGED, which would otherwise cancel the drop. The source is saved in a
            // local for the same reason.
            m_dragging = false;
            const int src = m_source;
            m_source = -1;
            ::ReleaseCapture();
            Dropped(src, CPoint(p.x, p.y));
            Notify(DL_DROPPED, CPoint(p.x, p.y));
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (m_dragging && w == VK_ESCAPE) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            // Cleared before the release here too, so that the cancel is reported once.
            m_dragging = false;
            m_source = -1;
            ::ReleaseCapture();
            CancelDrag(CPoint(cursor.x, cursor.y));
            Notify(DL_CANCELDRAG, CPoint(cursor.x, cursor.y));
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing the mouse to another window ends the drag as a cancel.
        if (m_dragging && reinterpret_cast<HWND>(l) != m_hWnd) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            m_dragging = false;
            m_source = -1;
            CancelDrag(CPoint(cursor.x, cursor.y));
            Notify(DL_CANCELDRAG, CPoint(cursor.x, cursor.y));
        }
        break;
    case WM_NCDESTROY:
        // Window handles can be reused, and a new list must not inherit this one's mark.
        if (m_last >= 0)
            Marks().erase(m_hWnd);
        m_last = -1;
        m_dragging = false;
        break;
    default:
        break;
    }
    return CListBox::WindowProc(msg, w, l);
}
