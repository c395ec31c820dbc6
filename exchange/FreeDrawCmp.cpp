/*
 * Runs the dialog that pairs free drawing pages of two drawings and compares the pairs. Opening or
 * reloading reads the free pages of both files into two item lists and shows them interleaved in
 * one page list. Pages typed for a side are validated, matched against that side's items and
 * written into that side's column of the pair list. OnOK enters both sides again, reads the two
 * columns back as page numbers and hands them to CFreeCmp, which puts its findings into m_Results
 * for the result list. Paths, colour and the display callbacks come from m_pOwner, which has to be
 * set before the dialog is initialised if any pages are to be read.
 */
#include "exchange/FreeDrawCmp.h"

#include "common/AppShell.h"
#include "common/FocusWithin.h"
#include "common/ListHeadings.h"
#include "common/PathNames.h"
#include "common/WindowPlace.h"
#include "controls/DialogItems.h"
#include "exchange/DeviceCmpDlg.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/File.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <algorithm>

namespace {

constexpr const wchar_t* kSection = L"DEVICECMPDLG";
// The value lies in the WM_APP range (0x8000 to 0xBFFF), so it cannot clash with a system message.
constexpr UINT kEndComparisonDisplay = 0x842C;
constexpr int kFreePageKind = 7;

constexpr UINT IDS_FREE_COLUMN_PAGE = 24500;
constexpr UINT IDS_FREE_COLUMN_PAGE_NAME = 25572;
constexpr UINT IDS_FREE_COLUMN_CHECK = 25573;
constexpr UINT IDS_FREE_COLUMN_STANDARD_PAGE = 25574;
constexpr UINT IDS_FREE_COLUMN_COMPARISON_PAGE = 25575;
constexpr UINT IDS_FREE_COLUMN_CONTENT = 25030;
constexpr UINT IDS_PAGES_NOT_RIGHT = 24404;

// Ids that go through SideString take up two numbers, the second one for the comparison drawing:
// 29011 is followed by 29012, 29013 by 29014. A new string must not be given one of these
// following numbers.
constexpr UINT IDS_STANDARD_NOT_OPENED = 29000;
constexpr UINT IDS_STANDARD_NO_FREE_PAGE = 29007;
constexpr UINT IDS_ENTER_PAGES = 29009;
constexpr UINT IDS_HALF_WIDTH_PAGES = 29010;
constexpr UINT IDS_STANDARD_PAGES_WRONG = 29011;
constexpr UINT IDS_STANDARD_NOT_FREE = 29013;
constexpr UINT IDS_PAGE_COUNTS_DIFFER = 29015;
constexpr UINT IDS_COMPARE_THESE = 29016;
constexpr UINT IDS_NO_DIFFERENCE = 29017;
constexpr UINT IDS_COLOR_CAPTION = 29018;
constexpr UINT IDS_ORANGE = 29019;
// The page-pair columns keep their Japanese headers in every language.
constexpr UINT IDS_PAIR_STANDARD = 29022;

// The standard drawing's string, the comparison drawing's one follows it.
CString SideString(UINT standardId, int side)
{
    return KvCmpString(side == 0 ? standardId : standardId + 1);
}

void Warn(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Walks the text item by item and touches pages only after the whole list has passed, so a refused
// text leaves the caller's set as it was.
int ValidatePageRangeList(const CString& text, CPageSet& pages, int pageCount)
{
    int result = 0;
    int start = 0;
    const int length = text.GetLength();
    // The test is <= so that the position just behind the last comma still yields an item. For
    // "1," the second round starts at 2, which equals the length, finds an empty item and refuses
    // the list; an empty text is refused in the same way on the first round.
    while (start <= length) {
        int comma = text.Find(L',', start);
        if (comma < 0)
            comma = length;
        const CString item = text.Mid(start, comma - start);
        start = comma + 1;
        if (item.IsEmpty())
            return 0;
        const int hyphens = static_cast<int>(std::count(item.GetString(), item.GetString() + item.GetLength(), L'-'));
        // Such an item does not set result, so a list made up of nothing else, like "1-2-3", still
        // ends with 0.
        if (hyphens > 1)
            continue;
        const int hyphen = item.Find(L'-');
        const int first = _wtoi(hyphen < 0 ? item : item.Left(hyphen));
        const int last = hyphen < 0 ? first : _wtoi(item.Mid(hyphen + 1));
        // A single number is tested as both ends of its range. With a page count of 5, "2-6" gives
        // first 2 and last 6 and is refused; "3-" is refused too, because _wtoi turns the empty
        // rest into 0.
        for (int n : {first, last})
            if (n < 1 || n > pageCount)
                return 0;
        result = 1;
    }
    if (result == 0)
        return 0;
    pages.RemoveAll();
    ParsePageRangeList(text, pages);
    return 1;
}

BEGIN_MESSAGE_MAP(CFreeDrawCmp, CComparisonDialog)
    ON_BN_CLICKED(CFreeDrawCmp::IDC_SHOW, OnShow)
    ON_BN_CLICKED(CFreeDrawCmp::IDC_CHOOSE_LOG_FOLDER, OnChooseLogFolder)
    ON_BN_CLICKED(CFreeDrawCmp::IDC_LOG_SWITCH, OnLogSwitch)
    ON_BN_CLICKED(CFreeDrawCmp::IDC_SYNC_SCROLL, OnSyncScroll)
    ON_NOTIFY(NM_CLICK, CFreeDrawCmp::IDC_RESULT_LIST, OnResultClick)
    ON_NOTIFY(NM_DBLCLK, CFreeDrawCmp::IDC_RESULT_LIST, OnResultDoubleClick)
    ON_NOTIFY(NM_CUSTOMDRAW, CFreeDrawCmp::IDC_FREE_PAGES, OnFreePageDraw)
END_MESSAGE_MAP()

CFreeDrawCmp::CFreeDrawCmp(CWnd* parent)
    : CComparisonDialog(IDD_FREE_DRAW_CMP,
                        {IDC_RESULT_LIST, IDC_SHOW, IDC_DELETE, IDC_SIDE_BY_SIDE, IDC_LOG_SWITCH, IDC_LOG_LABEL,
                         IDC_LOG_FOLDER, IDC_CHOOSE_LOG_FOLDER, IDC_LOG_FILE, IDC_MINIMIZE, IDC_SYNC_SCROLL},
                        parent)
{
}

// Covers the case where the dialog is destroyed without OnCancel, which frees the same two lists.
CFreeDrawCmp::~CFreeDrawCmp()
{
    FreeItems(m_StandardItems);
    FreeItems(m_ComparisonItems);
}

void CFreeDrawCmp::DoDataExchange(CDataExchange* pDX)
{
    CComparisonDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FREE_PAGES, m_FreePages);
    DDX_Control(pDX, IDC_PAIRS, m_Pairs);
    DDX_Text(pDX, IDC_STANDARD_PAGES, m_strStandardPages);
    DDX_Text(pDX, IDC_COMPARISON_PAGES, m_strComparisonPages);
    ExchangeSharedControls(pDX);
}

// The base call comes first because the list controls are attached through DoDataExchange; columns
// can be added only after that. The stored settings are read into members early and reach the
// controls with the UpdateData(FALSE) at the end.
BOOL CFreeDrawCmp::OnInitDialog()
{
    CComparisonDialog::OnInitDialog();
    LayOutSharedControls();
    SetControlInfo(IDC_FREE_PAGES, kFixed, kStretch, FALSE);
    SetControlInfo(IDC_PAIRS, kStretch, kFixed, FALSE);
    for (int id : {static_cast<int>(IDOK), IDC_SHOW, IDC_STANDARD_LABEL, IDC_COMPARISON_LABEL, IDC_STANDARD_PAGES,
                   IDC_COMPARISON_PAGES, IDC_HINT})
        SetControlInfo(id, kMove, kFixed, FALSE);

    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        m_strLogFolder = app->GetProfileString(kSection, L"FREE_LOGFOLDER", L"");
        m_bLog = app->GetProfileInt(kSection, L"FREE_LOGOUT", 0) != 0;
        m_bSyncScroll = app->GetProfileInt(kSection, L"FREE_SYNC_WINDOW", 1) != 0;
    }
    if (m_strLogFolder.IsEmpty())
        m_strLogFolder = DefaultLogFolder();
    else if (m_pOwner != nullptr)
        m_strLogFile = KvFreeLogPath(m_strLogFolder, m_pOwner->m_strComparison);
    SetProgramSyncScroll(m_bSyncScroll);

