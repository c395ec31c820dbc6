/*
 * Looks up paper sizes in tenths of a millimetre, by printer paper code or by a small sheet code
 * that also fixes the orientation.
 */
#include "platform/gdi/PaperTable.h"

namespace {

struct PaperRow {
    short code;
    LONG width, height;  // portrait, 0.1 mm
};

constexpr PaperRow kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794}, {DMPAPER_LEGAL, 2159, 3556}, {DMPAPER_A3, 2970, 4200},
    {DMPAPER_A4, 2100, 2970},     {10 /* A4 small */, 2100, 2970}, {DMPAPER_A5, 1480, 2100},
    {DMPAPER_B4, 2570, 3640},     {DMPAPER_B5, 1820, 2570},    {DMPAPER_ISO_B4, 2500, 3530},
    {DMPAPER_A2, 4200, 5940},     {DMPAPER_A6, 1050, 1480},    {DMPAPER_B6_JIS, 1280, 1820},
};

}  // namespace

// Custom paper takes its size from dm and needs both sides positive. On FALSE, *size is left
// untouched.
BOOL KvPaperSizeOf(short dmPaperSize, SIZE* size, const DEVMODEW* dm)
{
    if (size == nullptr)
        return FALSE;
    if (dmPaperSize == DMPAPER_USER) {
        if (dm == nullptr || dm->dmPaperWidth <= 0 || dm->dmPaperLength <= 0)
            return FALSE;
        *size = SIZE{dm->dmPaperWidth, dm->dmPaperLength};
        return TRUE;
    }
    for (const PaperRow& row : kPapers) {
        if (row.code == dmPaperSize) {
            *size = SIZE{row.width, row.height};
            return TRUE;
        }
    }
    return FALSE;
}

KvSheetPaper KvSheetPaperOf(int code)
{
    switch (code) {
    case 0: return {0, {2100, 2970}, DMPAPER_A4, false};
    case 1: return {1, {2970, 2100}, DMPAPER_A4, true};
    case 3: return {3, {4200, 2970}, DMPAPER_A3, true};
    case 4: return {4, {5940, 4200}, DMPAPER_A2, true};
    // Sheets 5 and 6 carry paper code 0, having no entry in kPapers.
    case 5: return {5, {8400, 5940}, 0, true};
    case 6: return {6, {11880, 8400}, 0, true};
    // Code 2 and unknown codes both become portrait A3, and the result reports 2, not the code
    // passed in.
    default: return {2, {2970, 4200}, DMPAPER_A3, false};
    }
}
