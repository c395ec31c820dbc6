// Owner drawing of the report list's rows.
#include "uitools/ListCtrlEx.h"

#include "platform/core/WideCrt.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

constexpr COLORREF kOrange = RGB(255, 192, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kPink = RGB(255, 192, 192);
constexpr COLORREF kSepGrey = RGB(192, 192, 192);

// The background an unselected row gets: DrawItem maps the mark to both the fill brush and the
// text background colour, so a new value needs an entry in both places. A selected row shows the
// highlight colour instead.
enum class Mark { None, Pink, Orange, Cyan };

// Draws with whatever pen is selected in the DC. LineTo leaves out the end pixel, so callers pass
// an end point one past the last pixel they want.
void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Gives 0 for a missing list or a failed size query, so callers can centre with the result without
// testing first.
int IconHeight(CImageList* list)
{
    int cx = 0;
    int cy = 0;
    return list != nullptr && ImageList_GetIconSize(list->m_hImageList, &cx, &cy) ? cy : 0;
}

int IconWidth(CImageList* list)
{
    int cx = 0;
    int cy = 0;
    return list != nullptr && ImageList_GetIconSize(list->m_hImageList, &cx, &cy) ? cx : 0;
}

// A check box of 13 pixels centred on (cx, cy), for lists that were given
// no image list to draw their boxes from: this platform's list control makes
// no check-box images of its own, so such boxes would otherwise stay blank.
void DrawCheckBox(CDC* dc, int cx, int cy, bool checked)
{
    // CRect's right and bottom are exclusive: cx = 8 gives 2 to 15, which covers the 13 pixels 2
    // to 14.
    const CRect box(cx - 6, cy - 6, cx + 7, cy + 7);
    CBrush white(::GetSysColor(COLOR_WINDOW));
    dc->FillRect(&box, &white);
    CPen frame(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    CPen* old = dc->SelectObject(&frame);
    // The four sides run head to tail, so the corner pixel that one side leaves out is drawn as
    // the start of the next.
    Line(dc, box.left, box.top, box.right - 1, box.top);
    Line(dc, box.right - 1, box.top, box.right - 1, box.bottom - 1);
    Line(dc, box.right - 1, box.bottom - 1, box.left, box.bottom - 1);
    Line(dc, box.left, box.bottom - 1, box.left, box.top);
    if (checked) {
        // Three strokes wide, so the tick reads at a glance.
        for (int k = 0; k < 3; ++k) {
            // With cx = 8 and cy = 10 the first tick goes from (5, 9) to (7, 12) and on to (12,
            // 6); each k repeats it one pixel lower.
            Line(dc, box.left + 3, cy - 1 + k, cx - 1, cy + 2 + k);
            Line(dc, cx - 1, cy + 2 + k, box.right - 3, cy - 4 + k);
        }
    }
    // The pen is a local object, so it has to leave the DC before it is destroyed on return.
    dc->SelectObject(old);
}

}  // namespace

// Moves the viewport origin so that the list's own client coordinates land on the rectangle the
// draw request names. If the row's bounds start at y = 40 but rcItem.top is 0, the origin shifts
// by -40. The shift adds to the present origin and is not undone here, so call it once per paint,
// after SaveDC.
CRect CListCtrlEx::RowBoundsOnDevice(CDC* dc, const DRAWITEMSTRUCT& dis)
{
    CRect bounds;
    GetItemRect(static_cast<int>(dis.itemID), &bounds, LVIR_BOUNDS);
    dc->OffsetViewportOrg(dis.rcItem.left - bounds.left, dis.rcItem.top - bounds.top);
    return bounds;
}

LVITEM CListCtrlEx::RowImageAndState(int row)
{
    LVITEM item{};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    // Asks for the low 16 state bits together: the selection, focus and drop flags, the overlay
    // index and the state image index, all of which DrawItem picks apart.
    item.stateMask = 0xFFFF;
    GetItem(&item);
    return item;
}

// Insets the text by half the margin on the left and the full margin on the right. DT_NOCLIP means
// the rectangle does not cut the text off, so the caller's clip region has to keep it inside the
// column.
void CListCtrlEx::DrawLabelText(CDC* dc, const CRect& label, int margin, const CString& text, UINT format)
{
    CRect t = label;
    t.left += margin / 2;
    t.right -= margin;
    dc->DrawText(text, &t, format | DT_NOCLIP);
}

// IntersectClipRect can only shrink a clip region, so the one left from column 0 is dropped first.
// The right edge grows to take in a highlight that reaches past the last column.
void CListCtrlEx::ClipToRowCells(CDC* dc, const CRect& bounds, int right)
{
    dc->SelectClipRgn(nullptr);
    CRect clip = bounds;
    clip.right = std::max(clip.right, right);
    dc->IntersectClipRect(&clip);
}

// Steps through the columns from left to right, with cellLeft as the running position: at 100, a
// column 60 wide yields a cell from 100 to 160 and leaves cellLeft at 160. Columns must therefore
// be asked for in order, none skipped. FALSE, when there is no such column, ends the caller's loop
// and leaves the outputs untouched.
BOOL CListCtrlEx::NextColumnCell(int col, const CRect& bounds, int& cellLeft, CRect& cell, int& columnFormat)
{
    LVCOLUMN lvc{};
    lvc.mask = LVCF_FMT | LVCF_WIDTH;
    if (!GetColumn(col, &lvc))
        return FALSE;
    cell = CRect(cellLeft, bounds.top, cellLeft + lvc.cx, bounds.bottom);
    cellLeft = cell.right;
    columnFormat = lvc.fmt;
    return TRUE;
}

CRect CListCtrlEx::CellTextRect(const CRect& cell, int margin)
{
    CRect t = cell;
    t.left += margin;
    t.right -= margin;
    return t;
}

UINT CListCtrlEx::AlignedCellFormat(UINT format, int columnFormat)
{
    // The column format can carry other flags besides the alignment, so it is masked before
    // comparing. Left alignment needs no extra flag because DT_LEFT is zero.
    if ((columnFormat & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT)
        return format | DT_RIGHT;
    if ((columnFormat & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER)
        return format | DT_CENTER;
    return format;
}

// Draws down the whole client area below the header, not just one row, so the DC must not be
// clipped to the row. The selected pen sets the colour.
void CListCtrlEx::DrawColumnLines(CDC* dc, const CRect& client)
{
    CHeaderCtrl* header = GetHeaderCtrl();
    CRect headerRect;
    if (header != nullptr)
        header->GetWindowRect(&headerRect);
    const int headerHeight = header != nullptr ? headerRect.Height() : 0;
    // Starts left of the client area by the scrolled distance: scrolled by 30, columns of 100 and
    // 50 get their lines at x = 69 and 119, the last pixel of each column.
    int x = -GetScrollPos(SB_HORZ);
    for (int col = 0; x < client.right; ++col) {
        LVCOLUMN lvc{};
        lvc.mask = LVCF_WIDTH;
        if (!GetColumn(col, &lvc))
            break;
        x += lvc.cx;
        Line(dc, x - 1, headerHeight, x - 1, client.bottom);
    }
}

int CListCtrlEx::DropOptions() const
{
    return m_bDragSource ? m_nDragOptSelf : m_nDragOptOther;
}

// Paints one row in layers: the highlight or mark, column 0, the remaining cells, the focus frame,
// the border and separator lines, and last the line that shows a drop position. Later layers cover
// earlier ones, so the order matters. Coordinates after RowBoundsOnDevice are the list's client
// coordinates.
void CListCtrlEx::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (dc == nullptr)
        return;
    const int row = static_cast<int>(dis->itemID);
    // The list hands over the text colour its custom drawing chose for the row.
    const COLORREF givenText = dc->GetTextColor();
    // Saved before the viewport shift, so that the RestoreDC at the end undoes the shift along
    // with the clipping and colour changes.
    const int saved = dc->SaveDC();
    const CRect bounds = RowBoundsOnDevice(dc, *dis);

    CBrush windowBrush(::GetSysColor(COLOR_WINDOW));
    CBrush highlightBrush(::GetSysColor(COLOR_HIGHLIGHT));
    CBrush orangeBrush(kOrange);
    CBrush cyanBrush(kCyan);
    CBrush pinkBrush(kPink);

    const DWORD_PTR data = dis->itemData;
    // With m_bRecordData set, the item data is a pointer to a RowRecord, which must still be alive
    // whenever the row is painted. Zero means no record and is never greyed.
    const bool greyed = m_bRecordData && data != 0 && reinterpret_cast<const RowRecord*>(data)->bGreyed != 0;

    Mark mark = Mark::None;
    if (m_bGroupMarks) {
        // Here the item data is a packed number: bit 0 is a flag, bits 1 to 15 a key and bits 16
        // to 31 a one-based row number. 0x00050007 has the flag set, key 3 and number 5, so with
        // m_nGroupKey at 3 it is unmarked on row 4 and cyan on any other row. The first test that
        // applies wins, so a clear flag gives pink whatever the rest holds.
        const auto word = static_cast<DWORD>(data);
        const int key = static_cast<int>((word >> 1) & 0x7FFF);
        const int number = static_cast<int>((word >> 16) & 0xFFFF);
        if ((word & 1) == 0)
            mark = Mark::Pink;
        else if (key != m_nGroupKey)
            mark = Mark::Orange;
        else if (number != row + 1)
            mark = Mark::Cyan;
    }

    // Taken when row 0 is painted while the field still holds -1; later paints keep the stored
    // value.
    if (m_nFirstRowTop == -1 && row == 0)
        m_nFirstRowTop = bounds.top - 1;

    const LVITEM item = RowImageAndState(row);
    const bool listFocused = GetFocus() == this;
    // Without the focus, a selection shows only if the list has the LVS_SHOWSELALWAYS style.
    bool selected = (item.state & LVIS_SELECTED) != 0 && (listFocused || (GetStyle() & LVS_SHOWSELALWAYS) != 0);
    bool dropMarked = (item.state & LVIS_DROPHILITED) != 0;
    bool last = row == GetItemCount() - 1;
    // When a drop would overwrite, the target row is painted as selected. Clearing the other two
    // flags keeps both insertion lines at the end of this method from being drawn.
    if (g_bDragActive && (DropOptions() & kDropOverwrite) != 0) {
        selected = dropMarked || selected;
        dropMarked = false;
        last = false;
    }

    CRect label;
    CRect icon;
    GetItemRect(row, &label, LVIR_LABEL);
    GetItemRect(row, &icon, LVIR_ICON);
    if (m_bUseCheckBox) {
        // Every highlight type takes its left edge from the label, so this widens the highlight as
        // well as the text area.
        label.left -= 16;
        label.bottom -= 3;
    }
    CFont* oldFont = m_Font.GetSafeHandle() != nullptr ? dc->SelectObject(&m_Font) : nullptr;
    // Measured after the font is selected, because the margin is two space widths of that font.
    const int margin = 2 * dc->GetTextExtent(L" ", 1).cx;
    CRect client;
    GetClientRect(&client);

    const CString text0 = GetItemText(row, 0);
    CRect highlight;
    // Type 0 covers just the text of column 0, type 1 runs to the end of the row's bounds, type 2
    // to the edge of the client area, and others fill the label. For type 0, a label from 20 to
    // 200 with text 40 wide and a margin of 8 is highlighted from 20 to 68.
    switch (m_nHighlightType) {
    case 0:
        highlight = label;
        highlight.right = std::min(label.left + dc->GetTextExtent(text0).cx + margin, label.right);
        break;
    case 1:
        highlight = bounds;
        highlight.left = label.left;
        break;
    case 2:
        highlight = bounds;
        highlight.left = label.left;
        highlight.right = client.right;
        break;
    default:
        highlight = label;
        break;
    }

    if (selected) {
        dc->FillRect(&highlight, &highlightBrush);
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        CBrush* fill = mark == Mark::Orange ? &orangeBrush : mark == Mark::Cyan ? &cyanBrush : mark == Mark::Pink ? &pinkBrush : &windowBrush;
        dc->FillRect(&highlight, fill);
        dc->SetTextColor(givenText);
        // Texts stand on the row's mark, not on white boxes inside it.
        const COLORREF markColour = mark == Mark::Orange ? kOrange
                                    : mark == Mark::Cyan ? kCyan
                                    : mark == Mark::Pink ? kPink
                                                         : ::GetSysColor(COLOR_WINDOW);
        dc->SetBkColor(markColour);
    }
    // Comes after both branches so that grey text wins over the highlight and given colours.
    if (greyed)
        dc->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));

    const int width0 = GetColumnWidth(0);
    // Holds column 0's images and its unclipped label text inside the column.
    dc->IntersectClipRect(bounds.left, bounds.top, bounds.left + width0, bounds.bottom);
    // State image numbers start at 1 and 0 means none, while image list indexes start at 0, hence
    // the minus 1 below: state bits 0x2000 give number 2, drawn from index 1.
    const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
    CImageList* stateList = GetImageList(LVSIL_STATE);
    if (stateImage > 0 && stateList != nullptr) {
        const int x = bounds.left + (bounds.Height() - IconHeight(stateList)) / 2;
        stateList->Draw(dc, static_cast<int>(stateImage) - 1, CPoint(x, bounds.top), ILD_TRANSPARENT);
    } else if (stateImage > 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0) {
        // The list's own boxes: state image 2 is checked.
        DrawCheckBox(dc, bounds.left + 8, (bounds.top + bounds.bottom) / 2, stateImage == 2);
    }
    CImageList* small = GetImageList(LVSIL_SMALL);
    // The overlay index sits in the same bits of the item state as in the image list draw style,
    // so it is passed on without shifting.
    const UINT imageStyle = ILD_TRANSPARENT | (item.state & LVIS_OVERLAYMASK) | (selected ? ILD_BLEND50 : 0);
    const UINT textFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (!m_bUseCheckBox) {
        if (small != nullptr && item.iImage >= 0) {
            const int y = icon.top + (bounds.Height() - IconHeight(small)) / 2;
            small->Draw(dc, item.iImage, CPoint(icon.left, y), imageStyle);
        }
        DrawLabelText(dc, label, margin, text0, textFormat);
    } else if (m_CheckBoxCol[0]) {
        if (small != nullptr) {
            const int x = icon.left + label.Width() / 2 - IconWidth(small) / 2;
            // The cell's text is the check value: a non-zero number draws image 1, while zero,
            // empty or non-numeric text draws image 0.
            small->Draw(dc, _wtoi(text0) != 0 ? 1 : 0, CPoint(x, icon.top), imageStyle);
        } else {
            DrawCheckBox(dc, bounds.left + width0 / 2, (bounds.top + bounds.bottom) / 2, _wtoi(text0) != 0);
        }
    } else {
        DrawLabelText(dc, label, margin, text0, textFormat);
    }

    if (m_nHighlightType == 0) {
        // Cells beside a narrow highlight stand on the window colour: a
        // selected row's given colour is the highlight text, unreadable there.
        const COLORREF cellText = selected ? ::GetSysColor(COLOR_WINDOWTEXT) : givenText;
        dc->SetTextColor(greyed ? ::GetSysColor(COLOR_GRAYTEXT) : cellText);
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    }
    ClipToRowCells(dc, bounds, highlight.right);

    int cellLeft = bounds.left + width0;
    CRect cell;
    int columnFormat = 0;
    for (int col = 1; NextColumnCell(col, bounds, cellLeft, cell, columnFormat); ++col) {
        if (m_nHighlightType == 0)
            dc->FillRect(&cell, &windowBrush);  // plain window background: only the label is highlighted
        const CString text = GetItemText(row, col);
        // The bound is tested first, so columns from kMaxCols on are drawn as text without reading
        // past the array.
        if (col < kMaxCols && m_CheckBoxCol[col]) {
            if (small != nullptr) {
                const int x = cell.left + cell.Width() / 2 - IconWidth(small) / 2;
                small->Draw(dc, _wtoi(text) != 0 ? 1 : 0, CPoint(x, icon.top), imageStyle);
            } else {
                DrawCheckBox(dc, cell.left + cell.Width() / 2, (cell.top + cell.bottom) / 2, _wtoi(text) != 0);
            }
            continue;
        }
        if (text.IsEmpty())
            continue;
        CRect t = CellTextRect(cell, margin);
        CFont* colFont = GetColFont(col);
        // A column font is swapped in for this cell alone and put back afterwards, so the next
        // column without its own font still gets the row's font.
        CFont* before = colFont->GetSafeHandle() != nullptr ? dc->SelectObject(colFont) : nullptr;
        dc->DrawText(text, &t, AlignedCellFormat(textFormat, columnFormat));
        if (before != nullptr)
            dc->SelectObject(before);
    }
    // The border and column lines below reach beyond the row's cells, so the clip has to go first.
    dc->SelectClipRgn(nullptr);

    if ((item.state & LVIS_FOCUSED) != 0 && listFocused)
        dc->DrawFocusRect(&highlight);

    auto verticals = [&](CPen* pen) {
        CPen* old = dc->SelectObject(pen);
        DrawColumnLines(dc, client);
        dc->SelectObject(old);
    };
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    if (m_bHoriBorderLine) {
        CPen* old = dc->SelectObject(&black);
        Line(dc, client.left, bounds.bottom - 1, client.right, bounds.bottom - 1);
        dc->SelectObject(old);
    }
    if (m_bVertBorderLine)
        verticals(&black);
    // Drawn after the black borders, so where both are on, the grey lines cover them.
    if (m_bSepLines) {
        CPen grey(PS_SOLID, 1, kSepGrey);
        bool full = false;
        // Rows listed in m_pSepRows get a line across the whole client width; the others get one
        // that starts at column 3.
        if (m_pSepRows != nullptr)
            for (INT_PTR i = 0; i < m_pSepRows->GetSize() && !full; ++i)
                full = m_pSepRows->GetAt(i) == row;
        int from = client.left;
        if (!full) {
            // From column 3's cell; a list with fewer columns has no such line.
            int x = bounds.left;
            bool found = true;
            for (int col = 0; col < 3; ++col) {
                LVCOLUMN lvc{};
                lvc.mask = LVCF_WIDTH;
                // Checking the following column too makes sure column 3 itself exists. With widths
                // 50, 60 and 70 and the row at 0, the line starts at 180; if a column is missing,
                // the start becomes client.right and no line is drawn.
                if (!GetColumn(col, &lvc) || !GetColumn(col + 1, &lvc)) {
                    found = false;
                    break;
                }
                x += GetColumnWidth(col);
            }
            from = found ? x : client.right;
        }
        CPen* old = dc->SelectObject(&grey);
        if (from < client.right)
            Line(dc, from, bounds.bottom - 1, client.right, bounds.bottom - 1);
        dc->SelectObject(old);
        verticals(&grey);
    }

    CPen* old = dc->SelectObject(&black);
    // A drop-marked row shows the insertion line along its top edge. The last row shows it along
    // its bottom edge when there is no drop index and the cursor is inside the client area, no
    // more than 5 pixels above the row's bottom or anywhere below it: for a bottom of 200, from y
    // = 195 down.
    if (dropMarked) {
        Line(dc, client.left, bounds.top, client.right, bounds.top);
    } else if (last && g_bDragActive && m_nDropIndex == -1) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (client.PtInRect(cursor) && cursor.y + 5 >= bounds.bottom) {
            Line(dc, client.left, bounds.bottom - 1, client.right, bounds.bottom - 1);
            // Updated only while the last row is painted in this state; other paints leave the
            // earlier value standing.
            m_bEndLineShown = TRUE;
        } else {
            m_bEndLineShown = FALSE;
        }
    }
    dc->SelectObject(old);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->RestoreDC(saved);
}
