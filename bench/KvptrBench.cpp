// Speed of the batch printer: KVPTR started as the main program starts it,
// printing a drawing of 100 A3 pages to the PDF pseudo-printer, against one
// QPainter on a QPdfWriter drawing the same lines and texts at the same
// places in the same run. Both report the file's size (bytes). KVPTR's
// time includes its start and end as a process; a job of one page shows
// that share.
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/bench/PdfBaseline.h"
#include "platform/core/files/File.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 100;
constexpr int kRunsPerPage = 500;  // a pen move and four lines each
constexpr int kTextsPerPage = 250;
constexpr double kTextHeight = 25;
// A3 landscape, in the drawing's units (0.1 mm) and at the baseline's 300 DPI.
constexpr double kPaperWidth = 4200, kPaperHeight = 2970;
constexpr int kDpi = 300;
constexpr int kDeviceWidth = 4961, kDeviceHeight = 3508;

struct Folders {
    std::string home;
    std::string work;
    Folders()
    {
        auto make = [](const char* stem) {
            std::string pattern = (fs::temp_directory_path() / stem).string();
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            return pattern;
        };
        home = make("kvptrhomeXXXXXX");
        work = make("kvptrworkXXXXXX");
    }
    ~Folders()
    {
        std::error_code ignored;
        fs::remove_all(home, ignored);
        fs::remove_all(work, ignored);
    }
};

Folders& TheFolders()
{
    static Folders folders;
    return folders;
}

// A small deterministic spread, so that pages differ and the baseline draws
// the very same figures.
struct Spread {
    unsigned v;
    int Next(int m)
    {
        v = v * 1103515245u + 12345u;
        return static_cast<int>((v >> 8) % static_cast<unsigned>(m));
    }
};

// Page n's figures in the drawing's units: runs of four lines, texts.
struct PageFigures {
    std::vector<CDoublePoint> runs;  // five points per run
    std::vector<std::pair<CDoublePoint, std::wstring>> texts;
};

PageFigures Figures(int page)
{
    PageFigures f;
    Spread s{static_cast<unsigned>(page) * 7919u};
    for (int r = 0; r < kRunsPerPage; ++r) {
        double x = 100 + s.Next(3600), y = 100 + s.Next(2500);
        f.runs.emplace_back(x, y);
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0)
                x += 20 + s.Next(300);
            else
                y += 20 + s.Next(200);
            f.runs.emplace_back(x, y);
        }
    }
    for (int t = 0; t < kTextsPerPage; ++t)
        f.texts.emplace_back(CDoublePoint(150 + (t % 10) * 400.0, 2800 - (t / 10) * 105.0),
                             L"CR" + std::to_wstring(100 + t) + L" AC100V");
    return f;
}

// The "#V70" drawing the job prints, as the main program hands it over.
std::string Drawing()
{
    static std::string made;
    if (!made.empty())
        return made;
    const std::string path = TheFolders().work + "/base-1.TMP";
    const CString name(path.c_str());
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    if (raw.ZbnDataCreate(name, &header) != 1)
        std::abort();
    CFile file;
    if (!file.Open(name, CFile::modeReadWrite))
        std::abort();
    for (int page = 1; page <= kPages; ++page) {
        const PageFigures f = Figures(page);
        CObList list;
        for (std::size_t i = 0; i < f.runs.size(); i += 5) {
            CEntity* before = new CMovePen(f.runs[i]);
            list.AddTail(before);
            for (std::size_t k = 1; k < 5; ++k) {
                auto* line = new CLine(f.runs[i + k]);
                line->m_pStart = before;
                list.AddTail(line);
                before = line;
            }
        }
        for (const auto& [at, text] : f.texts) {
            auto* t = new CText;
            t->SetText(text.c_str());
            t->m_ptOrigin = at;
            t->m_dHeight = kTextHeight;
            list.AddTail(t);
        }
        CPageInfo info;
        info.paperKind = 3;  // A3 landscape
        CDLL_Rawfile writer(&list);
        if (writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 0) != 1)
            std::abort();
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    file.Close();
    made = path;
    return made;
}

