/*
 * Keeps one comparison engine for a page and turns the block differences it finds into marks for
 * the view to draw. Create makes the engine and blocks the reference side once; each draw or
 * update then runs EditComp, CircuitBlock(0) and BlockDataCompare in that order and ends with
 * DeleteList(0). Between draws it remembers the frames last shown, so that vanished ones can be
 * reported, and whether the changed-rows message was told or still waits for ShowPendingMessage.
 */
#include "render/CircuitCompareDisplay.h"

#include "common/PageGrid.h"
#include "outside/flatten/PageInfo.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <algorithm>

namespace {

constexpr UINT kRowsChangedMessage = 24870;

bool ListHasEntities(const CEntityList* list)
{
    return list && !list->IsEmpty();
}

bool SameFrame(const KvCompareMark& a, const KvCompareMark& b)
{
    return a.from == b.from && a.to == b.to && a.widthExtension == b.widthExtension && a.height == b.height;
}

}  // namespace

CCircuitCompareDisplay::CCircuitCompareDisplay(EngineFactory factory) : m_factory(std::move(factory)) {}

CCircuitCompareDisplay::~CCircuitCompareDisplay() = default;

BOOL CCircuitCompareDisplay::HasBothLists(const KvComparePage& page)
{
    return ListHasEntities(page.compareList) && ListHasEntities(page.entities);
}

void CCircuitCompareDisplay::Create(const KvComparePage& page, ZbnHeaderED& header, const CString& plcFolder)
{
    // All state goes before the early returns, so a failed creation leaves no engine and no frames
    // of the former page.
    m_pEngine.reset();
    m_bMessagePending = FALSE;
    m_bChangeTold = FALSE;
    m_framed.clear();
    if (!m_factory || !page.record)
        return;
    m_pEngine = m_factory(page.record->rowCount, page.record->columnCount, header, plcFolder + L"\\");
    if (!m_pEngine)
        return;
    m_pEngine->CircuitCompre(page.entities, page.compareList, page.record);
    m_pEngine->CircuitBlock(1);
}

BOOL CCircuitCompareDisplay::CreateOnPageSwitch(const KvComparePage& page, ZbnHeaderED& header,
                                                const CString& plcFolder)
{
    if (!HasBothLists(page))
        return FALSE;
    Create(page, header, plcFolder);
    return HasComparison();
}

// Needs an engine; both callers test for one first. The table is read on first use, and the
// comparison and the reference blocks made before it was loaded are then made again.
BOOL CCircuitCompareDisplay::EnsureSymbolMatch(const KvComparePage& page)
{
    if (m_pEngine->IsSymMatchLoaded())
        return TRUE;
    m_pEngine->SymMatchRead();
    if (!m_pEngine->IsSymMatchLoaded())
        return FALSE;
    m_pEngine->CircuitCompre(page.entities, page.compareList, page.record);
    m_pEngine->CircuitBlock(1);
    return TRUE;
}

std::vector<KvCompareMark> CCircuitCompareDisplay::DrawCircuitCompare(const KvComparePage& page, CEntityList* list)
{
    std::vector<KvCompareMark> marks;
    if (!TheProgramSettings().circuitcomp.disp || !m_pEngine)
        return marks;
    if (!EnsureSymbolMatch(page))
        return marks;
    if (!HasBothLists(page) || !page.record)
        return marks;
    page.record->m_nCompare = 0;
    if (!m_pEngine->EditComp(list, page.record)) {
        // Told once per change, by the view after its paint: a message box
        // raised inside the paint would paint again under itself.
        if (!m_bChangeTold) {
            m_bChangeTold = TRUE;
            m_bMessagePending = TRUE;
        }
        return marks;
    }
    // A successful edit rearms the message, so a later change is told again.
    m_bChangeTold = FALSE;
    m_bMessagePending = FALSE;
    m_pEngine->CircuitBlock(0);
    int count = m_pEngine->BlockCount();
    const CBlockDiff* blocks = m_pEngine->Blocks();
    std::vector<CBlockDiff> before;
    // A copy is needed because the engine's own array is read again after the comparison to see
    // what changed. It holds two entries per block: a count of 3 copies 6.
    if (blocks && count > 0)
        before.assign(blocks, blocks + 2 * count);
    if (!m_pEngine->BlockDataCompare(count))
        m_pEngine->BlockDataDiffSet(count);
    const CBlockDiff* after = m_pEngine->Blocks();
    if (after && !before.empty())
        marks = CompareMarks(before.data(), after, static_cast<int>(before.size()), *page.record);
    m_pEngine->DeleteList(0);
    std::vector<KvCompareMark> framed;
    for (const KvCompareMark& m : marks)
        if (m.mode == 0)
            framed.push_back(m);
    // A frame shown last time but absent now is sent once more with mode 10. Only mode 0 marks are
    // remembered, so it is not sent again on the next draw.
    for (KvCompareMark gone : m_framed) {
        const auto still = [&](const KvCompareMark& m) { return SameFrame(m, gone); };
        if (std::none_of(framed.begin(), framed.end(), still)) {
            gone.mode = 10;
            marks.push_back(gone);
        }
    }
    m_framed = std::move(framed);
    return marks;
}

// Gives 1 when the blocks differ, and 0 both when they match and when no comparison could be made.
// The remembered frames and message flags stay untouched.
int CCircuitCompareDisplay::UpdateCircuitCompare(const KvComparePage& page)
{
    if (!m_pEngine || !EnsureSymbolMatch(page))
        return 0;
    if (!HasBothLists(page) || !page.record)
        return 0;
    if (!m_pEngine->EditComp(page.entities, page.record))
        return 0;
    m_pEngine->CircuitBlock(0);
    int count = m_pEngine->BlockCount();
    const int differs = m_pEngine->BlockDataCompare(count) == 0 ? 1 : 0;
    m_pEngine->DeleteList(0);
    return differs;
}

BOOL CCircuitCompareDisplay::ShowPendingMessage()
{
    if (!m_bMessagePending)
        return FALSE;
    // Cleared before the box opens, since its message loop can paint and come back here while it
    // is up.
    m_bMessagePending = FALSE;
    AfxMessageBox(kRowsChangedMessage, MB_OK);
    return TRUE;
}

std::vector<KvCompareMark> CCircuitCompareDisplay::CompareMarks(const CBlockDiff* before, const CBlockDiff* after,
                                                                int count, const CPageInfo& page)
{
    std::vector<KvCompareMark> marks;
    auto frame = [&](const CBlockDiff& b, int mode) {
        KvCompareMark m;
        // A block with a corner that has no cell point on the page gets no mark at all.
        if (!GetPageCellPoint(page, b.TopRow(), b.LeftColumn(), m.from) ||
            !GetPageCellPoint(page, b.BottomRow(), b.RightColumn(), m.to))
            return;
        m.mode = mode;
        m.widthExtension = page.columnPitch;
        m.height = page.rowPitch;
        marks.push_back(m);
    };
    for (int i = 0; i < count; ++i) {
        // Entries are paired by index. A filled entry that changed gives mode 10 at its old place;
        // otherwise a filled new entry gives mode 0, whether it is unchanged or was empty before.
        if (!before[i].IsEmpty() && before[i] != after[i])
            frame(before[i], 10);
        else if (!after[i].IsEmpty())
            frame(after[i], 0);
    }
    return marks;
}
