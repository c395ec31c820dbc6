#pragma once
// CBlockDiff: one block of circuit cells, as the view copies and walks it:
// four 16-bit values and nothing else, first row, first column, last row,
// last column. A block whose first row and first column are both 0 is
// empty, so a block that starts in the grid's top-left cell is kept with
// its corners the other way round (readers put rows and columns in order
// before they use them).

#include "platform/core/Types.h"

class CBlockDiff {
public:
    CBlockDiff() = default;
    // The block from cell (row1, column1) to cell (row2, column2), in any
    // order, kept in the form above. The one cell (0, 0) cannot be told from
    // an empty block; it is kept as (0, 1, 0, 0), a block one cell wider.
    static CBlockDiff FromCells(WORD row1, WORD column1, WORD row2, WORD column2);

    bool IsEmpty() const { return m_nFirstRow == 0 && m_nFirstColumn == 0; }
    // The rows and columns in ascending order.
    WORD TopRow() const { return m_nFirstRow < m_nLastRow ? m_nFirstRow : m_nLastRow; }
    WORD BottomRow() const { return m_nFirstRow < m_nLastRow ? m_nLastRow : m_nFirstRow; }
    WORD LeftColumn() const { return m_nFirstColumn < m_nLastColumn ? m_nFirstColumn : m_nLastColumn; }
    WORD RightColumn() const { return m_nFirstColumn < m_nLastColumn ? m_nLastColumn : m_nFirstColumn; }

    bool operator==(const CBlockDiff& other) const
    {
        return m_nFirstRow == other.m_nFirstRow && m_nFirstColumn == other.m_nFirstColumn &&
               m_nLastRow == other.m_nLastRow && m_nLastColumn == other.m_nLastColumn;
    }
    bool operator!=(const CBlockDiff& other) const { return !(*this == other); }

    WORD m_nFirstRow = 0;
    WORD m_nFirstColumn = 0;
    WORD m_nLastRow = 0;
    WORD m_nLastColumn = 0;
};

static_assert(sizeof(CBlockDiff) == 8, "callers copy blocks as four 16-bit values");
