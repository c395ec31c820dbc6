#pragma once
// The two comments last entered in the program (main and sub comment). The
// attribute editor offers them when KEEP_LAST_ENTERED is on; picking up a
// symbol in a view takes them from that symbol.

#include "platform/core/String.h"

CString& KvLastMainComment();
CString& KvLastSubComment();
