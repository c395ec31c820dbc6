/*
 * Shows the pages of a drawing with their stored originals, sets or cancels those originals, and
 * writes the pages that differ to a text file. The list supplies page numbers and selection, and
 * Rows joins them with the document's m_RefManagers entries into a snapshot that the free
 * functions work on. Changing an original and writing a page's lines are left to the main frame,
 * reached through SendMessage, so the strings and file passed by pointer need to live only for
 * that call. OnCommand dispatches the menu, and UpdateMenu brings its state in line afterwards. A
 * second dialog edits the comparison's display settings and stores them in the program settings
 * and the profile.
 */
#include "exchange/CompareDataDialog.h"

#include "common/AppShell.h"
#include "common/DateText.h"
#include "common/LoadText.h"
#include "common/PlcAddressText.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "exchange/BatchSymbolNumbers.h"
#include "files/DrawingScans.h"
#include "files/OriginalDrawings.h"
#include "files/SideFiles.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/StdioFile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>

namespace {

constexpr UINT IDS_ASK_SET_ALL = 24857;
constexpr UINT IDS_SETTING_NOW = 24858;
constexpr UINT IDS_CANCELLING_NOW = 24859;
constexpr UINT IDS_ASK_SET_SELECTED = 24860;
constexpr UINT IDS_ASK_CANCEL_SELECTED = 24861;
constexpr UINT IDS_ASK_CANCEL_ALL = 24862;
constexpr UINT IDS_ASK_SET_UNSET = 24863;
constexpr UINT IDS_TEXT_OUTPUT = 24877;
constexpr UINT IDS_ASK_OUTPUT = 24881;
constexpr UINT IDS_NO_CHANGED_PAGE = 24882;
constexpr UINT IDS_HEAD_FILE = 25329;
constexpr UINT IDS_HEAD_NAME = 25330;
constexpr UINT IDS_HEAD_DATE = 25331;
constexpr UINT IDS_ASK_REEXAMINE = 25525;
constexpr UINT IDS_REEXAMINED = 25526;
constexpr UINT IDS_ALL_CORRECT = 25527;
constexpr UINT ID_REDRAW_ALL = 32866;
const wchar_t* const kSourceCompareName = L"SourceCompare.txt";

// Any id not listed counts as a cancel command, so a new set command has to be added here as well
// as in KvHistoryPagesToDo.
bool IsSetCommand(UINT command)
{
    return command == ID_HISTORY_SET_ALL || command == ID_HISTORY_SET_SELECTED || command == ID_HISTORY_SET_UNSET;
}

}  // namespace

// Returns page numbers in the order of the rows; an unknown command gives an empty list. Suppose
// page 1 is of kind one without an original, page 2 has one, and page 3 is of another kind,
// without an original but selected. ID_HISTORY_SET_UNSET then gives 1, ID_HISTORY_SET_SELECTED
// gives 3 and ID_HISTORY_SET_ALL gives 1, 2, 3.
std::vector<int> KvHistoryPagesToDo(const std::vector<KvHistoryPage>& rows, UINT command)
{
    std::vector<int> pages;
    for (const KvHistoryPage& row : rows) {
        bool take = false;
        switch (command) {
        case ID_HISTORY_SET_ALL:
        case ID_HISTORY_CANCEL_ALL:
            take = true;
            break;
        case ID_HISTORY_SET_SELECTED:
        case ID_HISTORY_CANCEL_SELECTED:
            take = row.selected != FALSE;
            break;
        case ID_HISTORY_SET_UNSET:
            // Only soft-circuit pages still without an original.
            take = IsPageKindOne(row.kind) && row.originalTime == 0;
            break;
        default:
            break;
        }
        if (take)
            pages.push_back(row.page);
    }
    return pages;
}

