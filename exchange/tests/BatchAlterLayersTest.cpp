// The layer batch alterations over a drawing's pages: the layer state of one
// page copied into every record, and a layer's ungrouped entities removed;
// which documents offer the layer, erase and symbol-number commands.

#include "exchange/BatchAlterLayers.h"
#include "exchange/BatchSymbolNumbers.h"
#include "exchange/EraseDialogs.h"
#include "files/tests/DrawingFixture.h"

#include "document/DataContainer.h"
#include "outside/entcore/Symbol.h"

#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A symbol numbered by its role in the test, on a layer, maybe grouped.
CSymbol* Placed(int number, int layer, WORD group = 0)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = static_cast<WORD>(number);
    symbol->m_nLayer = static_cast<WORD>(layer);
    symbol->m_nGroup = group;
    symbol->m_nGroupNo = group != 0 ? 7 : 0;
    symbol->m_ptOrigin = CDoublePoint(100.0 * number, 100);
    return symbol;
}

std::vector<int> FileNumbers(const CString& path, int page)
{
    std::vector<int> numbers;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            numbers.push_back(s->m_nSymNo);
    });
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

CPageInfo Unusual(const wchar_t* name)
{
    CPageInfo info = KvPageRecord(name);
    for (int i = 0; i < 8; ++i) {
        info.m_dwLayerDisp[i] = 0x11111111u * static_cast<DWORD>(i + 1);
        info.m_dwLayerLock[i] = 0x01010101u << i;
        info.m_dwLayerPrint[i] = ~info.m_dwLayerDisp[i];
    }
    return info;
}

bool SameLayerBits(const CPageInfo& a, const CPageInfo& b)
{
    return std::equal(std::begin(a.m_dwLayerDisp), std::end(a.m_dwLayerDisp), std::begin(b.m_dwLayerDisp)) &&
           std::equal(std::begin(a.m_dwLayerLock), std::end(a.m_dwLayerLock), std::begin(b.m_dwLayerLock)) &&
           std::equal(std::begin(a.m_dwLayerPrint), std::end(a.m_dwLayerPrint), std::begin(b.m_dwLayerPrint));
}

}  // namespace

TEST(BatchLayerState, EveryRecordTakesTheThreeBitSetsAndKeepsTheRest)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"one"), {Placed(1, 3)}}, KvTestPage{Unusual(L"two"), {}},
                     KvTestPage{KvPageRecord(L"three"), {Placed(2, 4)}}});
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.doc.ReadPage(1));
    const CPageInfo source = Unusual(L"source");
    KvLayerStateRun run;
    KvApplyLayerStateToPages(d.doc, source, run);
    EXPECT_EQ(run.failedPage, 0);
    EXPECT_EQ(run.written, (std::vector<int>{1, 2, 3}));
    const wchar_t* names[] = {L"one", L"two", L"three"};
    for (int page = 1; page <= 3; ++page) {
        const CPageInfo info = KvReadFilePage(d.path, page, [](CEntity*) {});
        EXPECT_TRUE(SameLayerBits(info, source)) << page;
        EXPECT_EQ(info.m_strPageName, names[page - 1]);
    }
    // The loaded page shows the new state too; entities stay.
    ASSERT_NE(d.doc.GetPageData(1), nullptr);
    EXPECT_TRUE(SameLayerBits(d.doc.GetPageData(1)->m_PageInfo, source));
    EXPECT_EQ(FileNumbers(d.path, 1), std::vector<int>{1});
    EXPECT_EQ(FileNumbers(d.path, 3), std::vector<int>{2});
}

TEST(BatchRemoveLayer, UngroupedEntitiesOfTheLayerGoLockedOrNot)
{
    CPageInfo locked = KvPageRecord(L"locked");
    locked.m_dwLayerLock[0] = 1u << 5;  // layer 5 locked on this page
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"one"), {Placed(1, 5), Placed(2, 6), Placed(3, 5, 1), Placed(4, 5, 3)}},
                     KvTestPage{locked, {Placed(5, 5), Placed(6, 5)}},
                     KvTestPage{KvPageRecord(L"none"), {Placed(7, 0)}}});
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.doc.ReadPage(1));
    KvRemoveLayerRun run;
    KvRemoveLayerData(d.doc, 5, run);
    EXPECT_EQ(run.total, 3);
    EXPECT_EQ(run.written, (std::vector<int>{1, 2}));
    EXPECT_EQ(FileNumbers(d.path, 1), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(FileNumbers(d.path, 2).empty());
    EXPECT_EQ(FileNumbers(d.path, 3), std::vector<int>{7});
    ASSERT_NE(d.doc.GetPageData(1), nullptr);
    EXPECT_EQ(d.doc.GetPageData(1)->m_pList->GetCount(), 3);
}

TEST(BatchRemoveLayer, APageThatCannotBeWrittenKeepsItsEntitiesAndStopsTheRun)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"one"), {Placed(1, 5), Placed(2, 6), Placed(3, 5)}},
                     KvTestPage{KvPageRecord(L"two"), {Placed(4, 5)}}});
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.doc.ReadPage(1));
    ::chmod(std::string(CStringA(d.path)).c_str(), 0444);
    KvRemoveLayerRun run;
    KvRemoveLayerData(d.doc, 5, run);
    ::chmod(std::string(CStringA(d.path)).c_str(), 0644);
    EXPECT_EQ(run.failedPage, 1);
    EXPECT_EQ(run.total, 0);
    EXPECT_EQ(FileNumbers(d.path, 2), std::vector<int>{4});
    CDataContainer* page = d.doc.GetPageData(1);
    ASSERT_NE(page, nullptr);
    std::vector<int> kept;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        kept.push_back(static_cast<CSymbol*>(page->m_pList->GetNext(pos))->m_nSymNo);
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 3}));
}

TEST(BatchAlterCommands, OfferedByDocumentKindVersionAndSelection)
{
    const struct {
        int kind;
        bool vx0;  // a "#VX0" drawing, file version 9
        BOOL selection;
        BOOL layerState, removeLayer, unneeded, basicInfo, symbolNumber;
    } cases[] = {
        {1, false, FALSE, TRUE, TRUE, TRUE, TRUE, TRUE},
        {1, false, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE},
        {1, true, FALSE, TRUE, TRUE, FALSE, TRUE, FALSE},
        {3, false, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},
        {4, false, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CLentraxDoc doc;
        doc.m_nDocKind = c.kind;
        ZbnSetText(doc.m_ZbnHeader.tag, c.vx0 ? L"#VX0" : L"#V70");
        EXPECT_EQ(KvCanBatchLayerState(&doc), c.layerState) << c.kind << c.vx0;
        EXPECT_EQ(KvCanBatchRemoveLayer(&doc, c.selection), c.removeLayer) << c.kind << c.vx0;
        EXPECT_EQ(KvCanBatchUnnecessaryAttributes(&doc), c.unneeded) << c.kind << c.vx0;
        EXPECT_EQ(KvCanBatchBasicDrawingInfo(&doc), c.basicInfo) << c.kind << c.vx0;
        EXPECT_EQ(KvCanBatchSymbolNumber(&doc), c.symbolNumber) << c.kind << c.vx0;
    }
    EXPECT_FALSE(KvCanBatchLayerState(nullptr));
    EXPECT_FALSE(KvCanBatchRemoveLayer(nullptr, FALSE));
    EXPECT_FALSE(KvCanBatchUnnecessaryAttributes(nullptr));
    EXPECT_FALSE(KvCanBatchBasicDrawingInfo(nullptr));
}
