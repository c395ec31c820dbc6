// Speed of the full cross-reference build of a drawing (every page read,
// its symbols collected into the page records and the name map), against
// reading the same pages into entity lists and freeing them, in the same
// run. Pages hold 40 symbols (coils, contacts, I/O marks with comments)
// and 60 wire runs.
#include "circuit/CrossReferenceModel.h"
#include "document/LentraxDoc.h"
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
#include <map>
#include <string>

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

// A "#PDN" drawing of the page count, made once per count.
CString Drawing(int pages)
{
    static std::map<int, CString> made;
    if (auto it = made.find(pages); it != made.end())
        return it->second;
    const CString path = CString((Folder().path + "/xref" + std::to_string(pages) + ".pdn").c_str());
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
        CPageInfo info;
        info.pageKind = 1;
        info.m_strDeviceCode = L"A";
        CDLL_Rawfile writer(&list);
        if (writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 0) != 1)
            std::abort();
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();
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

void BM_ReadPages(benchmark::State& state)
{
    const CString path = Drawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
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
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildManagedTables)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
