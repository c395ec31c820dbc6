#pragma once
// CDeviceSortSetting: the order of page kinds inside a device code and
// where pages without a device code go, as the rearrange-by-device-code
// dialog keeps it, with its settings file (DSS, INI syntax: METHOD
// NOTDEVICEPAGE and DATA PAGEKIND_0..7).

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDeviceSortSetting {
public:
    static constexpr int kSlots = 8;
    static constexpr int kMaxSlotValue = 8;   // 0 no setting, v: page kind v - 1

    int m_nNullOption = 0;       // 0 pages without a code first, 1 last; -1 unknown
    int m_Slots[kSlots] = {};

    // Reads the file, every value as it is. FALSE when METHOD NOTDEVICEPAGE
    // is missing (the option becomes -1); the slots are read in any case.
    BOOL Read(const CString& path);
    // Writes the whole file beside the target and renames it over it.
    BOOL Write(const CString& path) const;

    // After slot s changed from previous: the first other slot that now
    // holds the same value takes previous, so no two slots hold one value.
    // Index 0 (no setting) counts like any other value.
    void ResolveConflict(int s, int previous);
};
