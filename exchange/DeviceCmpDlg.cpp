/*
 * Compares two drawings and lists their mismatches. ChooseSide takes a drawing, reads its pages
 * into that side's list and refills the interleaved page list; OnOK lets CDeviceCmp fill
 * m_Results, from which FillResultList makes the rows and the show records. The list controls keep
 * bare pointers to page items and mismatches as item data, so those objects must outlive any use
 * of the rows. The frame is reached by messages and by callbacks that may be unset. OnInitDialog
 * notes the program's scroll and fit settings, and OnCancel puts them back before it destroys the
 * window.
 */
#include "exchange/DeviceCmpDlg.h"

#include "common/FocusWithin.h"
#include "common/ListHeadings.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "exchange/FreeDrawCmp.h"
#include "settings/ProgramSettings.h"

#include "common/AppShell.h"
#include "common/PathNames.h"
#include "common/WindowPlace.h"
#include "controls/OriginalFileDialog.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace {

// Holds the settings and the window place. The keys written in ChooseSide and OnCancel must match
// those read in OnInitDialog, or a setting is lost between runs.
constexpr const wchar_t* kSection = L"DEVICECMPDLG";
constexpr UINT kEndComparisonDisplay = 0x842C;
constexpr UINT kClosed = 33834;
constexpr UINT kPageKindPictures = 130;

constexpr UINT IDS_COLUMN_PAGE = 24500;
constexpr UINT IDS_COLUMN_DEVICE = 24489;
constexpr UINT IDS_COLUMN_PAGE_NAME = 25572;
constexpr UINT IDS_COLUMN_CHECK = 25573;
constexpr UINT IDS_COLUMN_STANDARD_PAGE = 25574;
constexpr UINT IDS_COLUMN_COMPARISON_PAGE = 25575;
constexpr UINT IDS_COLUMN_CELL = 25576;
constexpr UINT IDS_COLUMN_CONTENT = 25030;
constexpr UINT IDS_STANDARD_NOT_OPENED = 29000;
constexpr UINT IDS_SET_STANDARD = 29002;
constexpr UINT IDS_STANDARD = 29005;

// The standard drawing's string, the comparison drawing's one follows it.
CString SideString(UINT standardId, int side)
{
    // Each pair needs neighbouring ids: side 1 of IDS_SET_STANDARD loads 29003.
    return KvCmpString(side == 0 ? standardId : standardId + 1);
}

CString CmpPageNumber(int page)
{
    return KvCmpPageNumber(page);
}

// An open-file dialog of the drawings of one extension; 1 and the path on OK.
int ChooseDrawingFile(CWnd* owner, const CString& title, const CString& folder, const CString& extension,
                      CString& path)
{
    CString filter;
    filter.Format(L"Files(*.%s)|*.%s||", extension.GetString(), extension.GetString());
    COriginalFileDialog dialog(TRUE, extension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, owner);
    // m_ofn keeps bare pointers, so title and folder must live until DoModal returns; as the
    // caller's strings they do. After a cancel, path is left as it was.
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return 0;
    path = dialog.GetPathName();
    return 1;
}

}  // namespace

CString KvCmpString(UINT id) { return KvLoadText(id); }

// Page 0 means that the side has no page and gives an empty string, while 12 gives "12".
CString KvCmpPageNumber(int page)
{
    CString s;
    if (page != 0)
        s.Format(L"%d", page);
    return s;
}

COLORREF KvComparisonPageColor(int choice)
{
    static const COLORREF kPageColors[] = {RGB(220, 70, 40), RGB(255, 0, 255), RGB(96, 96, 96)};
    // Out-of-range choices take the nearest colour: -1 gives the first and 7 the last.
    return kPageColors[std::clamp(choice, 0, 2)];
}

int KvPageKindPicture(int pageKind)
{
    static const int kPictures[] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    // Kind 2 gives picture 18; a kind outside 0 to 9, such as -1 or 10, gives picture 3.
    return pageKind >= 0 && pageKind <= 9 ? kPictures[pageKind] : 3;
}

