/*
 * Builds a reference list of function blocks and puts it into the drawing as list pages. Symbols
 * with a "*fb" text are gathered by that text, and each occurrence becomes one number made of page
 * and grid row. The records are then sorted and drawn as boxed blocks from the top of a page
 * downwards, with a new page begun when a block does not fit. Renumbering comes last, because
 * inserted list pages move the pages the references point to. The dialog supplies the page
 * settings, and the command that opens it first has edited pages saved, since the source pages are
 * read from the file.
 */
#include "plc/FunctionBlockList.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/ObListSort.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "files/GeneratedListPages.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/WideCrt.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"

#include <cmath>

namespace {
constexpr UINT IDS_FB_NO_DATA = 24718;
constexpr UINT IDS_FB_QUESTION = 24813;
constexpr UINT IDS_FB_TITLE = 28786;    // "Function block Reference List"
constexpr UINT IDS_FB_READING = 28787;
constexpr UINT IDS_FB_CREATING = 28788;
constexpr int IDC_FB_MODE = 1975;
constexpr int IDC_FB_BROWSE = 2054;
constexpr int IDC_FB_DISABLE = 1214;
// Page heights run downwards: blocks start at 3810 and their lower edge must not go below 720.
constexpr double kFBTop = 3810.0;
constexpr double kFBBottom = 720.0;
constexpr DWORD kFBHelp = 0x10000 + 33654;
const wchar_t kFBSection[] = L"FBREFERENCE";

// Exact, case-sensitive match by linear search. The returned record still belongs to the list.
CFBAddress* FBFindRecord(CObList& records, const CString& name)
{
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        auto* record = static_cast<CFBAddress*>(records.GetNext(pos));
        if (record->m_strName == name)
            return record;
    }
    return nullptr;
}

// The list holds bare pointers, so emptying it alone would leak the records; each one is deleted
// as it is removed.
void FBFreeRecords(CObList& records)
{
    while (!records.IsEmpty())
        delete static_cast<CFBAddress*>(records.RemoveHead());
}

// 0 read through, 1 cancelled.
int FBCollectReferences(CLentraxDoc& doc, CObList& records)
{
    // The first lambda chooses the pages to read; the second runs once per page read and adds to
    // the same records, so a block used on several pages ends up in one record.
    return KvReadListSourcePages(
        doc, KvLoadText(IDS_FB_READING), 0,
        [](const CPageInfo& info) { return info.pageKind == 1 && info.gridLayout != 1; },
        [&records](CObList& entities, const CPageInfo& info, int page) {
            KvCollectFBPageReferences(entities, info, page, records);
        });
}
}  // namespace

// Fifteen x positions from 352 to 2816. Drawing and renumbering both take them from here, because
// renumbering recognises a reference by an exactly equal x.
std::vector<double> KvFBColumnPositions()
{
    std::vector<double> columns;
    for (int j = 0; j < 15; ++j)
        columns.push_back(352.0 + 176.0 * j);
    return columns;
}

void KvCollectFBPageReferences(CObList& entities, const CPageInfo& page, int pageNumber, CObList& records)
{
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        if (entity->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(entity);
        CString name, comment;
        for (POSITION at = symbol->m_AttList.GetHeadPosition(); at;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(at));
            const CString code(att->m_Code);
            const CString value(att->m_Value);
            // Empty texts are passed over, so they cannot overwrite a name or comment already
            // found in this symbol.
            if (value.IsEmpty())
                continue;
            if (code == L"*fb")
                name = value;
            else if (code == L"*fu")
                comment = value;
        }
        if (name.IsEmpty())
            continue;
        CString reference;
        // The row always takes at least two digits, so page 12, row 5 gives "1205". Renumbering
        // depends on this when it splits off the last two characters as the row.
        reference.Format(L"%d%02d", pageNumber, KvListRowOfPoint(page, symbol->m_ptOrigin.y));
        CFBAddress* record = FBFindRecord(records, name);
        // The comment is taken from the first symbol found with this name; later symbols only add
        // their reference. Two symbols on the same row give the same reference twice.
        if (record == nullptr) {
            record = new CFBAddress;
            record->m_strName = name;
            record->m_strComment = comment;
            records.AddTail(record);
        }
        record->m_References.AddTail(reference);
    }
}

