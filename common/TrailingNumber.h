#pragma once
// Numbers at the end of texts (terminal numbers, device names such as X001)
// stepped by copies with count-up, also when written in full-width digits;
// small mark codes and suffixes that texts carry.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntity;
struct CPageInfo;
struct CDoublePoint;

// Steps the trailing decimal number of the text; 1 when there was one.
// A zero-padded number keeps its width while it fits (X009 + 1 is X010), a
// full-width number stays full-width (the minus too).
int StepTrailingNumber(CString& text, int step);
// Steps the trailing numbers of a text, of a symbol's attribute values (but
// for the codes that are never stepped) or of an arrow's comment; the number
// of texts stepped.
int StepEntityNumbers(CEntity* entity, int step);
// A copy counted down once as a decimal part of kept width; with twice, once
// more unless the first step borrowed.
CString StepNumberText(const CString& text, BOOL twice);
// Removes the second comma of every ",," until none is left; the number removed.
int CollapseDoubleCommas(const CString& text, CString& result);
// A trailing " R" removed; 1 when there was one.
int RemoveRMark(CString& text);
int EndsWithRMark(const CString& text);
// 1 when the text begins with one of the text-mark codes ("!MN", "!R1" ...),
// copied into code (4 characters) when given.
int GetTextMarkCode(const wchar_t* text, wchar_t* code);
// The status bar's reference text of a point of a page.
CString MakePointStatusReference(const CPageInfo& page, int pageNumber, const CDoublePoint& point);
// The code the program uses for a PLC type code: the merged family (16)
// stands for its FX (12, flag set) or Q (15) member.
WORD NormalizePlcCode(WORD code, BOOL flag);
