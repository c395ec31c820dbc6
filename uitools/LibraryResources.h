#pragma once
// The libraries show their own dialogs and texts: while a scope lives, the
// library's module (its resource scripts) is the current one, and the
// caller's comes back whatever happens. Header-only, so that every library
// can take it without linking another.

#include "platform/core/ResourceTable.h"

class CLibraryResourceScope {
public:
    // registerFirst, when given, registers the library's resource scripts
    // before its module is looked up.
    explicit CLibraryResourceScope(const wchar_t* module, void (*registerFirst)() = nullptr)
        : m_saved(AfxGetResourceHandle())
    {
        if (registerFirst != nullptr)
            registerFirst();
        AfxSetResourceHandle(KvModuleHandle(module));
    }
    ~CLibraryResourceScope() { AfxSetResourceHandle(m_saved); }
    CLibraryResourceScope(const CLibraryResourceScope&) = delete;
    CLibraryResourceScope& operator=(const CLibraryResourceScope&) = delete;

private:
    HINSTANCE m_saved;
};
