// The first family's drawing reader: the header and the first pages.
#include "fuzz/FuzzTarget.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"

// Writes the input to disk once and reads it with a new reader for page arguments 0 to 3, freeing
// the record list after each read.
KV_FUZZ_TARGET(kvfile_drawing)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "drawing.zmn");
    for (short page = 0; page <= 3; ++page) {
        CDLL_FileRw rw;
        ZbnHeader header{};
        DataInfo info{};
        DataApl apl{};
        unsigned count = 0;
        // Odd page numbers set the flag and even ones clear it, so pages 1 and 3 are read with it
        // on.
        rw.KeepPartialRecords = page & 1;
        rw.ZbnDataRead(path.c_str(), &header, page, count, &info, &apl);
        FreeRecordList(rw.RecordHead);
    }
    return 0;
}
