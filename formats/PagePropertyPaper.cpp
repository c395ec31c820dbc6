/*
 * Runs two pages of the sheet that show their effect in a live preview. On activation a page
 * copies its fields from the working record into its members and from there into the controls;
 * leaving it goes the other way, with validation first. The Paper page also writes the record on
 * each preview refresh, while the Circuit page keeps its layout and device code to itself until it
 * is left. Formats to draw come from the shared format cache or, for an embedded one, from the
 * active drawing's view. OnInitDialog has to fill the combo boxes before the base class runs the
 * first data exchange.
 */
#include "formats/PagePropertyPaper.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "document/DataContainer.h"
#include "document/DocumentCaches.h"
#include "document/LentraxDoc.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"
#include "view/ViewMessages.h"
#include "view/ViewServiceMessages.h"

namespace {

// Paper page
constexpr int PA_IDC_REGULAR = 1370;
// Has to stay next to PA_IDC_REGULAR: CheckRadioButton clears each id from 1370 to 1371 before it
// checks one, so another button's id inside that range would be cleared too.
constexpr int PA_IDC_OWN = 1371;
constexpr int PA_IDC_SIZE = 1372;
constexpr int PA_IDC_SIZE_LABEL = 1373;
constexpr int PA_IDC_WIDTH = 1374;
constexpr int PA_IDC_HEIGHT = 1375;
constexpr int PA_IDC_WIDTH_LABEL = 1376;
constexpr int PA_IDC_HEIGHT_LABEL = 1377;
constexpr int PA_IDC_HIDE_FORMAT = 1378;
constexpr int PA_IDC_GRID = 1379;
constexpr int PA_IDC_FORMATS = 1380;
constexpr int PA_IDC_FORMATS_LABEL = 1381;
constexpr int PA_IDC_PREVIEW = 1064;
constexpr UINT PA_kSizeItems = 28257;  // 28257..28263, A4 V. .. A0 H.
// Size codes 0..6 double as the index in the size box, so the strings, the box and the stored code
// must keep one order.
constexpr int PA_kSizeCount = 7;
constexpr UINT PA_kFileColumn = 24411;
constexpr UINT PA_kFormatColumn = 24412;
constexpr UINT PA_kEmbeddedFormat = 25547;
constexpr UINT PA_kEmbedQuestion = 25548;
constexpr int PA_kOldFamilyName = 12;
constexpr const wchar_t* PA_kSection = L"PAGE_PROPERTY_PAPER";
// Stands in m_strFormatName for the format the drawing holds itself. RefreshPreview and OnApply
// compare with it exactly, so it must differ from the name of a listed file.
const wchar_t* const PA_kEmbeddedName = L" ";

// Circuit page
constexpr int PC_IDC_LAYOUT = 1390;
constexpr int PC_IDC_DEVICE = 1391;
constexpr int PC_IDC_DETAILS = 1069;
constexpr int PC_IDC_PROGRAM_LABEL = 1941;
constexpr int PC_IDC_PROGRAM = 1942;
constexpr UINT PC_kLayoutItems = 28254;  // 28254..28256
// One limit for two places: the edit field stops typing at it, and the data exchange checks the
// text again when the page is left.
constexpr int PC_kDeviceLength = 10;

// Shared by the whole program and empty until KvSetCircuitDetailEditor is called.
KvCircuitDetailEditor g_circuitDetails;

CString PA_Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Null when there is no main window, no active view, or a view of another class. The frame's
// answer has to be a CView pointer, because the dynamic_cast starts from that type.
CLentraxView* PA_ActiveView()
{
    CWnd* main = AfxGetMainWnd();
    auto* view = main != nullptr ? reinterpret_cast<CView*>(main->SendMessage(FM_GET_ACTIVE_VIEW, 0, 0)) : nullptr;
    return dynamic_cast<CLentraxView*>(view);
}

// The format of a page from the format cache, read into it when missing;
// null when it cannot be read.
CDataContainer* PA_CachedFormat(const CString& name)
{
    if (name.IsEmpty())
        return nullptr;
    CDocumentCaches& caches = DocumentCaches();
    CDataContainer* format = caches.FindCachedFormat(name);
    // LoadFormat only tells whether it worked, so the pointer comes from a second lookup. It
    // belongs to the cache.
    if (format == nullptr && caches.LoadFormat(name))
        format = caches.FindCachedFormat(name);
    return format;
}

// Kind is 1 for the Paper page and 0 for the Circuit page. When the frame control cannot be
// subclassed the result is null, and the page then works without a preview, which is why its users
// test the pointer.
std::unique_ptr<CPagePropertyPreview> PA_MakePreview(CWnd* page, int kind)
{
    auto preview = std::make_unique<CPagePropertyPreview>();
    if (!preview->SubclassDlgItem(PA_IDC_PREVIEW, page))
        return nullptr;
    preview->SetDocumentKind(kind);
    return preview;
}

// The first selected row, or -1 when nothing is selected.
int PA_SelectedRow(const CListCtrlEx& list)
{
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos != nullptr ? list.GetNextSelectedItem(pos) : -1;
}

// The row of the page's format: its file name, or the listed file's path
// that pages of an earlier batch format change hold.
bool PA_NamesListedFormat(const KvFormatListEntry& entry, const CString& format)
{
    // Both comparisons ignore case, and the second also treats the two slashes alike: C:/Fmt/A4.x
    // matches c:\fmt\a4.x. An entry without a path is kept from matching an empty format name by
    // the IsEmpty test.
    if (entry.file.CompareNoCase(format) == 0)
        return true;
    CString path = entry.path;
    CString given = format;
    path.Replace(L'/', L'\\');
    given.Replace(L'/', L'\\');
    return !path.IsEmpty() && path.CompareNoCase(given) == 0;
}

}  // namespace

