#pragma once
// The count-up settings that numbering texts read: which letters letter
// counting never uses (COUNTUP ALFANOTUSE) and whether counting runs
// downwards (AUTO_COUNTUP COUNTDOWN). One program-wide copy; the settings
// module loads it from the profile at start-up and writes it back at exit,
// so the counting code never reads the profile itself.

#include "platform/core/String.h"

struct CountUpSettings {
    CString alfaNotUse = L"OQIl";
    BOOL countDown = FALSE;
};

// The values in force (the defaults until the settings module loads them).
CountUpSettings& TheCountUpSettings();
