#pragma once
// CCircuitMtx: a page's circuits laid on its circuit grid, one cell per row
// and column in the terms of the page grid (row: circuit line, counted from
// 0 at the top; the exchanged layout swaps the page's rows and columns as
// the grid does). A cell holds a key for the symbols whose insertion point
// lies in it and the wires of connect lines and OR branches that pass it.
// Power lines take no cell: they join every rung and change nothing of
// the circuit between them.

#include "outside/entcore/Entity.h"
#include "platform/core/Types.h"

#include <vector>

class CPageInfo;
class CSymMatch;
class CSymbol;

class CCircuitMtx {
public:
    // Wire bits of a cell.
    enum : BYTE {
        WIRE_ALONG = 0x01,  // along the circuit line through the cell
        WIRE_DOWN = 0x02,   // across, on to the next line below
        WIRE_END = 0x04,    // across, ending in this cell
        WIRE_OTHER = 0x08,  // a slanted piece starts or ends here
    };
    struct Cell {
        DWORD symbols = 0;  // 0: no symbol
        BYTE wires = 0;
        bool IsEmpty() const { return symbols == 0 && wires == 0; }
        bool operator==(const Cell& o) const { return symbols == o.symbols && wires == o.wires; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
    };
    // A grid larger than this many cells is no circuit grid (a damaged
    // record); it gives an empty matrix.
    static constexpr long kMaxCells = 1L << 22;

    CCircuitMtx() = default;

    // The cells of the circuits of list (symbols, connect lines and OR
    // branches; nothing else counts) on the page's grid of rows x columns
    // (the page's own counts as the comparison took them). A page without
    // a grid, or with one too large, gives an empty matrix; a null list
    // empty cells.
    void Build(const CEntityList* list, const CPageInfo& page, int rows, int columns, const CSymMatch& match);
    void Clear();

    // An empty cell outside the matrix.
    const Cell& GetCell(int row, int column) const;
    BOOL IsRowUsed(int row) const;
    // A wire runs on from the row to the next one.
    BOOL IsRowLinked(int row) const;
    // Cells of rows first to last (clipped) that differ from other's.
    long CountDiffCells(const CCircuitMtx& other, int firstRow, int lastRow) const;
    // The symbol key of a placed symbol: its matched number and its device
    // names; never 0.
    static DWORD SymbolKey(const CSymbol& symbol, const CSymMatch& match);

    WORD m_nRow = 0;        // rows (circuit lines) and columns of the matrix
    WORD m_nColumn = 0;
    std::vector<Cell> m_Cells;   // row by row

private:
    Cell* At(int row, int column);
    void MarkSegment(const CPageInfo& page, const CDoublePoint& a, const CDoublePoint& b);
};
