/*
 * Gives a test a temporary directory, access to files as plain bytes, and records chained into a
 * list. One file has two path forms: a CString from File for the drawing classes and a std::string
 * from Native for the standard streams. Cleanup sits in destructors, so it also runs when an
 * ASSERT leaves a test early.
 */
#pragma once
// A scratch folder of drawing files for one test, removed afterwards, and
// small helpers to build and inspect pages.

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "kvfileXXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    CString File(const char* name) const { return CString((m_path + "/" + name).c_str()); }
    std::string Native(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::vector<BYTE> FileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A list the test owns and releases.
struct TestList {
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    ~TestList() { FreeRecordList(head); }
    template <class T>
    T* Add(WORD type)
    {
        // The cast is unchecked: T must be the structure that NewRecord makes for this type
        // number.
        auto* r = static_cast<T*>(NewRecord(type));
        r->layer = 1;
        AppendToList(head, tail, count, r);
        return r;
    }
};

inline ZbnHeader NewHeader(CDLL_FileRw& rw)
{
    ZbnHeader h{};
    rw.ZbnHeaderInit(&h);
    return h;
}

inline wchar_t* NewText(const wchar_t* text)
{
    // The length leaves out the terminator, which is copied as well: L"K1" has length 2 and takes
    // 3 characters.
    const std::size_t n = wcslen(text);
    auto* out = new wchar_t[n + 1];
    wmemcpy(out, text, n + 1);
    return out;
}
