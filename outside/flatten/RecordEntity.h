#pragma once
// The entity a page read makes of one record, for the records it gives to be
// made again from the kept record when a save asks for them.

#include "fileformats/kvfile/RecordList.h"

class CEntity;

namespace flatten {

// A new entity the caller owns, made as DataConv makes it (a segment's start
// left unset); null for a record no entity holds.
CEntity* MakeEntityOfRecord(const entity* record);

}  // namespace flatten
