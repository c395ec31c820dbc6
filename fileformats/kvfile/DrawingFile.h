#pragma once
// The one place where the drawing-file code touches the file system: an open
// file read and written at explicit positions. Every result says how much
// was done; nothing throws. Paths are the program's own (a "\" separates
// folders as well as a "/").

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdio>

class CDrawingFile {
public:
    CDrawingFile() = default;
    ~CDrawingFile();
    CDrawingFile(const CDrawingFile&) = delete;
    CDrawingFile& operator=(const CDrawingFile&) = delete;

    // Opens an existing file for reading.
    bool OpenRead(const wchar_t* path);
    // Opens an existing file for reading and writing; nothing is truncated.
    bool OpenReadWrite(const wchar_t* path);
    // Creates the file, or empties an existing one, for reading and writing.
    bool Create(const wchar_t* path);
    // Flushes and closes; false when buffered bytes could not be written.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    const CString& GetFilePath() const { return m_path; }

    // The file's length in bytes, -1 when it cannot be told.
    long long Length();
    // Reads up to count bytes at position; returns the bytes read (0 at the
    // end or on an error).
    int ReadAt(long long position, void* buffer, int count);
    // Writes count bytes at position; false unless every byte was written.
    bool WriteAt(long long position, const void* buffer, int count);
    // Pushes written bytes to the disk.
    bool Flush();

    static bool Exists(const wchar_t* path);
    // A name beside the target for the file that replaces it once complete.
    static CString TempPathBeside(const wchar_t* target);
    // Copies the whole file; false (and no destination left) on any error.
    static bool CopyWhole(const wchar_t* from, const wchar_t* to);
    // Renames from over to, in one step.
    static bool ReplaceWith(const wchar_t* from, const wchar_t* to);
    static bool Remove(const wchar_t* path);

private:
    bool OpenMode(const wchar_t* path, const char* mode);

    std::FILE* m_file = nullptr;
    CString m_path;
    bool m_failed = false;
};
