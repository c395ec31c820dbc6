#pragma once
// The family's multiple-activation setting: DWORD DisableMultipleActivation
// of HKEY_CURRENT_USER\Software\Pavix\KorvaneEnv. It is read at start-up and
// switched by Help > Prohibit Multiple Activation; nothing else depends on it.

#include "platform/core/Types.h"

// The value; 0 when the key or a DWORD value of that name is missing.
int IsMultipleActivationDisabled();
// Creates the key when needed; TRUE when it could be opened or created.
BOOL SetMultipleActivationDisabled(int value);
