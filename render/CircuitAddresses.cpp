// Layout of the circuit-address labels of a page.

#include "render/CircuitAddresses.h"

#include "common/PageGrid.h"
#include "outside/flatten/PageInfo.h"

#include <algorithm>

// Turns a page record's grid and address fields into positioned label texts, keeping no state
// between calls. KvCircuitAddressLayoutOf copies the record into a plain layout, and
// KvCircuitAddressLabels walks it, rows before columns, with one printf format per axis from
// KvCircuitAddressFormat. Grid distances run down from the paper's top while world y runs up, so
// each y is subtracted from paperHeight and a wrong height shifts every label.
KvCircuitAddressLayout KvCircuitAddressLayoutOf(const CPageInfo& page)
{
    KvCircuitAddressLayout l;
    l.pageKind = page.pageKind;
    l.layoutKind = static_cast<short>(page.gridLayout);
    l.gridX = page.gridOriginX;
    l.gridY = page.gridOriginY;
    l.rows = page.rowCount;
    l.columns = page.columnCount;
    l.rowPitch = page.rowPitch;
    l.columnPitch = page.columnPitch;
    l.showRows = page.labelShown[0] != 0;
    l.showColumns = page.labelShown[1] != 0;
    l.labelSize = static_cast<int>(page.m_dAddrSize);
    l.italic = page.m_bAddrItalic != 0;
    l.firstRow = page.labelStart[0];
    l.firstColumn = page.labelStart[1];
    l.secondFirstRow = page.labelStart[2];
    l.secondFirstColumn = static_cast<short>(page.m_nAddrRightStart);
    l.rowStyle = page.labelNumeric[0];
    l.columnStyle = page.labelNumeric[1];
    l.rowStep = page.labelStep[0];
    l.columnStep = page.labelStep[1];
    l.rowOffsetX = page.m_nAddrOffsetX[0];
    l.rowOffsetY = page.m_nAddrOffsetY[0];
    l.rowZeros = page.m_bAddrZeros[0] != 0;
    l.columnOffsetX = page.m_nAddrOffsetX[1];
    l.columnOffsetY = page.m_nAddrOffsetY[1];
    l.columnZeros = page.m_bAddrZeros[1] != 0;
    l.firstBlockRows = page.leftRows;
    l.secondBlockX = page.rightOffset;
    int size[2];
    GetPaperSize(page.paperKind, size);
    // The page's own height counts only when flagged and positive; flagged with a height of 0 it
    // still falls back to the height of the paper kind.
    l.paperHeight = page.m_bOwnPaperSize && page.m_nPaperHeight > 0 ? page.m_nPaperHeight : size[1];
    return l;
}

CString KvCircuitAddressFormat(int style, BOOL zeros, int largest)
{
    if (style == 0)
        return L"%c";
    if (!zeros)
        return L"%d";
    CString digits;
    digits.Format(L"%d", largest);
    CString format;
    // "%%" leaves a literal percent sign, so a largest number of 120 has three digits and gives
    // "%03d", which prints 7 as 007.
    format.Format(L"%%0%dd", digits.GetLength());
    return format;
}

namespace {

CString CircuitAddressText(const CString& format, int number)
{
    CString text;
    // The cast keeps the low 16 bits, so -1 reads 65535. For letters the number is itself the
    // character code: 65 prints A, 66 prints B.
    const unsigned value = static_cast<WORD>(number);
    if (format == L"%c")
        text.Format(format, static_cast<wchar_t>(value));
    else
        text.Format(format, static_cast<int>(value));
    return text;
}

} // namespace

std::vector<KvCircuitAddressLabel> KvCircuitAddressLabels(const KvCircuitAddressLayout& l)
{
    std::vector<KvCircuitAddressLabel> out;
    if (l.pageKind > 6 || (!l.showRows && !l.showColumns) || l.labelSize == 0)
        return out;
    // A step of 0 stands for 1; it would never leave the loop.
    const int rowStep = std::max(l.rowStep, 1);
    const int columnStep = std::max(l.columnStep, 1);
    const double H = l.paperHeight;
    if (l.showRows) {
        // Numbers rise by one per label, not per row: 10 rows at step 2 from 1 give labels 1 to 5,
        // and 1 + 9 / 2 is 5.
        const int largest = l.layoutKind == 2 ? l.secondFirstRow + (l.rows - l.firstBlockRows - 1) / rowStep
                                              : l.firstRow + (l.rows - 1) / rowStep;
        const CString format = KvCircuitAddressFormat(l.rowStyle, l.rowZeros, largest);
        const CDoublePoint start(l.gridX + l.rowOffsetX, H - l.gridY - l.rowOffsetY);
        CDoublePoint p = start;
        int number = l.firstRow;
        BOOL secondBlock = FALSE;
        for (int i = 0; i < l.rows;) {
            // The flag lets the jump happen once; without it i would be set back on every pass.
            // Stepping may overshoot the block: with 5 first rows and step 2, i goes 0, 2, 4, 6
            // and is pulled back to 5.
            if (l.layoutKind == 2 && !secondBlock && i >= l.firstBlockRows) {
                secondBlock = TRUE;
                p = CDoublePoint(start.x + l.secondBlockX, start.y);
                i = l.firstBlockRows;
                number = l.secondFirstRow;
                if (i >= l.rows)
                    break;
            }
            out.push_back({CircuitAddressText(format, number), p, TRUE});
            ++number;
            i += rowStep;
            p.y -= static_cast<double>(l.rowPitch) * rowStep;
        }
    }
    if (l.showColumns) {
        const CString format =
            KvCircuitAddressFormat(l.columnStyle, l.columnZeros, l.firstColumn + (l.columns - 1) / columnStep);
        const CDoublePoint start(l.gridX + l.columnOffsetX, H - l.gridY - l.columnOffsetY);
        // Unlike the rows, which are split between the blocks, the full set of columns is repeated
        // in the second block, shifted by secondBlockX and numbered from its own start.
        const int blocks = l.layoutKind == 2 ? 2 : 1;
        for (int b = 0; b < blocks; ++b) {
            CDoublePoint p(start.x + (b ? l.secondBlockX : 0), start.y);
            int number = b ? l.secondFirstColumn : l.firstColumn;
            for (int i = 0; i < l.columns; i += columnStep) {
                out.push_back({CircuitAddressText(format, number), p, FALSE});
                ++number;
                p.x += static_cast<double>(l.columnPitch) * columnStep;
            }
        }
    }
    return out;
}
