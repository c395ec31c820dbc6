/*
 * Turns the texts of a grid into a table of drawing entities, in coordinates whose origin is the
 * bottom-left corner and whose y grows upwards. KvBuildTable first has KvLayoutTable size the
 * columns and rows and then draws from those sizes, so nothing is appended when the layout refuses
 * the table. Row 0 holds the item names and is kept in the data even when they are off; both
 * functions then start at row 1.
 */
#include "view/CreateTable.h"

#include "devices/PageGeneration.h"
#include "platform/core/ObList.h"
#include "uitools/StringEx.h"
#include "view/ViewCommandDialogs.h"

// Discards earlier texts, formats and ratios. There is one row more than r, for the item names:
// Resize(3, 2) makes 3 rows of 3 cells. The widest row starts at 1, which does not exist when r =
// 0; Cell answers an empty text for it.
void KvTableData::Resize(int c, int r)
{
    columns = c;
    rows = r;
    cells.assign(static_cast<std::size_t>(r + 1), std::vector<CString>(static_cast<std::size_t>(c)));
    formats.assign(static_cast<std::size_t>(r + 1), std::vector<UINT>(static_cast<std::size_t>(c), 0u));
    widestRow.assign(static_cast<std::size_t>(c), 1);
    columnRatio.assign(static_cast<std::size_t>(c), 1.0);
    tallestColumn.assign(static_cast<std::size_t>(r + 1), 0);
    rowRatio.assign(static_cast<std::size_t>(r + 1), 1.0);
}

// Returns a reference, hence the static empty text for an index out of range; a reference into the
// grid holds only until the next Resize.
const CString& KvTableData::Cell(int row, int column) const
{
    static const CString empty;
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= cells.size() ||
        static_cast<std::size_t>(column) >= cells[static_cast<std::size_t>(row)].size())
        return empty;
    return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Out of range gives 0, which KvBuildTable draws left-aligned and in the middle of the height.