// The first argument holds the settings before the change, the second those after it. A detail
// counts only while the item it belongs to is shown: a new framecolor with disp at 0 on both sides
// gives FALSE. The print flag has no part in the decision.
BOOL KvCompareSettingsNeedRedraw(const CProgramSettings::Circuitcomp& b, const CProgramSettings::Circuitcomp& a)
{
    if (a.disp != b.disp || a.sourcedisp != b.sourcedisp)
        return TRUE;
    if (a.disp != 0 && (a.framecolor != b.framecolor || a.framewidth != b.framewidth))
        return TRUE;
    if (a.sourcedisp != 0 &&
        (a.sourcecolor != b.sourcecolor || a.sourceofsx != b.sourceofsx || a.sourceofsy != b.sourceofsy))
        return TRUE;
    return FALSE;
}

// Returns the number of pages written, 0 when no page differs, or -1 when the file could not be
// made. A result of 0 still replaces the target, which then holds nothing but the byte order mark.
int KvWriteSourceCompare(const CString& path, const CString& drawingPath, const CString& drawingName,
                         const CString& date, const std::vector<KvHistoryPage>& rows,
                         const std::function<void(int page, CStdioFile& file)>& writeLines)
{
    // Written beside the target and renamed over it once complete.
    const CString temporary = path + L".new";
    CStdioFile file;
    if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return -1;
    int changed = 0;
    try {
        // FF FE is the byte order mark of little-endian UTF-16 and has to be the first thing in
        // the file. Binary mode keeps the bytes and the explicit "\r\n" from being translated.
        static const unsigned char kBom[2] = {0xFF, 0xFE};
        file.Write(kBom, 2);
        for (const KvHistoryPage& row : rows) {
            // A page without an original has nothing to be compared with, so its differs flag is
            // not enough by itself.
            if (row.originalTime == 0 || row.differs == FALSE)
                continue;
            // The heading is written once, just before the first changed page. With page 1
            // unchanged and pages 2 and 3 changed, page 2 finds 0 and writes it, page 3 finds 1
            // and does not, and the count ends at 2.
            if (changed++ == 0) {
                CString head;
                head.Format(KvLoadText(IDS_HEAD_FILE).GetString(), drawingPath.GetString());
                file.WriteString(head);
                head.Format(KvLoadText(IDS_HEAD_NAME).GetString(), drawingName.GetString());
                file.WriteString(head);
                head.Format(KvLoadText(IDS_HEAD_DATE).GetString(), date.GetString());
                file.WriteString(head);
                file.WriteString(L"\r\n");
            }
            writeLines(row.page, file);
        }
        // Closed inside the try block, because flushing the last data can fail too, and the file
        // must be closed before it is renamed.
        file.Close();
    } catch (...) {
        // Abort closes the file without throwing, which matters inside a handler. The error_code
        // form of remove keeps a failed deletion from throwing as well.
        file.Abort();
        std::error_code ignored;
        std::filesystem::remove(KvNativePath(temporary), ignored);
        return -1;
    }
    std::error_code error;
    // Replaces an existing target, so until this point an earlier file remains intact.
    std::filesystem::rename(KvNativePath(temporary), KvNativePath(path), error);
    if (error) {
        // The error variable is reused only to keep remove from throwing; the result is already
        // settled as -1.
        std::filesystem::remove(KvNativePath(temporary), error);
        return -1;
    }
    return changed;
}

// ---- view and print settings ----

CCompareDataSetDialog::CCompareDataSetDialog(CWnd* pParent)
    : CDialog(IDD_COMPARE_DATA_SET, pParent), m_Values(TheProgramSettings().circuitcomp)
{
}

