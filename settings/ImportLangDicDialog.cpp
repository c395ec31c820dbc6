/*
 * Maps the columns of a text file to comment types before an import. OnInitDialog loads the stored
 * choices, ReadSample parses the first lines into m_sampleRows, and FillRowOrder and FillSample
 * show them in two lists. m_nColTypes, one type per file column, links the lists: a change in the
 * row list comes back through OnTypeChanged, which rebuilds the sample. ReadSample depends on
 * m_nSkipRows, and both fill methods on the sample and the types, so these must be set first. OnOK
 * stores the choices and closes; no dictionary is touched here.
 */
#include "settings/ImportLangDicDialog.h"

#include "common/DelimitedText.h"
#include "common/SystemHelpers.h"
#include "platform/afx/WinApp.h"
#include "platform/core/StringList.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDD_IMPORT_LANGDIC = 138;
constexpr int IDC_ROW_ORDER = 1027;
constexpr int IDC_SAMPLE = 1012;
constexpr int IDC_SAMPLE_CAPTION = 1023;
constexpr int IDC_SKIP_ROWS = 1025;
constexpr int IDC_ADD = 1016;
constexpr int IDC_DEFAULT = 1789;
constexpr UINT IDS_ASK_DEFAULT = 25096;
constexpr UINT IDS_ASK_ADD = 25186;
constexpr UINT IDS_ASK_REPLACE = 25187;
constexpr UINT IDS_COLUMN_ROW = 25188;
constexpr UINT IDS_COLUMN_TYPE = 25189;
constexpr UINT IDS_COLUMN_CONTENTS = 25190;
constexpr UINT IDS_SAMPLE_CAPTION = 25191;
constexpr const wchar_t* kSection = L"IMPORT_LANGDIC";
// The starting layout: first file column main comment, second sub comment, the rest unused.
// OnInitDialog falls back on it for each missing key, and OnDefault restores it whole.
constexpr int kDefaultTypes[CImportLangDicDialog::kMaxColumns] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
}  // namespace

BEGIN_MESSAGE_MAP(CImportLangDicDialog, CDialog)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_SKIP_ROWS, OnSkipRowsChange)
    ON_BN_CLICKED(IDC_DEFAULT, OnDefault)
    ON_COMMAND(CImportDicList::kTypeCommand, OnTypeChanged)
END_MESSAGE_MAP()

CImportLangDicDialog::CImportLangDicDialog(CWnd* parent) : CDialog(IDD_IMPORT_LANGDIC, parent) {}

// The dialog's own profile comes first, then the application's, then the given default. A caller
// with its own profile must set m_pProfile before the dialog opens, since OnInitDialog already
// reads from it.
int CImportLangDicDialog::ReadInt(const wchar_t* key, int defaultValue) const
{
    if (m_pProfile != nullptr)
        return static_cast<int>(m_pProfile->GetProfileInt(kSection, key, defaultValue));
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kSection, key, defaultValue)) : defaultValue;
}

void CImportLangDicDialog::WriteInt(const wchar_t* key, int value) const
{
    if (m_pProfile != nullptr) {
        m_pProfile->WriteProfileInt(kSection, key, value);
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSection, key, value);
}

void CImportLangDicDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROW_ORDER, m_listRowOrder);
    DDX_Control(pDX, IDC_SAMPLE, m_listSample);
    DDX_Text(pDX, IDC_SAMPLE_CAPTION, m_strSampleCaption);
    // The entries are the numbers 0 to 5 in order, so the selected index is itself the number of
    // lines to skip.
    DDX_CBIndex(pDX, IDC_SKIP_ROWS, m_nSkipRows);
    DDX_Check(pDX, IDC_ADD, m_bAdd);
}

BOOL CImportLangDicDialog::OnInitDialog()
{
    // The base call runs the data exchange that attaches the two list members to their controls,
    // so columns and rows can be added only after it.
    CDialog::OnInitDialog();
    if (auto* skip = static_cast<CComboBox*>(GetDlgItem(IDC_SKIP_ROWS)); skip != nullptr && skip->GetCount() == 0) {
        for (const wchar_t* item : {L"0", L"1", L"2", L"3", L"4", L"5"})
            skip->AddString(item);
    }
    CImportDicList::LoadTypeNames();
    m_listSample.SetHighlightType(1);
    m_nSkipRows = ReadInt(L"SKIPROWS", 1);
    ReadSample();
    m_listRowOrder.SetHighlightType(1);
    const UINT titles[3] = {IDS_COLUMN_ROW, IDS_COLUMN_TYPE, IDS_COLUMN_CONTENTS};
    const int widths[3] = {28, 80, 148};
    for (int col = 0; col < 3; ++col) {
        CString title;
        title.LoadString(titles[col]);
        m_listRowOrder.AddColumn(title, col, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                                 widths[col]);
    }
    for (int i = 0; i < kMaxColumns; ++i) {
        CString key;
        key.Format(L"COLTYPE%d", i);
        m_nColTypes[i] = ReadInt(key, kDefaultTypes[i]);
    }
    FillRowOrder();
    FillSample();
    // The exchange is needed a second time: during the base call the stored number of lines was
    // not yet read and the combo box could still be empty.
    UpdateData(FALSE);
    return TRUE;
}

