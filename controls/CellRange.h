/*
 * Holds a rectangle of grid cells whose first and last rows and columns both belong to it, with
 * tests for membership and overlap.
 */
#pragma once
// CCellRange: a rectangle of cells by its first and last row and column.

#include "controls/CellID.h"

#include <algorithm>

class CCellRange {
public:
    int m_nMinRow = -1;
    int m_nMinCol = -1;
    int m_nMaxRow = -1;
    int m_nMaxCol = -1;

    CCellRange() = default;
    CCellRange(int minRow, int minCol, int maxRow, int maxCol)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol)
    {
    }

    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    // Both ends count: rows 2 to 4 and columns 1 to 2 give 3 * 2 = 6. The corners must be in
    // order.
    int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }
    bool InRange(int row, int col) const
    {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    // Ranges that do not meet give a maximum below its minimum: rows 0 to 3 with 5 to 8 give 5 to
    // 3, for which InRange is false everywhere.
    CCellRange Intersect(const CCellRange& rhs) const
    {
        return CCellRange(std::max(m_nMinRow, rhs.m_nMinRow), std::max(m_nMinCol, rhs.m_nMinCol),
                          std::min(m_nMaxRow, rhs.m_nMaxRow), std::min(m_nMaxCol, rhs.m_nMaxCol));
    }
    bool operator==(const CCellRange& o) const
    {
        return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
               m_nMaxCol == o.m_nMaxCol;
    }
};
