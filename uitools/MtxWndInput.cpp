// Keys, mouse, scrolling and the editor of the cell matrix window.
#include "uitools/MtxWnd.h"

#include "platform/win/WinApi.h"
#include "uitools/Cell.h"
#include "uitools/PageEdit.h"
#include "uitools/ScrollData.h"

#include <algorithm>
#include <cctype>

namespace {
// Keys that only get the default handling: they neither move nor type.
bool PassedBy(UINT key)
{
    switch (key) {
    case VK_CLEAR:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_PAUSE:
    case VK_CAPITAL:
    case VK_ESCAPE:
    case 28:  // conversion keys
    case 29:
    case VK_SPACE:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case 240:
    case 242:
    case 244:
        return true;
    default:
        // The left and right Shift, Ctrl and Alt keys (0xA0-0xA5) come as
        // their own codes here; they are modifiers all the same.
        return (key >= 41 && key <= 47) || (key >= VK_F1 && key <= VK_F24) || (key >= 0xA0 && key <= 0xA5);
    }
}

// A key code that reads as a letter or a digit of the main keys. Codes
// 0x60-0x7F (the numeric pad, its operators and F1-F16) read as lower-case
// letters and would type a letter the key does not show.
bool TypesLetterOrDigit(UINT key)
{
    // The range test runs first and keeps std::isalnum within its defined range. Main letter keys
    // have the codes of capital letters, so 0x41 passes and is typed as "A".
    return key < 0x60 && std::isalnum(static_cast<int>(key)) != 0;
}
}  // namespace

// Divides y by m_nCellHeight, so it counts bands of equal height and does not read m_pRowHeights.
// Band 0 is the fixed header row; later bands follow the scroll position. With a height of 20 and
// position 5, y = 45 gives band 44 / 20 = 2 and row 7, while y = 20 is still band 0. Points above
// the window or past the last row give -1.
int CMtxWnd::GetRow(CPoint point)
{
    if (point.y < 0 || m_nCellHeight <= 0)
        return -1;
    // A y on a band boundary belongs to the upper band.
    const int band = point.y == 0 ? 0 : (point.y - 1) / m_nCellHeight;
    const int row = band == 0 ? 0 : GetVScrollPos() + band;
    return row < m_nRows ? row : -1;
}

// Walks the real widths, since columns can be resized one by one. The right edge is inclusive and
// the first match wins: with widths of 50 and 80 and no scrolling, x = 50 is column 0 and x = 51
// is column 1.
int CMtxWnd::GetCol(CPoint point)
{
    int x = 0;
    int c = 0;
    // Once scrolled, the walk starts after the fixed column, so an x inside column 0 gives -1.
    // OnLButtonDown therefore compares x with m_pColWidths[0] itself.
    if (GetHScrollPos() > 0) {
        x = m_pColWidths[0];
        c = GetHScrollPos() + 1;
    }
    for (; c < m_nCols; ++c) {
        const int w = m_pColWidths[static_cast<size_t>(c)];
        if (point.x >= x && point.x <= x + w)
            return c;
        x += w;
    }
    return -1;
}

// Finds the column whose right edge can be dragged from the header row, or -1. The catch is 3
// pixels to each side: with widths of 50 and 80, x from 127 to 133 gives column 1. A hidden column
// shares its edge with its left neighbour, and the neighbour is returned.
int CMtxWnd::IsSplitLine(int x, int y)
{
    if (y > m_pRowHeights[0] || x <= 2)
        return -1;
    int edge = m_pColWidths[0];
    if (std::abs(edge - x) < 4)
        return 0;
    for (int c = GetHScrollPos() + 1; c < m_nCols; ++c) {
        edge += m_pColWidths[static_cast<size_t>(c)];
        if (std::abs(edge - x) < 4)
            return c;
    }
    return -1;
}

// ---- scroll bars ----

