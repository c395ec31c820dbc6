#pragma once
// Title-block keywords ("*DN", "*PG", "*RM1" ...): one candidate of three or
// four characters expanded into the value of a page of a drawing. The view
// (what it paints) and the document (what is printed) both come here, so a
// keyword shows the same on the screen and on paper.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;
class CLentraxDoc;
class CObList;
class CPageInfo;
struct ZbnHeaderED;

// One row of the system keyword table: the keyword and the string-table
// number of its description. The table ends with an empty keyword.
struct KvTitleKeywordRow {
    const wchar_t* keyword;
    UINT descriptionId;
};
const KvTitleKeywordRow* KvTitleKeywordTable();
// True when text is exactly a keyword of the table.
bool KvIsSystemTitleKeyword(const CString& text);

// What the batch printer gives keywords in place of the main program's: the
// command line's total page count (0: the header's), the continuation sheet
// of a long reference table ("*PO"), the printed drawing's own file name
// (the document is a temporary copy) and its two display switches.
struct KvBatchKeywordValues {
    int totalPages = 0;
    int continuationSheet = 0;
    CString fileName;
    int dcnndiz = 1;
    int enableClass0 = 0;
};

// What a keyword's value is made of.
struct KvTitleKeywordSourceData {
    const KvBatchKeywordValues* batch = nullptr;  // null in the main program
    const ZbnHeaderED* header = nullptr;
    const CPageInfo* page = nullptr;   // the page as held in memory
    int pageNumber = 0;
    const CObList* refManagers = nullptr;  // CRefManager, in page order; may be null
    CString documentPath;
    // The document's entry (a page by number, on the print and output
    // paths): *DNC and *ZPC leave a changing number of 0 out whatever
    // DCNNDIZ says, and *DP compares device codes ignoring case.
    bool documentEntry = false;
};

// TRUE with out set (maybe empty) when the candidate is a keyword, FALSE
// (out untouched) when it is none.
BOOL KvExpandTitleKeyword(const KvTitleKeywordSourceData& data, const CString& candidate, CString& out);

// The same for a page of a document: the page shown by a view, or a page of
// the document by number (FALSE for every candidate while that page is not
// held in memory).
BOOL KvExpandPageTitleKeyword(const CLentraxDoc& doc, const CDataContainer& page, int pageNumber,
                              const CString& candidate, CString& out);
BOOL KvExpandDocumentTitleKeyword(CLentraxDoc& doc, int page, const CString& candidate, CString& out);

// The date format row of a header's code; codes outside the table take row 0.
int KvTitleDateFormatRow(int code);
