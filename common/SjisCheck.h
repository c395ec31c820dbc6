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

class CObList;
class CPageInfo;

// Replaces every bad text of the list's entities (for a symbol its
// attribute values; definitions are not visited) by as many substitutes as
// it has characters. 1 when anything was replaced.
int ReplaceBadCharacterTexts(CObList* list, wchar_t substitute);
// 1 when a text of the list, or of the definitions of its symbols (looked
// up, and loaded on a miss, in the symbol cache), is bad.
int HasBadCharacterTexts(CObList* list, const CPageInfo& page);