// Each pair is the side (0 standard, 1 comparison) and the zero-based page index. Pages of equal
// index stand together, and the longer drawing's remaining pages follow: counts 3 and 1 give
// (0,0), (1,0), (0,1), (0,2).
std::vector<std::pair<int, int>> KvInterleavePages(int standardCount, int comparisonCount)
{
    std::vector<std::pair<int, int>> rows;
    const int both = std::min(standardCount, comparisonCount);
    for (int i = 0; i < both; ++i) {
        rows.emplace_back(0, i);
        rows.emplace_back(1, i);
    }
    for (int i = both; i < standardCount; ++i)
        rows.emplace_back(0, i);
    for (int i = both; i < comparisonCount; ++i)
        rows.emplace_back(1, i);
    return rows;
}

CString KvDeviceCmpLogFileName(const CString& folder, const CString& comparisonPath)
{
    // Without a comparison drawing there is nothing to form a file name from, so the folder stands
    // alone.
    if (comparisonPath.IsEmpty())
        return folder;
    return KvSummaryLogPath(folder, comparisonPath);
}

BEGIN_MESSAGE_MAP(CDeviceCmpDlg, CComparisonDialog)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_CHOOSE_STANDARD, OnChooseStandard)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_CHOOSE_COMPARISON, OnChooseComparison)
    ON_COMMAND_RANGE(CDeviceCmpDlg::IDC_ORANGE, CDeviceCmpDlg::IDC_ORANGE, OnColor)
    ON_COMMAND_RANGE(CDeviceCmpDlg::IDC_MAGENTA, CDeviceCmpDlg::IDC_MAGENTA, OnColor)
    ON_COMMAND_RANGE(CDeviceCmpDlg::IDC_GRAY, CDeviceCmpDlg::IDC_GRAY, OnColor)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_CHOOSE_LOG_FOLDER, OnChooseLogFolder)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_LOG_SWITCH, OnLogSwitch)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_SHOW, OnShow)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_SYNC_SCROLL, OnSyncScroll)
    ON_BN_CLICKED(CDeviceCmpDlg::IDC_FREE_COMPARE, OnFreeCompare)
    ON_NOTIFY(NM_CLICK, CDeviceCmpDlg::IDC_RESULT_LIST, OnResultClick)
    ON_NOTIFY(NM_DBLCLK, CDeviceCmpDlg::IDC_RESULT_LIST, OnResultDoubleClick)
    ON_NOTIFY(NM_CUSTOMDRAW, CDeviceCmpDlg::IDC_PAGE_LIST, OnPageListDraw)
END_MESSAGE_MAP()

CDeviceCmpDlg::CDeviceCmpDlg(CWnd* parent)
    : CComparisonDialog(IDD_DEVICE_CMP,
                        {IDC_RESULT_LIST, IDC_SHOW, IDC_DELETE, IDC_SIDE_BY_SIDE, IDC_LOG_SWITCH, IDC_LOG_LABEL,
                         IDC_LOG_FOLDER, IDC_CHOOSE_LOG_FOLDER, IDC_LOG_FILE, IDC_MINIMIZE, IDC_SYNC_SCROLL},
                        parent)
{
}

// The page items belong to these two lists, and a CObList does not delete what it points to.
CDeviceCmpDlg::~CDeviceCmpDlg()
{
    FreeItems(m_StandardPages);
    FreeItems(m_ComparisonPages);
}

void CDeviceCmpDlg::DoDataExchange(CDataExchange* pDX)
{
    CComparisonDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
    DDX_Text(pDX, IDC_STANDARD_PATH, m_strStandard);
    DDX_Text(pDX, IDC_COMPARISON_PATH, m_strComparison);
    // m_nColor is the position in the radio group that begins at IDC_ORANGE: 0 orange, 1 magenta,
    // 2 gray. OnColor and KvComparisonPageColor use the same numbering.
    DDX_Radio(pDX, IDC_ORANGE, m_nColor);
    ExchangeSharedControls(pDX);
}

