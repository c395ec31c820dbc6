#include "outside/streamer/PcTablePath.h"

#include "platform/core/CodePage.h"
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

std::string PcTableNativePath(const CString& path)
{
    std::wstring p = path.str();
    for (wchar_t& c : p)
        if (c == L'\\')
            c = L'/';
    return WideToUtf8(p);
}

CString PcTableDefaultFolder()
{
    return PcTableFilePath(KvProgramFolder(), L"PLC");
}
