/*
 * Changes one title-block field at a time on the pages selected in the dialog. A Change button
 * reaches OnChange, which turns the button id into a field mask in m_dwSelector and calls the
 * inherited OnExecute; that gathers the selected pages and calls Apply, which reads the one field,
 * asks for consent and writes page by page. The list has no columns for the creation and
 * modification times, so m_created and m_modified keep them by page number and are filled again
 * after a write.
 */
#include "exchange/CollectiveChangePageInfoDlg.h"

#include "circuit/PageServices.h"
#include "common/DesignerList.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "files/DocumentHeaderServices.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "formats/FormatSelectDialogs.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/core/StringArray.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

constexpr UINT IDS_PAGEINFO_LETTER = 25265;
constexpr UINT IDS_PAGEINFO_NUMBER = 25266;
constexpr DWORD kPageInfoDlgHelpContext = 98848;
constexpr int kPageInfoNameLength = 40;
constexpr int kPageInfoDesignerLength = 24;
constexpr int kPageInfoCommentLength = 40;
constexpr int kPageInfoChangingNoLength = 3;
// Old-family title blocks keep shorter comments 1, 2 and 5.
constexpr int kPageInfoOldCommentLength[5] = {10, 10, kPageInfoCommentLength, kPageInfoCommentLength, 20};
constexpr const wchar_t* kPageInfoPickerFormat = L"yyyy'/'MMM'/'dd' ('ddd')'";

}  // namespace

KvChangingNumber KvParseBatchChangingNumber(const CString& text, bool letters)
{
    KvChangingNumber result;
    // Letter mode looks at the first character alone: "AB" gives 65, the code of A, while an empty
    // text or a small letter is refused.
    if (letters) {
        const wchar_t c = text.IsEmpty() ? L'\0' : text[0];
        if (c < L'A' || c > L'Z')
            result.message = IDS_PAGEINFO_LETTER;
        else
            result.value = static_cast<WORD>(c);
        return result;
    }
    // "12.5" gives 12, because digits after the point are checked but not added. "12345" stops
    // growing at 1234, which is still above 255 and so is refused below.
    int value = 0;
    bool point = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'.') {
            point = true;
        } else if (c >= L'0' && c <= L'9') {
            // Only the digits before the first point count; stop growing
            // once past the limit so a long text cannot overflow.
            if (!point && value <= 255)
                value = value * 10 + (c - L'0');
        } else {
            result.message = IDS_PAGEINFO_NUMBER;
            return result;
        }
    }
    if (value > 255)
        result.message = IDS_PAGEINFO_NUMBER;
    else
        result.value = static_cast<WORD>(value);
    return result;
}

std::int64_t KvMidnightOf(int year, int month, int day)
{
    // A date that CTime rejects by throwing becomes 0, the same value that PickedDay returns for
    // an empty picker and ShowDay skips.
    try {
        return CTime(year, month, day, 0, 0, 0).GetTime();
    } catch (...) {
        return 0;
    }
}

// The ids 1432 to 1441 form one run. The changing-number button, 2278, lies outside it and gets a
// range of one, so that OnChange receives the button id there too.
BEGIN_MESSAGE_MAP(CCollectiveChangePageInfoDlg, CCollectiveChangePageDlg)
    ON_CONTROL_RANGE(BN_CLICKED, CCollectiveChangePageInfoDlg::IDC_CHANGE_NAME,
                     CCollectiveChangePageInfoDlg::IDC_CHANGE_MODIFIED, OnChange)
    ON_CONTROL_RANGE(BN_CLICKED, CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO,
                     CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO, OnChange)
    ON_NOTIFY(NM_DBLCLK, CCollectiveChangePageDlg::IDC_PAGE_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CCollectiveChangePageInfoDlg::CCollectiveChangePageInfoDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, 0, kPageInfoDlgHelpContext, entries, doc, parent)
{
}

void CCollectiveChangePageInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CCollectiveChangePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRAFTER, m_Drafter);
    DDX_Control(pDX, IDC_REVISER, m_Reviser);
    DDX_Control(pDX, IDC_CREATED, m_Created);
    DDX_Control(pDX, IDC_MODIFIED, m_Modified);
}

