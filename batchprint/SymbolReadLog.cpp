#include "batchprint/SymbolReadLog.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/Types.h"

namespace {

// How long a run waits for another run's log write.
constexpr int kLockTries = 200;
constexpr DWORD kLockPause = 25;

} // namespace

void CSymbolReadLog::Decode(const std::string& bytes, std::vector<CSymbolReadError>& entries)
{
    const std::string_view all(bytes);
    for (const std::wstring& line : SplitTextLines(Utf16LeToWide(HasUtf16LeMark(all) ? all.substr(2) : all))) {
        CSymbolReadError e;
        if (!line.empty() && e.FromLogLine(CString(line.c_str())))
            entries.push_back(e);
    }
}

std::string CSymbolReadLog::Encode(const std::vector<CSymbolReadError>& entries)
{
    std::string bytes = "\xFF\xFE";
    for (const CSymbolReadError& e : entries) {
        CString line = e.ToLogLine();
        line += L"\r\n";
        for (char16_t u : WideToUtf16(line.GetString())) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
    }
    return bytes;
}

bool CSymbolReadLog::Read(const CString& path, std::vector<CSymbolReadError>& entries)
{
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path.GetString()), bytes))
        return false;
    Decode(bytes, entries);
    return true;
}

bool CSymbolReadLog::Append(const CString& path, const std::vector<CSymbolReadError>& fresh)
{
    if (fresh.empty())
        return true;
    // The lock is a file of its own: the log itself is replaced by rename,
    // which a lock on it would not survive.
    CString lockPath = path;
    lockPath += L".lock";
    CFile lock;
    bool locked = false;
    for (int i = 0; i < kLockTries && !locked; ++i) {
        locked = lock.Open(lockPath.GetString(),
                           CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive) != 0;
        if (!locked)
            Sleep(kLockPause);
    }
    if (!locked)
        return false;
    std::vector<CSymbolReadError> all;
    Read(path, all);
    all.insert(all.end(), fresh.begin(), fresh.end());
    if (static_cast<int>(all.size()) > kMaxEntries)
        all.erase(all.begin(), all.end() - kMaxEntries);
    const std::string bytes = Encode(all);
    const bool ok = KvWriteFileAtomic(KvNativePath(path.GetString()), bytes.data(), bytes.size());
    // The lock file stays: removing it would let a later run lock a new file
    // while a waiting one holds the old.
    lock.Abort();
    return ok;
}
