/*
 * Inserts, appends and deletes pages and edits their properties, starting from the selection in
 * the project tree or from a path and page number. Each command first asks whether the drawing is
 * open: if so it works through the document's own file inside a write scope and then corrects the
 * document in memory, otherwise it opens the file itself for the change. The file is changed
 * first, and the tree, page count, views and caches follow only when that succeeded.
 * ShiftPageNumbers is the shared step that renumbers what an open document holds, and
 * ReloadPageInfoCache rebuilds the cached page records from the file.
 */
#include "files/FramePageCommands.h"
#include "common/PageTableLimit.h"

#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/FileInfomation.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/PageView.h"
#include "document/RefManager.h"
#include "files/DocumentHeaderServices.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "files/ProjectBar.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Why an insertion did not happen: the user or the page limit stopped it,
// or the drawing file refused it.
enum class InsertOutcome { Inserted, Refused, FileRefused };

bool IsDrawingItemKind(int kind)
{
    return kind == kItemDrawing || kind == kItemTopDrawing || kind == kItemOldDrawing || kind == kItemTopOldDrawing;
}

// Shared by InsertPage and OnInsertPage, which differ only in how they pass on the outcome.
// Inserting at page 3 of a drawing with 5 pages makes the old pages 3 to 5 into 4 to 6 and leaves
// an empty page 3. Checks that can refuse come before the file is changed, so a refusal leaves the
// page order as it was.
InsertOutcome InsertPageAt(const CString& path, int page)
{
    if (page < 1)
        return InsertOutcome::Refused;
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        if (doc->m_ZbnHeader.pageCount >= GetMaxPageCount(*doc)) {
            AfxMessageBox(IDS_FRAME_PAGE_LIMIT, MB_OK | MB_ICONEXCLAMATION);
            return InsertOutcome::Refused;
        }
        CDrawingWriteScope scope(*doc);
        if (!scope.IsOpen())
            return InsertOutcome::Refused;
        // Authentication is cleared before the insertion; when that does not happen, the page is
        // not inserted and the drawing keeps its pages.
        if (doc->m_ZbnHeader.authenticated && !ClearDocumentAuthentication(*doc))
            return InsertOutcome::Refused;
        CDLL_Rawfile raw;
        if (!raw.InsertPage(doc->m_File, static_cast<short>(page), 1))
            return InsertOutcome::FileRefused;
        // File, count, tree and open document have to agree again before control returns, so these
        // steps follow the successful insertion without another exit between them.
        doc->m_ZbnHeader.pageCount = static_cast<std::int16_t>(doc->m_ZbnHeader.pageCount + 1);
        CFramePageCommands::AddProjectPageItem(path, page);
        CFramePageCommands::ShiftPageNumbers(*doc, page, +1);
        CFrameViewServices::RefreshPageCombo(doc);
        return InsertOutcome::Inserted;
    }

    CFile file;
    if (!OpenDrawingForChange(file, path))
        return InsertOutcome::Refused;
    CDLL_Rawfile raw;
    if (raw.ZumenHeaderRead(file)) {
        if (IsPageTableFull(raw.m_ZbnHeader)) {
            AfxMessageBox(IDS_FRAME_PAGE_LIMIT, MB_OK | MB_ICONEXCLAMATION);
            return InsertOutcome::Refused;
        }
        if (!ClearFileAuthentication(file, raw, path))
            return InsertOutcome::Refused;
    }
    if (!raw.InsertPage(file, static_cast<short>(page), 1))
        return InsertOutcome::FileRefused;
    file.Close();
    CFramePageCommands::AddProjectPageItem(path, page);
    // With no document open there is nothing for ShiftPageNumbers to work on, so the sign side
    // file is shifted directly. In the open case that call is part of ShiftPageNumbers and must
    // not be made twice.
    FrameFileHost().ShiftSignPageNumbers(path, page, +1);
    return InsertOutcome::Inserted;
}

