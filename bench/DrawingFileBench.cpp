// Speed of reading and writing drawing files, each case beside the raw read
// or write of the same bytes in the same run. Pages hold the mix of a real
// page: 300 entities of wire runs, texts, circles, arcs and symbols with
// attribute texts.
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/BlockPool.h"
#include "platform/core/files/File.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kEntitiesPerPage = 300;

struct Family {
    const char* name;
    int drawingType;
};
const Family kFamilies[] = {{"PDN", kDrawingTypePDN}, {"ZMN", kDrawingTypeZMN}};

// The scratch folder of the run, removed when the run ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvbenchXXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        else
            std::abort();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// Drawings that are read and the files that are written lie in folders of
// their own: a save changes its folder, and a read looks for an interrupted
// save again in a folder changed within the last second.
std::string Folder(const char* what)
{
    static const ScratchFolder scratch;
    const std::string folder = scratch.path + "/" + what;
    std::filesystem::create_directories(folder);
    return folder;
}

void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// One page: 60 wire runs of a pen move and two lines, 60 texts, 30 circles,
// 30 arcs and 20 symbols with two attribute texts each (300 entities).
void FillPage(CObList& page, int seed)
{
    for (int i = 0; i < 60; ++i) {
        auto* pen = new CMovePen(CDoublePoint(10.0 * i, 5.0 * seed));
        page.AddTail(pen);
        auto* a = new CLine(CDoublePoint(10.0 * i + 40, 5.0 * seed));
        a->m_pStart = pen;
        page.AddTail(a);
        auto* b = new CLine(CDoublePoint(10.0 * i + 40, 5.0 * seed + 30));
        b->m_pStart = a;
        page.AddTail(b);
    }
    for (int i = 0; i < 60; ++i) {
        auto* t = new CText;
        t->m_Text.Format(L"X%03d-%d", i, seed);
        t->m_ptOrigin = CDoublePoint(7.0 * i, 11.0 * seed);
        t->m_dHeight = 3.5;
        page.AddTail(t);
    }
    for (int i = 0; i < 30; ++i) {
        auto* c = new CCircle;
        c->m_ptCenter = CDoublePoint(20.0 * i, 3.0 * seed);
        c->m_dRadius = c->m_dRadius2 = 2.5;
        page.AddTail(c);
        auto* arc = new CArc;
        arc->m_ptCenter = CDoublePoint(20.0 * i, 40.0);
        arc->m_dRadius = arc->m_dRadius2 = 4;
        arc->m_dSweepAngle = 90;
        page.AddTail(arc);
    }
    for (int i = 0; i < 20; ++i) {
        auto* s = new CSymbol;
        s->m_ptOrigin = CDoublePoint(30.0 * i, 100.0);
        s->m_nSymNo = 10 + i;
        s->m_strLibName = L"STD";
        s->m_AttList.AddTail(new CSymAttText(L"*DN", L"MC1"));
        s->m_AttList.AddTail(new CSymAttText(L"*GC", L"MOTOR"));
        page.AddTail(s);
    }
}

std::string PathOf(const Family& family, int pages, const char* what)
{
    return Folder(what) + "/" + what + std::to_string(pages) + "." + family.name;
}

bool Create(const std::string& path, const Family& family)
{
    ZbnHeaderED header;
    if (family.drawingType == kDrawingTypeZMN)
        CDLL_Rawfile::ZbnHeaderInit(&header);
    else
        CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = family.drawingType;
    return raw.ZbnDataCreate(CString(path.c_str()), &header) == 1;
}

// Pages 1 to pages written into the drawing, or with pages kFull as many as
// its data area holds; the number written, -1 when a write fails otherwise.
constexpr int kFull = 0;

