// The page-file library's symbol, sign-symbol and format libraries, clip
// records, pattern files and templates.
#include "fuzz/FuzzTarget.h"

#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/RefArea.h"
#include "platform/core/files/File.h"

namespace {

// Hands one file to eight read calls, each in a callback with its own reader and list: five take
// the path and the last three share one open file. The helper gives the list to the reader and,
// after the callback, deletes the objects left in it, so none pass between reads. The count is
// shared by reference and not reset, so a read may start with the value an earlier one left.
void ReleaseEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

template <class Read>
void RunPageFileReader(Read read)
{
    CObList list;
    // The reader is given the list's address, so the list is declared first and outlives it.
    CDLL_Rawfile raw(&list);
    read(raw);
    ReleaseEntities(list);
}

}  // namespace

KV_FUZZ_TARGET(streamer_sidefiles)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "library.bin");
    const wchar_t* p = path.c_str();
    UINT count = 0;
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        SymbolHeader header{};
        SymHeader info{};
        raw.SymDataRead(p, &header, 1, count, &info);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        SymbolHeader header{};
        SignSymHeader info{};
        raw.SignSymDataRead(p, &header, 1, count, &info);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        SymbolHeader header{};
        SymHeader info{};
        reference ref{};
        CRefArea area;
        raw.FmtDataRead(p, &header, count, &info, &ref, &area);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        BYTE head[CDLL_Rawfile::kPatternHeadSize];
        raw.PatternRead(p, head, count);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        CPageInfo info;
        raw.ReadTemplate(p, info, count);
    });
    CFile file;
    // A failed open skips only the three reads that need the file object, as those by path are
    // already done.
    if (!file.Open(p, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    // From here the callbacks use the same file object in turn, so each starts at the file
    // position the one before it left.
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        SymHeader info{};
        raw.ClipSymbolSearch(file, L"LIB", 1, &info);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        SymHeader info{};
        reference ref{};
        CRefArea area;
        raw.ClipFormatSearch(file, L"A4", &info, &ref, &area);
    });
    RunPageFileReader([&](CDLL_Rawfile& raw) {
        CString name;
        SymHeader info{};
        raw.ClipSymbolRead(file, 0, name, count, &info);
    });
    return 0;
}
