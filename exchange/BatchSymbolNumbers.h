#pragma once
// The symbol-number change over the pages of a drawing: every symbol whose
// number is a key of the pairs takes the paired number (each symbol looked
// up once, so pairs do not chain). Written page by page; a page that cannot
// be written stops the run, and only what was written is counted and logged.

#include "platform/core/String.h"

#include <map>
#include <vector>

class CLentraxDoc;

struct KvSymbolNumberRun {
    int total = 0;                // symbols changed on written pages
    std::vector<int> written;     // the pages written, in order
    int failedPage = 0;           // the page that could not be written (0: none)
    BOOL declined = FALSE;        // the authenticated drawing was not to change
    CString log;                  // the log text ("\n" line ends)
};

// Changes page onlyPage (0: every page). The log keeps its lines for the
// pages visited.
void KvChangeSymbolNumbers(CLentraxDoc& doc, const std::map<int, int>& pairs, int onlyPage, KvSymbolNumberRun& run);

// Document command 33575: the dialog, the change, the log "chgsymlog.txt"
// in the temporary folder (opened afterwards) and the count. activePage is
// the active view's page.
void KvOnBatchSymbolNumber(CLentraxDoc& doc, int activePage);
// Enabled for drawing documents whose file version code is not 9.
BOOL KvCanBatchSymbolNumber(const CLentraxDoc* doc);

// Opens a finished log (the shell's "open"); tests put a recorder in.
using KvLogOpener = void (*)(const CString& path);
void KvSetExchangeLogOpener(KvLogOpener opener);
void KvOpenExchangeLog(const CString& path);
