#pragma once
// What a batch print changes in the renderer: where the page lands on the
// paper, how wide pens are, which colours print, and which coil comments of
// a symbol show. The batch printer hands the renderer one of these for a
// printed page; without one (the main program) the renderer draws as always.

#include "platform/core/Point.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

struct KvPrintVariants {
    // World units added to every point before the mapping (x to the
    // right, y down the page).
    CDoublePoint areaOffset;
    // Printer pixels added after the mapping: the vertical pair for upright
    // A4 and A3 paper (codes 0 and 2), the horizontal pair for the rest.
    CPoint horizontalPaperOffset{0, 0};
    CPoint verticalPaperOffset{0, 0};
    // Printer pixels added to every pen drawn from a width.
    int emphasisWidth = 0;
    // Pure white prints black.
    bool whiteToBlack = true;
    // 0 every coil comment, 1 main comments only ("*GC"), 2 sub comments
    // only ("*GS").
    int coilCommentMode = 0;
    // 0: a contact's PLC address in the printed page's own program is
    // written without its program prefix ("P1-"); 1: always with it.
    int cpuPrefix = 1;
};

// The device offset of a page by its paper code.
CPoint KvPrintPaperOffset(const KvPrintVariants& variants, int paperCode);
// The pen of an entity's width code: code + 1 + emphasis for codes 0..9,
// one pixel above that.
int KvPrintPenWidth(int widthCode, int emphasis);
// The printed colour of a chosen one.
COLORREF KvPrintColor(COLORREF chosen, bool monochrome, bool whiteToBlack);
// True when the coil comment mode leaves out the attribute text of code.
bool KvCoilCommentHidden(int mode, const CString& code);
// A contact's PLC address as printed on a page of program index
// pageProgram (0-based).
CString KvPrintPlcAddress(const CString& address, int cpuPrefix, int pageProgram);
