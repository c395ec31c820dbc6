#include "exchange/ChangeCoilNameDialog.h"

#include "circuit/CrossReferenceModel.h"
#include "common/AppShell.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "document/ChangeName.h"
#include "document/CoilRef.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "exchange/BatchCoilNames.h"
#include "exchange/BatchSymbolNumbers.h"
#include "files/DrawingScans.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT kCoilKindBitmap = 130;
// The frame shows a page with a hit marked (page, CTextSearch*).
constexpr UINT kShowPageReference = 33390;
constexpr UINT IDS_COIL_CANCEL_PRESENT = 27983;
constexpr UINT IDS_COIL_NOT_FOUND = 27984;
constexpr UINT IDS_COIL_OVERLAP = 27985;
constexpr UINT IDS_COIL_ASK_RUN = 27986;
constexpr UINT IDS_COIL_NO_TARGET = 27987;
constexpr UINT IDS_COIL_LOG_NAME = 27988;
constexpr UINT IDS_COIL_COLUMN_FIRST = 27989;   // six column captions in order
constexpr UINT IDS_COIL_LOG_FILTER = 27995;
constexpr DWORD kCoilHelpContext = 65981;
constexpr UINT kClearUndoHistories = 33735;
constexpr UINT kFrameActiveView = 32982;
constexpr UINT kViewRenameCoils = 33396;
constexpr int kNameLimit = 32;
constexpr int kSearchLimit = 20;
const wchar_t* const kSection = L"CNC";
const wchar_t* const kLogKey = L"LOGFILE";

int CoilScaled(int width)
{
    return static_cast<int>(width * KvAppShell().GetScreenScale());
}

}  // namespace

BOOL KvIsCoilListCode(const CString& code)
{
    return !code.IsEmpty() && CString(L"*CS,*CN,*CZ,*ds,*cs").Find(code) >= 0 ? TRUE : FALSE;
}

BOOL KvCoilNameMatches(const CString& nameKey, const CString& searchText)
{
    if (searchText.IsEmpty())
        return TRUE;
    CString key = nameKey;
    CString search = searchText;
    key.MakeUpper();
    search.MakeUpper();
    return key.GetLength() >= search.GetLength() && key.Left(search.GetLength()) == search ? TRUE : FALSE;
}

CString KvCoilComparisonForm(const CString& name, wchar_t delimiter, BOOL hideDelimiter)
{
    CStringEx form(name);
    form.RemoveLfMark();
    if (hideDelimiter && delimiter != 0) {
        const wchar_t text[2] = {delimiter, 0};
        form.RemoveFirstFindCharactor(text);
    }
    return CString(form);
}

CString KvFindCoilOverlaps(const std::vector<KvCoilRenameRow>& rows, const CObList& refManagers, wchar_t delimiter,
                           BOOL hideDelimiter)
{
    CString overlap;
    const auto add = [&overlap](const KvCoilRenameRow& row) {
        if (!overlap.IsEmpty())
            overlap += L",";
        overlap += row.deviceCode + row.newName;
    };
    std::vector<CString> forms;
    for (const KvCoilRenameRow& row : rows)
        forms.push_back(KvCoilComparisonForm(row.newName, delimiter, hideDelimiter));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].deviceCode == rows[j].deviceCode && forms[i] == forms[j])
                add(rows[i]);
    if (!overlap.IsEmpty())
        return overlap;
    for (size_t i = 0; i < rows.size(); ++i)
        for (POSITION pos = refManagers.GetHeadPosition(); pos != nullptr;) {
            const auto* manager = static_cast<const CRefManager*>(refManagers.GetNext(pos));
            if (manager->m_PageInfo.m_strDeviceCode != rows[i].deviceCode)
                continue;
            for (POSITION at = manager->m_RefList.GetHeadPosition(); at != nullptr;) {
                auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(at));
                if (!KvIsCoilListCode(ref->Code))
                    continue;
                const bool renamed = std::any_of(rows.begin(), rows.end(),
                                                 [ref](const KvCoilRenameRow& r) { return r.reference == ref; });
                if (!renamed && CString(ref->Name) == forms[i])
                    add(rows[i]);
            }
        }
    return overlap;
}

