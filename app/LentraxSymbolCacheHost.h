#pragma once
// What the symbol cache asks of the running program: the active document's
// file, and the open clip file while a clip document is active (its symbols
// and formats come from the clip alone). The page preview window shows pages
// through its own document, so the preview path keeps the cache's default.

#include "symbols/SymbolCache.h"

class CLentraxApp;

class CLentraxSymbolCacheHost : public CSymbolCacheHost {
public:
    explicit CLentraxSymbolCacheHost(CLentraxApp& app);
    CString ActiveDocumentPath() override;
    CFile* ActiveClipFile() override;

private:
    CLentraxApp& m_app;
};
