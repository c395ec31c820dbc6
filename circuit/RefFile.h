#pragma once
// The REF side file: the cross-reference records of every page saved beside
// the drawing (extension "ref"), so that opening the drawing need not read
// every page. The file is the archive of each page record's entries in page
// order (a 32-bit count, then the entries), closed by a 16-bit sum of every
// byte before it.
//
// A check compares the stored sum with the bytes before it and cuts the sum
// off the file, so the reader takes the records alone. A REF file is taken
// only when it was written after the drawing (raw file times; the same time
// counts as stale).

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <vector>

class CLentraxDoc;

// The file's bytes for the records (CRefManager) of the list, trailer included.
std::vector<BYTE> FormatRefFile(const CObList& managers);
// The 16-bit sum of the bytes, each 0..255, wrapping.
WORD RefFileSum(const BYTE* data, size_t size);
// Whether the bytes hold a good trailer over at least one nonzero byte.
bool IsRefFileImageValid(const BYTE* data, size_t size);
// Loads the entries of each record of the list, in order, from the data
// (trailer left out). Blocks after the last record are ignored. FALSE on
// short or malformed data; the records then hold what was read so far.
BOOL ParseRefFile(const BYTE* data, size_t size, CObList& managers);

class CRefFile {
public:
    explicit CRefFile(CLentraxDoc& doc) : m_doc(doc) {}

    // Writes the REF file of the drawing at path (beside, then renamed over).
    // TRUE also when the REFERENCE settings switch writing off.
    BOOL Write(const CString& path);
    // Whether the REF file may be loaded. Once its time passes, its trailer
    // is cut off the file, valid or not.
    BOOL Check(const CString& path);
    // Fills the entries of the document's page records from the REF file,
    // its trailer already cut off by Check.
    BOOL Read(const CString& path);
    // The page cache, page records and page titles from the drawing file,
    // the entries from the REF file, then the name map. On failure the
    // records and the cache are dropped.
    BOOL Load(const CString& path);
    // Deletes the REF file when it exists.
    void Delete(const CString& path);
    // The page-information cache alone.
    void LoadPageInfoCache();

    // The name-map key of a loaded entry of a page.
    static CString LoadedKey(CLentraxDoc& doc, const class CReference& entry, const struct CPageInfo& info);

private:
    void BuildPageRecords(BOOL withRecords);
    CLentraxDoc& m_doc;
};
