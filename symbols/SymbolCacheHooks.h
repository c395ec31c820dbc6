#pragma once
// The symbol cache as the lower layers ask for it: the document's caches,
// the helpers' symbol services and the renderer's symbol definitions. The
// application makes one over its cache and installs it at start-up.
//
// These hooks hand out plain pointers; what they point at stays valid while
// the entry is cached. Code that keeps a symbol longer holds a KvCacheEntry
// from CSymbolCache itself.

#include "common/SymbolServices.h"
#include "document/DocumentCaches.h"
#include "document/SymbolDefinitions.h"
#include "symbols/SymbolCache.h"
#include "uitools/DoublePoint.h"

#include <array>
#include <map>

struct KvCachedFormat;

class CSymbolCacheHooks : public CDocumentCaches, public CSymbolServices, public CSymbolDefinitionSource {
public:
    explicit CSymbolCacheHooks(CSymbolCache& cache);
    ~CSymbolCacheHooks() override;

    // Installs all three hooks; Remove puts the defaults back.
    void Install();
    void Remove();

    // CDocumentCaches
    CDataContainer* FindCachedFormat(const CString& path) override;
    BOOL LoadFormat(const CString& path) override;
    CDataContainer* LoadSymbol(const CString& library, int number, BOOL sign) override;
    void RemoveCachedSymbol(const CString& library, int number, BOOL sign) override;
    unsigned long long CachedFormatSerial(const CDataContainer* format) override;
    CDataContainer* CachedFormatOfSerial(unsigned long long serial) override;

    // CSymbolServices
    bool FindCachedSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry) override;
    bool LoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry) override;
    bool FindCachedSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry) override;
    bool LoadSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry) override;
    void RemoveCachedSignSymbol(const CString& libraryPath, WORD number) override;

    // CSymbolDefinitionSource
    CEntityList* FindSymbolDefinition(const CString& symbolFile, WORD number, CDoublePoint& origin) override;

    // A format of the cache with its blocks as bytes, for the shell's hook.
    bool FindCachedFormatBlocks(const CString& format, KvCachedFormat& entry);

protected:
    // An entry handed out in the services' form (false for none).
    bool Fill(const KvCacheEntry& entry, KvCachedSymbol& out);

private:
    struct Images {
        KvCacheEntry entry;
        std::array<BYTE, 232> header{};
        std::array<BYTE, 136> reference{};
        // The symbol's reference point (header bytes 8 to 23).
        CDoublePoint base;
    };
    const Images& Lend(const KvCacheEntry& entry);

    CSymbolCache& m_Cache;
    std::map<const CDataContainer*, Images> m_Lent;
    // How many were lent after the last look for entries the cache dropped:
    // the next look waits until twice as many are lent, so a bar asking for
    // hundreds of symbols per screen does not walk them all at each one.
    std::size_t m_nLentAfterSweep = 0;
};
