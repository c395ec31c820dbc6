#pragma once
// The symbol bar's direct reads of a library file: the 64-byte header, the
// index of 10000 three-byte entries and each symbol's name field, without
// the symbols' drawings; and deleting a symbol by freeing its index entry.
// The name field's encoding follows the library's tag.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>
#include <map>
#include <vector>

class CFile;
class CObList;
class CSymParts;
class CSymPartsKubun;

// Names keyed by symbol number minus 1.
using KvSymbolNameMap = std::map<WORD, CString>;
// A display range of symbol numbers, both ends included.
struct KvSymbolRange {
    WORD first = 0;
    WORD last = 0;
};

class CSymbolLibraryIndex {
public:
    static constexpr int kHeaderSize = 64;
    static constexpr int kEntries = 10000;
    static constexpr int kIndexSize = 3 * kEntries;
    static constexpr int kHighestNumber = 9999;

    // Where and how a library of that tag keeps a symbol's name.
    struct NameField {
        int offset = 54;
        int bytes = 40;
        bool wide = false;  // UTF-16LE, else Shift-JIS
    };
    static NameField NameFieldOf(const char tag[4], bool sign);

    // Reads the header and the index from the open file; false on a short
    // read (nothing more can be listed).
    bool Read(CFile& file, bool sign);

    // 1 when the symbol exists (entry n - 1 starts with 0).
    bool Exists(int number) const;
    // The name of an existing symbol; false when the read falls short.
    bool ReadName(CFile& file, int number, CString& name) const;

    char m_Tag[4] = {};
    DWORD m_IndexPos = 0;
    DWORD m_RecordArea = 0;
    DWORD m_RecordSize = 0;
    NameField m_Name;
    std::vector<BYTE> m_Index;
};

// Every symbol's name (or those within the ranges, then in full width) of
// the library at path; false when the file cannot be opened.
bool ReadLibrarySymbolNames(const CString& path, bool signLibrary, KvSymbolNameMap& names,
                            const std::vector<KvSymbolRange>* ranges);
// The full-width names of the symbols that parts refer to: which 0 both
// numbers, 1 the first, 2 the second; only part when given, else only
// classification's parts when given, else every part of classifications
// (CSymPartsKubun*). False, with no names, for a library open as a
// sign-symbol document (parts name no sign symbols) and when the file
// cannot be opened.
bool ReadPartSymbolNames(const CString& path, bool signDocument, KvSymbolNameMap& names, int which,
                         const CSymPartsKubun* classification, const CSymParts* part,
                         const CObList* classifications);
// Frees the symbol's index entry (after asking, when ask is set); removed
// is called once the index was written. The symbol's record stays.
bool DeleteLibrarySymbol(const CString& path, int number, BOOL ask, const std::function<void()>& removed);
