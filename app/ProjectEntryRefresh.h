#pragma once
// A drawing file rewritten by this or another running program: its entry in
// the project bar takes the file's last-write time and, when asked, the
// project tree lists its pages again.

#include "platform/core/String.h"
#include "platform/win/WinStructs.h"

// FALSE when the project bar has no entry of the path or the file's status
// cannot be read.
BOOL KvRefreshProjectEntry(const CString& path, BOOL rereadPages);
