// Picking on a large page: CEntitySearch::CollectInRect and SnapPoint over a
// page of 20,000 wire lines and 1,000 texts, beside a plain loop that asks
// every entity the same visibility question (BM_PickRaw). The search adds the
// layer, lock and filter tests, the key polling per entity and the list it
// hands back; the ratio shows what they cost.
#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "render/EntitySearch.h"

#include <benchmark/benchmark.h>

namespace {
constexpr unsigned kBenchMask = 0x700f7fffu;

// Runs of three points (a pen and two lines) in rows, and a text per ten runs.
CDataContainer& BenchPage()
{
    static CDataContainer* page = [] {
        auto* p = new CDataContainer;
        p->m_pList = new CEntityList(10);
        for (int i = 0; i < 10000; ++i) {
            const double x = (i % 100) * 40.0;
            const double y = (i / 100) * 30.0;
            p->m_pList->AddTail(new CMovePen(CDoublePoint(x, y)));
            p->m_pList->AddTail(new CLine(CDoublePoint(x + 20, y)));
            p->m_pList->AddTail(new CLine(CDoublePoint(x + 20, y + 20)));
            if (i % 10 == 0) {
                auto* t = new CText;
                t->m_ptOrigin = CDoublePoint(x, y + 25);
                t->m_Text = L"X1";
                t->m_dHeight = 4;
                p->m_pList->AddTail(t);
            }
        }
        return p;
    }();
    return *page;
}

CDoubleRect BenchBox()
{
    return CDoubleRect(2005, 1495, 2025, 1515);
}

void BM_PickSearch(benchmark::State& state)
{
    CDataContainer& page = BenchPage();
    for (auto _ : state) {
        CEntitySearch search(&page);
        CDoubleRect box = BenchBox();
        CEntityList* found = search.CollectInRect(box, kBenchMask, 0, 0, 1, 0, 0, 0, 1, 0);
        benchmark::DoNotOptimize(found);
        if (found) {
            found->RemoveAll();
            delete found;
        }
    }
}
BENCHMARK(BM_PickSearch);

void BM_SnapSearch(benchmark::State& state)
{
    CDataContainer& page = BenchPage();
    for (auto _ : state) {
        CEntitySearch search(&page);
        CDoubleRect box = BenchBox();
        CDoublePoint p = box.CenterPoint();
        benchmark::DoNotOptimize(search.SnapPoint(box, p, SNAP_CROSS | SNAP_EDGE | SNAP_ONLINE, kBenchMask));
    }
}
BENCHMARK(BM_SnapSearch);

void BM_PickRaw(benchmark::State& state)
{
    CDataContainer& page = BenchPage();
    for (auto _ : state) {
        const CDoubleRect box = BenchBox();
        CEntity::ResetNR(box);
        int hits = 0;
        CEntity* previous = nullptr;
        for (POSITION pos = page.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = page.m_pList->GetNext(pos);
            if (e->m_nType == ENTITY_LINE)
                CEntity::SetMovePen(previous);
            hits += e->CanSee(box, nullptr, 1) != 0;
            previous = e;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PickRaw);
} // namespace

BENCHMARK_MAIN();
