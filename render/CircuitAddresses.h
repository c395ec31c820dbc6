#pragma once
// The row and column numbers of a page's circuit grid: where each label
// stands and what it reads. Pure layout, drawn by the renderer.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

struct CPageInfo;

// The grid values the labels are laid out from (world units, y up from the
// bottom of the paper; the grid origin hangs from the paper's top-left).
struct KvCircuitAddressLayout {
    int pageKind = 0;
    int layoutKind = 0;               // 2: two blocks side by side
    int gridX = 0, gridY = 0;
    int rows = 0, columns = 0;
    int rowPitch = 0, columnPitch = 0;
    BOOL showRows = FALSE, showColumns = FALSE;
    int labelSize = 0;
    BOOL italic = FALSE;
    int firstRow = 1, firstColumn = 1;
    int secondFirstRow = 1, secondFirstColumn = 1;
    int rowStyle = 1, columnStyle = 1;  // 0 letters, otherwise digits
    int rowStep = 1, columnStep = 1;
    double rowOffsetX = 0.0, rowOffsetY = 0.0;
    double columnOffsetX = 0.0, columnOffsetY = 0.0;
    BOOL rowZeros = FALSE, columnZeros = FALSE;
    int firstBlockRows = 0;
    int secondBlockX = 0;
    double paperHeight = 0.0;
};

struct KvCircuitAddressLabel {
    CString text;
    CDoublePoint point;               // world
    BOOL row = FALSE;                 // a row label (right-aligned), else a column label
};

// The page record's grid and address fields; the paper height from its kind.
KvCircuitAddressLayout KvCircuitAddressLayoutOf(const CPageInfo& page);
// The printf form of one axis: "%c" for letters, zero-padded to the digit
// count of the largest number, or plain "%d".
CString KvCircuitAddressFormat(int style, BOOL zeros, int largest);
// Every label of the grid, rows first; none when the page kind has no grid,
// nothing is shown or the label size is 0.
std::vector<KvCircuitAddressLabel> KvCircuitAddressLabels(const KvCircuitAddressLayout& layout);