// The exchange works on m_Values, a copy of the program settings, so Cancel leaves the settings
// untouched. Each range check directly follows the exchange of its own field, because a failed
// check returns the focus to the control exchanged last. The two colours and the final width are
// not transferred here; OnOK collects them.
void CCompareDataSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FRAME_COLOR, m_FrameColor);
    DDX_Control(pDX, IDC_SOURCE_COLOR, m_SourceColor);
    DDX_Check(pDX, IDC_DISP, m_Values.disp);
    DDX_Check(pDX, IDC_PRINT, m_Values.print);
    DDX_Check(pDX, IDC_SOURCE_DISP, m_Values.sourcedisp);
    DDX_CBIndex(pDX, IDC_FRAME_WIDTH, m_nWidthIndex);
    DDX_Text(pDX, IDC_OFFSET_X, m_Values.sourceofsx);
    DDV_MinMaxInt(pDX, m_Values.sourceofsx, -50, 50);
    DDX_Text(pDX, IDC_OFFSET_Y, m_Values.sourceofsy);
    DDV_MinMaxInt(pDX, m_Values.sourceofsy, -50, 50);
}

BOOL CCompareDataSetDialog::OnInitDialog()
{
    // The list shows widths 1 to 10 at indexes 0 to 9, so width 3 is index 2. A stored width of 0
    // would give -1 and is raised to the first entry.
    m_nWidthIndex = std::max(0, m_Values.framewidth - 1);
    CDialog::OnInitDialog();
    if (CWnd* widths = GetDlgItem(IDC_FRAME_WIDTH)) {
        for (int w = 1; w <= 10; ++w) {
            CString text;
            text.Format(L"%d", w);
            widths->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        // The base call ran the exchange while this list had not yet been filled here, so the
        // selection is made again now that the entries exist.
        widths->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_nWidthIndex), 0);
    }
    const std::pair<CColorComboBox*, int> combos[] = {{&m_FrameColor, m_Values.framecolor},
                                                      {&m_SourceColor, m_Values.sourcecolor}};
    for (const auto& [combo, color] : combos) {
        combo->LoadColors();
        // Item -1 addresses the selection field of the combo box, not an entry in its list.
        combo->SetItemHeight(-1, 14);
        // A stored colour the table lacks is added.
        combo->SelectColorOrOthers(static_cast<COLORREF>(color));
    }
    return TRUE;
}

void CCompareDataSetDialog::OnOK()
{
    // Taken before UpdateData, which writes straight into m_Values; afterwards there would be
    // nothing left to compare with.
    const CProgramSettings::Circuitcomp before = m_Values;
    if (!UpdateData(TRUE))
        return;
    // Turns the list index back into a width, the reverse of OnInitDialog: index 2 is stored as 3.
    m_Values.framewidth = m_nWidthIndex + 1;
    m_Values.framecolor = static_cast<int>(m_FrameColor.GetSelectedColor());
    m_Values.sourcecolor = static_cast<int>(m_SourceColor.GetSelectedColor());
    if (KvCompareSettingsNeedRedraw(before, m_Values)) {
        m_bRedrawn = TRUE;
        if (CWnd* frame = AfxGetMainWnd())
            frame->SendMessage(WM_COMMAND, ID_REDRAW_ALL, 0);
    }
    TheProgramSettings().circuitcomp = m_Values;
    // The program settings serve the running session; the profile entries keep the same eight
    // values beyond it.
    if (CWinApp* app = AfxGetApp()) {
        const wchar_t* s = L"CIRCUITCOMP";
        app->WriteProfileInt(s, L"DISP", m_Values.disp);
        app->WriteProfileInt(s, L"PRINT", m_Values.print);
        app->WriteProfileInt(s, L"FRAMEWIDTH", m_Values.framewidth);
        app->WriteProfileInt(s, L"FRAMECOLOR", m_Values.framecolor);
        app->WriteProfileInt(s, L"SOURCEDISP", m_Values.sourcedisp);
        app->WriteProfileInt(s, L"SOURCECOLOR", m_Values.sourcecolor);
        app->WriteProfileInt(s, L"SOURCEOFSX", m_Values.sourceofsx);
        app->WriteProfileInt(s, L"SOURCEOFSY", m_Values.sourceofsy);
    }
    CDialog::OnOK();
}

// ---- the change history ----

