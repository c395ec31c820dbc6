// The frame's page-information services: the page property sheet and what a
// changed record spreads to, the rename of a page, the record shown in the
// tree and the page combo; and what the document's batch page changes ask of
// the program (layer colours, attribute classes, progress, page services).

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "commands/PDFuncManager.h"
#include "document/BatchPageHost.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/PageComboBox.h"
#include "document/PageInfoDispSetDialog.h"
#include "document/PageInfoEdits.h"
#include "document/PageTitle.h"
#include "document/PageView.h"
#include "files/DrawingFileServices.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/FramePageServices.h"
#include "files/ProjectBar.h"
#include "common/ReferenceFormat.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "settings/ProgramSettings.h"
#include "platform/afx/View.h"
#include "settings/LayerTable.h"
#include "symbols/SymbolAttributes.h"
#include "view/ViewHost.h"

namespace {

constexpr UINT IDS_PAGE_PROPERTY_CAPTION = 24237;

// The cast gives null when there is no main window or it is of another class, so callers test the
// result before using it.
CMainFrame* PageInfoFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// What the document's batch changes and the cut at a row ask of the program.
class CFrameBatchPageHost : public CBatchPageHost {
public:
    // Constructing the object registers it as the host and destroying it clears the registration,
    // so no pointer to a destroyed host stays behind.
    CFrameBatchPageHost() { SetBatchPageHost(this); }
    ~CFrameBatchPageHost() override { SetBatchPageHost(nullptr); }

    // A negative layer is turned away before the table is asked. On FALSE the caller's color keeps
    // its old value.
    BOOL GetLayerColor(int layer, COLORREF& color) override
    {
        CMainFrame* frame = PageInfoFrame();
        const CLayerTable* entry = frame != nullptr && layer >= 0 ? frame->GetLayerTableAt(layer) : nullptr;
        if (entry == nullptr)
            return FALSE;
        color = entry->GetColor();
        return TRUE;
    }
    BOOL IsCoilCode(const wchar_t* code) override { return IsCoilAttribute(code, 1) ? TRUE : FALSE; }
    BOOL IsContactCode(const wchar_t* code) override { return IsContactAttribute(code, 0) ? TRUE : FALSE; }
    // The three progress calls look the frame up separately and do nothing without one, so a batch
    // change runs on even when there is nowhere to show its progress.
    void BeginProgress(const CString& text, int steps) override
    {
        if (CMainFrame* frame = PageInfoFrame())
            frame->BeginProgress(text, steps);
    }
    void StepProgress() override
    {
        if (CMainFrame* frame = PageInfoFrame())
            frame->StepProgress();
    }
    void EndProgress() override
    {
        if (CMainFrame* frame = PageInfoFrame())
            frame->EndProgress();
    }
    void RestartCommand() override { CPDFuncManager::Start(); }
    BOOL InsertPage(const CString& path, int page) override
    {
        return CFramePageCommands::InsertPage(path, page) != 0 ? TRUE : FALSE;
    }
    void AddPageToProjectTree(const CString& path, int page) override
    {
        CFramePageCommands::AddProjectPageItem(path, page);
    }
    // Goes to the frame's own UpdatePageInfo, which refreshes the open document's page table, the
    // page combo and the project tree together.
    void UpdatePageInfo(const CString& path, int page, const CPageInfo& info) override
    {
        if (CMainFrame* frame = PageInfoFrame())
            frame->UpdatePageInfo(path, page, info);
    }
    void SelectProjectTreeItem(const CString& path, int page) override
    {
        if (CMainFrame* frame = PageInfoFrame())
            frame->SelectProjectTreeItem(path, page);
    }
    BOOL OpenDrawingAtPage(const CString& path, int page) override
    {
        auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
        return app != nullptr && app->OpenDrawingAtPage(path, page, nullptr, SW_SHOWNORMAL, nullptr, TRUE) ? TRUE
                                                                                                           : FALSE;
    }
};

// Installed for the life of the program: it asks the frame afresh each time.
CFrameBatchPageHost g_frameBatchPageHost;

// The loaded page of the open document, NULL when there is none.
CDataContainer* LoadedPageOf(CLentraxDoc* doc, int page) { return doc != nullptr ? doc->GetPageData(page) : nullptr; }

}  // namespace

