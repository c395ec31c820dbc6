#pragma once
// CScrollData: the scroll state of the cell matrix window. Row 0 and
// column 0 never scroll; the positions count the body rows and columns
// scrolled out of view.

class CScrollData {
public:
    virtual ~CScrollData();

    int m_nHPos = 0;   // columns 1..m_nHPos are out of view
    int m_nVPos = 0;   // rows 1..m_nVPos are out of view
    int m_nHPage = 0;  // columns that fit
    int m_nVPage = 0;  // rows that fit
    int m_nHMax = 0;   // the column count
    int m_nVMax = 0;   // the row count - 2 at creation, the row count after RenumRow
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
};