// Blocks are drawn in list order, so this must run before drawing. References inside a record keep
// the order in which they were collected.
void KvSortFBRecords(CObList& records)
{
    KvSortObListByText<CFBAddress>(records, [](const CFBAddress& r) -> const CString& { return r.m_strName; });
}

BOOL KvAddFBReferenceBlock(CObList& entities, const CFBAddress& record, double y, double& next)
{
    const int n = static_cast<int>(record.m_References.GetCount());
    // Rounds up to full rows of 15: 15 references give 1 row, 16 give 2. With y = 3810 the box
    // then ends at 3696 or 3642.
    const int rows = (n + 14) / 15;
    const double y1 = rows == 0 ? y - 60 : y - 114 - 54.0 * (rows - 1);
    // Refuses before anything is added, so the caller can write the page and repeat the same
    // block. A block at the top is accepted whatever its height, so that repeat cannot be refused.
    if (y1 < kFBBottom && y != kFBTop)
        return FALSE;
    next = std::floor(y1 - 54);
    // Being exactly at the top marks the first block of a page, the only one that also draws the
    // title.
    if (y == kFBTop)
        AddTextEntity(&entities, KvLoadText(IDS_FB_TITLE), CDoublePoint(300, y + 80), 1, 2, 70, 1.0, 0.0);
    AddRectangleEntity(&entities, CDoublePoint(200, y), CDoublePoint(2830, y1), 2);
    AddLineEntity(&entities, CDoublePoint(200, y - 60), CDoublePoint(2830, y - 60), 1);
    CString heading = record.m_strName;
    if (!record.m_strComment.IsEmpty())
        heading.Format(L"%s  (%s)", record.m_strComment.GetString(), record.m_strName.GetString());
    AddTextEntity(&entities, heading, CDoublePoint(220, y - 52), 1, 2, 50, 1.0, 0.0);
    const std::vector<double> columns = KvFBColumnPositions();
    int k = 0;
    for (POSITION pos = record.m_References.GetHeadPosition(); pos; ++k) {
        const CString& reference = record.m_References.GetNext(pos);
        // Fills left to right, then down: reference 17 (k = 16) goes to the second column of the
        // second row, at y - 160.
        AddTextEntity(&entities, reference, CDoublePoint(columns[static_cast<size_t>(k % 15)], y - 106 - 54.0 * (k / 15)),
                      2, 2, 44, 1.0, 0.0);
    }
    return TRUE;
}

int KvShiftReferencePageNumbers(CObList& entities, const std::vector<double>& columns, int d, int currentPage)
{
    int changed = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        if (entity->m_nType != ENTITY_TEXT)
            continue;
        auto* text = static_cast<CText*>(entity);
        // The title at x 300 and the headings at x 220 match no column, so digits in them are left
        // alone.
        bool inColumn = false;
        for (double x : columns)
            inColumn = inColumn || text->m_ptOrigin.x == x;
        const CString value(text->m_Text);
        if (!inColumn || value.GetLength() < 3)
            continue;
        // With currentPage 10 and d 2, "1205" becomes "1405", while "0905" or "1005" stays, since
        // pages up to currentPage do not move.
        const CString row = value.Right(2);
        const int page = _wtoi(value.Left(value.GetLength() - 2));
        if (page <= currentPage)
            continue;
        CString shifted;
        shifted.Format(L"%d%s", page + d, row.GetString());
        text->SetText(shifted);
        ++changed;
    }
    return changed;
}