    const bool japanese = KvResourceLanguage() == 1041;
    const double scale = KvAppShell().GetScreenScale();
    // Widths are given for scale 1.0 and truncated after scaling: 151 at 1.25 is 188.75 and
    // becomes 188.
    auto width = [scale](int w) { return static_cast<int>(w * scale); };
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_FreePages.AddColumn(KvCmpString(IDS_FREE_COLUMN_PAGE), 0, 0, mask, LVCFMT_LEFT, width(54));
    m_FreePages.AddColumn(KvCmpString(IDS_FREE_COLUMN_PAGE_NAME), 1, 1, mask, LVCFMT_LEFT, width(156));
    for (int side = 0; side < 2; ++side)
        m_Pairs.AddColumn(SideString(IDS_PAIR_STANDARD, side), side, side, mask, LVCFMT_LEFT, width(151));
    struct Column {
        UINT title;
        int ja;
        int en;
    };
    // The check column is 20 wide with Japanese resources and 50 otherwise; the other columns have
    // the same width in both cases. The later widening to the headings works on top of these
    // values.
    const Column results[] = {{IDS_FREE_COLUMN_CHECK, 20, 50},
                              {IDS_FREE_COLUMN_STANDARD_PAGE, 72, 72},
                              {IDS_FREE_COLUMN_COMPARISON_PAGE, 72, 72},
                              {IDS_FREE_COLUMN_CONTENT, 198, 198}};
    for (int c = 0; c < 4; ++c)
        m_ResultList.AddColumn(KvCmpString(results[c].title), c, c, mask, LVCFMT_LEFT,
                               width(japanese ? results[c].ja : results[c].en));
    KvWidenColumnsToHeadings(m_FreePages);
    KvWidenColumnsToHeadings(m_Pairs);
    KvWidenColumnsToHeadings(m_ResultList);

