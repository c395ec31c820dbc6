#include "outside/streamer/PcTablePath.h"

#include "platform/core/ProgramFolder.h"

CString PcTableFilePath(const CString& folder, const wchar_t* name)
{
    std::wstring path = folder.str();
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (!path.empty())
        path += L'\\';
    path += name;
    return CString(path);
}

CString PcTableDefaultFolder()
{
    return PcTableFilePath(KvProgramFolder(), L"PLC");
}
