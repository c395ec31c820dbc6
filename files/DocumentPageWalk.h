#pragma once
// What the drawing-wide scans and batch edits share: one page of a walk
// (the loaded one, or read for the step and unloaded after it), the walk
// itself, the 24547 question before the first change of an authenticated
// drawing, the write of a changed page and the report of a stopped run, and
// the text helpers of the search and replace.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>
#include <utility>
#include <vector>

class CDataContainer;
class CLentraxDoc;
class CSymAttText;

class CWalkedPage {
public:
    CWalkedPage(CLentraxDoc& doc, int page);
    // A page read for the step goes again, unsaved changes with it.
    ~CWalkedPage();
    CWalkedPage(const CWalkedPage&) = delete;
    CWalkedPage& operator=(const CWalkedPage&) = delete;
    // Null when the page can be neither found nor read.
    CDataContainer* Get() const { return m_page; }
    bool WasReadHere() const { return m_readHere; }
    // Writes the page now; FALSE (with a message) when it cannot be.
    BOOL Save();

private:
    CLentraxDoc& m_doc;
    int m_number;
    CDataContainer* m_page = nullptr;
    bool m_readHere = false;
};

// TRUE when the drawing may change: not authenticated, or the question
// (24547, or 24576 for a batch change) answered Yes (the flag is then
// cleared in the file). Asked once per walk: the caller passes the same flag
// to every call.
BOOL ConfirmDrawingChange(CLentraxDoc& doc, bool& asked, bool& allowed, UINT question = 24547);

// Before a run that reads or writes the drawing file: with loaded pages
// modified, asks 24628 whether to save them; Yes saves them. FALSE on No.
BOOL KvSaveModifiedPagesIfAgreed(CLentraxDoc& doc);

// What a batch edit over the pages records: a page that cannot be written
// stops it, and only written pages are counted.
struct KvPageWalkRun {
    int total = 0;              // changes on written pages
    std::vector<int> written;   // the pages written, in order
    int failedPage = 0;         // the page that could not be written (0: none)
    BOOL declined = FALSE;      // the authenticated drawing was not to change
};

// Writes a page of the walk whose attribute texts were changed, after the
// stamp question of an authenticated drawing (asked once per walk). A
// refusal or a failed write puts the texts back to the values kept in
// before (latest first), records which in the run and answers false;
// otherwise the page and its count join the run.
bool KvWriteWalkedPage(CLentraxDoc& doc, CWalkedPage& page, int n,
                       const std::vector<std::pair<CSymAttText*, CString>>& before, int counted, bool& asked,
                       bool& allowed, KvPageWalkRun& run);

// Walks every page of the drawing under the frame's progress (status): each
// page that holds entities goes to step, loaded or read for it (a page read
// for the step goes again after it). step answers false to stop.
void KvWalkPages(CLentraxDoc& doc, const CString& status,
                 const std::function<bool(CWalkedPage& page, CDataContainer& c, int n)>& step);

// The walk of a batch edit over every page of the drawing, under the
// frame's progress (status): each page that holds entities goes to step,
// loaded or read for it. A loaded page's unsaved changes are written first;
// one that cannot be stops the walk there (run.failedPage). step answers
// false to stop.
void KvWalkEditedPages(CLentraxDoc& doc, const CString& status, KvPageWalkRun& run,
                       const std::function<bool(CWalkedPage& page, CDataContainer& c, int n)>& step);

// The message of a run that stopped at a page it could not write: format
// takes that page and the list of the pages written before it.
void KvReportStoppedWalk(UINT format, int failedPage, const std::vector<int>& written);

// Before a batch edit that reads the pages from the file: with pages changed
// and not saved, question asks whether to save them first. FALSE on No;
// otherwise they are saved.
BOOL KvSaveChangedPagesFirst(CLentraxDoc& doc, UINT question);

// Every view of the page paints the whole sheet again.
void RepaintPageViews(CLentraxDoc& doc, int page);

// The text without its line breaks (CR and LF).
CString TextWithoutLineBreaks(const CString& text);
// Line breaks shown as "^".
CString LineBreaksForDisplay(const CString& text);
