// Drawing files handed to the two drawing comparisons: the bytes as both
// the standard and the comparison drawing, device by device and page pair
// by page pair, with their logs.
#include "fuzz/FuzzTarget.h"

#include "exchange/DeviceCompare.h"
#include "exchange/FreeCompare.h"

#include "platform/core/String.h"

KV_FUZZ_TARGET(drawing_compare)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "compare.PDW");
    const CString drawing(path.c_str());
    const CString logs(KvFuzzFolder().c_str());
    {
        CObList found;
        CDeviceCmp engine;
        engine.m_pMismatches = &found;
        engine.m_strLogFolder = logs;
        engine.Compare(drawing, drawing, 3, 1);
        while (!found.IsEmpty())
            delete found.RemoveHead();
    }
    {
        CObList found;
        CFreeCmp engine;
        engine.m_pMismatches = &found;
        engine.m_strStdPath = drawing;
        engine.m_strCmpPath = drawing;
        engine.m_strLogFolder = logs;
        engine.m_bLog = 1;
        const short standard[] = {1, 2, 3};
        const short comparison[] = {1, 3, 2};
        engine.Compare(standard, comparison, 3);
        while (!found.IsEmpty())
            delete found.RemoveHead();
    }
    return 0;
}
