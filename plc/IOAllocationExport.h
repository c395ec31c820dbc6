#pragma once
// Edit > Export > Convert I/O Allocation into CSV: the drawing's input and
// output addresses, as the cross references hold them, written by the table
// library to a text file the user names; and Create CSV from I/O Drawings,
// the address texts of the I/O circuit pages as a spreadsheet text.

#include "outside/tablegen/IOPoint.h"
#include "platform/core/ObList.h"

class CLentraxDoc;

// One point per "*ds"/"*es" entry of the references, pages in order: the
// text as drawn, the device on its line, the comments and the page's
// device code and kind.
CIOPointList KvIOPointsFromReferences(const CObList& refManagers);
// Document command 33307: the table library makes I/O allocation list
// pages, which replace the active page and follow it, follow it, or go
// after the last page, as the user chose. A refused insert or a page that
// cannot be written stops the run with a message; the pages written stay.
// The number of pages placed.
int KvOnImportIOAllocation(CLentraxDoc& doc, int activePage);
// Document command 33571: the save dialog (folder EXPCSV/IO_PATH), then the
// file. The active page is the one the frame shows.
void KvOnExportIOAllocation(CLentraxDoc& doc, int activePage);
// Document command 33637: the spreadsheet library asks for the file itself.
void KvOnExportIODrawings(CLentraxDoc& doc);
// Document command 33638: the spreadsheet library reads the text the user
// names and makes I/O circuit pages from the active page, the first over
// it and the rest inserted behind it; the document then takes the pages
// again from the file. Nonzero when pages were made.
int KvOnImportIODrawings(CLentraxDoc& doc, int activePage);
