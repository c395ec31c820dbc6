#pragma once
// The numbers a record keeps as doubles that its readers turn into whole
// numbers. The readers take them through these checks, and the writers store
// no record that fails one, so a file written here always reads back.

#include "fileformats/kvfile/Entity.h"

// Whole degrees of an arc's sweep (radians), cut toward zero: the reader
// drops arcs of less than one degree. False when the sweep is no number in
// range.
bool ArcSweepWholeDegrees(double sweepAngle, long long& degrees);

// A pattern or cross-state number of a circuit-line (104) or OR (105)
// record as the 32-bit whole number the entity holds, by one rule for every
// reader: the whole part (cut toward zero) modulo 2^32, so -2.5 reads as
// 4294967294 (the bits of -2) and 2^32 + 5 as 5; a value that is no number or
// infinite reads as 0. A single doubtful value never costs the page.
DWORD PlacedItemWholeNumber(double value);

// Whether every reader of the record would take its numbers: the arc's sweep
// and a dimension definition's directions.
// On false, why (when given) names what is wrong.
bool RecordNumbersReadable(const entity& record, const wchar_t** why = nullptr);