    EnableLogControls();
    EnableShow(FALSE);
    // Centring comes before the restore, so that a restored place is not overwritten by it.
    CenterWindow();
    KvRestoreWindowPlace(*this, kSection, L"FREE_");
    if (m_pOwner != nullptr) {
        ReadFreePages(m_pOwner->m_strStandard, m_StandardItems, m_nStandardFree, 0);
        ReadFreePages(m_pOwner->m_strComparison, m_ComparisonItems, m_nComparisonFree, 1);
    }
    FillFreePages();
    UpdateData(FALSE);
    return TRUE;
}

// Appends one item for each free page of the file to items and returns 1 when the list holds any,
// 0 after a warning. The list is not cleared here, so a caller reading again has to free the old
// items first, as ReloadPages does. When the file cannot be opened, count keeps its old value.
int CFreeDrawCmp::ReadFreePages(const CString& path, CObList& items, int& count, int side)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        Warn(SideString(IDS_STANDARD_NOT_OPENED, side));
        return 0;
    }
    count = 0;
    CDLL_Rawfile reader;
    // A header that cannot be read counts as zero pages and so ends in the "no free page" warning
    // below.
    const int pages = reader.ZumenHeaderRead(file) ? reader.m_ZbnHeader.pageCount : 0;
    for (int n = 1; n <= pages; ++n) {
        CPageInfo info;
        CDLL_Rawfile pageReader;
        if (!pageReader.GetPageInfo(file, static_cast<short>(n), info) || info.pageKind != kFreePageKind)
            continue;
        auto* item = new CFreePageItem;
        item->m_nPage = n;
        item->m_strPageName = info.m_strPageName;
        // The item's side flag runs opposite to the side argument: side 0, the standard drawing,
        // is stored as 1.
        item->m_nSide = side == 0 ? 1 : 0;
        items.AddTail(item);
        ++count;
    }
    file.Close();
    if (items.IsEmpty()) {
        Warn(SideString(IDS_STANDARD_NO_FREE_PAGE, side));
        return 0;
    }
    return 1;
}