BOOL CCollectiveChangePageInfoDlg::OnInitDialog()
{
    // The list gets the drawing header before the base class calls Init on it, so the header is
    // already in place when the list is set up.
    if (m_pDoc != nullptr)
        m_PageList.SetDrawingHeader(&m_pDoc->m_ZbnHeader);
    CCollectiveChangePageDlg::OnInitDialog();
    const bool oldFamily = KvFormatListSource().IsActiveDocOldFormat();
    // Limits a plain edit by message, since these fields have no member control; an id without a
    // control is skipped.
    auto limit = [this](int id, int length) {
        if (CWnd* w = GetDlgItem(id))
            w->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
    };
    limit(IDC_NAME, kPageInfoNameLength);
    m_Drafter.LimitText(kPageInfoDesignerLength);
    m_Reviser.LimitText(kPageInfoDesignerLength);
    for (int i = 0; i < 5; ++i)
        limit(CommentId(i), oldFamily ? kPageInfoOldCommentLength[i] : kPageInfoCommentLength);
    limit(IDC_CHANGING_NO, kPageInfoChangingNoLength);

    CStringArray designers;
    GetDesignerNames(designers);
    for (INT_PTR i = 0; i < designers.GetSize(); ++i) {
        m_Drafter.AddString(designers[i]);
        m_Reviser.AddString(designers[i]);
    }
    m_Created.SetFormat(kPageInfoPickerFormat);
    m_Modified.SetFormat(kPageInfoPickerFormat);
    FillTimes();

    if (oldFamily) {
        // The old title block has no such fields.
        KvEnableDlgItems(this, {IDC_DRAFTER, IDC_REVISER, CommentId(2), CommentId(3), IDC_LABEL_DRAFTER,
                                IDC_LABEL_REVISER, IDC_LABEL_COMMENT3, IDC_LABEL_COMMENT4, IDC_CHANGE_DRAFTER,
                                IDC_CHANGE_REVISER, IDC_CHANGE_COMMENT1 + 2, IDC_CHANGE_COMMENT1 + 3}, FALSE);
    }
    return TRUE;
}

// Copies the times into vectors indexed by page number, not by row. The first pass finds the
// highest page to size them, the second fills them: pages 2 and 5 give six slots, with 0, 1, 3 and
// 4 left at zero. Page numbers must not be negative, as they are used directly as indexes.
void CCollectiveChangePageInfoDlg::FillTimes()
{
    m_created.clear();
    m_modified.clear();
    if (m_pEntries == nullptr)
        return;
    int highest = 0;
    for (POSITION pos = m_pEntries->GetHeadPosition(); pos != nullptr;)
        if (const auto* entry = dynamic_cast<const CRefManager*>(m_pEntries->GetNext(pos)))
            highest = std::max(highest, static_cast<int>(entry->m_nPage));
    m_created.assign(static_cast<size_t>(highest) + 1, 0);
    m_modified.assign(static_cast<size_t>(highest) + 1, 0);
    for (POSITION pos = m_pEntries->GetHeadPosition(); pos != nullptr;) {
        const auto* entry = dynamic_cast<const CRefManager*>(m_pEntries->GetNext(pos));
        if (entry == nullptr)
            continue;
        m_created[static_cast<size_t>(entry->m_nPage)] = entry->m_PageInfo.m_tmCreate;
        m_modified[static_cast<size_t>(entry->m_nPage)] = entry->m_PageInfo.m_tmUpdate;
    }
}

// Only the year, month and day are taken from the picker, so the stored time is the start of that
// day whatever time the control carries.
std::int64_t CCollectiveChangePageInfoDlg::PickedDay(const CDateTimeCtrl& picker)
{
    SYSTEMTIME day{};
    if (picker.GetTime(&day) != GDT_VALID)
        return 0;
    return KvMidnightOf(day.wYear, day.wMonth, day.wDay);
}

// A time of 0 leaves the picker as it is, so it goes on showing the day it had before.
void CCollectiveChangePageInfoDlg::ShowDay(CDateTimeCtrl& picker, std::int64_t time)
{
    if (time == 0)
        return;
    const CTime when(static_cast<__time64_t>(time));
    picker.SetTime(&when);
}

// The comment buttons have consecutive ids and the comment masks consecutive bits, so the id's
// offset is the shift: 1437 is offset 2 and selects the third comment. An unknown id returns
// before OnExecute, which would otherwise run with the selector of the previous button.
void CCollectiveChangePageInfoDlg::OnChange(UINT id)
{
    if (id == IDC_CHANGE_NAME)
        m_dwSelector = kPageInfoName;
    else if (id == IDC_CHANGE_DRAFTER)
        m_dwSelector = kPageInfoDrafter;
    else if (id == IDC_CHANGE_REVISER)
        m_dwSelector = kPageInfoReviser;
    else if (id >= IDC_CHANGE_COMMENT1 && id < IDC_CHANGE_COMMENT1 + 5)
        m_dwSelector = kPageInfoComment1 << (id - IDC_CHANGE_COMMENT1);
    else if (id == IDC_CHANGE_CREATED)
        m_dwSelector = kPageInfoCreated;
    else if (id == IDC_CHANGE_MODIFIED)
        m_dwSelector = kPageInfoModified;
    else if (id == IDC_CHANGE_CHANGING_NO)
        m_dwSelector = kPageInfoChangingNumber;
    else
        return;
    OnExecute();
}

