#include "outside/streamer/PcTablePath.h"

#include "platform/core/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

CString PcTableFilePath(const CString& folder, const wchar_t* name)
{
    std::wstring path = folder.str();
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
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

CString PcTableProgramFolder()
{
    if (const char* home = std::getenv("KORVANE_HOME"); home != nullptr && *home != '\0')
        return CString(Utf8ToWide(home));
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return CString();
    return CString(Utf8ToWide(exe.parent_path().string()));
}

CString PcTableDefaultFolder()
{
    return PcTableFilePath(PcTableProgramFolder(), L"PLC");
}
