#pragma once
// What the symbol cache asks of the running program: the active document's
// file. There is no page preview window and no clip document yet, so those
// answers keep the cache's defaults.

#include "symbols/SymbolCache.h"

class CLentraxApp;

class CLentraxSymbolCacheHost : public CSymbolCacheHost {
public:
    explicit CLentraxSymbolCacheHost(CLentraxApp& app);
    CString ActiveDocumentPath() override;

private:
    CLentraxApp& m_app;
};
