#pragma once
// The layer batch alterations of a drawing:
// - Edit > Batch Alteration > Batch Alteration for Applying Layer State
//   (command 33603): the display, lock and print bits of the active page
//   into every page record.
// - ... Batch Alteration for Remove Specific Layer... (command 33657): every
//   entity of a layer that is not in a group, locked layers included.
// Both write straight into the drawing file and record no undo step.

#include "platform/core/Types.h"

#include <vector>

class CDataContainer;
class CLentraxDoc;
class CObList;
class CObject;
class CPageInfo;

struct KvLayerStateRun {
    std::vector<int> written;
    int failedPage = 0;  // the page whose record could not be written, 0 none
};
// The three layer bit sets of source into the record of every page (loaded
// pages in memory too); the entities are left alone. Stops at the first
// record it cannot write.
void KvApplyLayerStateToPages(CLentraxDoc& doc, const CPageInfo& source, KvLayerStateRun& run);

// Takes the entities of the layer that are in no group (group code 0) out
// of the page's list; the caller deletes or puts them back.
std::vector<CObject*> KvTakeLayerEntities(CDataContainer& page, int layer);

struct KvRemoveLayerRun {
    int total = 0;  // entities removed from written pages
    std::vector<int> written;
    int failedPage = 0;
    BOOL cancelled = FALSE;
};
// The removal over every page through the document's page walk: a loaded
// page loses its undo history; a page whose write fails keeps its entities
// and stops the run.
void KvRemoveLayerData(CLentraxDoc& doc, int layer, KvRemoveLayerRun& run);

BOOL KvCanBatchLayerState(const CLentraxDoc* doc);
BOOL KvCanBatchRemoveLayer(const CLentraxDoc* doc, BOOL hasSelection);
// The commands: question, authentication, the change and its message.
void KvOnBatchLayerState(CLentraxDoc& doc, int activePage);
// layers: the frame's layer records for the layer chooser.
void KvOnBatchRemoveLayer(CLentraxDoc& doc, CObList* layers);

// 27975 with the page that stopped a batch run and the pages written before.
void KvReportStoppedRun(int failedPage, const std::vector<int>& written);