// Rebuilds the page list from both item lists. KvInterleavePages yields a side and an index within
// that side for each row, which fixes the row order; m_RowIsComparison records the side by row, 1
// for the comparison drawing.
void CFreeDrawCmp::FillFreePages()
{
    m_FreePages.DeleteAllItems();
    const auto rows = KvInterleavePages(static_cast<int>(m_StandardItems.GetCount()),
                                        static_cast<int>(m_ComparisonItems.GetCount()));
    m_RowIsComparison.assign(rows.size(), 0);
    int row = 0;
    for (const auto& [side, index] : rows) {
        const CObList& items = side == 0 ? m_StandardItems : m_ComparisonItems;
        auto* item = static_cast<CFreePageItem*>(items.GetAt(items.FindIndex(index)));
        m_RowIsComparison[static_cast<size_t>(row)] = static_cast<BYTE>(side);
        CString name = item->m_strPageName;
        name.Replace(L'^', L' ');
        const int at = m_FreePages.InsertItem(row, KvCmpPageNumber(item->m_nPage));
        m_FreePages.SetItemText(at, 1, name);
        // The row keeps a plain pointer to an item owned by m_StandardItems or m_ComparisonItems.
        // Whoever frees those items and goes on using the list has to fill it again.
        m_FreePages.SetItemData(at, reinterpret_cast<DWORD_PTR>(item));
        ++row;
    }
    // The clamp keeps the string id within 29019 to 29021. A colour of 3 would otherwise give
    // 29022, which is the heading of the standard page column.
    const int color = m_pOwner != nullptr ? std::clamp(m_pOwner->m_nColor, 0, 2) : 0;
    CString caption;
    caption.Format(KvCmpString(IDS_COLOR_CAPTION), KvCmpString(IDS_ORANGE + static_cast<UINT>(color)).GetString());
    SetDlgItemText(IDC_COLOR_CAPTION, caption);
}

void CFreeDrawCmp::OnFreePageDraw(NMHDR* nm, LRESULT* result)
{
    DrawPageRows(nm, result, m_pOwner != nullptr ? m_pOwner->m_nColor : 0);
}

void CFreeDrawCmp::ReloadPages()
{
    FreeItems(m_StandardItems);
    FreeItems(m_ComparisonItems);
    // The counts are reset here because ReadFreePages does not touch them when a file fails to
    // open.
    m_nStandardFree = m_nComparisonFree = 0;
    if (m_pOwner != nullptr) {
        ReadFreePages(m_pOwner->m_strStandard, m_StandardItems, m_nStandardFree, 0);
        ReadFreePages(m_pOwner->m_strComparison, m_ComparisonItems, m_nComparisonFree, 1);
    }
    FillFreePages();
    EnableShow(FALSE);
    GotoDlgCtrl(GetDlgItem(IDC_STANDARD_PAGES));
}

// All checks run before the pair list is changed, so a refused entry leaves the pairs of the last
// accepted one in place. Each refusal shows its message, puts the focus back into the entry of
// that side and returns 0.
int CFreeDrawCmp::EnterPages(int side)
{
    UpdateData(TRUE);
    const int entry = side == 0 ? IDC_STANDARD_PAGES : IDC_COMPARISON_PAGES;
    const CStringEx text(side == 0 ? m_strStandardPages : m_strComparisonPages);
    // Without an owner the count is 0, which makes the range check refuse every page number.
    const int pageCount = m_pOwner == nullptr ? 0
                          : side == 0         ? m_pOwner->m_nStandardPages
                                              : m_pOwner->m_nComparisonPages;
    CPageSet pages;
    auto refuse = [this, entry](const CString& message) {
        Warn(message);
        GotoDlgCtrl(GetDlgItem(entry));
        return 0;
    };
    if (text.IsEmpty())
        return refuse(KvCmpString(IDS_ENTER_PAGES));
    // Full-width characters are looked for before the range check, so the user gets the message
    // about the width and not the general one about wrong pages.
    if (text.ExistZenkaku())
        return refuse(KvCmpString(IDS_HALF_WIDTH_PAGES));
    if (!ValidatePageRangeList(text, pages, pageCount)) {
        CString message;
        message.Format(SideString(IDS_STANDARD_PAGES_WRONG, side), KvCmpString(IDS_PAGES_NOT_RIGHT).GetString());
        return refuse(message);
    }
    // Pages are paired in ascending order, whatever order they were typed in: "5,2" fills row 0
    // with page 2 and row 1 with page 5.
    std::vector<int> sorted(pages.GetData(), pages.GetData() + pages.GetSize());
    std::sort(sorted.begin(), sorted.end());
    const CObList& items = side == 0 ? m_StandardItems : m_ComparisonItems;
    std::vector<const CFreePageItem*> found;
    for (int page : sorted) {
        const CFreePageItem* match = nullptr;
        for (POSITION at = items.GetHeadPosition(); at != nullptr && match == nullptr;) {
            const auto* item = static_cast<const CFreePageItem*>(items.GetNext(at));
            if (item->m_nPage == page)
                match = item;
        }
        // A page that exists in the drawing but is not a free page refuses the whole entry; no
        // partial list is written.
        if (match == nullptr) {
            CString message;
            message.Format(SideString(IDS_STANDARD_NOT_FREE, side), page);
            return refuse(message);
        }
        found.push_back(match);
    }
    // Blanks this side's column and keeps the rows, as the other side may be using them. Without
    // it a shorter entry would leave old pages below the new ones.
    for (int row = 0; row < m_Pairs.GetItemCount(); ++row)
        m_Pairs.SetItemText(row, side, L"");
    for (size_t i = 0; i < found.size(); ++i) {
        const int row = static_cast<int>(i);
        // Rows are added only where the other side has not made them already. When the comparison
        // side is entered first, the new rows have an empty standard cell.
        if (row >= m_Pairs.GetItemCount())
            m_Pairs.InsertItem(row, L"");
        // The page number has to come first in the cell, because PairColumn gets it back by
        // parsing the text.
        CString cell;
        if (found[i]->m_strPageName.IsEmpty())
            cell.Format(L"%d", found[i]->m_nPage);
        else
            cell.Format(L"%d, %s", found[i]->m_nPage, found[i]->m_strPageName.GetString());
        m_Pairs.SetItemText(row, side, cell);
    }
    return static_cast<int>(found.size());
}

