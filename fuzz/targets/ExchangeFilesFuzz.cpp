// The files a user may hand the exchange dialogs: a clip file listed by the
// clip conversion dialog and a symbol-number settings file (CSN).
#include "fuzz/FuzzTarget.h"

#include "exchange/CollectiveChangeSymbolNbDialog.h"
#include "exchange/DevClipDialog.h"

KV_FUZZ_TARGET(exchange_files)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "exchange.bin");
    std::vector<KvClipListEntry> symbols, formats;
    CDevClipDialog::ListClipFile(path.c_str(), symbols, formats);
    KvSymbolNumberPairs pairs;
    CCollectiveChangeSymbolNbDialog::ReadSettingsFile(path.c_str(), pairs);
    std::map<int, int> map;
    CCollectiveChangeSymbolNbDialog::BuildPairMap(pairs, map);
    return 0;
}
