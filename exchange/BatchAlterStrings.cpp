/*
 * Replaces strings in the drawing's file on disk, then brings the pages in memory and on screen
 * back in step with it. Modified pages are saved first, the sheet kit marks each page it changed
 * in a byte array, and only marked pages that a view shows are unloaded, read and attached again.
 */
#include "exchange/BatchAlterStrings.h"

#include "common/AppShell.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "files/FrameFileCommon.h"
#include "outside/sheetkit/StringChange.h"
#include "platform/afx/View.h"
#include "platform/win/WaitCursor.h"

#include <algorithm>

std::vector<int> KvShownChangedPages(CLentraxDoc& doc, const std::vector<BYTE>& changed)
{
    std::vector<int> pages;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (view == nullptr)
            continue;
        const int page = view->GetViewPageNo();
        if (page > 0 && static_cast<size_t>(page) < changed.size() && changed[static_cast<size_t>(page)] != 0 &&
            std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
    }
    return pages;
}

int KvRunStringReplace(CLentraxDoc& doc)
{
    // The kit works on the file, so edits held only in memory must reach it before the replacement
    // and the later reading of pages.
    doc.SaveModifiedPages();
    const int pageCount = doc.m_ZbnHeader.pageCount;
    // Indexed by page number: 5 pages give 6 bytes, so changed[5] is valid. A negative count still
    // gives one byte.
    std::vector<BYTE> changed(static_cast<size_t>(std::max(pageCount, 0)) + 1, 0);
    int result = 0;
    {
        CWaitCursor wait;
        // The write scope ends with this block, before pages are read again.
        CDrawingWriteScope scope(doc);
        if (!scope.IsOpen())
            return 0;
        CStringChange change;
        result = change.StringReplace(&doc.m_File, doc.GetPathName(), KvAppShell().GetProgramFolder(), pageCount,
                                      changed.data(), doc.m_bOldHeader);
    }
    if (result == 0)
        return 0;
    for (int page : KvShownChangedPages(doc, changed)) {
        doc.UnloadPage(page);
        doc.ReadPage(page);
        doc.AttachPageToViews(page);
    }
    doc.UpdateAllViews(nullptr);
    doc.RefreshDrawingData(0);
    doc.NoteFileWritten();
    return result;
}

BOOL KvCanBatchStringReplace(const CLentraxDoc* doc, BOOL closing)
{
    return doc != nullptr && doc->m_nDocKind == 1 && !closing ? TRUE : FALSE;
}