void CMtxWnd::AdjustScrollBars()
{
    if (m_hWnd == nullptr || m_pScroll == nullptr)
        return;
    CScrollData& s = *m_pScroll;
    CRect client;
    GetClientRect(&client);

    // The page counts the columns that start inside the client area, partly visible ones included,
    // plus one. With a fixed width of 50, columns of 100 and a client width of 300, x runs 150,
    // 250, 350, so k is 3 and the page 4. The vertical page is k itself.
    int x = m_pColWidths[0];
    int k = 0;
    for (int c = s.m_nHPos + 1; x < client.right && c < s.m_nHMax && c < m_nCols; ++c, ++k)
        x += m_pColWidths[static_cast<size_t>(c)];
    s.m_nHPage = k + 1;
    SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, s.m_nHMax, static_cast<UINT>(s.m_nHPage),
                 s.m_nHPos, 0};
    SetScrollInfo(SB_HORZ, &h, TRUE);

    int y = m_pRowHeights[0];
    k = 0;
    for (int r = s.m_nVPos + 1; y < client.bottom && r < s.m_nVMax && r < m_nRows; ++r, ++k)
        y += m_pRowHeights[static_cast<size_t>(r)];
    s.m_nVPage = k;
    SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, s.m_nVMax, static_cast<UINT>(s.m_nVPage),
                 s.m_nVPos, 0};
    SetScrollInfo(SB_VERT, &v, TRUE);

    int total = 0;
    for (int hgt : m_pRowHeights)
        total += hgt;
    // These calls follow SetScrollInfo because it can show or hide a bar by itself. Here the
    // horizontal bar stays only when scrolled; HScrollChk shows it when the columns are wider than
    // the window.
    ShowScrollBar(SB_VERT, s.m_nVPos > 0 || total >= client.Height());
    ShowScrollBar(SB_HORZ, s.m_nHPos > 0);
}

void CMtxWnd::HScrollChk()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    int total = 0;
    for (int w : m_pColWidths)
        total += w;
    if (total > client.Width())
        ShowScrollBar(SB_HORZ, TRUE);
}

void CMtxWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    SendEditEnter();
    if (nSBCode > 7 || m_pScroll == nullptr)
        return;
    CScrollData& s = *m_pScroll;
    const int C = m_nCols;
    int step = 0;
    switch (nSBCode) {
    case SB_LINELEFT: step = -1; break;
    case SB_LINERIGHT: step = 1; break;
    case SB_PAGELEFT: step = -s.m_nHPage; break;
    case SB_PAGERIGHT: step = s.m_nHPage; break;
    case SB_LEFT: step = 2 - C; break;
    case SB_RIGHT: step = C - s.m_nHPage - s.m_nHPos - 1; break;
    default: step = static_cast<int>(nPos) - s.m_nHPos; break;  // thumb position and track
    }
    if (step == 0)
        return;
    // Position p shows column p + 1 first, so C - 2 is the highest position that keeps the last
    // column in view. With C = 10, position 7 and a step of 5, 12 >= 9 cuts the step to 10 - 7 - 2
    // = 1.
    if (s.m_nHPos + step >= C - 1)
        step = C - s.m_nHPos - 2;
    const int pos = std::clamp(s.m_nHPos + step, 0, std::max(s.m_nHMax, 0));
    if (pos == s.m_nHPos)
        return;
    int dx = 0;
    if (pos > s.m_nHPos)
        for (int c = s.m_nHPos + 1; c <= pos && c < C; ++c)
            dx -= m_pColWidths[static_cast<size_t>(c)];
    else
        for (int c = pos + 1; c <= s.m_nHPos && c < C; ++c)
            dx += m_pColWidths[static_cast<size_t>(c)];
    CRect client;
    GetClientRect(&client);
    CRect area(m_pColWidths[0] + 1, 0, client.right, client.bottom);
    ScrollWindow(dx, 0, &area, &area);
    // The position must be stored before UpdateWindow, because painting the uncovered strip works
    // out its columns from it. m_rcActive moves with the pixels, or a later MarkActiveCell would
    // erase the frame at the wrong place.
    s.m_nHPos = pos;
    SetScrollPos(SB_HORZ, pos, TRUE);
    m_rcActive.OffsetRect(dx, 0);
    UpdateWindow();
}

void CMtxWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    SendEditEnter();
    if (nSBCode > 7 || m_pScroll == nullptr)
        return;
    CScrollData& s = *m_pScroll;
    const int R = m_nRows;
    int step = 0;
    switch (nSBCode) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = -s.m_nVPage; break;
    case SB_PAGEDOWN: step = s.m_nVPage; break;
    case SB_TOP: step = -R; break;
    case SB_BOTTOM: step = R - s.m_nVPage - s.m_nVPos - 1; break;
    default: step = static_cast<int>(nPos) - s.m_nVPos; break;
    }
    if (step == 0)
        return;
    if (s.m_nVPos + step >= R - 1)
        step = R - s.m_nVPos - 2;
    const int pos = std::clamp(s.m_nVPos + step, 0, std::max(s.m_nVMax, 0));
    CRect client;
    GetClientRect(&client);
    // A single step down stops once the last row is at the bottom: with R = 100, a client height
    // of 400 and rows of 20, position 81 is refused because 100 - 20 = 80. Larger steps are not
    // held by this test.
    if (step == 1 && m_nCellHeight > 0 && R - client.Height() / m_nCellHeight < pos)
        return;
    if (pos == s.m_nVPos)
        return;
    int dy = 0;
    if (pos > s.m_nVPos)
        for (int r = s.m_nVPos + 1; r <= pos && r < R; ++r)
            dy -= m_pRowHeights[static_cast<size_t>(r)];
    else
        for (int r = pos + 1; r <= s.m_nVPos && r < R; ++r)
            dy += m_pRowHeights[static_cast<size_t>(r)];
    CRect area(0, m_pRowHeights[0] + 1, client.right, client.bottom);
    ScrollWindow(0, dy, &area, &area);
    s.m_nVPos = pos;
    SetScrollPos(SB_VERT, pos, TRUE);
    m_rcActive.OffsetRect(0, dy);
    UpdateWindow();
}

void CMtxWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) {
        AdjustScrollBars();
        Invalidate(FALSE);
    }
}

// ---- keys ----

