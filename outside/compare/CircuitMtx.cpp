#include "outside/compare/CircuitMtx.h"

#include "outside/compare/SymMatch.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/flatten/PageInfoGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kMtxEps = 1e-6;

// The circuit grid of a page as the page grid has it: the top-left corner
// of the grid, the pitches, the layout and the split of two-column pages.
struct MtxGrid {
    bool usable = false;
    double originX = 0.0;
    double originY = 0.0;
    double rowPitch = 0.0;
    double columnPitch = 0.0;
    int layout = 0;
    int leftRows = 0;
    double rightOffset = 0.0;
};

MtxGrid MtxGridOf(const CPageInfo& page)
{
    MtxGrid g;
    if (page.pageKind > 6 || page.rowCount == 0 || page.columnCount == 0 || page.rowPitch == 0 ||
        page.columnPitch == 0)
        return g;
    g.usable = true;
    g.originX = page.gridOriginX;
    g.originY = static_cast<double>(KvPaperKindHeight(page.paperKind)) - page.gridOriginY;
    g.rowPitch = page.rowPitch;
    g.columnPitch = page.columnPitch;
    g.layout = page.gridLayout;
    g.leftRows = page.leftRows;
    g.rightOffset = page.rightOffset;
    return g;
}

double MtxRound5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

// A page point in grid units: u along the rows (circuit lines, from 0 at
// the top), v along the columns; half is 1 in the right half of a
// two-column page.
struct MtxPoint {
    double u;
    double v;
    int half;
};

MtxPoint MtxPointOf(const MtxGrid& g, const CDoublePoint& p)
{
    const double x = MtxRound5(p.x);
    const double y = MtxRound5(p.y);
    MtxPoint m{0.0, 0.0, 0};
    double originX = g.originX;
    if (g.layout == 2 && x >= g.originX + g.rightOffset) {
        originX += g.rightOffset;
        m.half = 1;
    }
    const double across = (g.originY - y) / g.rowPitch;  // page rows
    const double along = (x - originX) / g.columnPitch;  // page columns
    if (g.layout == 1) {
        m.u = along;
        m.v = across;
    } else {
        m.u = across + (m.half ? g.leftRows : 0);
        m.v = along;
    }
    return m;
}

// Grid units far outside any grid (or not a number, from a damaged page)
// are held to a range that converts to int.
double MtxClamp(double v)
{
    if (!(v > -1e6))
        return -1e6;
    return v < 1e6 ? v : 1e6;
}

int MtxFloor(double v)
{
    return static_cast<int>(std::floor(MtxClamp(v) + kMtxEps));
}

int MtxCeil(double v)
{
    return static_cast<int>(std::ceil(MtxClamp(v) - kMtxEps));
}

// Mixes a value into a 32-bit hash (FNV-1a over its four bytes).
DWORD MtxHash(DWORD h, DWORD value)
{
    for (int i = 0; i < 4; ++i) {
        h ^= (value >> (8 * i)) & 0xFFu;
        h *= 16777619u;
    }
    return h;
}

DWORD MtxHashText(DWORD h, const CString& text)
{
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i)
        h = MtxHash(h, static_cast<DWORD>(text[i]));
    return MtxHash(h, 0xFFFFFFFFu);
}

}  // namespace

void CCircuitMtx::Clear()
{
    m_nRow = 0;
    m_nColumn = 0;
    m_Cells.clear();
}

const CCircuitMtx::Cell& CCircuitMtx::GetCell(int row, int column) const
{
    static const Cell kEmpty;
    if (row < 0 || column < 0 || row >= m_nRow || column >= m_nColumn)
        return kEmpty;
    return m_Cells[static_cast<size_t>(row) * m_nColumn + column];
}

CCircuitMtx::Cell* CCircuitMtx::At(int row, int column)
{
    if (row < 0 || column < 0 || row >= m_nRow || column >= m_nColumn)
        return nullptr;
    return &m_Cells[static_cast<size_t>(row) * m_nColumn + column];
}

BOOL CCircuitMtx::IsRowUsed(int row) const
{
    for (int c = 0; c < m_nColumn; ++c) {
        if (!GetCell(row, c).IsEmpty())
            return TRUE;
    }
    return FALSE;
}

BOOL CCircuitMtx::IsRowLinked(int row) const
{
    if (row + 1 >= m_nRow)
        return FALSE;
    for (int c = 0; c < m_nColumn; ++c) {
        if (GetCell(row, c).wires & WIRE_DOWN)
            return TRUE;
    }
    return FALSE;
}

long CCircuitMtx::CountDiffCells(const CCircuitMtx& other, int firstRow, int lastRow) const
{
    const int rows = std::max<int>(m_nRow, other.m_nRow);
    const int columns = std::max<int>(m_nColumn, other.m_nColumn);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows - 1);
    long count = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (GetCell(r, c) != other.GetCell(r, c))
                ++count;
        }
    }
    return count;
}

