#pragma once
// The innermost step of the option conditions: a flat expression of '0' and
// '1' joined by '&' and '|', with optional blanks and '!' before a digit,
// evaluated strictly from left to right (no precedence: 1|0&0 is 0).

#include "platform/core/ObList.h"
#include "platform/core/String.h"

// 1 and the value (0 or 1) in result for a valid flat expression; 0 for a
// malformed one (result untouched).
int EvaluateFlatCondition(const wchar_t* text, int& result);
// "1" when the first COptionValue of that name (case-sensitive) is on, "0"
// when it is off or missing.
CString GetOptionValueText(const wchar_t* name, const CObList* values);