// Set it before the Circuit page is initialized: OnInitDialog looks at it once to enable the
// Details button.
void KvSetCircuitDetailEditor(KvCircuitDetailEditor editor) { g_circuitDetails = std::move(editor); }
const KvCircuitDetailEditor& KvGetCircuitDetailEditor() { return g_circuitDetails; }

// ---- CPagePropertyPreview ----

void CPagePropertyPreview::ShowRecord(const CPageInfo& info, CDataContainer* format, CPoint offset)
{
    if (m_pPage == nullptr)
        return;
    // The record is copied, so later changes to the caller's record do not show until the next
    // call. The format is only pointed to and must outlive its use here.
    m_pPage->m_PageInfo = info;
    SetPageWindow(m_pPage);
    m_ptPreviewOffset = offset;
    m_pFormat = format;
    if (format != nullptr) {
        m_pPage->m_Reference = format->m_Reference;
        m_pPage->m_RefArea = format->m_RefArea;
    }
    m_bPreviewContent = 1;
    ++m_nShown;
    // Without a window there is nothing to repaint; the state set above is kept for the first
    // drawing.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// ---- Paper ----

BEGIN_MESSAGE_MAP(CPagePropertyPaper, CPagePropertyPageBase)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPagePropertyPaper::CPagePropertyPaper() : CPagePropertyPageBase(IDD) {}

CPagePropertyPaper::~CPagePropertyPaper() = default;

// Without an active Lentrax view the answer is false, so the page then offers no embedded row and
// OnApply asks nothing.
bool CPagePropertyPaper::ActiveDrawingEmbedsFormats()
{
    CLentraxView* view = PA_ActiveView();
    return view != nullptr && view->SendMessage(VM_EXPANDED_FORMAT, 0, 0) != 0;
}

void CPagePropertyPaper::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, PA_IDC_FORMATS, m_list);
    DDX_CBIndex(pDX, PA_IDC_SIZE, m_nSizeCode);
    DDX_Check(pDX, PA_IDC_HIDE_FORMAT, m_bFormatHidden);
    DDX_Check(pDX, PA_IDC_GRID, m_bGridShow);
    // The kind is taken from the buttons before the sizes are exchanged, because it decides
    // whether their ranges are checked. With a regular paper, a width outside
    // kOwnPaperMin..kOwnPaperMax does not stop the user from leaving.
    if (pDX->m_bSaveAndValidate)
        m_nPaperKind = IsDlgButtonChecked(PA_IDC_OWN) == BST_CHECKED ? 1 : 0;
    else
        CheckRadioButton(PA_IDC_REGULAR, PA_IDC_OWN, m_nPaperKind == 1 ? PA_IDC_OWN : PA_IDC_REGULAR);
    // A regular paper leaves the own size as it was: only an own size is
    // held to its range.
    DDX_Text(pDX, PA_IDC_WIDTH, m_nWidth);
    // Has to follow its own DDX_Text directly: a failed check puts the focus on the control
    // exchanged last.
    if (m_nPaperKind == 1)
        DDV_MinMaxUInt(pDX, m_nWidth, kOwnPaperMin, kOwnPaperMax);
    DDX_Text(pDX, PA_IDC_HEIGHT, m_nHeight);
    if (m_nPaperKind == 1)
        DDV_MinMaxUInt(pDX, m_nHeight, kOwnPaperMin, kOwnPaperMax);
}

