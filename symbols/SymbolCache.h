#pragma once
// The application's caches of library symbols (sign symbols among them) and
// of formats, with the rules that turn a bare library name into a path.
//
// Entries are shared: whoever holds a KvCacheEntry (the symbol bar, a cell,
// the rubber band, a paint in progress) keeps the container alive after the
// cache replaced, evicted or removed it. The cache only drops its own
// reference.

#include "document/DataContainer.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "symbols/SymbolLibraryIndex.h"

#include <list>
#include <memory>
#include <unordered_map>

class CFile;
class CObList;

using KvCacheEntry = std::shared_ptr<CDataContainer>;

// What the caches ask of the program around them; the defaults answer "no
// active document, no preview, no clip".
class CSymbolCacheHost {
public:
    virtual ~CSymbolCacheHost();
    // The path of the active document's file; empty when there is none.
    virtual CString ActiveDocumentPath();
    // The open file of the active document when that document is a clip
    // file, else null.
    virtual CFile* ActiveClipFile();
    // True when the page preview window is open; path is its drawing.
    virtual bool PreviewDrawingPath(CString& path);
};

class CSymbolCache {
public:
    // The symbol cache never holds more than this after a load.
    static constexpr int kMaxSymbols = 1023;
    // The limit in force (the batch printer keeps fewer).
    int m_nMaxSymbols = kMaxSymbols;

    explicit CSymbolCache(CSymbolCacheHost* host = nullptr);
    ~CSymbolCache();
    CSymbolCache(const CSymbolCache&) = delete;
    CSymbolCache& operator=(const CSymbolCache&) = delete;

    void SetHost(CSymbolCacheHost* host);

    // ---- Folders and paths ----
    CString m_strSymbolFolder;
    CString m_strFormatFolder;
    CString m_strSignSymbolFolder;
    // Set from the extension of the drawing opened last.
    CString m_strDefaultSymbolExt;
    // When set, the library extensions for bare names whatever document is
    // active (the batch printer chooses them by the printed drawing's kind).
    CString m_strFixedSymbolExt;
    CString m_strFixedFormatExt;
    CString m_strSignSymbolExt = L"SSW";
    void SetDefaultSymbolExtFromDrawing(const CString& drawingPath);

    CString GetSymbolFilePath(const CString& name, const CString& extension = CString()) const;
    CString GetFormatFilePath(const CString& name, const CString& extension = CString()) const;
    // The extensions of the format files the program's format list shows,
    // in its order. A bare format name whose file the drawing's extension
    // does not give is read from the file of that name under the other.
    static constexpr const wchar_t* kListedFormatExts[2] = {L"FTW", L"FTL"};
    // The format file of a bare name for a page of the given drawing: the
    // extension of the drawing's own family (or the fixed one), whichever
    // document is active.
    CString GetFormatFilePathForDrawing(const CString& name, const CString& drawingPath) const;
    CString GetSignSymbolFilePath(const CString& name) const;
    // "SSG" or "SSW", in any case.
    static bool IsSignSymbolName(const CString& name);

    // ---- Lookups (null: not cached) ----
    KvCacheEntry FindCachedSymbol(const CString& name, int number) const;
    KvCacheEntry FindCachedSignSymbol(const CString& name, int number) const;
    KvCacheEntry FindCachedFormat(const CString& name) const;
    // The file-format code the page-file library reported when the library's
    // first cached symbol (or the format) was read; 0 when none is cached.
    int GetCachedLibraryFormatCode(const CString& libraryName) const;
    int GetCachedFormatCode(const CString& formatName) const;
    // The serial of the cached format in that container, 0 when the cache
    // holds none there; a serial is never given twice.
    unsigned long long GetCachedFormatSerial(const CDataContainer* format) const;
    // The cached format of that serial, null once it left the cache.
    KvCacheEntry FindCachedFormatBySerial(unsigned long long serial) const;

