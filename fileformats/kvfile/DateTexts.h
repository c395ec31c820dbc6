#pragma once
// The current local time as the file library writes it.

#include "platform/core/String.h"

// "%y/%m/%d"
void TodayText(CString& out);
// "%y-%m-%d %H:%M:%S"
void NowStampText(CString& out);
// "%H:%M"
void NowTimeText(CString& out);
// "%X" (the C locale's time, 12:34:56)
void NowLocaleTimeText(CString& out);
