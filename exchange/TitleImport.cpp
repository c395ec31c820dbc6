/*
 * Builds index pages from a drawing's page records and puts them into its file, either as new
 * pages before the first one in use or over the present page. KvOnImportCover has shown edits
 * saved and runs the dialog, whose OnOK fills a KvCoverRequest and calls KvImportCoverPages. That
 * function collects records, checks the formats, counts the pages and asks the user before it
 * touches any page, so a refusal leaves the pages as they were. The format, the placement, the
 * page name and the line option are remembered for the next run, the format in the drawing's
 * header and the others in the profile.
 */
#include "exchange/TitleImport.h"

#include "common/AppShell.h"
#include "common/DateText.h"
#include "common/EntityCopy.h"
#include "common/FileKind.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "document/RefManager.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "formats/FormatSelectDialogs.h"
#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/Cover.h"
#include "outside/sheetkit/CoverInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

constexpr UINT IDS_FILE_NAME_COLUMN = 24411;
constexpr UINT IDS_FORMAT_NAME_COLUMN = 24412;
constexpr UINT IDS_WRITE_FAILED = 24452;
constexpr UINT IDS_PAGES_SHIFTED = 24679;
constexpr UINT IDS_INSERT_BEFORE_TOP = 24697;
constexpr UINT IDS_OVERWRITE_PRESENT = 24698;
constexpr UINT IDS_NO_SECOND_FORMAT = 25060;
constexpr UINT IDS_FORMAT_NOT_LOADED = 28164;
constexpr UINT IDS_PAPER_FIRST = 25670;  // 25670..25676 the seven paper types
constexpr int kPaperTypes = 7;
// The first section keeps the window's place and column widths, the second the import's choices.
// KvImportCoverPages writes those choices once the user has agreed, and OnInitDialog reads them
// back.
constexpr const wchar_t* kDialogSection = L"IMPORTCOVER_DIALOG";
constexpr const wchar_t* kCoverSection = L"COVER";

using CEntityPtrList = CTypedPtrList<CObList, CEntity*>;

// The format's entities as copies of the cached ones (the sort of the index
// fields must not reorder the cache); false when it cannot be had.
bool CopyFormatEntities(const CString& name, CEntityPtrList& out)
{
    if (name.IsEmpty())
        return false;
    KvCachedFormat cached;
    // LoadFormat does not hand the entities back, so the cache is asked again after it; a load
    // that leaves no entry under this name counts as a failure.
    if (!KvAppShell().FindCachedFormat(name, cached) &&
        !(KvAppShell().LoadFormat(KvFormatListSource().GetFormatFilePath(name)) &&
          KvAppShell().FindCachedFormat(name, cached)))
        return false;
    if (cached.entities == nullptr)
        return false;
    // The copies belong to the caller, who frees them with FreeEntities.
    for (POSITION pos = cached.entities->GetHeadPosition(); pos != nullptr;) {
        const auto* e = static_cast<const CEntity*>(cached.entities->GetNext(pos));
        if (CEntity* copy = e->Duplicate())
            out.AddTail(copy);
    }
    return true;
}

void FreeEntities(CEntityPtrList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void FreeRecords(CObList& records)
{
    while (!records.IsEmpty())
        delete records.RemoveHead();
}

// FALSE when the drawing cannot be opened for writing or the writer fails. The scope is declared
// first so that it ends only after the write.
BOOL WriteCoverPage(CLentraxDoc& doc, CEntityPtrList& entities, int page, CPageInfo& info)
{
    CDrawingWriteScope scope(doc);
    if (!scope.IsOpen())
        return FALSE;
    // The writer takes a plain CObList, so the pointers are gathered into one; the entities remain
    // the caller's to free.
    CObList list;
    for (POSITION pos = entities.GetHeadPosition(); pos != nullptr;)
        list.AddTail(entities.GetNext(pos));
    CDLL_Rawfile writer(&list);
    return writer.OpenedZbnDataWrite(doc.m_File, &doc.m_ZbnHeader, static_cast<short>(page), &info, 1) ? TRUE
                                                                                                      : FALSE;
}

// The record a page of the drawing has now: its loaded copy, else the
// document's page records.
bool RecordOfPage(CLentraxDoc& doc, int page, CPageInfo& info)
{
    if (CDataContainer* c = doc.GetPageData(page)) {
        info = c->m_PageInfo;
        return true;
    }
    // Without an open file there are no page records to fall back on.
    if (doc.m_File.m_hFile == CFile::hFileNull)
        return false;
    CDLL_Rawfile reader;
    return reader.GetPageInfo(doc.m_File, static_cast<short>(page), info) != 0;
}

}  // namespace