BOOL CPagePropertyPaper::OnInitDialog()
{
    // Only here is the format name taken from the record. Later activations keep the name in the
    // member, which may by then be the marker for the embedded format.
    if (const CPageInfo* info = WorkingRecord()) {
        m_strFormatName = info->m_strFormatName;
        ReadRecord(*info);
    }
    // The strings go in before the base call, whose data exchange selects an entry by index; in an
    // empty box that selection would fail. The columns below have to wait until after it, since
    // the same exchange attaches m_list to its window.
    KvFillComboWithStrings(this, PA_IDC_SIZE, PA_kSizeItems, PA_kSizeCount);
    CPagePropertyPageBase::OnInitDialog();
    using R = CDlgItemResizer;
    const std::pair<int, UINT> anchors[] = {
        {PA_IDC_FORMATS, R::kLeft | R::kRight | R::kTop | R::kBottom},
        {PA_IDC_HIDE_FORMAT, R::kLeft | R::kBottom},
        {PA_IDC_SIZE_LABEL, R::kLeft | R::kBottom},
        {PA_IDC_SIZE, R::kLeft | R::kRight | R::kBottom},
        {PA_IDC_PREVIEW, R::kRight | R::kBottom},
    };
    for (const auto& [id, flags] : anchors)
        if (CWnd* item = GetDlgItem(id))
            m_resizer.Add(item, flags);

    // Default widths grow with the screen scale: at 1.25 they become 150 and 322, the fraction
    // being cut off. Stored widths are used unscaled, because OnDestroy saved them as real column
    // widths. A stored file width of 0 counts as nothing stored.
    const double scale = KvAppShell().GetScreenScale();
    int fileWidth = static_cast<int>(120 * scale);
    int nameWidth = static_cast<int>(258 * scale);
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->GetProfileInt(PA_kSection, L"PAPER_FILENAME_WIDTH", 0) != 0) {
        fileWidth = static_cast<int>(app->GetProfileInt(PA_kSection, L"PAPER_FILENAME_WIDTH", 120));
        nameWidth = static_cast<int>(app->GetProfileInt(PA_kSection, L"PAPER_FORMATNAME_WIDTH", 258));
    }
    m_list.SetHighlightType(2);
    m_list.EnableSort(TRUE);
    const BYTE types[2] = {1, 1};
    m_list.SetColumnTypes(types, 2);
    m_list.AddColumn(PA_Text(PA_kFileColumn), 0, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                     fileWidth);
    m_list.AddColumn(PA_Text(PA_kFormatColumn), 1, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                     LVCFMT_LEFT, nameWidth);
    m_pPreview = PA_MakePreview(this, 1);
    return TRUE;
}

BOOL CPagePropertyPaper::OnSetActive()
{
    if (const CPageInfo* info = WorkingRecord())
        ReadRecord(*info);
    // The controls must hold the record's values before the steps below, since UpdateEnabling and
    // RefreshPreview read the controls and not the members.
    UpdateData(FALSE);
    // The list is filled on the first activation only; after that a change in the size box refills
    // it.
    if (!m_bFilled) {
        m_bFilled = true;
        FillFormatList();
    }
    UpdateEnabling();
    RefreshPreview();
    return TRUE;
}

