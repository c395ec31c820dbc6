/*
 * Converts between points on a page and the cells of its grid, and makes the reference label of a
 * point. Cells are measured from GridOrigin, rows going down and columns to the right. Layout 1
 * exchanges the two, so that rows advance along x; layout 2 has a second block, rightOffset
 * further right, that continues the row numbers from leftRows. MakePointReferenceText asks the
 * page's reference area first and then the grid, while the row tests at the end rest on
 * GetPageCellPoint.
 */
#include "common/PageGrid.h"

#include "common/AppShell.h"
#include "common/NumberText.h"
#include "outside/entcore/ElecLine.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/RefArea.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <cmath>
#include <cwchar>

void GetPaperSize(int paperKind, int size[2])
{
    static const int kSizes[7][2] = {{2100, 2970}, {2970, 2100}, {2970, 4200}, {4200, 2970},
                                     {5940, 4200}, {8400, 5940}, {11880, 8400}};
    // A paper kind outside 0 to 6 is treated as kind 2, 2970 by 4200.
    const int kind = paperKind >= 0 && paperKind <= 6 ? paperKind : 2;
    size[0] = kSizes[kind][0];
    size[1] = kSizes[kind][1];
}

namespace {

// A grid needs rows and columns, and pitches to divide by.
bool HasGrid(const CPageInfo& page)
{
    return page.pageKind <= 6 && page.rowCount != 0 && page.columnCount != 0 && page.rowPitch != 0 &&
           page.columnPitch != 0;
}

CDoublePoint GridOrigin(const CPageInfo& page)
{
    int size[2];
    GetPaperSize(page.paperKind, size);
    // The grid origin is stored as a distance from the top, but y grows upwards, so it is taken
    // from the paper height: at height 2100 and distance 100, y is 2000.
    return CDoublePoint(page.gridOriginX, size[1] - page.gridOriginY);
}

void RoundPoint(double& x, double& y)
{
    // The casts to int further on cut off decimals. Rounding first turns 99.9999999 into 100, so a
    // point on a grid line does not fall into the cell before it.
    x = RoundToDecimals(x, 5);
    y = RoundToDecimals(y, 5);
}

bool InRightHalf(const CPageInfo& page, double x)
{
    return page.gridLayout == 2 && x >= static_cast<double>(page.gridOriginX) + page.rightOffset;
}

// The label of division i of a reference area's axis.
CString AreaLabel(int i, int labelKind, wchar_t firstLetter, int firstNumber, int zeroPad, int digits,
                  const CString& skipLetters)
{
    CString label;
    if (labelKind != 0) {
        const bool small = labelKind != 1;
        // The first letter is stored as a capital; adding 32 gives the small one, 'A' to 'a'.
        const wchar_t base = static_cast<wchar_t>(firstLetter + (small ? 32 : 0));
        wchar_t letter = NthLetterSkipping(base, i, skipLetters);
        const wchar_t cap = small ? L'z' : L'Z';
        // Divisions beyond the end of the alphabet all get its last letter.
        if (letter > cap)
            letter = cap;
        label.Format(L"%c", letter);
    } else {
        const WORD value = static_cast<WORD>(firstNumber + i);
        if (zeroPad) {
            CString pattern;
            // The format is itself built by a format: 3 digits give "%03d", which shows 7 as 007.
            pattern.Format(L"%%0%dd", digits);
            label.Format(pattern, value);
        } else {
            label.Format(L"%d", value);
        }
    }
    return label;
}

// The area's text of the point; empty when the area does not label it.
CString AreaText(const CRefArea& area, double x, double y)
{
    if (!area.columnsOn && !area.rowsOn)
        return CString();
    if (!area.rect.PtInRect(x, y))
        return CString();
    CString columnLabel;
    CString rowLabel;
    if (area.columnsOn && area.columnCount > 0) {
        const double w = area.rect.Width() / area.columnCount;
        if (w > 0) {
            const int i = static_cast<int>((x - area.rect.x1) / w);
            columnLabel = AreaLabel(i, area.columnLabelKind, area.columnFirstLetter, area.columnFirstNumber,
                                    area.columnZeroPad, area.columnDigits, area.skipLetters);
        }
    }
    if (area.rowsOn && area.rowCount > 0) {
        const double h = area.rect.Height();
        const double pitch = h / area.rowCount;
        if (pitch > 0) {
            // Rows are counted from the top of the area. With height 300 and 3 rows, a point 250
            // above the bottom edge gives 50 / 100, which is row 0.
            const int i = static_cast<int>((h - (y - area.rect.y1)) / pitch);
            rowLabel = AreaLabel(i, area.rowLabelKind, area.rowFirstLetter, area.rowFirstNumber, area.rowZeroPad,
                                 area.rowDigits, area.skipLetters);
        }
    }
    if (rowLabel.IsEmpty() && columnLabel.IsEmpty())
        return CString();
    CString text;
    if (area.rowFirst)
        text.Format(L"%s%s", static_cast<const wchar_t*>(rowLabel), static_cast<const wchar_t*>(columnLabel));
    else
        text.Format(L"%s%s", static_cast<const wchar_t*>(columnLabel), static_cast<const wchar_t*>(rowLabel));
    return text;
}

CString AxisLabel(int value, bool letter)
{
    CString label;
    // For a letter, value is the character code itself, so a start value of 65 plus 2 prints C.
    label.Format(letter ? L"%c" : L"%d", letter ? static_cast<wchar_t>(value) : value);
    return label;
}

}  // namespace

