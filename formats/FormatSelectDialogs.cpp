/*
 * Lists the formats supplied by a replaceable source and lets the user choose one beside a
 * preview, in a plain dialog or in a resizable one that filters by paper kind. Both dialogs work
 * through CFormatPickerPart, which owns the preview and keeps the entries behind the list rows. A
 * click or key posts a command, whose handler reads the new selection and updates the preview. The
 * part is opened before it is filled, since opening adds the columns, and closed while the dialog
 * is being destroyed.
 */
#include "formats/FormatSelectDialogs.h"

#include "common/AppShell.h"
#include "common/HostSlot.h"
#include "common/LoadText.h"
#include "common/ReferenceFormat.h"
#include "common/WindowPlace.h"
#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "view/PagePreview.h"

namespace {

constexpr int IDC_SELECT_LIST = 2019;
constexpr int IDC_SELECT_PREVIEW = 1687;
constexpr int IDC_DETAIL_LIST = 1051;
constexpr int IDC_DETAIL_PREVIEW = 1064;
constexpr int IDC_DETAIL_PAPER = 1042;
// Posted to itself after a click or key in the list, so it runs once the
// list has moved its selection.
constexpr UINT ID_FOLLOW_SELECTION = 1124;
constexpr UINT IDS_FILE_NAME = 24411;
constexpr UINT IDS_FORMAT_NAME = 24412;
constexpr UINT IDS_SPECIFY_FORMAT = 24521;
constexpr int kOldFamilyNameLength = 12;
constexpr const wchar_t* kDetailSection = L"FORMATDETAIL_DIALOG";

void SetUpColumns(CListCtrlEx& list, int width0, int width1)
{
    list.SetHighlightType(2);
    // With sorting on, a row's position need not match its place in the entry vector; entries are
    // found through item data or the file name instead.
    list.EnableSort(TRUE);
    const BYTE types[2] = {1, 1};
    list.SetColumnTypes(types, 2);
    list.AddColumn(KvLoadText(IDS_FILE_NAME), 0, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                   width0);
    list.AddColumn(KvLoadText(IDS_FORMAT_NAME), 1, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                   width1);
}

// Rows of the picker, read under the list's busy flag: none while another
// party holds the list.
std::vector<KvFormatListEntry> ReadRows(int paperKind)
{
    std::vector<KvFormatListEntry> list;
    if (!KvFormatListSource().CopyFormatList(list))
        return {};
    // The document's age matters only when a paper kind is given. The plain dialog passes -1 and
    // so lists long file names as well.
    const bool oldFamily = paperKind >= 0 && KvFormatListSource().IsActiveDocOldFormat();
    return KvFormatRowsFor(list, paperKind, oldFamily);
}

int SelectedRow(const CListCtrlEx& list)
{
    // GetNextSelectedItem returns the item at pos before moving on, so this yields the first
    // selected row, or -1 when there is none.
    POSITION pos = list.GetFirstSelectedItemPosition();
    return pos != nullptr ? list.GetNextSelectedItem(pos) : -1;
}

// What the preview reads for a file name: the listed file, else the name
// for the format cache to resolve.
CString PreviewSource(const std::vector<KvFormatListEntry>& rows, const CString& file)
{
    // A listed entry without a path does not count as found; its name is returned instead.
    for (const KvFormatListEntry& entry : rows)
        if (entry.file.CompareNoCase(file) == 0 && !entry.path.IsEmpty())
            return entry.path;
    return file;
}

CPagePreview* MakePreview(CWnd* dialog, int frameId)
{
    auto* preview = new CPagePreview;
    // If the frame control cannot be taken over, the result is null and the picker works on
    // without a preview.
    if (!preview->SubclassDlgItem(static_cast<UINT>(frameId), dialog)) {
        delete preview;
        return nullptr;
    }
    preview->SetDocumentKind(1);
    return preview;
}

}  // namespace

CFormatListSource::~CFormatListSource() = default;

bool CFormatListSource::CopyFormatList(std::vector<KvFormatListEntry>& entries)
{
    // The base source reports success with no entries, so a picker opens with an empty list.
    entries.clear();
    return true;
}

bool CFormatListSource::IsActiveDocOldFormat() { return false; }

CString CFormatListSource::GetFormatFilePath(const CString& name) { return name; }

CFormatListSource& KvFormatListSource() { return TheHostSlot<CFormatListSource>().Get(); }

void KvSetFormatListSource(CFormatListSource* source) { TheHostSlot<CFormatListSource>().Install(source); }