// Rebuilds the rows for the current size code and selects the one that m_strFormatName names. That
// name can change here: it is emptied when a readable list has no such row, and becomes the marker
// when the drawing embeds its format. Callers therefore refresh the preview afterwards.
void CPagePropertyPaper::FillFormatList()
{
    if (m_bFilling)
        return;
    // Blocks a nested call while the list is being rebuilt. It is cleared only at the end, so an
    // early return added in between would stop the list from ever being filled again.
    m_bFilling = true;
    m_list.DeleteAllItems();
    m_rows.clear();
    std::vector<KvFormatListEntry> known;
    // A list the collector holds says nothing about the page's format: the
    // name stays, or a look at this page would drop it.
    const bool readable = KvFormatListSource().CopyFormatList(known);
    if (readable)
        m_rows = KvFormatRowsFor(known, m_nSizeCode, KvFormatListSource().IsActiveDocOldFormat());
    int selected = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const KvFormatListEntry& entry = m_rows[static_cast<size_t>(i)];
        const int row = m_list.AddItem(i, 0, entry.file);
        if (row < 0)
            continue;
        m_list.AddItem(row, 1, entry.title);
        // The item data holds the index into m_rows, since the user can sort the list and the row
        // number then no longer tells which entry it is.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(i));
        if (selected < 0 && PA_NamesListedFormat(entry, m_strFormatName))
            selected = row;
    }
    // The embedded format gets an extra last row, and its selection wins over a file matched
    // above. With five listed files its index in m_rows is 5.
    if (ActiveDrawingEmbedsFormats()) {
        const CPageInfo* info = WorkingRecord();
        KvFormatListEntry embedded;
        embedded.paperKind = m_nSizeCode;
        embedded.file = PA_kEmbeddedName;
        embedded.title.Format(PA_Text(PA_kEmbeddedFormat).GetString(),
                              info != nullptr ? info->m_strFormatName.GetString() : L"");
        m_rows.push_back(embedded);
        const int index = static_cast<int>(m_rows.size()) - 1;
        const int row = m_list.AddItem(index, 0, embedded.file);
        if (row >= 0) {
            m_list.AddItem(row, 1, embedded.title);
            m_list.SetItemData(row, static_cast<DWORD_PTR>(index));
            selected = row;
            m_strFormatName = PA_kEmbeddedName;
        }
    }
    if (selected < 0) {
        if (readable)
            m_strFormatName.Empty();
    } else {
        m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selected, FALSE);
    }
    m_bFilling = false;
}

// Works from the buttons, not the members, because a click on a radio button comes here before
// m_nPaperKind has changed.
void CPagePropertyPaper::UpdateEnabling()
{
    const BOOL own = IsDlgButtonChecked(PA_IDC_OWN) == BST_CHECKED ? TRUE : FALSE;
    KvEnableDlgItem(this, PA_IDC_SIZE, !own);
    KvEnableDlgItems(this, {PA_IDC_WIDTH, PA_IDC_HEIGHT, PA_IDC_WIDTH_LABEL, PA_IDC_HEIGHT_LABEL}, own);
    KvEnableDlgItems(this, {PA_IDC_FORMATS, PA_IDC_FORMATS_LABEL},
                     IsDlgButtonChecked(PA_IDC_HIDE_FORMAT) == BST_CHECKED ? FALSE : TRUE);
}

// What the page holds now, without the range check of leaving.
void CPagePropertyPaper::ReadRecord(const CPageInfo& info)
{
    m_nPaperKind = info.m_bOwnPaperSize != 0 ? 1 : 0;
    // The size box has entries 0..6 only, so a code of 7 or more is shown as 0, and is stored as 0
    // when the record is next written.
    m_nSizeCode = info.paperKind < PA_kSizeCount ? info.paperKind : 0;
    // Negative sizes become 0 before the cast; -1 would otherwise turn into 4294967295.
    m_nWidth = static_cast<UINT>(std::max(info.m_nPaperWidth, 0));
    m_nHeight = static_cast<UINT>(std::max(info.m_nPaperHeight, 0));
    m_bFormatHidden = info.m_bFormatHidden != 0 ? 1 : 0;
    m_bGridShow = info.m_bGridShow != 0 ? 1 : 0;
}

// The grid flag is left out on purpose of order: RefreshPreview calls this without reading the
// grid box, so the member may be behind. OnKillActive stores the flag once UpdateData has fetched
// it.
void CPagePropertyPaper::WriteRecord(CPageInfo& info) const
{
    info.m_bOwnPaperSize = m_nPaperKind;
    info.paperKind = static_cast<WORD>(m_nSizeCode);
    info.m_nPaperWidth = static_cast<int>(m_nWidth);
    info.m_nPaperHeight = static_cast<int>(m_nHeight);
    info.m_strFormatName = m_strFormatName;
    info.m_bFormatHidden = m_bFormatHidden;
}

