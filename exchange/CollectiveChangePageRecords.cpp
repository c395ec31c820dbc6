/*
 * Rewrites one field in the page records of several pages at once: format file, symbol library,
 * basic drawing number or device code. CCollectiveChangePageDlg holds the page list and the common
 * path, in which OnExecute collects the selected pages and passes them to the virtual Apply. The
 * format and symbol dialogs have their own Apply; the two text dialogs share the one in
 * CCollectiveChangeTextDlg and supply its hooks. Apply puts the new value into a blank CPageInfo,
 * calls BatchSetPageInfo with a mask naming the field, then refills the list and refreshes what
 * shows the pages.
 */
#include "exchange/CollectiveChangePageRecords.h"

#include "circuit/PageServices.h"
#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "common/ReferenceFormat.h"
#include "common/WindowPlace.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "files/DocumentPageWalk.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "document/RefManager.h"
#include "uitools/CollectFile.h"

#include <algorithm>

namespace {

constexpr UINT IDS_SELECT_PAGES = 24498;
constexpr UINT IDS_SPECIFY_SYMBOL = 24499;
constexpr UINT IDS_SAME_PAPER = 24518;
constexpr UINT IDS_SPECIFY_FORMAT = 24519;
constexpr UINT IDS_OTHER_PAPER = 24520;
constexpr UINT IDS_BASIC_CHANGED = 24630;
constexpr UINT IDS_BASIC_DELETED = 24631;
constexpr UINT IDS_OUTER_KEPT = 24632;
constexpr UINT IDS_DEVICE_CHANGED = 24633;
constexpr UINT IDS_DEVICE_DELETED = 24634;
constexpr UINT IDS_OUTER_CHANGED = 24635;
constexpr DWORD kDeviceHelpContext = 65983;
constexpr DWORD kBasicHelpContext = 66105;
constexpr int kDeviceCodeLength = 20;
constexpr int kBasicNumberLength = 40;
constexpr const wchar_t* kDeviceSection = L"COLLECTIVE_CHANGE_DEVICE";
constexpr DWORD kFormatHelpContext = 98849;
constexpr DWORD kSymbolHelpContext = 98845;
constexpr int kOldFamilySymbolTitleLength = 15;
constexpr const wchar_t* kFormatSection = L"COLCHGFORMAT_DIALOG";

void RepaintPages(CLentraxDoc& doc, const CWordArray& pages) { CPageServices(doc).InvalidatePageListViews(pages); }


}  // namespace

// ---- what the members share ----

BEGIN_MESSAGE_MAP(CCollectiveChangePageDlg, CResizingDialog)
    ON_BN_CLICKED(CCollectiveChangePageDlg::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CCollectiveChangePageDlg::IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(CCollectiveChangePageDlg::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CCollectiveChangePageDlg::CCollectiveChangePageDlg(UINT templateId, int listMode, DWORD helpContext,
                                                   CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CResizingDialog(templateId, parent), m_pEntries(entries), m_pDoc(doc), m_nListMode(listMode),
      m_nHelpContext(helpContext)
{
}

void CCollectiveChangePageDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
}

BOOL CCollectiveChangePageDlg::OnInitDialog()
{
    // The base call comes first because the data exchange that binds m_PageList to its control
    // runs there, and Init needs that control.
    CResizingDialog::OnInitDialog();
    m_PageList.Init(m_pEntries, m_nListMode, TRUE);
    SetControlInfo(IDC_PAGE_LIST, kStretch, kStretch, FALSE);
    SetControlInfo(IDC_EXECUTE, kMove, kFixed, FALSE);
    SetControlInfo(IDC_SELECT_ALL, kMove, kFixed, FALSE);
    SetControlInfo(IDC_HELP_BUTTON, kMove, kMove, FALSE);
    SetControlInfo(IDOK, kMove, kMove, FALSE);
    return TRUE;
}

// The caller owns the returned array. Null means that nothing is selected and that the user has
// been told, so callers simply return.
std::unique_ptr<CWordArray> CCollectiveChangePageDlg::SelectedPagesOrSay()
{
    std::unique_ptr<CWordArray> pages(m_PageList.GetSelectedPages());
    if (!pages)
        AfxMessageBox(IDS_SELECT_PAGES, MB_OK | MB_ICONEXCLAMATION);
    return pages;
}

// Filling the list again drops the selection, so it is restored by page number afterwards; the
// user can then apply another change to the same pages.
void CCollectiveChangePageDlg::Refill(const CWordArray& pages)
{
    m_PageList.FillList();
    m_PageList.SelectPages(&pages);
}

// Entry point of a change: control values are fetched first, then the selection is checked.
// Without a document it ends after that check, which is how a dialog that only chooses pages can
// share this class. The dialog stays open whatever Apply returns.
void CCollectiveChangePageDlg::OnExecute()
{
    if (!UpdateData(TRUE))
        return;
    std::unique_ptr<CWordArray> pages = SelectedPagesOrSay();
    if (pages && m_pDoc != nullptr)
        Apply(*pages);
}

void CCollectiveChangePageDlg::OnSelectAll()
{
    for (int row = 0; row < m_PageList.GetItemCount(); ++row)
        m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // A list view may hide its selection while another control has the focus, so the focus moves
    // to the list to show the result.
    m_PageList.SetFocus();
}

void CCollectiveChangePageDlg::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(m_nHelpContext);
}

// ---- format file ----

BEGIN_MESSAGE_MAP(CCollectiveChangeFormatDlg, CCollectiveChangePageDlg)
    ON_WM_DESTROY()
    ON_BN_CLICKED(CCollectiveChangeFormatDlg::IDC_DETAILS, OnDetails)
END_MESSAGE_MAP()

CCollectiveChangeFormatDlg::CCollectiveChangeFormatDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, 2, kFormatHelpContext, entries, doc, parent)
{
}

void CCollectiveChangeFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CCollectiveChangePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMAT, m_Format);
}

BOOL CCollectiveChangeFormatDlg::OnInitDialog()
{
    CCollectiveChangePageDlg::OnInitDialog();
    FillFormats();
    SetControlInfo(IDC_FORMAT, kStretch, kFixed, FALSE);
    SetControlInfo(IDC_DETAILS, kMove, kFixed, FALSE);
    // The saved placement is restored last, when the base class and this dialog have registered
    // how their controls follow a change of size.
    KvRestoreWindowPlace(*this, kFormatSection);
    return TRUE;
}

// Fills the combo and m_formats together. They are tied by the index kept as item data, not by
// position, so the combo may order its rows differently from the vector.
void CCollectiveChangeFormatDlg::FillFormats()
{
    m_Format.ResetContent();
    m_formats.clear();
    // Under the list's busy flag: a list being collected leaves the combo empty.
    std::vector<KvFormatListEntry> list;
    if (!KvFormatListSource().CopyFormatList(list))
        return;
    m_formats = KvFormatRowsFor(list, -1, KvFormatListSource().IsActiveDocOldFormat());
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const KvFormatListEntry& entry = m_formats[i];
        CString text;
        text.Format(L"%s %s - %s", GetPaperSizeName(entry.paperKind).GetString(), entry.file.GetString(),
                    entry.title.GetString());
        const int item = m_Format.AddString(text);
        if (item >= 0)
            m_Format.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
}