BEGIN_MESSAGE_MAP(CCompareDataDialog, CDialog)
    ON_NOTIFY(NM_CLICK, CCompareDataDialog::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, CCompareDataDialog::IDC_PAGE_LIST, OnListKey)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCompareDataDialog::CCompareDataDialog(const CString& path, CLentraxDoc* doc, CWnd* pParent)
    : CDialog(IDD_COMPARE_DATA, pParent), m_strPath(path), m_pDoc(doc)
{
}

CCompareDataDialog::~CCompareDataDialog() = default;

void CCompareDataDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
}

BOOL CCompareDataDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The preview is not part of DoDataExchange, so it is attached here by hand, once the dialog's
    // controls exist.
    m_Preview.SubclassDlgItem(IDC_PREVIEW, this);
    if (m_Menu.LoadMenu(IDR_COMPARE_DATA_MENU))
        SetMenu(&m_Menu);
    // The list is given the document's own m_RefManagers, not a copy, so the document has to
    // outlive the dialog.
    m_PageList.Init(m_pDoc != nullptr ? &m_pDoc->m_RefManagers : nullptr, 10, TRUE);
    if (m_pDoc != nullptr)
        m_PageList.SetDrawingHeader(&m_pDoc->m_ZbnHeader);
    m_PageList.FillList();
    // The button stays hidden; the comparison is started from the menu through
    // ID_HISTORY_REEXAMINE.
    KvShowDlgItem(this, IDC_RECOMPARE, SW_HIDE);
    UpdateMenu();
    return TRUE;
}

