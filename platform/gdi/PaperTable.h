#pragma once
// Paper sizes: the print system's paper codes (dmPaperSize) and the
// program's own drawing-sheet codes, both in 0.1 mm, width x height.

#include "platform/gdi/GdiTypes.h"

// The portrait size of a DMPAPER code; FALSE for a code the table does not
// know. DMPAPER_USER takes dmPaperWidth/dmPaperLength of dm when both are
// positive.
BOOL KvPaperSizeOf(short dmPaperSize, SIZE* size, const DEVMODEW* dm = nullptr);

// A drawing sheet: its size as drawn (0.1 mm, orientation applied), the
// DMPAPER code to ask the printer for (0: leave the printer's paper as it
// is), and whether it lies in landscape.
struct KvSheetPaper {
    int code;
    SIZE size;
    short dmPaperSize;
    bool landscape;
};
// Sheet codes 0..6 (A4 portrait, A4 landscape, A3 portrait, A3 landscape,
// A2, A1 and A0 landscape); any other code is A3 portrait.
KvSheetPaper KvSheetPaperOf(int code);
