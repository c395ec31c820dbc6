/*
 * Keeps the buttons, strings and image list of a toolbar and answers the TB_ messages, painting
 * and mouse input for the window that hosts it. Message is the entry point: it changes the button
 * data, then calls Layout when positions may have moved or invalidates a single button when only
 * its look changed. Layout stores a rectangle in each button, and Paint, HitTest and Extent only
 * read those rectangles, so it has to run after the buttons or their sizes change. A press sets
 * the pressed index and captures the mouse, and the release sends WM_COMMAND to the target that
 * also receives the custom draw notifications.
 */
#include "platform/win/ToolBarCore.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ImageList.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "platform/win/commctrl/CommonImpl.h"

namespace {
// A separator slot with no width of its own.
constexpr int kSeparatorWidth = 8;

// Separators also serve as slots for child controls: one with a nonzero command id holds the child
// window with that id, and its iBitmap is a width, not an image.
bool IsSeparator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
}  // namespace

KvToolBarCore::~KvToolBarCore()
{
    // A borrowed list stays with its owner; only an owned one is destroyed.
    if (m_bOwnsImages && m_hImages != nullptr)
        ImageList_Destroy(m_hImages);
}

// Registers the window class once; later calls with the same name find it and return.
void KvToolBarCore::EnsureClass(LPCWSTR name)
{
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, name, &wc))
        return;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, which Message handles as a
    // press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = name;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    ::RegisterClass(&wc);
}

void KvToolBarCore::SetImageList(HIMAGELIST list, bool owns)
{
    // Setting the same list again must not destroy it; then only the ownership flag changes.
    if (m_bOwnsImages && m_hImages != nullptr && m_hImages != list)
        ImageList_Destroy(m_hImages);
    m_hImages = list;
    m_bOwnsImages = owns;
}

