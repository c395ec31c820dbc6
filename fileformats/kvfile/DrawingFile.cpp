#include "fileformats/kvfile/DrawingFile.h"

#include "fileformats/kvfile/DrawingWatch.h"
#include "fileformats/kvfile/SaveJournal.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cwchar>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fault tests' limit: bytes that may still reach the disk, -1 for none.
long long g_faultBudget = -1;
bool g_faultStruck = false;

// Takes count bytes from the limit; the bytes that may still be written.
int FaultAllows(int count)
{
    if (g_faultBudget < 0)
        return count;
    if (g_faultStruck)
        return -1;
    if (count <= g_faultBudget) {
        g_faultBudget -= count;
        return count;
    }
    const int allowed = static_cast<int>(g_faultBudget);
    g_faultBudget = 0;
    g_faultStruck = true;
    return allowed;
}

bool g_folderSyncFault = false;

bool FaultBlocks()
{
    return g_faultBudget >= 0 && g_faultStruck;
}

// The file of the call under way on this thread and what its one look found.
struct Visited {
    const CFile* file = nullptr;
    bool looked = false;
    bool rolledBack = false;
    // The file's length on disk as last asked or written in this call; -1
    // when unknown. Every write of the call goes through a CDrawingFile.
    long long length = -1;
    // The file's stamp as looked at in this call, forgotten with the length.
    bool stamped = false;
    bool keepable = false;
    CDrawingFile::Stamp stamp;
    // The change watch, asked once per call.
    bool asked = false;
    CDrawingWatch::State watch = CDrawingWatch::State::None;
};
thread_local Visited t_visited;

// What the looks found while the change watch on the file held open stayed
// quiet; forgotten whenever it is set again.
struct Watched {
    bool noJournal = false;
    bool stamped = false;
    CDrawingFile::Stamp stamp;
};
thread_local Watched t_watched;

// The folder and file looks (stat calls) this thread made.
thread_local long long t_looks = 0;

// Where the watch stands for the file of the call under way.
CDrawingWatch::State WatchOfVisit(const CFile& file, const CString& path)
{
    if (!t_visited.asked) {
        t_visited.asked = true;
        t_visited.watch = CDrawingWatch::Ask(file.KvDescriptor(), path);
        if (t_visited.watch != CDrawingWatch::State::Quiet)
            t_watched = Watched{};
    }
    return t_visited.watch;
}

// Looking for a journal walks the folder, as names match in any case. A new
// entry in a folder (a journal made or renamed there) moves the folder's
// change time on, so a folder found without a journal needs no new look
// while its change time stays the same. Only a folder whose last change lies
// well behind the clock is trusted this way: a change after the look is then
// sure to get a later stamp, however coarse the file system's clock.
constexpr long long kSettledNs = 1000000000LL;

struct NoJournal {
    CString drawing;
    std::string folder;
    timespec stamp{};
};
thread_local NoJournal t_noJournal;

long long Nanoseconds(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool FolderStamp(const std::string& folder, timespec& stamp)
{
    ++t_looks;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    stamp = st.st_mtim;
    return true;
}

// Whether the drawing surely has no journal beside it, looking afresh only
// when its folder changed since the last look found none. A fresh look also
// removes what a save or creation of the drawing cut off before its rename
// left beside it: such a temporary appears as a change of the folder.
bool NoJournalBeside(const CString& drawing)
{
    timespec stamp{};
    if (t_noJournal.drawing == drawing && FolderStamp(t_noJournal.folder, stamp) &&
        Nanoseconds(stamp) == Nanoseconds(t_noJournal.stamp))
        return true;
    t_noJournal = NoJournal{};
    KvRemoveStaleTemporaries(drawing);
    const std::string native = KvNativePath(drawing);
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash == 0 ? 1 : slash);
    const bool stamped = !native.empty() && FolderStamp(folder, stamp);
    if (CDrawingFile::Exists(CSaveJournal::JournalPath(drawing)))
        return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (stamped && Nanoseconds(now) - Nanoseconds(stamp) > kSettledNs)
        t_noJournal = NoJournal{drawing, folder, stamp};
    return true;
}

}  // namespace

void CDrawingFile::SetFaultAfter(long long bytes)
{
    g_faultBudget = bytes < 0 ? -1 : bytes;
    g_faultStruck = false;
}

bool CDrawingFile::FaultStruck()
{
    return g_faultStruck;
}

long long CDrawingFile::LooksTaken()
{
    return t_looks;
}

void CDrawingFile::SetFolderSyncFault(bool fails)
{
    g_folderSyncFault = fails;
}

