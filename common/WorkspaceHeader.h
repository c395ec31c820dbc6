#pragma once
// The header fields of a workspace file ("Project:", "Creater:",
// "Creat Day:", "Remarks:" lines before its drawing list), and drawing paths
// relative to the workspace's folder.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CProject;

// 1 when all four fields were found; the found ones are filled either way.
int ReadWorkspaceHeaderFields(const CString& path, CProject& project);
// Rewrites the creator and remarks lines, keeping every other line and the
// file's encoding; the file is replaced only when the new one is complete.
int RewriteWorkspaceCreatorRemarks(const CString& path, const CProject& project);
// path made absolute against base (the current folder is left alone).
int MakeAbsolutePath(const CString& path, const CString& base, wchar_t* result);
// The relative path from base to file; with fallBack the file unchanged
// when none exists (another drive or share).
int MakeRelativePath(const CString& base, const CString& file, wchar_t* result, BOOL fallBack);
