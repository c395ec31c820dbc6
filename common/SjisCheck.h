#pragma once
// Whether a text survives the 8-bit Japanese code page that older drawings,
// the 8-bit workspace file and outside tools store.

#include "platform/core/String.h"

// 1 when the text does not convert to Shift-JIS or holds one of the
// characters that convert but do not come back (Ã, Ç, Í); an empty text is
// never bad.
int HasBadCharacter(const CString& text);
// count copies of ch; empty for count <= 0.
CString RepeatCharacter(wchar_t ch, int count);
