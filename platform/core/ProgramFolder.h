#pragma once
// The program folder: where the executables, Language.ini and the default
// data files live.

#include "platform/core/String.h"

// $KORVANE_HOME when set (tests point it at a temporary folder), else the
// folder of the running executable; without a trailing separator.
CString KvProgramFolder();
// A name relative to the program folder ("PLC\\PcTable.txt") joined to it by
// the path rules: one kind of separator throughout, whichever the folder
// uses, so that what is shown and opened is one path.
CString KvProgramFolderPath(const wchar_t* relative);
