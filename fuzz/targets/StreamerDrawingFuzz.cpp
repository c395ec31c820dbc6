// The page-file library's drawing read of every layout: the header, the FAT,
// the first pages and the deleted-page recovery from chain starts.
#include "fuzz/FuzzTarget.h"

#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"

namespace {

// Reads the input as a drawing in three stages over one open file: the header and FAT, then up to
// three pages, then page information from clusters 0 to 3. A refused header ends the run. Each
// page gets its own list and reader, and the objects in the list are deleted before the next page.
void Release(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

}  // namespace

KV_FUZZ_TARGET(streamer_drawing)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "drawing.bin");
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return 0;
    ZbnHeaderED header{};
    UINT count = 0;
    {
        CDLL_Rawfile head;
        if (!head.OpenedZbnDataRead(file, &header, 0, count, nullptr))
            return 0;
        (void)head.GetOpendFat(file);
    }
    // A page count of 2 gives pages 1 and 2; a count of zero or less gives none, as the loop
    // starts at 1.
    const short last = header.pageCount < 3 ? header.pageCount : 3;
    for (short page = 1; page <= last; ++page) {
        CObList list;
        CDLL_Rawfile reader(&list);
        CPageInfo info;
        ZbnHeaderED copy{};
        reader.OpenedZbnDataRead(file, &copy, page, count, &info);
        Release(list);
    }
    CDLL_Rawfile recovery;
    for (long cluster = 0; cluster < 4; ++cluster) {
        CPageInfo info;
        recovery.GetPageInfoFromStartFat(file, cluster, info);
    }
    return 0;
}