// Takes the controls as they stand, without range checks or messages, writes them to the working
// record and redraws. The record is written even when there is no preview.
void CPagePropertyPaper::RefreshPreview()
{
    CPageInfo* info = WorkingRecord();
    if (info == nullptr)
        return;
    m_nPaperKind = IsDlgButtonChecked(PA_IDC_OWN) == BST_CHECKED ? 1 : 0;
    m_bFormatHidden = IsDlgButtonChecked(PA_IDC_HIDE_FORMAT) == BST_CHECKED ? 1 : 0;
    if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(PA_IDC_SIZE)); sizes != nullptr && sizes->GetCurSel() >= 0)
        m_nSizeCode = sizes->GetCurSel();
    // A field that is empty or holds no valid number leaves ok FALSE, and the member keeps its
    // last value while the user is still typing.
    BOOL ok = FALSE;
    if (const UINT w = GetDlgItemInt(PA_IDC_WIDTH, &ok, FALSE); ok)
        m_nWidth = w;
    if (const UINT h = GetDlgItemInt(PA_IDC_HEIGHT, &ok, FALSE); ok)
        m_nHeight = h;
    WriteRecord(*info);
    if (m_pPreview == nullptr)
        return;
    CDataContainer* format = nullptr;
    // The marker is no file name, so the cache is not asked for it; the view lends its own format
    // instead. A null format is passed on as it is.
    if (m_strFormatName == PA_kEmbeddedName) {
        if (CLentraxView* view = PA_ActiveView())
            format = view->m_pFormat;
    } else {
        format = PA_CachedFormat(m_strFormatName);
    }
    m_pPreview->ShowRecord(*info, format, KvPaperPreviewOffset(m_nSizeCode));
}

void CPagePropertyPaper::TakeListSelection()
{
    const int row = PA_SelectedRow(m_list);
    if (row < 0)
        return;
    const auto index = static_cast<size_t>(m_list.GetItemData(row));
    if (index >= m_rows.size())
        return;
    const CString file = m_rows[index].file;
    // A click on the row already chosen ends here, which saves writing the record and redrawing.
    if (file.CompareNoCase(m_strFormatName) == 0)
        return;
    m_strFormatName = file;
    RefreshPreview();
}

BOOL CPagePropertyPaper::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Code and lParam are both 0 for the message OnNotify posts; a notification from a control
    // would carry its window handle in lParam.
    if (id == static_cast<int>(ID_FOLLOW_LIST) && code == 0 && lParam == 0) {
        TakeListSelection();
        return TRUE;
    }
    // The new kind reaches the record with the next RefreshPreview or when the page is left.
    if (code == BN_CLICKED && (id == PA_IDC_REGULAR || id == PA_IDC_OWN)) {
        CheckRadioButton(PA_IDC_REGULAR, PA_IDC_OWN, id);
        UpdateEnabling();
        return TRUE;
    }
    if (code == BN_CLICKED && id == PA_IDC_HIDE_FORMAT) {
        UpdateEnabling();
        RefreshPreview();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == PA_IDC_SIZE) {
        auto* sizes = static_cast<CComboBox*>(GetDlgItem(PA_IDC_SIZE));
        const int size = sizes != nullptr ? sizes->GetCurSel() : -1;
        // The code is set first, because FillFormatList picks the rows by it. Going from size 0 to
        // 3 lists the formats for 3; if the chosen one is not among them its name is emptied, and
        // RefreshPreview then stores the empty name and draws without a format.
        if (size >= 0 && size != m_nSizeCode) {
            m_nSizeCode = size;
            FillFormatList();
            RefreshPreview();
        }
        return TRUE;
    }
    return CPagePropertyPageBase::OnCommand(wParam, lParam);
}

BOOL CPagePropertyPaper::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    // Posting rather than sending lets the list finish handling the click or key first. The base
    // class still gets the notification.
    if (nm != nullptr && nm->idFrom == static_cast<UINT_PTR>(PA_IDC_FORMATS) &&
        (nm->code == NM_CLICK || nm->code == LVN_KEYDOWN))
        PostMessage(WM_COMMAND, ID_FOLLOW_LIST, 0);
    return CPagePropertyPageBase::OnNotify(wParam, lParam, pResult);
}