// KV_BENCH_PDF=/tmp/p keeps each side's file as /tmp/p-kvptr100.pdf and
// /tmp/p-qt100.pdf, to compare what was drawn.
void KeepForALook(const std::string& pdf, const char* side, int pages)
{
    if (const char* prefix = std::getenv("KV_BENCH_PDF")) {
        std::error_code ignored;
        fs::copy_file(pdf, std::string(prefix) + "-" + side + std::to_string(pages) + ".pdf",
                      fs::copy_options::overwrite_existing, ignored);
    }
}

// KVPTR printing the listed pages on their own paper (token 20); its exit
// code.
int RunKvptr(const std::string& pages, const std::string& output)
{
    const Folders& f = TheFolders();
    std::ofstream(f.work + "/base-1.TMP.KVPTR.INI", std::ios::binary)
        << "[FILE]\r\nNAME=" << output << ".pdn\r\n[DEVMODE]\r\nCOPIES=1\r\nCOLLATE=1\r\n";
    const std::vector<std::string> tokens = {f.work, f.work, f.work + "/base-1.TMP", pages, "1.0", "0", "0", "0",
                                             "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0", "-1", "0", "1", "1"};
    std::string command = "env KORVANE_HOME='" + f.home + "' QT_QPA_PLATFORM=offscreen '" KV_KVPTR_PATH "'";
    for (const std::string& t : tokens)
        command += " '" + t + "'";
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_KvptrPrint(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    Drawing();
    const std::string output = "Bench" + std::to_string(pages);
    const std::string pdf = TheFolders().home + "/PDF/" + output + ".pdf";
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove(pdf, ignored);
        if (RunKvptr(pages == 1 ? "1" : "1-" + std::to_string(pages), output) != 0 || !fs::exists(pdf)) {
            state.SkipWithError("the job printed nothing");
            break;
        }
        bytes = fs::file_size(pdf);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    KeepForALook(pdf, "kvptr", pages);
}

// The same runs (as lines) and texts, mapped onto the paper the way a page
// at scale 1 is (y up in the drawing, down on the paper).
std::vector<KvPdfPage> BaselinePages(int pages)
{
    std::vector<KvPdfPage> out;
    const double sx = kDeviceWidth / kPaperWidth, sy = kDeviceHeight / kPaperHeight;
    auto X = [sx](double x) { return static_cast<int>(x * sx + 0.5); };
    auto Y = [sy](double y) { return static_cast<int>((kPaperHeight - y) * sy + 0.5); };
    for (int page = 1; page <= pages; ++page) {
        const PageFigures f = Figures(page);
        KvPdfPage p;
        for (std::size_t i = 0; i < f.runs.size(); i += 5)
            for (std::size_t k = 1; k < 5; ++k)
                p.lines.insert(p.lines.end(), {X(f.runs[i + k - 1].x), Y(f.runs[i + k - 1].y), X(f.runs[i + k].x),
                                               Y(f.runs[i + k].y)});
        for (const auto& [at, text] : f.texts)
            p.texts.push_back({X(at.x), Y(at.y), static_cast<int>(kTextHeight * sy + 0.5), text});
        out.push_back(std::move(p));
    }
    return out;
}

void BM_KvptrPrintDirect(benchmark::State& state)
{
    const std::vector<KvPdfPage> pages = BaselinePages(static_cast<int>(state.range(0)));
    const std::string pdf = TheFolders().work + "/direct.pdf";
    std::uintmax_t bytes = 0;
    for (auto _ : state)
        bytes = KvWritePdfPages(pdf, pages, kDpi);
    state.counters["bytes"] = static_cast<double>(bytes);
    KeepForALook(pdf, "qt", static_cast<int>(state.range(0)));
}

BENCHMARK(BM_KvptrPrint)->Arg(1)->Arg(kPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_KvptrPrintDirect)->Arg(1)->Arg(kPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
