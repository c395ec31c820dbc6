#pragma once
// CPageServices: page-level services of a drawing document that the
// reference model and the commands of other subsystems use: the save
// question when a page's last window closes, repainting the views of a
// page, following inserted and removed pages, the page of the active view,
// the page-information cache (CLentraxDoc::m_PageTable), the printed date
// of pages, renaming and reopening the drawing file, and reloading a page
// of a kind. Like CCrossReferenceModel it keeps no state: make one over the
// document where a service is needed.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/core/WordArray.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <cstdint>
#include <vector>

class CLentraxDoc;
class CPageInfo;
class CPageView;
class CDataContainer;

class CPageServices {
public:
    explicit CPageServices(CLentraxDoc& doc) : m_doc(doc) {}

    // The save question is asked as the program-wide flags say:
    // g_BatchClosing (several windows close in a row: Yes/No, the running
    // command is left alone) and g_NoPrompt (nothing is asked).
    // 1 when the window of page n may close: another view shows the page,
    // the page is unchanged, or the question was answered and a Yes saved
    // the page. 0 when the page is not loaded, has no view, Cancel was
    // pressed, or the save failed (the save tells the user; window and page
    // stay, whatever the document's kind).
    // No forgets the changes: the page's references are read again from
    // the file. With unload the page is unloaded once the answer allows.
    int QuerySavePage(int page, BOOL unload);
    // Before the whole document closes (File > Close, or its last window):
    // every modified loaded page is asked about with the question its
    // window's close asks. Nothing is done before every page is answered, so
    // Cancel leaves the document as it was; then Yes saves and No forgets
    // the page's changes, its references read again from the file. FALSE on
    // Cancel or a failed save (the document stays open).
    BOOL QueryCloseDocument();

    BOOL IsPageExist(int page);
    // Repaints the views of page n (every view of a format document); only
    // the area when one is given.
    void InvalidatePageViews(int page, const CDoubleRect* area);
    void InvalidatePageListViews(const CWordArray& pages);
    // A drawing document only: every view repaints its page.
    void InvalidateAllPageViews();
    // The page of the frame's active view when it shows this document, else 0.
    int GetActiveViewPage();

    void SetCachedPageInfo(int page, const CPageInfo& info);
    void ClearPageInfoCache();

    // The current time as printed date of pages first..last; 0 when a
    // record could not be written (earlier pages keep their date).
    BOOL StampPrintDate(int first, int last);
    BOOL StampPrintDate(int first, int last, std::int64_t now);
    // "marking" (the pages with the marking flag) or page ranges "3-5,8";
    // a range outside 1..pageCount or running backwards is passed over.
    BOOL StampPrintDateForPages(const CString& text, int pageCount);
    BOOL StampPrintDateForPages(const CString& text, int pageCount, std::int64_t now);

    // Moves the document to a new file name (renaming the file on disk
    // with rename). When the new file cannot be had the document stays
    // with its old name and file; FALSE then.
    BOOL RenameDrawing(const CString& path, BOOL rename);
    // Opens the drawing file at path for reading and writing, others denied
    // writing. When that fails the user is told and the file is opened for
    // reading (the document becomes read-only); when even that fails and a
    // fallback path is given, the document goes back to it. A document is
    // never left without its open file while one of them can be opened.
    BOOL ReopenDrawingFile(const CString& path, const CString& fallbackPath = CString());

    // Reloads and repaints page n when it is loaded and of the kind:
    // selector 0 circuit pages (kinds 1 to 6), 1 kind 8.
    void ReloadPageOfKind(int page, int selector);

private:
    BOOL WriteStamp(int page, std::int64_t now, const CPageInfo* inMemory);
    BOOL StampRange(int first, int last, std::int64_t now);

    CLentraxDoc& m_doc;
};
