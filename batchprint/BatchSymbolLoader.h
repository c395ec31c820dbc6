#pragma once
// The batch printer's side of the symbol, sign-symbol and format caches:
// libraries chosen by the printed drawing's kind, a smaller symbol cache, and
// a symbol read failure that asks Abort, Retry or Ignore and is recorded for
// the symbol-read log while the renderer's log switch is on.

#include "batchprint/SymbolReadError.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "symbols/SymbolCache.h"

#include <functional>
#include <vector>

class CBatchSymbolLoader {
public:
    static constexpr int kMaxSymbols = 255;
    // The error code and the string of the text of a symbol number the
    // library lacks.
    static constexpr int kMissingSymbolCode = 93;
    static constexpr UINT kMissingSymbolText = 61009;

    explicit CBatchSymbolLoader(CSymbolCache& cache);

    // The folders and the kind of the drawing being printed.
    void Configure(int drawingKind, const CString& symbolFolder, const CString& formatFolder,
                   const CString& signSymbolFolder);
    CSymbolCache& Cache() { return m_cache; }

    CString GetSymbolFilePath(const CString& name) const { return m_cache.GetSymbolFilePath(name); }
    CString GetFormatFilePath(const CString& name) const { return m_cache.GetFormatFilePath(name); }
    CString GetSignSymbolFilePath(const CString& name) const { return m_cache.GetSignSymbolFilePath(name); }

    KvCacheEntry FindCachedSymbol(const CString& name, int number) const;
    KvCacheEntry FindCachedSignSymbol(const CString& name, int number) const;
    KvCacheEntry FindCachedFormat(const CString& name) const;

    // Reads the symbol afresh into the cache. A failure without
    // acceptUnread asks the user (unless Ignore was answered before): Abort
    // calls the abort handler, Retry reads again after a short pause,
    // Ignore stops every later prompt of the run.
    KvCacheEntry LoadSymbol(const CString& name, int number, BOOL acceptUnread = FALSE);
    KvCacheEntry LoadSignSymbol(const CString& name, int number, BOOL acceptUnread = FALSE, int readMode = 1);
    std::unique_ptr<CDataContainer> ReadSymbol(const CString& name, int number) const;
    BOOL LoadFormat(const CString& name);

    // Sets bit p of the set for every free index entry p (0..9998) of the
    // library; the set is left alone for a library that cannot be read.
    int GetSymbolPresence(const CString& name, BYTE* bits, int bitBytes) const;

    // ---- the run's state ----
    CString m_strPromptText;      // [MESSAGE] RETRY_SYMBOL_READ_FAILED, "/" made line breaks
    CString m_strAbortText;       // [MESSAGE] ABORT_PRINT
    BOOL m_bIgnoreAll = FALSE;
    BOOL m_bLogSwitch = FALSE;    // set by the renderer around its loads
    CString m_strDrawingPath;     // the drawing being read
    int m_nPage = 0;              // the page being printed
    std::vector<CSymbolReadError> m_errors;  // failures of this run, oldest first
    // Called after Abort was answered and its message shown; it ends the
    // process.
    std::function<void()> m_onAbort;
    // The retry's pause in milliseconds.
    DWORD m_nRetryPause = 300;

    // The prompt with the library path and the number put in.
    CString FormatPrompt(const CString& path, int number) const;

private:
    void RecordFailure(const CString& path, int number);
    CSymbolCache& m_cache;
};
