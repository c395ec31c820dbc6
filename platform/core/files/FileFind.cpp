/*
 * Walks the entries matching a pattern with one entry of look-ahead. FindFile stores the first
 * match in m_next; each FindNextFile moves m_next into m_found and fetches the one after it, so
 * its answer tells whether another entry remains. The getters read m_found alone, so they give
 * empty or zero results until the first FindNextFile. A new search or Close frees the handle and
 * clears both flags.
 */
#include "platform/core/files/FileFind.h"

#include "platform/core/LastError.h"

#include <cwchar>

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    if (m_hContext != nullptr && m_hContext != INVALID_HANDLE_VALUE)
        ::FindClose(m_hContext);
    m_hContext = nullptr;
    m_haveFound = m_haveNext = false;
}

BOOL CFileFind::FindFile(const wchar_t* pattern, DWORD)
{
    Close();
    CString p = (pattern && *pattern) ? CString(pattern) : CString(L"*.*");
    // ReverseFind gives -1 for a missing separator, so the maximum is the last separator of either
    // kind, or -1 for a bare pattern.
    const int sep = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
    m_separator = sep >= 0 ? p[sep] : L'\\';
    if (sep >= 0) {
        m_strRoot = p.Left(sep);
        // "C:\*.*" leaves "C:" and "\*.*" leaves nothing; the separator put back makes them "C:\"
        // and "\", which still name a root folder.
        if (m_strRoot.IsEmpty() || (m_strRoot.GetLength() == 2 && m_strRoot[1] == L':'))
            m_strRoot += m_separator;
    } else {
        wchar_t cwd[4096];
        m_strRoot = GetCurrentDirectory(4096, cwd) ? CString(cwd) : CString(L".");
        m_separator = L'/';
    }
    HANDLE h = ::FindFirstFile(p, &m_next);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hContext = h;
    m_haveNext = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_hContext == nullptr || !m_haveNext)
        return FALSE;
    // The copy must come before the fetch below, which overwrites m_next. With three matches the
    // calls answer TRUE, TRUE, FALSE, and the third still delivers an entry, so callers must use
    // the entry even after FALSE.
    m_found = m_next;
    m_haveFound = true;
    m_haveNext = ::FindNextFile(m_hContext, &m_next) != FALSE;
    return m_haveNext;
}

ULONGLONG CFileFind::GetLength() const
{
    return m_haveFound ? (static_cast<ULONGLONG>(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow : 0;
}

CString CFileFind::GetFileName() const { return m_haveFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const
{
    if (!m_haveFound)
        return {};
    CString path = m_strRoot;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\' && path[path.GetLength() - 1] != L'/')
        path += m_separator;
    return path + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // A dot in first place is part of the name: ".profile" stays whole, while "a.tar.gz" becomes
    // "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

namespace {
CTime ToCTime(const FILETIME& ft)
{
    long long sec;
    long nsec;
    KvUnixFromFileTime(ft, sec, nsec);
    return CTime(static_cast<__int64>(sec));
}
} // namespace

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const
{
    if (!m_haveFound || time == nullptr)
        return FALSE;
    *time = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    if (!m_haveFound)
        return FALSE;
    time = ToCTime(m_found.ftLastWriteTime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* time) const
{
    if (!m_haveFound || time == nullptr)
        return FALSE;
    *time = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const
{
    if (!m_haveFound)
        return FALSE;
    time = ToCTime(m_found.ftCreationTime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& time) const
{
    if (!m_haveFound)
        return FALSE;
    time = ToCTime(m_found.ftLastAccessTime);
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    return m_haveFound && (m_found.dwFileAttributes & mask) != 0;
}

BOOL CFileFind::IsDots() const
{
    if (!m_haveFound || !IsDirectory())
        return FALSE;
    return std::wcscmp(m_found.cFileName, L".") == 0 || std::wcscmp(m_found.cFileName, L"..") == 0;
}