void CImportLangDicDialog::EmptySample()
{
    for (CStringArray& row : m_sampleRows)
        row.RemoveAll();
    m_nSampleRows = 0;
}

void CImportLangDicDialog::ReadSample()
{
    EmptySample();
    const bool tabs = IsTabSeparatedFile(m_strFilePath) != 0;
    CStringList lines;
    if (!ReadTextFileLines(m_strFilePath, lines))
        return;
    int skipped = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr && m_nSampleRows < kMaxSampleRows;) {
        const CString& line = lines.GetNext(pos);
        if (skipped < m_nSkipRows) {
            ++skipped;
            continue;
        }
        CStringList fields;
        if (tabs)
            SplitTabString(line, fields);
        else
            SplitCsvLine(line, fields);
        CStringArray& row = m_sampleRows[m_nSampleRows++];
        for (POSITION f = fields.GetHeadPosition(); f != nullptr;)
            row.Add(fields.GetNext(f));
    }
}

void CImportLangDicDialog::FillRowOrder()
{
    m_listRowOrder.CloseEditor();
    m_listRowOrder.DeleteAllItems();
    // The first sample line decides the number of rows, held between 2 and kMaxColumns: 1 field
    // gives 2 rows, 5 give 5, 14 give 10. Without a sample there are 2 rows with empty contents.
    int rows = m_nSampleRows > 0 ? static_cast<int>(m_sampleRows[0].GetSize()) : 2;
    rows = rows < 2 ? 2 : (rows > kMaxColumns ? kMaxColumns : rows);
    for (int i = 0; i < rows; ++i) {
        CString number;
        number.Format(L"%d", i + 1);
        m_listRowOrder.AddItem(i, 0, number);
        m_listRowOrder.AddItem(i, 1, CImportDicList::GetTypeName(m_nColTypes[i]));
        const CString contents =
            m_nSampleRows > 0 && i < m_sampleRows[0].GetSize() ? m_sampleRows[0][i] : CString();
        m_listRowOrder.AddItem(i, 2, contents);
        // OnTypeChanged reads the type back from the item data; the name in column 1 is for
        // display.
        m_listRowOrder.SetItemData(i, static_cast<DWORD_PTR>(m_nColTypes[i]));
    }
}

// File columns of type 0 are left out, so the list counts its own columns: with types 1, 0, 2 the
// fields 0 and 2 land in cells 0 and 1. Titles and rows must skip by the same test, or texts would
// end up under the wrong title.
void CImportLangDicDialog::FillSample()
{
    m_listSample.DeleteAllItems();
    while (m_listSample.DeleteColumn(0)) {
    }
    int column = 0;
    for (int i = 0; i < kMaxColumns; ++i)
        if (m_nColTypes[i] != 0)
            m_listSample.AddColumn(CImportDicList::GetTypeName(m_nColTypes[i]), column++, -1,
                                   LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, 300);
    for (int r = 0; r < m_nSampleRows; ++r) {
        const CStringArray& fields = m_sampleRows[r];
        int cell = 0;
        for (int i = 0; i < fields.GetSize() && i < kMaxColumns; ++i)
            if (m_nColTypes[i] != 0)
                m_listSample.AddItem(r, cell++, fields[i]);
    }
    m_strSampleCaption.Format(IDS_SAMPLE_CAPTION, m_nSampleRows);
    if (CWnd* caption = GetDlgItem(IDC_SAMPLE_CAPTION))
        caption->SetWindowText(m_strSampleCaption);
}

void CImportLangDicDialog::OnSkipRowsChange()
{
    UpdateData(TRUE);
    ReadSample();
    FillSample();
}

void CImportLangDicDialog::OnDefault()
{
    if (AfxMessageBox(IDS_ASK_DEFAULT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_nSkipRows = 0;
    for (int i = 0; i < kMaxColumns; ++i)
        m_nColTypes[i] = kDefaultTypes[i];
    UpdateData(FALSE);
    ReadSample();
    FillRowOrder();
    FillSample();
}

void CImportLangDicDialog::OnTypeChanged()
{
    // Cleared first because the list may show fewer than kMaxColumns rows; a file column without a
    // row ends up unused instead of keeping an old type.
    for (int& type : m_nColTypes)
        type = 0;
    for (int row = 0; row < m_listRowOrder.GetItemCount() && row < kMaxColumns; ++row)
        m_nColTypes[row] = static_cast<int>(m_listRowOrder.GetItemData(row));
    FillSample();
}

void CImportLangDicDialog::OnOK()
{
    // Brings m_bAdd up to date, which picks the question asked next.
    if (!UpdateData(TRUE))
        return;
    if (AfxMessageBox(m_bAdd ? IDS_ASK_ADD : IDS_ASK_REPLACE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    WriteInt(L"SKIPROWS", m_nSkipRows);
    for (int i = 0; i < kMaxColumns; ++i) {
        CString key;
        key.Format(L"COLTYPE%d", i);
        WriteInt(key, m_nColTypes[i]);
    }
    EndDialog(IDOK);
}

void CImportLangDicDialog::OnDestroy()
{
    m_listRowOrder.CloseEditor();
    EmptySample();
    CDialog::OnDestroy();
}
