/*
 * Runs the cable dialogs: two plain ones that only exchange limited fields, and the length list.
 * That list assembles and measures the cables once when it opens, then keeps them in millimetres
 * while the user switches unit or decimals. The CSV export and the table built on OK both take
 * their rows from the list control, so they carry the order and the rounded texts that are on
 * screen. The export folder is kept in the application profile between uses.
 */
#include "devices/CableDialogs.h"

#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "common/LoadText.h"
#include "controls/OriginalFileDialog.h"
#include "files/SideFiles.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "view/ViewClipboard.h"

namespace {

constexpr const wchar_t* kCableSection = L"CABLE";
constexpr const wchar_t* kCableFolderKey = L"EXPDIR";
constexpr int kCableTextLimit = 64;

}  // namespace

void CCableDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    // Each DDV call has to follow the DDX of the same control, because a failed check puts the
    // focus back on the control exchanged last.
    DDV_MaxChars(pDX, m_strName, kCableTextLimit);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDV_MaxChars(pDX, m_strComment, kCableTextLimit);
}

void CFromToDispSetting::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAXIMUM, m_nMaximum);
    DDV_MinMaxUInt(pDX, m_nMaximum, 0, 255);
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxUInt(pDX, m_nRows, 0, 255);
}

// Both combo boxes share one handler, which reads the two of them again whichever one changed.
BEGIN_MESSAGE_MAP(CCableLengthDialog, CDialog)
    ON_CBN_SELCHANGE(CCableLengthDialog::IDC_UNIT, OnUnitOrDecimalsChanged)
    ON_CBN_SELCHANGE(CCableLengthDialog::IDC_DECIMALS, OnUnitOrDecimalsChanged)
    ON_BN_CLICKED(CCableLengthDialog::IDC_EXPORT, OnExport)
END_MESSAGE_MAP()

CCableLengthDialog::CCableLengthDialog(CDataContainer* page, CObList* selection, CObList* riseMarks, CWnd* parent)
    : CDialog(IDD, parent), m_pPage(page), m_pSelection(selection), m_pRiseMarks(riseMarks)
{
}

void CCableLengthDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CCableLengthDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_List to its control; columns can only be
    // added after it.
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_List.AddColumn(KvLoadText(24214), 0, 0, mask, LVCFMT_LEFT, 150);    // "Name"
    m_List.AddColumn(KvLoadText(24829), 1, 1, mask, LVCFMT_LEFT, 150);    // "Comment"
    m_List.AddColumn(KvLoadText(25271), 2, 2, mask, LVCFMT_RIGHT, 75);    // "Length"
    // One entry per column, in column order; the count passed below has to match.
    static const BYTE kTypes[] = {1, 1, 2};
    m_List.SetColumnTypes(kTypes, 3);
    m_List.EnableSort(TRUE);
    if (auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT))) {
        unit->ResetContent();
        // The items stand in the order of the unit codes KvFormatCableLength takes, so the
        // selected index is itself the code: 0 mm, 1 cm, 2 m.
        for (const wchar_t* u : {L"mm", L"cm", L"m"})
            unit->AddString(u);
        unit->SetCurSel(m_nUnit);
    }
    if (auto* decimals = static_cast<CComboBox*>(GetDlgItem(IDC_DECIMALS))) {
        decimals->ResetContent();
        // Item i reads "i", so the selected index is the number of decimals. The upper end of 10
        // matches the clamp in KvFormatCableLength.
        for (int i = 0; i <= 10; ++i) {
            CString n;
            n.Format(L"%d", i);
            decimals->AddString(n);
        }
        decimals->SetCurSel(m_nDecimals);
    }
    m_Cables = KvAssembleCables(m_pPage, m_pSelection, m_pRiseMarks, KvCableScaleFactor(m_pPage));
    FillList();
    return TRUE;
}

void CCableLengthDialog::FillList()
{
    m_List.DeleteAllItems();
    int row = 0;
    for (const auto& cable : m_Cables) {
        m_List.InsertItem(row, cable->m_strName);
        m_List.SetItemText(row, 1, cable->m_strComment);
        m_List.SetItemText(row, 2, KvFormatCableLength(cable->m_dLength, m_nUnit, m_nDecimals));
        // The row keeps a bare pointer to a cable owned by m_Cables, which lets a row find its
        // cable after sorting. Rebuilding m_Cables without refilling the list would leave these
        // pointers dangling.
        m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(cable.get()));
        ++row;
    }
}

void CCableLengthDialog::OnUnitOrDecimalsChanged()
{
    // GetCurSel gives a negative value when nothing is selected; the previous setting then stays
    // in force.
    if (auto* unit = static_cast<CComboBox*>(GetDlgItem(IDC_UNIT)); unit != nullptr && unit->GetCurSel() >= 0)
        m_nUnit = unit->GetCurSel();
    if (auto* decimals = static_cast<CComboBox*>(GetDlgItem(IDC_DECIMALS)); decimals != nullptr && decimals->GetCurSel() >= 0)
        m_nDecimals = decimals->GetCurSel();
    // Every row again, in the list's present (possibly sorted) order.
    for (int row = 0; row < m_List.GetItemCount(); ++row)
        if (auto* cable = reinterpret_cast<CCableObject*>(m_List.GetItemData(row)))
            m_List.SetItemText(row, 2, KvFormatCableLength(cable->m_dLength, m_nUnit, m_nDecimals));
}

// Copies the displayed texts rather than the cables, so a length arrives already converted and
// rounded, without its unit.
std::vector<KvCableRow> CCableLengthDialog::RowsInListOrder() const
{
    std::vector<KvCableRow> rows;
    for (int row = 0; row < m_List.GetItemCount(); ++row)
        rows.push_back({m_List.GetItemText(row, 0), m_List.GetItemText(row, 1), m_List.GetItemText(row, 2)});
    return rows;
}

void CCableLengthDialog::OnExport()
{
    CWinApp* app = AfxGetApp();
    const CString folder = app != nullptr ? app->GetProfileString(kCableSection, kCableFolderKey, L"") : CString();
    COriginalFileDialog dialog(FALSE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT,
                               L"CSV|*.csv|*.*|*.*||", this);
    // The dialog structure holds only a pointer to the text, so folder has to live until DoModal
    // returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // Stored before the file is written, so the folder is remembered even when writing fails.
    if (app != nullptr)
        app->WriteProfileString(kCableSection, kCableFolderKey, dialog.GetFolderPath());
    CString text;
    for (const KvCableRow& row : RowsInListOrder())
        text += KvCableCsvLine(row.name, row.comment, row.length);
    if (!WriteSideTextFile(path, text)) {
        // Read first of all, since a later system call could overwrite the error code that the
        // message is made from.
        const LONG error = static_cast<LONG>(GetLastError());
        CFileException failure(CFileException::OsErrorToException(error), error, path);
        wchar_t message[512] = {};
        failure.GetErrorMessage(message, 512);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CCableLengthDialog::OnOK()
{
    // The table goes to the paste buffer; the view starts the paste tool.
    CPDFuncManager::Cancel();
    KvViewClipboard& clip = TheViewClipboard();
    // KvBuildCableTable appends to the list it is given, so earlier contents have to go first.
    KvEmptyViewClipboard();
    clip.sourceOldVersion = 1;  // made here: the paste asks nothing about older data
    KvBuildCableTable(RowsInListOrder(), clip.list);
    CDialog::OnOK();
}