BOOL CDeviceCmpDlg::OnInitDialog()
{
    CComparisonDialog::OnInitDialog();
    // Showing results may change both; closing puts them back.
    m_bSavedSyncScroll = m_GetSyncScroll ? m_GetSyncScroll() : TRUE;
    m_nSavedFitWidth = TheProgramSettings().disp.fitWidth;
    LayOutSharedControls();
    SetControlInfo(IDC_PAGE_LIST, kFixed, kStretch, FALSE);
    for (int id : {IDC_STANDARD_PATH, IDC_COMPARISON_PATH})
        SetControlInfo(id, kStretch, kFixed, FALSE);
    for (int id : {IDC_CHOOSE_STANDARD, IDC_CHOOSE_COMPARISON, static_cast<int>(IDOK), IDC_FREE_COMPARE, IDC_SHOW})
        SetControlInfo(id, kMove, kFixed, FALSE);
    KvEnableDlgItem(this, IDC_FREE_COMPARE, FALSE);

    CWinApp* app = AfxGetApp();
    if (app != nullptr) {
        m_strStandard = app->GetProfileString(kSection, L"STANDARD", L"");
        m_strComparison = app->GetProfileString(kSection, L"COMPARE", L"");
        m_strLogFolder = app->GetProfileString(kSection, L"LOGFOLDER", L"");
        // The stored number may be out of range, and m_nColor must name one of the three radios: a
        // stored 5 becomes 2.
        m_nColor = std::clamp(static_cast<int>(app->GetProfileInt(kSection, L"COLOR", 0)), 0, 2);
        m_bLog = app->GetProfileInt(kSection, L"LOGOUT", 0) != 0;
        m_bMinimize = app->GetProfileInt(kSection, L"MINIMAIZE", 0) != 0;
        m_bSyncScroll = app->GetProfileInt(kSection, L"SYNC_WINDOW", 1) != 0;
    }
    if (m_strLogFolder.IsEmpty())
        m_strLogFolder = DefaultLogFolder();
    TrimFolder(m_strLogFolder);
    // This must come after the program's own value was noted above, or closing would put back this
    // dialog's choice instead.
    SetProgramSyncScroll(m_bSyncScroll);

    // 1041 is the Japanese language id, for which several columns start narrower. The widths are
    // scaled and lose their fraction: 54 at 1.25 is 67.5 and gives 67.
    const bool japanese = KvResourceLanguage() == 1041;
    const double scale = KvAppShell().GetScreenScale();
    auto width = [scale](int w) { return static_cast<int>(w * scale); };
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_PageList.AddColumn(KvLoadText(IDS_COLUMN_PAGE), 0, 0, mask, LVCFMT_RIGHT, width(54));
    m_PageList.AddColumn(KvLoadText(IDS_COLUMN_DEVICE), 1, 1, mask, LVCFMT_LEFT, width(japanese ? 54 : 80));
    m_PageList.AddColumn(KvLoadText(IDS_COLUMN_PAGE_NAME), 2, 2, mask, LVCFMT_LEFT, width(156));
    struct Column {
        UINT title;
        int format;
        int ja;
        int en;
    };
    const Column results[] = {{IDS_COLUMN_CHECK, LVCFMT_LEFT, 20, 50},
                              {IDS_COLUMN_DEVICE, LVCFMT_LEFT, 48, 80},
                              {IDS_COLUMN_STANDARD_PAGE, LVCFMT_RIGHT, 70, 70},
                              {IDS_COLUMN_COMPARISON_PAGE, LVCFMT_RIGHT, 70, 70},
                              {IDS_COLUMN_CELL, LVCFMT_LEFT, 48, 80},
                              {IDS_COLUMN_CONTENT, LVCFMT_LEFT, 175, 175}};
    for (int c = 0; c < 6; ++c)
        m_ResultList.AddColumn(KvLoadText(results[c].title), c, c, mask, results[c].format,
                               width(japanese ? results[c].ja : results[c].en));
    KvWidenColumnsToHeadings(m_PageList);
    KvWidenColumnsToHeadings(m_ResultList);
    // The pictures are 16 pixels wide and pure green is transparent. KvPageKindPicture gives the
    // index into them.
    if (m_Pictures.Create(kPageKindPictures, 16, 64, RGB(0, 255, 0)))
        m_PageList.SetImageList(&m_Pictures, LVSIL_SMALL);

    EnableLogControls();
    KvEnableDlgItem(this, IDC_SHOW, FALSE);
    CenterWindow();
    // Comes after the centring, which would otherwise override the remembered place.
    KvRestoreWindowPlace(*this, kSection);
    m_strLogFile = KvDeviceCmpLogFileName(m_strLogFolder, CString());
    // Writes the remembered paths into their fields as well, so the blanking has to follow. The
    // next UpdateData(TRUE) then empties the path members too, and RequireBothDrawings asks for
    // the drawings.
    UpdateData(FALSE);
    // The remembered paths only start the choosers: both drawings are chosen
    // anew each time.
    SetDlgItemText(IDC_STANDARD_PATH, L"");
    SetDlgItemText(IDC_COMPARISON_PATH, L"");
    return TRUE;
}

