/*
 * Lets the user edit or generate sheet names in a page list, and writes them to the drawing file
 * only on OK. Until then the list cells are the sole place new names live: allocation fills them,
 * the repeat check reads them, and WriteChangedNames compares them with the records in memory.
 * Each changed record goes to the file first and then to memory, so a failed run can be repeated
 * and takes up just the names still differing. The item data of a row is its page number, which
 * ties rows to records.
 */
#include "exchange/CollectiveChangeSheetnameDialog.h"

#include "common/LoadText.h"
#include "common/ReferenceFormat.h"
#include "controls/DialogItems.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <cstdlib>
#include <map>

namespace {

constexpr UINT IDS_SHEET_RIGHT_VALUE = 24727;
constexpr UINT IDS_SHEET_REPEATS = 25263;
constexpr UINT IDS_SHEET_REPEATS_ASK = 25264;
constexpr UINT IDS_NO_REPETITION = 25267;
constexpr DWORD kSheetNameHelpContext = 99195;
// The project bar's page text that shows sheet names.
constexpr int kProjectTextSheetName = 7;
// The main frame reads the drawing's pages into the project tree again.
constexpr UINT kFrameRefreshProjectDrawing = 33660;

CString RightmostSheetChars(const CString& text)
{
    constexpr int width = CCollectiveChangeSheetnameDialog::kSheetNameLength;
    return text.GetLength() > width ? text.Right(width) : text;
}

}  // namespace

// Names come out at the same index as their page in pages. When counting up, the page numbers are
// ignored and the position alone advances the number. The text of initial should be digits, since
// parsing stops at the first other character.
void KvAllocateSheetNames(const KvSheetNameAllocation& how, const std::vector<int>& pages,
                          std::vector<CString>& names)
{
    names.assign(pages.size(), CString());
    const long first = how.method == 1 ? std::wcstol(how.initial.GetString(), nullptr, 10) : 0;
    // A padTo of 0 means no padding. Counting up from "0098" pads to 4 and gives 0098, 0099, 0100,
    // while "98" gives 98, 99, 100. By page number, page 12 with zero fill and 4 digits becomes
    // 0012.
    const int padTo = how.method == 1 ? (how.initial.Left(1) == L"0" ? how.initial.GetLength() : 0)
                                      : (how.fillZero ? how.digits : 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        const long number = how.method == 1 ? first + static_cast<long>(i) : pages[i];
        CString text;
        if (padTo > 0)
            text.Format(L"%0*ld", padTo, number);
        else
            text.Format(L"%ld", number);
        names[i] = RightmostSheetChars(text);
    }
}

// Two passes are needed because the first holder of a name is known to be repeated only after a
// later one is seen. Every holder is reported: "A", "B", "A", "" gives indexes 0 and 2. Empty
// names never count as repeats.
std::vector<size_t> KvRepeatedSheetNames(const std::vector<CString>& names)
{
    std::map<CString, int> counts;
    for (const CString& name : names)
        if (!name.IsEmpty())
            ++counts[name];
    std::vector<size_t> repeated;
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].IsEmpty() && counts[names[i]] > 1)
            repeated.push_back(i);
    return repeated;
}

BEGIN_MESSAGE_MAP(CCollectiveChangeSheetnameDialog, CDialog)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_BY_PAGE, OnMethod)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_COUNT_UP, OnMethod)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE, OnAllocate)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_DUP_CHECK, OnDupCheck)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(CCollectiveChangeSheetnameDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CCollectiveChangeSheetnameDialog::CCollectiveChangeSheetnameDialog(CObList* entries, CLentraxDoc* doc,
                                                                   CWnd* parent)
    : CDialog(IDD, parent), m_pEntries(entries), m_pDoc(doc)
{
}

// The fields of both numbering methods are transferred and checked whichever method is chosen.
// Each DDV check directly follows the DDX transfer of its own control, so that a failure puts the
// focus on the right field.
void CCollectiveChangeSheetnameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
    DDX_Radio(pDX, IDC_BY_PAGE, m_nMethod);
    DDX_Check(pDX, IDC_FILL_ZERO, m_bFillZero);
    DDX_Text(pDX, IDC_DIGITS, m_nDigits);
    DDV_MinMaxInt(pDX, m_nDigits, 2, kSheetNameLength);
    DDX_Text(pDX, IDC_INITIAL, m_strInitial);
    DDV_MaxChars(pDX, m_strInitial, kSheetNameLength);
}

BOOL CCollectiveChangeSheetnameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_PageList.Init(m_pEntries, 13, TRUE);
    // Typed names get the same limit of 7 characters that allocated names are cut to.
    m_PageList.EditColLimitText(kSheetColumn, kSheetNameLength);
    SendDlgItemMessage(IDC_DIGITS_SPIN, UDM_SETRANGE32, 2, kSheetNameLength);
    EnableMethodControls();
    return TRUE;
}

