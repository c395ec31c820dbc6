#pragma once
// The automatic PLC address allocation without its dialog: the kinds and
// coils taken from the cross references, the match file beside the drawing
// (.AAA) and the two passes over the pages of the open drawing.

#include "plc/DeviceKind.h"
#include "plc/SoftAddressDeletion.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CLentraxDoc;

// Kind 1, and kind 6 while otherPage (AUTO_ADDRESS/OTHER_PAGE) is on.
BOOL IsAllocationPage(int pageKind, BOOL otherPage);
// The program setting AUTO_ADDRESS/OTHER_PAGE.
BOOL AllocationTakesOtherPages();

// Kinds (created when createKinds is set; else only the existing ones get
// coils) and coils from the "*cs" entries of the allocation pages' records.
void BuildDeviceLists(const CObList& refManagers, BOOL otherPage, KvDeviceKinds& kinds, BOOL createKinds);

// The drawing's path with everything from its last '.' as ".AAA"; empty
// when the path has no '.'.
CString MatchFilePath(const CString& drawingPath);
// The match file's text as written (CR LF line ends are the writer's).
CString FormatMatchFile(const KvDeviceKinds& kinds, int stepType);
// Parses the text; stepType stays as given when the file names none.
void ParseMatchFile(const CString& text, KvDeviceKinds& stored, int& stepType);
// Written beside and renamed over; FALSE when it could not be.
BOOL WriteMatchFile(const CString& drawingPath, const KvDeviceKinds& kinds, int stepType);
// FALSE (stored empty, stepType kept) when there is no file to read.
BOOL ReadMatchFile(const CString& drawingPath, KvDeviceKinds& stored, int& stepType);
// The stored choices over the kinds (device, address and checks; with
// coilsOnly, the coils' checks alone).
void MergeMatchFile(KvDeviceKinds& kinds, const KvDeviceKinds& stored, BOOL coilsOnly);

struct KvAllocationRun : KvPlcPageRun {
    CString collision;   // the first colliding address (empty: none)
};

// Pass 1: the coils of the checked kinds get consecutive addresses, pages
// in order, each page in reading order. A collision stops the giving of
// addresses; pages written before it keep theirs. The kinds' addresses run on.
BOOL AllocateCoilAddresses(CLentraxDoc& doc, KvDeviceKinds& kinds, int stepType, BOOL otherPage,
                           KvAllocationRun& run);
// Pass 2: every symbol naming a coil by "*cn" takes the coil's address.
BOOL CopyAddressesByCoilName(CLentraxDoc& doc, const KvDeviceKinds& kinds, BOOL otherPage, KvPlcPageRun& run);