BOOL CMtxWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == m_hWnd) {
        // Keys reach OnKeyDown as they are, never translated into characters.
        SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    // Return and Escape go to the editor at once as WM_CHAR, the message SendEditEnter also uses.
    // Returning TRUE keeps the key from being translated into a second character.
    if (m_pEdit != nullptr && pMsg->hwnd == m_pEdit->m_hWnd && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        m_pEdit->SendMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// MarkActiveCell erases the old frame using m_nRowEx and m_nColEx, so callers store the old cell
// there first. Scrolling also has to come before this call, because the new frame is placed from
// the current scroll position.
void CMtxWnd::MoveTo(int row, int col)
{
    m_nCurRow = row;
    m_nCurCol = col;
    MarkActiveCell(true, true);
}

void CMtxWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (GetSelectedRowNum() > 0)
        return;  // rows are selected: keys wait until they are released
    const int R = m_nRows;
    const int C = m_nCols;
    const int row = m_nCurRow;
    const int col = m_nCurCol;
    const int hpos = GetHScrollPos();
    const int vpos = GetVScrollPos();
    CRect client;
    GetClientRect(&client);
    const int rowsShown = m_nCellHeight > 0 ? client.Height() / m_nCellHeight : 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    auto width = [&](int c) { return m_pColWidths[static_cast<size_t>(c)]; };
    auto remember = [&] {
        m_nRowEx = m_nCurRow;
        m_nColEx = m_nCurCol;
    };
    // Takes the frame off while the old cell is still at m_rcActive, for loops that may scroll
    // that cell out of view.
    auto eraseMark = [&] {
        remember();
        MarkActiveCell(true, false);
    };

    // Only the copy is changed: Tab acts as Right and Shift+Tab as Left, while CWnd::OnKeyDown
    // still gets the original code.
    UINT key = nChar;
    if (key == VK_TAB && shift)
        key = VK_LEFT;
    if (key == VK_TAB)
        key = VK_RIGHT;

    switch (key) {
    case VK_LEFT:
    case VK_BACK: {
        remember();
        // Scrolls early so that columns left of the new cell stay visible. With position 4 and
        // column 6, 4 >= 4 scrolls to 3; the loop then reaches column 5, and 3 >= 3 scrolls on to
        // 2, leaving columns 3 and 4 before it.
        if (hpos > 0 && hpos >= col - 2 && col > 1)
            OnHScroll(SB_LINELEFT, 0, nullptr);
        if (col > 1) {
            int c = col;
            do {
                --c;
                if (GetHScrollPos() > 0 && GetHScrollPos() >= c - 2 && c > 1) {
                    eraseMark();
                    OnHScroll(SB_LINELEFT, 0, nullptr);
                }
            } while (c > 0 && width(c) == 0);
            // Column 0 is reached only when every column to the left is hidden; the search then
            // turns right to the first shown one.
            if (c == 0) {
                c = 1;
                while (c < C - 1 && width(c) == 0)
                    ++c;
            }
            MoveTo(row, c);
        }
        break;
    }
    case VK_RIGHT: {
        remember();
        if (col >= C - 1) {
            if (m_bWrapRight && row < R - 1) {
                // The next row must still fit: with 20 bands shown and position 0, leaving row 18
                // needs no scroll, but leaving row 19 does, as row 20 would be outside.
                if (row - vpos > rowsShown - 2)
                    OnVScroll(SB_LINEDOWN, 0, nullptr);
                MoveTo(row + 1, 1);
            }
            break;
        }
        if (m_rcActive.left > client.right)
            OnHScroll(SB_LINERIGHT, 0, nullptr);
        int c = col + 1;
        for (; c < C; ++c) {
            if (m_rcActive.left + width(c) > client.right) {
                eraseMark();
                OnHScroll(SB_LINERIGHT, 0, nullptr);
            }
            if (width(c) != 0)
                break;
        }
        if (c >= C) {
            // No shown column follows: stay on the last one that is shown.
            c = C - 1;
            while (c > col && width(c) == 0)
                --c;
        }
        MoveTo(row, c);
        break;
    }
    case VK_UP:
        remember();
        // Keeps one row visible above the new one: with position 5, leaving row 7 scrolls to 4, so
        // row 5 shows above row 6.
        if (vpos > 0 && row > 1 && row - vpos < 3)
            OnVScroll(SB_LINEUP, 0, nullptr);
        if (row > 1)
            MoveTo(row - 1, col);
        break;
    case VK_DOWN:
        remember();
        if (row < R - 1) {
            if (row - vpos > rowsShown - 2)
                OnVScroll(SB_LINEDOWN, 0, nullptr);
            MoveTo(row + 1, col);
        }
        break;
    case VK_PRIOR:
        remember();
        if (row > 1) {
            // Position and row both move by one page, so the cell keeps its place on the screen
            // unless the top is reached.
            OnVScroll(SB_PAGEUP, 0, nullptr);
            MoveTo(std::max(1, row - m_pScroll->m_nVPage), col);
        }
        break;
    case VK_NEXT:
        remember();
        if (row < R - 1) {
            if (row + m_pScroll->m_nVPage < R)
                OnVScroll(SB_PAGEDOWN, 0, nullptr);
            MoveTo(std::min(R - 1, row + m_pScroll->m_nVPage), col);
        }
        break;
    case VK_HOME:
        remember();
        if (ctrl) {
            if (row > 1) {
                OnVScroll(SB_TOP, 0, nullptr);
                MoveTo(1, col);
            }
        } else if (col > 1) {
            OnHScroll(SB_LEFT, 0, nullptr);
            int c = 1;
            while (c < C - 1 && width(c) == 0)
                ++c;
            MoveTo(row, c);
        }
        break;
    case VK_END:
        remember();
        if (ctrl) {
            if (row < R - 1) {
                OnVScroll(SB_BOTTOM, 0, nullptr);
                MoveTo(R - 1, col);
            }
        } else if (col < C - 1) {
            OnHScroll(SB_RIGHT, 0, nullptr);
            int c = C - 1;
            while (c > 1 && width(c) == 0)
                --c;
            MoveTo(row, c);
        }
        break;
    case VK_RETURN:
        // Return opens the editor on the cell's present text, whereas a typed key starts in the
        // empty editor that EditAccept leaves behind.
        EditVisible();
        break;
    default:
        if (PassedBy(nChar) || m_bReadOnly)
            break;
        if (TypesLetterOrDigit(nChar))
            m_pEdit->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
        m_pEdit->SetFont(GetCellFont(m_nCurRow, m_nCurCol), FALSE);
        m_pEdit->ShowWindow(SW_SHOW);
        break;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMtxWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_bReadOnly && nChar < 0x80 && (std::isalnum(static_cast<int>(nChar)) != 0 || nChar == '.')) {
        m_pEdit->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
        m_pEdit->SetFont(GetCellFont(m_nCurRow, m_nCurCol), FALSE);
        m_pEdit->ShowWindow(SW_SHOW);
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// ---- mouse ----

void CMtxWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Comes before the current cell changes, since GetEditStrings stores into whatever cell is
    // current when it runs.
    SendEditEnter();
    SetFocus();
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    const bool shift = (nFlags & MK_SHIFT) != 0;
    const int row = GetRow(point);

    if (m_bRowSelect && point.x >= 0 && point.x <= m_pColWidths[0] && point.y > m_pRowHeights[0]) {
        // A plain click clears the selection before the row is checked, so a click below the last
        // row just deselects.
        if (!ctrl && !shift) {
            ReleaseSelectedRows();
            ReleaseSelectedCols();
        }
        if (row <= 0)
            return;
        auto sel = [&](int r) { return m_pRowSel[static_cast<size_t>(r)] == 1; };
        if (ctrl) {
            RedrawRow(row, sel(row) ? 0 : 1);
        } else if (shift) {
            // Shift fills from the topmost selected row above down to the click, or else from the
            // click to the next selected row below. With rows 3 and 6 selected, a click on 9
            // selects 4 to 9; with only 12 selected, it selects 9 to 11.
            int top = -1;
            for (int r = 1; r < row; ++r)
                if (sel(r)) {
                    top = r;
                    break;
                }
            int below = -1;
            for (int r = row + 1; r < m_nRows; ++r)
                if (sel(r)) {
                    below = r;
                    break;
                }
            if (top > 0) {
                for (int r = top + 1; r <= row; ++r)
                    RedrawRow(r, 1);
            } else if (below > 0) {
                for (int r = row; r < below; ++r)
                    RedrawRow(r, 1);
            } else {
                RedrawRow(row, 1);
            }
        } else {
            RedrawRow(row, 1);
        }
        return;
    }

    ReleaseSelectedRows();
    ReleaseSelectedCols();
    const int col = GetCol(point);
    if (row > 0 && col > 0) {
        m_nRowEx = m_nCurRow;
        m_nColEx = m_nCurCol;
        MoveTo(row, col);
        EditVisible();
        return;
    }

    const int split = IsSplitLine(point.x, point.y);
    if (split >= 0) {
        CRect client;
        GetClientRect(&client);
        // OnMouseMove measures from this left edge and ignores points beyond the limit. The
        // capture keeps mouse messages coming when the pointer leaves the window.
        m_nSizeCol = split;
        m_nSizeLeft = ColLeft(split);
        m_nSizeLimit = client.right;
        SetCapture();
        m_bResizing = 1;
        m_nSizeX = -1;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CMtxWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bResizing && m_nSizeCol >= 0 && m_nSizeCol < m_nCols) {
        // With the left edge at 130, x = 200 gives a width of 70. Everything right of that edge is
        // repainted, because the later columns shift too.
        const int w = point.x - m_nSizeLeft;
        if (w >= 0 && point.x <= m_nSizeLimit) {
            m_pColWidths[static_cast<size_t>(m_nSizeCol)] = w;
            CRect client;
            GetClientRect(&client);
            CRect rc(m_nSizeLeft, 0, client.right, client.bottom);
            InvalidateRect(&rc, FALSE);
            UpdateWindow();
            m_nSizeX = point.x;
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CMtxWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bResizing) {
        // Letting go left of the column's start hides it: a left edge of 130 and x = 120 give
        // max(-10, 0) = 0.
        if (m_nSizeCol >= 0 && m_nSizeCol < m_nCols)
            m_pColWidths[static_cast<size_t>(m_nSizeCol)] = std::max(point.x - m_nSizeLeft, 0);
        CRect client;
        GetClientRect(&client);
        CRect rc(m_nSizeLeft, 0, client.right, client.bottom);
        InvalidateRect(&rc, FALSE);
        UpdateWindow();
        m_bResizing = 0;
        ReleaseCapture();
        m_nSizeCol = -1;
        AdjustScrollBars();
    }
    CWnd::OnLButtonUp(nFlags, point);
}

BOOL CMtxWnd::OnSetCursor(CWnd*, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && message != 0) {
        POINT p{0, 0};
        GetCursorPos(&p);
        ScreenToClient(&p);
        ::SetCursor(m_bResizing || IsSplitLine(p.x, p.y) >= 0 ? m_hSizeCursor : m_hArrowCursor);
    }
    return TRUE;
}

// ---- the editor ----

void CMtxWnd::EditVisible()
{
    if (m_pEdit == nullptr || m_pEdit->m_hWnd == nullptr)
        return;
    if (m_nCurRow < 1 || m_nCurRow >= m_nRows || m_nCurCol < 1 || m_nCurCol >= m_nCols)
        return;  // no active cell while rows are selected
    // A cell without text leaves the editor as it was, which is empty after EditAccept.
    // MarkActiveCell has already placed the editor over the cell.
    if (const wchar_t* text = GetCellTextPtr(m_nCurRow, m_nCurCol))
        m_pEdit->SetWindowText(text);
    m_pEdit->SetFont(GetCellFont(m_nCurRow, m_nCurCol), FALSE);
    m_pEdit->ShowWindow(SW_SHOW);
    m_pEdit->SetSel(0, -1);
    m_pEdit->SendMessage(EM_SCROLLCARET);
    m_pEdit->FitWidth();
}

namespace {
// The editor stores at most this many characters into a cell.
constexpr int kEditLimit = 255;
}  // namespace

void CMtxWnd::GetEditStrings()
{
    if (m_pEdit == nullptr || m_pEdit->m_hWnd == nullptr)
        return;
    wchar_t buffer[kEditLimit + 1] = {};
    // The count includes the closing zero, so longer texts are cut to 255 characters.
    m_pEdit->GetWindowText(buffer, kEditLimit + 1);
    SetCellText(m_nCurRow, m_nCurCol, buffer);
}

void CMtxWnd::EditAccept(bool accept)
{
    if (m_pEdit == nullptr || m_pEdit->m_hWnd == nullptr)
        return;
    // Hiding comes first because SendEditEnter tests visibility: from here on it sends no second
    // Return, and Paint draws the active mark again.
    m_pEdit->ShowWindow(SW_HIDE);
    if (accept)
        GetEditStrings();
    m_pEdit->SetWindowText(L"");
    InvalidateRect(&m_rcActive, FALSE);
}

void CMtxWnd::LineEraseAfterWork()
{
    ReleaseSelectedRows();
    // The saved cell may lie outside the matrix by now. std::clamp needs at least one row and one
    // column here; a result of 0 leaves no cell marked.
    m_nCurRow = std::clamp(m_nSavedRow, 0, m_nRows - 1);
    m_nCurCol = std::clamp(m_nSavedCol, 0, m_nCols - 1);
    MarkActiveCell(true, true);
}
