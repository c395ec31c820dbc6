// KVPTR.INI as the batch printer reads it, and the prompt made of its text.
#include "fuzz/FuzzTarget.h"

#include "batchprint/BatchIniSettings.h"
#include "batchprint/BatchSymbolLoader.h"

KV_FUZZ_TARGET(batch_ini)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "KVPTR.INI");
    KvBatchIniSettings settings;
    settings.Read(CString(path.c_str()), L"/prog");
    KvBatchDashTable dashes;
    dashes.Scale(settings.dashFineness);
    CSymbolCache cache;
    CBatchSymbolLoader loader(cache);
    loader.m_strPromptText = settings.RetryPromptText();
    (void)loader.FormatPrompt(L"/lib/CTRL.STL", 12);
    return 0;
}
