// Drag and drop of rows and columns, drag scrolling and the cell tool tip.
#include "uitools/ListCtrlEx.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One timer serves both the initial delay and the repeat: setting it again under the same number
// replaces the running one.
constexpr UINT_PTR kScrollTimer = 1;
// Size of the fixed head before each row's texts. ReadBlock takes the state at 12, the image at 28
// and the item data at 60 (low half) and 36 (high half); BuildDragData must write the same
// offsets.
constexpr size_t kRowHead = 64;
// A text whose length byte is this carries its length in UTF-16 units
// (with the terminator) in the next four bytes: longer texts travel whole.
constexpr BYTE kLongText = 255;

// Shared by all lists; while it is null, OnBegindrag uses the data source's own drag loop.
CListCtrlEx::DragRunner g_runner = nullptr;

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01. The vector must already reach at +
// 4.
void Put32(std::vector<BYTE>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// Reads byte by byte, so p needs no alignment. The caller checks that four bytes are left.
uint32_t Get32(const BYTE* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One row as read from the block, held apart from the list until the whole block has proved
// readable.
struct DroppedRow {
    UINT state = 0;
    int image = 0;
    LPARAM data = 0;
    std::vector<CString> texts;
};

// Reads the block; false when it is damaged. kind is set when the head is there.
bool ReadBlock(const BYTE* p, size_t size, uint32_t& kind, std::vector<DroppedRow>& rows)
{
    // The block starts with three 32-bit numbers: kind, row count and column count.
    if (size < 12)
        return false;
    kind = Get32(p);
    // Another kind is not damage, but its rows are not read; OnDrop inserts nothing for it.
    if (kind != 0)
        return true;
    const uint32_t count = Get32(p + 4);
    const uint32_t cols = Get32(p + 8);
    size_t at = 12;
    for (uint32_t r = 0; r < count; ++r) {
        // Every step below keeps at within size, so this unsigned subtraction cannot wrap around.
        if (size - at < kRowHead)
            return false;
        DroppedRow row;
        const BYTE* head = p + at;
        row.state = Get32(head + 12);
        row.image = static_cast<int>(Get32(head + 28));
        const uint64_t low = Get32(head + 60);
        const uint64_t high = Get32(head + 36);
        row.data = static_cast<LPARAM>(low | (high << 32));
        at += kRowHead;
        for (uint32_t c = 0; c < cols; ++c) {
            if (at >= size)
                return false;
            size_t units = 0;
            const BYTE len = p[at++];
            if (len == kLongText) {
                if (size - at < 4)
                    return false;
                units = Get32(p + at);
                at += 4;
                // The remaining size is halved instead of doubling units, so a huge count cannot
                // overflow the check.
                if (units > (size - at) / 2)
                    return false;
            } else {
                if (len > size - at)
                    return false;
                // The stored length counts bytes and includes the terminator: "AB" has length 6,
                // hence 3 units, and the loop below stops at the zero.
                units = len / 2;
            }
            std::u16string text;
            for (size_t u = 0; u < units; ++u) {
                const char16_t ch = static_cast<char16_t>(p[at + 2 * u] | (p[at + 2 * u + 1] << 8));
                if (ch == 0)
                    break;
                text += ch;
            }
            // Skips the whole stored length, even if the loop stopped early at a zero; otherwise
            // the next cell would be read from the wrong place.
            at += len == kLongText ? units * 2 : len;
            row.texts.emplace_back(Utf16ToWide(text).c_str());
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

void CListCtrlEx::SetDragRunner(DragRunner runner)
{
    g_runner = runner;
}

CLIPFORMAT CListCtrlEx::DragFormat()
{
    // The block is binary: under the text format it would be read as text.
    static const auto format = static_cast<CLIPFORMAT>(::RegisterClipboardFormat(L"KorvaneG list rows"));
    return format;
}

// ---- settings ----

void CListCtrlEx::EnableDrag(int mode, int optSelf, int optOther)
{
    // The mode and options are kept even without a window, but the drop target can be registered
    // only once there is one. Until then OnBegindrag starts no drag, so OleDragDropInitialize has
    // to be called again after creation. Mode 2 renumbers column 0 after a drop.
    m_nDragMode = mode;
    m_nDragOptSelf = optSelf;
    m_nDragOptOther = optOther;
    OleDragDropInitialize();
}

BOOL CListCtrlEx::OleDragDropInitialize()
{
    // Registers once; a failed attempt leaves the flag off, so a later call can try again.
    if (!m_bDropRegistered && m_hWnd != nullptr && m_DropTarget.Register(this))
        m_bDropRegistered = TRUE;
    return m_bDropRegistered;
}

BOOL CListCtrlEx::EnableHeaderDrag(BOOL enable)
{
    SubclassHeaderCtrl();  // the header may have come after the list was attached
    const BOOL old = m_HeaderCtrl.m_bDragEnable;
    m_HeaderCtrl.m_bDragEnable = enable;
    return old;
}

BOOL CListCtrlEx::SubclassHeaderCtrl()
{
    // An attached header must not be subclassed a second time, so repeated calls just succeed.
    if (m_HeaderCtrl.GetSafeHwnd() != nullptr)
        return TRUE;
    auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header == nullptr)
        return FALSE;
    m_HeaderCtrl.SubclassWindow(header);
    return TRUE;
}

int CListCtrlEx::OverWriteConfirm(int row, int count)
{
    // An answer of 0 refuses the drop. With no message set or no parent to ask, the answer is yes.
    if (m_nOverWriteConfirmID == 0)
        return 1;
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return 1;
    return static_cast<int>(parent->SendMessage(m_nOverWriteConfirmID, reinterpret_cast<WPARAM>(this), MAKELONG(row, count)));
}

void CListCtrlEx::SetDragSourceRect()
{
    // Kept in screen coordinates, which is why OnDragEnter and OnDragOver convert the pointer
    // before testing it. The top is shifted by m_nFirstRowTop.
    GetWindowRect(&m_rcDragSource);
    m_rcDragSource.top += m_nFirstRowTop;
}

// ---- drop marks ----

void CListCtrlEx::MarkRows(int row, UINT state)
{
    const int n = GetItemCount();
    // An insertion marks one row; overwriting marks as many as the drag carries, cut at the list's
    // end. Three rows held over row 8 of 10 mark rows 8 and 9.
    int count = 1;
    if ((DropOptions() & kDropOverwrite) != 0)
        count = std::min(g_nDragCount, n - row);
    for (int i = row; i < row + count && i < n; ++i) {
        SetItemState(i, state, LVIS_DROPHILITED);
        RedrawItems(i, i);
    }
}

void CListCtrlEx::SelectDropTarget(int row)
{
    // A negative row clears the marks of all rows, whatever m_nDropIndex says, and leaves that
    // index as it is.
    if (row < 0) {
        const int n = GetItemCount();
        for (int i = 0; i < n; ++i)
            SetItemState(i, 0, LVIS_DROPHILITED);
        UpdateWindow();
        return;
    }
    // Nothing is redrawn while the pointer stays on the same row, which avoids flicker.
    if (row == m_nDropIndex)
        return;
    // The old marks must go first, since they are found through m_nDropIndex, which is replaced
    // below.
    RemoveHighlightFromDropTarget();
    MarkRows(row, LVIS_DROPHILITED);
    m_nDropIndex = row;
    UpdateWindow();
}

void CListCtrlEx::RemoveHighlightFromDropTarget()
{
    if (m_nDropIndex < 0)
        return;
    MarkRows(m_nDropIndex, 0);
    UpdateWindow();
    m_nDropIndex = -1;
}

int CListCtrlEx::HighlightDropTarget(CPoint point)
{
    LVHITTESTINFO hit{};
    // The test point lies 5 pixels below the pointer. OnDrop uses the same shift, so the drop
    // lands on the row that was highlighted.
    hit.pt = CPoint(point.x, point.y + 5);
    const int row = SubItemHitTest(&hit);
    if (row >= 0) {
        SelectDropTarget(row);
        return row;
    }
    if (m_nDropIndex >= 0)
        RemoveHighlightFromDropTarget();
    return -1;
}

void CListCtrlEx::DrawDragTargetMark(int row)
{
    const int n = GetItemCount();
    CRect r;
    // A row equal to the count stands for the end of the list: the line then goes under the last
    // row. An empty list gives -1 and draws nothing.
    const int at = row == n ? n - 1 : row;
    if (at < 0 || !GetItemRect(at, &r, LVIR_BOUNDS))
        return;
    const int y = row == n ? r.bottom : r.top;
    CClientDC dc(this);
    // With an XOR pen, drawing the same line a second time removes it.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    CPen pen(PS_SOLID, 1, RGB(127, 127, 127));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(r.left + 2, y);
    dc.LineTo(r.right, y);
    dc.SelectObject(old);
    dc.SetROP2(oldRop);
}

// ---- the drag source ----

HGLOBAL CListCtrlEx::BuildDragData()
{
    std::vector<int> rows;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    const int cols = GetCols();
    // The first four bytes stay 0, the only kind whose rows ReadBlock reads.
    std::vector<BYTE> out(12, 0);
    Put32(out, 4, static_cast<uint32_t>(rows.size()));
    Put32(out, 8, static_cast<uint32_t>(cols));
    for (int row : rows) {
        LVITEM item{};
        item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = row;
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED;
        GetItem(&item);
        // An offset is kept rather than a pointer, because the vector may move when it grows. The
        // new bytes are zeroed, so head fields not written below read as 0.
        const size_t head = out.size();
        out.resize(head + kRowHead, 0);
        const auto data = static_cast<uint64_t>(item.lParam);
        Put32(out, head + 0, LVIF_IMAGE | LVIF_PARAM | LVIF_STATE);
        Put32(out, head + 4, static_cast<uint32_t>(row));
        Put32(out, head + 12, item.state & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED));
        Put32(out, head + 16, LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED);
        Put32(out, head + 28, static_cast<uint32_t>(item.iImage));
        Put32(out, head + 32, static_cast<uint32_t>(data));
        // Item data may be a pointer: its high half rides in the spare fields.
        Put32(out, head + 36, static_cast<uint32_t>(data >> 32));
        // Item data 0x112345678 is stored as 0x12345678 at 32 and 60 and as 1 at 36; ReadBlock
        // joins 60 and 36 again.
        Put32(out, head + 60, static_cast<uint32_t>(data));
        for (int c = 0; c < cols; ++c) {
            const std::u16string text = WideToUtf16(static_cast<const wchar_t*>(GetItemText(row, c)));
            const size_t units = text.size() + 1;
            // A text of 126 units takes 254 bytes with its terminator and fits the length byte.
            // One of 127 needs 256, so it gets the marker and a four-byte count.
            if (2 * units < kLongText) {
                out.push_back(static_cast<BYTE>(2 * units));
            } else {
                out.push_back(kLongText);
                const size_t at = out.size();
                out.resize(at + 4);
                Put32(out, at, static_cast<uint32_t>(units));
            }
            for (char16_t u : text) {
                out.push_back(static_cast<BYTE>(u & 0xFF));
                out.push_back(static_cast<BYTE>(u >> 8));
            }
            out.push_back(0);
            out.push_back(0);
        }
    }
    // The caller takes over the block; OnBegindrag passes it on to the data source.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, out.size());
    if (h == nullptr)
        return nullptr;
    if (void* p = ::GlobalLock(h)) {
        std::memcpy(p, out.data(), out.size());
        ::GlobalUnlock(h);
    }
    return h;
}

void CListCtrlEx::OnBegindrag(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (GetSelectedItem() < 0 || !m_bDropRegistered)
        return;
    m_bDragSource = TRUE;
    // The results of the last drop are cleared before the drag starts, because OnDrop of this same
    // list may set them while the drag runs.
    m_bDropped = FALSE;
    m_bDropOverwrote = FALSE;
    m_nDropWritten = 0;
    m_nDroppedAt = -1;
    m_nDropIndex = -1;
    g_bDragActive = TRUE;
    std::vector<int> rows;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    // The shared count tells the target list, which may be another one, how many rows to mark.
    m_nDragItems = g_nDragCount = static_cast<int>(rows.size());
    m_pDragItems = std::make_unique<int[]>(rows.size());
    // The row numbers are kept in ascending order: OnDrop uses the first and last as bounds, and
    // the deletion below walks them backwards.
    std::copy(rows.begin(), rows.end(), m_pDragItems.get());

    m_DataSource.Empty();
    if (HGLOBAL block = BuildDragData())
        m_DataSource.CacheGlobalData(DragFormat(), block);
    SetDragSourceRect();
    // Messages are handled while the drag runs, so the window may be gone when it ends. The saved
    // handle allows that check without touching a member.
    const HWND self = m_hWnd;
    const DROPEFFECT effect =
        g_runner != nullptr ? g_runner(*this, m_DataSource) : m_DataSource.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (!::IsWindow(self))
        return;

    if (m_bDeleteMoved && (effect & DROPEFFECT_MOVE) != 0) {
        const bool intoSelf = m_bDropped != FALSE;
        const int drop = m_nDroppedAt;
        // Deleting from the last row up keeps the smaller row numbers still to come valid.
        for (int k = m_nDragItems - 1; k >= 0; --k) {
            int index = m_pDragItems[k];
            // Rows 2, 3 and 4 moved over row 1 are written to rows 1 to 3. Rows 2 and 3 are
            // therefore kept and only row 4 is deleted.
            if (intoSelf && m_bDropOverwrote) {
                // The rows written over already hold the moved rows; the rest go.
                if (index >= drop && index < drop + m_nDropWritten)
                    continue;
            } else if (intoSelf && drop >= 0 && drop <= index) {
                // Rows inserted at or above this one pushed it down. Rows 5 and 6 dropped at 2 now
                // stand at 7 and 8, and those are deleted; dropped at 9, they are still at 5 and
                // 6.
                index += m_nDragItems;
            }
            DeleteItem(index);
        }
    }
    // Numbering waits until the moved rows are deleted, or the numbers would have gaps.
    if ((effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) != 0 && m_nDragMode == 2)
        AutoNumber();
    UnhighlightItemAll();
    m_bDragSource = FALSE;
    m_bDropped = FALSE;
    g_bDragActive = FALSE;
    m_nDropIndex = -1;
    m_pDragItems.reset();
    m_nDragItems = 0;
}

// ---- the drop target ----

DROPEFFECT CListCtrlEx::OnDragEnter(COleDataObject*, DWORD keyState, CPoint point)
{
    // With m_bDropOnSelf off, the source list refuses its own rows as long as the pointer is
    // inside the rectangle taken at the start of the drag.
    if (!m_bDropOnSelf && m_bDragSource) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (m_rcDragSource.PtInRect(screen))
            return DROPEFFECT_NONE;
    }
    return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CListCtrlEx::OnDragOver(COleDataObject*, DWORD keyState, CPoint point)
{
    // Each call stops the scroll timer, and only the edge zones below start it again, so moving
    // away from an edge cancels the scrolling.
    KillTimer(kScrollTimer);
    const int options = DropOptions();
    if (options == 0)
        return DROPEFFECT_NONE;
    // No row can take the drop up here, but the timer is started so that the list can scroll up.
    if (point.y <= m_nFirstRowTop) {
        RemoveHighlightFromDropTarget();
        SetTimer(kScrollTimer, static_cast<UINT>(m_nScrollDelay));
        return DROPEFFECT_NONE;
    }
    if (!m_bEndLineShown && m_nDropIndex < 0)
        RedrawLastItem();
    if (!m_bDropOnSelf && m_bDragSource) {
        CPoint screen = point;
        ClientToScreen(&screen);
        if (m_rcDragSource.PtInRect(screen))
            return DROPEFFECT_NONE;
    }
    if (m_bAutoScroll)
        KillTimer(kScrollTimer);
    HighlightDropTarget(point);
    if (m_bAutoScroll) {
        CRect client;
        GetClientRect(&client);
        // With a client height of 200 and a margin of 10, the timer starts at y up to 10 and from
        // 190 on.
        if (point.y <= m_nScrollMargin || point.y >= client.Height() - m_nScrollMargin)
            SetTimer(kScrollTimer, static_cast<UINT>(m_nScrollDelay));
    }
    const bool copy = (options & kDropCopy) != 0;
    const bool move = (options & kDropMove) != 0;
    // Ctrl chooses between copy and move only when both are allowed; a single allowed option
    // applies whatever the key state.
    if (copy && move)
        return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    if (copy)
        return DROPEFFECT_COPY;
    return move ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

void CListCtrlEx::OnDragLeave()
{
    if (m_nDropIndex < 0)
        RedrawLastItem();
    else
        RemoveHighlightFromDropTarget();
}

BOOL CListCtrlEx::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point)
{
    // Cleared first, so that a timer message still waiting stops the scrolling in OnTimer instead
    // of continuing it.
    g_bDragActive = FALSE;
    KillTimer(kScrollTimer);
    m_bDropped = TRUE;
    m_bDropOverwrote = FALSE;
    m_nDropWritten = 0;

    const int n = GetItemCount();
    // An empty list takes the rows at 0 without a hit test.
    int drop = 0;
    if (n > 0) {
        LVHITTESTINFO hit{};
        hit.pt = CPoint(point.x, point.y + 5);
        drop = SubItemHitTest(&hit);
        // The pointer is on no row. At or above the first shown row the drop goes to 0, below the
        // last shown row it goes to the end, and beside the rows in between it is refused.
        if (drop < 0) {
            const int top = GetTopIndex();
            const int lastShown = std::min(top + GetCountPerPage() - 1, n - 1);
            POINT topPos{};
            POINT lastPos{};
            GetItemPosition(top, &topPos);
            GetItemPosition(lastShown, &lastPos);
            if (point.y <= topPos.y) {
                drop = 0;
            } else if (point.y + 5 <= lastPos.y) {
                return FALSE;
            } else {
                drop = n;
                RedrawLastItem();
            }
        }
    }
    m_nDropIndex = drop;
    m_nDroppedAt = drop;

    // A drop between the first and last dragged row is refused. With rows 2 and 4 dragged, 2, 3
    // and 4 are refused, while 5 is accepted.
    if (m_bDragSource && m_pDragItems != nullptr && m_nDragItems > 0 && drop >= m_pDragItems[0] &&
        drop <= m_pDragItems[m_nDragItems - 1]) {
        UnhighlightItemAll();
        return FALSE;
    }

    HGLOBAL h = data != nullptr ? data->GetGlobalData(DragFormat()) : nullptr;
    if (h == nullptr) {
        UnhighlightItemAll();
        UpdateWindow();
        return TRUE;
    }
    uint32_t kind = 0;
    std::vector<DroppedRow> rows;
    bool readable = false;
    if (const auto* p = static_cast<const BYTE*>(::GlobalLock(h))) {
        // The global block may be larger than what was written; ReadBlock goes by the counts in
        // its head, so extra bytes at the end do no harm.
        readable = ReadBlock(p, ::GlobalSize(h), kind, rows);
        ::GlobalUnlock(h);
    }
    ::GlobalFree(h);
    // All rows were read before the list is touched, so a block damaged halfway inserts nothing at
    // all.
    if (!readable || kind != 0)
        return TRUE;

    const bool overwrite = (DropOptions() & kDropOverwrite) != 0;
    if (overwrite && OverWriteConfirm(drop, static_cast<int>(rows.size())) == 0) {
        RemoveHighlightFromDropTarget();
        return FALSE;
    }
    const int targetCols = GetCols();
    int r = drop;
    for (const DroppedRow& row : rows) {
        LVITEM item{};
        item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = r;
        item.state = row.state;
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_DROPHILITED;
        item.iImage = row.image;
        item.lParam = row.data;
        if (overwrite) {
            // Overwriting never lengthens the list: it stops at the last row, and m_nDropWritten
            // counts only the rows really written.
            if (r >= GetItemCount())
                break;
            SetItem(&item);
        } else {
            item.mask |= LVIF_TEXT;
            item.pszText = const_cast<LPWSTR>(L"");
            // The returned index is used for the texts, since a list with a sorting style may
            // place the row elsewhere.
            r = InsertItem(&item);
            if (r < 0)
                break;
        }
        SetItemData(r, static_cast<DWORD_PTR>(row.data));
        // Texts beyond this list's columns are dropped; columns beyond the row's texts are not
        // written.
        for (int c = 0; c < static_cast<int>(row.texts.size()) && c < targetCols; ++c)
            SetItemText(r, c, row.texts[static_cast<size_t>(c)]);
        ++m_nDropWritten;
        ++r;
    }
    m_bDropOverwrote = overwrite;
    UnhighlightItemAll();
    UpdateWindow();
    // When the rows come from this same list, OnBegindrag does the numbering, after it has deleted
    // the moved rows.
    if (!m_bDragSource && m_nDragMode == 2)
        AutoNumber();
    m_bModified = TRUE;
    // In a move within this list the source rows have not been deleted yet, so a handler of this
    // command still finds them beside the new ones.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, kDropped, 0);
    return TRUE;
}

// ---- drag scrolling ----

void CListCtrlEx::OnTimer(UINT_PTR nIDEvent)
{
    CListCtrl::OnTimer(nIDEvent);
    if (nIDEvent != kScrollTimer)
        return;
    if (!g_bDragActive) {
        KillTimer(kScrollTimer);
        return;
    }
    // The button is already up, so the drag ended without this list being told; the flag is
    // cleared here.
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        g_bDragActive = FALSE;
        KillTimer(kScrollTimer);
        return;
    }
    if (!m_bAutoScroll)
        return;
    // The first tick came after the longer delay; from now on the timer runs at the repeat
    // interval, by default 100 ms instead of 300.
    SetTimer(kScrollTimer, static_cast<UINT>(m_nScrollInterval));
    // Timer messages carry no pointer position here: ask for it.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const int top = GetTopIndex();
    CRect topRow;
    if (!GetItemRect(top, &topRow, LVIR_BOUNDS) || cursor.x < topRow.left || cursor.x > topRow.right)
        return;
    CRect client;
    GetClientRect(&client);
    UINT code = 0;
    if (cursor.y <= m_nFirstRowTop)
        code = SB_LINEUP;
    else if (cursor.y >= client.Height() - m_nScrollMargin)
        code = SB_LINEDOWN;
    else
        return;
    // The drag image is hidden while the rows scroll, so that it leaves no traces on the window.
    ImageList_DragShowNolock(FALSE);
    SendMessage(WM_VSCROLL, code, 0);
    ImageList_DragShowNolock(TRUE);
    // After a scroll another row lies under the pointer and gets the mark. An unchanged top row
    // means the end is reached, and the timer stops.
    if (GetTopIndex() != top)
        HighlightDropTarget(cursor);
    else
        KillTimer(kScrollTimer);
}

// ---- columns ----

void CListCtrlEx::DragColumn(int from, int to)
{
    // Moves column from to stand before column to (counted before the move):
    // the titles, formats and widths go along with every row's cell texts,
    // and each column keeps its own subitem.
    const int cols = GetCols();
    if (from < 0 || from >= cols || to < 0 || to > cols || to == from || to == from + 1)
        return;
    struct Column {
        int fmt = 0;
        int width = 0;
        CString title;
        int sub = 0;
        std::vector<CString> texts;
    };
    const int n = GetItemCount();
    std::vector<Column> all(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        wchar_t title[160] = {};
        LVCOLUMN lvc{};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        lvc.pszText = title;
        lvc.cchTextMax = 160;
        GetColumn(c, &lvc);
        Column& col = all[static_cast<size_t>(c)];
        col.fmt = lvc.fmt;
        col.width = lvc.cx;
        col.title = title;
        col.sub = lvc.iSubItem;
        // Texts are read by the column's subitem, which need not equal its position.
        for (int r = 0; r < n; ++r)
            col.texts.push_back(GetItemText(r, col.sub));
    }
    std::vector<Column> order = all;
    Column moved = order[static_cast<size_t>(from)];
    order.erase(order.begin() + from);
    // Erasing shifts the later columns left by one, hence to - 1. With A B C D, moving 0 to 3
    // gives B C A D; moving 3 to 1 gives A D B C.
    order.insert(order.begin() + (to > from ? to - 1 : to), moved);
    for (int c = 0; c < cols; ++c) {
        const Column& src = order[static_cast<size_t>(c)];
        // The subitem comes from the old column at this position, not from the moved one: contents
        // move while subitems stay, and so the mask below leaves out LVCF_SUBITEM.
        const int sub = all[static_cast<size_t>(c)].sub;
        LVCOLUMN lvc{};
        lvc.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        lvc.fmt = c == 0 ? (src.fmt & ~LVCFMT_JUSTIFYMASK) : src.fmt;  // column 0 stays left-aligned
        lvc.cx = src.width;
        lvc.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(src.title));
        SetColumn(c, &lvc);
        for (int r = 0; r < n; ++r)
            SetItemText(r, sub, src.texts[static_cast<size_t>(r)]);
    }
    Invalidate();
}

// ---- cell tool tip ----

LRESULT CListCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bToolTip && message >= WM_MOUSEMOVE && message <= 0x208 && message != WM_LBUTTONDBLCLK &&
        message != WM_RBUTTONDBLCLK) {
        // The message is kept in a member because OnMouseHover relays it once more when it shows a
        // tip for a new cell.
        m_ToolMsg.hwnd = m_hWnd;
        m_ToolMsg.message = message;
        m_ToolMsg.wParam = wParam;
        m_ToolMsg.lParam = lParam;
        RelayEvent(&m_ToolMsg);
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

void CListCtrlEx::RelayEvent(MSG* msg)
{
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    // Brings the tip to the top of the window order without moving, resizing or activating it.
    m_pToolTip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pToolTip->RelayEvent(msg);
}

void CListCtrlEx::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bToolTip) {
        // A hover request ends once it has fired, so every mouse move asks again; the pointer must
        // then rest for 300 ms.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, 300};
        ::TrackMouseEvent(&track);
        LVHITTESTINFO hit{};
        hit.pt = point;
        const int row = SubItemHitTest(&hit);
        // On another cell the old tip is hidden and its cell forgotten, so the next hover counts
        // as new.
        if (row != m_nTipRow || hit.iSubItem != m_nTipCol) {
            if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
                m_pToolTip->Activate(FALSE);
            m_nTipRow = -1;
            m_nTipCol = -1;
        }
    }
    CListCtrl::OnMouseMove(nFlags, point);
}

void CListCtrlEx::OnMouseHover(UINT, CPoint point)
{
    if (!m_bToolTip || m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr)
        return;
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = SubItemHitTest(&hit);
    const int col = hit.iSubItem;
    if (row >= 0 && col >= 0) {
        const CString text = GetItemText(row, col);
        const int textWidth = GetStringWidth(text);
        const int cellWidth = GetColumnWidth(col);
        // The tip appears when the text and 16 pixels of margin do not fit. In a column 100 wide,
        // a text of 90 shows it, and one of 84 does not.
        if (cellWidth < textWidth + 16) {
            m_pToolTip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            m_pToolTip->UpdateTipText(text, this, 0);
            m_pToolTip->Update();
            m_pToolTip->Activate(TRUE);
            m_pToolTip->Update();
            if (row != m_nTipRow || col != m_nTipCol) {
                RelayEvent(&m_ToolMsg);
                m_nTipRow = row;
                m_nTipCol = col;
            }
            return;
        }
    }
    // Reached when the pointer is on no cell or the text fits: a tip left from before must not
    // stay.
    m_pToolTip->Activate(FALSE);
}
