#pragma once
// The program's English resources for the length of a test: dialogs find
// their templates and message boxes their texts.

#include "platform/core/ResourceTable.h"

struct ResourceScope {
    ResourceScope()
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
    }
    ~ResourceScope()
    {
        KvSetResourceLanguage(0);
        KvSetApplicationModule(nullptr);
    }
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;
};