int WritePages(const std::string& path, int pages)
{
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeReadWrite | CFile::shareDenyNone))
        return -1;
    const int last = pages == kFull ? 32767 : pages;
    for (int p = 1; p <= last; ++p) {
        CObList page;
        FillPage(page, p);
        CDLL_Rawfile raw(&page);
        CPageInfo info;
        const int ok = raw.OpenedZbnDataWrite(file, nullptr, static_cast<short>(p), &info, 0);
        DeleteAll(page);
        if (!ok)
            return pages == kFull && raw.m_bDataAreaFull ? p - 1 : -1;
    }
    return last;
}

// A drawing folder as a user finds it: not changed within the last second,
// so that reads trust their one look for an interrupted save.
void Settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

// A drawing of n pages (kFull: as many as fit), made once per run.
struct Made {
    std::string path;
    int pages = 0;
};

const Made& Drawing(const Family& family, int pages)
{
    static std::vector<Made> made;
    const std::string path = PathOf(family, pages, "read");
    for (const Made& m : made)
        if (m.path == path)
            return m;
    std::filesystem::remove(path);
    const int written = Create(path, family) ? WritePages(path, pages) : -1;
    if (written <= 0)
        std::abort();
    made.push_back({path, written});
    Settle();
    return made.back();
}

// A copy of that drawing in a folder of its own, for the cases that save.
Made DrawingToSave(const Family& family, int pages)
{
    const Made& read = Drawing(family, pages);
    Made copy{PathOf(family, pages, "rewrite"), read.pages};
    std::filesystem::copy_file(read.path, copy.path, std::filesystem::copy_options::overwrite_existing);
    Settle();
    return copy;
}

std::vector<char> Bytes(const std::string& path)
{
    std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(path)));
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

// Every byte of the file read through one buffer, as a reader that keeps
// nothing does; the sum keeps the reads from being optimised away.
unsigned RawRead(const std::string& path)
{
    static std::vector<char> buffer(1 << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    unsigned sum = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(got) - 1]);
    }
    ::close(fd);
    return sum;
}

// Every page of the drawing into entity lists; false when a page fails.
bool ReadPages(const std::string& path, int pages, std::vector<CObList*>& lists, long long& entities)
{
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeRead | CFile::shareDenyNone))
        return false;
    entities = 0;
    for (int p = 1; p <= pages; ++p) {
        auto* list = new CObList;
        lists.push_back(list);
        CDLL_Rawfile raw(list);
        UINT count = 0;
        if (!raw.OpenedZbnDataRead(file, nullptr, static_cast<short>(p), count, nullptr))
            return false;
        entities += count;
    }
    return true;
}

void FreePages(std::vector<CObList*>& lists)
{
    for (CObList* list : lists) {
        DeleteAll(*list);
        delete list;
    }
    lists.clear();
}

// The time per page of each iteration, in seconds.
benchmark::Counter PerPage(int pages)
{
    return benchmark::Counter(static_cast<double>(pages),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Heap bytes in use, with the allocator's own overhead per block: the
// general heap without the block pool's reserve, plus the pool's blocks in
// use.
long long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd) - KvBlockPool::BytesReserved() +
           KvBlockPool::BytesInUseOnThisThread();
}

void BM_ReadAll(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const Made& drawing = Drawing(family, static_cast<int>(state.range(1)));
    const int pages = drawing.pages;
    const std::string path = drawing.path;
    // What all pages take in memory, measured once outside the timed loop.
    std::vector<CObList*> lists;
    long long entities = 0;
    malloc_trim(0);
    const long long before = HeapInUse();
    if (!ReadPages(path, pages, lists, entities) || entities == 0) {
        state.SkipWithError("a page cannot be read");
        FreePages(lists);
        return;
    }
    const long long perEntity = (HeapInUse() - before) / entities;
    FreePages(lists);
    for (auto _ : state) {
        if (!ReadPages(path, pages, lists, entities))
            state.SkipWithError("a page cannot be read");
        // Freeing the pages is not part of reading them.
        state.PauseTiming();
        FreePages(lists);
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["time/page"] = PerPage(pages);
    state.counters["bytes/entity"] = static_cast<double>(perEntity);
    state.SetLabel(family.name);
}

void BM_ReadAllRaw(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const Made& drawing = Drawing(family, static_cast<int>(state.range(1)));
    const int pages = drawing.pages;
    const std::string path = drawing.path;
    for (auto _ : state)
        benchmark::DoNotOptimize(RawRead(path));
    state.counters["pages"] = pages;
    state.counters["time/page"] = PerPage(pages);
    state.SetLabel(family.name);
}

// Every page written into a new drawing.
void BM_WriteAll(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const int pages = static_cast<int>(state.range(1));
    const std::string path = PathOf(family, pages, "write");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        Create(path, family);
        state.ResumeTiming();
        if (!WritePages(path, pages))
            state.SkipWithError("a page cannot be written");
    }
    state.counters["pages"] = pages;
    state.SetLabel(family.name);
}