// Works in three steps: measure where child controls sit in their old slots, place the slots row
// by row, then move the children to the new slots. The measuring must come first, because the
// second step overwrites the old rectangles.
void KvToolBarCore::Layout(HWND hWnd)
{
    // A control keeps its place inside its slot (a combo sits one pixel
    // down, say) when the slot moves.
    std::vector<CPoint> inset(m_buttons.size(), CPoint(0, 0));
    if (hWnd != nullptr) {
        for (std::size_t i = 0; i < m_buttons.size(); ++i) {
            const Button& b = m_buttons[i];
            // An empty rectangle means there is no old slot to measure against, so the inset stays
            // 0, 0.
            if (!IsSeparator(b.data) || b.data.idCommand == 0 || b.rect.IsRectEmpty())
                continue;
            const HWND child = ::GetDlgItem(hWnd, b.data.idCommand);
            if (child == nullptr)
                continue;
            CRect at;
            ::GetWindowRect(child, &at);
            ::ScreenToClient(hWnd, reinterpret_cast<POINT*>(&at.left));
            // Only the corner was converted to client coordinates, and only the corner is used. A
            // slot at 40, 1 with its child at 40, 2 gives an inset of 0, 1.
            const CPoint offset(at.left - b.rect.left, at.top - b.rect.top);
            // A child outside its slot has not been placed in it yet, so its offset is dropped and
            // it will go to the slot's corner.
            if (offset.x >= 0 && offset.y >= 0 && offset.x < b.rect.Width() && offset.y < b.rect.Height())
                inset[i] = offset;
        }
    }
    int x = m_margins.left;
    int y = m_margins.top;
    int rows = 1;
    bool rowEmpty = true;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        Button& b = m_buttons[i];
        if ((b.data.fsState & TBSTATE_HIDDEN) != 0) {
            // The empty rectangle is what hides a button: Paint and Extent skip it, and no point
            // can hit it.
            b.rect.SetRectEmpty();
            continue;
        }
        const bool sep = IsSeparator(b.data);
        // A separator's iBitmap gives its width in pixels, with 8 as the default; buttons all
        // share one width.
        int w = sep ? (b.data.iBitmap > 0 ? b.data.iBitmap : kSeparatorWidth) : m_sizeButton.cx;
        int h = m_sizeButton.cy;
        // In a vertical bar a narrow separator becomes a line across: as wide as a button and 8
        // pixels high. Wider ones keep their size, as they can hold a control.
        if (m_bVertical && sep && b.data.iBitmap <= kSeparatorWidth) {
            w = m_sizeButton.cx;
            h = kSeparatorWidth;
        }
        // A wrap width of 0 turns wrapping off. The first item of a row never wraps, so one wider
        // than the bar still gets a place. With wrap width 100 and right margin 2, an item of 23
        // at x 80 would end at 103, past 98, and moves down.
        const bool overflow = m_nWrapWidth > 0 && !rowEmpty && x + w > m_nWrapWidth - m_margins.right;
        // In a vertical bar each visible item after the first starts a new row.
        if (overflow || (m_bVertical && !rowEmpty)) {
            x = m_margins.left;
            y += m_sizeButton.cy;
            ++rows;
        }
        b.rect.SetRect(x, y, x + w, y + h);
        x += w;
        rowEmpty = false;
        // The next item will add a full button height, so the difference is taken off in advance:
        // with buttons 22 high, a separator at y 100 moves y to 86, and the next item lands at
        // 108.
        if (m_bVertical && h != m_sizeButton.cy) {
            // a horizontal separator line of a vertical bar takes its own height only
            y += h - m_sizeButton.cy;
        }
        // A wrap flag on the last button is ignored, or an empty row would be counted. Setting
        // rowEmpty keeps the next item from stepping down a second time.
        if ((b.data.fsState & TBSTATE_WRAP) != 0 && i + 1 < m_buttons.size()) {
            x = m_margins.left;
            y += m_sizeButton.cy;
            ++rows;
            rowEmpty = true;
        }
    }
    m_nRows = rows;
    // Without a window only the rectangles and the row count are worked out.
    if (hWnd == nullptr)
        return;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (!IsSeparator(b.data) || b.data.idCommand == 0 || b.rect.IsRectEmpty())
            continue;
        // The child is moved but not resized. Children of hidden slots were skipped above and stay
        // where they are.
        if (HWND child = ::GetDlgItem(hWnd, b.data.idCommand))
            ::SetWindowPos(child, nullptr, b.rect.left + inset[i].x, b.rect.top + inset[i].y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The size that encloses the rectangles of the last Layout plus the margins: with margins of 2 and
// the furthest edges at 48 and 24 the result is 50 by 26.
CSize KvToolBarCore::Extent() const
{
    int right = m_margins.left;
    int bottom = m_margins.top;
    for (const Button& b : m_buttons) {
        if (b.rect.IsRectEmpty())
            continue;
        right = std::max<int>(right, b.rect.right);
        bottom = std::max<int>(bottom, b.rect.bottom);
    }
    // A bar with no buttons still gets the height of one.
    if (m_buttons.empty())
        bottom = m_margins.top + m_sizeButton.cy;
    return CSize(right + m_margins.right, bottom + m_margins.bottom);
}

// A button gives its index, and a separator gives its index negated, so 3 becomes -3. Callers
// looking for a button must treat any negative result as a miss.
int KvToolBarCore::HitTest(POINT pt) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (!b.rect.PtInRect(pt))
            continue;
        // Index 0 has no negative form and would look like a button, so it gives -1, the same as
        // empty space.
        if (IsSeparator(b.data))
            return i == 0 ? -1 : -static_cast<int>(i);
        return static_cast<int>(i);
    }
    return -1;
}

// The first match wins when ids repeat, and separators are searched too.
int KvToolBarCore::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (static_cast<UINT>(m_buttons[i].data.idCommand) == id)
            return static_cast<int>(i);
    return -1;
}

bool KvToolBarCore::InsertButton(int index, const TBBUTTON& b)
{
    // An index outside the range appends; TB_ADDBUTTONS passes -1 for this. The caller has to run
    // Layout afterwards, as nothing is placed here.
    if (index < 0 || index > static_cast<int>(m_buttons.size()))
        index = static_cast<int>(m_buttons.size());
    Button nb;
    nb.data = b;
    m_buttons.insert(m_buttons.begin() + index, nb);
    return true;
}

HWND KvToolBarCore::NotifyTarget(CWnd* self) const
{
    // The owner comes before the parent, so a bar that sits in another window can still report to
    // the one that handles its commands.
    if (CWnd* owner = self->GetOwner())
        return owner->GetSafeHwnd();
    return ::GetParent(self->GetSafeHwnd());
}

