/*
 * Collects the rows of a comparison log in memory and writes them to disk in one go, with text
 * helpers that keep fields and file names well formed. Create probes the folder with an empty file
 * beside the target, Line adds converted bytes to the buffer, and Commit or Discard ends the log.
 * Create and Line leave the target itself untouched.
 */
#include "exchange/CompareLog.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>

CString KvLogField(const CString& text)
{
    CString field = text;
    field.Replace(L'\t', L' ');
    field.Replace(L'\r', L' ');
    field.Replace(L'\n', L' ');
    return field;
}

CString KvLogLine(const std::vector<CString>& fields)
{
    CString line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i != 0)
            line += L'\t';
        line += KvLogField(fields[i]);
    }
    return line;
}

CString KvLogNamePart(const CString& text)
{
    CString part = text;
    bool onlyDots = !part.IsEmpty();
    // Replaces one character by one, so the length never changes: "a/b:c" becomes "a_b_c".
    for (int i = 0; i < part.GetLength(); ++i) {
        const wchar_t c = part[i];
        if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c) != nullptr)
            part.SetAt(i, L'_');
        if (part[i] != L'.')
            onlyDots = false;
    }
    // ".." turns into "__", while ".a." is kept because the letter clears onlyDots.
    if (onlyDots)
        part = CString(L'_', part.GetLength());
    return part;
}

CString KvPathTitle(const CString& path)
{
    // Without any separator both searches give -1, and Mid(0) takes the whole path.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind(L'.');
    // A leading dot is no extension: ".cfg" stays whole, "plan.v2.dat" gives "plan.v2".
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

namespace {

CString BesidePath(const CString& path)
{
    return path + L".new";
}

}  // namespace

CCompareLogFile::~CCompareLogFile()
{
    if (m_bOpen)
        Discard(FALSE);
}

BOOL CCompareLogFile::Create(const CString& path)
{
    if (m_bOpen)
        Discard(FALSE);
    m_strPath = path;
    m_Bytes.clear();
    // Made now, so that a folder that takes no file is known at once.
    std::FILE* file = std::fopen(KvNativePath(BesidePath(path)).c_str(), "wb");
    if (file == nullptr)
        return FALSE;
    std::fclose(file);
    m_bOpen = TRUE;
    return TRUE;
}

void CCompareLogFile::Line(const CString& text)
{
    if (!m_bOpen)
        return;
    m_Bytes += WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    m_Bytes += "\r\n";
}

BOOL CCompareLogFile::Commit()
{
    if (!m_bOpen)
        return FALSE;
    // Cleared before the write, so the destructor has nothing to discard and a second Commit
    // returns FALSE.
    m_bOpen = FALSE;
    std::error_code ignored;
    std::filesystem::remove(KvNativePath(BesidePath(m_strPath)), ignored);
    return KvWriteFileAtomic(KvNativePath(m_strPath), m_Bytes.data(), m_Bytes.size()) ? TRUE : FALSE;
}

void CCompareLogFile::Discard(BOOL removeTarget)
{
    std::error_code ignored;
    if (m_bOpen)
        std::filesystem::remove(KvNativePath(BesidePath(m_strPath)), ignored);
    if (removeTarget)
        std::filesystem::remove(KvNativePath(m_strPath), ignored);
    m_bOpen = FALSE;
    m_Bytes.clear();
}