// Finds the one paper kind that all selected rows share; in this list mode the item data is the
// paper kind, not the page number. Rows of kinds 3 and 3 give 3, while 3 and 4 give a message and
// -1. An empty selection has its own message and also returns -1, so callers need not report
// anything.
int CCollectiveChangeFormatDlg::SelectedPaperKind()
{
    int kind = -1;
    for (POSITION pos = m_PageList.GetFirstSelectedItemPosition(); pos != nullptr;) {
        const int rowKind = static_cast<int>(m_PageList.GetItemData(m_PageList.GetNextSelectedItem(pos)));
        if (kind >= 0 && rowKind != kind) {
            AfxMessageBox(IDS_SAME_PAPER, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
        kind = rowKind;
    }
    if (kind < 0)
        AfxMessageBox(IDS_SELECT_PAGES, MB_OK | MB_ICONEXCLAMATION);
    return kind;
}

// Checks run from the selection to the chosen format, and nothing is written until all have
// passed. A format for another paper kind is allowed, but only after a question whose default
// answer is No.
bool CCollectiveChangeFormatDlg::Apply(const CWordArray& pages)
{
    const int paperKind = SelectedPaperKind();
    if (paperKind < 0)
        return false;
    const int item = m_Format.GetCurSel();
    // With no combo selection the index becomes m_formats.size(), one past the last entry, so the
    // single range check below catches both a missing choice and a bad index.
    const auto index = item >= 0 ? static_cast<size_t>(m_Format.GetItemData(item)) : m_formats.size();
    if (index >= m_formats.size()) {
        AfxMessageBox(IDS_SPECIFY_FORMAT, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const KvFormatListEntry format = m_formats[index];
    if (format.paperKind != paperKind &&
        AfxMessageBox(IDS_OTHER_PAPER, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    CWaitCursor wait;
    CPageInfo source;
    // The page names the format by the file's name, as the page property
    // sheet does; the listed file is what is read.
    source.m_strFormatName = format.file;
    BatchSetPageInfo(*m_pDoc, pages, source, kPageInfoFormat, FALSE, format.path);
    Refill(pages);
    // The formats are loaded again after the records name the new file and before the repaint, so
    // that the views draw with the new format.
    ReloadPageFormats(*m_pDoc, pages);
    RepaintPages(*m_pDoc, pages);
    return true;
}

// Only moves the combo selection to the format picked in the detail dialog; the pages change when
// the user executes. The selected rows must share a paper kind first, as that kind is handed to
// the detail dialog.
void CCollectiveChangeFormatDlg::OnDetails()
{
    const int paperKind = SelectedPaperKind();
    if (paperKind < 0)
        return;
    CFormatDetailDlg dialog(this);
    dialog.m_nPaperKind = paperKind;
    if (dialog.DoModal() != IDOK || !dialog.m_bChosen)
        return;
    for (int item = 0; item < m_Format.GetCount(); ++item) {
        const auto index = static_cast<size_t>(m_Format.GetItemData(item));
        // File name and folder path must both match, ignoring case, because the same file name can
        // occur under different paths. Without a match the combo keeps its selection.
        if (index < m_formats.size() && m_formats[index].file.CompareNoCase(dialog.m_chosen.file) == 0 &&
            m_formats[index].path.CompareNoCase(dialog.m_chosen.path) == 0) {
            m_Format.SetCurSel(item);
            break;
        }
    }
}

// The window must still exist for its placement to be read, hence the check of the handle.
void CCollectiveChangeFormatDlg::SavePlacement()
{
    if (GetSafeHwnd() != nullptr)
        KvSaveWindowPlace(*this, kFormatSection);
}

void CCollectiveChangeFormatDlg::OnCancel()
{
    SavePlacement();
    CCollectiveChangePageDlg::OnCancel();
}

// Saves again although OnCancel has done so, which covers a window that is destroyed without
// passing through OnCancel. The base call follows, while the placement can still be read before
// it.
void CCollectiveChangeFormatDlg::OnDestroy()
{
    SavePlacement();
    CCollectiveChangePageDlg::OnDestroy();
}

// ---- symbol file ----

std::vector<CString> KvSymbolLibraryTitles(const CString& samplePath, bool oldFamily)
{
    std::vector<CString> titles;
    // The sample path serves only to give the folder and the extension to collect; its file name
    // is not used. If either part is empty there is nothing to search and the result is empty.
    const CString folder = GetFolderOfPath(samplePath);
    const CString ext = GetFileExtOfPath(samplePath);
    if (folder.IsEmpty() || ext.IsEmpty())
        return titles;
    CCollectFile collector;
    collector.Collect(folder, ext, 0, 0);
    for (POSITION pos = collector.GetHeadPosition(); pos != nullptr;) {
        const CString title = collector.GetNext(pos);
        // For the old family a title of 15 characters is kept and one of 16 is left out; otherwise
        // the length does not matter.
        if (!title.IsEmpty() && !(oldFamily && title.GetLength() > kOldFamilySymbolTitleLength))
            titles.push_back(title);
    }
    return titles;
}

CCollectiveChangeSymbolDlg::CCollectiveChangeSymbolDlg(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(IDD, 1, kSymbolHelpContext, entries, doc, parent)
{
}

void CCollectiveChangeSymbolDlg::DoDataExchange(CDataExchange* pDX)
{
    CCollectiveChangePageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYMBOL, m_Symbol);
}

BOOL CCollectiveChangeSymbolDlg::OnInitDialog()
{
    CCollectiveChangePageDlg::OnInitDialog();
    SetControlInfo(IDC_SYMBOL, kStretch, kFixed, FALSE);
    // The libraries of the drawing's family: the program's path of a name
    // shows the folder and the extension it resolves page libraries with.
    const CString sample = KvAppShell().GetSymbolFilePath(L"_");
    for (const CString& title : KvSymbolLibraryTitles(sample, KvFormatListSource().IsActiveDocOldFormat()))
        m_Symbol.AddString(title);
    // No library until the user picks or types one.
    m_Symbol.SetCurSel(-1);
    m_Symbol.SetWindowText(L"");
    return TRUE;
}

// Only a copy is trimmed, to refuse a text of nothing but blanks; the name is stored exactly as
// typed. After the write the symbols are connected again before the repaint, so that the views
// show the new library.
bool CCollectiveChangeSymbolDlg::Apply(const CWordArray& pages)
{
    CString symbol;
    m_Symbol.GetWindowText(symbol);
    CString trimmed = symbol;
    if (trimmed.Trim().IsEmpty()) {
        AfxMessageBox(IDS_SPECIFY_SYMBOL, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CWaitCursor wait;
    CPageInfo source;
    source.m_strSymbolLibrary = symbol;
    BatchSetPageInfo(*m_pDoc, pages, source, kPageInfoSymbolLibrary, FALSE);
    Refill(pages);
    m_pDoc->ReconnectSymbolsOfPages(pages);
    RepaintPages(*m_pDoc, pages);
    return true;
}

// ---- one typed text ----

std::vector<CString> KvDistinctRecordTexts(CObList* entries, const std::function<CString(const CPageInfo&)>& field)
{
    // Keeps the texts in the order in which they first occur. Trailing blanks are cut before
    // comparing, so "A1 " and "A1" yield one entry, while texts that differ in case or in leading
    // blanks stay separate. Blank fields are left out.
    std::vector<CString> texts;
    if (entries == nullptr)
        return texts;
    for (POSITION pos = entries->GetHeadPosition(); pos != nullptr;) {
        const auto* entry = dynamic_cast<const CRefManager*>(entries->GetNext(pos));
        if (entry == nullptr)
            continue;
        CString text = field(entry->m_PageInfo);
        text.TrimRight(L' ');
        if (!text.IsEmpty() && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    }
    return texts;
}

CCollectiveChangeTextDlg::CCollectiveChangeTextDlg(UINT templateId, int listMode, DWORD helpContext, int comboId,
                                                   int maxLength, CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangePageDlg(templateId, listMode, helpContext, entries, doc, parent), m_nComboId(comboId),
      m_nMaxLength(maxLength)
{
}

void CCollectiveChangeTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CCollectiveChangePageDlg::DoDataExchange(pDX);
    // The combo's id comes from the constructor, so one exchange serves the templates of both
    // derived dialogs.
    DDX_Control(pDX, m_nComboId, m_Value);
}

BOOL CCollectiveChangeTextDlg::OnInitDialog()
{
    CCollectiveChangePageDlg::OnInitDialog();
    SetControlInfo(m_nComboId, kStretch, kFixed, FALSE);
    m_Value.LimitText(m_nMaxLength);
    // Offers the values already present in the records, read through the derived class's FieldOf,
    // so that an existing one can be picked instead of typed.
    for (const CString& text : KvDistinctRecordTexts(m_pEntries, [this](const CPageInfo& info) { return FieldOf(info); }))
        m_Value.AddString(text);
    m_Value.SetWindowText(L"");
    return TRUE;
}

// Fixed sequence of a text change: Question, Store, Mask, RenameReferences, AfterWrite, each
// answered by the derived dialog. An empty value is not refused; it clears the field once the user
// confirms.
bool CCollectiveChangeTextDlg::Apply(const CWordArray& pages)
{
    CString value;
    m_Value.GetWindowText(value);
    // LimitText restrains typing but not a text picked from the list, so the length is cut here as
    // well: with a limit of 20, a picked text of 24 characters loses its last four. This comes
    // before the question, so the user confirms exactly what will be written.
    if (value.GetLength() > m_nMaxLength)
        value = value.Left(m_nMaxLength);
    if (AfxMessageBox(Question(value), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CWaitCursor wait;
    CPageInfo source;
    Store(source, value);
    BatchSetPageInfo(*m_pDoc, pages, source, Mask(), RenameReferences());
    Refill(pages);
    AfterWrite(pages);
    return true;
}

CCollectiveChangeBaseName::CCollectiveChangeBaseName(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangeTextDlg(IDD, 11, kBasicHelpContext, IDC_BASIC_NUMBER, kBasicNumberLength, entries, doc, parent)
{
}

CString CCollectiveChangeBaseName::FieldOf(const CPageInfo& info) const { return info.m_strBasicDrawingNo; }
DWORD CCollectiveChangeBaseName::Mask() const { return kPageInfoBasicNumber; }
void CCollectiveChangeBaseName::Store(CPageInfo& info, const CString& value) const
{
    info.m_strBasicDrawingNo = value;
}

// An empty value gets the wording for a deletion, as there is no number to insert into the other
// text.
CString CCollectiveChangeBaseName::Question(const CString& value)
{
    if (value.IsEmpty()) {
        CString text;
        text.LoadString(IDS_BASIC_DELETED);
        return text;
    }
    return KvFormatText(IDS_BASIC_CHANGED, value);
}

void CCollectiveChangeBaseName::AfterWrite(const CWordArray& pages)
{
    RepaintPages(*m_pDoc, pages);
    SendPageInfosToFrame(*m_pDoc, pages);
}

CCollectiveChangeDevice::CCollectiveChangeDevice(CObList* entries, CLentraxDoc* doc, CWnd* parent)
    : CCollectiveChangeTextDlg(IDD, 3, kDeviceHelpContext, IDC_DEVICE_CODE, kDeviceCodeLength, entries, doc, parent)
{
}

BOOL CCollectiveChangeDevice::OnInitDialog()
{
    CCollectiveChangeTextDlg::OnInitDialog();
    CWinApp* app = AfxGetApp();
    // The check box starts as it was last stored, and is checked when nothing is stored or there
    // is no application object.
    const UINT outer = app != nullptr ? app->GetProfileInt(kDeviceSection, L"OUTERCEP", 1) : 1;
    CheckDlgButton(IDC_OUTER_CONTACTS, outer != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Device codes are typed without the input method.
    ImmAssociateContext(m_Value.GetSafeHwnd(), nullptr);
    // The combo's edit part is a child window with an input context of its own, so detaching the
    // combo alone would still let the input method work in it.
    for (CWnd* child = m_Value.GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow())
        ImmAssociateContext(child->GetSafeHwnd(), nullptr);
    return TRUE;
}

CString CCollectiveChangeDevice::FieldOf(const CPageInfo& info) const { return info.m_strDeviceCode; }
DWORD CCollectiveChangeDevice::Mask() const { return kPageInfoDeviceCode; }
void CCollectiveChangeDevice::Store(CPageInfo& info, const CString& value) const { info.m_strDeviceCode = value; }
// Reads the check box at each call. Question, the write and AfterWrite all come here, so the text
// shown, the change made and the setting stored follow the same box.
BOOL CCollectiveChangeDevice::RenameReferences() { return IsDlgButtonChecked(IDC_OUTER_CONTACTS) == BST_CHECKED; }

CString CCollectiveChangeDevice::Question(const CString& value)
{
    CString text;
    if (value.IsEmpty())
        text.LoadString(IDS_DEVICE_DELETED);
    else
        text = KvFormatText(IDS_DEVICE_CHANGED, value);
    // The second paragraph tells whether the outer contacts will be changed too, in both the
    // deletion and the change case.
    CString note;
    note.LoadString(RenameReferences() ? IDS_OUTER_CHANGED : IDS_OUTER_KEPT);
    return text + L"\n\n" + note;
}

// Updates all views of the document rather than only those of the chosen pages. The check box
// state is stored here, after the write, so answering No to the question leaves the stored setting
// alone.
void CCollectiveChangeDevice::AfterWrite(const CWordArray& pages)
{
    m_pDoc->UpdateAllViews(nullptr);
    SendPageInfosToFrame(*m_pDoc, pages);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kDeviceSection, L"OUTERCEP", RenameReferences() ? 1 : 0);
}

// ---- the commands ----

BOOL KvCanBatchPageRecords(const CLentraxDoc* doc) { return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE; }

// The dialog borrows the document's record list and works on it while open, so the document must
// outlive the modal loop; the writes happen inside, and the dialog's result is not looked at.
void KvOnBatchFormatFile(CLentraxDoc& doc)
{
    CCollectiveChangeFormatDlg dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}

void KvOnBatchSymbolFile(CLentraxDoc& doc)
{
    CCollectiveChangeSymbolDlg dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}

// Adds one condition to the general check: old-family drawings are refused this command.
BOOL KvCanBatchBasicNumber(const CLentraxDoc* doc, BOOL oldFamily)
{
    return KvCanBatchPageRecords(doc) && !oldFamily ? TRUE : FALSE;
}

void KvOnBatchDeviceCode(CLentraxDoc& doc)
{
    CCollectiveChangeDevice dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}

void KvOnBatchBasicNumber(CLentraxDoc& doc)
{
    CCollectiveChangeBaseName dialog(&doc.m_RefManagers, &doc);
    dialog.DoModal();
}
