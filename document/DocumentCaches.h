#pragma once
// The application's symbol and format caches as the document reads pages
// from them: a library symbol or a format is loaded into the cache and the
// document takes a copy. The application registers its caches when it
// starts; without them (a batch run, a test that sets none) symbol
// libraries and formats have no pages to read.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;

class CDocumentCaches : public CHookInterface {
public:
    // The cached format of that path (case-insensitive), NULL when it is
    // not in the cache. The cache keeps it.
    virtual CDataContainer* FindCachedFormat(const CString& path);
    // Reads the format into the cache; FALSE when it cannot be read.
    virtual BOOL LoadFormat(const CString& path);
    // Reads symbol number of the library into the symbol cache (the
    // sign-symbol cache when sign is set); the cached symbol, NULL when the
    // library has none of that number.
    virtual CDataContainer* LoadSymbol(const CString& library, int number, BOOL sign);
    // Drops that symbol from its cache again.
    virtual void RemoveCachedSymbol(const CString& library, int number, BOOL sign);
    // The serial under which the cache holds the format in that container,
    // 0 when it holds none there. A serial is never given twice, so a
    // window keeps it instead of the container's address.
    virtual unsigned long long CachedFormatSerial(const CDataContainer* format);
    // The cached format of that serial, NULL once it left the cache.
    virtual CDataContainer* CachedFormatOfSerial(unsigned long long serial);
};

// The caches in force (never null: the default has nothing cached). The
// caller keeps ownership; nullptr restores the default.
CDocumentCaches& DocumentCaches();
void SetDocumentCaches(CDocumentCaches* caches);
