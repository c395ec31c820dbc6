/*
 * Fetches symbols, sign symbols and formats through a symbol cache that it refers to but does not
 * own. Configure writes the folders and file extensions into that cache. LoadSymbol asks the user
 * what to do about a failure and notes it through RecordFailure in m_errors; the other loads pass
 * straight to the cache. GetSymbolPresence takes only the path from the cache and reads the
 * library file's index itself.
 */
#include "batchprint/BatchSymbolLoader.h"

#include "common/PathNames.h"
#include "batchprint/BatchDrawingFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Time.h"
#include "platform/core/files/File.h"
#include "platform/win/WinApi.h"

#include <vector>

// The cache must outlive this object, and these settings change for everyone who shares it.
CBatchSymbolLoader::CBatchSymbolLoader(CSymbolCache& cache) : m_cache(cache)
{
    m_cache.m_nMaxSymbols = kMaxSymbols;
    m_cache.m_strSignSymbolExt = L"SSG";
}

void CBatchSymbolLoader::Configure(int drawingKind, const CString& symbolFolder, const CString& formatFolder,
                                   const CString& signSymbolFolder)
{
    m_cache.m_strSymbolFolder = symbolFolder;
    m_cache.m_strFormatFolder = formatFolder;
    m_cache.m_strSignSymbolFolder = signSymbolFolder;
    m_cache.m_strFixedSymbolExt = SymbolExtOfDrawingKind(drawingKind);
    m_cache.m_strFixedFormatExt = FormatExtOfDrawingKind(drawingKind);
}

KvCacheEntry CBatchSymbolLoader::FindCachedSymbol(const CString& name, int number) const
{
    return name.IsEmpty() ? nullptr : m_cache.FindCachedSymbol(name, number);
}

KvCacheEntry CBatchSymbolLoader::FindCachedSignSymbol(const CString& name, int number) const
{
    return name.IsEmpty() ? nullptr : m_cache.FindCachedSignSymbol(name, number);
}

KvCacheEntry CBatchSymbolLoader::FindCachedFormat(const CString& name) const
{
    return name.IsEmpty() ? nullptr : m_cache.FindCachedFormat(name);
}

CString CBatchSymbolLoader::FormatPrompt(const CString& path, int number) const
{
    // The text comes from a settings file: its place holders are filled in
    // as text, never handed to a formatter.
    CString text = m_strPromptText;
    // Only the first of each place holder is filled: "%s, %d" with path A and number 7 gives "A,
    // 7". A text without them is shown unchanged.
    const int s = text.Find(L"%s");
    if (s >= 0)
        text = text.Left(s) + path + text.Mid(s + 2);
    const int d = text.Find(L"%d");
    if (d >= 0) {
        CString n;
        n.Format(L"%d", number);
        text = text.Left(d) + n + text.Mid(d + 2);
    }
    return text;
}

KvCacheEntry CBatchSymbolLoader::LoadSymbol(const CString& name, int number, BOOL acceptUnread)
{
    if (name.IsEmpty())
        return nullptr;
    const CString path = m_cache.GetSymbolFilePath(name);
    // Each pass is one attempt. Only Retry comes back here, with no limit on the count; a caller
    // that accepts unread symbols, or an earlier Ignore, leaves without a question.
    for (;;) {
        KvCacheEntry entry = m_cache.LoadSymbol(name, number, acceptUnread ? 1 : 0);
        if (entry)
            return entry;
        if (acceptUnread || m_bIgnoreAll)
            break;
        const int answer = MessageBox(nullptr, FormatPrompt(path, number).GetString(), L"KVPTR",
                                      MB_ABORTRETRYIGNORE | MB_SYSTEMMODAL);
        if (answer == IDABORT) {
            MessageBox(nullptr, m_strAbortText.GetString(), L"KVPTR", MB_OK | MB_SYSTEMMODAL);
            // The failure that stopped the run belongs in the log it writes.
            RecordFailure(path, number);
            if (m_onAbort)
                m_onAbort();
            return nullptr;
        }
        if (answer == IDRETRY) {
            CWinApp* app = AfxGetApp();
            if (app)
                app->BeginWaitCursor();
            Sleep(m_nRetryPause);
            if (app)
                app->EndWaitCursor();
            continue;
        }
        // Ignore covers later symbols too: they fail without a prompt but are still recorded while
        // the log switch is on. An answer of 0, from a box that could not be shown, also ends
        // here.
        m_bIgnoreAll = TRUE;
        break;
    }
    RecordFailure(path, number);
    return nullptr;
}