std::vector<KvFormatListEntry> KvFormatRowsFor(const std::vector<KvFormatListEntry>& list, int paperKind,
                                               bool oldFamily)
{
    std::vector<KvFormatListEntry> rows;
    for (const KvFormatListEntry& entry : list) {
        // A negative kind switches this filter off.
        if (paperKind >= 0 && entry.paperKind != paperKind)
            continue;
        // For the old family a 12-character name such as ABCDEFGH.FMW, extension included, stays
        // and one of 13 is dropped.
        if (oldFamily && entry.file.GetLength() > kOldFamilyNameLength)
            continue;
        rows.push_back(entry);
    }
    return rows;
}

// ---- CFormatPickerPart ----

CFormatPickerPart::~CFormatPickerPart() { delete m_pPreview; }

void CFormatPickerPart::Open(CWnd* dialog, int previewFrameId, CListCtrlEx& list, int width0, int width1)
{
    m_pPreview = MakePreview(dialog, previewFrameId);
    SetUpColumns(list, width0, width1);
}

void CFormatPickerPart::Fill(CListCtrlEx& list, int paperKind, const std::function<void(int index, int row)>& onRow)
{
    list.DeleteAllItems();
    // The entries are replaced before the loop because the callbacks look them up in this member
    // by index.
    rows = ReadRows(paperKind);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const KvFormatListEntry& entry = rows[static_cast<size_t>(i)];
        // AddItem tells where the entry landed. The title and the callback use that row, while i
        // stays the index into the entries; the two must not be mixed.
        const int row = list.AddItem(i, 0, entry.file);
        if (row < 0)
            continue;
        list.AddItem(row, 1, entry.title);
        onRow(i, row);
    }
}

void CFormatPickerPart::Preview(const CString& file)
{
    // Moving within the same row or clicking it again does not load the format anew.
    if (file.CompareNoCase(previewed) == 0)
        return;
    // Stored before drawing, because Draw takes the name from this member.
    previewed = file;
    Draw();
}

void CFormatPickerPart::Draw()
{
    // Counts requests to draw, including those made without a preview window.
    ++previewCount;
    if (m_pPreview == nullptr)
        return;
    CWaitCursor wait;
    m_pPreview->SetFormat(PreviewSource(rows, previewed));
    m_pPreview->Invalidate(TRUE);
}

void CFormatPickerPart::Close()
{
    // The destructor deletes the same pointer, so it has to be null after this.
    delete m_pPreview;
    m_pPreview = nullptr;
}

// ---- CSelectFormatDialog ----

BEGIN_MESSAGE_MAP(CSelectFormatDialog, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_SELECT_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_SELECT_LIST, OnListClick)
    ON_COMMAND(ID_FOLLOW_SELECTION, OnFollowSelection)
END_MESSAGE_MAP()

CSelectFormatDialog::CSelectFormatDialog(CWnd* parent) : CDialog(IDD, parent) {}

CString KvChooseFormatFile(HWND parent, const CString& current)
{
    CSelectFormatDialog dialog(parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
    dialog.m_strFileName = current;
    // Cancel and OK without a chosen name both give an empty string; otherwise the source turns
    // the name into a path.
    if (dialog.DoModal() != IDOK || dialog.m_strFileName.IsEmpty())
        return CString();
    return KvFormatListSource().GetFormatFilePath(dialog.m_strFileName);
}

CSelectFormatDialog::~CSelectFormatDialog() = default;

void CSelectFormatDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_LIST, m_list);
}

BOOL CSelectFormatDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_part.Open(this, IDC_SELECT_PREVIEW, m_list, 112, 194);
    // Filling comes before the preview: it puts the name into its listed spelling or clears it,
    // and it loads the entries in which the preview looks up the path.
    FillList();
    if (!m_strFileName.IsEmpty())
        m_part.Preview(m_strFileName);
    return TRUE;
}

void CSelectFormatDialog::FillList()
{
    int match = -1;
    m_part.Fill(m_list, -1, [&](int index, int row) {
        const KvFormatListEntry& entry = m_part.rows[static_cast<size_t>(index)];
        // Here the item data holds the paper kind, in the detail dialog the entry's index.
        // OnFollowSelection relies on this.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(entry.paperKind));
        // The first match wins; later entries of the same name change nothing.
        if (match < 0 && entry.file.CompareNoCase(m_strFileName) == 0) {
            match = row;
            m_nPaperKind = entry.paperKind;
            // The file's own spelling, so that its path is found as listed.
            m_strFileName = entry.file;
        }
    });
    if (match >= 0) {
        m_list.SelectItem(match);
        m_list.EnsureVisible(match, FALSE);
    } else {
        // A name that is not in the list is dropped, so OK cannot hand back a format the user
        // never saw.
        m_strFileName.Empty();
    }
}

