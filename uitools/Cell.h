#pragma once
// CCell: one cell of the cell matrix window. The brush and the font are
// indexes into the window's pools, so equal colours and fonts are shared.

#include "platform/core/Types.h"
#include "platform/gdi/GdiTypes.h"

class CCell {
public:
    CCell();
    virtual ~CCell();
    CCell(const CCell&) = delete;
    CCell& operator=(const CCell&) = delete;

    // Replaces the text by a copy; null leaves the cell without text.
    void SetText(const wchar_t* text);

    short m_nAlign = 2;            // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
    wchar_t* m_pText = nullptr;    // own copy, null when never given one
    COLORREF m_crText;
    int m_nBrush = 0;
    int m_nFont = 0;
};