int GetPageCellPoint(const CPageInfo& page, WORD row, WORD column, CDoublePoint& point)
{
    if (!HasGrid(page))
        return 0;
    CDoublePoint origin = GridOrigin(page);
    int r = row;
    int c = column;
    // From here on r counts down the page and c across it, whatever the layout.
    if (page.gridLayout == 1)
        std::swap(r, c);
    // With 50 left rows, row 60 is row 10 of the right block. Row and column are not checked
    // against the page's counts, so the point may lie outside the grid.
    if (page.gridLayout == 2 && r >= page.leftRows) {
        r -= page.leftRows;
        origin.x += page.rightOffset;
    }
    point = CDoublePoint(origin.x + static_cast<double>(page.columnPitch) * c,
                         origin.y - static_cast<double>(page.rowPitch) * r);
    return 1;
}

int GetPageCellAtPoint(const CPageInfo& page, double& x, double& y, WORD& row, WORD& column)
{
    // The caller's x and y are rounded in place, even when no cell is found afterwards.
    RoundPoint(x, y);
    if (!HasGrid(page))
        return -1;
    CDoublePoint origin = GridOrigin(page);
    const bool right = InRightHalf(page, x);
    if (right)
        origin.x += page.rightOffset;
    const double dy = origin.y - y;
    if (dy < 0)
        return -1;
    // The distance is cut to a whole number before the division: 130.7 at a pitch of 60 gives row
    // 2.
    int r = static_cast<WORD>(static_cast<int>(dy)) / page.rowPitch;
    // Rows of the right block follow those of the left one, so rowCount is compared with the
    // number over both blocks.
    if (right)
        r += page.leftRows;
    if (r >= page.rowCount)
        return -1;
    const double dx = x - origin.x;
    if (dx < 0)
        return -1;
    int c = static_cast<int>(dx) / page.columnPitch;
    if (c >= page.columnCount)
        return -1;
    // The exchange comes after the range checks, because rowCount belongs to the vertical axis and
    // columnCount to the horizontal one. Row and column are written only when a cell was found.
    if (page.gridLayout == 1)
        std::swap(r, c);
    row = static_cast<WORD>(r);
    column = static_cast<WORD>(c);
    return 0;
}

int MakePointReferenceText(const CPageInfo& page, double& x, double& y, WORD& row, WORD& column, CString& text,
                           BOOL bothLabels, BOOL keepAreaText, const CObject* drawing)
{
    RoundPoint(x, y);
    bool areaMade = false;
    if (!page.m_strFormatName.IsEmpty()) {
        CRefArea area;
        if (KvAppShell().GetPageRefArea(page, area, drawing)) {
            const CString areaText = AreaText(area, x, y);
            if (!areaText.IsEmpty()) {
                text = areaText;
                // An area marked areaOnly settles the matter here, and row and column stay unset;
                // with keepAreaText the grid is still worked out.
                if (!keepAreaText && area.areaOnly)
                    return 1;
                areaMade = true;
            }
        }
    }

    if (HasGrid(page)) {
        CDoublePoint origin = GridOrigin(page);
        const bool right = InRightHalf(page, x);
        if (right)
            origin.x += page.rightOffset;
        const double dy = origin.y - y;
        const double dx = x - origin.x;
        // A point above or left of the grid gets -1 instead of an early return, since an area text
        // made before still counts as a result.
        const int r = dy < 0 ? -1 : static_cast<WORD>(static_cast<int>(dy)) / page.rowPitch;
        const int c = dx < 0 ? -1 : static_cast<int>(dx) / page.columnPitch;
        if (r >= 0 && c >= 0 && r < page.rowCount && c < page.columnCount) {
            int rowOut = r;
            int columnOut = c;
            // Several neighbouring rows can share a label: with a step of 10, row 23 becomes 2. A
            // step of 0 or 1 changes nothing.
            if (page.labelStep[0] > 1)
                rowOut /= page.labelStep[0];
            if (page.labelStep[1] > 1)
                columnOut /= page.labelStep[1];
            const bool letters0 = page.labelShown[0] && !page.labelNumeric[0];
            const bool letters1 = page.labelShown[1] && !page.labelNumeric[1];
            bool made = false;
            if (page.gridLayout == 1) {
                rowOut += page.labelStart[0];
                columnOut += page.labelStart[1];
                // After the exchange rowOut holds the value of the horizontal axis, which is why
                // it is paired with letters1 and columnOut with letters0.
                std::swap(rowOut, columnOut);
                if (bothLabels) {
                    // One lettered axis is enough for a joint label; the other is then printed as
                    // a number.
                    if (letters0 || letters1) {
                        text = AxisLabel(rowOut, letters1) + AxisLabel(columnOut, letters0);
                        made = true;
                    }
                } else if (letters1) {
                    text = AxisLabel(rowOut, true);
                    made = true;
                }
            } else {
                // The right block has its own start value, and r counts from 0 within that block
                // because leftRows is not added here. Start 65, step 10 and row 23 give 67, the
                // letter C.
                rowOut += right ? page.labelStart[2] : page.labelStart[0];
                if (!page.labelNumeric[0]) {
                    text = AxisLabel(rowOut, true);
                    made = true;
                }
            }
            // These are label values with step and start applied, not the cell indexes that
            // GetPageCellAtPoint returns.
            row = static_cast<WORD>(rowOut);
            column = static_cast<WORD>(columnOut);
            if (made)
                return 1;
            // A result of 0 means that row and column are set but the grid made no label; an area
            // text counts here only with keepAreaText.
            return keepAreaText && areaMade ? 1 : 0;
        }
    }
    return areaMade ? 1 : -1;
}