// Accepts -1 and other stale indices, so callers can pass the old hot index unchecked.
void KvToolBarCore::InvalidateButton(CWnd* self, int index) const
{
    if (index >= 0 && index < static_cast<int>(m_buttons.size()))
        self->InvalidateRect(&m_buttons[static_cast<std::size_t>(index)].rect, FALSE);
}

// Describes one drawing stage to the target and returns its answer. Paint uses the CDRF_ flags in
// that answer to decide what to draw and which later stages to send.
LRESULT KvToolBarCore::CustomDraw(CWnd* self, CDC* dc, DWORD stage, const CRect& rc, DWORD_PTR item,
                                  UINT state) const
{
    NMTBCUSTOMDRAW cd;
    cd.nmcd.hdr.hwndFrom = self->GetSafeHwnd();
    cd.nmcd.hdr.idFrom = static_cast<UINT_PTR>(self->GetDlgCtrlID());
    cd.nmcd.hdr.code = NM_CUSTOMDRAW;
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    cd.nmcd.rc = rc;
    cd.nmcd.dwItemSpec = item;
    cd.nmcd.uItemState = state;
    cd.clrBtnFace = ::GetSysColor(COLOR_BTNFACE);
    cd.clrBtnHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const HWND to = NotifyTarget(self);
    // With nobody to ask, the bar draws itself in the default way.
    if (to == nullptr)
        return CDRF_DODEFAULT;
    return ::SendMessage(to, WM_NOTIFY, static_cast<WPARAM>(cd.nmcd.hdr.idFrom), reinterpret_cast<LPARAM>(&cd));
}

void KvToolBarCore::Paint(CWnd* self, CDC* dc, const CRect& update)
{
    CRect client;
    self->GetClientRect(&client);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc->FillSolidRect(&update, face);
    const LRESULT pre = CustomDraw(self, dc, CDDS_PREPAINT, client, 0, 0);
    // The target has drawn the whole bar itself, so the buttons and the later stages are skipped.
    if ((pre & CDRF_SKIPDEFAULT) != 0)
        return;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.rect.IsRectEmpty())
            continue;
        CRect meet;
        // Buttons outside the update area are skipped, and the target gets no item stage for them.
        if (!meet.IntersectRect(&b.rect, &update))
            continue;
        if (IsSeparator(b.data)) {
            // a wide slot holds a control and is not drawn
            if (b.rect.Width() <= kSeparatorWidth + 1 || m_bVertical) {
                // A slot lower than a button is the line across in a vertical bar; otherwise the
                // line runs downwards. Both are 2 pixels thick around the middle: for a slot from
                // 40 to 48, mid is 44 and the line starts at 43.
                if (b.rect.Height() < m_sizeButton.cy) {
                    const int mid = (b.rect.top + b.rect.bottom) / 2;
                    dc->Draw3dRect(b.rect.left, mid - 1, b.rect.Width(), 2, shadow, light);
                } else {
                    const int mid = (b.rect.left + b.rect.right) / 2;
                    dc->Draw3dRect(mid - 1, b.rect.top, 2, b.rect.Height(), shadow, light);
                }
            }
            continue;
        }
        const bool enabled = (b.data.fsState & TBSTATE_ENABLED) != 0;
        const bool checked = (b.data.fsState & TBSTATE_CHECKED) != 0;
        // A checked button is drawn pressed for as long as the check lasts.
        const bool pressed = checked || (b.data.fsState & TBSTATE_PRESSED) != 0;
        // m_nHot can still point to a button that was disabled afterwards, so the enabled state is
        // tested here as well.
        const bool hot = static_cast<int>(i) == m_nHot && enabled;
        UINT state = 0;
        if (!enabled)
            state |= CDIS_DISABLED;
        if (checked)
            state |= CDIS_CHECKED;
        if (hot)
            state |= CDIS_HOT;
        LRESULT itemAnswer = CDRF_DODEFAULT;
        // Items are announced only if the target asked for it in its answer to the first stage.
        if ((pre & CDRF_NOTIFYITEMDRAW) != 0)
            itemAnswer = CustomDraw(self, dc, CDDS_ITEMPREPAINT, b.rect, static_cast<DWORD_PTR>(b.data.idCommand), state);
        if ((itemAnswer & CDRF_SKIPDEFAULT) == 0) {
            // Swapping the two edge colours makes the button look sunken when pressed and raised
            // when hot.
            if (pressed)
                dc->Draw3dRect(&b.rect, shadow, light);
            else if (hot)
                dc->Draw3dRect(&b.rect, light, shadow);
            // A pressed image and its label move 1 pixel right and down: a 16 pixel image in a 24
            // pixel slot goes from offset 4 to 5.
            const int p = pressed ? 1 : 0;
            const int x = b.rect.left + (b.rect.Width() - m_sizeImage.cx) / 2 + p;
            const int y = b.rect.top + (b.rect.Height() - m_sizeImage.cy) / 2 + p;
            if (m_hImages != nullptr && b.data.iBitmap >= 0) {
                if (enabled)
                    ImageList_Draw(m_hImages, b.data.iBitmap, dc->GetSafeHdc(), x, y, ILD_TRANSPARENT);
                else
                    kvwin::ImageListDrawDisabled(m_hImages, b.data.iBitmap, dc->GetSafeHdc(), x, y);
            }
            // iString is an index into m_strings; any other value means no label.
            if (b.data.iString >= 0 && b.data.iString < static_cast<INT_PTR>(m_strings.size())) {
                CRect tr = b.rect;
                // The label starts right below the image, which is centred in the whole slot, and
                // DT_NOCLIP lets the text run past the slot's edges.
                tr.top = y + m_sizeImage.cy;
                dc->SetBkMode(TRANSPARENT);
                dc->DrawText(m_strings[static_cast<std::size_t>(b.data.iString)], &tr,
                             DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
            }
        }
        // This stage depends only on its own flag, so it is sent even when the default drawing was
        // skipped.
        if ((itemAnswer & CDRF_NOTIFYPOSTPAINT) != 0)
            CustomDraw(self, dc, CDDS_ITEMPOSTPAINT, b.rect, static_cast<DWORD_PTR>(b.data.idCommand), state);
    }
    if ((pre & CDRF_NOTIFYPOSTPAINT) != 0)
        CustomDraw(self, dc, CDDS_POSTPAINT, client, 0, 0);
}