BOOL CPagePropertyPaper::OnKillActive()
{
    // FALSE keeps this page active, for instance when an own width is out of range, and the record
    // is not written.
    if (!UpdateData(TRUE))
        return FALSE;
    if (CPageInfo* info = WorkingRecord()) {
        WriteRecord(*info);
        info->m_bGridShow = m_bGridShow;
    }
    return TRUE;
}

BOOL CPagePropertyPaper::OnApply()
{
    // Asked only when the drawing embeds its format and another one is now chosen. Yes embeds the
    // chosen format, No goes on without doing so, and Cancel stops the sheet from closing. The
    // page is brought to the front first, so the user sees what the question is about.
    if (ActiveDrawingEmbedsFormats() && m_strFormatName != PA_kEmbeddedName) {
        if (CPropertySheet* sheet = GetSheet())
            sheet->SetActivePage(this);
        const int answer = AfxMessageBox(PA_kEmbedQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDYES) {
            if (CLentraxView* view = PA_ActiveView())
                view->SendMessage(VM_EMBED_FORMAT, reinterpret_cast<WPARAM>(m_strFormatName.GetString()), 0);
        }
    }
    return CPagePropertyPageBase::OnApply();
}

void CPagePropertyPaper::OnSize(UINT nType, int cx, int cy)
{
    CPagePropertyPageBase::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has registered the controls; until then there is
    // nothing to move.
    if (m_resizer.GetCount() > 0)
        m_resizer.Resize(this);
}

void CPagePropertyPaper::OnDestroy()
{
    // The list's window still exists at this point, as a parent gets WM_DESTROY before its
    // children are destroyed. The widths have to be read now.
    if (CWinApp* app = AfxGetApp(); app != nullptr && m_list.GetSafeHwnd() != nullptr) {
        app->WriteProfileInt(PA_kSection, L"PAPER_FILENAME_WIDTH", m_list.GetColumnWidth(0));
        app->WriteProfileInt(PA_kSection, L"PAPER_FORMATNAME_WIDTH", m_list.GetColumnWidth(1));
    }
    // The preview sits on a child control, so it is released while that control still exists.
    m_pPreview.reset();
    CPagePropertyPageBase::OnDestroy();
}

// ---- Circuit ----

BEGIN_MESSAGE_MAP(CPagePropertyCircuit, CPagePropertyPageBase)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPagePropertyCircuit::CPagePropertyCircuit() : CPagePropertyPageBase(IDD) {}

CPagePropertyCircuit::~CPagePropertyCircuit() = default;

void CPagePropertyCircuit::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    DDX_CBIndex(pDX, PC_IDC_LAYOUT, m_nLayout);
    DDX_CBString(pDX, PC_IDC_DEVICE, m_strDeviceCode);
    DDV_MaxChars(pDX, m_strDeviceCode, PC_kDeviceLength);
}

BOOL CPagePropertyCircuit::OnInitDialog()
{
    // Filled before the base call, for the same reason as the size box on the Paper page. The
    // entries are layouts 0..2.
    KvFillComboWithStrings(this, PC_IDC_LAYOUT, PC_kLayoutItems, 3);
    if (CWnd* device = GetDlgItem(PC_IDC_DEVICE)) {
        device->SendMessage(CB_LIMITTEXT, PC_kDeviceLength, 0);
        ImmAssociateContext(device->GetSafeHwnd(), nullptr);  // device codes are plain letters and figures
    }
    CPagePropertyPageBase::OnInitDialog();
    PrepareProgramList();
    KvEnableDlgItem(this, PC_IDC_DETAILS, KvGetCircuitDetailEditor() ? TRUE : FALSE);
    m_pPreview = PA_MakePreview(this, 0);
    return TRUE;
}