// Number of index pages for the entries, at least 1. With a second format the first page takes
// rows1 entries and the later ones rows2 each: 50 entries with 20 and 25 rows leave 30, 30 / 25 +
// 1 = 2, and the remainder of 5 adds a third page. With one format, firstRows1 is taken off both
// the entries and the rows: 50 entries, 22 rows and firstRows1 2 give 48 / 20 = 2, and the
// remainder makes 3. Fewer entries than rows1 can bring the quotient to 0 or below, which the
// final max lifts to 1.
int KvCoverPageCount(int entries, int rows1, int firstRows1, int rows2, bool hasSecond)
{
    int pages = 1;
    if (hasSecond && rows2 > 0) {
        const int rest = entries - rows1;
        pages = rest / rows2 + 1;
        if (rest > 0 && rest % rows2 != 0)
            ++pages;
    } else if (rows1 - firstRows1 > 0) {
        const int perPage = rows1 - firstRows1;
        pages = (entries - firstRows1) / perPage;
        if ((entries - firstRows1) % perPage != 0)
            ++pages;
    }
    return std::max(pages, 1);
}

// Moves the page numbers in the index to where the pages will stand after the insert. When
// inserting, every record moves, as the new pages go before the first page in use. When
// overwriting, only records starting after the present page move, and the record of that page
// keeps its start and stretches its end. With page 3 overwritten and a shift of 2, a record 5 to 6
// becomes 7 to 8 and a record 3 to 3 becomes 3 to 5.
void KvShiftIndexPageNumbers(CObList& records, int shift, int currentPage, bool overwrite)
{
    for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
        auto* record = dynamic_cast<CCoverInfo*>(records.GetNext(pos));
        if (record == nullptr)
            continue;
        if (!overwrite || record->m_nPage > currentPage) {
            record->m_nPage = static_cast<WORD>(record->m_nPage + shift);
            record->m_nEndPage = static_cast<WORD>(record->m_nEndPage + shift);
        } else if (record->m_nPage == currentPage) {
            record->m_nEndPage = static_cast<WORD>(record->m_nEndPage + shift);
        }
    }
}

