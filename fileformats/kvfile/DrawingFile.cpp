#include "fileformats/kvfile/DrawingFile.h"

#include "fileformats/kvfile/SaveJournal.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"

#include <algorithm>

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

bool FaultBlocks()
{
    return g_faultBudget >= 0 && g_faultStruck;
}

// The file of the call under way on this thread and what its one look found.
struct Visited {
    const CFile* file = nullptr;
    bool looked = false;
    bool rolledBack = false;
};
thread_local Visited t_visited;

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
    const bool ok = path.IsEmpty() || CSaveJournal::Recover(m_file, path);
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
    try {
        return static_cast<long long>(m_file->GetLength());
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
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
    try {
        if (m_file->Seek(position, CFile::begin) != static_cast<ULONGLONG>(position))
            return 0;
        // A read may come back short before the end; keep asking.
        int done = 0;
        while (done < count) {
            const UINT got = m_file->Read(static_cast<char*>(buffer) + done, static_cast<UINT>(count - done));
            if (got == 0)
                break;
            done += static_cast<int>(got);
        }
        return done;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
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
    try {
        if (m_file->Seek(position, CFile::begin) != static_cast<ULONGLONG>(position)) {
            m_failed = true;
            return false;
        }
        const int allowed = FaultAllows(count);
        if (allowed > 0)
            m_file->Write(buffer, static_cast<UINT>(allowed));
        if (allowed < count) {
            m_failed = true;
            return false;
        }
        return true;
    } catch (CException* e) {
        e->Delete();
        m_failed = true;
        return false;
    }
}

bool CDrawingFile::SetLength(long long length)
{
    if (!IsOpen() || length < 0 || FaultBlocks())
        return false;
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
    CString path(target);
    CString suffix;
    suffix.Format(L".kvtmp%d", static_cast<int>(::getpid()));
    return path + suffix;
}

bool CDrawingFile::CopyWhole(const wchar_t* from, const wchar_t* to)
{
    return ::CopyFile(from, to, FALSE) != FALSE;
}

bool CDrawingFile::ReplaceWith(const wchar_t* from, const wchar_t* to)
{
    return ::MoveFileEx(from, to, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool CDrawingFile::Remove(const wchar_t* path)
{
    if (FaultBlocks())
        return false;
    return ::DeleteFile(path) != FALSE;
}
