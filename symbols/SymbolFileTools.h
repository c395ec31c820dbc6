#pragma once
// What the library maintenance dialogs share: the program's side of them
// (symbol folder, cache, main frame), choosing a library file, and putting
// a rebuilt library in place of the old one.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CFile;
class CWnd;

struct KvSymbolFileHost {
    // The main frame the dialogs ask and tell (null: nobody is told).
    CWnd* frame = nullptr;
    // The symbol folder (empty: the program folder).
    CString symbolFolder;
    // A library's cached symbols dropped; the whole cache emptied.
    std::function<void(const CString& path)> removeCachedLibrary;
    std::function<void()> clearSymbolCache;
    // The library path of a name the symbol bar shows.
    std::function<CString(const CString& name)> libraryPath;
};

// The symbol folder of the host, else the program folder.
CString KvSymbolFolderOf(const KvSymbolFileHost& host);
// The open dialog for a library (string 24780, filter 24778, "STL"),
// repeated while the chosen file's extension is not STL (24791) or check
// refuses it. Empty on Cancel.
CString KvChooseSymbolLibrary(CWnd* owner, const CString& folder, DWORD flags,
                              const std::function<bool(const CString& path)>& check);
// Moves the library to backup and fresh to its place. When the second move
// fails the library goes back, so nothing is lost. False when the library
// could not be replaced.
bool KvSwapInLibrary(const CString& path, const CString& fresh, const CString& backup);
// A new, empty library at fresh, of the family of path and of the capacity
// type, opened in target for writing. On failure fresh is gone and the user
// was told: the message createFailed when the library could not be made,
// the file's error when it could not be opened.
bool KvOpenFreshLibrary(const CString& path, const CString& fresh, int capacityType, UINT createFailed,
                        CFile& target);
// The path with its extension replaced.
CString KvWithExtension(const CString& path, const wchar_t* extension);
