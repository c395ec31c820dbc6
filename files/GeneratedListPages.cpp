/*
 * Carries the work that the list dialogs share: the choice of placement, page name and format, the
 * reading of source pages, and the writing of the finished list pages into the drawing.
 * KvReadListSourcePages feeds each accepted page to a callback, from which a caller can build its
 * lists. CListPageWriter then takes the pages one by one through WritePage, inserting room where
 * needed; RenumberListPages can correct page references once the last page is known, and Finish
 * comes last to bring memory and views in line with the file. After one failed page the writer
 * refuses the rest.
 */
#include "files/GeneratedListPages.h"

#include "common/AppShell.h"
#include "common/DrawingConvert.h"
#include "common/PageGrid.h"
#include "common/PageReadingOrder.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "document/DataContainer.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/BatchPageHost.h"
#include "document/PageView.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"

#include <utility>

namespace {
// The header as the file has it now (an insert moved the page count).
bool ListFileHeader(CFile& file, ZbnHeaderED& header)
{
    CObList none;
    CDLL_Rawfile reader(&none);
    UINT count = 0;
    CPageInfo unused;
    return reader.OpenedZbnDataRead(file, &header, 0, count, &unused) != 0;
}

// The controls every list dialog has.
constexpr int kPlacementId = 1975;
constexpr int kPageNameId = 1976;
constexpr int kFormatId = 2053;
constexpr int kBrowseFormatId = 2054;
constexpr int kNoFormatId = 1214;

// A local static is built on first use, so a source can be registered during static
// initialisation, whatever order the files are initialised in.
KvListFormatRowsSource& RowsSource()
{
    static KvListFormatRowsSource source;
    return source;
}

KvListFormatChooser& Chooser()
{
    static KvListFormatChooser chooser;
    return chooser;
}
}  // namespace

// With start page 3 in a drawing of 10 pages, mode 0 gives 3, mode 1 gives 4 and anything else
// gives 11, behind the last page.
int KvFirstListPage(int mode, int startPage, int pageCount)
{
    switch (mode) {
    case 0: return startPage;
    case 1: return startPage + 1;
    default: return pageCount + 1;
    }
}

// Y counts up from the bottom edge while rows count down from the top, hence the subtraction from
// the paper height. With height 297, y 196, gridOriginY 17, rowPitch 8 and labelStart 1, 84 / 8 +
// 1 is 11.5, so row 11.
int KvListRowOfPoint(const CPageInfo& page, double y)
{
    // A page without a row pitch would divide by zero; its first label stands for every height.
    if (page.rowPitch == 0)
        return page.labelStart[0];
    int size[2] = {};
    GetPaperSize(page.paperKind, size);
    return static_cast<int>((size[1] - y - page.gridOriginY) / page.rowPitch + page.labelStart[0]);
}

void KvLoadListPageChoice(KvListPageChoice& choice, const wchar_t* section, const CString& defaultName,
                          const CString& defaultFormat)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    choice.mode = static_cast<int>(profile.GetProfileInt(section, L"PAGE_CREATE", 0));
    // The mode doubles as the index in the placement combo box, which has three entries, so a
    // stored value outside 0 to 2 falls back to 0.
    if (choice.mode < 0 || choice.mode > 2)
        choice.mode = 0;
    choice.pageName = profile.GetProfileString(section, L"PAGE_NAME", defaultName);
    choice.formatName = profile.GetProfileString(section, L"FORMAT_NAME", defaultFormat);
    choice.disableFormat = static_cast<int>(profile.GetProfileInt(section, L"DISABLE_FORMAT", 0));
}

void KvSaveListPageChoice(const KvListPageChoice& choice, const wchar_t* section)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(section, L"PAGE_CREATE", choice.mode);
    profile.WriteProfileString(section, L"PAGE_NAME", choice.pageName);
    profile.WriteProfileString(section, L"FORMAT_NAME", choice.formatName);
    profile.WriteProfileInt(section, L"DISABLE_FORMAT", choice.disableFormat);
}

void KvExchangeListPageChoice(CDataExchange* pDX, KvListPageChoice& choice)
{
    DDX_CBIndex(pDX, kPlacementId, choice.mode);
    DDX_Text(pDX, kPageNameId, choice.pageName);
    // Must directly follow the exchange of the page name, since a DDV check applies to the control
    // exchanged last.
    DDV_MaxChars(pDX, choice.pageName, 40);
    DDX_Text(pDX, kFormatId, choice.formatName);
    DDX_Check(pDX, kNoFormatId, choice.disableFormat);
}

void KvEnableListFormatControls(CWnd& dialog)
{
    const BOOL on = dialog.IsDlgButtonChecked(kNoFormatId) ? FALSE : TRUE;
    KvEnableDlgItem(&dialog, kFormatId, on);
    KvEnableDlgItem(&dialog, kBrowseFormatId, on);
}