// Declined means no page was changed, and it is returned only before the first insert or write.
// Failed means the run stopped midway, and cover pages written until then remain in the drawing.
KvCoverOutcome KvImportCoverPages(CLentraxDoc& doc, const KvCoverRequest& request, CWnd* view)
{
    CWaitCursor wait;
    CFramePageCommands::ReloadPageInfoCache(doc);
    CCover cover(view, &doc.m_ZbnHeader, request.pageName, request.lfCut, request.currentPage);

    // The index: every page in use, the present one under the new name when
    // the cover goes over it.
    CObList records;
    int firstPage = 0;
    for (int page = 1; page <= doc.m_ZbnHeader.pageCount; ++page) {
        CPageInfo copy;
        if (!RecordOfPage(doc, page, copy))
            continue;  // not in use
        // Remembered as the place for inserted pages; it stays 0 when no page is in use, and page
        // 1 is taken then.
        if (firstPage == 0)
            firstPage = page;
        const bool renamed = request.overwrite && page == request.currentPage;
        int count = 0;
        cover.CoverInfoMake(&copy, &records, page,
                            renamed ? request.pageName.GetString() : copy.m_strPageName.GetString(), count);
    }
    const int entryCount = static_cast<int>(records.GetCount());

    CEntityPtrList format1, format2;
    // Every return from here on goes through this, because the lists hold plain pointers and would
    // not delete the records and entities themselves.
    auto finish = [&](KvCoverOutcome outcome) {
        FreeRecords(records);
        FreeEntities(format1);
        FreeEntities(format2);
        return outcome;
    };
    // A format that cannot be had would give pages without entities.
    if (!CopyFormatEntities(request.format, format1)) {
        CString text;
        text.Format(KvLoadText(IDS_FORMAT_NOT_LOADED).GetString(), request.format.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return finish(KvCoverOutcome::Declined);
    }
    int firstRows = 0;
    int area1[4] = {};
    // The area filled in here is needed again by FormatAttSort below, so each format keeps its
    // own.
    const int rows1 = cover.FmtDataCheck(&format1, firstRows, area1);
    const bool hasSecond = !request.secondFormat.IsEmpty();
    int area2[4] = {};
    int rows2 = 0;
    if (hasSecond) {
        if (CopyFormatEntities(request.secondFormat, format2))
            rows2 = cover.FmtDataCheck(&format2, firstRows, area2);
        // rows2 is 0 both when the format could not be copied and when the check finds no rows.
        // Going on would make KvCoverPageCount count by the first format while the later pages are
        // made with the second.
        if (rows2 == 0) {
            AfxMessageBox(IDS_NO_SECOND_FORMAT, MB_OK | MB_ICONEXCLAMATION);
            return finish(KvCoverOutcome::Declined);
        }
    }
    const int pages = KvCoverPageCount(entryCount, rows1, firstRows, rows2, hasSecond);
    CString question;
    if (pages == 1)
        question = KvLoadText(request.overwrite ? IDS_OVERWRITE_PRESENT : IDS_INSERT_BEFORE_TOP);
    else
        question.Format(KvLoadText(IDS_PAGES_SHIFTED).GetString(), pages);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return finish(KvCoverOutcome::Declined);
    bool asked = false, allowed = true;
    if (!ConfirmDrawingChange(doc, asked, allowed))
        return finish(KvCoverOutcome::Declined);

    // Set before the pages are written, since the writer is handed this header; OnInitDialog takes
    // the name from it to preselect the format.
    ZbnSetText(doc.m_ZbnHeader.coverFormat, request.format);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kCoverSection, L"IMPORT_PAGE", request.overwrite ? 1 : 0);
        app->WriteProfileString(kCoverSection, L"PAGE_NAME", request.pageName);
        app->WriteProfileInt(kCoverSection, L"LFCUT", request.lfCut);
    }

    // Where the pages go: k the page written next, j the next insert.
    CPageInfo base;
    int k = 0, j = 0, shift = 0;
    if (request.overwrite) {
        k = request.currentPage;
        RecordOfPage(doc, k, base);
        if (pages > 1) {
            j = k + 1;
            shift = pages - 1;
        }
    } else {
        j = k = firstPage > 0 ? firstPage : 1;
        shift = pages;
    }
    // Must come before the first PageDataSave, which makes the page contents from these records. j
    // is 0 only when a single page goes over the present one, and then nothing moves.
    if (j != 0)
        KvShiftIndexPageNumbers(records, shift, request.currentPage, request.overwrite);
    const int formatOld1 = IsFileTagValid(KvFormatListSource().GetFormatFilePath(request.format));
    const int formatOld2 = hasSecond ? IsFileTagValid(KvFormatListSource().GetFormatFilePath(request.secondFormat)) : 0;
    cover.FormatAttSort(&format1, area1);
    if (hasSecond)
        cover.FormatAttSort(&format2, area2);

    const CString path = doc.GetPathName();
    // Pages inserted for this run and not (yet) written: the ones to take
    // out again when the run stops.
    std::vector<int> empty;
    bool failed = false;
    for (int i = 0; i < pages; ++i) {
        // Overwriting reuses the present page, so it needs one insert fewer than there are pages.
        // For 3 pages over page 5 the inserts go to 6 and 7 and the writes to 5, 6 and 7, the last
        // round inserting nothing. When inserting before page 1, each round inserts and writes the
        // same number: 1, 2, 3.
        const bool insertHere = !request.overwrite || pages - i > 1;
        if (insertHere) {
            const int at = j;
            if (!CFramePageCommands::InsertPage(path, at)) {
                failed = true;
                break;
            }
            empty.push_back(at);
            ++j;
        }
        const bool useSecond = i > 0 && hasSecond;
        CEntityPtrList made;
        cover.PageDataSave(useSecond ? &format2 : &format1, &made, &records, doc.m_bOldHeader,
                           useSecond ? formatOld2 : formatOld1, useSecond ? request.secondFormat : request.format,
                           i + 1);
        // When overwriting, base is the replaced page's record, so all the pages made take over
        // whatever is not set below; when inserting it is a fresh record.
        CPageInfo info = base;
        info.pageKind = 7;
        info.paperKind = static_cast<WORD>(request.paperKind);
        info.m_strPageName = request.pageName;
        info.m_strDeviceCode.Empty();
        // The cover carries the format's figure itself; naming the format in
        // the record too would draw it a second time, field marks and all.
        info.m_tmUpdate = GetCurrentDateTime();
        // The page written over keeps the creation time it had; the inserted ones start with the
        // present time.
        if (!request.overwrite || k != request.currentPage)
            info.m_tmCreate = info.m_tmUpdate;
        const BOOL written = WriteCoverPage(doc, made, k, info);
        FreeEntities(made);
        if (!written) {
            failed = true;
            break;
        }
        // A written page is no longer a candidate for removal. In an overwriting run the page
        // written is one inserted a round earlier, which is why it is looked up by number and not
        // taken from the end.
        empty.erase(std::remove(empty.begin(), empty.end(), k), empty.end());
        DocumentFrameLink().UpdatePageInfo(path, k, info);
        // The document may still hold the old contents of this page, so it is dropped, read again
        // from the file and given back to the views.
        if (request.overwrite && k == request.currentPage) {
            doc.UnloadPage(k);
            doc.ReadPage(k);
            doc.AttachPageToViews(k);
        }
        ++k;
    }
    if (failed) {
        // The cover pages written so far stay; only pages inserted for this
        // run that hold nothing leave again, the highest first so the
        // others keep their numbers.
        std::sort(empty.begin(), empty.end());
        for (auto it = empty.rbegin(); it != empty.rend(); ++it)
            CFramePageCommands::DeletePage(path, *it);
        AfxMessageBox(IDS_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    // Done after a failure too, since pages may have been written or inserted and taken out again.
    CFramePageCommands::ReloadPageInfoCache(doc);
    CFrameViewServices::RefreshPageCombo(&doc);
    doc.RefreshDrawingData(0);
    doc.UpdateAllViews(nullptr);
    return finish(failed ? KvCoverOutcome::Failed : KvCoverOutcome::Written);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CImportCoverDialog, CResizingDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CImportCoverDialog::IDC_FORMAT_LIST, OnListChanged)
    ON_CBN_SELCHANGE(CImportCoverDialog::IDC_PAPER, OnPaperChanged)
    ON_BN_CLICKED(CImportCoverDialog::IDC_HELP_BUTTON, OnHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CImportCoverDialog::CImportCoverDialog(CWnd* parent) : CResizingDialog(IDD, parent) {}

CImportCoverDialog::~CImportCoverDialog() = default;

// The radio index is 0 for inserting and 1 for overwriting, which OnOK tests. DDV_MaxChars has to
// follow the DDX_Text of its own field, as it acts on the control exchanged last.
void CImportCoverDialog::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT_LIST, m_List);
    DDX_Control(pDX, IDC_PAPER, m_Paper);
    DDX_Radio(pDX, IDC_INSERT, m_nPlacement);
    DDX_CBIndex(pDX, IDC_PAPER, m_nPaperType);
    DDX_Text(pDX, IDC_PAGE_NAME, m_strPageName);
    DDV_MaxChars(pDX, m_strPageName, 40);
    DDX_Check(pDX, IDC_LFCUT, m_bLfCut);
}

