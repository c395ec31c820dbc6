#pragma once
// A temporary folder for one test, removed with everything in it when the
// test ends.

#include "platform/core/String.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct KvScratchFolder {
    std::string path;
    KvScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvtestXXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~KvScratchFolder() { std::filesystem::remove_all(path); }
    KvScratchFolder(const KvScratchFolder&) = delete;
    KvScratchFolder& operator=(const KvScratchFolder&) = delete;

    CString File(const char* name) const { return CString((path + "/" + name).c_str()); }
    std::string Native(const char* name) const { return path + "/" + name; }
    // The names of the files in the folder, in no set order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path))
            out.push_back(e.path().filename().string());
        return out;
    }
};
