/*
 * Lets the user pick a comma-separated file and the page-record columns to move between it and a
 * drawing, then hands the choice to CPageOrderFiles. Both dialogs share a base that loads the
 * column switches from the profile, keeps the page number column on and stores the switches again
 * on OK. On import, the OK handler reads the whole file, decodes the bytes, parses the lines into
 * records sorted by page and asks for consent; until then m_File stays empty. The two command
 * functions call CPageOrderFiles only after their dialog has closed with OK.
 */
#include "exchange/PageInfoDialogs.h"

#include "common/AppShell.h"
#include "common/DelimitedText.h"
#include "common/FileKind.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "files/FrameFileHost.h"
#include "files/PageOrderFiles.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT IDS_SPECIFY_FILE_NAME = 24559;
constexpr UINT IDS_CSV_FILTER = 24734;
constexpr UINT IDS_SELECT_BUTTON = 24432;
constexpr UINT IDS_SELECT_FILE = 24433;
constexpr UINT IDS_ITEM_FIXED = 25496;
constexpr UINT IDS_INCOMPLETE_LINES = 25497;
constexpr UINT IDS_NO_IMPORT_DATA = 25498;
constexpr UINT IDS_IMPORT_ASK = 25499;
constexpr UINT IDS_DEVICE_CODE_NOTE = 25579;
constexpr UINT IDS_ITEM_COUNT_DIFFERS = 25580;
constexpr UINT IDS_PAGEINFO_DAMAGED = 30860;

// Both dialogs use this section, so the columns and folder last used for an export are also
// offered for the next import, and the other way round.
const wchar_t* const kPageInfoSection = L"IMPORTEXPORT_PAGEINFO";
const wchar_t* const kPageInfoFolderKey = L"DIR";
// Keys of the nine page-record columns with their defaults; the page
// number has no key and is always on.
struct PageInfoItemKey {
    const wchar_t* key;
    int fallback;
};
// Entry i - 1 belongs to item i of m_nItems and kItemControls, so the three orders must change
// together. With no stored values, DEVICE is off and the other eight are on.
const PageInfoItemKey kPageInfoItemKeys[kPageInfoItemCount - 1] = {
    {L"DEVICE", 0},    {L"PAGE_NAME", 1}, {L"CREATER", 1},   {L"MODIFIER", 1},  {L"REMARKS_1", 1},
    {L"REMARKS_2", 1}, {L"REMARKS_3", 1}, {L"REMARKS_4", 1}, {L"REMARKS_5", 1},
};

}  // namespace

