#pragma once
// CDeferredWrites: while one exists, changes to INI files and to the
// registry stay in memory, and each changed file is written once, when the
// outermost one ends or Commit is called. Readers in this process see the
// changes at once. Saving hundreds of settings thus replaces each file once
// instead of once per value, and a save is applied whole or not at all.

#include "platform/core/Types.h"

class CDeferredWrites {
public:
    CDeferredWrites();
    ~CDeferredWrites();
    CDeferredWrites(const CDeferredWrites&) = delete;
    CDeferredWrites& operator=(const CDeferredWrites&) = delete;

    // Writes every pending change now (the deferring goes on); FALSE when a
    // file could not be written (GetLastError tells why).
    BOOL Commit();
};

namespace kvdeferred {
// TRUE while a CDeferredWrites exists.
bool Active();
// A writer with pending changes registers its flush once per round.
using FlushFn = bool (*)();
void Register(FlushFn flush);
}  // namespace kvdeferred
