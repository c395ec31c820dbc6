#pragma once
// The recent designer names of the drawing and format dialogs (profile
// section "DESIGNER", keys NAME_1, NAME_2, ..., most recent first), a number
// written into an INI file, and copies of registry keys.

#include "platform/core/LastError.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"
#include "platform/core/system/Registry.h"

// Puts the name first; an equal name (compared without regard to case) is
// dropped from further down. An empty name changes nothing.
void AddDesignerName(const CString& name);
// The designer names, most recent first.
void GetDesignerNames(CStringArray& names);
BOOL WriteProfileInt(const wchar_t* section, const wchar_t* key, int value, const wchar_t* iniFile);
// Copies the values and subkeys of source into parent\name (created when
// missing). When source is parent itself, subkeys whose names begin the new
// name are passed over, so the copy does not copy itself. 0 or the system
// error code of the first failure; source and parent stay open.
LONG CopyRegistryTree(HKEY source, HKEY parent, const wchar_t* name);
// A copy of root\path\child beside it under a new name.
LONG CopyRegistrySubtree(HKEY root, const wchar_t* path, const wchar_t* child, const wchar_t* newName);