// Text after the digits is ignored, so "12abc" gives 12. "-3" gives -3 and a field without digits
// gives 0; the parser's page range turns both away, so no separate error result is needed.
int KvPageInfoLineNumber(const CString& field)
{
    int i = 0;
    const int n = field.GetLength();
    while (i < n && (field[i] == L' ' || field[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < n && (field[i] == L'+' || field[i] == L'-'))
        negative = field[i++] == L'-';
    long long value = 0;
    while (i < n && field[i] >= L'0' && field[i] <= L'9') {
        value = value * 10 + (field[i++] - L'0');
        if (value > 1000000)  // out of range already; stop before any overflow
            break;
    }
    return static_cast<int>(negative ? -value : value);
}

void KvParsePageInfoText(const CString& text, KvPageInfoFile& file)
{
    file = KvPageInfoFile();
    const int length = text.GetLength();
    int start = 0;
    while (start < length) {
        int end = text.Find(L'\n', start);
        // The last line may lack a line feed and then runs to the end of the text. A closing line
        // feed adds no empty line, because start then equals length.
        if (end < 0)
            end = length;
        CString line = text.Mid(start, end - start);
        start = end + 1;
        if (!line.IsEmpty() && line[line.GetLength() - 1] == L'\r')
            line.Truncate(line.GetLength() - 1);
        CStringList list;
        SplitCsvLine(line, list);
        KvPageInfoLine record;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            record.fields.push_back(list.GetNext(pos));
        record.page = record.fields.empty() ? 0 : KvPageInfoLineNumber(record.fields.front());
        // Blank lines and column headings without a leading number give page 0. They are dropped
        // and mark the file incomplete, which changes the question asked before the import.
        if (record.page < 1 || record.page > 9999) {
            file.incomplete = true;
            continue;
        }
        file.maxFields = std::max(file.maxFields, record.fields.size());
        // Before the first greater page; a repeated page goes before the
        // earlier line, so the frame writes the earlier line last.
        auto at = file.records.begin();
        // Lines for pages 5, 2, 5 end up as 2, 5, 5, with the third line ahead of the first.
        while (at != file.records.end() && at->page < record.page)
            ++at;
        if (at != file.records.end() && at->page == record.page)
            file.incomplete = true;
        // The record is moved away here, so its page and field count must be read before this
        // line.
        file.records.insert(at, std::move(record));
    }
}

BOOL KvDecodePageInfoBytes(const std::string& bytes, CString& text)
{
    text.Empty();
    if (HasUtf16LeMark(bytes)) {
        // The mark itself takes two bytes, so an odd total means that the last character is cut in
        // half.
        if (bytes.size() % 2 != 0)
            return FALSE;
        const std::wstring wide = Utf16LeToWide(std::string_view(bytes).substr(2));
        if (wide.find(L'\0') != std::wstring::npos)
            return FALSE;
        text = CString(wide.c_str(), static_cast<int>(wide.size()));
        return TRUE;
    }
    if (bytes.find('\0') != std::string::npos)
        return FALSE;
    // Text without the mark is taken as code page 932, so a UTF-16 file must carry its mark to be
    // read as such.
    const std::wstring wide = Cp932ToWide(bytes);
    text = CString(wide.c_str(), static_cast<int>(wide.size()));
    return TRUE;
}

// ---- the dialogs ----

const int CPageInfoDialogBase::kItemControls[kPageInfoItemCount] = {2316, 2301, 1020, 1002, 2318,
                                                                    2319, 2320, 2321, 2322, 2323};

BEGIN_MESSAGE_MAP(CPageInfoDialogBase, CDialog)
    ON_BN_CLICKED(CPageInfoDialogBase::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CPageInfoDialogBase::IDC_PAGE_NUMBER, OnPageNumber)
END_MESSAGE_MAP()

CPageInfoDialogBase::CPageInfoDialogBase(UINT templateId, BOOL import, CWnd* parent)
    : CDialog(templateId, parent), m_bImport(import)
{
}

// Item i sets bit i - 1; the page number has no bit because it is always on. With the default
// switches items 2 to 9 are on, which gives 0x1FE.
UINT CPageInfoDialogBase::CheckedFields() const
{
    UINT fields = 0;
    for (int i = 1; i < kPageInfoItemCount; ++i)
        if (m_nItems[i] != 0)
            fields |= 1u << (i - 1);
    return fields;
}

// Leaves out the page number, so the import adds 1 before it compares this with a line's field
// count.
int CPageInfoDialogBase::CheckedCount() const
{
    int count = 0;
    for (int i = 1; i < kPageInfoItemCount; ++i)
        count += m_nItems[i] != 0 ? 1 : 0;
    return count;
}

void CPageInfoDialogBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATH, m_strPath);
    for (int i = 0; i < kPageInfoItemCount; ++i)
        DDX_Check(pDX, kItemControls[i], m_nItems[i]);
}

// The switches are filled before CDialog::OnInitDialog, because that call copies the members to
// the controls through DoDataExchange. Filled later, they would not show.
BOOL CPageInfoDialogBase::OnInitDialog()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    m_nItems[0] = 1;
    for (int i = 1; i < kPageInfoItemCount; ++i)
        m_nItems[i] = profile.GetProfileInt(kPageInfoSection, kPageInfoItemKeys[i - 1].key, kPageInfoItemKeys[i - 1].fallback) != 0 ? 1 : 0;
    CDialog::OnInitDialog();
    return TRUE;
}

// The path is checked before anything is stored, so OK without a file leaves the profile as it
// was. On import the switches are stored even when the file is then refused or the user answers
// No.
BOOL CPageInfoDialogBase::TakeChoices()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_strPath.IsEmpty()) {
        AfxMessageBox(IDS_SPECIFY_FILE_NAME, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_nItems[0] = 1;
    CAppProfile& profile = KvAppShell().GetProfile();
    for (int i = 1; i < kPageInfoItemCount; ++i)
        profile.WriteProfileInt(kPageInfoSection, kPageInfoItemKeys[i - 1].key, m_nItems[i]);
    return TRUE;
}

void CPageInfoDialogBase::OnBrowse()
{
    UpdateData(TRUE);
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kPageInfoSection, kPageInfoFolderKey, L"");
    const CString filter = KvLoadText(IDS_CSV_FILTER);
    const CString title = KvLoadText(IDS_SELECT_FILE);
    const DWORD flags = m_bImport ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT
                                  : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    COriginalFileDialog dialog(m_bImport, L"CSV", L"", flags, filter, this);
    dialog.m_strCaption = KvLoadText(IDS_SELECT_BUTTON);
    // The structure holds plain pointers, so folder and title must stay alive as locals until
    // DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    m_strPath = dialog.GetPathName();
    SetDlgItemText(IDC_PATH, m_strPath);
    profile.WriteProfileString(kPageInfoSection, kPageInfoFolderKey, GetFolderOfPath(m_strPath));
    KvEnableDlgItem(this, IDOK, TRUE);
}