BEGIN_MESSAGE_MAP(CChangeCoilNameDialog, CDialog)
    ON_BN_CLICKED(CChangeCoilNameDialog::IDC_SEARCH, OnSearch)
    ON_BN_CLICKED(CChangeCoilNameDialog::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CChangeCoilNameDialog::IDC_LOG_BROWSE, OnLogBrowse)
    ON_BN_CLICKED(CChangeCoilNameDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_DBLCLK, CChangeCoilNameDialog::IDC_COIL_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

int KvCoilRowImage(int pageKind)
{
    static constexpr int kImages[] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    return pageKind >= 0 && pageKind < 10 ? kImages[pageKind] : 3;
}

CChangeCoilNameDialog::CChangeCoilNameDialog(CLentraxDoc& doc, CWnd* pParent)
    : CDialog(IDD_CHANGE_COIL_NAME, pParent), m_Doc(doc)
{
}

CChangeCoilNameDialog::~CChangeCoilNameDialog()
{
    DeleteRecords();
}

void CChangeCoilNameDialog::DeleteRecords()
{
    while (!m_Records.IsEmpty())
        delete static_cast<CChangeName*>(m_Records.RemoveHead());
    m_Coils.clear();
}

void CChangeCoilNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COIL_LIST, m_List);
    DDX_Text(pDX, IDC_SEARCH_TEXT, m_strSearch);
    DDV_MaxChars(pDX, m_strSearch, kSearchLimit);
    DDX_Text(pDX, IDC_LOG_PATH, m_strLogPath);
}

BOOL CChangeCoilNameDialog::OnInitDialog()
{
    CWinApp* app = AfxGetApp();
    m_strLogPath = app != nullptr ? app->GetProfileString(kSection, kLogKey, L"") : CString();
    if (m_strLogPath.IsEmpty())
        m_strLogPath = KvAppShell().GetProgramFolder() + L"\\" + KvLoadText(IDS_COIL_LOG_NAME);
    CDialog::OnInitDialog();
    const bool japanese = KvAppShell().GetResourceLanguage() == 1;
    const int widths[] = {50, japanese ? 50 : 80, japanese ? 40 : 60, 125, 95, 95};
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    for (int col = 0; col < 6; ++col)
        m_List.AddColumn(KvLoadText(IDS_COIL_COLUMN_FIRST + col), col, col, mask, LVCFMT_LEFT,
                         CoilScaled(widths[col]));
    static const BYTE kTypes[] = {2, 1, 1, 1, 1, 1};
    m_List.SetColumnTypes(kTypes, 6);
    m_List.EnableSort(TRUE);
    m_List.SetHighlightType(2);
    if (m_Images.Create(kCoilKindBitmap, 16, 64, RGB(0, 255, 0)))
        m_List.SetImageList(&m_Images, LVSIL_SMALL);
    m_List.EditColLimitText(kColNew, kNameLimit);
    m_List.SetEndEditMessageID(kEndEdit);
    SendDlgItemMessage(IDC_SEARCH_TEXT, EM_LIMITTEXT, kSearchLimit, 0);
    KvEnableDlgItem(this, IDC_EXECUTE, FALSE);
    return TRUE;
}

BOOL CChangeCoilNameDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kEndEdit && lParam == 0) {
        UpdateExecute();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// A rename collects its pages again and frees the entries listed: a row
// keeps its entry's serial and finds nothing once the entry is gone.
CReference* CChangeCoilNameDialog::RowReference(int row) const
{
    return CCrossReferenceModel(m_Doc).FindReference(static_cast<unsigned long long>(m_List.GetItemData(row)));
}

std::vector<KvCoilRenameRow> CChangeCoilNameDialog::RequestedRows() const
{
    std::vector<KvCoilRenameRow> rows;
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        const CString name = m_List.GetItemText(row, kColNew);
        if (name.IsEmpty())
            continue;
        KvCoilRenameRow r;
        r.page = static_cast<int>(wcstol(m_List.GetItemText(row, kColPage).GetString(), nullptr, 10));
        r.newName = name;
        r.deviceCode = m_List.GetItemText(row, kColDevice);
        r.reference = RowReference(row);
        rows.push_back(r);
    }
    return rows;
}

void CChangeCoilNameDialog::UpdateExecute()
{
    KvEnableDlgItem(this, IDC_EXECUTE, RequestedRows().empty() ? FALSE : TRUE);
}

