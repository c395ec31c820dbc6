#pragma once
// The workspace (project) file: a short text file, CP932 with CR LF or
// UTF-16LE with its mark and LF, whose block between BEGIN_CONTROL_DRAWINGS
// and END_CONTROL_DRAWINGS lists drawings, other files and folders, one
// "\tFILE:<path>" line each, relative to the workspace's folder when possible.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"

class CFileInfomation;

inline constexpr const wchar_t* kWorkspaceBegin = L"BEGIN_CONTROL_DRAWINGS";
inline constexpr const wchar_t* kWorkspaceEnd = L"END_CONTROL_DRAWINGS";
inline constexpr const wchar_t* kWorkspaceItemKey = L"FILE:";

// What the create-project dialog gives a new workspace.
struct CWorkspaceFields {
    CString m_strName;
    CString m_strLocation;
    CString m_strCreator;
    CString m_strCreateDay;
    CString m_strRemarks;
};

// The lines of a new workspace file (without line ends); the warning line
// in the interface language.
void MakeNewWorkspaceLines(const CWorkspaceFields& fields, CStringArray& lines);
// location\name.MPW
CString NewWorkspacePath(const CWorkspaceFields& fields);
// Writes a new workspace (CP932, CR LF); the file appears only when whole.
// FALSE with the system's error text when it cannot be written or a field
// does not convert to CP932.
BOOL WriteNewWorkspaceFile(const CString& path, const CWorkspaceFields& fields, CString* error = nullptr);

// The file's lines: UTF-16LE after FF FE, else CP932; one trailing CR of
// each line dropped. FALSE when the file cannot be read.
BOOL ReadWorkspaceLines(const CString& path, CStringArray& lines, BOOL* unicode = nullptr);

// The item paths of the drawing list, made absolute against the
// workspace's folder (the current folder is left alone); lines whose
// relative path cannot be resolved are left out. FALSE with the error
// text when the file cannot be read.
BOOL ReadWorkspaceItems(const CString& path, CStringArray& items, CString* error = nullptr);

// The item line of one path as the rewrite writes it ("\tFILE:" and the
// path, relative to the folder when it can be).
CString MakeWorkspaceItemLine(const CString& workspaceFolder, const CString& path);

// Writes the workspace's listed children into its file's block, keeping
// every other line. UTF-16LE when some item line does not convert to
// CP932, else CP932. The file is replaced only when the new one is whole;
// FALSE, and the file unchanged, when it cannot be read or written.
// TRUE when an item line of a child of the workspace (listed or not, with the
// path as it would be written) holds a character the 8-bit code page cannot
// carry: the file is then written as UTF-16.
BOOL WorkspaceNeedsUnicode(const CFileInfomation& workspace);
BOOL RewriteWorkspaceFile(const CFileInfomation& workspace);
