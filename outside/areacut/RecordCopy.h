#pragma once
// Deep copies of flat records (fileformats/kvfile/Entity.h), so that a
// record left whole by a cut can be handed back in a list of its own while
// the caller frees the input list.

#include "fileformats/kvfile/Entity.h"

// A new record equal to the source with copies of everything it owns (texts,
// point arrays, a group's members ...), unlinked (next null, prev null);
// null for a type no record is made as. Throws std::bad_alloc when memory
// runs out, leaving nothing allocated.
entity* AreacutCopyRecord(const entity* source);
