#pragma once
// A format entry of a clip file, as its entry head describes it.

#include "fileformats/kvfile/Reference.h"

struct clip_format {
    int entryLength;  // the head and its records
    int recordCount;
    wchar_t name[16];
    wchar_t text[41];
    reference ref;
    short formatByte;
};
