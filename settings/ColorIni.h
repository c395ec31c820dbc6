#pragma once
// The colour table file: sections COLOR_0, COLOR_1, ... with NAME and COLOR,
// read up to the first section without a name.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

struct ColorEntry {
    CString name;
    COLORREF color = 0;
};

std::vector<ColorEntry> ReadColorTable(const CString& path);
// Replaces the file by one holding exactly these entries, numbered from 0;
// an empty list leaves no file. FALSE, with the old file untouched, when
// the new one cannot be put in place.
BOOL SaveColorTable(const CString& path, const std::vector<ColorEntry>& entries);
