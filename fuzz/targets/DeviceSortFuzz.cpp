// The device-sort settings file (DSS) of the rearrange-by-device-code dialog:
// whatever the reader takes, written again and read back, is the same.
#include "fuzz/FuzzTarget.h"

#include "document/DeviceSortSetting.h"

#include <cstdlib>

KV_FUZZ_TARGET(device_sort)
{
    KvFuzzInitialise();
    const CString path(KvFuzzWriteInput(data, size, "sort.dss").c_str());
    CDeviceSortSetting setting;
    const BOOL read = setting.Read(path);
    const CString saved(KvFuzzWriteInput(nullptr, 0, "saved.dss").c_str());
    CDeviceSortSetting back;
    if (!setting.Write(saved) || back.Read(saved) != read || back.m_nNullOption != setting.m_nNullOption)
        std::abort();
    for (int s = 0; s < CDeviceSortSetting::kSlots; ++s)
        if (back.m_Slots[s] != setting.m_Slots[s])
            std::abort();
    return 0;
}
