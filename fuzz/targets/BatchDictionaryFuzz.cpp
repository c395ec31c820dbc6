// dic.txt, read by the batch printer's dictionary worker.
#include "fuzz/FuzzTarget.h"

#include "batchprint/BatchServices.h"

KV_FUZZ_TARGET(batch_dictionary)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "dic.txt");
    CBatchCommentDictionary dictionary;
    dictionary.Start(CString(path.c_str()));
    dictionary.Join();
    (void)dictionary.FindSubText(L"KM");
    return 0;
}