void CSelectFormatDialog::OnListClick(NMHDR*, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, ID_FOLLOW_SELECTION, 0);
    *pResult = 0;
}

void CSelectFormatDialog::OnFollowSelection()
{
    const int row = SelectedRow(m_list);
    // A click beside the rows leaves the earlier name and paper kind in force.
    if (row < 0)
        return;
    const CString file = m_list.GetItemText(row, 0);
    m_nPaperKind = static_cast<int>(m_list.GetItemData(row));
    m_strFileName = file;
    KvEnableDlgItem(this, IDOK, TRUE);
    m_part.Preview(file);
}

void CSelectFormatDialog::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its children go, so the preview object is released
    // while its window still exists.
    m_part.Close();
    CDialog::OnDestroy();
}

// ---- CFormatDetailDlg ----

BEGIN_MESSAGE_MAP(CFormatDetailDlg, CResizingDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, IDC_DETAIL_LIST, OnListClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_DETAIL_LIST, OnListClick)
    ON_COMMAND(ID_FOLLOW_SELECTION, OnFollowSelection)
END_MESSAGE_MAP()

CFormatDetailDlg::CFormatDetailDlg(CWnd* parent) : CResizingDialog(IDD, parent) {}

CFormatDetailDlg::~CFormatDetailDlg() = default;

void CFormatDetailDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DETAIL_LIST, m_list);
}

BOOL CFormatDetailDlg::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    SetDlgItemText(IDC_DETAIL_PAPER, GetPaperSizeName(m_nPaperKind));
    const double scale = KvAppShell().GetScreenScale();
    CWinApp* app = AfxGetApp();
    // The widths the user left, else the default ones at the screen's scale.
    auto width = [&](const wchar_t* key, int base) {
        const int scaled = static_cast<int>(base * scale * scale);
        return app != nullptr ? static_cast<int>(app->GetProfileInt(kDetailSection, key, scaled)) : scaled;
    };
    m_part.Open(this, IDC_DETAIL_PREVIEW, m_list, width(L"LIST_WIDTH_0", 120), width(L"LIST_WIDTH_1", 258));
    // The rules for moving and stretching are set before the saved place is restored, so that the
    // controls can follow a size change made there.
    SetControlInfo(IDC_DETAIL_LIST, kStretch, kStretch, FALSE);
    SetControlInfo(IDC_DETAIL_PREVIEW, kMove, kFixed, FALSE);
    SetControlInfo(IDOK, kMove, kMove, FALSE);
    SetControlInfo(IDCANCEL, kMove, kMove, FALSE);
    KvRestoreWindowPlace(*this, kDetailSection);
    // The index travels with the row as item data, which lets OnOK find the entry again after the
    // user has sorted the list.
    m_part.Fill(m_list, m_nPaperKind,
                [&](int index, int row) { m_list.SetItemData(row, static_cast<DWORD_PTR>(index)); });
    return TRUE;
}

void CFormatDetailDlg::OnListClick(NMHDR*, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, ID_FOLLOW_SELECTION, 0);
    *pResult = 0;
}

void CFormatDetailDlg::OnFollowSelection()
{
    const int row = SelectedRow(m_list);
    if (row < 0)
        return;
    // Only the preview follows the selection here; the choice itself is read in OnOK.
    m_part.Preview(m_list.GetItemText(row, 0));
}

void CFormatDetailDlg::OnOK()
{
    const int row = SelectedRow(m_list);
    // No selection becomes an index one past the last entry, so the single range test below covers
    // both that case and an empty list. The dialog then stays open after the message.
    const auto index = row >= 0 ? static_cast<size_t>(m_list.GetItemData(row)) : m_part.rows.size();
    if (index >= m_part.rows.size()) {
        AfxMessageBox(IDS_SPECIFY_FORMAT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The entry is set before the base class ends the dialog, so the caller can read it once
    // DoModal returns.
    m_chosen = m_part.rows[index];
    m_bChosen = true;
    CResizingDialog::OnOK();
}

void CFormatDetailDlg::OnDestroy()
{
    // The list window still exists at this stage, so its column widths can be read. They are saved
    // after cancel as well as OK, and OnInitDialog takes them back without scaling them again.
    if (CWinApp* app = AfxGetApp(); app != nullptr && m_list.GetSafeHwnd() != nullptr) {
        app->WriteProfileInt(kDetailSection, L"LIST_WIDTH_0", m_list.GetColumnWidth(0));
        app->WriteProfileInt(kDetailSection, L"LIST_WIDTH_1", m_list.GetColumnWidth(1));
        KvSaveWindowPlace(*this, kDetailSection);
    }
    m_part.Close();
    CResizingDialog::OnDestroy();
}
