#pragma once
// The second part of a page's information block: further texts and the
// page's dates (yy/mm/dd).

#include "platform/core/Types.h"

struct DataApl {
    wchar_t aplText1[21];
    wchar_t pageDate[10];
    wchar_t pageUpdatedDate[10];
    wchar_t aplText2[10];  // the field has 10 bytes; 9 characters are kept
    wchar_t aplText3[10];
    wchar_t aplText4[10];
    short aplValue;
    BYTE aplByte1;
    BYTE aplByte2;
};
