#pragma once
// CFileFind: walks the entries of a folder that match a pattern ("*.*",
// "folder\*.SSW"), without regard to case. As with the class library,
// FindFile starts the search and each FindNextFile steps to the next entry,
// answering FALSE when the entry it stepped to is the last one.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Time.h"
#include "platform/core/files/FileSystem.h"

class CFileFind : public CObject {
public:
    CFileFind();
    ~CFileFind() override;

    virtual BOOL FindFile(const wchar_t* pattern = nullptr, DWORD unused = 0);
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_strRoot; }
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL GetLastWriteTime(CTime& time) const;
    BOOL GetCreationTime(FILETIME* time) const;
    BOOL GetCreationTime(CTime& time) const;
    BOOL GetLastAccessTime(CTime& time) const;

    BOOL MatchesMask(DWORD mask) const;
    BOOL IsDots() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }

private:
    HANDLE m_hContext = nullptr;
    WIN32_FIND_DATA m_found{};
    WIN32_FIND_DATA m_next{};
    bool m_haveFound = false;
    bool m_haveNext = false;
    CString m_strRoot;
    wchar_t m_separator = L'\\';
};
