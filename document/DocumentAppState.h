#pragma once
// What the application tells the documents it opens: the page the first
// view shows, the request behind an edit-back document (a symbol or a
// format taken out of a drawing page, opened without a file of its own),
// and the symbol-library extension that follows the last drawing opened.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct KvNamedViewRequest {
    BOOL symbolEdit = FALSE;
    BOOL formatEdit = FALSE;
    CString sourcePath;
    void* object = nullptr;   // the symbol entity or the format container
    int page = 0;
};

struct KvDocumentAppState {
    int firstPage = 1;
    KvNamedViewRequest request;
    CString symbolExtension = L"SMW";
    // The user may edit symbol, format and sign-symbol libraries.
    int libraryEditPermission = 1;
};

KvDocumentAppState& TheDocumentAppState();
