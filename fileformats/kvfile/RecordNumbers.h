#pragma once
// The numbers a record keeps as doubles that its readers turn into whole
// numbers. The readers take them through these checks, and the writers store
// no record that fails one, so a file written here always reads back.

#include "fileformats/kvfile/Entity.h"

// Whole degrees of an arc's sweep (radians), cut toward zero: the reader
// drops arcs of less than one degree. False when the sweep is no number in
// range.
bool ArcSweepWholeDegrees(double sweepAngle, long long& degrees);

// Whether the pattern and cross-state numbers of a circuit-line (104) or OR
// (105) record fit the 32-bit whole numbers the entities hold. Other records
// answer true.
bool PlacedItemNumbersFit(const entity& record);

// Whether every reader of the record would take its numbers: the arc's sweep,
// a dimension definition's directions, the circuit records' whole numbers.
// On false, why (when given) names what is wrong.
bool RecordNumbersReadable(const entity& record, const wchar_t** why = nullptr);
