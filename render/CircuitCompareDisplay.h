#pragma once
// The drawing view's circuit comparison: a page carrying a comparison list
// (the circuit as it was before editing) has its current circuit compared
// with it block by block whenever it is painted, undone or redone, and the
// changed circuit blocks are framed. The comparison itself is the outside
// compare library's; this class decides what is compared when and which
// frames are drawn or erased. The view draws the frames through its
// renderer (CEntityRenderer::DrawCompareFrame) and shows the rows-changed
// message outside its paint (ShowPendingMessage).

#include "outside/compare/BlockDiff.h"
#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <functional>
#include <memory>
#include <vector>

class CPageInfo;
struct ZbnHeaderED;

// The calls the view makes on the comparison (CCircuitComp in production,
// see CircuitCompEngine.h).
class CCircuitCompareEngine {
public:
    virtual ~CCircuitCompareEngine() = default;
    virtual int CircuitCompre(CEntityList* list, CEntityList* original, CPageInfo* page) = 0;
    // The blocks of the reference matrix (reference 1) or the current one (0).
    virtual int CircuitBlock(int reference) = 0;
    virtual BOOL SymMatchRead() = 0;
    virtual BOOL IsSymMatchLoaded() const = 0;
    virtual int EditComp(CEntityList* list, CPageInfo* page) = 0;
    virtual int BlockDataCompare(int& count) = 0;
    virtual int BlockDataDiffSet(int count) = 0;
    virtual void DeleteList(int which) = 0;
    // The block array: 2 * BlockCount() blocks.
    virtual const CBlockDiff* Blocks() const = 0;
    virtual int BlockCount() const = 0;
};

// What the comparison reads of the page shown.
struct KvComparePage {
    CEntityList* entities = nullptr;      // the page's entity list
    CEntityList* compareList = nullptr;   // its comparison list, null when none
    CPageInfo* record = nullptr;
};

// One frame to draw (mode 0) or to invalidate (mode 10), with the page's
// column pitch as width extension and its row pitch as height.
struct KvCompareMark {
    CDoublePoint from;
    CDoublePoint to;
    int mode = 0;
    double widthExtension = 0.0;
    double height = 0.0;
};

class CCircuitCompareDisplay {
public:
    // Makes the comparison of a page (rows, columns, drawing header, PLC
    // folder with its trailing separator); null when it cannot be made.
    using EngineFactory = std::function<std::unique_ptr<CCircuitCompareEngine>(int rows, int columns,
                                                                                ZbnHeaderED& header,
                                                                                const CString& folder)>;

    explicit CCircuitCompareDisplay(EngineFactory factory);
    ~CCircuitCompareDisplay();
    CCircuitCompareDisplay(const CCircuitCompareDisplay&) = delete;
    CCircuitCompareDisplay& operator=(const CCircuitCompareDisplay&) = delete;

    // A new comparison for the page in place of the old one, compared with
    // the page's reference circuit at once. plcFolder without the trailing
    // separator.
    void Create(const KvComparePage& page, ZbnHeaderED& header, const CString& plcFolder);
    // On switching to a page: a new comparison only when the page has a
    // non-empty comparison list and entities; an older one stays otherwise.
    BOOL CreateOnPageSwitch(const KvComparePage& page, ZbnHeaderED& header, const CString& plcFolder);
    BOOL HasComparison() const { return m_pEngine != nullptr; }

    // Compares list (the page's entities as painted) with the reference and
    // gives the frames to draw and erase; nothing with the display switched
    // off, without a comparison or reference, or when rows or lines changed
    // (then the message waits for ShowPendingMessage). A frame the last
    // comparison drew that this one does not draw is erased, so that a block
    // an undo or redo made like its reference again loses its frame.
    std::vector<KvCompareMark> DrawCircuitCompare(const KvComparePage& page, CEntityList* list);
    // 1 when the page's circuit differs from the reference; ignores the
    // display switch and draws nothing.
    int UpdateCircuitCompare(const KvComparePage& page);

    // Whether a rows-or-lines change waits to be told. Each change is told
    // once, not at every paint; it is told again after the circuit matched
    // its reference's rows and lines once more.
    BOOL IsMessagePending() const { return m_bMessagePending; }
    // Shows the waiting message (string 24870); call it outside painting.
    BOOL ShowPendingMessage();

    // The frames for the blocks before and after the differences were
    // recorded: an earlier extent that changed is erased, every other
    // non-empty block framed.
    static std::vector<KvCompareMark> CompareMarks(const CBlockDiff* before, const CBlockDiff* after, int count,
                                                   const CPageInfo& page);

private:
    // The symbol-match table and the initial comparison; FALSE without it.
    BOOL EnsureSymbolMatch(const KvComparePage& page);
    static BOOL HasBothLists(const KvComparePage& page);

    EngineFactory m_factory;
    std::unique_ptr<CCircuitCompareEngine> m_pEngine;
    BOOL m_bMessagePending = FALSE;
    BOOL m_bChangeTold = FALSE;
    // The frames the last comparison drew.
    std::vector<KvCompareMark> m_framed;
};