// Appends one item per page, so the caller empties the list first. A file that cannot be opened
// gives 0 after a message; a header that cannot be read still gives 1, with no pages.
int CDeviceCmpDlg::ReadPageItems(const CString& path, CObList& items, int& pageCount, int side)
{
    pageCount = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        AfxMessageBox(SideString(IDS_STANDARD_NOT_OPENED, side), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CDLL_Rawfile reader;
    if (reader.ZumenHeaderRead(file))
        pageCount = reader.m_ZbnHeader.pageCount;
    for (int n = 1; n <= pageCount; ++n) {
        auto* item = new CPageItem;
        item->m_nPage = n;
        CPageInfo info;
        CDLL_Rawfile pageReader;
        if (pageReader.GetPageInfo(file, static_cast<short>(n), info)) {
            item->m_nPageKind = info.pageKind;
            item->m_strDevice = info.m_strDeviceCode;
            item->m_strPageName = info.m_strPageName;
        }
        // The item is added even when its page info could not be read, so page n stays at index n
        // - 1 and the list matches pageCount.
        items.AddTail(item);
    }
    file.Close();
    return 1;
}

// Rebuilds all rows from both page lists. The rows carry pointers to the page items, so this has
// to run again whenever one of the lists was freed and reread.
void CDeviceCmpDlg::FillPageList()
{
    m_PageList.DeleteAllItems();
    const auto rows = KvInterleavePages(static_cast<int>(m_StandardPages.GetCount()),
                                        static_cast<int>(m_ComparisonPages.GetCount()));
    // Sized before the loop because it is filled by index: one byte per row, 1 for a page of the
    // comparison drawing.
    m_RowIsComparison.assign(rows.size(), 0);
    int row = 0;
    for (const auto& [side, index] : rows) {
        const CObList& items = side == 0 ? m_StandardPages : m_ComparisonPages;
        auto* item = static_cast<CPageItem*>(items.GetAt(items.FindIndex(index)));
        m_RowIsComparison[static_cast<size_t>(row)] = static_cast<BYTE>(side);
        CString name = item->m_strPageName;
        // The change is made on a copy, so the item keeps its page name as read.
        name.Replace(L'^', L' ');
        const int at = m_PageList.InsertItem(row, CmpPageNumber(item->m_nPage), KvPageKindPicture(item->m_nPageKind));
        m_PageList.SetItemText(at, 1, item->m_strDevice);
        m_PageList.SetItemText(at, 2, name);
        m_PageList.SetItemData(at, reinterpret_cast<DWORD_PTR>(item));
        ++row;
    }
}

void CDeviceCmpDlg::OnPageListDraw(NMHDR* nm, LRESULT* result) { DrawPageRows(nm, result, m_nColor); }

// UpdateData brings the path members in line with the fields. These start out blank, so the first
// choice opens in the folder of the path remembered in the profile, and later ones in the folder
// of the current path. A cancelled choice changes neither the path nor the pages.
void CDeviceCmpDlg::ChooseSide(int side)
{
    UpdateData(TRUE);
    CString& path = side == 0 ? m_strStandard : m_strComparison;
    CWinApp* app = AfxGetApp();
    const wchar_t* key = side == 0 ? L"STANDARD" : L"COMPARE";
    const CString remembered = app != nullptr ? app->GetProfileString(kSection, key, L"") : CString();
    CString chosen;
    if (ChooseDrawingFile(this, SideString(IDS_STANDARD, side),
                          GetFolderOfPath(path.IsEmpty() ? remembered : path), L"zmw", chosen)) {
        path = chosen;
        if (app != nullptr)
            app->WriteProfileString(kSection, key, path);
        SetDlgItemText(side == 0 ? IDC_STANDARD_PATH : IDC_COMPARISON_PATH, path);
        if (!path.IsEmpty()) {
            CObList& items = side == 0 ? m_StandardPages : m_ComparisonPages;
            FreeItems(items);
            ReadPageItems(path, items, side == 0 ? m_nStandardPages : m_nComparisonPages, side);
            FillPageList();
        }
        // The log file is named after the comparison drawing, so a new standard drawing leaves it
        // alone.
        if (side == 1) {
            m_strLogFile = KvDeviceCmpLogFileName(m_strLogFolder, m_strComparison);
            SetDlgItemText(IDC_LOG_FILE, m_strLogFile);
        }
    }
    EnableFreeCompare();
}

void CDeviceCmpDlg::EnableFreeCompare()
{
    KvEnableDlgItem(this, IDC_FREE_COMPARE, !m_strStandard.IsEmpty() && !m_strComparison.IsEmpty() ? TRUE : FALSE);
}

void CDeviceCmpDlg::OnChooseStandard()
{
    ChooseSide(0);
}

void CDeviceCmpDlg::OnChooseComparison()
{
    ChooseSide(1);
}

// Each colour is mapped as a command range of a single id, since that form passes the id to the
// handler. The page list is refilled to show the new colour, but just when a comparison drawing is
// there to be coloured.
void CDeviceCmpDlg::OnColor(UINT id)
{
    m_nColor = id == IDC_ORANGE ? 0 : id == IDC_MAGENTA ? 1 : 2;
    CString comparison;
    GetDlgItemText(IDC_COMPARISON_PATH, comparison);
    if (!comparison.IsEmpty())
        FillPageList();
}

CString CDeviceCmpDlg::LogFileName() const { return KvDeviceCmpLogFileName(m_strLogFolder, m_strComparison); }

void CDeviceCmpDlg::SetProgramSyncScroll(BOOL on)
{
    if (m_SetSyncScroll)
        m_SetSyncScroll(on);
}

// When the callback is set, the dialog it returns counts, otherwise the one owned here. The cast
// gives nullptr when there is none or when the window is of another class.
CFreeDrawCmp* CDeviceCmpDlg::FreeDialog() const
{
    CWnd* held = m_HeldFreeDialog ? m_HeldFreeDialog() : m_pOwnFree.get();
    return dynamic_cast<CFreeDrawCmp*>(held);
}

// Both drawings go on to the free drawing comparison; this dialog waits
// hidden until that one closes.
void CDeviceCmpDlg::OnFreeCompare()
{
    if (!RequireBothDrawings())
        return;
    ShowWindow(SW_HIDE);
    CFreeDrawCmp* freeDialog = FreeDialog();
    // A dialog that still has its window is used again: its results, pairs and page fields are
    // cleared before it reloads the pages, so nothing of the earlier drawings stays. Otherwise a
    // new one is made.
    if (freeDialog != nullptr && freeDialog->GetSafeHwnd() != nullptr) {
        freeDialog->m_ResultList.DeleteAllItems();
        freeDialog->m_Pairs.DeleteAllItems();
        freeDialog->SetDlgItemText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"");
        freeDialog->SetDlgItemText(CFreeDrawCmp::IDC_COMPARISON_PAGES, L"");
        freeDialog->ReloadPages();
    } else {
        auto made = std::make_unique<CFreeDrawCmp>();
        made->m_pOwner = this;
        CWnd* parent = m_pMainFrame != nullptr ? m_pMainFrame : GetParent();
        if (!made->Create(IDD_FREE_DRAW_CMP, parent)) {
            // This dialog is already hidden, so it must be shown again when the other one cannot
            // be created; made then deletes the failed dialog.
            ShowWindow(SW_SHOW);
            return;
        }
        // The plain pointer is taken first, because both release and the move leave made empty.
        // With m_HoldFreeDialog set, ownership passes to the callback.
        freeDialog = made.get();
        if (m_HoldFreeDialog)
            m_HoldFreeDialog(made.release());
        else
            m_pOwnFree = std::move(made);
    }
    freeDialog->ShowWindow(SW_SHOW);
}

