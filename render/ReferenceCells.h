#pragma once
// Cells of a format's reference table: a grid of cells, one per coil, each
// headed by the coil's device name over the columns "A" (a-contacts) and
// "B" (b-contacts), under which the contacts' locations are listed. The
// texts go to the text drawer the caller hands in.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <functional>

class CDC;
class CEntityRenderer;
class CText;

// The fields of a format's reference-table definition that the cells use.
struct KvReferenceTable {
    wchar_t fontFace[32] = {};
    BYTE charSet = 0;
    short originX = 0;              // top-left of the table, world
    short originY = 0;
    short rows = 0;                 // cell rows
    short cellsPerRow = 0;
    WORD columnWidth = 0;           // a cell is two columns wide
    WORD cellHeight = 0;
    WORD headHeight = 0;
};

// One contact's entry.
struct KvReferenceEntry {
    CString text;                   // the contact's location
    BOOL aContact = TRUE;           // a-contacts in column "A", b-contacts in "B"
};

struct KvReferenceCellHeaderRecord {
    CDC* dc = nullptr;
    CDoublePoint cell;              // the cell's top-left point
    const KvReferenceTable* table = nullptr;
    int color = 0;
    CString deviceName;
    double height = 0.0;
};

// Draws one prepared text (the renderer's text drawer, without placement).
using KvTableTextDrawer = std::function<void(CDC*, CText&)>;

class CReferenceCells {
public:
    // The cell's top-left point; FALSE for a cell beyond the table.
    static BOOL GetCellPoint(const KvReferenceTable& table, int cell, CDoublePoint& point);
    // A text prepared like every table text: layer 0, line spacing 10,
    // angle 0, width ratio 1, pitch 0, the table's font, the colour (black
    // with the renderer's black-and-white flag).
    static void SetupTableText(const CEntityRenderer& r, CText& text, int color, const wchar_t* face,
                               BYTE charSet);
    static void DrawReferenceCellHeader(CEntityRenderer& r, const KvReferenceCellHeaderRecord& record,
                                        const KvTableTextDrawer& draw);
    // 0 when the cell lies beyond the table.
    static int DrawReferenceCellHeaderAt(CEntityRenderer& r, CDC* dc, int cell, const KvReferenceTable& table,
                                         int color, const CString& deviceName, double height,
                                         const KvTableTextDrawer& draw);
    // The entry-th contact of the coil whose cell is cell; an entry past
    // entriesPerCell continues in the next cell, which gets its own head.
    // 0 when that cell lies beyond the table.
    static int DrawReferenceCellText(CEntityRenderer& r, CDC* dc, int cell, const CString& deviceName,
                                     const KvReferenceTable& table, const KvReferenceEntry& reference, int entry,
                                     int entriesPerCell, int color, double height, double pitch,
                                     const KvTableTextDrawer& draw);
};
