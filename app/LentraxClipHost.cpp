/*
 * Gives the exchange code one static host object that drops a format from the running
 * application's symbol cache, and does nothing while there is no application or no cache.
 */
#include "app/LentraxClipHost.h"

#include "app/LentraxApp.h"
#include "exchange/ExchangeHooks.h"
#include "symbols/SymbolCache.h"

namespace {

class CLentraxClipHost : public CExchangeClipHost {
public:
    void RemoveCachedFormat(const CString& path) override
    {
        CLentraxApp* app = CLentraxApp::Get();
        if (CSymbolCache* cache = app != nullptr ? app->FindSymbolCache() : nullptr)
            cache->RemoveCachedFormat(path);
    }
};

CLentraxClipHost g_lentraxClipHost;

} // namespace

// The exchange hooks' removal takes it back with the rest.
void KvInstallLentraxClipHost() { SetClipConversionHost(&g_lentraxClipHost); }