bool CDrawingFile::SyncFolderOf(const wchar_t* path)
{
    if (g_folderSyncFault)
        return false;
    const std::string native = KvNativePath(path);
    const std::size_t slash = native.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot sync a folder (EINVAL) has nothing to report.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

CDrawingFile::Visit::Visit(CFile& file)
{
    if (t_visited.file)
        return;
    m_outer = true;
    t_visited.file = &file;
}

CDrawingFile::Visit::~Visit()
{
    if (m_outer)
        t_visited = Visited{};
}

CDrawingFile::CDrawingFile() = default;

CDrawingFile::CDrawingFile(CFile& borrowed) : m_file(&borrowed)
{
    if (!RollBackInterrupted())
        m_blocked = true;
}

CDrawingFile::CDrawingFile(CFile& borrowed, Direct) : m_file(&borrowed), m_direct(true) {}

CSaveJournal* CDrawingFile::Held() const
{
    return m_direct ? nullptr : CSaveJournal::ActiveFor(m_file);
}

bool CDrawingFile::RollBackInterrupted()
{
    // Our own save on this file is under way; its journal is not stale.
    if (!m_file || CSaveJournal::ActiveFor(m_file))
        return true;
    const bool visiting = t_visited.file == m_file;
    if (visiting && t_visited.looked)
        return t_visited.rolledBack;
    const CString path = m_file->GetFilePath();
    // A journal has no journal of its own.
    static const CString suffix = CSaveJournal::JournalPath(L"");
    const int tail = path.GetLength() - suffix.GetLength();
    const bool journal = tail > 0 && std::wcscmp(path.GetString() + tail, suffix.GetString()) == 0;
    if (path.IsEmpty() || journal)
        return true;
    // A drawing held open whose folder's watch stayed quiet since a look
    // found no journal has none now.
    const CDrawingWatch::State watch = visiting ? WatchOfVisit(*m_file, path) : CDrawingWatch::State::None;
    bool ok = true;
    if (watch == CDrawingWatch::State::Quiet && t_watched.noJournal) {
        ok = true;
    } else if (NoJournalBeside(path)) {
        if (watch != CDrawingWatch::State::None)
            t_watched.noJournal = true;
    } else {
        ok = CSaveJournal::Recover(m_file, path);
    }
    if (visiting) {
        t_visited.looked = true;
        t_visited.rolledBack = ok;
    }
    return ok;
}

CDrawingFile::~CDrawingFile()
{
    Close();
}

bool CDrawingFile::OpenWith(const wchar_t* path, unsigned flags)
{
    Close();
    if (!path || !*path)
        return false;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, flags | CFile::typeBinary))
        return false;
    m_own = std::move(file);
    m_file = m_own.get();
    m_failed = false;
    m_blocked = !RollBackInterrupted();
    return true;
}

bool CDrawingFile::OpenRead(const wchar_t* path)
{
    return OpenWith(path, CFile::modeRead | CFile::shareDenyNone);
}

bool CDrawingFile::OpenReadWrite(const wchar_t* path)
{
    return OpenWith(path, CFile::modeReadWrite | CFile::shareDenyNone);
}

