#pragma once
// What the plc tests share.

#include "platform/core/String.h"

#include <string>

inline std::string KvPlcNarrow(const CString& s) { return CStringA(s).GetString(); }
