#pragma once
// The coil rename over the pages of a drawing: each page is changed, then
// written; a page that cannot be written stops the run, and only written
// pages are counted and logged. The log is written whole beside its path.

#include "files/DocumentPageWalk.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

#include <vector>

class CLentraxDoc;

// total counts the attribute texts changed on written pages.
struct KvCoilRenameRun : KvPageWalkRun {
    BOOL logFailed = FALSE;       // the log could not be made: nothing ran
};

// Renames by the CChangeName records; the log goes to logPath. Returns the
// count of the run (0 when the log cannot be made).
int KvRenameCoils(CLentraxDoc& doc, CObList* names, const CString& logPath, KvCoilRenameRun& run);

// Document command 33395: the question about modified pages, then the dialog.
void KvOnBatchCoilName(CLentraxDoc& doc);
// Enabled for drawing documents (also the external device names, 33616).
BOOL KvCanBatchCoilName(const CLentraxDoc* doc);
