/*
 * Collects INI changes in a temporary copy and swaps it in for the target at the end. The
 * constructor prepares the copy, Write and WriteInt change it, and Commit moves it over the
 * target. Writes may wait in m_batch, so it is flushed before the copy is read, moved or finally
 * deleted. A failed write sets m_failed, which makes Commit discard the copy; m_done lets Commit
 * work once and tells the destructor whether to clean up.
 */
#include "settings/IniFileUpdate.h"

#include "platform/core/CodePage.h"
#include "platform/core/LastError.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"

#include <string>

namespace {

bool ReadAll(const CString& path, std::string& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    bytes.resize(static_cast<size_t>(file.GetLength()));
    const UINT n = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    bytes.resize(n);
    return true;
}

bool WriteAll(const CString& path, const std::string& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return false;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    return true;
}

}  // namespace

CIniFileUpdate::CIniFileUpdate(const CString& target, bool startEmpty) : m_target(target), m_temp(target + L".tmp")
{
    // A copy left by an earlier run would otherwise lend its values to a file meant to start
    // empty.
    DeleteFile(m_temp);
    if (!startEmpty && GetFileAttributes(m_target) != INVALID_FILE_ATTRIBUTES && !CopyFile(m_target, m_temp, FALSE))
        m_failed = true;
}

CIniFileUpdate::~CIniFileUpdate()
{
    if (!m_done) {
        // Flushed before the delete, since a write still waiting could create the file again
        // afterwards.
        m_batch.Commit();
        DeleteFile(m_temp);
    }
}

// Rewrites the copy from code page 932 to UTF-16, low byte first: U+3042 becomes the bytes 42 30,
// after the mark FF FE. A copy that does not exist yet becomes a file holding just the mark.
BOOL CIniFileUpdate::ConvertToUtf16()
{
    if (!m_batch.Commit())
        return FALSE;
    std::string bytes;
    if (GetFileAttributes(m_temp) != INVALID_FILE_ATTRIBUTES && !ReadAll(m_temp, bytes))
        return FALSE;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return FALSE;  // already UTF-16: the failure lies elsewhere
    const std::u16string units = WideToUtf16(Cp932ToWide(bytes));
    std::string out("\xFF\xFE", 2);
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return WriteAll(m_temp, out) ? TRUE : FALSE;
}

BOOL CIniFileUpdate::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    if (WritePrivateProfileString(section, key, value, m_temp))
        return TRUE;
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION && ConvertToUtf16() &&
        WritePrivateProfileString(section, key, value, m_temp))
        return TRUE;
    m_failed = true;
    return FALSE;
}

BOOL CIniFileUpdate::WriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return Write(section, key, text);
}

BOOL CIniFileUpdate::Commit()
{
    if (m_done)
        return FALSE;
    m_done = true;
    if (!m_batch.Commit())
        m_failed = true;
    // One failed write is enough to give up the whole copy, even if later writes succeeded.
    if (m_failed) {
        DeleteFile(m_temp);
        return FALSE;
    }
    if (GetFileAttributes(m_temp) == INVALID_FILE_ATTRIBUTES) {
        // Nothing was written: the new table is empty, and so is its file.
        return GetFileAttributes(m_target) == INVALID_FILE_ATTRIBUTES || DeleteFile(m_target) ? TRUE : FALSE;
    }
    if (MoveFileEx(m_temp, m_target, MOVEFILE_REPLACE_EXISTING))
        return TRUE;
    DeleteFile(m_temp);
    return FALSE;
}