// Takes a snapshot, so a caller can go on using it while the pages change. List rows are matched
// to document entries by page number, not by position. Without a document or a matching entry, a
// row carries its page and selection and keeps the defaults of KvHistoryPage for the rest.
std::vector<KvHistoryPage> CCompareDataDialog::Rows() const
{
    std::vector<KvHistoryPage> rows;
    for (int r = 0; r < m_PageList.GetItemCount(); ++r) {
        KvHistoryPage row;
        // Each list item carries its page number as item data; the preview and RefreshRowOf depend
        // on this too.
        row.page = static_cast<int>(m_PageList.GetItemData(r));
        row.selected = (m_PageList.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? TRUE : FALSE;
        if (m_pDoc != nullptr) {
            for (POSITION pos = m_pDoc->m_RefManagers.GetHeadPosition(); pos != nullptr;) {
                const auto* entry = static_cast<const CRefManager*>(m_pDoc->m_RefManagers.GetNext(pos));
                if (entry->m_nPage != row.page)
                    continue;
                row.kind = entry->m_PageInfo.pageKind;
                row.originalTime = entry->m_PageInfo.m_tmOriginal;
                row.differs = entry->m_PageInfo.m_bOriginalDiffers != 0 ? TRUE : FALSE;
                // The first entry with the page number decides; later ones are not looked at.
                break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Holds the rule for both sides: UpdateMenu greys items by it and OnCommand asks it again before
// running. Ids it does not list count as enabled, so a new command that needs rows must be added
// here.
BOOL CCompareDataDialog::IsCommandEnabled(UINT id) const
{
    const bool listed = m_PageList.GetItemCount() > 0;
    switch (id) {
    case ID_HISTORY_SET_SELECTED:
    case ID_HISTORY_CANCEL_SELECTED:
        return listed && m_PageList.GetSelectedCount() > 0 ? TRUE : FALSE;
    case ID_HISTORY_SET_UNSET:
    case ID_HISTORY_SET_ALL:
    case ID_HISTORY_CANCEL_ALL:
        return listed ? TRUE : FALSE;
    default:
        return TRUE;
    }
}

// The menu does not follow the list by itself, so this has to run after anything that changes the
// selection, the rows or the compareAddress setting.
void CCompareDataDialog::UpdateMenu()
{
    const HMENU menu = m_Menu.GetSafeHmenu();
    if (menu == nullptr)
        return;
    for (UINT id : {ID_HISTORY_OUTPUT, ID_HISTORY_SET_SELECTED, ID_HISTORY_SET_UNSET, ID_HISTORY_SET_ALL,
                    ID_HISTORY_COIL_ADDRESS, ID_HISTORY_REEXAMINE, ID_HISTORY_CANCEL_SELECTED, ID_HISTORY_CANCEL_ALL,
                    ID_HISTORY_VIEW_SETTING})
        ::EnableMenuItem(menu, id, MF_BYCOMMAND | (IsCommandEnabled(id) ? MF_ENABLED : MF_GRAYED));
    ::CheckMenuItem(menu, ID_HISTORY_COIL_ADDRESS,
                    MF_BYCOMMAND | (TheProgramSettings().compareData.compareAddress != 0 ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CCompareDataDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case ID_HISTORY_SET_SELECTED:
    case ID_HISTORY_SET_UNSET:
    case ID_HISTORY_SET_ALL:
    case ID_HISTORY_CANCEL_SELECTED:
    case ID_HISTORY_CANCEL_ALL:
        // Asked again at the moment of use, because the greyed state is only as fresh as the last
        // UpdateMenu.
        if (IsCommandEnabled(id))
            RunOriginals(id);
        break;
    case ID_HISTORY_COIL_ADDRESS:
        ToggleCoilAddress();
        break;
    case ID_HISTORY_REEXAMINE:
        Reexamine();
        break;
    case ID_HISTORY_VIEW_SETTING:
        ViewSetting();
        break;
    case ID_HISTORY_OUTPUT:
        OutputChangedPages();
        break;
    default:
        // Ids that are not handled here, such as OK and Cancel, take the normal dialog route and
        // skip the UpdateMenu below.
        return CDialog::OnCommand(wParam, lParam);
    }
    UpdateMenu();
    return TRUE;
}

// The loop does not stop at the first match, so a page listed more than once is refreshed in each
// of its rows.
void CCompareDataDialog::RefreshRowOf(int page)
{
    for (int r = 0; r < m_PageList.GetItemCount(); ++r)
        if (static_cast<int>(m_PageList.GetItemData(r)) == page)
            m_PageList.UpdateRow(r);
}

void CCompareDataDialog::RunOriginals(UINT command)
{
    // The initial value serves ID_HISTORY_SET_ALL, which has no case of its own in the switch.
    UINT question = IDS_ASK_SET_ALL;
    switch (command) {
    case ID_HISTORY_SET_SELECTED: question = IDS_ASK_SET_SELECTED; break;
    case ID_HISTORY_SET_UNSET: question = IDS_ASK_SET_UNSET; break;
    case ID_HISTORY_CANCEL_SELECTED: question = IDS_ASK_CANCEL_SELECTED; break;
    case ID_HISTORY_CANCEL_ALL: question = IDS_ASK_CANCEL_ALL; break;
    default: break;
    }
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The pages are fixed before the first one is changed. Setting an original alters the very
    // state ID_HISTORY_SET_UNSET selects by, so the choice must not be made again inside the loop.
    const std::vector<int> pages = KvHistoryPagesToDo(Rows(), command);
    if (pages.empty())
        return;
    const bool set = IsSetCommand(command);
    CWnd* frame = AfxGetMainWnd();
    CProgressDialog progress;
    progress.Create(frame);
    progress.SetRange(0, static_cast<int>(pages.size()));
    progress.SetStep(1);
    progress.HideCancelButton();
    progress.SetStatus(KvLoadText(set ? IDS_SETTING_NOW : IDS_CANCELLING_NOW));
    for (int page : pages) {
        progress.StepIt();
        if (progress.CheckCancelButton())
            break;
        // SendMessage returns after the frame has handled the page, so its result is known before
        // the row is refreshed. Without a main window the result is 0 and the rows stay as they
        // are.
        const LRESULT done =
            frame != nullptr ? frame->SendMessage(set ? KV_FRAME_SET_ORIGINAL : KV_FRAME_CANCEL_ORIGINAL,
                                                  reinterpret_cast<WPARAM>(m_strPath.GetString()), page)
                             : 0;
        // A page the frame could not change keeps its row as it was.
        if (done != 0)
            RefreshRowOf(page);
    }
    progress.DestroyWindow();
}

// Switches the option between 0 and 1, any other value becoming 0, and then compares the pages
// shown in the document's views again. Pages without an open view keep the result they had.
void CCompareDataDialog::ToggleCoilAddress()
{
    int& value = TheProgramSettings().compareData.compareAddress;
    // Written through the reference into the program settings before the views compare, so the new
    // value is in place when UpdateCircuitCompare runs.
    value = value != 0 ? 0 : 1;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(L"COMPARE_DATA", L"COMPARE_ADDRESS", value);
    if (m_pDoc == nullptr)
        return;
    // Every view compares its page again; the result is the page's flag.
    for (POSITION pos = m_pDoc->GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CLentraxView*>(m_pDoc->GetNextView(pos));
        // Skips views of another class and views without a valid page number.
        if (view == nullptr || view->m_nPage <= 0)
            continue;
        // The result is stored twice: in the page data, when that can be obtained, and in the
        // document's entry for the page. Rows reads the entry, so both must change together to
        // keep the history in step with the page.
        const int differs = view->UpdateCircuitCompare();
        if (CDataContainer* page = m_pDoc->GetPageData(view->m_nPage))
            page->m_PageInfo.m_bOriginalDiffers = differs;
        for (POSITION at = m_pDoc->m_RefManagers.GetHeadPosition(); at != nullptr;) {
            auto* entry = static_cast<CRefManager*>(m_pDoc->m_RefManagers.GetNext(at));
            if (entry->m_nPage != view->m_nPage)
                continue;
            entry->m_PageInfo.m_bOriginalDiffers = differs;
            // The project tree's icon and the page combo show the state too.
            DocumentFrameLink().UpdatePageInfo(DrawingPathOf(*m_pDoc), view->m_nPage, entry->m_PageInfo);
        }
        view->Invalidate();
        RefreshRowOf(view->m_nPage);
    }
}

void CCompareDataDialog::Reexamine()
{
    // The question comes before the document test, so without a document a Yes simply ends here.
    if (AfxMessageBox(IDS_ASK_REEXAMINE, MB_YESNO | MB_ICONQUESTION) != IDYES || m_pDoc == nullptr)
        return;
    int changed = 0;
    {
        // The inner block ends the wait cursor before a message box appears.
        CWaitCursor wait;
        changed = CDrawingScans::RecompareCircuits(*m_pDoc);
    }
    if (changed > 0) {
        // RecompareCircuits reports how many, not which, so each row is refreshed.
        for (int r = 0; r < m_PageList.GetItemCount(); ++r)
            m_PageList.UpdateRow(r);
        CString text;
        text.Format(KvLoadText(IDS_REEXAMINED).GetString(), changed);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(IDS_ALL_CORRECT, MB_OK | MB_ICONINFORMATION);
    }
}

void CCompareDataDialog::ViewSetting()
{
    // The result of DoModal is not needed, because the settings dialog stores its values and asks
    // for the redraw itself.
    CCompareDataSetDialog dialog(this);
    dialog.DoModal();
}

// The name is fixed, so each output replaces the previous one, whichever drawing it came from. The
// question in OutputChangedPages therefore shows the full path.
CString CCompareDataDialog::SourceComparePath()
{
    return KvAppShell().GetProgramFolder() + L"\\" + kSourceCompareName;
}

void CCompareDataDialog::OutputChangedPages()
{
    const CString path = SourceComparePath();
    CString question;
    question.Format(KvLoadText(IDS_ASK_OUTPUT).GetString(), path.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Read after the question is confirmed, so the output reflects the state at that moment. An
    // empty list ends here and leaves an existing file alone.
    const std::vector<KvHistoryPage> rows = Rows();
    if (rows.empty())
        return;
    CWnd* frame = AfxGetMainWnd();
    CProgressDialog progress;
    progress.Create(frame);
    progress.SetRange(0, static_cast<int>(rows.size()));
    progress.SetStep(1);
    progress.HideCancelButton();
    progress.SetStatus(KvLoadText(IDS_TEXT_OUTPUT));
    // Without a document the date falls back to form 1 and the drawing name is empty.
    const int dateForm = m_pDoc != nullptr ? static_cast<int>(m_pDoc->m_ZbnHeader.dateForm) : 1;
    const CString date = FormatDateText(GetCurrentDateTime(), dateForm);
    const CString name = m_pDoc != nullptr ? ZbnText(m_pDoc->m_ZbnHeader.drawingName) : CString();
    // The callback runs once for each changed page, after the heading has been written. It packs
    // path and page into one string separated by a tab, the path followed by "\t3" for page 3, and
    // passes the open file as a pointer. Both stay valid because SendMessage waits until the frame
    // has written its lines.
    const int changed = KvWriteSourceCompare(path, m_strPath, name, date, rows, [&](int page, CStdioFile& file) {
        progress.StepIt();
        CString request;
        request.Format(L"%s\t%d", m_strPath.GetString(), page);
        if (frame != nullptr)
            frame->SendMessage(KV_FRAME_WRITE_CHANGED_LINES, reinterpret_cast<WPARAM>(request.GetString()),
                               reinterpret_cast<LPARAM>(&file));
    });
    // Closed before any message or the finished file is shown.
    progress.DestroyWindow();
    if (changed < 0)
        return;  // the file could not be made: nothing is said
    if (changed == 0)
        AfxMessageBox(IDS_NO_CHANGED_PAGE, MB_OK | MB_ICONINFORMATION);
    else
        KvOpenExchangeLog(path);
}

// Needs exactly one selected row; with none or several the preview keeps the drawing it last
// showed.
void CCompareDataDialog::ShowPreview()
{
    if (m_PageList.GetSelectedCount() != 1)
        return;
    const int row = m_PageList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    CWaitCursor wait;
    m_Preview.SetDrawing(m_strPath, static_cast<int>(m_PageList.GetItemData(row)));
}

// A click can change the selection, on which both the preview and the enabled menu items depend.
void CCompareDataDialog::OnListClick(NMHDR*, LRESULT* result)
{
    ShowPreview();
    UpdateMenu();
    if (result != nullptr)
        *result = 0;
}

void CCompareDataDialog::OnListKey(NMHDR*, LRESULT* result)
{
    ShowPreview();
    UpdateMenu();
    if (result != nullptr)
        *result = 0;
}

// The dialog receives this message before its child windows are destroyed, so the preview is taken
// down while its parent still exists. The handle test covers a preview that was never attached or
// is already gone.
void CCompareDataDialog::OnDestroy()
{
    if (m_Preview.m_hWnd != nullptr)
        m_Preview.DestroyWindow();
    CDialog::OnDestroy();
}

// The null test comes first, so the fields behind it are read only from an existing document. The
// conditions must hold together: kind 1, not read-only, no old header, not closing, and a PLC type
// for which the command is enabled.
BOOL KvCanSoftCircuitHistory(const CLentraxDoc* doc, BOOL closing)
{
    return doc != nullptr && doc->m_nDocKind == 1 && doc->m_bReadOnly == 0 && doc->m_bOldHeader == 0 && !closing &&
                   IsPlcTypeCommandEnabled(static_cast<WORD>(doc->m_ZbnHeader.plcType)) != 0
               ? TRUE
               : FALSE;
}

// Does not test the conditions of KvCanSoftCircuitHistory itself. The dialog keeps a pointer to
// the document, which must therefore stay open until DoModal returns.
void KvOnSoftCircuitHistory(CLentraxDoc& doc)
{
    CCompareDataDialog dialog(doc.GetPathName(), &doc, AfxGetMainWnd());
    dialog.DoModal();
}
