#pragma once
// The Uitools library's own resources (module "Uitools"), not the program's.

#include "platform/core/String.h"
#include "uitools/LibraryResources.h"

// Makes the library's module current for its lifetime.
class CUitoolsResources : public CLibraryResourceScope {
public:
    CUitoolsResources() : CLibraryResourceScope(L"Uitools") {}
};

inline CString UitoolsString(UINT id)
{
    CUitoolsResources use;
    CString text;
    text.LoadString(id);
    return text;
}