void CBatchSymbolLoader::RecordFailure(const CString& path, int number)
{
    if (!m_bLogSwitch)
        return;
    CSymbolReadError e;
    e.m_strDrawingFile = GetFileNameOfPath(m_strDrawingPath);
    e.m_strSymbolFile = GetFileNameOfPath(path);
    e.m_nSymbolNumber = number;
    e.m_nPage = m_nPage;
    e.m_strTime = CTime::GetCurrentTime().Format(L"%Y/%m/%d %H:%M:%S");
    // The code is that of the cache's last read, so this must run before another symbol is read.
    const int code = m_cache.GetLastReadErrorCode();
    // A number the library does not hold is no error of the file.
    if (code != CDLL_Rawfile::kErrNone && code != CDLL_Rawfile::kErrNoPage) {
        e.m_strErrorText = m_cache.GetLastReadErrorText();
        e.m_nErrorCode = code;
    } else {
        e.m_strErrorText.LoadString(kMissingSymbolText);
        e.m_nErrorCode = kMissingSymbolCode;
    }
    m_errors.push_back(e);
}

// No prompt and no log entry here: a failure shows only in the returned entry.
KvCacheEntry CBatchSymbolLoader::LoadSignSymbol(const CString& name, int number, BOOL acceptUnread, int readMode)
{
    return m_cache.LoadSignSymbol(name, number, acceptUnread ? 1 : 0, readMode);
}

std::unique_ptr<CDataContainer> CBatchSymbolLoader::ReadSymbol(const CString& name, int number) const
{
    return m_cache.ReadSymbol(name, number);
}

BOOL CBatchSymbolLoader::LoadFormat(const CString& name) { return m_cache.LoadFormat(name) ? TRUE : FALSE; }

// Sets a bit for each index entry whose first byte is 0 and clears none, so the caller passes a
// zeroed array. The answer is 0 on every path.
int CBatchSymbolLoader::GetSymbolPresence(const CString& name, BYTE* bits, int bitBytes) const
{
    constexpr int kEntries = 10000;
    constexpr int kEntrySize = 3;
    const CString path = m_cache.GetSymbolFilePath(name);
    CFile file;
    if (path.IsEmpty() || !file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    BYTE head[64] = {};
    std::vector<BYTE> index(kEntries * kEntrySize);
    bool ok = file.Read(head, sizeof head) == sizeof head;
    if (ok) {
        // The offset is little-endian: bytes 40 00 01 00 (hex) give 65600. Widening before the
        // shift keeps a high last byte from turning negative.
        const ULONGLONG offset = static_cast<ULONGLONG>(head[12]) | (static_cast<ULONGLONG>(head[13]) << 8) |
                                 (static_cast<ULONGLONG>(head[14]) << 16) | (static_cast<ULONGLONG>(head[15]) << 24);
        ok = offset + index.size() <= file.GetLength();
        if (ok) {
            file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
            ok = file.Read(index.data(), static_cast<UINT>(index.size())) == index.size();
        }
    }
    file.Abort();
    if (!ok)
        return 0;
    // The last entry, 9999, is left out. Entry 10 is read at index byte 30 and sets bit 2 of
    // bits[1]. The full range needs 1250 bytes; a smaller bitBytes stops the loop early.
    for (int p = 0; p < kEntries - 1 && p / 8 < bitBytes; ++p)
        if (index[static_cast<size_t>(p) * kEntrySize] == 0)
            bits[p / 8] |= static_cast<BYTE>(1u << (p % 8));
    return 0;
}
