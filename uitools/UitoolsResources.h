#pragma once
// The Uitools library's own resources (module "Uitools"), not the program's.

#include "platform/core/ResourceTable.h"
#include "platform/core/String.h"

// Makes the library's module current for its lifetime.
class CUitoolsResources {
public:
    CUitoolsResources() : m_saved(AfxGetResourceHandle()) { AfxSetResourceHandle(KvModuleHandle(L"Uitools")); }
    ~CUitoolsResources() { AfxSetResourceHandle(m_saved); }
    CUitoolsResources(const CUitoolsResources&) = delete;
    CUitoolsResources& operator=(const CUitoolsResources&) = delete;

private:
    HINSTANCE m_saved;
};

inline CString UitoolsString(UINT id)
{
    CUitoolsResources use;
    CString text;
    text.LoadString(id);
    return text;
}