// Reads the fields anew and stops at the first missing drawing, standard before comparison. The
// focus goes to that side's choose button.
BOOL CDeviceCmpDlg::RequireBothDrawings()
{
    UpdateData(TRUE);
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? m_strStandard : m_strComparison).IsEmpty())
            continue;
        AfxMessageBox(SideString(IDS_SET_STANDARD, side), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(side == 0 ? IDC_CHOOSE_STANDARD : IDC_CHOOSE_COMPARISON));
        return FALSE;
    }
    return TRUE;
}

void CDeviceCmpDlg::OnOK()
{
    if (!RequireBothDrawings())
        return;
    if (m_pMainFrame != nullptr)
        m_pMainFrame->SendMessage(kEndComparisonDisplay, 0, 0);
    CWaitCursor wait;
    // Compare gets m_Results by pointer, so the findings of the last run are removed before it
    // fills the list again.
    DeleteResults();
    CDeviceCmp compare;
    compare.m_pMismatches = &m_Results;
    compare.m_strLogFolder = m_strLogFolder;
    const int done = compare.Compare(m_strStandard, m_strComparison, m_nStandardPages, m_bLog);
    // A return of 0 disables the Show button and adds no rows, whatever was found until then. Any
    // other return with an empty m_Results adds no rows either.
    if (done == 0) {
        KvEnableDlgItem(this, IDC_SHOW, FALSE);
    } else if (!m_Results.IsEmpty()) {
        FillResultList();
    }
}

