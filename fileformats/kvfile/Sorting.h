#pragma once
// Sorting of values and of tables of fixed-length records.

// Ascending, by exchange of neighbours (stable).
void SortDoubles(double* values, int count);
void SortShorts(short* values, int count);
// A table of count records of recordLength bytes, ascending by the
// keyLength bytes at byte keyOffset of each record, compared as unsigned
// bytes (stable). 0, or -1 when the key lies outside the record or memory
// runs out.
int SortRecordsByKey(void* table, int count, int recordLength, int keyOffset, int keyLength);
// The same table by the wide text at byte keyOffset, at most keyLength
// characters up to a terminator, ascending or, with the flag, descending.
// 0, or -1 as above.
int SortRecordsByText(void* table, int count, int recordLength, int keyOffset, int keyLength, int descending);