void CChangeCoilNameDialog::OnSearch()
{
    m_List.EndEdit();
    if (!RequestedRows().empty() && AfxMessageBox(IDS_COIL_CANCEL_PRESENT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!UpdateData(TRUE))
        return;
    KvEnableDlgItem(this, IDC_EXECUTE, FALSE);
    m_List.DeleteAllItems();
    for (POSITION pos = m_Doc.m_RefManagers.GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CRefManager*>(m_Doc.m_RefManagers.GetNext(pos));
        for (POSITION at = manager->m_RefList.GetHeadPosition(); at != nullptr;) {
            auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(at));
            if (!KvIsCoilListCode(ref->Code) || !KvCoilNameMatches(ref->Name, m_strSearch))
                continue;
            CString page;
            page.Format(L"%d", static_cast<int>(manager->m_nPage));
            const int row = m_List.AddItem(m_List.GetItemCount(), 0, page,
                                           KvCoilRowImage(manager->m_PageInfo.pageKind));
            if (row < 0)
                continue;
            m_List.SetItemText(row, kColDevice, manager->m_PageInfo.m_strDeviceCode);
            m_List.SetItemText(row, kColAttribute, ref->Code);
            m_List.SetItemText(row, kColComment, ref->MainComment);
            m_List.SetItemText(row, kColPresent, ref->DisplayName);
            m_List.SetItemData(row, static_cast<DWORD_PTR>(ref->GetSerial()));
        }
    }
    if (m_List.GetItemCount() == 0)
        AfxMessageBox(IDS_COIL_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
}

void CChangeCoilNameDialog::OnExecute()
{
    m_List.EndEdit();
    UpdateData(TRUE);
    const std::vector<KvCoilRenameRow> rows = RequestedRows();
    if (rows.empty())
        return;
    DeleteRecords();
    for (const KvCoilRenameRow& row : rows) {
        auto* record = new CChangeName;
        record->m_nNumber = row.page;
        record->m_strNewName = row.newName;
        record->m_strDevicePrefix = row.deviceCode;
        m_Coils.push_back(std::make_unique<CCoilRef>(row.reference != nullptr ? CString(row.reference->Name) : CString(),
                                                     nullptr, row.reference));
        record->m_pCoil = m_Coils.back().get();
        m_Records.AddTail(record);
    }
    const wchar_t delimiter = static_cast<wchar_t>(m_Doc.m_ZbnHeader.deviceSeparator);
    const BOOL hide = m_Doc.m_ZbnHeader.hidePunctuation != 0 ? TRUE : FALSE;
    const CString overlap = KvFindCoilOverlaps(rows, m_Doc.m_RefManagers, delimiter, hide);
    if (!overlap.IsEmpty()) {
        AfxMessageBox(KvLoadText(IDS_COIL_OVERLAP) + L"\n\n" + overlap, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(IDS_COIL_ASK_RUN, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int count = 0;
    {
        CWaitCursor wait;
        // The pages are rewritten on disk: their undo steps would undo into
        // texts the file no longer has.
        CWnd* frame = AfxGetMainWnd();
        if (frame != nullptr)
            frame->SendMessage(WM_COMMAND, kClearUndoHistories, 0);
        // The rename runs through the active view of this drawing, which
        // hands it to the document's service.
        auto* view = frame != nullptr ? reinterpret_cast<CView*>(frame->SendMessage(kFrameActiveView, 0, 0)) : nullptr;
        if (view != nullptr && view->GetDocument() == static_cast<CDocument*>(&m_Doc)) {
            count = static_cast<int>(view->SendMessage(kViewRenameCoils, reinterpret_cast<WPARAM>(&m_Records),
                                                       reinterpret_cast<LPARAM>(m_strLogPath.GetString())));
        } else {
            KvCoilRenameRun run;
            count = KvRenameCoils(m_Doc, &m_Records, m_strLogPath, run);
        }
    }
    m_nLastCount = count;
    if (count <= 0) {
        AfxMessageBox(IDS_COIL_NO_TARGET, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CCccResultDialog result(this);
    result.m_strCount.Format(L"%d", count);
    result.m_strLogPath = m_strLogPath;
    result.DoModal();
    // The rows' references were made again by the run.
    m_List.DeleteAllItems();
    DeleteRecords();
    UpdateExecute();
}

void CChangeCoilNameDialog::OnLogBrowse()
{
    UpdateData(TRUE);
    COriginalFileDialog dialog(FALSE, nullptr, nullptr, OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                               KvLoadText(IDS_COIL_LOG_FILTER), this);
    const CString folder = m_strLogPath.Left(std::max(m_strLogPath.ReverseFind(L'\\'), 0));
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    m_strLogPath = dialog.GetPathName();
    UpdateData(FALSE);
}

void CChangeCoilNameDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kCoilHelpContext);
}

void CChangeCoilNameDialog::OnDestroy()
{
    m_List.EndEdit();
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSection, kLogKey, m_strLogPath);
    DeleteRecords();
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(CCccResultDialog, CDialog)
    ON_BN_CLICKED(CCccResultDialog::IDC_OPEN_LOG, OnOpenLog)
END_MESSAGE_MAP()

CCccResultDialog::CCccResultDialog(CWnd* pParent) : CDialog(IDD_CCC_RESULT, pParent) {}

BOOL CCccResultDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_COUNT, m_strCount);
    return TRUE;
}

void CCccResultDialog::OnOpenLog()
{
    CWaitCursor wait;
    KvOpenExchangeLog(m_strLogPath);
}

void CChangeCoilNameDialog::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    if (result != nullptr)
        *result = 0;
    const int row = m_List.GetSelectedItem();
    if (row < 0)
        return;
    const CReference* ref = RowReference(row);
    CWnd* frame = AfxGetMainWnd();
    if (ref == nullptr || frame == nullptr)
        return;
    // The frame's active view shows the page and marks the coil.
    const int page = static_cast<int>(wcstol(m_List.GetItemText(row, kColPage).GetString(), nullptr, 10));
    frame->SendMessage(kShowPageReference, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(ref));
}
