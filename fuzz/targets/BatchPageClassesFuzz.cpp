// pgclass.set as the batch printer reads it.
#include "fuzz/FuzzTarget.h"

#include "batchprint/BatchServices.h"

KV_FUZZ_TARGET(batch_pgclass)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "pgclass.set");
    CBatchPageClasses classes;
    classes.Load(CString(path.c_str()));
    // Runs from one below the first index to one past the last, so Get is also asked for classes
    // outside the range.
    for (int i = -1; i <= CBatchPageClasses::kCount; ++i)
        if (CUserSetClass* c = classes.Get(i))
            (void)c->m_strName.GetLength();
    return 0;
}
