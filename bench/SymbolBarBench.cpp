// Speed of the symbol bar showing a library of 500 symbols: the library set
// on the bar from a cold cache (its names read, each symbol read when its
// cell first paints) and every screen of cells painted until all 500 were
// shown, against one QPainter drawing the same 500 figures, cell frames and
// numbers onto an image of the bar's size, in the same run.
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "fileformats/kvfile/SymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/bench/RoadBaseline.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolBar.h"
#include "symbols/SymbolCache.h"
#include "symbols/SymbolCacheHooks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr int kSymbols = 500;
constexpr int kCell = 40;
constexpr int kBarWidth = 1280, kBarHeight = 360;
// The figure of symbol n in world units: a run of four lines and a circle,
// inside the display range (0, 0)-(120, 120) that the cell fits.
constexpr double kRange = 120;

struct Scratch {
    std::string path;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvsymbarXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

// Points of symbol n's run; its circle's centre is (60, 80), radius 10 + n % 20.
void RunOf(int n, CDoublePoint (&run)[5])
{
    const double w = 10 + n % 50;
    run[0] = CDoublePoint(10, 20);
    run[1] = CDoublePoint(10 + w, 20);
    run[2] = CDoublePoint(10 + w, 60);
    run[3] = CDoublePoint(110, 60);
    run[4] = CDoublePoint(110, 20 + n % 30);
}

// A "#STL" library of symbols 1 to kSymbols, each with its name.
CString Library()
{
    static CString made;
    if (!made.IsEmpty())
        return made;
    // In a folder of its own, left to settle as a user's library is.
    const std::string folder = TheScratch().path + "/library";
    std::filesystem::create_directories(folder);
    const CString path((folder + "/BENCH.STL").c_str());
    CDLL_Rawfile create;
    create.m_nDrawingType = 1;
    if (create.CreateSybmolFile(path) != 1)
        std::abort();
    for (int n = 1; n <= kSymbols; ++n) {
        CObList list;
        CDoublePoint run[5];
        RunOf(n, run);
        CEntity* before = new CMovePen(run[0]);
        list.AddTail(before);
        for (int k = 1; k < 5; ++k) {
            auto* line = new CLine(run[k]);
            line->m_pStart = before;
            list.AddTail(line);
            before = line;
        }
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(60, 80);
        circle->m_dRadius = circle->m_dRadius2 = 10 + n % 20;
        list.AddTail(circle);
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.symbolNumber = static_cast<short>(n);
        info.symbolValues[2] = 0;
        info.symbolValues[3] = 0;
        info.symbolValues[4] = kRange;
        info.symbolValues[5] = kRange;
        const std::wstring name = L"Relay " + std::to_wstring(n);
        std::wcsncpy(info.symbolText, name.c_str(), 40);
        if (rw.SymDataWrite(path, &header, static_cast<short>(n), 0, nullptr, nullptr, &info, 0) != 1)
            std::abort();
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    made = path;
    return made;
}

// A drawing is active; the names come from the program's symbol cache.
struct BenchBarHost : CSymbolBarHost {
    CSymbolCache* cache = nullptr;
    int ActiveDocumentKind() override { return 1; }
    BOOL ReadLibrarySymbolNames(const CString& library, BOOL signDocument, KvSymbolNameMap& names,
                                const std::vector<KvSymbolRange>* ranges) override
    {
        return cache->ReadLibrarySymbolNames(library, signDocument != 0, names, ranges) ? TRUE : FALSE;
    }
};

void BM_SymbolBarShowLibrary(benchmark::State& state)
{
    static CWinApp app(L"SymbolBarBench");
    KvSetApplicationModule(L"KorvaneG");
    AfxSetResourceHandle(AfxGetInstanceHandle());
    KvSetResourceLanguage(1033);
    const CString library = Library();
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, L"Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, kBarWidth + 20, kBarHeight + 200));
    BenchBarHost host;
    CSymbolBar bar;
    bar.SetHost(&host);
    if (!bar.Create(frame, L"Symbol list", 32774, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 50, 202))) {
        state.SkipWithError("no bar");
        return;
    }
    bar.m_nCellSize = kCell;
    bar.m_bDispNumber = bar.m_bDispName = bar.m_bDispHead = bar.m_bDispArea = bar.m_bDispInit = FALSE;
    bar.m_bDispFilterSwitch = FALSE;
    bar.MoveWindow(0, 0, kBarWidth, kBarHeight);
    bar.RecalcLayout(CRect(0, 0, kBarWidth, kBarHeight));
    frame->ShowWindow(SW_SHOW);
    int screens = 0;
    for (auto _ : state) {
        // A cold cache: the library is read as when the bar first shows it.
        CSymbolCache cache;
        CSymbolCacheHooks hooks(cache);
        hooks.Install();
        host.cache = &cache;
        bar.SetSymbolFile(library, TRUE);
        screens = 0;
        const int visible = std::max(1, bar.GetVisibleCount());
        for (int top = 1; top <= kSymbols; top += visible) {
            bar.SetTopNumber(top);
            bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
            ++screens;
        }
        hooks.Remove();
        host.cache = nullptr;
    }
    state.counters["cells"] = bar.GetVisibleCount();
    state.counters["screens"] = screens;
    bar.DestroyWindow();
    frame->DestroyWindow();
    KvSetResourceLanguage(0);
    KvSetApplicationModule(nullptr);
}

// The same figures fitted into the same cells, with each cell's frame and
// number, one screen of cells at a time.
void BM_SymbolBarShowLibraryDirect(benchmark::State& state)
{
    const int visible = static_cast<int>(state.range(0));
    const int columns = (kBarWidth - 8) / kCell;
    std::vector<KvRoadPrimitives> screens;
    for (int top = 1; top <= kSymbols; top += visible) {
        KvRoadPrimitives p;
        for (int i = 0; i < visible && top + i <= kSymbols; ++i) {
            const int n = top + i;
            const int left = 4 + (i % columns) * kCell, cellTop = 30 + (i / columns) * kCell;
            const double scale = kCell / kRange;
            auto X = [&](double x) { return left + static_cast<int>(x * scale + 0.5); };
            auto Y = [&](double y) { return cellTop + static_cast<int>((kRange - y) * scale + 0.5); };
            CDoublePoint run[5];
            RunOf(n, run);
            std::vector<int> poly;
            for (const CDoublePoint& q : run) {
                poly.push_back(X(q.x));
                poly.push_back(Y(q.y));
            }
            p.polylines.push_back(poly);
            const int r = static_cast<int>((10 + n % 20) * scale + 0.5);
            p.ellipses.insert(p.ellipses.end(), {X(60) - r, Y(80) - r, 2 * r, 2 * r});
            const int right = left + kCell - 1, bottom = cellTop + kCell - 1;
            p.lines.insert(p.lines.end(), {left, cellTop, right, cellTop, right, cellTop, right, bottom, right, bottom,
                                           left, bottom, left, bottom, left, cellTop});
            p.texts.push_back({left, cellTop - 2, 12, std::to_wstring(n)});
        }
        screens.push_back(std::move(p));
    }
    KvRoadCanvas canvas(kBarWidth, kBarHeight);
    for (auto _ : state)
        for (const KvRoadPrimitives& p : screens)
            canvas.Draw(p, true);
    state.counters["screens"] = static_cast<double>(screens.size());
}

}  // namespace

BENCHMARK(BM_SymbolBarShowLibrary)->Unit(benchmark::kMillisecond);
// The argument is the cells one screen shows; give the bar's own count.
BENCHMARK(BM_SymbolBarShowLibraryDirect)->Arg(240)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const std::string home = TheScratch().path + "/home";
    std::filesystem::create_directories(home);
    ::setenv("KORVANE_HOME", home.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