// Runs the property sheet on a copy of the record, then compares old and new and passes each kind
// of change on to the parts that depend on it. The steps that need the old values come before info
// is replaced, the others after. FALSE means info is as the caller gave it: cancelled, unchanged,
// or the authentication question refused. The caller's header and file stand in for the document's
// when the drawing is not open.
BOOL CMainFrame::EditPageProperties(const CString& path, int page, CPageInfo& info, ZbnHeaderED* header, CFile* file,
                                    int option)
{
    RefreshOldFormatFlagOf(path);
    CString caption;
    caption.LoadString(IDS_PAGE_PROPERTY_CAPTION);
    // The sheet edits this copy, so Cancel needs no undoing and the old record stays available for
    // the comparison below.
    CPageInfo edited = info;
    if (PagePropertySheetLink().RunPageProperties(this, caption, edited, header, file, option) != IDOK)
        return FALSE;

    // OK on an unchanged record changes nothing, so the caller writes
    // nothing: a rewrite would restamp the drawing's header and the page's
    // record though the user changed nothing.
    if (edited == info)
        return FALSE;
    auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(path));
    {
        // An open document's header takes precedence over the one the caller passed. With neither,
        // there is no stamp to ask about.
        ZbnHeaderED* stamped = doc != nullptr ? &doc->m_ZbnHeader : header;
        bool cleared = false;
        // Asked before anything is altered, so a refusal can simply return.
        if (stamped != nullptr && !ConfirmAuthenticatedChange(*stamped, cleared))
            return FALSE;
        if (cleared) {
            // The file's own header loses the stamp; the library writes only a header it has read.
            auto clearIn = [](CFile& target) {
                CDLL_Rawfile writer;
                if (writer.ZumenHeaderRead(target)) {
                    writer.m_ZbnHeader.authenticated = 0;
                    writer.ZumenHeaderWrite(target);
                }
            };
            if (doc != nullptr) {
                // The open document's file is written under a write scope, which lasts to the end
                // of this block. A closed drawing is written through the caller's file instead.
                CDrawingWriteScope scope(*doc);
                if (scope.IsOpen())
                    clearIn(doc->m_File);
            } else if (file != nullptr) {
                clearIn(*file);
            }
        }
    }

    // Must be taken while info still holds the old record; after the assignment below, both sides
    // would be equal and no change would be found.
    const KvPageInfoChanges changes = KvComparePageInfo(info, edited);
    CDataContainer* loaded = LoadedPageOf(doc, page);
    if (changes.symbol && loaded != nullptr) {
        // The new library name is in the loaded page's record before ReconnectSymbols runs on that
        // page. A page that is not loaded has no symbols in memory to reconnect.
        info.m_strSymbolLibrary = edited.m_strSymbolLibrary;
        loaded->m_PageInfo.m_strSymbolLibrary = edited.m_strSymbolLibrary;
        doc->ReconnectSymbols(loaded);
    }
    // The shift is the difference between the old and the new origin, so it has to be worked out
    // before info is overwritten. The page's entities are then moved by it, whether or not the
    // document is open.
    if (changes.origin) {
        int dx = 0;
        int dy = 0;
        KvPageOriginShift(info, edited, dx, dy);
        CDrawingFileServices::MovePageEntities(path, page, dx, dy, file);
    }
    // The dividing point: everything above may still read the old values from info, everything
    // below works with the new ones.
    info = edited;
    if (doc != nullptr)
        CFramePageServices::UpdateReferencePageInfo(path, page, info);
    // The references are collected from the loaded page's list using the new record, so this needs
    // both an open document and a loaded page.
    if (doc != nullptr && changes.deviceCode && loaded != nullptr)
        DrawingSideData().CollectPageReferences(*doc, loaded->m_pList, page, info);
    if (doc != nullptr && changes.grid)
        DrawingSideData().RefreshCoilContactLists(*doc, page);
    if (changes.names) {
        UpdatePageInfo(path, page, info);
        // An empty name is never added to the title list, and a name already in it is not added
        // twice: renaming two pages to the same text leaves one entry. The old name is not removed
        // here.
        if (doc != nullptr && !info.m_strPageName.IsEmpty()) {
            bool listed = false;
            for (POSITION pos = doc->m_PageTitles.GetHeadPosition(); pos && !listed;)
                listed = static_cast<CPageTitle*>(doc->m_PageTitles.GetNext(pos))->m_strTitle == info.m_strPageName;
            if (!listed)
                doc->m_PageTitles.AddTail(new CPageTitle(info.m_strPageName));
        }
    }
    if (doc != nullptr && changes.redraw) {
        // Views of the same document may show different pages; the format is reloaded just for
        // those showing this one.
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* view = doc->GetNextView(pos);
            auto* pageView = dynamic_cast<CPageView*>(view);
            if (pageView != nullptr && pageView->GetViewPageNo() == page)
                FrameFileHost().ReloadViewPageFormat(view);
        }
        InvalidateDocViews(path, static_cast<WORD>(page));
    }
    if (doc != nullptr && changes.symbol)
        ViewHost().SetSymbolBarFile(info.m_strSymbolLibrary);
    // TRUE tells the caller that info now holds the edited record, ready to be written.
    return TRUE;
}

