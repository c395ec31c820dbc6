#pragma once
// CFileSearch: folder listings sorted without regard to case, into a
// string list or a text file of one name a line.

#include "platform/core/String.h"

class CStringList;

class CFileSearch {
public:
    // Inserts the files (not folders) of folder matching "*.ext" into list,
    // each before the first entry not less than it; entries already there
    // take part. The list's count, or 0 when nothing matched.
    static int DirList(const wchar_t* folder, const wchar_t* ext, CStringList& list, int fullPath);
    // The same list written to listFile, one name a line; the number of lines,
    // 0 when the file cannot be made. The file is made even when empty.
    static int DirList(const wchar_t* folder, const wchar_t* ext, const wchar_t* listFile, int fullPath);
};
