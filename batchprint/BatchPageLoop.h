#pragma once
// The page loop of a batch print job: copies, collation, the page-type
// filter, the per-page device mode (orientation, true paper size), the blank
// page that keeps a duplex printer's passes on fresh sheets, and the cover
// sheets ahead of the pages and of every further collated pass. The printer
// and the pages are behind CBatchLoopPort, so a recording port runs it
// headless.

#include "platform/core/String.h"

struct KvBatchLoopSettings {
    int copies = 1;            // 1 to 255
    bool collate = false;
    bool singlePage = false;   // only the current page
    int pageTypeMask = -1;     // bit c prints page class c; -1 all
    bool coverSheets = false;
    bool truePaperSize = false;
};

class CBatchLoopPort {
public:
    virtual ~CBatchLoopPort() = default;
    // The current page's paper size code (0 A4 portrait .. 6 A0) and page
    // class (0-9; any other class always prints).
    virtual int CurrentPaperCode() = 0;
    virtual int CurrentPageClass() = 0;
    // The page the loop is on, for the symbol loader's log lines.
    virtual void SetPrintingPage(int page) = 0;
    // The device mode for the page: orientation 1 portrait or 2 landscape,
    // paper size 0 to keep the one set. FALSE when the mode cannot be
    // changed (the page prints on the unchanged context, as simplex); duplex
    // receives the mode's duplex value.
    virtual BOOL SetPageMode(short orientation, short paperSize, short& duplex) = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    // Draws the current page on the started sheet (a long reference table
    // may end it and start further sheets itself).
    virtual void PrintCurrentPage() = 0;
    // The next printable page of the list, 0 at its end (or in single-page
    // mode); the list cursor set back to stand on the first page.
    virtual int NextPrintablePage() = 0;
    virtual void RewindToFirstPage() = 0;
    // Makes the page current, read afresh; FALSE when it cannot be read.
    virtual BOOL GoToPage(int page) = 0;
    // Every cover sheet, each printed repeat times in a row; the page window
    // fitted to the current page again after them.
    virtual void PrintCoverSheets(int repeat) = 0;
};

struct KvBatchLoopResult {
    bool error = false;          // a StartPage or EndPage failed: AbortDoc
    bool pageNotReached = false; // the loop ended at a page it could not read
    int pageNotRead = 0;         // that page
    int sheets = 0;              // pages put on paper, blank ones included
};

// Orientation for a paper size code: 1 for 0 and 2, else 2.
short KvBatchOrientationOf(int paperCode);
// The printer paper for a paper size code with true paper size on: 9 (A4),
// 8 (A3), 66 (A2); 0 (keep the one set) for A1, A0 and others.
short KvBatchPrinterPaperOf(int paperCode);
// Whether the page-type mask prints a page of this class.
bool KvBatchPagePassesMask(int pageClass, int mask);
// The spooler's name of the job: the title's first 31 characters.
CString KvBatchDocumentName(const CString& title);

// Runs the loop from the current page (firstPage) to the end of the job.
KvBatchLoopResult KvRunBatchPageLoop(CBatchLoopPort& port, const KvBatchLoopSettings& settings, int firstPage);

// The number of cover sheets for entries index records, a first row of
// firstRow, rows1 rows on the first format and rows2 on the continuation
// format (0: none counts). Never negative.
int KvCoverSheetCount(int entries, int firstRow, int rows1, int rows2);
// Orientation of a cover format by its paper code (1 for 0 and 2, else 2).
inline short KvCoverOrientationOf(int paperCode) { return KvBatchOrientationOf(paperCode); }