void KvBrowseListFormat(CWnd& dialog, int paperKind, KvListPageChoice& choice)
{
    CString name;
    if (KvChooseListFormat(paperKind, name)) {
        // The controls are read first, because the write back below refreshes all of them and
        // would otherwise undo what the user has typed. The new name is set between the two calls,
        // as the read would overwrite it; choice must therefore be the one this dialog exchanges.
        dialog.UpdateData(TRUE);
        choice.formatName = name;
        dialog.UpdateData(FALSE);
    }
}

CString KvDrawingHeaderFormat(CLentraxDoc& doc)
{
    CObList none;
    CDLL_Rawfile reader(&none);
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    // Page 0 delivers the drawing's own record along with the header. A failed read gives an empty
    // name, the same as a drawing without a format.
    if (reader.OpenedZbnDataRead(doc.m_File, &header, 0, count, &info) == 0)
        return CString();
    return info.m_strFormatName;
}

// The format has three outcomes: disabled empties it, a given name replaces it, and an empty name
// leaves the format already in the record. Page kind 7 matters later, as RewritePages changes only
// pages of that kind.
void KvMakeListPageRecord(CPageInfo& record, const KvListPageChoice& choice)
{
    record.pageKind = 7;
    record.paperKind = 2;
    record.m_strPageName = choice.pageName;
    if (choice.disableFormat)
        record.m_strFormatName.Empty();
    else if (!choice.formatName.IsEmpty())
        record.m_strFormatName = choice.formatName;
    record.m_bFormatHidden = 0;
    record.m_strDeviceCode.Empty();
    record.m_strSheetName.Empty();
}

// FALSE means only that there is no progress window; KvReadListSourcePages carries on without it,
// and then cannot be cancelled.
BOOL KvOpenListProgress(CProgressDialog& progress, const CString& status, int steps)
{
    if (!progress.Create(AfxGetMainWnd()))
        return FALSE;
    progress.SetStatus(status);
    progress.SetRange(0, steps);
    progress.SetStep(1);
    return TRUE;
}

// Returns 1 only when the user cancels. An unreadable header also ends with 0, and an unreadable
// page is passed over, so 0 does not prove that every page was taken.
int KvReadListSourcePages(CLentraxDoc& doc, const CString& status, int skipPage,
                          const std::function<bool(const CPageInfo&)>& accept,
                          const std::function<void(CObList& entities, const CPageInfo& info, int page)>& take)
{
    const int pages = doc.m_ZbnHeader.pageCount;
    CProgressDialog progress;
    const BOOL shown = KvOpenListProgress(progress, status, pages);
    ZbnHeaderED header{};
    if (!ListFileHeader(doc.m_File, header))
        return 0;
    for (int page = 1; page <= pages; ++page) {
        if (page == skipPage)
            continue;
        if (shown) {
            progress.StepIt();
            if (progress.CheckCancelButton())
                return 1;
        }
        CEntityList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo info;
        if (reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), count, &info) != 0 &&
            accept(info)) {
            // Marked objects are removed before sorting, so take sees only the remaining entities,
            // in page order. The list is lent for the call: whatever take leaves in it is deleted
            // right after, so it must copy or remove what it wants to keep.
            RemoveMarkedObjects(&list, TRUE);
            SortEntitiesByPageDirection(&list, &info, FALSE);
            take(list, info, page);
        }
        KvFreeListEntities(list);
    }
    return 0;
}

void KvFreeListEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

CListPageWriter::CListPageWriter(CLentraxDoc& doc, int startPage, const CPageInfo& record)
    : m_doc(doc), m_path(doc.GetPathName()), m_start(startPage), m_record(record)
{
}

BOOL CListPageWriter::WriteEntities(CObList& entities, int page, CPageInfo& record)
{
    bool written = false;
    {
        // The inner block ends the write scope before the function returns, so the caller can
        // insert or delete pages without it still being held. The header is read inside the scope
        // because an earlier insert may have changed it.
        CDrawingWriteScope scope(m_doc);
        ZbnHeaderED header{};
        if (scope.IsOpen() && ListFileHeader(m_doc.m_File, header)) {
            CDLL_Rawfile writer(&entities);
            // Pages that carry their format are read back without one when
            // it is not written with them.
            if (IsExpandedVersionCode(HeaderVersionCode(header)) && !record.m_strFormatName.IsEmpty())
                SetWriterFormatData(writer, record.m_strFormatName);
            written = writer.OpenedZbnDataWrite(m_doc.m_File, &header, static_cast<short>(page), &record, 1) != 0;
            writer.IncludeFormatDataFree();
        }
    }
    return written ? TRUE : FALSE;
}

