/*
 * Finds the program folder from the environment or, failing that, from the running executable, and
 * joins relative names to it; the folder is empty when neither source gives one.
 */
#include "platform/core/ProgramFolder.h"

#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"

#include <cstdlib>
#include <filesystem>
#include <string>

CString KvProgramFolder()
{
    std::string folder;
    // A variable that is set but empty counts as unset.
    if (const char* home = std::getenv("KORVANE_HOME"); home != nullptr && *home != '\0') {
        folder = home;
    } else {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            folder = exe.parent_path().string();
    }
    // The size test keeps a lone "/" intact, while "/opt/app//" becomes "/opt/app".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return CString(Utf8ToWide(folder));
}

CString KvProgramFolderPath(const wchar_t* relative)
{
    return KvPathCombine(KvProgramFolder(), CString(relative != nullptr ? relative : L""));
}
