#pragma once
// The table of Edit > Create Table as drawing entities: lines and texts in
// world units, sized from the dialog's texts as the entity library
// measures them, so that the columns and rows keep the proportions the
// user gave them in the dialog's grid. The top-left corner is the placing
// point.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <functional>
#include <vector>

class CObList;
struct KvTableData;

// The world rectangle of a text of that height made at (0, 0) centred and
// middle; FALSE when the text entity cannot be made.
using KvTableTextMeasure = std::function<BOOL(const CString& text, int height, CDoubleRect& area)>;

constexpr double kTableCellMarginX = 20.0;
constexpr double kTableCellMarginY = 10.0;
constexpr int kTableMaxColumns = 50;
constexpr int kTableMaxRows = 50;

struct KvTableLayout {
    std::vector<double> widths;   // per column, margins included
    std::vector<double> heights;  // per table row (row 0 is 0 without item names)
    double width = 0.0;           // G
    double height = 0.0;          // H, with the title band
    CDoublePoint placing;         // (0, H)
};

// The column widths and row heights of the table.
BOOL KvLayoutTable(const KvTableData& table, const KvTableTextMeasure& measure, KvTableLayout& layout);
// Appends the table's frame, lines, title and cell texts to out; pitch is
// the text pitch added to each line's height for multi-line cells. FALSE
// (nothing appended) when the table has no column or exceeds 50 x 50.
BOOL KvBuildTable(const KvTableData& table, const KvTableTextMeasure& measure, double pitch, CObList& out,
                  KvTableLayout* layout = nullptr);
