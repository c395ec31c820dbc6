#pragma once
// How the seal files are read: Owner::kMissing without the file,
// Owner::kDamaged when it cannot be read, else what Owner's decode makes of
// the whole file.

#include "platform/core/String.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <string>

template <typename Owner, typename Decode>
int ReadSealFile(const CString& path, Decode decode)
{
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return Owner::kMissing;
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return Owner::kDamaged;
    return decode(bytes);
}