void CPageInfoDialogBase::OnPageNumber()
{
    // The page number is the key of every line: it cannot be left out.
    m_nItems[0] = 1;
    CheckDlgButton(IDC_PAGE_NUMBER, BST_CHECKED);
    AfxMessageBox(IDS_ITEM_FIXED, MB_OK | MB_ICONINFORMATION);
}

CExportPageInfoDialog::CExportPageInfoDialog(CWnd* parent) : CPageInfoDialogBase(IDD_EXPORT_PAGEINFO, FALSE, parent) {}

// TakeChoices has already read the controls, so EndDialog is enough here; when it fails the dialog
// stays open.
void CExportPageInfoDialog::OnOK()
{
    if (TakeChoices())
        EndDialog(IDOK);
}

// Messages not handled here go on to the base map, which supplies the browse button and the fixed
// page number box.
BEGIN_MESSAGE_MAP(CImportPageInfoDialog, CPageInfoDialogBase)
    ON_BN_CLICKED(CPageInfoDialogBase::IDC_DEVICE_CODE, OnDeviceCode)
END_MESSAGE_MAP()

CImportPageInfoDialog::CImportPageInfoDialog(CWnd* parent) : CPageInfoDialogBase(IDD_IMPORT_PAGEINFO, TRUE, parent) {}

void CImportPageInfoDialog::OnDeviceCode()
{
    if (IsDlgButtonChecked(IDC_DEVICE_CODE) == BST_CHECKED)
        AfxMessageBox(IDS_DEVICE_CODE_NOTE, MB_OK | MB_ICONINFORMATION);
}

// Each early return leaves the dialog open, so another file or other columns can be chosen. m_File
// is cleared first and filled only after the final Yes, so it holds no lines from a refused
// attempt.
void CImportPageInfoDialog::OnOK()
{
    m_File = KvPageInfoFile();
    if (!TakeChoices())
        return;

    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(m_strPath), bytes)) {
        CFileException error(CFileException::fileNotFound, static_cast<LONG>(GetLastError()), m_strPath);
        ReportFileError(error);
        return;
    }
    CString text;
    if (!KvDecodePageInfoBytes(bytes, text)) {
        CString message;
        message.Format(KvLoadText(IDS_PAGEINFO_DAMAGED), m_strPath.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    KvPageInfoFile file;
    KvParsePageInfoText(text, file);
    if (file.records.empty()) {
        AfxMessageBox(IDS_NO_IMPORT_DATA, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The widest accepted line is compared with the page number plus the switched-on columns: with
    // eight columns on, 9 fields are expected. Shorter lines beside one of the right width raise
    // no question.
    if (file.maxFields != static_cast<size_t>(1 + CheckedCount()) &&
        AfxMessageBox(IDS_ITEM_COUNT_DIFFERS, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString preview;
    // The preview follows the sorted records, so it shows the lowest pages and not the first three
    // lines of the file.
    for (size_t i = 0; i < file.records.size() && i < 3; ++i) {
        const std::vector<CString>& fields = file.records[i].fields;
        for (size_t f = 0; f < fields.size(); ++f)
            preview += (f == 0 ? CString() : CString(L",")) + fields[f];
        preview += L"\n";
    }
    // After dropped lines or repeated pages the question becomes a warning with No as the default
    // button, so a hasty Enter does not start the import.
    const UINT ask = file.incomplete ? IDS_INCOMPLETE_LINES : IDS_IMPORT_ASK;
    const UINT type = file.incomplete ? MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 : MB_YESNO | MB_ICONQUESTION;
    const CString message = KvLoadText(ask) + L"\n\n" + preview + L"...";
    if (AfxMessageBox(message, type) != IDYES)
        return;
    m_File = std::move(file);
    EndDialog(IDOK);
}

// ---- the frame's commands ----

void KvOnExportPageInfo(const CString& drawing)
{
    CExportPageInfoDialog dialog(FrameFileHost().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    CPageOrderFiles::ExportPageInfo(drawing, dialog.m_strPath, dialog.CheckedFields());
}

void KvOnImportPageInfo(const CString& drawing)
{
    CImportPageInfoDialog dialog(FrameFileHost().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The page number travels as the first field of each record. The order of m_File must be kept,
    // since it decides which line of a repeated page is applied last.
    std::vector<std::vector<CString>> records;
    records.reserve(dialog.m_File.records.size());
    for (const KvPageInfoLine& line : dialog.m_File.records)
        records.push_back(line.fields);
    CPageOrderFiles::ImportPageInfo(drawing, records, dialog.CheckedFields());
}