// The bytes and syncs of one save without its work: the journal (the old
// bytes of the header and tables the save overwrites, about a header's
// length) written to a file beside the drawing and synced, the folder
// synced, the page's bytes written to the drawing and synced.
class RawSaver {
public:
    RawSaver(const std::string& drawing, const Family& family)
        : m_journalBytes(family.drawingType == kDrawingTypeZMN ? 1900 : 8400),
          m_folder(::open(std::filesystem::path(drawing).parent_path().c_str(), O_RDONLY | O_DIRECTORY)),
          m_journal(::open((drawing + ".rawjournal").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644)),
          m_journalPath(drawing + ".rawjournal")
    {
    }
    ~RawSaver()
    {
        ::close(m_journal);
        ::close(m_folder);
        ::unlink(m_journalPath.c_str());
    }
    bool Save(int drawing, const char* bytes, std::size_t n, off_t at)
    {
        return ::pwrite(m_journal, m_journalBytes.data(), m_journalBytes.size(), 0) > 0 && ::fsync(m_journal) == 0 &&
               ::fsync(m_folder) == 0 && ::pwrite(drawing, bytes, n, at) > 0 && ::fsync(drawing) == 0;
    }

private:
    std::vector<char> m_journalBytes;
    int m_folder;
    int m_journal;
    std::string m_journalPath;
};

// The same bytes written with the same syncs, page by page.
void BM_WriteAllRaw(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const int pages = static_cast<int>(state.range(1));
    const std::vector<char> bytes = Bytes(Drawing(family, pages).path);
    const std::string path = PathOf(family, pages, "raw");
    const std::size_t piece = bytes.size() / static_cast<std::size_t>(pages);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        RawSaver saver(path, family);
        for (int p = 0; p < pages; ++p) {
            const std::size_t from = piece * static_cast<std::size_t>(p);
            const std::size_t n = p + 1 == pages ? bytes.size() - from : piece;
            if (!saver.Save(fd, bytes.data() + from, n, static_cast<off_t>(from)))
                state.SkipWithError("write");
        }
        ::close(fd);
    }
    state.counters["pages"] = pages;
    state.SetLabel(family.name);
}

// One page of a drawing rewritten with other content.
void BM_RewriteOne(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const Made drawing = DrawingToSave(family, static_cast<int>(state.range(1)));
    const int pages = drawing.pages;
    const std::string path = drawing.path;
    CObList a;
    CObList b;
    FillPage(a, 1);
    FillPage(b, 2);
    CFile file;
    file.Open(CString(path.c_str()), CFile::modeReadWrite | CFile::shareDenyNone);
    bool flip = false;
    const short page = static_cast<short>(pages / 2);
    for (auto _ : state) {
        CDLL_Rawfile raw(flip ? &a : &b);
        CPageInfo info;
        if (!raw.OpenedZbnDataWrite(file, nullptr, page, &info, 0))
            state.SkipWithError("the page cannot be written");
        flip = !flip;
    }
    DeleteAll(a);
    DeleteAll(b);
    state.counters["pages"] = pages;
    state.SetLabel(family.name);
}