// _wtoi stops at the first character that is not a digit, so a cell "12, Panel" gives 12. Empty
// cells are left out, which is how sides of unequal length show up in OnOK: three standard pages
// against two comparison pages give vectors of 3 and 2.
std::vector<short> CFreeDrawCmp::PairColumn(int column) const
{
    std::vector<short> pages;
    for (int row = 0; row < m_Pairs.GetItemCount(); ++row) {
        const CString cell = m_Pairs.GetItemText(row, column);
        if (!cell.IsEmpty())
            pages.push_back(static_cast<short>(_wtoi(cell)));
    }
    return pages;
}

// Catches Enter before the dialog can turn it into a press of the default button. In a page entry
// it enters that side, and an accepted standard entry moves the focus on to the comparison entry.
BOOL CFreeDrawCmp::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus != nullptr && focus == ::GetDlgItem(m_hWnd, IDC_STANDARD_PAGES)) {
            if (EnterPages(0) > 0)
                GotoDlgCtrl(GetDlgItem(IDC_COMPARISON_PAGES));
        } else if (focus != nullptr && focus == ::GetDlgItem(m_hWnd, IDC_COMPARISON_PAGES)) {
            EnterPages(1);
        }
        // Enter never presses a button here.
        return TRUE;
    }
    return CComparisonDialog::PreTranslateMessage(msg);
}

