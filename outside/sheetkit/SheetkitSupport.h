#pragma once
// What the sheet library's classes share: its own resources while its
// dialog runs, its texts and messages, and the natural order of numbered
// names ("R2" before "R10").

#include "platform/core/LibraryText.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/String.h"
#include "platform/win/WinApi.h"
#include "uitools/LibraryResources.h"

// Makes sure the library's resource scripts are registered (the linker
// keeps them only when something calls this).
void SheetkitRegisterResources();

class CSheetkitResources : public CLibraryResourceScope {
public:
    CSheetkitResources() : CLibraryResourceScope(L"Sheetkit", SheetkitRegisterResources) {}
};

CString SheetkitText(UINT id);

template <typename... Args>
CString SheetkitFormat(UINT id, Args... args)
{
    SheetkitRegisterResources();
    return KvLibraryFormat(L"Sheetkit", id, args...);
}

template <typename... Args>
void SheetkitWarn(UINT id, Args... args)
{
    AfxMessageBox(SheetkitFormat(id, args...), MB_OK | MB_ICONEXCLAMATION);
}

// Compares runs of digits as numbers and other characters by their code;
// texts equal by that rule by their characters. Negative, 0 or positive.
int SheetkitNaturalCompare(const CString& a, const CString& b);
