/*
 * Each function reads the clock once and overwrites the caller's string with that local time in
 * its own layout.
 */
#include "fileformats/kvfile/DateTexts.h"

#include "platform/core/Time.h"

void TodayText(CString& out) { out = CTime::GetCurrentTime().Format(L"%y/%m/%d"); }
void NowStampText(CString& out) { out = CTime::GetCurrentTime().Format(L"%y-%m-%d %H:%M:%S"); }
void NowTimeText(CString& out) { out = CTime::GetCurrentTime().Format(L"%H:%M"); }
void NowLocaleTimeText(CString& out) { out = CTime::GetCurrentTime().Format(L"%X"); }
