// Speed of the full cross-reference build of a drawing (every page read,
// its symbols collected into the page records and the name map), of the
// circuit check and of the wire numbering, each against reading the same
// pages into entity lists and freeing them, in the same run. Cross-reference
// pages hold 40 symbols (coils, contacts, I/O marks with comments) and 60
// wire runs; ladder pages ten rungs between two power lines.
#include "circuit/CircuitCheck.h"
#include "circuit/CircuitCheckDialog.h"
#include "circuit/CrossReferenceModel.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/linetag/WireNumber.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

struct ScratchFolder {
    std::string path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvxrefXXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

ScratchFolder& Folder()
{
    static ScratchFolder folder;
    return folder;
}

CSymbol* Symbol(double x, double y, const wchar_t* code, const CString& name, const wchar_t* comment)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    s->m_AttList.AddTail(new CSymAttText(code, name));
    if (comment != nullptr)
        s->m_AttList.AddTail(new CSymAttText(L"*GC", comment));
    return s;
}

// A "#PDN" drawing at path of the page count; fill gives each page its
// entities and page record.
void WriteDrawing(const CString& path, int pages, const std::function<void(int, CObList&, CPageInfo&)>& fill)
{
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypePDN;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    if (create.ZbnDataCreate(path, &header) != 1)
        std::abort();
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite))
        std::abort();
    for (int page = 1; page <= pages; ++page) {
        CObList list;
        CPageInfo info;
        fill(page, list, info);
        CDLL_Rawfile writer(&list);
        if (writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 0) != 1)
            std::abort();
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();
}

// A "#PDN" drawing of the page count, made once per count.
CString Drawing(int pages)
{
    static std::map<int, CString> made;
    if (auto it = made.find(pages); it != made.end())
        return it->second;
    const CString path = CString((Folder().path + "/xref" + std::to_string(pages) + ".pdn").c_str());
    WriteDrawing(path, pages, [](int page, CObList& list, CPageInfo& info) {
        for (int row = 0; row < 20; ++row) {
            const double y = 2800 - 130.0 * row;
            for (int run = 0; run < 3; ++run) {
                list.AddTail(new CMovePen(CDoublePoint(100 + 600.0 * run, y)));
                list.AddTail(new CLine(CDoublePoint(600 + 600.0 * run, y)));
            }
            CString coil, contact;
            coil.Format(L"K%d", (page * 20 + row) % 5000);
            contact.Format(L"K%d", (page * 20 + row + 7) % 5000);
            list.AddTail(Symbol(1800, y, L"*CS", coil, row % 2 == 0 ? L"pump motor" : nullptr));
            list.AddTail(Symbol(300, y, row % 4 == 0 ? L"*IS" : L"*AS", contact, nullptr));
        }
        info.pageKind = 1;
        info.m_strDeviceCode = L"A";
    });
    made[pages] = path;
    return path;
}

// Library symbols of the ladder drawing: 1 a contact and 2 a coil (a
// terminal 50 either side of the origin), 3 a wire-number mark (one terminal
// at its origin).
void WriteLibrary(const CString& path)
{
    struct Def {
        short number;
        std::vector<double> xs;
    };
    for (const Def& d : {Def{1, {-40, 60}}, Def{2, {-40, 60}}, Def{3, {10}}}) {
        CObList list;
        for (const double x : d.xs) {
            auto* p = new CContPoint;
            p->SetPoint(CDoublePoint(x, 20));
            list.AddTail(p);
        }
        CDLL_Rawfile writer(&list);
        SymHeader info{};
        info.symbolNumber = d.number;
        info.symbolValues[0] = 10;
        info.symbolValues[1] = 20;
        if (writer.SymDataWrite(path, nullptr, d.number, 0, nullptr, nullptr, &info, 0) != 1)
            std::abort();
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
}

CSymbol* LadderSymbol(CObList& page, WORD number, double x, double y, const wchar_t* code, const CString& name)
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_AttList.AddTail(new CSymAttText(code, name));
    page.AddTail(s);
    return s;
}

void ElecLine(CObList& page, double x1, double y1, double x2, double y2, int kind)
{
    auto* l = new CElecLine;
    l->m_ptStart = CDoublePoint(x1, y1);
    l->m_ptEnd = CDoublePoint(x2, y2);
    l->m_nLineKind = kind;
    page.AddTail(l);
}

