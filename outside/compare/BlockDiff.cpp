/*
 * Builds a block from two corner cells given in any order, keeping a (0, 0) start reserved for the
 * empty block.
 */
#include "outside/compare/BlockDiff.h"

#include <algorithm>

CBlockDiff CBlockDiff::FromCells(WORD row1, WORD column1, WORD row2, WORD column2)
{
    CBlockDiff b;
    b.m_nFirstRow = std::min(row1, row2);
    b.m_nFirstColumn = std::min(column1, column2);
    b.m_nLastRow = std::max(row1, row2);
    b.m_nLastColumn = std::max(column1, column2);
    if (!b.IsEmpty())
        return b;
    // Cells (0, 0) and (3, 5) become (3, 5, 0, 0).
    if (b.m_nLastRow != 0 || b.m_nLastColumn != 0) {
        std::swap(b.m_nFirstRow, b.m_nLastRow);
        std::swap(b.m_nFirstColumn, b.m_nLastColumn);
    } else {
        b.m_nFirstColumn = 1;
    }
    return b;
}
