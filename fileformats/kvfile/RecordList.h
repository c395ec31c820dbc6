#pragma once
// Making, linking and releasing flat records (see Entity.h).

#include "fileformats/kvfile/Entity.h"

// The previous pointer of the first record of a list: all bits set, so that
// code walking backwards stops there rather than at a null pointer.
inline entity* ListHeadMark() { return reinterpret_cast<entity*>(~static_cast<std::uintptr_t>(0)); }
// True when the record is the first of its list.
inline bool IsListHead(const simple* record) { return record->prev == ListHeadMark() || record->prev == nullptr; }

class CRecordArena;

// A zeroed record of the type, with the type's defaults (a symbol's area
// corners -1.0, a text's style 10); null for a code that is no memory type.
// Made in the arena when one is given (RecordArena.h), else in a block of
// its own.
entity* NewRecord(WORD type, CRecordArena* arena = nullptr);
// Releases the record and everything it owns, whatever its type (a group's
// members and flag records, a raised mark's text, a memo's strokes ...).
// It does not unlink the record.
void FreeRecord(entity* record);
// Releases every record from head on along the next pointers.
void FreeRecordList(entity* head);
// A detached copy of a definition with its own points (its list links
// cleared); released with FreeRecord.
dimension2* CopyDefinition(const dimension2& definition);

// Appends the record: the first record's previous pointer becomes
// ListHeadMark(), the record's next pointer null and its mark 0.
void AppendToList(entity*& head, entity*& tail, DWORD& count, entity* record);
// Takes the record out of the list, joining its neighbours; it is not
// released and the count is not changed.
void UnlinkFromList(entity*& head, entity*& tail, entity* record);