// Fills only the field that m_dwSelector names; the same mask tells BatchSetPageInfo which field
// of source to write, so the blank others do not reach the records. Returns false when the input
// is refused, consent is missing or a page could not be written.
bool CCollectiveChangePageInfoDlg::Apply(const CWordArray& pages)
{
    CPageInfo source;
    CString text;
    switch (m_dwSelector) {
    case kPageInfoName:
        GetDlgItemText(IDC_NAME, source.m_strPageName);
        break;
    case kPageInfoDrafter:
        m_Drafter.GetWindowText(source.m_strDrafter);
        break;
    case kPageInfoReviser:
        m_Reviser.GetWindowText(source.m_strReviser);
        break;
    case kPageInfoCreated:
        source.m_tmCreate = PickedDay(m_Created);
        break;
    case kPageInfoModified:
        source.m_tmUpdate = PickedDay(m_Modified);
        break;
    case kPageInfoChangingNumber: {
        GetDlgItemText(IDC_CHANGING_NO, text);
        // Only the low byte of changingNumberKind decides between letters and numbers.
        const bool letters = m_pDoc != nullptr && (m_pDoc->m_ZbnHeader.changingNumberKind & 0xFF) != 0;
        const KvChangingNumber parsed = KvParseBatchChangingNumber(text, letters);
        // A bad number is refused before the user is asked about the drawing and before any page
        // is touched; the focus goes back to the edit for correction.
        if (parsed.message != 0) {
            AfxMessageBox(parsed.message, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(IDC_CHANGING_NO))
                edit->SetFocus();
            return false;
        }
        source.m_nChangingNo = parsed.value;
        break;
    }
    default:
        // The remaining selectors are the five comments; the shift that OnChange used is undone
        // here by comparing each bit.
        for (int i = 0; i < 5; ++i)
            if (m_dwSelector == (static_cast<DWORD>(kPageInfoComment1) << i))
                GetDlgItemText(CommentId(i), source.m_strComment[i]);
        break;
    }
    // An authenticated drawing loses its stamp only when the user agrees.
    if (!ConfirmDrawingChange(*m_pDoc, m_bAsked, m_bAllowed))
        return false;
    CWaitCursor wait;
    // Page by page, so that a write that fails stops the change and the
    // user learns which page kept its old record.
    CWordArray written;
    bool failed = false;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        CWordArray one;
        one.Add(pages.GetAt(i));
        if (!BatchSetPageInfo(*m_pDoc, one, source, m_dwSelector, FALSE)) {
            ReportPageNotWritten(pages.GetAt(i));
            failed = true;
            break;
        }
        written.Add(pages.GetAt(i));
    }
    // Runs after a failure too: the list is filled again from the records and all chosen pages are
    // selected again, the failed one included. FillTimes must follow, or a later double-click
    // would show the old times.
    Refill(pages);
    FillTimes();
    // Pages written before a failure keep their new record, so they still need their symbols
    // connected and their views redrawn.
    if (written.GetSize() > 0) {
        m_pDoc->ReconnectSymbolsOfPages(written);
        CPageServices(*m_pDoc).InvalidatePageListViews(written);
        // Multiplying the first comment bit by 0x1F sets it and the four bits above it, which
        // covers all five comments. The frame is sent page infos only for a change of the name or
        // a comment.
        const DWORD shown = kPageInfoName | (kPageInfoComment1 * 0x1Fu);
        if ((m_dwSelector & shown) != 0)
            SendPageInfosToFrame(*m_pDoc, written);
    }
    return !failed;
}

void CCollectiveChangePageInfoDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result != nullptr)
        *result = 0;
    const int row = m_PageList.GetSelectedItem();
    if (row < 0)
        return;
    // Columns: Page, Name, Drafting by, Revision by, Comment (1)..(5), Changing Number.
    SetDlgItemText(IDC_NAME, m_PageList.GetItemText(row, 1));
    m_Drafter.SetWindowText(m_PageList.GetItemText(row, 2));
    m_Reviser.SetWindowText(m_PageList.GetItemText(row, 3));
    // Comment i stands in column 4 + i, so the third comment (i = 2) comes from column 6.
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(CommentId(i), m_PageList.GetItemText(row, 4 + i));
    SetDlgItemText(IDC_CHANGING_NO, m_PageList.GetItemText(row, 9));
    // In this list mode the item data is the page number, which indexes the time vectors; a page
    // beyond their end leaves both pickers unchanged.
    const auto page = static_cast<size_t>(m_PageList.GetItemData(row));
    if (page < m_created.size()) {
        ShowDay(m_Created, m_created[page]);
        ShowDay(m_Modified, m_modified[page]);
    }
}

// The result of DoModal is not needed, because each Change button has already written its field
// while the dialog was open.
void KvOnBatchPageInfo(CLentraxDoc& doc)
{
    CCollectiveChangePageInfoDlg dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}
