#pragma once
// Windows share modes between the handles of this process: an open that
// asks for access another handle does not share, or that refuses access
// another handle already has, fails with a sharing violation. Between our own
// processes the same answer comes from open-file-description locks on
// marker bytes far beyond any data, so KorvaneG and KVPTR see each other's
// deny-write opens; other programs are not stopped.

#include "platform/core/Types.h"

#include <string>

#define KV_ACCESS_READ 0x1
#define KV_ACCESS_WRITE 0x2
#ifndef FILE_SHARE_READ
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#endif

class CFileShareTable {
public:
    // Registers an open file descriptor; 0 on a sharing conflict.
    static void* Acquire(int fd, DWORD access, DWORD share);
    static void Release(void* token);
    // True when the file at that path is open through any handle of the
    // process that does not share delete (so it may not be removed or
    // renamed), or when opening it with access would conflict.
    static bool IsOpen(const std::string& nativePath);
    static bool WouldConflict(const std::string& nativePath, DWORD access, DWORD share);
};