BOOL CImportCoverDialog::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        m_nPlacement = app->GetProfileInt(kCoverSection, L"IMPORT_PAGE", 0) != 0 ? 1 : 0;
        m_strPageName = app->GetProfileString(kCoverSection, L"PAGE_NAME", L"");
        m_bLfCut = static_cast<int>(app->GetProfileInt(kCoverSection, L"LFCUT", 0));
    }
    CResizingDialog::OnInitDialog();
    SetControlInfo(IDC_FORMAT_LIST, kStretch, kStretch, FALSE);
    SetControlInfo(IDC_PREVIEW, kMove, kFixed, FALSE);
    SetControlInfo(IDOK, kMove, kFixed, FALSE);
    SetControlInfo(IDCANCEL, kMove, kFixed, FALSE);
    SetControlInfo(IDC_HELP_BUTTON, kMove, kMove, FALSE);
    SetControlInfo(IDC_PAPER, kMove, kMove, FALSE);
    SetControlInfo(IDC_PAGE_NAME, kStretch, kMove, FALSE);
    SetControlInfo(IDC_INSERT, kFixed, kMove, FALSE);
    SetControlInfo(IDC_OVERWRITE, kFixed, kMove, FALSE);
    SetControlInfo(IDC_LFCUT, kFixed, kMove, FALSE);

    const double scale = KvAppShell().GetScreenScale();
    // A stored width of 0 means none was saved, and the default is scaled to the screen: at a
    // scale of 1.5 the columns get 168 and 291 pixels.
    const int width0 = app != nullptr ? static_cast<int>(app->GetProfileInt(kDialogSection, L"LIST_WIDTH_0", 0)) : 0;
    const int width1 = app != nullptr ? static_cast<int>(app->GetProfileInt(kDialogSection, L"LIST_WIDTH_1", 0)) : 0;
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.SetHighlightType(2);
    m_List.AddColumn(KvLoadText(IDS_FILE_NAME_COLUMN), 0, 0, mask, LVCFMT_LEFT,
                     width0 > 0 ? width0 : static_cast<int>(112 * scale));
    m_List.AddColumn(KvLoadText(IDS_FORMAT_NAME_COLUMN), 1, 1, mask, LVCFMT_LEFT,
                     width1 > 0 ? width1 : static_cast<int>(194 * scale));
    static const BYTE kTypes[] = {1, 1};
    if (m_List.SetColumnTypes(kTypes, 2))
        m_List.EnableSort(TRUE);
    // The entries must be in the box before UpdateData(FALSE) below, which selects one of them by
    // index.
    for (int i = 0; i < kPaperTypes; ++i)
        m_Paper.AddString(KvLoadText(IDS_PAPER_FIRST + static_cast<UINT>(i)));

    m_pPreview = std::make_unique<CPagePreview>();
    m_pPreview->SubclassDlgItem(IDC_PREVIEW, this);

    // Without an active page view of a drawing, the page, the paper and the format keep the values
    // they had.
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
        CView* view = frame->GetActiveFrame() != nullptr ? frame->GetActiveFrame()->GetActiveView() : nullptr;
        auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
        auto* pageView = dynamic_cast<CPageView*>(view);
        if (doc != nullptr && pageView != nullptr) {
            m_nCurrentPage = std::max(pageView->GetViewPageNo(), 1);
            CPageInfo record;
            // A paper kind beyond the seven entries would select nothing in the box, so it falls
            // back to the first.
            if (RecordOfPage(*doc, m_nCurrentPage, record))
                m_nPaperType = record.paperKind < kPaperTypes ? record.paperKind : 0;
            m_strFormat = ZbnText(doc->m_ZbnHeader.coverFormat);
        }
    }
    UpdateData(FALSE);
    // The order matters: the list is filled by the paper type and format name read above and may
    // clear that name, on which the preview and the button depend.
    FillFormatList();
    ShowFormatPreview();
    EnableExecute();
    // A width of 0 means no placement was saved, and the window keeps its own. The casts to int
    // bring back a negative position, as on a monitor left of the main one.
    if (app != nullptr && app->GetProfileInt(kDialogSection, L"WIDTH", 0) != 0)
        SetWindowPos(nullptr, static_cast<int>(app->GetProfileInt(kDialogSection, L"POSX", 0)),
                     static_cast<int>(app->GetProfileInt(kDialogSection, L"POSY", 0)),
                     static_cast<int>(app->GetProfileInt(kDialogSection, L"WIDTH", 0)),
                     static_cast<int>(app->GetProfileInt(kDialogSection, L"HEIGHT", 0)), SWP_NOZORDER);
    return TRUE;
}

