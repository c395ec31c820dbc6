// The first family's symbol, sign-symbol, format, clip, figure and circuit
// readers; each refuses what is not its own, so every one sees each input.
#include "fuzz/FuzzTarget.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"

namespace {

// Runs one file through seven read calls of the same reader class, each wrapped in its own
// callback. The helper makes a fresh CDLL_FileRw for each callback and frees the record list left
// in RecordHead, so no reader state or records pass from one read to the next. The results of the
// reads are ignored, so a refused file simply leads on to the next reader.
template <class Read>
void RunFirstFamilyReader(Read read)
{
    CDLL_FileRw rw;
    read(rw);
    FreeRecordList(rw.RecordHead);
}

}  // namespace

KV_FUZZ_TARGET(kvfile_sidefiles)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "side.bin");
    const wchar_t* p = path.c_str();
    for (short number = 1; number <= 2; ++number) {
        // The callback captures by reference, which holds because the helper calls it before
        // returning, while p and number are still alive.
        RunFirstFamilyReader([&](CDLL_FileRw& rw) {
            SymbolHeader header{};
            SymHeader info{};
            unsigned count = 0;
            // The last argument is 0 for number 1 and 1 for number 2, so both values are tried.
            rw.SymDataRead(p, &header, number, count, &info, number - 1);
        });
        RunFirstFamilyReader([&](CDLL_FileRw& rw) {
            SymbolHeader header{};
            SignSymHeader info{};
            unsigned count = 0;
            rw.SignSymDataRead(p, &header, number, count, &info, 0);
        });
    }
    RunFirstFamilyReader([&](CDLL_FileRw& rw) {
        SymbolHeader header{};
        SymHeader info{};
        reference ref{};
        unsigned count = 0;
        rw.FmtDataRead(p, &header, 0, count, &info, &ref, 1, 0);
    });
    RunFirstFamilyReader([&](CDLL_FileRw& rw) {
        SymHeader info{};
        reference ref{};
        unsigned count = 0;
        rw.ClipFormatRead(p, L"A4", count, &info, &ref);
    });
    RunFirstFamilyReader([&](CDLL_FileRw& rw) {
        SymHeader info{};
        unsigned count = 0;
        rw.ClipSymbolRead(p, L"LIB", 1, count, &info);
    });
    RunFirstFamilyReader([&](CDLL_FileRw& rw) {
        ZukeiHeader header{};
        rw.FigDataRead(p, &header);
    });
    RunFirstFamilyReader([&](CDLL_FileRw& rw) {
        DataInfo info{};
        DataApl apl{};
        rw.CircuitDataRead(p, &info, &apl);
    });
    return 0;
}
