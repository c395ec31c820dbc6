#pragma once
// The reference-table definition a format carries, and the small rules its
// tables and the reference-area labels follow (name wrapping, cells of a
// doubled table, label texts).

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CDC;
class CEntityRenderer;
class CLentraxDoc;
class CObList;
class CRefArea;
class CReference;
struct reference;

// The fields of a format's reference-table definition that the tables use.
struct KvReferenceTableDefinition {
    int coilTable = 0;              // 0: no coil table
    int addressTable = 0;           // 0: no address table
    COLORREF lineColor = 0;
    COLORREF textColor = 0;
    CString face;
    BYTE charSet = 0;
    BYTE listTextHeight = 0;
    BYTE listColumnWidth = 0;
    short tableType = 0;            // 0 normal, 2 doubled (a and b halves)
    short orientation = 0;          // non-zero: blocks side by side, a coil per row
    short originX = 0;
    short originY = 0;
    short blockCount = 0;
    short rowsPerBlock = 0;
    short listEntriesPerRow = 0;
    short innerLineWidth = 1;
    short frameLineWidth = 1;
    short addressOriginX = 0;
    short addressOriginY = 0;
    short addressBlockCount = 0;
    short addressRows = 0;
    short addressInnerLineWidth = 1;
    short addressFrameLineWidth = 1;
    short cellWidth = 0;            // orientation 0
    short blockHeight = 0;
    short headerHeight = 0;
    short blockWidth = 0;           // orientation non-zero
    short rowHeight = 0;
    short nameColumnWidth = 0;
    short addressBlockWidth = 0;
    short addressRowHeight = 0;
    short addressColumn1Width = 0;
    short addressColumn2Width = 0;
    short addressColumn3Width = 0;
};

// The definition as the format's 136-byte block holds it.
KvReferenceTableDefinition KvReferenceTableOf(const reference& block);

// A device name of wrapAt or more characters gets a line feed before its
// wrapAt-th character.
CString KvWrapDeviceName(const CString& name, int wrapAt);
// Where the coil table wraps device names.
int KvDeviceNameWrap(const KvReferenceTableDefinition& def);
// Cells a coil takes in a doubled table for its longer contact list.
int KvDoubledTableCells(int contacts);
// The label of column (or row) i of a reference area; excluded letters are
// passed over.
CString KvReferenceAreaLabel(const CRefArea& area, bool column, int i);

// One contact of a coil: its page-line position and kind (0 a, 1 b).
struct KvCoilContact {
    CString position;
    int kind = 0;
};

// A coil of the page as the reference table lists it.
struct KvCoilReference {
    CString deviceName;
    CString comment;
    CString code;                   // attribute code ("*ds" ...)
    int noList = 0;                 // kept out of the lists
    int softCoil = 0;               // a soft-coil name: never listed
    KvCoilContact* contacts = nullptr;
    int contactCount = 0;
    CDoublePoint position{0.0, 0.0};  // where the coil stands on its page
};

// Whether the coil table (or the lists) leaves the coil out: no name or
// comment, a soft-coil name, or a "*ds" coil without contacts while the
// drawing hides those.
bool KvCoilLeftOutOfTable(const KvCoilReference& coil, BOOL hideDsWithoutContacts);

// The text colour of the tables: black in monochrome output, white for a
// black text on a black background.
COLORREF KvReferenceTableTextColor(const KvReferenceTableDefinition& def, int monochrome);

// The coils of a page's coil table (its CRefTable rows), with the contact
// lists they point into.
struct KvCoilReferenceSet {
    std::vector<KvCoilReference> coils;
    std::vector<std::vector<KvCoilContact>> contacts;
};
KvCoilReferenceSet KvCoilReferencesOf(const CObList& refTables);

// Where a coil table that ran out of room goes on: the coil and how many of
// its contacts are already listed.
struct KvReferenceTableCursor {
    int coil = 0;
    int contact = 0;
};

// The printer's side of a coil table longer than its area. Called when the
// area is full and coils remain: the full sheet is finished and the next one
// begun; def may be switched to the definition the table goes on in. FALSE
// ends the table.
class KvReferenceSheetHost {
public:
    virtual ~KvReferenceSheetHost() = default;
    virtual BOOL NextReferenceSheet(const KvReferenceTableDefinition*& def) = 0;
};

// One row of the address table: the address, its device's comment and the
// page where the device stands.
struct KvAddressTableRow {
    CString address;
    CString comment;
    CString page;
};
// The rows of a page's address table from the drawing's cross references:
// the page's records of an address code ("*DZ" and "*DY" only with a PLC
// address), each address once.
std::vector<KvAddressTableRow> KvAddressTableRowsOf(const CLentraxDoc& doc, int page);
// A drawing page's reference table over its title block, as the format's
// block defines it: the coil table's frame and contents (table types 0 and
// 2) or its reference lists (the others), then the address table's texts.
void KvDrawPageReferenceTable(CEntityRenderer& renderer, CDC* dc, const CLentraxDoc& doc, int page,
                              const reference& block, const CObList& pageRefTables);
// The name's first entry of a device code, else its last "*es" entry.
const CReference* KvFindDeviceReference(const CLentraxDoc& doc, const CString& name);
