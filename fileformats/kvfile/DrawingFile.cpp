#include "fileformats/kvfile/DrawingFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"

#include <unistd.h>

CDrawingFile::CDrawingFile() = default;

CDrawingFile::CDrawingFile(CFile& borrowed) : m_file(&borrowed) {}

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
    return ok;
}

bool CDrawingFile::IsOpen() const
{
    return m_file && m_file->IsOpen();
}

long long CDrawingFile::Length()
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
    if (!IsOpen() || position < 0 || count < 0)
        return false;
    try {
        if (m_file->Seek(position, CFile::begin) != static_cast<ULONGLONG>(position)) {
            m_failed = true;
            return false;
        }
        if (count > 0)
            m_file->Write(buffer, static_cast<UINT>(count));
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
    return ::DeleteFile(path) != FALSE;
}
