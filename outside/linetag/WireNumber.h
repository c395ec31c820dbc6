#pragma once
// CWireNumber: the wires of a drawing, traced from its pages and numbered
// from the wire-number attributes of its symbols. One object per operation,
// on the caller's stack: after the build call the object itself is the list
// of wire records (CWireRecord*, owned; the destructor frees them).
//
// Every call has two names, the older and the newer, doing the same:
// CreateWireNo / CreateLinetag, WireNoList / LinetagList, WireNoWrite /
// LinetagWrite. README.md gives the tracing and numbering rules, what the
// two flags select, the sort order, the list-page layout and the CSV columns.

#include "outside/linetag/WireRecord.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <utility>
#include <vector>

class CFile;
class CPageInfo;
class CWnd;

class CWireNumber : public CObList {
public:
    CWireNumber() = default;
    ~CWireNumber() override;
    CWireNumber(const CWireNumber&) = delete;
    CWireNumber& operator=(const CWireNumber&) = delete;

    // Traces pages first..last of the open drawing and builds the list
    // (any earlier list is freed first). symbolFolder is the folder of the
    // symbol libraries, with or without its trailing separator.
    // byNumberOverPages 1: one record per wire number over all pages;
    // 0: one per wire number and page. onePerDevice 1: a device reaching a
    // wire at several terminals is listed once on it; 0: once per terminal.
    // text and window are taken for the callers' form; the build shows and
    // sends nothing. Nonzero when the list was built (also when it is empty);
    // 0 for a missing file, a first page below 1 or a drawing whose header
    // cannot be read.
    int CreateWireNo(CFile* file, int firstPage, int lastPage, const wchar_t* symbolFolder, int byNumberOverPages,
                     int onePerDevice, const wchar_t* text = nullptr, CWnd* window = nullptr);
    int CreateLinetag(CFile* file, int firstPage, int lastPage, const wchar_t* symbolFolder, int byNumberOverPages,
                      int onePerDevice, const wchar_t* text = nullptr, CWnd* window = nullptr)
    {
        return CreateWireNo(file, firstPage, lastPage, symbolFolder, byNumberOverPages, onePerDevice, text, window);
    }

    // Sorts the wire records of list in place (the object passes itself):
    // wires without a number first, then by wire number with the digits
    // compared as numbers; records that compare equal keep their order.
    void DataSort(CObList* list);

    // The numbered wires laid out as list pages: one new entity list
    // (CEntityList*) per page appended to pages (the caller deletes the
    // entities and the lists: FreeListPages), pageCount their number.
    // singleDevice: 0 a wire that reaches one device counts 0 markers,
    // 1 counts 2, 2 leaves it out. The page record gives the paper.
    // Nonzero when laid out (also with no page); 0 for a missing list or an
    // unknown handling.
    int WireNoList(CObList* pages, int& pageCount, int singleDevice, const CPageInfo* info);
    int LinetagList(CObList* pages, int& pageCount, int singleDevice, const CPageInfo* info)
    {
        return WireNoList(pages, pageCount, singleDevice, info);
    }
    // Deletes the entity lists of WireNoList with their entities and empties pages.
    static void FreeListPages(CObList& pages);

    // Writes the numbered wires as a CSV file (README.md), beside the target
    // and renamed over it. singleDevice as for WireNoList. Nonzero when the
    // file was written; on failure the target is as it was.
    int WireNoWrite(const wchar_t* path, int singleDevice);
    int LinetagWrite(const wchar_t* path, int singleDevice) { return WireNoWrite(path, singleDevice); }

    // Wire-number markers of a wire under the handling: 2 per wire piece
    // between its devices; -1 when the handling leaves the wire out.
    static int MarkerCount(const CWireRecord& wire, int singleDevice);
    // The wires the list and the file show under the handling (numbered,
    // not left out), in list order, with their marker counts.
    std::vector<std::pair<const CWireRecord*, int>> ListedWires(int singleDevice) const;

    CWireRecord* GetRecord(POSITION& pos) const { return static_cast<CWireRecord*>(GetNext(pos)); }
    // Deletes every record and empties the list.
    void FreeRecords();
};