// Returns true when the message is dealt with and result holds the answer. False leaves the
// message to the caller, also in cases such as WM_MOUSEMOVE that have already updated the bar.
bool KvToolBarCore::Message(CWnd* self, UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    result = 0;
    const int count = static_cast<int>(m_buttons.size());
    // The pointer leads into the vector and goes stale as soon as a button is inserted or deleted.
    auto byCommand = [&](WPARAM id) -> Button* {
        const int i = CommandToIndex(static_cast<UINT>(id));
        return i >= 0 ? &m_buttons[static_cast<std::size_t>(i)] : nullptr;
    };
    auto relayout = [&] {
        Layout(self->GetSafeHwnd());
        self->Invalidate();
    };
    // Sets or clears one state bit. Hiding and wrapping move other buttons and need a new layout,
    // while other bits only need this button repainted. The result is TRUE even if the bit already
    // had that value, and FALSE only for an unknown id.
    auto setStateBit = [&](WPARAM id, BYTE bit, bool on) -> LRESULT {
        Button* b = byCommand(id);
        if (b == nullptr)
            return FALSE;
        const BYTE old = b->data.fsState;
        b->data.fsState = on ? static_cast<BYTE>(old | bit) : static_cast<BYTE>(old & ~bit);
        if (old != b->data.fsState) {
            if (bit == TBSTATE_HIDDEN || bit == TBSTATE_WRAP)
                relayout();
            else
                self->InvalidateRect(&b->rect, FALSE);
        }
        return TRUE;
    };
    switch (msg) {
    case TB_BUTTONSTRUCTSIZE: return true;
    case TB_BUTTONCOUNT: result = count; return true;
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
        const auto* src = reinterpret_cast<const TBBUTTON*>(l);
        if (src == nullptr) {
            result = FALSE;
            return true;
        }
        // For TB_ADDBUTTONS w is the number of entries in the array at l; for TB_INSERTBUTTON it
        // is the position. Either way the layout runs once, after the last insert.
        if (msg == TB_ADDBUTTONS) {
            for (WPARAM i = 0; i < w; ++i)
                InsertButton(-1, src[i]);
        } else {
            InsertButton(static_cast<int>(w), *src);
        }
        relayout();
        result = TRUE;
        return true;
    }
    case TB_DELETEBUTTON:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count) {
            result = FALSE;
            return true;
        }
        m_buttons.erase(m_buttons.begin() + static_cast<std::ptrdiff_t>(w));
        // The buttons behind the deleted one have moved up, so both stored indices could now mean
        // a different button.
        m_nHot = m_nPressed = -1;
        relayout();
        result = TRUE;
        return true;
    case TB_GETBUTTON:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count || l == 0) {
            result = FALSE;
            return true;
        }
        *reinterpret_cast<TBBUTTON*>(l) = m_buttons[w].data;
        result = TRUE;
        return true;
    case TB_COMMANDTOINDEX: result = CommandToIndex(static_cast<UINT>(w)); return true;
    case TB_SETCMDID:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count) {
            result = FALSE;
            return true;
        }
        m_buttons[w].data.idCommand = static_cast<int>(l);
        result = TRUE;
        return true;
    // A hidden button answers with its empty rectangle and still returns TRUE.
    case TB_GETITEMRECT:
        if (static_cast<int>(w) < 0 || static_cast<int>(w) >= count || l == 0) {
            result = FALSE;
            return true;
        }
        *reinterpret_cast<RECT*>(l) = m_buttons[w].rect;
        result = TRUE;
        return true;
    case TB_GETRECT: {
        Button* b = byCommand(w);
        if (b == nullptr || l == 0) {
            result = FALSE;
            return true;
        }
        *reinterpret_cast<RECT*>(l) = b->rect;
        result = TRUE;
        return true;
    }
    case TB_SETBUTTONSIZE:
        // The low word is the width and the high word the height.
        m_sizeButton = CSize(LOWORD(l), HIWORD(l));
        relayout();
        result = TRUE;
        return true;
    case TB_GETBUTTONSIZE: result = MAKELONG(m_sizeButton.cx, m_sizeButton.cy); return true;
    case TB_SETBITMAPSIZE:
        // Slot sizes come from the button size alone, so no new layout is needed.
        m_sizeImage = CSize(LOWORD(l), HIWORD(l));
        result = TRUE;
        return true;
    case TB_SETIMAGELIST: {
        const HIMAGELIST old = m_hImages;
        // A list set by message is borrowed: false keeps the bar from destroying it later.
        SetImageList(reinterpret_cast<HIMAGELIST>(l), false);
        self->Invalidate();
        result = reinterpret_cast<LRESULT>(old);
        return true;
    }
    case TB_GETIMAGELIST: result = reinterpret_cast<LRESULT>(m_hImages); return true;
    case TB_HITTEST: {
        const auto* pt = reinterpret_cast<const POINT*>(l);
        // A separator comes back as its negated index, as HitTest gives it.
        result = pt != nullptr ? HitTest(*pt) : -1;
        return true;
    }
    case TB_GETROWS: result = m_nRows; return true;
    case TB_AUTOSIZE: relayout(); return true;
    case TB_GETMAXSIZE:
        if (l != 0)
            *reinterpret_cast<SIZE*>(l) = Extent();
        result = l != 0;
        return true;
    case TB_GETHOTITEM: result = m_nHot; return true;
    case TB_SETHOTITEM: {
        const int old = m_nHot;
        InvalidateButton(self, old);
        // An index past the end clears the hot button. Both the old and the new one are repainted,
        // because both change their look.
        m_nHot = static_cast<int>(w) < count ? static_cast<int>(w) : -1;
        InvalidateButton(self, m_nHot);
        result = old;
        return true;
    }
    case TB_SETEXTENDEDSTYLE: result = m_dwExStyle; m_dwExStyle = static_cast<DWORD>(l); return true;
    case TB_GETEXTENDEDSTYLE: result = m_dwExStyle; return true;
    case TB_SETSTATE: {
        Button* b = byCommand(w);
        if (b == nullptr) {
            result = FALSE;
            return true;
        }
        // The XOR leaves the bits that differ: going from enabled (4) to enabled and hidden (12)
        // leaves 8, the hidden bit, and so calls for a new layout.
        const bool relay = ((b->data.fsState ^ LOWORD(l)) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
        // The whole state is replaced here, unlike setStateBit, which touches one bit.
        b->data.fsState = static_cast<BYTE>(LOWORD(l));
        if (relay)
            relayout();
        else
            self->InvalidateRect(&b->rect, FALSE);
        result = TRUE;
        return true;
    }
    case TB_GETSTATE: {
        Button* b = byCommand(w);
        // -1 tells an unknown id from a button whose state is 0.
        result = b != nullptr ? b->data.fsState : -1;
        return true;
    }
    case TB_ENABLEBUTTON: result = setStateBit(w, TBSTATE_ENABLED, LOWORD(l) != 0); return true;
    case TB_CHECKBUTTON: result = setStateBit(w, TBSTATE_CHECKED, LOWORD(l) != 0); return true;
    case TB_PRESSBUTTON: result = setStateBit(w, TBSTATE_PRESSED, LOWORD(l) != 0); return true;
    case TB_HIDEBUTTON: result = setStateBit(w, TBSTATE_HIDDEN, LOWORD(l) != 0); return true;
    case TB_ISBUTTONENABLED: {
        Button* b = byCommand(w);
        result = b != nullptr && (b->data.fsState & TBSTATE_ENABLED) != 0;
        return true;
    }
    case TB_ISBUTTONCHECKED: {
        Button* b = byCommand(w);
        result = b != nullptr && (b->data.fsState & TBSTATE_CHECKED) != 0;
        return true;
    }
    case TB_ISBUTTONHIDDEN: {
        Button* b = byCommand(w);
        result = b != nullptr && (b->data.fsState & TBSTATE_HIDDEN) != 0;
        return true;
    }
    case TB_ADDSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(l);
        // Only a string pointer with w equal to 0 is accepted.
        if (text == nullptr || w != 0) {
            result = -1;
            return true;
        }
        m_strings.emplace_back(text);
        // The returned index is what a button's iString has to hold to show this text.
        result = static_cast<LRESULT>(m_strings.size() - 1);
        return true;
    }
    case TB_GETBUTTONTEXT: {
        Button* b = byCommand(w);
        if (b == nullptr || b->data.iString < 0 || b->data.iString >= static_cast<INT_PTR>(m_strings.size())) {
            result = -1;
            return true;
        }
        const CString& s = m_strings[static_cast<std::size_t>(b->data.iString)];
        // With l equal to 0 the caller learns just the length. Otherwise the buffer must hold that
        // length plus the terminating null.
        if (l != 0)
            wcscpy(reinterpret_cast<LPWSTR>(l), s.GetString());
        result = s.GetLength();
        return true;
    }
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
        auto* info = reinterpret_cast<TBBUTTONINFOW*>(l);
        if (info == nullptr) {
            result = msg == TB_GETBUTTONINFO ? -1 : FALSE;
            return true;
        }
        // w is a position if TBIF_BYINDEX is set and a command id otherwise. Both end up as an
        // index that passes the same range check.
        const int i = (info->dwMask & TBIF_BYINDEX) != 0 ? static_cast<int>(w) : CommandToIndex(static_cast<UINT>(w));
        if (i < 0 || i >= count) {
            result = msg == TB_GETBUTTONINFO ? -1 : FALSE;
            return true;
        }
        TBBUTTON& b = m_buttons[static_cast<std::size_t>(i)].data;
        if (msg == TB_GETBUTTONINFO) {
            if ((info->dwMask & TBIF_COMMAND) != 0)
                info->idCommand = b.idCommand;
            if ((info->dwMask & TBIF_IMAGE) != 0)
                info->iImage = b.iBitmap;
            if ((info->dwMask & TBIF_STATE) != 0)
                info->fsState = b.fsState;
            if ((info->dwMask & TBIF_STYLE) != 0)
                info->fsStyle = b.fsStyle;
            if ((info->dwMask & TBIF_LPARAM) != 0)
                info->lParam = b.dwData;
            // Reports the laid-out width, so a hidden button gives 0.
            if ((info->dwMask & TBIF_SIZE) != 0)
                info->cx = static_cast<WORD>(m_buttons[static_cast<std::size_t>(i)].rect.Width());
            result = i;
            return true;
        }
        if ((info->dwMask & TBIF_COMMAND) != 0)
            b.idCommand = info->idCommand;
        if ((info->dwMask & TBIF_IMAGE) != 0)
            b.iBitmap = info->iImage;
        if ((info->dwMask & TBIF_STATE) != 0)
            b.fsState = info->fsState;
        if ((info->dwMask & TBIF_STYLE) != 0)
            b.fsStyle = info->fsStyle;
        if ((info->dwMask & TBIF_LPARAM) != 0)
            b.dwData = info->lParam;
        // Only separators have a width of their own, kept in iBitmap. The test comes after the
        // style is stored, so one call can turn a button into a separator and size it. A size also
        // overrides an image set in the same call.
        if ((info->dwMask & TBIF_SIZE) != 0 && (b.fsStyle & TBSTYLE_SEP) != 0)
            b.iBitmap = info->cx;
        if ((info->dwMask & TBIF_TEXT) != 0 && info->pszText != nullptr) {
            // The text is added as a new entry because other buttons may share the old string. The
            // old entry stays, so indices held elsewhere remain valid.
            m_strings.emplace_back(info->pszText);
            b.iString = static_cast<INT_PTR>(m_strings.size() - 1);
        }
        relayout();
        result = TRUE;
        return true;
    }
    case WM_PAINT: {
        CPaintDC dc(self);
        CRect update(dc.m_ps.rcPaint);
        // An empty update area is taken to mean the whole client area.
        if (update.IsRectEmpty())
            self->GetClientRect(&update);
        Paint(self, &dc, update);
        return true;
    }
    // Paint fills the update area with the face colour itself, so erasing first would only cause
    // flicker.
    case WM_ERASEBKGND: result = TRUE; return true;
    case WM_MOUSEMOVE: {
        // The words are signed: while the mouse is captured, positions left of or above the window
        // are negative.
        const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        int hit = HitTest(pt);
        if (hit >= 0 && (m_buttons[static_cast<std::size_t>(hit)].data.fsState & TBSTATE_ENABLED) == 0)
            hit = -1;
        // Negated separator indices become -1, so that moving from one separator to another does
        // not count as a change.
        if (hit < 0)
            hit = -1;
        // Only a change repaints or asks for tracking, not every movement within one button.
        // TME_LEAVE reports once per request, so a new hot button asks again.
        if (hit != m_nHot) {
            InvalidateButton(self, m_nHot);
            m_nHot = hit;
            InvalidateButton(self, m_nHot);
            if (hit >= 0) {
                // The hot button cools down when the pointer leaves the bar.
                TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, self->GetSafeHwnd(), 0};
                ::TrackMouseEvent(&t);
            }
        }
        // False lets the host window also see the movement, for dragging for instance.
        return false;
    }
    case WM_MOUSELEAVE:
        InvalidateButton(self, m_nHot);
        m_nHot = -1;
        return false;
    case WM_LBUTTONDOWN:
    // The second click of a fast pair arrives as a double-click and has to press the button too,
    // or it would be lost.
    case WM_LBUTTONDBLCLK: {
        const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        const int hit = HitTest(pt);
        if (hit < 0)
            return false;  // the bar's background: the bar decides (dragging)
        Button& b = m_buttons[static_cast<std::size_t>(hit)];
        // A disabled button takes the click without reacting, so it does not pass as a click on
        // the bar's background.
        if ((b.data.fsState & TBSTATE_ENABLED) != 0) {
            m_nPressed = hit;
            b.data.fsState |= TBSTATE_PRESSED;
            self->InvalidateRect(&b.rect, FALSE);
            // The capture brings WM_LBUTTONUP here even if the mouse is released outside the
            // window; otherwise the button would stay pressed.
            self->SetCapture();
        }
        return true;
    }
    case WM_LBUTTONUP: {
        // A release without a matching press, such as after the button was deleted, is not ours.
        if (m_nPressed < 0 || m_nPressed >= count)
            return false;
        const POINT pt{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
        Button& b = m_buttons[static_cast<std::size_t>(m_nPressed)];
        // Letting go outside the button cancels the click: it pops up again but sends no command.
        const bool inside = b.rect.PtInRect(pt) != FALSE;
        b.data.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
        self->InvalidateRect(&b.rect, FALSE);
        m_nPressed = -1;
        // Another window may have taken the capture in the meantime, and it must not lose it here.
        if (CWnd::GetCapture() == self)
            ::ReleaseCapture();
        if (inside) {
            // The check is toggled before the command is sent, so the handler reads the new state.
            if ((b.data.fsStyle & TBSTYLE_CHECK) != 0)
                b.data.fsState ^= TBSTATE_CHECKED;
            // The handler of WM_COMMAND may add or delete buttons, which would invalidate b. The
            // id is therefore read first and b is not used after the send.
            const int id = b.data.idCommand;
            if (const HWND to = NotifyTarget(self))
                ::SendMessage(to, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(self->GetSafeHwnd()));
        }
        return true;
    }
    default: return false;
    }
}
