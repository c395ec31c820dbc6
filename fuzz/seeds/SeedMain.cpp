// Writes small valid files of every reader into the fuzz corpus folders
// (kv_fuzz_seeds <corpus folder>), made by the program's own writers, so the
// fuzzers start from files that reach past the headers.
#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/PageInfoCoder.h"
#include "outside/streamer/RefArea.h"
#include "outside/streamer/RefAreaCoder.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/MemFile.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Set by main before any seed is made, because Put and the scratch paths are built on it.
fs::path g_root;

// Writes one seed into the target's own folder, creating the folder when needed. A seed of the
// same name is replaced, so the tool can run again over a filled corpus.
void Put(const char* target, const std::string& name, const std::vector<BYTE>& bytes)
{
    fs::create_directories(g_root / target);
    std::ofstream out(g_root / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stream-buffer iterators take the bytes raw, whitespace included. A file that cannot be opened
// gives an empty vector.
std::vector<BYTE> Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a new[] array that includes the terminator: for the three characters used in FillRecords
// it allocates four, while textLength stays 3. The copy gives the record an array of its own, as a
// string literal could never be deleted.
wchar_t* NewText(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

// A record list of the kinds the readers decode most.
struct Records {
    // AppendToList keeps these three in step as records are added. The writers are handed them
    // side by side, so count and tail must agree with the chain that starts at head.
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    // The records go when this object leaves scope, so pointers from Add or head must not outlive
    // it.
    ~Records() { FreeRecordList(head); }
    // The type code and T must describe the same record: NewRecord sees only the code, and
    // static_cast does not check the result. The list keeps the record; the returned pointer is
    // for filling in its fields.
    template <class T>
    T* Add(WORD type)
    {
        auto* r = static_cast<T*>(NewRecord(type));
        r->layer = 1;
        AppendToList(head, tail, count, r);
        return r;
    }
};

// Adds eight records of different kinds, from the pen move at the head to the placed item at the
// tail. Every writer in FirstFamily is given this one list.
void FillRecords(Records& list)
{
    auto* move = list.Add<LineRecord>(kRecPenMove);
    move->x = 10;
    move->y = 20;
    auto* line = list.Add<LineRecord>(kRecLine);
    line->x = 30;
    line->y = 40;
    list.Add<CircleRecord>(kRecCircle)->radius = 5;
    auto* arc = list.Add<ArcRecord>(kRecArc);
    arc->radius = 8;
    arc->sweepAngle = 1.5;
    auto* text = list.Add<TextRecord>(kRecText);
    text->height = 25;
    text->text = NewText(L"制御A");
    text->textLength = 3;
    auto* poly = list.Add<PolylineRecord>(kRecPolyline);
    poly->pointCount = 2;
    // A point takes two doubles, so the array must hold twice pointCount: two points, (1, 2) and
    // (3, 4), fill four. The dimension below follows the same rule.
    poly->points = new double[4]{1, 2, 3, 4};
    auto* dim = list.Add<dimension2>(kRecDimension2);
    dim->kind = 1;
    dim->textHeight = 20;
    dim->pointCount = 2;
    dim->points = new double[4]{0, 0, 100, 0};
    auto* circuit = list.Add<PlacedItemARecord>(kRecPlacedItemA);
    circuit->values[2] = 50;
    circuit->value5 = 3;
    circuit->values2[0] = 1;
}

// Passes one record list to each kvfile writer in turn, then copies the resulting scratch files
// into the corpus. A result of 1 counts as success; otherwise the writer's FileError is printed
// and that seed is left out, while the later blocks still run.
void FirstFamily()
{
    const fs::path scratch = g_root / ".scratch";
    // PageFile writes into this folder too but does not create it, so FirstFamily has to run
    // first.
    fs::create_directories(scratch);
    Records list;
    FillRecords(list);

    // Records alone: three bytes of modes and count, then the records.
    std::vector<BYTE> records = {0, static_cast<BYTE>(list.count), 0};
    {
        std::vector<BYTE> body;
        CRecordWriter writer(body);
        DWORD written = 0;
        writer.DataWriteLoop(list.head, written);
        // The finished seed starts 0, 8, 0, since the list holds eight records, and the encoded
        // records follow directly. The count must fit the single byte it is cast to.
        records.insert(records.end(), body.begin(), body.end());
    }
    Put("kvfile_records", "seed-records", records);

    // A drawing with one page.
    {
        CDLL_FileRw rw;
        ZbnHeader header{};
        rw.ZbnHeaderInit(&header);
        const CString path((scratch / "d.zmn").wstring().c_str());
        DataInfo info{};
        DataApl apl{};
        if (rw.ZbnDataWrite(path, &header, 1, list.count, list.head, list.tail, &info, &apl) == 1)
            Put("kvfile_drawing", "seed-drawing", Slurp(scratch / "d.zmn"));
        else
            std::fprintf(stderr, "drawing: %ls\n", rw.FileError.GetString());
    }
    // Symbol and format files.
    auto symbolHeader = [](const wchar_t* tag) {
        // The offsets must stay in step with the sizes: 30000 bytes lie between indexOffset and
        // fatOffset, and 60000 between fatOffset and dataOffset, which is two for each of the
        // 30000 clusters.
        SymbolHeader h{};
        SetFixed(h.tag, tag);
        h.revision = 3;
        h.indexOffset = 64;
        h.fatOffset = 30064;
        h.dataOffset = 90064;
        h.capacity = 9999;
        h.clusterCount = 30000;
        h.clusterLength = 1024;
        return h;
    };
    {
        CDLL_FileRw rw;
        SymbolHeader header = symbolHeader(L"#SMB");
        const CString path((scratch / "s.smb").wstring().c_str());
        SymHeader info{};
        // The file has to be created before records can be written into it; when creation fails,
        // the && skips the write and the error is reported once.
        if (rw.SymbolDataCreate(path, &header) == 1 &&
            rw.SymDataWrite(path, &header, 1, list.count, list.head, list.tail, &info) == 1) {
            Put("kvfile_sidefiles", "seed-symbols", Slurp(scratch / "s.smb"));
            Put("streamer_sidefiles", "seed-symbols", Slurp(scratch / "s.smb"));
        }
        else
            std::fprintf(stderr, "symbols: %ls\n", rw.FileError.GetString());
    }
    {
        CDLL_FileRw rw;
        SymbolHeader header = symbolHeader(L"#FMT");
        const CString path((scratch / "f.fmt").wstring().c_str());
        SymHeader info{};
        reference ref{};
        if (rw.FmtDataWrite(path, &header, 0, list.count, list.head, list.tail, &info, 0, &ref) == 1) {
            Put("kvfile_sidefiles", "seed-format", Slurp(scratch / "f.fmt"));
            Put("streamer_sidefiles", "seed-format", Slurp(scratch / "f.fmt"));
        }
        else
            std::fprintf(stderr, "format: %ls\n", rw.FileError.GetString());
    }
    {
        CDLL_FileRw rw;
        const CString path((scratch / "c.cir").wstring().c_str());
        DataInfo info{};
        DataApl apl{};
        if (rw.CircuitDataWrite(path, &info, &apl, list.head, list.count) == 1)
            Put("kvfile_sidefiles", "seed-circuit", Slurp(scratch / "c.cir"));
        else
            std::fprintf(stderr, "circuit: %ls\n", rw.FileError.GetString());
    }
    {
        CDLL_FileRw rw;
        const CString path((scratch / "g.fig").wstring().c_str());
        ZukeiHeader header{};
        // Picks the first, second and last records, which are the pen move, the line and the
        // placed item. The 3 passed below must match the number of entries here.
        search selection[] = {{list.head, 1}, {list.head->next, 1}, {list.tail, 1}};
        if (rw.FigDataWrite(path, &header, selection, 3) == 1)
            Put("kvfile_sidefiles", "seed-figure", Slurp(scratch / "g.fig"));
        else
            std::fprintf(stderr, "figure: %ls\n", rw.FileError.GetString());
    }
}

// Fills the list with entities made by new. A CObList holds bare pointers and does not delete
// them, so each caller must hand the list to Release when its writers are done.
void FillEntities(CObList& page)
{
    auto* move = new CMovePen;
    move->m_Point = CDoublePoint(10, 20);
    page.AddTail(move);
    auto* line = new CLine;
    line->m_Point = CDoublePoint(30, 40);
    page.AddTail(line);
    auto* arc = new CArc;
    arc->m_dRadius = 5;
    arc->m_dSweepAngle = 2;
    page.AddTail(arc);
    auto* circle = new CCircle;
    circle->m_dRadius = 7;
    page.AddTail(circle);
    auto* elec = new CElecLine;
    elec->m_ptEnd = CDoublePoint(100, 0);
    page.AddTail(elec);
    auto* text = new CText;
    text->m_Text = L"主回路";
    text->m_dHeight = 25;
    page.AddTail(text);
}

void Release(CObList& list)
{
    // Each pointer leaves the list before its object is deleted, so the list never holds a
    // dangling one. Deleting through CObject relies on its virtual destructor.
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// Makes the streamer seeds: one drawing for each of four layouts, then a pattern, a template, a
// format and three bare records. The file-based ones are written to the scratch folder and read
// back; the bare records are encoded in memory.
void PageFile()
{
    const fs::path scratch = g_root / ".scratch";
    struct Layout {
        const char* name;
        int type;
        void (*init)(ZbnHeaderED*);
    };
    // Each row pairs a drawing type with the header initialiser that belongs to it, and the two
    // must be changed together. The name serves both the scratch file and the seed.
    const Layout layouts[] = {
        {"seed-zmn", kDrawingTypeZMN, CDLL_Rawfile::ZbnHeaderInit},
        {"seed-pdn", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInitPDN},
        {"seed-v70", kDrawingTypeV70, CDLL_Rawfile::ZbnHeaderInitV70},
        {"seed-vx0", kDrawingTypeVX0, CDLL_Rawfile::ZbnHeaderInitVX},
    };
    for (const Layout& layout : layouts) {
        const fs::path native = scratch / layout.name;
        const CString path(native.wstring().c_str());
        ZbnHeaderED header{};
        layout.init(&header);
        CDLL_Rawfile create;
        create.m_nDrawingType = layout.type;
        if (create.ZbnDataCreate(path, &header) != 1) {
            std::fprintf(stderr, "%s: %ls\n", layout.name, create.GetLastErrorString().GetString());
            continue;
        }
        CObList page;
        FillEntities(page);
        CFile file;
        if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone))
            continue;
        CDLL_Rawfile writer(&page);
        ZbnHeaderED copy{};
        UINT none = 0;
        CPageInfo record;
        record.m_strPageName = L"P1";
        // The read fills copy from the file just created, and the write then takes that copy, so
        // the order matters. If the read does not return 1, the write is skipped and ok stays
        // false.
        const bool ok = writer.OpenedZbnDataRead(file, &copy, 0, none, nullptr) == 1 &&
                        writer.OpenedZbnDataWrite(file, &copy, 1, &record, 1) == 1;
        // The file is closed before Slurp opens it by path, so that what was written can be read
        // back in full.
        file.Close();
        // The writer was given the address of this list, so the entities are released only after
        // its last read or write.
        Release(page);
        if (ok)
            Put("streamer_drawing", layout.name, Slurp(native));
        else
            std::fprintf(stderr, "%s: %ls\n", layout.name, writer.GetLastErrorString().GetString());
    }

    // A pattern file and a template of the same entities.
    {
        CObList entities;
        FillEntities(entities);
        CDLL_Rawfile raw(&entities);
        BYTE head[CDLL_Rawfile::kPatternHeadSize] = {};
        const fs::path pattern = scratch / "p.pfw";
        if (raw.PatternWrite(CString(pattern.wstring().c_str()), head) == 1)
            Put("streamer_sidefiles", "seed-pattern", Slurp(pattern));
        else
            std::fprintf(stderr, "pattern: %ls\n", raw.GetLastErrorString().GetString());
        CPageInfo info;
        const fs::path tpl = scratch / "t.tlw";
        if (raw.WriteTemplate(CString(tpl.wstring().c_str()), info) == 1)
            Put("streamer_sidefiles", "seed-template", Slurp(tpl));
        else
            std::fprintf(stderr, "template: %ls\n", raw.GetLastErrorString().GetString());
        // The pattern and the template are both written from this list, hence one release after
        // the second.
        Release(entities);
    }

    // A format of the same entities, as the format printer reads it.
    {
        CObList entities;
        FillEntities(entities);
        CDLL_Rawfile raw(&entities);
        SymHeader info{};
        info.formatByte = 3;
        const fs::path format = scratch / "f.f70";
        if (raw.FmtDataWrite(CString(format.wstring().c_str()), &info, nullptr, nullptr, 7) == 1)
            Put("formout_print", "seed-format70", Slurp(format));
        else
            std::fprintf(stderr, "format70: %ls\n", raw.GetLastErrorString().GetString());
        Release(entities);
    }

    // Our own records, each behind the byte that chooses its reader.
    CObList entities;
    FillEntities(entities);
    {
        CByteWriter w;
        CEntityCoder::WriteEntities(w, entities);
        // The encoder's output holds no selector of its own, so the vector starts with that byte
        // and the encoded data is appended. The next two blocks do the same with 2 and 3.
        std::vector<BYTE> bytes = {1};
        bytes.insert(bytes.end(), w.Data().begin(), w.Data().end());
        Put("trailer_records", "seed-entities", bytes);
    }
    Release(entities);
    {
        CByteWriter w;
        CPageInfo page;
        page.m_strPageName = L"主回路";
        CPageInfoCoder::Write(w, page);
        std::vector<BYTE> bytes = {2};
        bytes.insert(bytes.end(), w.Data().begin(), w.Data().end());
        Put("trailer_records", "seed-pageinfo", bytes);
    }
    {
        CByteWriter w;
        CRefArea area;
        CRefAreaCoder::Write(w, area);
        std::vector<BYTE> bytes = {3};
        bytes.insert(bytes.end(), w.Data().begin(), w.Data().end());
        Put("trailer_records", "seed-refarea", bytes);
    }
}

void Platform()
{
    // Mixes kanji, half-width katakana and ASCII, so the decoder meets two-byte codes as well as
    // single bytes above and below 0x80.
    const std::string japanese = WideToCp932(L"制御盤 ｱｲｳ 第二工場 ABC");
    Put("cp932", "seed-text", std::vector<BYTE>(japanese.begin(), japanese.end()));

    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << CString(L"名前") << static_cast<DWORD>(7) << 2.5 << static_cast<WORD>(3);
        ar << CString(L"plain");
        // An archive buffers what it stores, so it is closed before the memory file's length is
        // taken.
        ar.Close();
    }
    const ULONGLONG length = mem.GetLength();
    // These bytes are the script the archive target reads: 4 % 16 + 1 gives five steps, and 0, 1,
    // 3, 2, 0 select string, DWORD, double, WORD, string. That is the order stored above, so a
    // change to one needs the same change to the other.
    std::vector<BYTE> bytes = {4, 0, 1, 3, 2, 0};
    std::vector<BYTE> body(static_cast<std::size_t>(length));
    // Storing left the file position at the end; without the rewind the read would yield nothing.
    mem.SeekToBegin();
    mem.Read(body.data(), static_cast<UINT>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    Put("archive", "seed-archive", bytes);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_root = argv[1];
    FirstFamily();
    PageFile();
    Platform();
    std::error_code ec;
    // The scratch folder sits inside the corpus folder, so it is removed once the seeds are copied
    // out. With the error code passed, a failed removal does not throw.
    fs::remove_all(g_root / ".scratch", ec);
    return 0;
}
