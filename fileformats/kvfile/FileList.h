#pragma once
// A list file of the names in a folder.

// Writes the names of the files matching "<folder>*.<extension>", upper
// case, one per line, to the list file (created anew, 8-bit CP932).
// Returns the number of names (0 with an empty list when nothing matches),
// or -1 when the list cannot be written or a name has no CP932 form.
int WriteFileList(const wchar_t* folder, const wchar_t* extension, const wchar_t* listPath);