    // ---- Loads into the cache (null on failure) ----
    KvCacheEntry LoadSymbol(const CString& name, int number, int createIfMissing = 0, int readOption = 1,
                            int noCache = 0);
    KvCacheEntry LoadSignSymbol(const CString& name, int number, int createIfMissing = 0, int readOption = 1);
    KvCacheEntry LoadSymbolFromFile(CFile& file, const CString& name, int number, int createIfMissing);
    // 1 on success or for an empty name.
    int LoadFormat(const CString& name);

    // ---- Reads for the caller alone ----
    std::unique_ptr<CDataContainer> ReadSymbol(const CString& name, int number) const;
    std::unique_ptr<CDataContainer> ReadFormat(const CString& name) const;
    // The format's entities appended to list; an empty name gives 1.
    int ReadFormatEntities(const CString& name, CObList& list) const;

    // ---- Removal (1 when an entry went) ----
    int RemoveCachedSymbol(const CString& name, int number);
    int RemoveCachedSignSymbol(const CString& name, int number);
    int RemoveCachedFormat(const CString& name);
    // Every symbol of the library; how many went.
    int RemoveCachedLibrary(const CString& name);
    void Clear();
    // Symbols only; cached formats stay.
    void ClearSymbols();

    // ---- The symbol bar's direct library reads ----
    // Names of the library's symbols (sign library: a sign-symbol
    // document's name), keyed by number - 1; false when it cannot be read.
    bool ReadLibrarySymbolNames(const CString& name, bool signDocument, KvSymbolNameMap& names,
                                const std::vector<KvSymbolRange>* ranges) const;
    // Frees the symbol's index entry in its library and drops its cached
    // copy once the index was written.
    bool DeleteLibrarySymbol(const CString& path, int number, BOOL ask);

    // The page-file library's error of the last failed symbol read (code 0
    // and an empty text after a success).
    int GetLastReadErrorCode() const { return m_nLastReadError; }
    CString GetLastReadErrorText() const { return m_strLastReadError; }

    int GetSymbolCount() const { return static_cast<int>(m_Symbols.size()); }
    // Every cached symbol, then every cached format (format true).
    template <typename Visit>
    void ForEachCached(Visit visit) const
    {
        for (const KvCacheEntry& e : m_Symbols)
            visit(*e, false);
        for (const CachedFormat& f : m_Formats)
            visit(*f.entry, true);
    }
    int GetFormatCount() const { return static_cast<int>(m_Formats.size()); }

    // The symbol header's defaults before each symbol read.
    static void PrepareSymHeader(SymHeader& header);
    // A sign symbol's header carried onto the symbol header.
    static void MapSignHeader(const SignSymHeader& sign, SymHeader& header);

private:
    CString LibraryExtFor(const CString& name, bool format) const;
    using SymbolPlace = std::list<KvCacheEntry>::iterator;
    KvCacheEntry FindByPath(const CString& path, int number) const;
    // The place of the cached symbol in m_Symbols, or its end.
    SymbolPlace PlaceOf(const CString& path, int number) const;
    void RemoveByPath(const CString& path, int number);
    void Erase(SymbolPlace place);
    void Append(const KvCacheEntry& entry);
    // A symbol that is no sign symbol: read from the open library file when
    // one is given, else from the active clip document or the name's library.
    KvCacheEntry LoadPlainSymbol(CFile* opened, const CString& name, int number, int createIfMissing,
                                 int readOption, int noCache);
    static void MarkSymbolPage(CDataContainer& c, const CString& name);

    CSymbolCacheHost* m_pHost;
    int m_nLastReadError = 0;
    CString m_strLastReadError;
    mutable std::list<KvCacheEntry> m_Symbols;  // head = oldest load
    // The places of m_Symbols by symbol number: the bar asks for each of
    // hundreds of cells, and a walk of the whole list per question grew with
    // the square of the symbols shown.
    std::unordered_multimap<int, SymbolPlace> m_SymbolsByNumber;
    // A format with the number it entered the cache under: windows keep the
    // number and ask for the format again, so one dropped is never reached.
    struct CachedFormat {
        KvCacheEntry entry;
        unsigned long long serial;
        CString standsFor;  // the name's own path when another listed file was read
    };
    std::list<CachedFormat> m_Formats;
    unsigned long long m_nLastFormatSerial = 0;
};
