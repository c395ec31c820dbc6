#pragma once
// The program-wide list of the format folder's format files, filled by a
// worker thread and read by the format dialogs. One party at a time works
// on it: whoever wins the busy flag's test-and-set; the others do without
// (the collector returns 0, a reader shows no formats) and never wait.

#include "app/FormatTable.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <atomic>

extern CObList g_formatList;  // of CFormatTable*, owned
extern std::atomic<int> g_bFormatListBusy;

// Test-and-set of the busy flag: true when the caller now holds the list.
bool KvTakeFormatList();
void KvReleaseFormatList();

// Deletes every entry (the caller holds the list or no thread runs).
void ClearFormatList();

// The format code as listed: the header's format type, renumbered for
// drawing type 5 (6 and more count from 0, the others from 2).
int KvListedFormatCode(int formatType, int drawingType);

// Collects the FTW and FTL format files of the folder (this folder only)
// into the list, FTW first, a title once: 1 after a collection, 0 when the
// list was busy.
UINT CollectFormatFilesThread(const CString& folder);

// Puts the frame's format list in force for formats/' format pickers: a copy
// taken under the busy flag, and the active drawing's old-family flag.
void KvInstallFrameFormatListSource();
// The format chooser of the generated list dialogs (MainFrameListCommands.cpp).
void KvInstallListFormatChooser();