void ReportFileRefusedInsert(InsertOutcome outcome)
{
    // Refused stays silent here, because the page limit has already shown its own message by then.
    if (outcome == InsertOutcome::FileRefused)
        AfxMessageBox(IDS_FRAME_PAGE_NOT_INSERTED, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BOOL CFramePageCommands::IsDrawingFileKind(int kind)
{
    switch (kind) {
    case 1: case 2: case 5: case 12: case 17: case 23: case 24:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CFramePageCommands::IsDrawingFile(const CString& path)
{
    return IsDrawingFileKind(GetProjectFileKind(path));
}

CString CFramePageCommands::DrawingPathOfPageItem(CProjectBar& bar, HTREEITEM item)
{
    if (item == nullptr || bar.GetItemKind(item) != kItemPage)
        return CString();
    // The path comes from the entry of the parent, the drawing item; the page item itself has only
    // its kind checked here.
    const CFileInfomation* entry = bar.GetItemEntry(bar.m_wndTree.GetParentItem(item));
    if (entry == nullptr || !IsDrawingFile(entry->m_strPath))
        return CString();
    return entry->m_strPath;
}

BOOL CFramePageCommands::IsProjectFileKind(int kind)
{
    return kind == 0 || kind == 16 || kind == 21 ? TRUE : FALSE;
}

BOOL CFramePageCommands::IsProjectFile(const CString& path)
{
    return IsProjectFileKind(GetProjectFileKind(path));
}

// 0 when the library refused the insertion: the callers take 0 as failure
// and then write nothing over a page that did not move.
int CFramePageCommands::InsertPage(const CString& path, int page)
{
    return InsertPageAt(path, page) == InsertOutcome::Inserted ? 1 : 0;
}

int CFramePageCommands::DeletePage(const CString& path, int page)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr || page < 1)
        return 0;
    {
        // The write scope ends with this block, before the document in memory is touched. A
        // failure inside it returns with the loaded page, the views and the tree unchanged.
        CDrawingWriteScope scope(*doc);
        if (!scope.IsOpen())
            return 0;
        CDLL_Rawfile raw;
        if (!raw.DeletePage(doc->m_File, static_cast<short>(page)))
            return 0;
    }
    // The loaded copy goes too: left behind it would later be written over
    // the page that moved into its place. Its views let go of it first.
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CPageView*>(doc->GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == page)
            view->SetViewPageData(nullptr);
    }
    doc->UnloadPage(page);
    doc->RemovePageReferences(page);
    if (CProjectBar* bar = FrameProjectBar())
        bar->RemovePageItem(path, page);
    // The count is held at 0 or above, then narrowed back to the header's 16-bit field.
    doc->m_ZbnHeader.pageCount = static_cast<std::int16_t>(std::max(0, doc->m_ZbnHeader.pageCount - 1));
    ShiftPageNumbers(*doc, page, -1);
    // A window on the deleted page shows the page that took its number.
    doc->AttachPageToViews(page);
    CFrameViewServices::RefreshPageCombo(doc);
    return 1;
}

// Works in phases: collect the page numbers, ask, clear the authentication, close the windows on
// those pages, then delete in the file and in the tree. A return before the deletion loops leaves
// the page order in the file unchanged. Having nothing to do, such as no selection or a first item
// that is no page of a drawing, counts as success and returns 1.
int CFramePageCommands::DeleteSelectedPages()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return 1;
    CProjectTree& tree = bar->m_wndTree;
    const UINT selected = tree.GetSelectedCount();
    if (selected == 0)
        return 1;
    HTREEITEM first = tree.GetFirstSelectedItem();
    const CString path = DrawingPathOfPageItem(*bar, first);
    if (path.IsEmpty())
        return 1;
    HTREEITEM drawingItem = tree.GetParentItem(first);

    // SendMessage returns only after the main window has handled the message, so the preview has
    // had its chance to close before any page goes.
    if (CWnd* main = FrameFileHost().GetMainWindow())
        main->SendMessage(kFrameClosePagePreview, 0, 0);

    // Only pages of the first item's drawing: a selection that reaches
    // into another drawing never removes pages there.
    std::vector<int> pages;
    // Bounds the walk by the count taken at the start. With 3 items selected, a fourth one from
    // GetNextSelectedItem stops the command instead of letting it loop on.
    UINT seen = 0;
    for (HTREEITEM item = first; item; item = tree.GetNextSelectedItem(item)) {
        if (++seen > selected) {
            AfxMessageBox(IDS_FRAME_NOT_COMPLETED, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        if (bar->GetItemKind(item) != kItemPage || tree.GetParentItem(item) != drawingItem)
            continue;
        if (const int page = bar->GetPageNumberOfItem(item); page > 0)
            pages.push_back(page);
    }
    // No is the default button, so pressing Enter by reflex deletes nothing.
    if (AfxMessageBox(IDS_FRAME_DELETE_PAGES, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return 0;

    // From the highest page down, so every number still to delete stays valid.
    std::sort(pages.begin(), pages.end(), std::greater<int>());
    // unique removes only neighbouring duplicates and so needs the sorted order. Pages 3, 5, 3
    // become 5, 3; deleting 3 twice would also take the page that had just moved into its place,
    // and deleting 3 before 5 would turn 5 into 4.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc != nullptr) {
        // The authentication is dealt with once for the whole batch, before any window is closed,
        // so a refusal leaves the user's windows as they are. The write scope ends here and a new
        // one is opened for the deletion.
        if (doc->m_ZbnHeader.authenticated) {
            CDrawingWriteScope scope(*doc);
            if (!scope.IsOpen() || !ClearDocumentAuthentication(*doc))
                return 0;
        }
    } else {
        // This file object closes at the end of the block; the deletion opens the file again after
        // the windows have been closed.
        CFile file;
        if (!OpenDrawingForChange(file, path))
            return 0;
        CDLL_Rawfile raw;
        if (raw.ZumenHeaderRead(file) && !ClearFileAuthentication(file, raw, path))
            return 0;
    }

    for (int page : pages)
        CFrameViewServices::ClosePageViews(path, page);
    // Closing the last window of a drawing closes the drawing too.
    doc = FindOpenDrawingDoc(path);

    // One refused page does not stop the batch. The lower numbers still to come stay valid either
    // way, and the user is told at the end that not everything was done.
    bool allDeleted = true;
    if (doc != nullptr) {
        {
            CDrawingWriteScope scope(*doc);
            if (!scope.IsOpen())
                return 0;
            for (int page : pages) {
                CDLL_Rawfile raw;
                // A page the file keeps also keeps its tree item, loaded data and number; the
                // steps below run only for a page that is really gone.
                if (!raw.DeletePage(doc->m_File, static_cast<short>(page))) {
                    allDeleted = false;
                    continue;
                }
                doc->UnloadPage(page);
                doc->RemovePageReferences(page);
                bar->RemovePageItem(path, page);
                ShiftPageNumbers(*doc, page, -1);
                doc->m_ZbnHeader.pageCount =
                    static_cast<std::int16_t>(std::max(0, doc->m_ZbnHeader.pageCount - 1));
            }
        }
        // Read once after the loop, when the page count is final, because the reload takes its
        // upper limit from it.
        ReloadPageInfoCache(*doc);
        CFrameViewServices::RefreshPageCombo(doc);
    } else {
        CFile file;
        if (!OpenDrawingForChange(file, path))
            return 0;
        for (int page : pages) {
            CDLL_Rawfile raw;
            if (!raw.DeletePage(file, static_cast<short>(page))) {
                allDeleted = false;
                continue;
            }
            bar->RemovePageItem(path, page);
            // No document holds numbers to move in this branch, but the sign side file still has
            // to follow each removal.
            FrameFileHost().ShiftSignPageNumbers(path, page, -1);
        }
    }
    if (!allDeleted) {
        AfxMessageBox(IDS_FRAME_NOT_COMPLETED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

void CFramePageCommands::AddProjectPageItem(const CString& path, int page)
{
    if (CProjectBar* bar = FrameProjectBar())
        bar->InsertEmptyPageItems(path, page, 1);
}

namespace {
// The drawing and page of the page item selected in the project bar; false
// when the selection is no page of a drawing.
bool SelectedDrawingPage(CString& path, int& page)
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return false;
    HTREEITEM item = bar->m_wndTree.GetFirstSelectedItem();
    path = CFramePageCommands::DrawingPathOfPageItem(*bar, item);
    page = bar->GetPageNumberOfItem(item);
    return !path.IsEmpty() && page > 0;
}
} // namespace

void CFramePageCommands::OnInsertPage()
{
    CString path;
    int page = 0;
    if (!SelectedDrawingPage(path, page))
        return;
    ReportFileRefusedInsert(InsertPageAt(path, page));
}

// Starts from a drawing item, not a page item, and adds the page after the last one: a drawing
// with 7 pages gets page 8. As no existing page changes its number, neither ShiftPageNumbers nor a
// shift of the sign side file is needed.
void CFramePageCommands::OnAppendPage()
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return;
    HTREEITEM item = bar->m_wndTree.GetSelectedItem();
    if (!IsDrawingItemKind(bar->GetItemKind(item)))
        return;
    const CFileInfomation* entry = bar->GetItemEntry(item);
    if (entry == nullptr || !IsDrawingFile(entry->m_strPath))
        return;
    // A copy of the path, so it does not depend on the project bar's entry while the bar is
    // changed further down.
    const CString path = entry->m_strPath;

    // Appending leaves every existing page as it is, so an authenticated
    // drawing keeps its stamp without a question.
    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        const int count = doc->m_ZbnHeader.pageCount;
        if (count >= GetMaxPageCount(*doc))
            return;
        CDrawingWriteScope scope(*doc);
        if (!scope.IsOpen())
            return;
        CDLL_Rawfile raw;
        if (!raw.InsertPage(doc->m_File, static_cast<short>(count + 1), 1)) {
            ReportFileRefusedInsert(InsertOutcome::FileRefused);
            return;
        }
        AddProjectPageItem(path, count + 1);
        // The new count must be set before the reload below, which reads pages 1 to pageCount and
        // would otherwise leave the new page out.
        doc->m_ZbnHeader.pageCount = static_cast<std::int16_t>(count + 1);
        // An empty cache is left empty and not filled just for this page.
        if (!doc->m_PageTable.IsEmpty())
            ReloadPageInfoCache(*doc);
        CFrameViewServices::RefreshPageCombo(doc);
        return;
    }
    CFile file;
    if (!OpenDrawingForChange(file, path))
        return;
    CDLL_Rawfile raw;
    // The place of the new page is worked out from the header's count, so an unreadable header
    // ends the command.
    if (!raw.ZumenHeaderRead(file))
        return;
    const int count = raw.m_ZbnHeader.pageCount;
    if (IsPageTableFull(raw.m_ZbnHeader))
        return;
    if (!raw.InsertPage(file, static_cast<short>(count + 1), 1)) {
        ReportFileRefusedInsert(InsertOutcome::FileRefused);
        return;
    }
    AddProjectPageItem(path, count + 1);
}

// Takes one of three ways: a view that shows the page gets its own property command, an open
// drawing without such a view is edited through the document's file, and a closed drawing through
// a file opened here. The last two read the record, let the host edit it and write it back only
// when the host reports a change.
void CFramePageCommands::OnPageProperties()
{
    CString path;
    int page = 0;
    if (!SelectedDrawingPage(path, page))
        return;

    if (CLentraxDoc* doc = FindOpenDrawingDoc(path)) {
        if (CPageView* view = doc->FindPageView(page)) {
            view->SendViewMessage(WM_COMMAND, ID_VIEW_PAGE_PROPERTIES, 0);
            return;
        }
        CPageInfo info;
        CDLL_Rawfile raw;
        if (!raw.GetPageInfo(doc->m_File, static_cast<short>(page), info))
            return;
        if (!FrameFileHost().EditPageProperties(path, page, info, &doc->m_ZbnHeader, nullptr, 0))
            return;
        // Write access is requested only after the sheet reports a change, so looking at the
        // properties and cancelling does not need it.
        CDrawingWriteScope scope(*doc);
        CDLL_Rawfile writer;
        if (!scope.IsOpen() || !writer.WritePageInfo(doc->m_File, static_cast<short>(page), info))
            ReportPageNotWritten(page);
        return;
    }

    CFile file;
    if (!OpenDrawingForChange(file, path))
        return;
    CPageInfo info;
    CDLL_Rawfile raw;
    if (!raw.GetPageInfo(file, static_cast<short>(page), info))
        return;
    const bool haveHeader = raw.ZumenHeaderRead(file) != 0;
    // The sheet edits a copy, which goes back into the reader only once the change is accepted.
    // Without a readable header the host gets null and only the page record is written.
    ZbnHeaderED header = raw.m_ZbnHeader;
    if (!FrameFileHost().EditPageProperties(path, page, info, haveHeader ? &header : nullptr, &file, 0))
        return;
    bool written = true;
    if (haveHeader) {
        raw.m_ZbnHeader = header;
        written = raw.ZumenHeaderWrite(file) != 0;
    }
    // The page record is written only if the header was written or there was none to write; either
    // failure leads to the same message.
    CDLL_Rawfile writer;
    if (!written || !writer.WritePageInfo(file, static_cast<short>(page), info))
        ReportPageNotWritten(page);
}

BOOL CFramePageCommands::IsOneTreeItemSelected()
{
    CProjectBar* bar = FrameProjectBar();
    return bar != nullptr && bar->GetSelectedCount() == 1 ? TRUE : FALSE;
}

void CFramePageCommands::ShiftPageNumbers(CLentraxDoc& doc, int page, int delta)
{
    if (delta == 0)
        return;
    // An insert moves the page itself up; a removal of -delta pages at page
    // moves only those after the removed ones (the removed ones are gone
    // already, and a window on them takes the page that follows).
    auto moves = [&](int number) { return delta > 0 ? number >= page : number >= page - delta; };
    for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (view == nullptr || !moves(view->GetViewPageNo()))
            continue;
        view->SetViewPageNo(view->GetViewPageNo() + delta);
        view->RefreshViewCaption();
    }
    // The document's first page is tested by the same rule, so it goes on naming the same page
    // after the shift.
    if (moves(doc.m_nFirstPage))
        doc.m_nFirstPage += delta;

    // The page-information cache: new rows are unread until the next read.
    if (!doc.m_PageTable.IsEmpty() && page >= 1) {
        // Row 0 belongs to page 1. A page past the end gives no position; an insertion then
        // appends its rows, and a removal has nothing to take out.
        POSITION row = doc.m_PageTable.FindIndex(page - 1);
        if (delta > 0) {
            for (int i = 0; i < delta; ++i) {
                if (row != nullptr)
                    doc.m_PageTable.InsertBefore(row, new CMemPageInfo);
                else
                    doc.m_PageTable.AddTail(new CMemPageInfo);
            }
        } else {
            for (int i = 0; i < -delta && row != nullptr; ++i) {
                // The next position is fetched before RemoveAt, since the removed position can no
                // longer be used to move on.
                POSITION next = row;
                doc.m_PageTable.GetNext(next);
                delete static_cast<CMemPageInfo*>(doc.m_PageTable.GetAt(row));
                doc.m_PageTable.RemoveAt(row);
                row = next;
            }
        }
        // The page box lists the cache's rows.
        CFrameViewServices::RefreshPageCombo(&doc);
    }
    // Done for the open document here, so callers that use this method must not shift the sign
    // side file themselves.
    FrameFileHost().ShiftSignPageNumbers(doc.GetPathName(), page, delta);
    for (CObList* list : {&doc.m_LoadedPages, &doc.m_ExtraPageData})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            auto* c = static_cast<CDataContainer*>(list->GetNext(pos));
            if (moves(c->m_nPageNo))
                c->m_nPageNo += delta;
        }
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        auto* record = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(pos));
        if (!moves(record->m_nPage))
            continue;
        record->m_nPage = static_cast<WORD>(record->m_nPage + delta);
        for (POSITION rp = record->m_RefList.GetHeadPosition(); rp;) {
            auto* entry = static_cast<CReference*>(record->m_RefList.GetNext(rp));
            if (moves(entry->Page))
                entry->Page = static_cast<WORD>(entry->Page + delta);
        }
    }
    // Runs after the loops above, so it finds the page numbers already moved.
    DrawingSideData().UpdateAllCoilReferences(doc);
}

// The rows belong to the table and are deleted along with their places in it. If the document has
// no open file, the table is left empty.
void CFramePageCommands::ReloadPageInfoCache(CLentraxDoc& doc)
{
    while (!doc.m_PageTable.IsEmpty())
        delete static_cast<CMemPageInfo*>(doc.m_PageTable.RemoveHead());
    if (doc.m_File.m_hFile == CFile::hFileNull)
        return;
    for (int page = 1; page <= doc.m_ZbnHeader.pageCount; ++page) {
        auto* slot = new CMemPageInfo;
        CDLL_Rawfile raw;
        // A page that cannot be read still gets a row, marked invalid. Leaving it out would shift
        // the later rows, and ShiftPageNumbers finds a page by its place in the table.
        slot->m_bValid = raw.GetPageInfo(doc.m_File, static_cast<short>(page), slot->m_PageInfo) ? 1 : 0;
        doc.m_PageTable.AddTail(slot);
    }
}