// Called once, from OnInitDialog. It does not empty the box, so a second call would add the
// entries again.
void CPagePropertyCircuit::PrepareProgramList()
{
    m_programs.clear();
    const ZbnHeaderED* header = DrawingHeader();
    const CPageInfo* info = WorkingRecord();
    // Stays 0 when the header or record is missing, or when KvProgramNumberEntries gives no label.
    // Both controls are then hidden.
    UINT label = 0;
    if (header != nullptr && info != nullptr)
        label = KvProgramNumberEntries(CPcTable::GetType(header->plcType), header->plcSubCode, info->pageKind,
                                       m_programs);
    CWnd* labelItem = GetDlgItem(PC_IDC_PROGRAM_LABEL);
    auto* list = static_cast<CComboBox*>(GetDlgItem(PC_IDC_PROGRAM));
    if (labelItem != nullptr)
        labelItem->ShowWindow(label != 0 ? SW_SHOW : SW_HIDE);
    if (list != nullptr)
        list->ShowWindow(label != 0 ? SW_SHOW : SW_HIDE);
    if (label == 0 || list == nullptr)
        return;
    if (labelItem != nullptr)
        labelItem->SetWindowText(PA_Text(label));
    for (size_t i = 0; i < m_programs.size(); ++i) {
        const int item = list->AddString(m_programs[i].text);
        if (item >= 0)
            list->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    // The record can be used without a test here: a label other than 0 means that both header and
    // record were found above.
    list->SetCurSel(KvProgramEntryIndex(m_programs, info->m_nProgramNo));
}

void CPagePropertyCircuit::ShowPreview()
{
    const CPageInfo* info = WorkingRecord();
    if (info == nullptr || m_pPreview == nullptr)
        return;
    // The layout goes into a copy, so that the working record keeps its old layout until
    // OnKillActive.
    CPageInfo shown = *info;
    shown.gridLayout = static_cast<WORD>(m_nLayout);
    m_pPreview->ShowRecord(shown, PA_CachedFormat(info->m_strFormatName), KvCircuitPreviewOffset(info->paperKind));
}

BOOL CPagePropertyCircuit::OnSetActive()
{
    if (const CPageInfo* info = WorkingRecord()) {
        // A stored layout above 2 has no entry in the box and is shown as 0.
        m_nLayout = info->gridLayout <= 2 ? info->gridLayout : 0;
        m_strDeviceCode = info->m_strDeviceCode;
    }
    UpdateData(FALSE);
    ShowPreview();
    return TRUE;
}

BOOL CPagePropertyCircuit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == PC_IDC_LAYOUT) {
        auto* layouts = static_cast<CComboBox*>(GetDlgItem(PC_IDC_LAYOUT));
        // Only the preview's own record takes the new layout, and redrawing it needs no new format
        // lookup.
        if (layouts != nullptr && layouts->GetCurSel() >= 0 && m_pPreview != nullptr && m_pPreview->Page() != nullptr) {
            m_nLayout = layouts->GetCurSel();
            m_pPreview->Page()->m_PageInfo.gridLayout = static_cast<WORD>(m_nLayout);
            m_pPreview->Invalidate(TRUE);
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == PC_IDC_DETAILS) {
        CPageInfo* info = WorkingRecord();
        const KvCircuitDetailEditor& editor = KvGetCircuitDetailEditor();
        if (info == nullptr || !editor)
            return TRUE;
        // The editor works on a copy, so when it returns FALSE the working record is unchanged.
        CPageInfo copy = *info;
        if (editor(this, copy)) {
            *info = copy;
            if (m_pPreview != nullptr && m_pPreview->Page() != nullptr) {
                m_pPreview->Page()->m_PageInfo = copy;
                // The copy still has the layout from the working record, not the one picked since.
                // With 0 in the record and 2 in the box, the preview would fall back to 0 without
                // this line.
                m_pPreview->Page()->m_PageInfo.gridLayout = static_cast<WORD>(m_nLayout);
                m_pPreview->Invalidate(TRUE);
            }
        }
        return TRUE;
    }
    return CPagePropertyPageBase::OnCommand(wParam, lParam);
}

BOOL CPagePropertyCircuit::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CPageInfo* info = WorkingRecord();
    if (info == nullptr)
        return TRUE;
    info->gridLayout = static_cast<WORD>(m_nLayout);
    info->m_strDeviceCode = m_strDeviceCode;
    auto* list = static_cast<CComboBox*>(GetDlgItem(PC_IDC_PROGRAM));
    // With the program controls hidden m_programs is empty, and the stored program number stays as
    // it was. Otherwise the item data leads back to the entry, whose stored form may differ from
    // the text shown.
    if (!m_programs.empty() && list != nullptr && list->GetCurSel() >= 0) {
        const auto index = static_cast<size_t>(list->GetItemData(list->GetCurSel()));
        if (index < m_programs.size())
            info->m_nProgramNo = KvProgramEntryStored(m_programs[index]);
    }
    return TRUE;
}

void CPagePropertyCircuit::OnDestroy()
{
    m_pPreview.reset();
    CPagePropertyPageBase::OnDestroy();
}
