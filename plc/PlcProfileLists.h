#pragma once
// Lists of names kept in the application profile as NAME_1, NAME_2, ... in
// a section of their own: read until the first missing or empty key, and
// written by deleting the section and writing it again whole.

#include "platform/core/String.h"
#include "platform/core/StringArray.h"

void ReadProfileNameList(const wchar_t* section, CStringArray& names);
void WriteProfileNameList(const wchar_t* section, const CStringArray& names);
