#pragma once
// CCircuitComp: a page's circuits (symbols, connect lines, OR branches) set
// against a kept copy of them, the reference circuit. Both are laid on the
// page's circuit grid (CCircuitMtx); the rungs of each, the rows joined by
// their wires, are found as blocks, and the rungs whose cells differ
// become the block array that the view frames.
//
// Block array: m_pBlock holds 2 * m_nBlock blocks. Entry i (i < m_nBlock)
// is the i-th differing band's extent in the reference circuit, entry
// m_nBlock + i its extent in the current circuit; an entry is empty where
// that side has no rung in the band, and the reference entry is also empty
// where both extents are the same. No differences: m_nBlock is 0.
//
// Calls, in the order the program makes them: CircuitCompre, CircuitBlock
// (reference, 1), SymMatchRead when m_bSymMatch is 0 (then CircuitCompre and
// CircuitBlock again), EditComp, CircuitBlock (current, 0),
// BlockDataCompare, BlockDataDiffSet, DiffDataSort, DeleteList.

#include "outside/compare/BlockDiff.h"
#include "outside/compare/CircuitMtx.h"
#include "outside/compare/DiffData.h"
#include "outside/compare/SymMatch.h"
#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

class CPageInfo;
struct ZbnHeaderED;

class CCircuitComp {
public:
    // rows and columns: the page record's circuit rows and columns; folder:
    // the PLC folder with its trailing separator, where the symbol-match
    // table is looked for; it is read here (SymMatchRead). The drawing
    // header is not read: nothing in it changes how circuits compare.
    CCircuitComp(int rows, int columns, ZbnHeaderED& header, const wchar_t* folder);
    ~CCircuitComp();
    CCircuitComp(const CCircuitComp&) = delete;
    CCircuitComp& operator=(const CCircuitComp&) = delete;

    // Builds the current matrix from list and the reference matrix from
    // original on the page's grid. 0 without a page record.
    int CircuitCompre(CEntityList* list, CEntityList* original, CPageInfo* page);
    // The rungs of mtx, taken as the reference circuit's (reference 1) or
    // the current one's (0), set against the other side's; fills the block
    // array and m_nBlock. The number of rungs found in mtx (0 without one).
    int CircuitBlock(CCircuitMtx* mtx, int reference);
    // Reads the symbol-match table of the folder. Without a file every
    // symbol matches only itself and the read succeeds; a file that cannot
    // be read or holds a damaged line fails it. m_bSymMatch is 1 after a
    // read that succeeded, else 0.
    BOOL SymMatchRead();
    // 0 when the page's circuit rows or columns are no longer those the
    // comparison was made with, or nothing was compared yet; else rebuilds
    // the current matrix from list, stores the number of cells that differ
    // from the reference in the page record's m_nCompare and answers 1.
    int EditComp(CEntityList* list, CPageInfo* page);
    // 0 when the block array holds differences, count their number;
    // nonzero when the circuits are the same (count 0).
    int BlockDataCompare(int& count);
    // Records the first count differing bands in the difference list (the
    // block array stays as it is); the number recorded.
    int BlockDataDiffSet(int count);
    // Orders the difference list by first and last line.
    void DiffDataSort();
    // 0: empties the difference list; 1: also the block array.
    void DeleteList(int which);

    // ---- Read directly by the program, in this order ----
    CCircuitMtx* m_pCurMtx = nullptr;   // current circuit, owned
    CCircuitMtx* m_pRefMtx = nullptr;   // reference circuit, owned
    CBlockDiff* m_pBlock = nullptr;     // 2 * m_nBlock blocks (into m_Blocks)
    WORD m_nBlock = 0;
    std::int32_t m_bSymMatch = 0;       // the symbol-match table is read

    // ---- Also read ----
    std::vector<CDiffData> m_DiffList;  // the differences, see BlockDataDiffSet
    int m_bHaveData = 0;                // both circuits were laid on a grid, neither list empty

private:
    struct Extent {
        int top = 0, bottom = 0, left = 0, right = 0;
        bool operator==(const Extent& o) const
        {
            return top == o.top && bottom == o.bottom && left == o.left && right == o.right;
        }
    };
    struct Band {
        int top = 0, bottom = 0;
        long cells = 0;
    };
    static std::vector<Extent> FindRungs(const CCircuitMtx& mtx);
    void SetBlocks(const CCircuitMtx& ref, const CCircuitMtx& cur);

    int m_nRows = 0;
    int m_nColumns = 0;
    CString m_strFolder;
    CSymMatch m_SymMatch;
    int m_bCompared = 0;
    std::vector<CBlockDiff> m_Blocks;
    std::vector<Band> m_Bands;          // the differing bands of m_pBlock
};
