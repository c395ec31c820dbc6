#pragma once
// One entry of the program-wide format list: the format code, the format
// file's title (name without folder and extension), the format's title and
// the file's full path.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFormatTable : public CObject {
public:
    int code = 0;
    CString file;
    CString title;
    CString path;
};