// Lists the formats for the chosen paper and selects the row of m_strFormat, compared without
// regard to case. When that format is not among them, m_strFormat is cleared. When the list cannot
// be copied the name is kept, so a later fill can still find it.
void CImportCoverDialog::FillFormatList()
{
    m_List.DeleteAllItems();
    std::vector<KvFormatListEntry> formats;
    if (!KvFormatListSource().CopyFormatList(formats))
        return;  // the collector holds the list: empty until the paper is chosen again
    int selected = -1;
    for (const KvFormatListEntry& f : KvFormatRowsFor(formats, m_nPaperType, false)) {
        const int row = m_List.AddItem(m_List.GetItemCount(), 0, f.file, -1);
        if (row < 0)
            continue;
        m_List.SetItemText(row, 1, f.title);
        if (selected < 0 && !m_strFormat.IsEmpty() && f.file.CompareNoCase(m_strFormat) == 0)
            selected = row;
    }
    if (selected < 0) {
        m_strFormat.Empty();
        return;
    }
    // This selection makes the list send LVN_ITEMCHANGED; OnListChanged finds the same name and
    // does nothing.
    m_List.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(selected, FALSE);
}

void CImportCoverDialog::ShowFormatPreview()
{
    if (!m_pPreview)
        return;
    // Kept centred (the format's paper fitted and centred): the paper fills
    // the frame less 10 pixels here, so a fixed offset of 30 pixels from the
    // left would cut an upright paper's right side off.
    m_pPreview->SetFormat(m_strFormat.IsEmpty() ? CString() : KvFormatListSource().GetFormatFilePath(m_strFormat));
}