// Adds a show record and a row for each mismatch, in the same order, so both must be appended
// together. The record copies what is needed to show the two places; the row keeps the mismatch
// itself as item data, which IsComparable casts back. Column 0, the check column, starts empty.
void CDeviceCmpDlg::FillResultList()
{
    int row = 0;
    for (POSITION at = m_Results.GetHeadPosition(); at != nullptr; ++row) {
        auto* m = static_cast<CMismatch*>(m_Results.GetNext(at));
        auto show = std::make_unique<ShowRecords>();
        show->standard.m_nPage = m->m_nStdPage;
        show->standard.m_strFound = m->m_strStdText;
        show->standard.m_nSymNo = m->m_nStdSymbol;
        show->standard.m_nAttIndex = m->m_nStdAttIndex;
        show->standard.m_ptPos = m->m_ptStd;
        show->comparison.m_nPage = m->m_nCmpPage;
        show->comparison.m_strFound = m->m_strCmpText;
        show->comparison.m_nSymNo = m->m_nCmpSymbol;
        show->comparison.m_nAttIndex = m->m_nCmpAttIndex;
        show->comparison.m_ptPos = m->m_ptCmp;
        show->standard.m_nPageKind = m_bSideBySide;  // the side-by-side switch rides on the page kind
        m_Shows.push_back(std::move(show));
        const int item = m_ResultList.InsertItem(row, L"");
        m_ResultList.SetItemText(item, 1, m->m_strDevice);
        m_ResultList.SetItemText(item, 2, CmpPageNumber(m->m_nStdPage));
        m_ResultList.SetItemText(item, 3, CmpPageNumber(m->m_nCmpPage));
        m_ResultList.SetItemText(item, 4, m->m_strCell);
        m_ResultList.SetItemText(item, 5, m->m_strMessage);
        m_ResultList.SetItemData(item, reinterpret_cast<DWORD_PTR>(m));
    }
}

// Both places can be shown just when each side has a page: standard page 3 with comparison page 0
// gives false, as does a row without a mismatch.
bool CDeviceCmpDlg::IsComparable(DWORD_PTR finding) const
{
    const auto* m = reinterpret_cast<const CMismatch*>(finding);
    return m != nullptr && m->m_nStdPage != 0 && m->m_nCmpPage != 0;
}

void CDeviceCmpDlg::ShowPair(const ShowRecords& show)
{
    if (m_ShowPair)
        m_ShowPair(show.standard, m_strStandard, show.comparison, m_strComparison);
}

// UpdateData comes first so that the values saved below are those on the controls. The window
// place is saved while the window still exists. The drawing paths are not written here, as
// ChooseSide stores them on each choice.
void CDeviceCmpDlg::OnCancel()
{
    UpdateData(TRUE);
    DeleteResults();
    FreeItems(m_StandardPages);
    FreeItems(m_ComparisonPages);
    if (m_pMainFrame != nullptr)
        m_pMainFrame->SendMessage(kEndComparisonDisplay, 0, 0);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kSection, L"LOGFOLDER", m_strLogFolder);
        app->WriteProfileInt(kSection, L"COLOR", m_nColor);
        app->WriteProfileInt(kSection, L"LOGOUT", m_bLog);
        app->WriteProfileInt(kSection, L"MINIMAIZE", m_bMinimize);
        app->WriteProfileInt(kSection, L"SYNC_WINDOW", m_bSyncScroll);
    }
    KvSaveWindowPlace(*this, kSection);
    if (m_SetSyncScroll)
        m_SetSyncScroll(m_bSavedSyncScroll);
    TheProgramSettings().disp.fitWidth = m_nSavedFitWidth;
    DestroyWindow();
    // Posted, not sent, so the frame handles the command after this method has returned and no
    // longer uses its members.
    if (CWnd* frame = m_pMainFrame != nullptr ? m_pMainFrame : AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kClosed, 0);
}
