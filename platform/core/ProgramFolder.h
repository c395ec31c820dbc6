#pragma once
// The program folder: where the executables, Language.ini and the default
// data files live.

#include "platform/core/String.h"

// $KORVANE_HOME when set (tests point it at a temporary folder), else the
// folder of the running executable; without a trailing separator.
CString KvProgramFolder();