DWORD CCircuitMtx::SymbolKey(const CSymbol& symbol, const CSymMatch& match)
{
    // Device names in code order, so that the order of the attribute texts
    // does not count; line breaks and surrounding blanks are layout only.
    static const CSymAttTable table;
    std::vector<std::pair<CString, CString>> names;
    POSITION pos = symbol.m_AttList.GetHeadPosition();
    while (pos) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (!att || !table.IsDeviceAttribute(att->m_Code))
            continue;
        CString value(att->m_Value);
        value.Remove(L'\r');
        value.Remove(L'\n');
        value.Trim();
        if (!value.IsEmpty())
            names.emplace_back(CString(att->m_Code), value);
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        const int c = a.first.Compare(b.first);
        return c != 0 ? c < 0 : a.second.Compare(b.second) < 0;
    });
    DWORD h = MtxHash(2166136261u, match.MatchOf(symbol.m_nSymNo));
    for (const auto& [code, value] : names) {
        h = MtxHashText(h, code);
        h = MtxHashText(h, value);
    }
    return h != 0 ? h : 1;
}

void CCircuitMtx::MarkSegment(const CPageInfo& page, const CDoublePoint& a, const CDoublePoint& b)
{
    const MtxGrid g = MtxGridOf(page);
    const MtxPoint p = MtxPointOf(g, a);
    const MtxPoint q = MtxPointOf(g, b);
    if (p.half == q.half && std::fabs(p.u - q.u) < kMtxEps) {
        // Along a circuit line: every cell it runs through for some length.
        const int row = MtxFloor(p.u);
        const double v0 = std::min(p.v, q.v), v1 = std::max(p.v, q.v);
        int c0 = MtxFloor(v0);
        int c1 = v1 - v0 < kMtxEps ? c0 : MtxCeil(v1) - 1;
        c0 = std::max(c0, 0);
        c1 = std::min(c1, m_nColumn - 1);
        for (int c = c0; c <= c1; ++c) {
            if (Cell* cell = At(row, c))
                cell->wires |= WIRE_ALONG;
        }
        return;
    }
    if (p.half == q.half && std::fabs(p.v - q.v) < kMtxEps) {
        // Across the lines: it joins the rows it reaches. A wire on the
        // grid's last column line belongs to the last column.
        int column = MtxFloor(p.v);
        if (column == m_nColumn && p.v < m_nColumn + kMtxEps)
            column = m_nColumn - 1;
        if (column < 0 || column >= m_nColumn)
            return;
        const double u0 = std::min(p.u, q.u), u1 = std::max(p.u, q.u);
        const int r0 = std::max(MtxFloor(u0), 0);
        const int r1 = std::min(MtxFloor(u1), m_nRow - 1);
        for (int r = r0; r <= r1; ++r) {
            if (Cell* cell = At(r, column))
                cell->wires |= r < r1 ? WIRE_DOWN : WIRE_END;
        }
        return;
    }
    for (const MtxPoint& m : {p, q}) {
        if (Cell* cell = At(MtxFloor(m.u), MtxFloor(m.v)))
            cell->wires |= WIRE_OTHER;
    }
}

void CCircuitMtx::Build(const CEntityList* list, const CPageInfo& page, int rows, int columns,
                        const CSymMatch& match)
{
    Clear();
    const MtxGrid g = MtxGridOf(page);
    if (!g.usable || rows <= 0 || columns <= 0 || rows > 0xFFFF || columns > 0xFFFF)
        return;
    // The exchanged layout runs its circuit lines along the page's columns.
    const int lines = g.layout == 1 ? columns : rows;
    const int cells = g.layout == 1 ? rows : columns;
    if (static_cast<long>(lines) * cells > kMaxCells)
        return;
    m_nRow = static_cast<WORD>(lines);
    m_nColumn = static_cast<WORD>(cells);
    m_Cells.assign(static_cast<size_t>(lines) * cells, Cell());
    if (!list)
        return;
    POSITION pos = list->GetHeadPosition();
    while (pos) {
        const CEntity* e = list->GetNext(pos);
        if (!e)
            continue;
        switch (e->m_nType) {
        case ENTITY_SYMBOL: {
            const auto* s = static_cast<const CSymbol*>(e);
            const MtxPoint m = MtxPointOf(g, s->m_ptOrigin);
            if (m.u < 0 || m.v < 0)
                break;
            if (Cell* cell = At(MtxFloor(m.u), MtxFloor(m.v))) {
                // Sums, not a mix, so that the symbols of a cell count in
                // any order; a sum of 0 still means a symbol.
                cell->symbols += MtxHash(SymbolKey(*s, match), 0x9E3779B9u);
                if (cell->symbols == 0)
                    cell->symbols = 1;
            }
            break;
        }
        case ENTITY_ELECLINE: {
            const auto* l = static_cast<const CElecLine*>(e);
            if (l->m_nLineKind != 0)
                MarkSegment(page, l->m_ptStart, l->m_ptEnd);
            break;
        }
        case ENTITY_OR: {
            const auto* o = static_cast<const COR*>(e);
            const int n = std::min<int>(o->m_nCount, 4);
            for (int i = 0; i + 1 < n; ++i)
                MarkSegment(page, o->m_Points[i], o->m_Points[i + 1]);
            break;
        }
        default:
            break;
        }
    }
}
