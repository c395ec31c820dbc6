#pragma once
// Counting a numbering part one down: the twin of the count-up step that
// numbering texts take while the count direction is set downwards.

#include "platform/core/String.h"

// The part counted one down in its number kind (1 octal, 2 decimal,
// 3 hexadecimal, 4 word-and-bit, 5 letter). keepWidth keeps the part's
// length (zero-padded); without it the plain number is written. Returns 1
// when the step borrowed from the part to its left, else 0; an empty part
// stays empty and gives 1.
int CountDownTextPart(CString& part, int kind, BOOL keepWidth);
