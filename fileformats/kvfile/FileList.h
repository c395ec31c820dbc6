#pragma once
// A list file of the names in a folder.

// Writes the names of the files matching "<folder>*.<extension>", upper
// case, one per line, to the list file (created anew, 8-bit CP932).
// Returns the number of names (0 with an empty list when nothing matches),
// or -1 when the list cannot be written or a name has no CP932 form.
int WriteFileList(const wchar_t* folder, const wchar_t* extension, const wchar_t* listPath);

// The module's inert list routines, kept for callers of the library: they
// do no work here. Opening the list file answers -1, closing it 0.
int OpenListFile();
int CloseListFile();
// The size of a path as a listing would give it: *size is 0 and the result
// 0. No listing command is built or run.
int ListedFileSize(const wchar_t* path, long* size);
