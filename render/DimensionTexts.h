#pragma once
// The tolerance text of a dimension: the deviations as one "±" line or as
// "+" and "-" lines with the numbers padded to equal integral width.

#include "platform/core/String.h"

// Fills out and answers how far (times the value text's height) the text is
// raised above the value text; 0 when both deviations are empty.
double KvDimensionToleranceText(const CString& upper, const CString& lower, bool angleKind, CString& out);
