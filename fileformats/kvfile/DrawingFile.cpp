#include "fileformats/kvfile/DrawingFile.h"

#include "platform/core/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string NativePath(const wchar_t* path)
{
    std::wstring text = path ? path : L"";
    for (wchar_t& c : text) {
        if (c == L'\\')
            c = L'/';
    }
    return WideToUtf8(text);
}

}  // namespace

CDrawingFile::~CDrawingFile()
{
    Close();
}

bool CDrawingFile::OpenMode(const wchar_t* path, const char* mode)
{
    Close();
    if (!path || !*path)
        return false;
    m_file = std::fopen(NativePath(path).c_str(), mode);
    if (!m_file)
        return false;
    m_path = path;
    m_failed = false;
    return true;
}

bool CDrawingFile::OpenRead(const wchar_t* path)
{
    return OpenMode(path, "rb");
}

bool CDrawingFile::OpenReadWrite(const wchar_t* path)
{
    return OpenMode(path, "r+b");
}

bool CDrawingFile::Create(const wchar_t* path)
{
    return OpenMode(path, "w+b");
}

bool CDrawingFile::Close()
{
    if (!m_file)
        return true;
    const bool ok = std::fclose(m_file) == 0 && !m_failed;
    m_file = nullptr;
    m_path.Empty();
    return ok;
}

long long CDrawingFile::Length()
{
    if (!m_file || std::fseek(m_file, 0, SEEK_END) != 0)
        return -1;
    const long position = std::ftell(m_file);
    return position < 0 ? -1 : position;
}

int CDrawingFile::ReadAt(long long position, void* buffer, int count)
{
    if (!m_file || position < 0 || count <= 0)
        return 0;
    if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(count), m_file));
}

bool CDrawingFile::WriteAt(long long position, const void* buffer, int count)
{
    if (!m_file || position < 0 || count < 0)
        return false;
    if (std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0) {
        m_failed = true;
        return false;
    }
    if (count == 0)
        return true;
    const bool ok = std::fwrite(buffer, 1, static_cast<std::size_t>(count), m_file) == static_cast<std::size_t>(count);
    if (!ok)
        m_failed = true;
    return ok;
}

bool CDrawingFile::Flush()
{
    if (!m_file)
        return false;
    if (std::fflush(m_file) != 0)
        m_failed = true;
    return !m_failed;
}

bool CDrawingFile::Exists(const wchar_t* path)
{
    struct stat info {};
    return path && *path && ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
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
    CDrawingFile source;
    CDrawingFile target;
    if (!source.OpenRead(from) || !target.Create(to))
        return false;
    std::vector<char> buffer(65536);
    long long position = 0;
    bool ok = true;
    for (;;) {
        const int got = source.ReadAt(position, buffer.data(), static_cast<int>(buffer.size()));
        if (got <= 0)
            break;
        if (!target.WriteAt(position, buffer.data(), got)) {
            ok = false;
            break;
        }
        position += got;
    }
    ok = ok && position == source.Length();
    ok = target.Close() && ok;
    if (!ok)
        Remove(to);
    return ok;
}

bool CDrawingFile::ReplaceWith(const wchar_t* from, const wchar_t* to)
{
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool CDrawingFile::Remove(const wchar_t* path)
{
    return std::remove(NativePath(path).c_str()) == 0;
}