bool CDrawingFile::Create(const wchar_t* path)
{
    return OpenWith(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
}

bool CDrawingFile::Close()
{
    bool ok = !m_failed;
    if (m_own) {
        try {
            m_own->Close();
        } catch (CException* e) {
            e->Delete();
            ok = false;
        }
        m_own.reset();
    }
    m_file = nullptr;
    m_failed = false;
    m_blocked = false;
    return ok;
}

bool CDrawingFile::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

long long CDrawingFile::Length()
{
    const long long disk = DiskLength();
    if (const CSaveJournal* save = Held(); save && disk >= 0)
        return std::max(disk, save->HeldEnd());
    return disk;
}

long long CDrawingFile::DiskLength()
{
    if (!IsOpen())
        return -1;
    const bool visiting = t_visited.file == m_file;
    if (visiting && t_visited.length >= 0)
        return t_visited.length;
    try {
        const auto length = static_cast<long long>(m_file->GetLength());
        if (visiting)
            t_visited.length = length;
        return length;
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
}

void CDrawingFile::ForgetLength() const
{
    if (t_visited.file == m_file) {
        t_visited.length = -1;
        t_visited.stamped = false;
    }
    // Our own write: the watch sees it only at the next call.
    t_watched.stamped = false;
}

bool CDrawingFile::KeepableStamp(Stamp& stamp)
{
    if (!IsOpen() || m_blocked || Held())
        return false;
    const bool visiting = t_visited.file == m_file;
    if (visiting && t_visited.stamped) {
        stamp = t_visited.stamp;
        return t_visited.keepable;
    }
    // A file held open whose watch stayed quiet since a look found it
    // keepable is as it was then.
    const CDrawingWatch::State watch = !visiting         ? CDrawingWatch::State::None
                                       : t_visited.asked ? t_visited.watch
                                                         : WatchOfVisit(*m_file, m_file->GetFilePath());
    if (watch == CDrawingWatch::State::Quiet && t_watched.stamped) {
        stamp = t_watched.stamp;
        t_visited.stamped = true;
        t_visited.keepable = true;
        t_visited.stamp = stamp;
        t_visited.length = stamp.length;
        return true;
    }
    ++t_looks;
    struct stat st {};
    if (::fstat(m_file->KvDescriptor(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    stamp.length = static_cast<long long>(st.st_size);
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long latest = std::max(stamp.modifiedNs, stamp.changedNs);
    const bool keepable = Nanoseconds(now) - latest > kSettledNs;
    if (visiting) {
        t_visited.stamped = true;
        t_visited.keepable = keepable;
        t_visited.stamp = stamp;
        // The same look gives the length the call goes on with.
        t_visited.length = stamp.length;
    }
    if (keepable && watch != CDrawingWatch::State::None) {
        t_watched.stamped = true;
        t_watched.stamp = stamp;
    }
    return keepable;
}

int CDrawingFile::ReadAt(long long position, void* buffer, int count)
{
    if (m_blocked)
        return 0;
    const int done = ReadDisk(position, buffer, count);
    if (const CSaveJournal* save = Held(); save && position >= 0 && count > 0)
        return save->Overlay(position, buffer, done, count);
    return done;
}

int CDrawingFile::ReadDisk(long long position, void* buffer, int count)
{
    if (!IsOpen() || position < 0 || count <= 0)
        return 0;
    // Reads name their position: one call each, and the file's own position
    // is nobody's business here.
    const int fd = m_file->KvDescriptor();
    int done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + done, static_cast<std::size_t>(count - done),
                                    static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        // A read may come back short before the end; keep asking.
        if (got <= 0)
            break;
        done += static_cast<int>(got);
    }
    return done;
}

bool CDrawingFile::WriteAt(long long position, const void* buffer, int count)
{
    if (CSaveJournal* save = Held()) {
        if (position < 0 || count < 0)
            return false;
        save->Hold(position, buffer, count, true);
        return true;
    }
    return WriteDisk(position, buffer, count);
}

bool CDrawingFile::WriteFresh(long long position, const void* buffer, int count)
{
    if (CSaveJournal* save = Held()) {
        if (position < 0 || count < 0)
            return false;
        save->Hold(position, buffer, count, false);
        return true;
    }
    return WriteDisk(position, buffer, count);
}

bool CDrawingFile::WriteDisk(long long position, const void* buffer, int count)
{
    if (!IsOpen() || position < 0 || count < 0)
        return false;
    ForgetLength();
    // Writes name their position, as reads do: one call each (a file open
    // for reading only refuses it).
    const int allowed = FaultAllows(count);
    const int fd = m_file->KvDescriptor();
    const char* bytes = static_cast<const char*>(buffer);
    int done = 0;
    while (done < allowed) {
        const ssize_t put = ::pwrite(fd, bytes + done, static_cast<std::size_t>(allowed - done),
                                     static_cast<off_t>(position + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            m_failed = true;
            return false;
        }
        done += static_cast<int>(put);
    }
    if (allowed < count) {
        m_failed = true;
        return false;
    }
    return true;
}

bool CDrawingFile::SetLength(long long length)
{
    if (!IsOpen() || length < 0 || FaultBlocks())
        return false;
    ForgetLength();
    try {
        m_file->SetLength(static_cast<ULONGLONG>(length));
        return true;
    } catch (CException* e) {
        e->Delete();
        m_failed = true;
        return false;
    }
}

bool CDrawingFile::Flush()
{
    if (!IsOpen())
        return false;
    if (Held())
        return !m_failed;
    // A fault test stands for a kill, which a sync does not change.
    if (g_faultBudget >= 0)
        return !FaultBlocks() && !m_failed;
    try {
        m_file->Flush();
    } catch (CException* e) {
        e->Delete();
        m_failed = true;
    }
    return !m_failed;
}

bool CDrawingFile::Exists(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString CDrawingFile::TempPathBeside(const wchar_t* target)
{
    // The platform's one name, which its clean-up knows.
    return KvTempPathBeside(target);
}

bool CDrawingFile::CopyWhole(const wchar_t* from, const wchar_t* to)
{
    return ::CopyFile(from, to, FALSE) != FALSE;
}

bool CDrawingFile::ReplaceWith(const wchar_t* from, const wchar_t* to)
{
    return ::MoveFileEx(from, to, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

CDrawingFile::Replaced CDrawingFile::ReplaceWhole(const wchar_t* path, const void* bytes, int count)
{
    const CString temp = TempPathBeside(path);
    CDrawingFile file;
    if (!file.Create(temp))
        return Replaced::NotCreated;
    const bool ok = file.WriteAt(0, bytes, count) && file.Flush();
    const bool closed = file.Close();
    if (ok && closed && ReplaceWith(temp, path))
        return Replaced::Done;
    Remove(temp);
    return Replaced::NotWritten;
}

bool CDrawingFile::Remove(const wchar_t* path)
{
    if (FaultBlocks())
        return false;
    return ::DeleteFile(path) != FALSE;
}