void CCollectiveChangeSheetnameDialog::EnableMethodControls()
{
    // The button itself is asked because m_nMethod changes only when UpdateData runs, not at the
    // click. If neither button is checked, the page-number method applies.
    const bool byPage = IsDlgButtonChecked(IDC_COUNT_UP) != BST_CHECKED;
    KvEnableDlgItems(this, {IDC_FILL_ZERO, IDC_DIGITS, IDC_DIGITS_SPIN}, byPage ? TRUE : FALSE);
    KvEnableDlgItem(this, IDC_INITIAL, byPage ? FALSE : TRUE);
}

void CCollectiveChangeSheetnameDialog::OnMethod() { EnableMethodControls(); }

void CCollectiveChangeSheetnameDialog::OnAllocate()
{
    m_PageList.EndEdit();
    if (!UpdateData(TRUE))
        return;
    // An empty start value would parse as 0 and silently count from there, so it is refused before
    // any cell changes.
    if (m_nMethod == 1 && m_strInitial.IsEmpty()) {
        AfxMessageBox(IDS_SHEET_RIGHT_VALUE, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(IDC_INITIAL))
            w->SetFocus();
        return;
    }
    // Rows and pages are filled in step: the row says which cell gets the name, the page number
    // feeds the numbering. Selected rows are visited from the top down, so counting up follows the
    // order on screen, even when unselected rows lie between.
    std::vector<int> rows;
    std::vector<int> pages;
    for (POSITION pos = m_PageList.GetFirstSelectedItemPosition(); pos != nullptr;) {
        const int row = m_PageList.GetNextSelectedItem(pos);
        rows.push_back(row);
        pages.push_back(static_cast<int>(m_PageList.GetItemData(row)));
    }
    if (rows.empty())
        return;  // nothing selected, nothing allocated
    KvSheetNameAllocation how;
    how.method = m_nMethod;
    how.fillZero = m_bFillZero != FALSE;
    how.digits = m_nDigits;
    how.initial = m_strInitial;
    std::vector<CString> names;
    KvAllocateSheetNames(how, pages, names);
    for (size_t i = 0; i < rows.size(); ++i)
        m_PageList.SetItemText(rows[i], kSheetColumn, names[i]);
}

// Replaces the user's selection with the repeated rows. An open cell edit is ended first, so the
// names are read with no edit still running. Rows for pages 3, 5 and 8 named "12", "13" and "12"
// return "3,8".
CString CCollectiveChangeSheetnameDialog::MarkRepeats()
{
    m_PageList.EndEdit();
    const int count = m_PageList.GetItemCount();
    std::vector<CString> names;
    // One name is collected per row, empty ones included, so an index from KvRepeatedSheetNames is
    // also a row number.
    for (int row = 0; row < count; ++row) {
        m_PageList.SetItemState(row, 0, LVIS_SELECTED);
        names.push_back(m_PageList.GetItemText(row, kSheetColumn));
    }
    CString list;
    const std::vector<size_t> repeated = KvRepeatedSheetNames(names);
    for (size_t i : repeated) {
        const int row = static_cast<int>(i);
        m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        CString page;
        page.Format(L"%d", static_cast<int>(m_PageList.GetItemData(row)));
        list += list.IsEmpty() ? page : L"," + page;
    }
    if (!repeated.empty())
        m_PageList.EnsureVisible(static_cast<int>(repeated.front()), FALSE);
    return list;
}

void CCollectiveChangeSheetnameDialog::OnDupCheck()
{
    const CString pages = MarkRepeats();
    if (pages.IsEmpty())
        AfxMessageBox(IDS_NO_REPETITION, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(KvFormatText(IDS_SHEET_REPEATS, pages), MB_OK | MB_ICONEXCLAMATION);
}

void CCollectiveChangeSheetnameDialog::OnSelectAll()
{
    for (int row = 0; row < m_PageList.GetItemCount(); ++row)
        m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_PageList.SetFocus();
}

void CCollectiveChangeSheetnameDialog::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSheetNameHelpContext);
}

