#pragma once
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSignFile;
class CSignSym;

// The application's loaded sign-symbol libraries (CSignFile, owned). A
// library stays loaded until the list goes.
class CSignLibraries {
public:
    CSignLibraries() = default;
    ~CSignLibraries();
    CSignLibraries(const CSignLibraries&) = delete;
    CSignLibraries& operator=(const CSignLibraries&) = delete;

    // Loads "<folder><name>.SSW" (folder with its trailing backslash) once;
    // a library already loaded under that name in any letter case stays.
    void LoadSignLibrary(const CString& folder, const CString& name);
    // The loaded library of that name (any letter case) that holds symbols.
    const CSignFile* FindLibrary(const CString& name) const;
    // The symbol of that library with the kind and exact name.
    const CSignSym* FindSignSymbol(const CString& library, BYTE kind, const CString& signName) const;
    bool IsEmpty() const { return m_Files.IsEmpty(); }
    int GetCount() const { return static_cast<int>(m_Files.GetCount()); }
    void RemoveAll();

private:
    CObList m_Files;  // CSignFile*
};
