/*
 * Builds the program-wide format list from one folder. The collector takes the busy flag, empties
 * the list, gathers titles for each extension, then opens each file and adds an entry for those
 * whose head is accepted. Readers use the same take and release pair around their own walk of the
 * list, so entries must not be touched without the flag.
 */
#include "app/FormatList.h"

#include "fileformats/kvfile/SymHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "symbols/SymbolCache.h"
#include "uitools/CollectFile.h"

#include <utility>
#include <vector>

CObList g_formatList;
std::atomic<int> g_bFormatListBusy{0};

namespace {

// Format heads are 96 bytes for the first layout and 1024 for the later
// ones; the decoder needs the whole head, so that much is read.
constexpr UINT kFormatHeadRead = 1024;
constexpr UINT kFormatHeadMinimum = 96;

}  // namespace

// exchange hands back the old value, so only the caller that turned 0 into 1 gets true. A failed
// try leaves the flag at 1, as it was.
bool KvTakeFormatList() { return g_bFormatListBusy.exchange(1) == 0; }

// The store is unconditional: only the party whose take succeeded may call this, or a second one
// gets in while the first still works.
void KvReleaseFormatList() { g_bFormatListBusy.store(0); }

void ClearFormatList()
{
    POSITION pos = g_formatList.GetHeadPosition();
    // GetNext moves pos on before the entry is deleted; RemoveAll then drops the nodes, which hold
    // only raw pointers.
    while (pos != nullptr)
        delete static_cast<CFormatTable*>(g_formatList.GetNext(pos));
    g_formatList.RemoveAll();
}

int KvListedFormatCode(int formatType, int drawingType)
{
    if (drawingType != 5)
        return formatType;
    // With drawing type 5, format type 8 is listed as 2, and so is type 1: the listed code alone
    // does not lead back to the header's type.
    return formatType >= 6 ? formatType - 6 : formatType + 1;
}

UINT CollectFormatFilesThread(const CString& folderArgument)
{
    if (!KvTakeFormatList())
        return 0;
    const CString folder = folderArgument;
    ClearFormatList();

    // The FTW formats, then the FTL formats that new format files are
    // written as; a title listed under FTW is not listed again.
    std::vector<std::pair<CString, const wchar_t*>> titles;
    for (const wchar_t* ext : CSymbolCache::kListedFormatExts) {
        CCollectFile collector;
        collector.Collect(folder, ext, 0, 0);
        for (POSITION pos = collector.GetHeadPosition(); pos != nullptr;) {
            const CString title = collector.GetNext(pos);
            bool listed = false;
            // The compare ignores case and the first extension wins, so a title keeps the path of
            // the extension it was first found under.
            for (const auto& seen : titles)
                listed = listed || seen.first.CompareNoCase(title) == 0;
            if (!listed)
                titles.emplace_back(title, ext);
        }
    }

    for (const auto& [title, ext] : titles) {
        if (title.IsEmpty())
            continue;
        CString path;
        path.Format(L"%s\\%s.%s", folder.GetString(), title.GetString(), ext);
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
            continue;
        BYTE head[kFormatHeadRead] = {};
        UINT got = 0;
        try {
            got = file.Read(head, kFormatHeadRead);
        } catch (...) {
            got = 0;
        }
        file.Close();
        // A short file is accepted from 96 bytes on; the rest of the zeroed buffer stays 0.
        if (got < kFormatHeadMinimum)
            continue;
        CDLL_Rawfile library;
        int drawingType = 0;
        // This call also fills drawingType, which the listed code below depends on.
        if (CDLL_Rawfile::IsKorvaneData(head, static_cast<int>(got), &drawingType) != 3)
            continue;
        SymHeader info{};
        if (!library.FmtInfoSet(head, static_cast<int>(got), &info))
            continue;
        auto* entry = new CFormatTable;
        entry->code = KvListedFormatCode(static_cast<short>(info.formatByte), drawingType);
        entry->title = info.symbolText;
        entry->file = title;
        entry->path = path;
        g_formatList.AddTail(entry);
    }
    KvReleaseFormatList();
    return 1;
}
