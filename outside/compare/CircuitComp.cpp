/*
 * Compares two circuits laid as matrices on the same page grid and turns their differences into
 * bands, blocks and a difference list. CircuitCompre fills both matrices; CircuitBlock finds the
 * rungs of each side, joins overlapping ones into bands and keeps the bands with differing cells.
 * m_Bands and the two halves of m_Blocks share one index, and BlockDataDiffSet reads those bands,
 * so it needs a CircuitBlock call first. EditComp rebuilds only the current matrix and leaves the
 * blocks as they were.
 */
#include "outside/compare/CircuitComp.h"

#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"

#include <algorithm>
#include <climits>
#include <memory>

CCircuitComp::CCircuitComp(int rows, int columns, ZbnHeaderED& /*header*/, const wchar_t* folder)
    : m_nRows(rows), m_nColumns(columns), m_strFolder(folder ? folder : L"")
{
    // Both are held by unique_ptr until the second allocation succeeds, so a throw there still
    // frees the first.
    auto current = std::make_unique<CCircuitMtx>();
    auto reference = std::make_unique<CCircuitMtx>();
    m_pCurMtx = current.release();
    m_pRefMtx = reference.release();
    // Never null, so that a copy of no blocks still has a source.
    m_Blocks.assign(2, CBlockDiff());
    m_pBlock = m_Blocks.data();
    // Read now, so that every caller compares with the same table, also
    // those that never ask for it (the changes log).
    SymMatchRead();
}

CCircuitComp::~CCircuitComp()
{
    delete m_pCurMtx;
    delete m_pRefMtx;
}

int CCircuitComp::CircuitCompre(CEntityList* list, CEntityList* original, CPageInfo* page)
{
    // Old blocks and bands describe the matrices about to be rebuilt, so they go first, even when
    // there is no page.
    DeleteList(1);
    if (!page) {
        m_bHaveData = 0;
        return 0;
    }
    // Symbol keys are hashed with m_SymMatch during Build, so both sides need the same table, and
    // a table read later counts only after another Build.
    m_pCurMtx->Build(list, *page, m_nRows, m_nColumns, m_SymMatch);
    m_pRefMtx->Build(original, *page, m_nRows, m_nColumns, m_SymMatch);
    m_bCompared = 1;
    m_bHaveData = list && !list->IsEmpty() && original && !original->IsEmpty() && !m_pRefMtx->m_Cells.empty() ? 1 : 0;
    return 1;
}

std::vector<CCircuitComp::Extent> CCircuitComp::FindRungs(const CCircuitMtx& mtx)
{
    std::vector<Extent> rungs;
    int r = 0;
    while (r < mtx.m_nRow) {
        if (!mtx.IsRowUsed(r)) {
            ++r;
            continue;
        }
        Extent e;
        e.top = r;
        e.bottom = r;
        // A row belongs to the rung above when a wire runs down into it. IsRowLinked is false for
        // the last row, which ends the loop.
        while (mtx.IsRowLinked(e.bottom))
            ++e.bottom;
        // left and right start crossed; the top row has a used cell, so they end up in order.
        e.left = mtx.m_nColumn;
        e.right = -1;
        for (int row = e.top; row <= e.bottom; ++row) {
            for (int c = 0; c < mtx.m_nColumn; ++c) {
                if (!mtx.GetCell(row, c).IsEmpty()) {
                    e.left = std::min(e.left, c);
                    e.right = std::max(e.right, c);
                }
            }
        }
        rungs.push_back(e);
        r = e.bottom + 1;
    }
    return rungs;
}