// Does not call the base class, so the dialog stays open with its results. Both sides are entered
// again first, since the user may have changed the text without pressing Enter; the second side is
// not looked at when the first is refused, which avoids two messages in a row.
void CFreeDrawCmp::OnOK()
{
    if (EnterPages(0) == 0 || EnterPages(1) == 0)
        return;
    const std::vector<short> standard = PairColumn(0);
    const std::vector<short> comparison = PairColumn(1);
    if (standard.size() != comparison.size()) {
        Warn(KvCmpString(IDS_PAGE_COUNTS_DIFFER));
        return;
    }
    if (AfxMessageBox(KvCmpString(IDS_COMPARE_THESE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // SendMessage returns after the main frame has handled the message, so the frame has been told
    // to end the old display before the previous results are deleted.
    if (m_pOwner != nullptr && m_pOwner->m_pMainFrame != nullptr)
        m_pOwner->m_pMainFrame->SendMessage(kEndComparisonDisplay, 0, 0);
    CWaitCursor wait;
    DeleteResults();
    CFreeCmp compare;
    if (m_pOwner != nullptr) {
        compare.m_strStdPath = m_pOwner->m_strStandard;
        compare.m_strCmpPath = m_pOwner->m_strComparison;
    }
    compare.m_bLog = m_bLog;
    // The comparison writes straight into m_Results, which is why DeleteResults has to run before
    // it.
    compare.m_pMismatches = &m_Results;
    compare.m_strLogFolder = m_strLogFolder;
    if (compare.Compare(standard.data(), comparison.data(), static_cast<int>(standard.size())) == 0) {
        EnableShow(FALSE);
        return;
    }
    if (m_Results.IsEmpty())
        AfxMessageBox(KvCmpString(IDS_NO_DIFFERENCE), MB_OK | MB_ICONINFORMATION);
    else
        FillResultList();
}

// Lists the findings that are marked as shown. Each inserted row also gets one entry in m_Shows,
// added in the same order; skipped findings get neither, so the two stay in step.
void CFreeDrawCmp::FillResultList()
{
    int row = 0;
    for (POSITION at = m_Results.GetHeadPosition(); at != nullptr;) {
        auto* m = static_cast<CMismatchFree*>(m_Results.GetNext(at));
        if (m->m_bShown == 0)
            continue;
        auto show = std::make_unique<ShowRecords>();
        show->standard.m_nPage = m->m_nStdPage;
        show->standard.m_strFound = m->m_strTextA;
        show->standard.m_nSymNo = m->m_nStdSymbol;
        show->standard.m_nAttIndex = m->m_nStdAttIndex;
        show->standard.m_ptPos = m->m_ptStd;
        show->comparison.m_nPage = m->m_nCmpPage;
        show->comparison.m_strFound = m->m_strTextB;
        show->comparison.m_nSymNo = m->m_nCmpSymbol;
        show->comparison.m_nAttIndex = m->m_nCmpAttIndex;
        show->comparison.m_ptPos = m->m_ptCmp;
        show->standard.m_nPageKind = m_bSideBySide;  // the side-by-side switch rides on the page kind
        m_Shows.push_back(std::move(show));
        const int item = m_ResultList.InsertItem(row, L"");
        m_ResultList.SetItemText(item, 1, KvCmpPageNumber(m->m_nStdPage));
        m_ResultList.SetItemText(item, 2, KvCmpPageNumber(m->m_nCmpPage));
        m_ResultList.SetItemText(item, 3, m->m_strMessage);
        // The row refers to the finding that m_Results holds, and IsComparable casts the same
        // value back to CMismatchFree.
        m_ResultList.SetItemData(item, reinterpret_cast<DWORD_PTR>(m));
        ++row;
    }
}

// A finding can be compared only when it has a page on both sides; a page number of 0 on either
// side or a summary entry rules it out.
bool CFreeDrawCmp::IsComparable(DWORD_PTR finding) const
{
    const auto* m = reinterpret_cast<const CMismatchFree*>(finding);
    return m != nullptr && m->m_nStdPage != 0 && m->m_nCmpPage != 0 && m->m_nSide != CMismatchFree::kSummary;
}

void CFreeDrawCmp::ShowPair(const ShowRecords& show)
{
    if (m_pOwner != nullptr && m_pOwner->m_ShowPair)
        m_pOwner->m_ShowPair(show.standard, m_pOwner->m_strStandard, show.comparison, m_pOwner->m_strComparison);
}

void CFreeDrawCmp::EnableShow(BOOL on)
{
    KvEnableDlgItem(this, IDC_SHOW, on ? TRUE : FALSE);
}

void CFreeDrawCmp::SetProgramSyncScroll(BOOL on)
{
    if (m_pOwner != nullptr && m_pOwner->m_SetSyncScroll)
        m_pOwner->m_SetSyncScroll(on);
}

CString CFreeDrawCmp::LogFileName() const
{
    return KvFreeLogPath(m_strLogFolder, m_pOwner != nullptr ? m_pOwner->m_strComparison : CString());
}

// Hides the dialog instead of ending it and brings the owner back. UpdateData runs first so that
// the settings written to the profile are those now on screen.
void CFreeDrawCmp::OnCancel()
{
    UpdateData(TRUE);
    DeleteResults();
    FreeItems(m_StandardItems);
    FreeItems(m_ComparisonItems);
    if (m_pOwner != nullptr && m_pOwner->m_pMainFrame != nullptr)
        m_pOwner->m_pMainFrame->SendMessage(kEndComparisonDisplay, 0, 0);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kSection, L"FREE_LOGFOLDER", m_strLogFolder);
        app->WriteProfileInt(kSection, L"FREE_LOGOUT", m_bLog);
        app->WriteProfileInt(kSection, L"FREE_SYNC_WINDOW", m_bSyncScroll);
    }
    KvSaveWindowPlace(*this, kSection, L"FREE_");
    ShowWindow(SW_HIDE);
    if (m_pOwner != nullptr)
        m_pOwner->ShowWindow(SW_SHOW);
}