// What a save may cost: reading that page twice, plus the bytes and syncs
// of a save (RawSaver) for a page of the drawing's mean size, written to a
// scratch file.
void BM_RewriteOneBase(benchmark::State& state)
{
    const Family& family = kFamilies[state.range(0)];
    const Made drawing = DrawingToSave(family, static_cast<int>(state.range(1)));
    const int pages = drawing.pages;
    const std::string path = drawing.path;
    CFile file;
    file.Open(CString(path.c_str()), CFile::modeRead | CFile::shareDenyNone);
    const short page = static_cast<short>(pages / 2);
    const std::vector<char> pageBytes(static_cast<std::size_t>(std::filesystem::file_size(path)) /
                                      static_cast<std::size_t>(pages), 1);
    const std::string scratch = PathOf(family, pages, "rewritebase");
    const int fd = ::open(scratch.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    RawSaver saver(scratch, family);
    for (auto _ : state) {
        for (int twice = 0; twice < 2; ++twice) {
            CObList list;
            CDLL_Rawfile raw(&list);
            UINT count = 0;
            if (!raw.OpenedZbnDataRead(file, nullptr, page, count, nullptr))
                state.SkipWithError("the page cannot be read");
            DeleteAll(list);
        }
        if (!saver.Save(fd, pageBytes.data(), pageBytes.size(), 0))
            state.SkipWithError("write");
    }
    ::close(fd);
    state.counters["pages"] = pages;
    state.SetLabel(family.name);
}

void ReadSizes(benchmark::internal::Benchmark* b)
{
    for (int family = 0; family < 2; ++family)
        for (int pages : {10, 100, 1000, kFull})
            b->Args({family, pages});
}

void WriteSizes(benchmark::internal::Benchmark* b)
{
    for (int family = 0; family < 2; ++family)
        for (int pages : {10, 100})
            b->Args({family, pages});
}

void RewriteSizes(benchmark::internal::Benchmark* b)
{
    for (int family = 0; family < 2; ++family)
        for (int pages : {1000, kFull})
            b->Args({family, pages});
}

}  // namespace

BENCHMARK(BM_ReadAll)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllRaw)->Apply(ReadSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteAll)->Apply(WriteSizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteAllRaw)->Apply(WriteSizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RewriteOne)->Apply(RewriteSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteOneBase)->Apply(RewriteSizes)->Unit(benchmark::kMicrosecond);

// A program folder as an installation leaves it: the installation INI
// naming the product folder, its font and layer-colour INIs, and the layer
// table beside the program. Page writes read them.
void Install()
{
    const std::string program = Folder("program");
    const std::string product = program + "/product/";
    std::filesystem::create_directories(product + "korvane");
    auto write = [](const std::string& path, const std::string& text) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
        ::close(fd);
    };
    // The installation INI lies in the Windows folder, below the program
    // folder the benchmark gives as KORVANE_HOME.
    std::filesystem::create_directories(program + "/windows");
    write(program + "/windows/ZUDodo40.INI", "[SourceDir]\r\nPath=" + product + "\r\n");
    write(product + "korvane/korvane.ini", "[screen]\r\nTextFont=MS Gothic\r\nTextCharSet=128\r\n");
    std::string colours = "[COLOR]\r\n";
    std::string layers;
    for (int i = 0; i < 256; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "RGB%02d=%d\r\n", i, (i * 2654435) & 0xFFFFFF);
        colours += line;
        std::snprintf(line, sizeof line, "[LAYER_%03d]\r\nCOLOR=%d\r\nSTYLE=%d\r\nWIDTH=%d\r\n", i, (i * 40503) & 0xFFFFFF,
                      i % 8, i % 4);
        layers += line;
    }
    write(product + "korvane/layer.ini", colours);
    write(program + "/Layer.ini", layers);
    ::setenv("KORVANE_HOME", program.c_str(), 1);
    ::unsetenv("KORVANE_WINDOWS");
    // An installation is older than a second.
    Settle();
}

int main(int argc, char** argv)
{
    Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
