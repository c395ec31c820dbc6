#pragma once
// The walk of every page of a drawing that the batch commands share: a page
// in memory is changed there (its views repaint and it is saved), any other
// page is read for the step, saved when changed and let go again. Entities
// marked as the original drawing stay aside and are written back unchanged.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CLentraxDoc;
class CPageInfo;
class CWordArray;

// The page step: TRUE when it changed the list of the page.
using KvPageStep = std::function<BOOL(CEntityList& list, const CPageInfo& info, int page)>;

// Walks pages 1..page count with the progress text; the number of pages changed.
int KvWalkDrawingPages(CLentraxDoc& doc, const CString& progressText, const KvPageStep& step);
// The same walk over the given pages only, one progress step each; pages
// the drawing does not have are passed over.
int KvWalkChosenPages(CLentraxDoc& doc, const CString& progressText, const CWordArray& pages, const KvPageStep& step);

// Edit > Circuit Batch Alteration > Batch delete of imported contact
// comments (33547): asks first; the number deleted, -1 when not asked on.
// Reports the count.
int KvDeleteImportedContactComments(CLentraxDoc& doc);

// Edit > Circuit Batch Alteration > Batch Alteration for Dot/Mark Size
// (33423): the size asked for (the circuit dot setting first), then the
// active page changed and, for all pages, every other page walked. The
// number of pages changed, -1 when cancelled.
int KvBatchChangeMarkSize(CLentraxDoc& doc, int activePage);
