#pragma once
// The document's option map (option name to COptionData) and the on/off
// state of an option entity: its own option's state, or the value of its
// condition, a boolean expression over option names with '!', '&', '|' and
// parentheses. '&' and '|' apply strictly from left to right; a malformed
// condition counts as off, and so does an option the map does not hold.

#include "platform/core/MapStringToOb.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/StringList.h"

class COption;

// Deletes every record of the map and empties it.
void FreeOptionMap(CMapStringToOb* map);
// Sets the record of name. 1 when an existing record changed; 0 when it
// was already so, or when a new record was added.
int SetOptionMapEntry(CMapStringToOb* map, const wchar_t* name, const wchar_t* mainComment, const wchar_t* subComment,
                      int value);
// 1 and the record's comments (and its state, when asked) when the map holds
// name, else 0 and nothing written.
int GetOptionMapEntry(const CMapStringToOb* map, const wchar_t* name, CString& mainComment, CString& subComment,
                      int* value = nullptr);
// Appends every option name of the expression to list. Returns the list's
// count.
int SplitOptionExpression(const wchar_t* expression, CStringList& list);
// The expression with each name replaced by "1" when values holds it on,
// else by "0".
CString SubstituteOptionValues(const wchar_t* expression, const CObList* values);
// 1 or 0 for an expression of '0', '1', operators, parentheses and blanks;
// -1 when it is malformed.
int EvaluateOptionExpression(const wchar_t* expression);
// The on/off state of an option entity against the map.
int EvaluateOptionCondition(const CMapStringToOb* map, const COption* option);