bool CCollectiveChangeSheetnameDialog::WriteChangedNames()
{
    // Rows are matched to records by their page number, so a sorted list
    // still names the right pages.
    std::map<int, CRefManager*> records;
    // Should two records carry the same page number, emplace keeps the first of them.
    for (POSITION pos = m_pEntries->GetHeadPosition(); pos != nullptr;)
        if (auto* entry = dynamic_cast<CRefManager*>(m_pEntries->GetNext(pos)))
            records.emplace(static_cast<int>(entry->m_nPage), entry);
    std::vector<std::pair<int, CString>> changes;
    for (int row = 0; row < m_PageList.GetItemCount(); ++row) {
        const int page = static_cast<int>(m_PageList.GetItemData(row));
        const CString name = m_PageList.GetItemText(row, kSheetColumn);
        const auto found = records.find(page);
        // The comparison is case-sensitive, and clearing a name counts as a change too.
        if (found != records.end() && found->second->m_PageInfo.m_strSheetName != name)
            changes.emplace_back(page, name);
    }
    // With nothing to change there is no question and no file access, and OnOK may close the
    // dialog.
    if (changes.empty())
        return true;
    // An authenticated drawing loses its stamp only when the user agrees.
    if (!ConfirmDrawingChange(*m_pDoc, m_bAsked, m_bAllowed))
        return false;
    CWaitCursor wait;
    CWordArray written;
    bool failed = false;
    {
        // The inner block ends the write scope before NoteFileWritten is called and before the
        // frame is told to read the drawing again. If the scope does not open, the loop is skipped
        // and the result is false.
        CDrawingWriteScope scope(*m_pDoc);
        failed = !scope.IsOpen();
        for (size_t i = 0; i < changes.size() && !failed; ++i) {
            const int page = changes[i].first;
            CObList none;
            CDLL_Rawfile io(&none);
            CPageInfo onFile;
            if (!io.GetPageInfo(m_pDoc->m_File, static_cast<short>(page), onFile))
                continue;  // a record the file cannot give is passed over
            CRefManager* entry = records[page];
            CDataContainer* loaded = m_pDoc->GetPageData(page);
            // Works on a copy, so that the record in memory keeps its old name if the write fails.
            CPageInfo record = entry->m_PageInfo;
            // The entity count is the file layer's: the loaded page's, else the file's.
            record.m_nRecordCount = loaded != nullptr ? loaded->m_PageInfo.m_nRecordCount : onFile.m_nRecordCount;
            record.m_strSheetName = changes[i].second;
            if (!io.WritePageInfo(m_pDoc->m_File, static_cast<short>(page), record)) {
                ReportPageNotWritten(page);
                failed = true;
                break;
            }
            // Memory follows the file only after a successful write. On another try this page no
            // longer differs and is left out.
            entry->m_PageInfo = record;
            if (loaded != nullptr)
                loaded->m_PageInfo.m_strSheetName = record.m_strSheetName;
            written.Add(static_cast<WORD>(page));
        }
    }
    // Adds up over all tries in this dialog: 3 pages written before a failure and 2 on the next
    // try make 5. OnOK compares the total before and after a try to see whether that one wrote
    // anything.
    m_nWritten += static_cast<int>(written.GetSize());
    if (written.GetSize() > 0) {
        m_pDoc->NoteFileWritten();
        const ProjectBarSettings& bar = TheProjectBarSettings();
        if (bar.pageString1 == kProjectTextSheetName || bar.pageString2 == kProjectTextSheetName) {
            const CString path = m_pDoc->GetPathName();
            // SendMessage returns only after the frame has handled the message, so the local path
            // outlives the pointer passed with it.
            if (CWnd* frame = AfxGetMainWnd())
                frame->SendMessage(kFrameRefreshProjectDrawing, reinterpret_cast<WPARAM>(path.GetString()), 0);
        }
    }
    return !failed;
}

// Repeats are allowed once the user says yes; otherwise the dialog stays open with those rows
// selected. MarkRepeats also ends an open cell edit before the names are compared and written.
void CCollectiveChangeSheetnameDialog::OnOK()
{
    const CString repeats = MarkRepeats();
    if (!repeats.IsEmpty() &&
        AfxMessageBox(KvFormatText(IDS_SHEET_REPEATS_ASK, repeats), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_pDoc == nullptr || m_pEntries == nullptr)
        return;
    // After a failed write the edited names stay in the list for another
    // try; what was written reaches the drawing's data all the same.
    const int before = m_nWritten;
    if (!WriteChangedNames()) {
        if (m_nWritten > before)
            m_pDoc->RefreshDrawingData(0);
        return;
    }
    m_pDoc->RefreshDrawingData(0);
    // Closing through EndDialog instead of the base OnOK skips the data exchange, so a bad entry
    // in the numbering fields cannot hold up names already written.
    EndDialog(IDOK);
}

// The result of DoModal is not needed, because OnOK refreshes the drawing data itself, also after
// a partly failed write.
void KvOnBatchSheetName(CLentraxDoc& doc)
{
    CCollectiveChangeSheetnameDialog dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}