void CImportCoverDialog::EnableExecute()
{
    KvEnableDlgItem(this, IDOK, m_strFormat.IsEmpty() ? FALSE : TRUE);
}

// The list notifies for the row losing the selection as well as for the one gaining it. With
// nothing selected the last format stays, and an unchanged name returns early, so the preview is
// set only for a new choice.
void CImportCoverDialog::OnListChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    if (pos == nullptr)
        return;
    const CString file = m_List.GetItemText(m_List.GetNextSelectedItem(pos), 0);
    if (file.CompareNoCase(m_strFormat) == 0)
        return;
    m_strFormat = file;
    ShowFormatPreview();
    EnableExecute();
}

void CImportCoverDialog::OnPaperChanged()
{
    // UpdateData overwrites the member, so the old type is kept to tell whether another paper was
    // really chosen; choosing the same one leaves the list and its selection alone.
    const int before = m_nPaperType;
    UpdateData(TRUE);
    if (m_nPaperType == before)
        return;
    FillFormatList();
    ShowFormatPreview();
}

void CImportCoverDialog::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + IDD);
}

void CImportCoverDialog::SavePlacement()
{
    CWinApp* app = AfxGetApp();
    // The column widths can only be read while the list control has its window.
    if (app == nullptr || m_List.GetSafeHwnd() == nullptr)
        return;
    app->WriteProfileInt(kDialogSection, L"LIST_WIDTH_0", m_List.GetColumnWidth(0));
    app->WriteProfileInt(kDialogSection, L"LIST_WIDTH_1", m_List.GetColumnWidth(1));
    CRect rect;
    GetWindowRect(&rect);
    app->WriteProfileInt(kDialogSection, L"POSX", rect.left);
    app->WriteProfileInt(kDialogSection, L"POSY", rect.top);
    app->WriteProfileInt(kDialogSection, L"WIDTH", rect.Width());
    app->WriteProfileInt(kDialogSection, L"HEIGHT", rect.Height());
}

// The placement is saved first, while the dialog and its list still have their windows.
void CImportCoverDialog::OnDestroy()
{
    SavePlacement();
    if (m_pPreview && m_pPreview->GetSafeHwnd() != nullptr)
        m_pPreview->DestroyWindow();
    CResizingDialog::OnDestroy();
}

// Runs the import while the dialog is still open. A change of paper can clear the format, so the
// name is checked here again.
void CImportCoverDialog::OnOK()
{
    if (!UpdateData(TRUE) || m_strFormat.IsEmpty())
        return;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CView* view = frame != nullptr && frame->GetActiveFrame() != nullptr ? frame->GetActiveFrame()->GetActiveView()
                                                                         : nullptr;
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (doc == nullptr)
        return;
    KvCoverRequest request;
    request.overwrite = m_nPlacement == 1;
    // The box gives -1 when nothing is selected; that becomes the first paper type.
    request.paperKind = std::max(m_nPaperType, 0);
    request.pageName = m_strPageName;
    request.lfCut = m_bLfCut;
    request.format = m_strFormat;
    request.currentPage = m_nCurrentPage;
    // The second format is not chosen in this dialog; it comes from the profile, and
    // KvImportCoverPages works with one format when the name is empty.
    if (CWinApp* app = AfxGetApp())
        request.secondFormat = GetFileBaseName(app->GetProfileString(kCoverSection, L"FORMAT2", L""));
    // After a refusal the dialog stays open for another choice. A failed run closes it like a
    // finished one, as its message has been shown and the drawing may have changed.
    if (KvImportCoverPages(*doc, request, view) == KvCoverOutcome::Declined)
        return;
    EndDialog(IDOK);
}

// The conditions for the import; KvOnImportCover does not test them again, so its caller has to.
BOOL KvCanImportCover(const CLentraxDoc* doc, BOOL readOnly)
{
    return doc != nullptr && doc->m_nDocKind == 1 && !readOnly ? TRUE : FALSE;
}

void KvOnImportCover(CLentraxDoc& doc)
{
    // The pages go into the file: shown edits go there first, as the user
    // agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    // The dialog's result is not needed, because OnOK has already done the import by the time
    // DoModal returns.
    CImportCoverDialog dialog;
    dialog.DoModal();
}