// Renames through the document's own file when the drawing is open, otherwise by opening the file
// for the change. Both ways deal with the authentication first, then read the whole record, alter
// the name and time, and write it back, so the other fields survive.
BOOL CMainFrame::SetPageName(const CString& path, int page, const CString& name)
{
    auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(path));
    if (doc != nullptr && doc->m_File.m_hFile != CFile::hFileNull) {
        CPageInfo record;
        BOOL written = FALSE;
        {
            // The inner block ends the write scope before the page table, combo and tree are
            // refreshed.
            CDrawingWriteScope scope(*doc);
            if (!scope.IsOpen())
                return FALSE;
            // Renaming changes a page record: an authenticated drawing asks first.
            if (doc->m_ZbnHeader.authenticated && !ClearDocumentAuthentication(*doc))
                return FALSE;
            CDLL_Rawfile raw;
            if (!raw.GetPageInfo(doc->m_File, static_cast<short>(page), record))
                return FALSE;
            record.m_strPageName = name;
            record.CurrentTimeSet();
            written = raw.WritePageInfo(doc->m_File, static_cast<short>(page), record) ? TRUE : FALSE;
        }
        UpdatePageInfo(path, page, record);
        // The loaded page takes over the name alone. Copying the whole record from the file would
        // replace whatever else the page in memory holds.
        if (CDataContainer* loaded = doc->GetPageData(page))
            loaded->m_PageInfo.m_strPageName = name;
        return written;
    }

    // Reached when the drawing is not open or its document holds no open file. No display is
    // refreshed on this way.
    CFile file;
    if (!OpenDrawingForChange(file, path))
        return FALSE;
    CDLL_Rawfile raw;
    if (raw.ZumenHeaderRead(file) && !ClearFileAuthentication(file, raw, path))
        return FALSE;
    CPageInfo record;
    if (!raw.GetPageInfo(file, static_cast<short>(page), record))
        return FALSE;
    record.m_strPageName = name;
    record.CurrentTimeSet();
    return raw.WritePageInfo(file, static_cast<short>(page), record) ? TRUE : FALSE;
}

// Brings the places that show or cache a page's record up to date, without writing to the drawing
// file. The result speaks for the project tree alone: 0 means no tree item was changed, though the
// page table and combo may have been.
int CMainFrame::UpdatePageInfo(const CString& path, int page, const CPageInfo& info)
{
    if (auto* doc = dynamic_cast<CLentraxDoc*>(FindOpenDocument(path))) {
        // Pages count from 1 and the list from 0, so page 3 is found at index 2. A page outside
        // the table is passed over.
        if (page >= 1 && page <= doc->m_PageTable.GetCount()) {
            auto* slot = static_cast<CMemPageInfo*>(doc->m_PageTable.GetAt(doc->m_PageTable.FindIndex(page - 1)));
            slot->m_PageInfo = info;
            slot->m_bValid = 1;
        }
        // The combo lists the pages of the active drawing; updating it for another document would
        // change the wrong entry.
        if (GetActiveDrawingDoc() == doc) {
            if (CPageComboBox* combo = FrameFileHost().GetPageCombo())
                combo->UpdatePageItem(page, info);
        }
    }
    // Done for closed drawings too, since the tree can list a drawing that is not open.
    CProjectBar* bar = FrameFileHost().GetProjectBar();
    if (bar == nullptr)
        return 0;
    HTREEITEM item = bar->FindPageItem(bar->GetRootTreeItem(), path, page);
    if (item == nullptr)
        return 0;
    bar->SetPageItem(item, page, &info, TRUE);
    return 1;
}

void CMainFrame::OnClearAllUndoHistories()
{
    if (auto* doc = dynamic_cast<CLentraxDoc*>(GetActiveDrawingDoc()))
        doc->ClearAllUndoHistories();
}

void CMainFrameDocumentLink::UpdatePageInfo(const CString& path, int page, const CPageInfo& info)
{
    m_frame.UpdatePageInfo(path, page, info);
}

// The two choices are kept both in the project bar's settings and in the program settings, and
// must be changed together. Cancel, or OK with both choices unchanged, returns before the tree is
// relisted.
void CMainFrame::OnPageInfoDisplaySetting()
{
    ProjectBarSettings& shown = TheProjectBarSettings();
    CPageInfoDispSetDialog dialog(this);
    dialog.m_nFirst = shown.pageString1;
    dialog.m_nSecond = shown.pageString2;
    if (dialog.DoModal() != IDOK || (dialog.m_nFirst == shown.pageString1 && dialog.m_nSecond == shown.pageString2))
        return;
    // Stored before the relisting below, so that the new choices are in place when the tree items
    // are built again.
    shown.pageString1 = dialog.m_nFirst;
    shown.pageString2 = dialog.m_nSecond;
    TheProgramSettings().projectBar.pageString1 = dialog.m_nFirst;
    TheProgramSettings().projectBar.pageString2 = dialog.m_nSecond;
    // The drawings below the root show their pages with the new texts.
    if (CProjectBar* bar = ProjectBarOrNull())
        bar->RelistTopDrawings();
}
