#pragma once
// Writing generated list pages (function-block, register and design-change
// lists) into the open drawing of a document: an empty page is inserted
// before any page beyond the first, the page's format travels with it in
// drawings whose pages carry their formats, every write is checked, and the
// views of the start page take it again at the end. A refused insert or a
// failed write stops the run: nothing goes over a page that was there.

#include "outside/flatten/PageInfo.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>
#include <utility>
#include <vector>

class CDataExchange;
class CLentraxDoc;
class CObList;
class CProgressDialog;
class CWnd;

// Where the list pages go: 0 over the start page and inserted after it,
// 1 all inserted after the start page, 2 all after the last page.
int KvFirstListPage(int mode, int startPage, int pageCount);

// The row number of a point on a circuit page: the paper height less y and
// the grid origin, over the row pitch, plus the first row number.
int KvListRowOfPoint(const CPageInfo& page, double y);

// What a list dialog asks before the list pages are made: where they go
// (KvFirstListPage's mode), their page name and their format.
struct KvListPageChoice {
    int mode = 0;  // 0 overwrite and insert, 1 insert after, 2 append
    CString pageName;
    CString formatName;
    BOOL disableFormat = FALSE;
};

// The choice as the program's profile keeps it under the list's section;
// an unknown placement falls back to 0.
void KvLoadListPageChoice(KvListPageChoice& choice, const wchar_t* section, const CString& defaultName,
                          const CString& defaultFormat);
void KvSaveListPageChoice(const KvListPageChoice& choice, const wchar_t* section);

// The list dialogs share their placement, page name and format controls:
// their data exchange, the format controls off while "no format" is
// checked, and the format chooser's answer taken into the choice.
void KvExchangeListPageChoice(CDataExchange* pDX, KvListPageChoice& choice);
void KvEnableListFormatControls(CWnd& dialog);
void KvBrowseListFormat(CWnd& dialog, int paperKind, KvListPageChoice& choice);

// The format named by the drawing's header record; empty when it cannot be
// read. The list dialogs offer it until another is chosen.
CString KvDrawingHeaderFormat(CLentraxDoc& doc);

// Turns the start page's record into the list pages' one: a drafting page
// (kind 7) on paper kind 2 with the chosen name and format (none when it is
// disabled, the start page's when none was chosen), shown, with no device
// code or sheet name.
void KvMakeListPageRecord(CPageInfo& record, const KvListPageChoice& choice);

// Opens the progress window of a list run with its status line and number
// of steps; FALSE when it could not be shown (the run goes on without it).
BOOL KvOpenListProgress(CProgressDialog& progress, const CString& status, int steps);

// Reads the pages of the drawing one by one for a list, under a progress
// window the user may cancel: each page whose record accept takes (other
// than skipPage) is handed to take with its marked entities removed and the
// rest in reading order. 1 when cancelled, else 0 (also when the file's
// header cannot be read).
int KvReadListSourcePages(CLentraxDoc& doc, const CString& status, int skipPage,
                          const std::function<bool(const CPageInfo&)>& accept,
                          const std::function<void(CObList& entities, const CPageInfo& info, int page)>& take);

class CListPageWriter {
public:
    // The record is copied; every page is written with it.
    CListPageWriter(CLentraxDoc& doc, int startPage, const CPageInfo& record);
    CListPageWriter(const CListPageWriter&) = delete;
    CListPageWriter& operator=(const CListPageWriter&) = delete;

    // Writes the entities as page n (the list is emptied in any case). A page
    // above the start page is inserted empty first. FALSE, with the user
    // told, when the insert was refused or the write failed; the writer then
    // refuses every further page.
    BOOL WritePage(CObList& entities, int page);
    BOOL Failed() const { return m_failed; }
    // The pages behind the start page were inserted beforehand (a list that
    // names its own page numbers): nothing more is inserted.
    void SetPagesInserted() { m_pagesInserted = TRUE; }
    int Written() const { return m_written; }
    CPageInfo& Record() { return m_record; }

    // Reads each written page again, hands its entities to the change and
    // writes it back when the change answered TRUE (pages of kind 7 only).
    void RewritePages(int first, int last, const std::function<BOOL(CObList&)>& change);
    // After a run that inserted its pages (placement 0 or 1), the page
    // numbers on the written pages move by the pages inserted: renumber gets
    // each page's entities and that shift, and answers TRUE when it changed
    // any. Nothing happens for placement 2 or when nothing was written.
    void RenumberListPages(int mode, const std::function<BOOL(CObList&, int shift)>& renumber);
    // The start page's views take it again, the references, the page combo
    // and the views follow the file.
    void Finish();

private:
    BOOL WriteEntities(CObList& entities, int page, CPageInfo& record);

    CLentraxDoc& m_doc;
    CString m_path;
    int m_start;
    CPageInfo m_record;
    BOOL m_failed = FALSE;
    int m_last = 0;
    int m_written = 0;
    BOOL m_pagesInserted = FALSE;
};

// Frees every entity of a list.
void KvFreeListEntities(CObList& list);

// The format chooser of the list dialogs (paper kind in, file name out);
// the program installs the format selection dialog. FALSE on Cancel or
// when none is installed.
using KvListFormatChooser = std::function<BOOL(int paperKind, CString& fileName)>;
void KvSetListFormatChooser(KvListFormatChooser chooser);
BOOL KvChooseListFormat(int paperKind, CString& fileName);
// The formats of a paper kind (file name, title) in the program's order;
// none when no source is installed or the list is taken.
using KvListFormatRowsSource = std::function<std::vector<std::pair<CString, CString>>(int paperKind)>;
void KvSetListFormatRows(KvListFormatRowsSource source);
std::vector<std::pair<CString, CString>> KvListFormatRows(int paperKind);

// The three placements (overwrite and insert, insert after, append) into
// a drop list of a dialog.
void KvFillListPlacementCombo(CWnd& dialog, int id);