// A "#PDN" ladder drawing of the page count beside its library LIB.STL,
// made once per count: on each A3 page, power lines at x 500 and 3000
// numbered once per page (Pn, Nn on the first rung) and ten rungs of a
// contact Kn, a wire number and a coil Kn with its comment (coil names and
// wire numbers unique over the drawing).
CString LadderDrawing(int pages)
{
    static std::map<int, CString> made;
    if (auto it = made.find(pages); it != made.end())
        return it->second;
    const std::string folder = Folder().path + "/";
    if (made.empty())
        WriteLibrary(CString((folder + "LIB.STL").c_str()));
    const CString path = CString((folder + "ladder" + std::to_string(pages) + ".pdn").c_str());
    WriteDrawing(path, pages, [](int page, CObList& list, CPageInfo& info) {
        ElecLine(list, 500, 2700, 500, 600, 0);
        ElecLine(list, 3000, 2700, 3000, 600, 0);
        for (int rung = 0; rung < 10; ++rung) {
            const double y = 2570 - 200.0 * rung;
            const int n = page * 10 + rung;
            CString device, wire;
            device.Format(L"K%d", n);
            wire.Format(L"%d", n);
            ElecLine(list, 500, y, 3000, y, 1);
            CString powerP, powerN;
            powerP.Format(L"P%d", page);
            powerN.Format(L"N%d", page);
            if (rung == 0)
                LadderSymbol(list, 3, 700, y, L"*ES", powerP);
            LadderSymbol(list, 1, 1000, y, L"*AS", device);
            LadderSymbol(list, 3, 1500, y, L"*ES", wire);
            CSymbol* coil = LadderSymbol(list, 2, 2500, y, L"*CS", device);
            coil->m_AttList.AddTail(new CSymAttText(L"*GC", L"pump motor"));
            if (rung == 0)
                LadderSymbol(list, 3, 2800, y, L"*ES", powerN);
        }
        info.m_strSymbolLibrary = L"LIB";
        info.pageKind = 0;
        info.paperKind = 3;
        info.gridOriginX = 200;
        info.gridOriginY = 300;
        info.rowCount = 10;
        info.columnCount = 1;
        info.rowPitch = 200;
        info.columnPitch = 3000;
    });
    made[pages] = path;
    return path;
}

void OpenDocument(CLentraxDoc& doc, const CString& path)
{
    doc.m_bAutoDelete = FALSE;
    if (!doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone))
        std::abort();
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(doc.m_File))
        std::abort();
    doc.m_ZbnHeader = raw.m_ZbnHeader;
    doc.m_nDocKind = 1;
}

void BM_BuildManagedTables(benchmark::State& state)
{
    const CString path = Drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CLentraxDoc doc;
        OpenDocument(doc, path);
        CCrossReferenceModel(doc).BuildManagedTables(path, FALSE);
        benchmark::DoNotOptimize(doc.m_RefManagers.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every page read into an entity list and freed.
void ReadPages(const CString& path)
{
    CLentraxDoc doc;
    OpenDocument(doc, path);
    for (int page = 1; page <= doc.m_ZbnHeader.pageCount; ++page) {
        CEntityList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header = doc.m_ZbnHeader;
        UINT count = 0;
        CPageInfo info;
        benchmark::DoNotOptimize(reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), count,
                                                          &info, 0));
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
}

void BM_ReadPages(benchmark::State& state)
{
    const CString path = Drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReadPages(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The wire numbering as the circuit check asks for it, from the benchmark's
// own library folder.
class LadderHost : public CCircuitCheckHost {
public:
    BOOL CollectWires(CLentraxDoc& doc, CWireNumber& wires, int onePerDevice) override
    {
        const CString folder = CString((Folder().path + "/").c_str());
        return wires.CreateLinetag(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, folder, 1, onePerDevice) != 0 ? TRUE
                                                                                                             : FALSE;
    }
};

// The circuit check with every check on but the bilingual comments (the
// drawing's coils carry one language), over the cross references the
// document holds once it is open (built before the timed loop).
void BM_CircuitCheck(benchmark::State& state)
{
    const CString path = LadderDrawing(static_cast<int>(state.range(0)));
    CLentraxDoc doc;
    OpenDocument(doc, path);
    CCrossReferenceModel(doc).BuildManagedTables(path, FALSE);
    CircuitCheckOptions options;
    options.SetAllChecks(1);
    options.flags[CircuitCheckOptions::kNotBilingualCoil] = 0;
    options.flags[CircuitCheckOptions::kDupWireNbEs] = 1;
    if (options.Refusal() != 0) {
        state.SkipWithError("the check refuses its options");
        return;
    }
    LadderHost host;
    std::size_t rows = 0;
    for (auto _ : state) {
        CircuitCheckResult result;
        CCircuitCheckDialog2 window(&doc, &host);
        window.m_Options = options;
        window.RunCheck(host, result);
        if (!result.ran)
            state.SkipWithError("the check did not run");
        rows = result.rows.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The wire numbering of every page (one record per number over the pages,
// a device once per wire), as the wire-number list and file start.
void BM_WireNumbering(benchmark::State& state)
{
    const CString path = LadderDrawing(static_cast<int>(state.range(0)));
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        std::abort();
    const CString folder = CString((Folder().path + "/").c_str());
    std::size_t wiresMade = 0;
    for (auto _ : state) {
        CWireNumber wires;
        if (wires.CreateWireNo(&file, 1, static_cast<int>(state.range(0)), folder, 1, 1) == 0)
            state.SkipWithError("the wires cannot be numbered");
        wiresMade = static_cast<std::size_t>(wires.GetCount());
    }
    state.counters["wires"] = static_cast<double>(wiresMade);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadLadderPages(benchmark::State& state)
{
    const CString path = LadderDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ReadPages(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildManagedTables)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircuitCheck)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WireNumbering)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLadderPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
