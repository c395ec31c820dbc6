#include "outside/streamer/PcTablePath.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"

CString PcTableFilePath(const CString& folder, const wchar_t* name)
{
    // Joined by the path rules, so a folder written with '/' does not get
    // a '\\' tail.
    return KvPathCombine(folder, CString(name));
}

CString PcTableDefaultFolder()
{
    return PcTableFilePath(KvProgramFolder(), L"PLC");
}