void CCircuitComp::SetBlocks(const CCircuitMtx& ref, const CCircuitMtx& cur)
{
    struct Side {
        Extent extent;
        bool reference;
    };
    std::vector<Side> all;
    for (const Extent& e : FindRungs(ref))
        all.push_back({e, true});
    for (const Extent& e : FindRungs(cur))
        all.push_back({e, false});
    // Ascending tops let one pass build the bands, since only the last band can still overlap the
    // next rung.
    std::stable_sort(all.begin(), all.end(), [](const Side& a, const Side& b) { return a.extent.top < b.extent.top; });

    // Rungs of either side whose rows overlap are one band: a rung that
    // grew by a line is still the same rung.
    struct Pair {
        Band band;
        bool hasRef = false, hasCur = false;
        Extent ref, cur;
    };
    std::vector<Pair> pairs;
    const auto join = [](bool& has, Extent& into, const Extent& e) {
        if (!has) {
            into = e;
            has = true;
            return;
        }
        into.top = std::min(into.top, e.top);
        into.bottom = std::max(into.bottom, e.bottom);
        into.left = std::min(into.left, e.left);
        into.right = std::max(into.right, e.right);
    };
    for (const Side& s : all) {
        // Reference rows 2 to 3 and current rows 3 to 5 give one band, 2 to 5; a rung starting at
        // row 6 opens a new one.
        if (pairs.empty() || s.extent.top > pairs.back().band.bottom) {
            pairs.emplace_back();
            pairs.back().band.top = s.extent.top;
            pairs.back().band.bottom = s.extent.bottom;
        }
        Pair& p = pairs.back();
        p.band.bottom = std::max(p.band.bottom, s.extent.bottom);
        if (s.reference)
            join(p.hasRef, p.ref, s.extent);
        else
            join(p.hasCur, p.cur, s.extent);
    }

    std::vector<Pair> changed;
    for (Pair& p : pairs) {
        p.band.cells = ref.CountDiffCells(cur, p.band.top, p.band.bottom);
        if (p.band.cells > 0)
            changed.push_back(p);
    }
    // 2 * n must stay a 16-bit count.
    if (changed.size() > 0x7FFF)
        changed.resize(0x7FFF);

    const size_t n = changed.size();
    m_Blocks.assign(std::max<size_t>(2 * n, 2), CBlockDiff());
    m_Bands.clear();
    const auto block = [](const Extent& e) {
        return CBlockDiff::FromCells(static_cast<WORD>(e.top), static_cast<WORD>(e.left),
                                     static_cast<WORD>(e.bottom), static_cast<WORD>(e.right));
    };
    for (size_t i = 0; i < n; ++i) {
        const Pair& p = changed[i];
        // Equal extents are stored once, in the current half. With n = 2, band 1 has its reference
        // block at index 1 and its current block at 3.
        if (p.hasRef && !(p.hasCur && p.ref == p.cur))
            m_Blocks[i] = block(p.ref);
        if (p.hasCur)
            m_Blocks[n + i] = block(p.cur);
        m_Bands.push_back(p.band);
    }
    // assign may have moved the storage, so the pointer is taken again.
    m_pBlock = m_Blocks.data();
    m_nBlock = static_cast<WORD>(n);
}

int CCircuitComp::CircuitBlock(CCircuitMtx* mtx, int reference)
{
    if (!mtx)
        return 0;
    if (reference)
        SetBlocks(*mtx, *m_pCurMtx);
    else
        SetBlocks(*m_pRefMtx, *mtx);
    return static_cast<int>(FindRungs(*mtx).size());
}

BOOL CCircuitComp::SymMatchRead()
{
    if (m_strFolder.IsEmpty()) {
        m_SymMatch.Reset();
        m_bSymMatch = 1;
        return TRUE;
    }
    CString path = m_strFolder;
    const wchar_t last = path[path.GetLength() - 1];
    if (last != L'\\' && last != L'/')
        path += L"\\";
    path += CSymMatch::kFileName;
    m_bSymMatch = m_SymMatch.Read(path) != CSymMatch::READ_FAILED ? 1 : 0;
    return m_bSymMatch ? TRUE : FALSE;
}

int CCircuitComp::EditComp(CEntityList* list, CPageInfo* page)
{
    if (!page || !m_bCompared)
        return 0;
    if (page->rowCount != m_nRows || page->columnCount != m_nColumns)
        return 0;
    m_pCurMtx->Build(list, *page, m_nRows, m_nColumns, m_SymMatch);
    // CountDiffCells cuts the range to the taller matrix, so INT_MAX means every row.
    const long cells = m_pCurMtx->CountDiffCells(*m_pRefMtx, 0, INT_MAX);
    page->m_nCompare = static_cast<std::int32_t>(std::min<long>(cells, INT32_MAX));
    return 1;
}

int CCircuitComp::BlockDataCompare(int& count)
{
    count = m_nBlock;
    return m_nBlock == 0 ? 1 : 0;
}

int CCircuitComp::BlockDataDiffSet(int count)
{
    m_DiffList.clear();
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), m_Bands.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
        CDiffData d;
        d.m_nFirstLine = m_Bands[i].top + 1;
        d.m_nLastLine = m_Bands[i].bottom + 1;
        d.m_nSecond = static_cast<int>(std::min<long>(m_Bands[i].cells, INT_MAX));
        m_DiffList.push_back(d);
    }
    return static_cast<int>(n);
}

void CCircuitComp::DiffDataSort()
{
    std::stable_sort(m_DiffList.begin(), m_DiffList.end(), [](const CDiffData& a, const CDiffData& b) {
        return a.m_nFirstLine != b.m_nFirstLine ? a.m_nFirstLine < b.m_nFirstLine : a.m_nLastLine < b.m_nLastLine;
    });
}

void CCircuitComp::DeleteList(int which)
{
    // Swapping with an empty temporary also gives up the list's storage, which clear would keep.
    std::vector<CDiffData>().swap(m_DiffList);
    if (which == 0)
        return;
    m_Bands.clear();
    m_Blocks.assign(2, CBlockDiff());
    m_pBlock = m_Blocks.data();
    m_nBlock = 0;
}
