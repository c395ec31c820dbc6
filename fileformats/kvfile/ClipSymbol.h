#pragma once
// A symbol entry of a clip file, as its entry head describes it.

struct clip_symbol {
    short symbolNumber;
    int entryLength;  // the head and its records
    int recordCount;
    wchar_t name[16];
    wchar_t text[41];
    double symbolValues[6];
};
