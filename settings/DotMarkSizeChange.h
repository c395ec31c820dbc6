#pragma once
// The change that the batch "Dot/Mark Size" alteration makes to one page:
// connection dots get the diameter, connect lines and OR branches the mark
// size. The document walks the pages; this says whether a page changed, so
// an unchanged page is neither redrawn nor written.

#include "outside/entcore/Entity.h"

// The number of entities that changed (0: the page stays as it was).
int ChangeDotAndMarkSize(CEntityList& entities, int size);
