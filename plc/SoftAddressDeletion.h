#pragma once
// Empties the PLC addresses (*fw) of the soft-circuit symbols that begin
// with one of the given device names, page by page over the open drawing.
// A page that cannot be written stops the run; only written pages count.

#include "files/DocumentPageWalk.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"

#include <functional>
#include <utility>
#include <vector>

class CDataContainer;
class CLentraxDoc;
class CSymAttText;
class CSymbol;
class CWalkedPage;

// total counts the values changed on written pages.
struct KvPlcPageRun : KvPageWalkRun {
    // The authentication question of the run: asked once, the answer kept
    // (passes of one run share them).
    bool asked = false;
    bool allowed = true;
};

// New values of attribute texts on one page of a walk.
using KvPlannedValues = std::vector<std::pair<CSymAttText*, CString>>;
// Puts the values in and writes the page (after the stamp question of an
// authenticated drawing, asked once per walk); a refusal or a failed write
// puts the old values back, records it in run and answers false. counted is
// what the page adds to the run's total.
bool KvWritePlannedValues(CLentraxDoc& doc, CWalkedPage& page, int n, const KvPlannedValues& planned, int counted,
                          bool& asked, bool& allowed, KvPlcPageRun& run);
// Visits the circuit pages (kind 1) of the drawing with the PLC progress
// shown, each read through a walked page; visit answers false to stop.
void KvWalkCircuitPages(CLentraxDoc& doc,
                        const std::function<bool(CWalkedPage& page, int n, CDataContainer& container)>& visit);

// TRUE when the address begins with one of the names, compared without
// regard to case over the name's length.
BOOL IsAddressOfDeviceNames(const CString& address, const CStringArray& names);
// Over the pages of kind 1; with history set the change-history copy of
// each page is cleared alike (not counted). Returns the count.
int KvDeleteSoftAddresses(CLentraxDoc& doc, const CStringArray& names, BOOL history, KvPlcPageRun& run);
// Tells the user which pages were written before the one that failed.
void ReportPlcRunStopped(const KvPlcPageRun& run);
// The end of a dialog's run: the stop report, then the number of changes
// (countId formats it) when there were any, else nothingId unless the run
// stopped or the user declined. TRUE when something changed.
BOOL ReportPlcRunResult(const KvPlcPageRun& run, UINT countId, UINT nothingId);