// Returns 1 when the list was made, 0 when no function block was found and -1 on cancel or a
// failed write.
int KvMakeFBReferenceList(CLentraxDoc& doc, int currentPage, const KvFBListSettings& settings)
{
    CWaitCursor wait;
    const int pageCount = doc.m_ZbnHeader.pageCount;
    CObList records;
    if (FBCollectReferences(doc, records) != 0) {
        FBFreeRecords(records);
        return -1;
    }
    if (records.IsEmpty()) {
        AfxMessageBox(IDS_FB_NO_DATA, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    KvSortFBRecords(records);

    CPageInfo record;
    // The list pages start from a copy of the current page's record, which the settings then
    // adapt.
    if (CDataContainer* data = doc.GetPageData(currentPage))
        record = data->m_PageInfo;
    record.m_bMarking = 0;
    KvMakeListPageRecord(record, settings);

    CListPageWriter writer(doc, currentPage, record);
    int page = KvFirstListPage(settings.mode, currentPage, pageCount);
    CProgressDialog progress;
    const BOOL shown = KvOpenListProgress(progress, KvLoadText(IDS_FB_CREATING), static_cast<int>(records.GetCount()));
    BOOL cancelled = FALSE;
    CEntityList list;
    double y = kFBTop;
    for (POSITION pos = records.GetHeadPosition(); pos && !writer.Failed();) {
        const auto* block = static_cast<const CFBAddress*>(records.GetNext(pos));
        if (shown) {
            progress.StepIt();
            // Cancelling only leaves the loop: the page in progress is still written and the
            // renumbering still runs before -1 is returned.
            if (progress.CheckCancelButton()) {
                cancelled = TRUE;
                break;
            }
        }
        double next = kFBTop;
        // On refusal the full page goes out and the same block is drawn again at the top of the
        // next one.
        if (!KvAddFBReferenceBlock(list, *block, y, next)) {
            writer.WritePage(list, page++);
            KvAddFBReferenceBlock(list, *block, kFBTop, next);
        }
        y = next;
        // A page that ends exactly with its last block is written at once
        // only when more blocks follow: no empty trailing page.
        if (y < kFBBottom && pos != nullptr) {
            writer.WritePage(list, page++);
            y = kFBTop;
        }
    }
    // Writes the page still being filled, including one whose last block ended the loop.
    writer.WritePage(list, page);
    FBFreeRecords(records);
    const std::vector<double> columns = KvFBColumnPositions();
    // The callback reports TRUE only when it changed at least one reference.
    writer.RenumberListPages(settings.mode, [&](CObList& entities, int shift) {
        return KvShiftReferencePageNumbers(entities, columns, shift, currentPage) > 0 ? TRUE : FALSE;
    });
    writer.Finish();
    return cancelled || writer.Failed() ? -1 : 1;
}

// ---- CFBReferenceDlg ----

BEGIN_MESSAGE_MAP(CFBReferenceDlg, CDialog)
    ON_BN_CLICKED(IDC_FB_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_FB_DISABLE, OnDisableFormat)
    ON_BN_CLICKED(1388, OnHelpButton)
END_MESSAGE_MAP()

CFBReferenceDlg::CFBReferenceDlg(CLentraxDoc& doc, int currentPage, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc), m_nCurrentPage(currentPage)
{
}

void CFBReferenceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    KvExchangeListPageChoice(pDX, m_settings);
}

BOOL CFBReferenceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The stored choice must be loaded and the combo filled before UpdateData(FALSE) shows the
    // settings; the enabling follows, once the controls hold their values.
    KvLoadListPageChoice(m_settings, kFBSection, KvLoadText(IDS_FB_TITLE), KvDrawingHeaderFormat(m_doc));
    KvFillListPlacementCombo(*this, IDC_FB_MODE);
    UpdateData(FALSE);
    KvEnableListFormatControls(*this);
    return TRUE;
}

void CFBReferenceDlg::OnDisableFormat() { KvEnableListFormatControls(*this); }

void CFBReferenceDlg::OnBrowse() { KvBrowseListFormat(*this, 2, m_settings); }

void CFBReferenceDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kFBHelp);
}

void CFBReferenceDlg::OnOK()
{
    // Answering No, or a failed UpdateData, keeps the dialog open. The settings are saved before
    // the list is made, so they are kept even if that is cancelled.
    if (AfxMessageBox(IDS_FB_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!UpdateData(TRUE))
        return;
    KvSaveListPageChoice(m_settings, kFBSection);
    KvMakeFBReferenceList(m_doc, m_nCurrentPage, m_settings);
    EndDialog(IDOK);
}

void KvOnFunctionBlockList(CLentraxDoc& doc, int currentPage)
{
    if (!KvIsDrawingDocument(&doc) || currentPage < 1)
        return;
    // The list is read from the file and written into it: shown edits go
    // there first, as the user agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CFBReferenceDlg dialog(doc, currentPage);
    dialog.DoModal();
}