wchar_t NthLetterSkipping(wchar_t first, int n, const wchar_t* skipLetters)
{
    const wchar_t* skip = skipLetters ? skipLetters : L"";
    int counted = 0;
    // Bounded: a skip list can hold only so many letters.
    for (wchar_t c = first; c < first + 0x10000; ++c) {
        // wcschr also finds the terminating zero, so c is tested first.
        if (c && wcschr(skip, c))
            continue;
        if (++counted == n + 1)
            return c;
    }
    return first;
}

int IsPointOnRowLine(const CPageInfo& page, const CDoublePoint& point, int row)
{
    CDoublePoint c;
    if (!GetPageCellPoint(page, static_cast<WORD>(row), 0, c))
        return 0;
    // In layout 1 a row line is vertical, so x decides.
    if (page.gridLayout == 1)
        return point.x == c.x ? 1 : 0;
    // Rows of the two blocks can share a y, such as rows 3 and 53 with 50 left rows. The x range
    // of the row's own block tells them apart; it ends where the last column starts.
    if (page.gridLayout == 2) {
        const double left = static_cast<double>(page.gridOriginX) + (row < page.leftRows ? 0 : page.rightOffset);
        const double right = left + static_cast<double>(page.columnPitch) * (page.columnCount - 1);
        return point.y == c.y && point.x >= left && point.x <= right ? 1 : 0;
    }
    return point.y == c.y ? 1 : 0;
}

int IsRowLineAtOrBeyond(const CPageInfo& page, const CDoublePoint& point, double xMargin, double yMargin, int row)
{
    CDoublePoint c;
    if (!GetPageCellPoint(page, static_cast<WORD>(row), 0, c))
        return 0;
    // Rows advance to the right in layout 1 and downwards otherwise, so "beyond" means a larger x
    // or a smaller y. The line must be at least xMargin to the right, but may lie up to yMargin
    // above the point.
    if (page.gridLayout == 1)
        return c.x >= point.x + xMargin ? 1 : 0;
    return c.y <= point.y + yMargin ? 1 : 0;
}

int IsPointInRowBand(const CDoublePoint& point, const CPageInfo& page, int rowA, int rowB)
{
    CDoublePoint a;
    CDoublePoint b;
    if (!GetPageCellPoint(page, static_cast<WORD>(rowA), 0, a) ||
        !GetPageCellPoint(page, static_cast<WORD>(rowB), static_cast<WORD>(page.columnCount - 1), b))
        return 0;
    // The two cells are opposite corners of the band. Taking the smaller and larger values allows
    // rowA and rowB in either order, and points on the border count as inside.
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top ? 1 : 0;
}

CElecLine* NewPowerLine(double x, double y1, double y2)
{
    // The caller owns the new line, which is vertical because both ends share x.
    CElecLine* line = new CElecLine;
    line->m_ptStart = CDoublePoint(x, y1);
    line->m_ptEnd = CDoublePoint(x, y2);
    line->m_nLineKind = 0;
    line->m_bHorizontal = 0;
    return line;
}
