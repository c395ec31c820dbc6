#pragma once
// CRefArea: the reference area of a format, a rectangle of labelled rows and
// columns whose labels give a point's reference text before the page grid
// does. A plain value: copied, assigned and compared whole.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CRefArea {
public:
    CRefArea() = default;
    CRefArea(const CRefArea&) = default;
    CRefArea& operator=(const CRefArea&) = default;
    ~CRefArea() = default;

    bool operator==(const CRefArea& other) const;
    bool operator!=(const CRefArea& other) const { return !(*this == other); }

    int areaOnly = 0;          // the area takes precedence over the page grid
    CDoubleRect rect{0, 0, 0, 0};
    int rowFirst = 0;          // rows are read before columns
    int columnsOn = 0;
    int rowsOn = 0;
    int columnCount = 0;
    int rowCount = 0;
    int columnLabelKind = 0;   // 0 numbers, 1 capitals, other small letters
    int rowLabelKind = 0;
    wchar_t columnFirstLetter = L'A';
    wchar_t rowFirstLetter = L'A';
    int columnFirstNumber = 1;
    int rowFirstNumber = 1;
    int columnZeroPad = 0;
    int rowZeroPad = 0;
    int columnDigits = 0;
    int rowDigits = 0;
    CString skipLetters;       // letters the labels pass over
    int frameShown = 0;
    int framePrinted = 0;
    int signsInside = 0;
    int verticalPriority = 0;
    COLORREF lineColor = 0;
    COLORREF labelColor = 0;
    CString labelFace;
    BYTE labelCharSet = 0;
    int columnLabelPlace = 0;
    int rowLabelPlace = 0;
};