UINT KvTableData::Format(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= formats.size() ||
        static_cast<std::size_t>(column) >= formats[static_cast<std::size_t>(row)].size())
        return 0;
    return formats[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

namespace {

double TableValueAt(const std::vector<double>& values, int i, double fallback)
{
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : fallback;
}

int TableIndexAt(const std::vector<int>& values, int i, int fallback)
{
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : fallback;
}

} // namespace

BOOL KvLayoutTable(const KvTableData& t, const KvTableTextMeasure& measure, KvTableLayout& layout)
{
    // Reset first, so a refused table leaves an empty layout rather than the sizes of an earlier
    // one.
    layout = KvTableLayout();
    if (t.columns < 1 || t.columns > kTableMaxColumns || t.rows < 0 || t.rows > kTableMaxRows || !measure)
        return FALSE;
    const int firstRow = t.itemNamesOn ? 0 : 1;
    layout.widths.assign(static_cast<std::size_t>(t.columns), 0.0);
    // One text per column is measured, the one widestRow names, and scaled by the column's ratio:
    // 100 wide at 1.5 gives 150 + 2 * 20 = 190.
    for (int c = 0; c < t.columns; ++c) {
        const CString& text = t.Cell(TableIndexAt(t.widestRow, c, firstRow), c);
        CDoubleRect area;
        // A text that cannot be made leaves the column 0 wide, margins too.
        if (measure(text, t.charSize, area))
            layout.widths[static_cast<std::size_t>(c)] =
                area.Width() * TableValueAt(t.columnRatio, c, 1.0) + 2 * kTableCellMarginX;
        layout.width += layout.widths[static_cast<std::size_t>(c)];
    }
    layout.heights.assign(static_cast<std::size_t>(t.rows + 1), 0.0);
    for (int r = firstRow; r <= t.rows; ++r) {
        CString text = t.Cell(r, TableIndexAt(t.tallestColumn, r, 0));
        // An empty row is as high as a line of text.
        if (text.IsEmpty())
            text = L"1";
        CDoubleRect area;
        if (measure(text, t.charSize, area))
            layout.heights[static_cast<std::size_t>(r)] =
                area.Height() * TableValueAt(t.rowRatio, r, 1.0) + 2 * kTableCellMarginY;
        layout.height += layout.heights[static_cast<std::size_t>(r)];
    }
    if (t.titleOn)
        layout.height += t.titleSize + 2 * kTableCellMarginY;
    layout.placing = CDoublePoint(0.0, layout.height);
    return TRUE;
}

BOOL KvBuildTable(const KvTableData& t, const KvTableTextMeasure& measure, double pitch, CObList& out,
                  KvTableLayout* layoutOut)
{
    KvTableLayout layout;
    if (!KvLayoutTable(t, measure, layout))
        return FALSE;
    const double G = layout.width;
    const double H = layout.height;
    const double titleBand = t.titleSize + 2 * kTableCellMarginY;
    const int firstRow = t.itemNamesOn ? 0 : 1;

    AddRectangleEntity(&out, CDoublePoint(0.0, 0.0), CDoublePoint(G, H), 1);

    double y = H;
    if (t.titleOn) {
        y -= titleBand;
        AddLineEntity(&out, CDoublePoint(0.0, y), CDoublePoint(G, y), 1);
    }
    // The bottom edge of the last row is the frame's.
    for (int r = firstRow; r < t.rows; ++r) {
        y -= layout.heights[static_cast<std::size_t>(r)];
        AddLineEntity(&out, CDoublePoint(0.0, y), CDoublePoint(G, y), r == 0 ? 1 : 0);
    }

    const double dataTop = t.titleOn ? H - titleBand : H;
    double x = 0.0;
    // The right edge of the last column is the frame's too, and no column line enters the title
    // band.
    for (int c = 0; c + 1 < t.columns; ++c) {
        x += layout.widths[static_cast<std::size_t>(c)];
        AddLineEntity(&out, CDoublePoint(x, dataTop), CDoublePoint(x, 0.0), 0);
    }

    if (t.titleOn)
        AddTextEntity(&out, t.title, CDoublePoint(G / 2, H - titleBand / 2), 0, 1, t.titleSize, 1.0, 0.0);

    const double J = t.charSize;
    double top = dataTop;
    for (int r = firstRow; r <= t.rows; ++r) {
        const double bottom = top - layout.heights[static_cast<std::size_t>(r)];
        double left = 0.0;
        for (int c = 0; c < t.columns; ++c) {
            const double right = left + layout.widths[static_cast<std::size_t>(c)];
            const double innerLeft = left + kTableCellMarginX;
            const double innerRight = right - kTableCellMarginX;
            const double innerTop = top - kTableCellMarginY;
            const double innerBottom = bottom + kTableCellMarginY;
            // Starts at the middle of the cell; the flags below move it to an edge, and posiH and
            // posiV must change with it to keep the text inside the margins.
            CDoublePoint anchor((innerLeft + innerRight) / 2, (innerTop + innerBottom) / 2);
            const UINT flags = t.Format(r, c);
            WORD posiH = 1;
            if (flags & 1) {
                posiH = 0;
            } else if (flags & 2) {
                posiH = 2;
                anchor.x = innerRight;
            } else {
                anchor.x = innerLeft;
            }
            const CString& text = t.Cell(r, c);
            const int lines = CStringEx(text.GetString()).GetRowCount();
            WORD posiV = 1;
            if (flags & 8) {
                posiV = 2;
                // Raised by one line step for each line after the first: 3 lines at J = 20 and
                // pitch 5 put the anchor 50 above the inner bottom.
                anchor.y = innerBottom + (lines - 1) * (J + pitch);
            } else if (flags & 0x80000) {
                posiV = 0;
                anchor.y = innerTop;
            } else if (lines > 1) {
                // 2 lines at J = 20 and pitch 5 lift the anchor by 25 - 10 = 15 above the middle;
                // a single line stays there.
                anchor.y += (lines * (J + pitch)) / 2 - J / 2;
            }
            AddTextEntity(&out, text, anchor, posiH, posiV, t.charSize, 1.0, 0.0);
            left = right;
        }
        top = bottom;
    }
    if (layoutOut != nullptr)
        *layoutOut = layout;
    return TRUE;
}