// Takes over the entities in every case: the list comes back empty whether the page was written,
// refused or failed. After a failure each further call only frees its list and returns FALSE.
BOOL CListPageWriter::WritePage(CObList& entities, int page)
{
    if (m_failed) {
        KvFreeListEntities(entities);
        return FALSE;
    }
    bool inserted = false;
    // The start page itself is written over; a later page gets an inserted one first, so existing
    // pages move back instead of being lost. With start page 3, page 3 is replaced and page 4 is
    // inserted. When m_pagesInserted is set, no insert is made.
    if (page > m_start && !m_pagesInserted) {
        // A refused insert (page table full, authentication kept) ends the
        // run before anything is written over the page at n.
        if (!CFramePageCommands::InsertPage(m_path, page)) {
            KvFreeListEntities(entities);
            m_failed = TRUE;
            return FALSE;
        }
        inserted = true;
    }
    // Works on a copy, so the page number set here does not carry over into the pattern for the
    // next page.
    CPageInfo record = m_record;
    record.m_nPageNumber = page;
    const BOOL written = WriteEntities(entities, page, record);
    KvFreeListEntities(entities);
    if (!written) {
        // Takes back only a page inserted by this very call; a failed write over an existing page
        // must not delete that page.
        if (inserted)
            CFramePageCommands::DeletePage(m_path, page);
        ReportPageNotWritten(page);
        m_failed = TRUE;
        return FALSE;
    }
    // The count in memory only ever grows here, when the page lies beyond the last one known.
    if (page > m_doc.m_ZbnHeader.pageCount)
        m_doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(page);
    BatchPageHost().UpdatePageInfo(m_path, page, record);
    // RenumberListPages takes this as the end of the run, so it advances only after a successful
    // write.
    m_last = page;
    ++m_written;
    return TRUE;
}

void CListPageWriter::RewritePages(int first, int last, const std::function<BOOL(CObList&)>& change)
{
    for (int page = first; page <= last; ++page) {
        CObList list;
        CPageInfo info;
        bool read = false;
        {
            // One scope covers both the read and the write of a page. The same reader object also
            // does the writing, because it holds the format that was read with the page.
            CDrawingWriteScope scope(m_doc);
            ZbnHeaderED header{};
            CDLL_Rawfile raw(&list);
            UINT count = 0;
            if (scope.IsOpen() && ListFileHeader(m_doc.m_File, header)
                && raw.OpenedZbnDataRead(m_doc.m_File, &header, static_cast<short>(page), count, &info) != 0) {
                // A page that was read but is of another kind, is empty, or that change answers
                // with FALSE stays as it is in the file and is not reported.
                read = true;
                // The page's own format (read with it) goes back with it.
                if (info.pageKind == 7 && !list.IsEmpty() && change(list)
                    && raw.OpenedZbnDataWrite(m_doc.m_File, &header, static_cast<short>(page), &info, 1) == 0)
                    ReportPageNotWritten(page);
            }
        }
        KvFreeListEntities(list);
        // An unreadable page is reported and the loop goes on, so one bad page does not keep the
        // others from being changed.
        if (!read)
            ReportPageNotWritten(page);
    }
}

void CListPageWriter::RenumberListPages(int mode, const std::function<BOOL(CObList&, int shift)>& renumber)
{
    // Nothing was written, or the pages were added behind the last one, where they moved no other
    // page.
    if (m_last <= 0 || mode == 2)
        return;
    // The shift is how far the pages behind the start page have moved. A run from start page 3 to
    // last page 5 shifts them by 2; mode 0 rewrites pages 3 to 5, and mode 1 only 4 and 5, since
    // page 3 is not a list page there.
    const int shift = m_last - m_start;
    RewritePages(mode == 0 ? m_start : m_start + 1, m_last,
                 [&](CObList& entities) { return renumber(entities, shift); });
}

void CListPageWriter::Finish()
{
    // The start page in memory is the one before the run: its views let go
    // of it and take the page the file now holds.
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CPageView*>(m_doc.GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == m_start)
            view->SetViewPageData(nullptr);
    }
    // The order matters: views drop their pointer before the page is unloaded, and are attached
    // again only after it has been read anew. The combo box is filled last, from the updated
    // document.
    m_doc.UnloadPage(m_start);
    m_doc.ReadPage(m_start);
    m_doc.AttachPageToViews(m_start);
    m_doc.RefreshDrawingData(0);
    CFrameViewServices::RefreshPageCombo(&m_doc);
}

void KvSetListFormatChooser(KvListFormatChooser chooser) { Chooser() = std::move(chooser); }

BOOL KvChooseListFormat(int paperKind, CString& fileName)
{
    // Without a registered chooser the answer is FALSE and fileName stays untouched, so
    // KvBrowseListFormat leaves the dialog as it was.
    return Chooser() ? Chooser()(paperKind, fileName) : FALSE;
}

void KvFillListPlacementCombo(CWnd& dialog, int id)
{
    if (auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id))) {
        // The three texts must stay in the order of modes 0 to 2, because the selected index is
        // stored as the mode. Emptying the box also clears its selection, so fill it before the
        // dialog data is exchanged.
        combo->ResetContent();
        for (UINT i = 0; i < 3; ++i) {
            CString item;
            item.LoadString(28790 + i);
            combo->AddString(item);
        }
    }
}

void KvSetListFormatRows(KvListFormatRowsSource source) { RowsSource() = std::move(source); }

std::vector<std::pair<CString, CString>> KvListFormatRows(int paperKind)
{
    // Without a registered source the result is an empty vector, which callers can walk like any
    // other.
    return RowsSource() ? RowsSource()(paperKind) : std::vector<std::pair<CString, CString>>{};
}
