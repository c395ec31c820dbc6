#pragma once
// Allocate PLC Address of Output Card to Soft Coil: the output addresses
// ("*es") of the drawing's pages, keyed by page device code and device name,
// go into the "*fw" texts of the soft coils that name those devices.

#include "platform/core/MapStringToString.h"
#include "platform/core/ObList.h"
#include "platform/core/Types.h"
#include "plc/SoftAddressDeletion.h"

class CLentraxDoc;

// Key = the page's device code followed by the device name (key form);
// value = the output address. Entries without an address give none; a later
// entry of the same key wins.
void BuildOutputAddressMap(const CObList& refManagers, CMapStringToString& addresses);
// TRUE when the references hold an output circuit page (kind 4) and a soft
// circuit page (kind 1).
BOOL HasOutputAndSoftPages(const CObList& refManagers);
// Over the soft circuit pages of the references, in their order; a page
// where a text was set is written. The first page that cannot be written
// stops the run with its values as they were. Returns the texts set on the
// pages written.
int KvAllocateOutputAddressesToSoftCoils(CLentraxDoc& doc, const CMapStringToString& addresses, KvPlcPageRun& run);
// Document command 33570: the question, the run, the rebuilt references
// and the count.
void KvOnAllocateOutputAddressesToSoftCoils(CLentraxDoc& doc);
