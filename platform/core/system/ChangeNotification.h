#pragma once
// Folder change notification over inotify. The handle is signalled when a
// change of the kinds asked for happens in the folder (or below it, with
// subtree); FindNextChangeNotification re-arms it. A folder that does not
// exist gives INVALID_HANDLE_VALUE, and a wait on that times out.

#include "platform/core/Types.h"
#include "platform/core/system/KernelObject.h"

#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002
#define FILE_NOTIFY_CHANGE_ATTRIBUTES 0x00000004
#define FILE_NOTIFY_CHANGE_SIZE 0x00000008
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010

HANDLE FindFirstChangeNotification(const wchar_t* folder, BOOL watchSubtree, DWORD filter);
BOOL FindNextChangeNotification(HANDLE change);
BOOL FindCloseChangeNotification(HANDLE change);
