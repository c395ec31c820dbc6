/*
 * Collects the name, folder, PLC model and texts of a new drawing (mode 0) or edits the properties
 * of an existing one (mode 1), with a second dialog for the details. Both dialogs work on the
 * drawing header that the caller puts in m_pHeader before DoModal; without one they still run but
 * have nothing to fill. OnInitDialog copies the header into members, UpdateData moves members to
 * and from the controls, and OnOK checks the input and writes it back. Lists must be filled before
 * UpdateData(FALSE), because selections are held as indexes into them.
 */
#include "files/CreateDrawingDialog.h"
#include "controls/DialogItems.h"
#include "files/NewFileCommandHost.h"

#include "common/DesignerList.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "common/PlcModelName.h"
#include "controls/OriginalFileDialog.h"
#include "document/FileInfomation.h"
#include "files/DrawingSettingDialogs.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/FramePageCommands.h"
#include "files/NewFileTexts.h"
#include "files/ProjectBar.h"
#include "files/WorkspaceTexts.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Time.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <algorithm>
#include <ctime>

namespace {

// Message to the main window; a nonzero answer means old format mode. The details dialog sends the
// same number as a literal, so the two must change together.
constexpr UINT kFrameGetOldFormatMode = 33487;
constexpr UINT IDS_CPU_25_CAPTION = 29940;
constexpr UINT IDS_CPU_25_FIRST = 29941;
// The entries are loaded by consecutive string ids, here 29941 to 29951, so a larger count needs
// further strings directly behind them.
constexpr int kCpu25Entries = 11;

// Without an application object the fallback is returned, just as for an entry that is not there.
int CreateProfileInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(section, key, fallback)) : fallback;
}

// A missing entry and a missing application object both give an empty string, so callers need only
// one test.
CString CreateProfileString(const wchar_t* section, const wchar_t* key)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(section, key, L"") : CString();
}

}  // namespace

// ShowCpuModes relies on this set: it has cases for 25 and 37 and splits the rest into 40 or else
// 43. A code added only here would show the entries of 43.
BOOL HasCpuModes(WORD plcCode) { return plcCode == 25 || plcCode == 37 || plcCode == 40 || plcCode == 43; }

// Turns a local calendar time into seconds since 1970 UTC. Years count from 1900 and months from 0
// in std::tm, so March 2024 goes in as tm_year 124 and tm_mon 2. mktime gives -1 for a time it
// cannot represent.
std::int64_t MakeLocalTimeValue(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;  // the system decides daylight saving
    return static_cast<std::int64_t>(std::mktime(&parts));
}

// ---- CCreateDrawingDialog ----

BEGIN_MESSAGE_MAP(CCreateDrawingDialog, CDialog)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_REFER, OnRefer)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_SETTING, OnSetting)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_INFO, OnInfo)
    ON_CBN_SELCHANGE(CCreateDrawingDialog::IDC_PLC, OnPlcChanged)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_COMBINE, OnCombineClicked)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_DIRECTIONS_REFER, OnDirectionsRefer)
    ON_BN_CLICKED(CCreateDrawingDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CCreateDrawingDialog::CCreateDrawingDialog(int mode, CWnd* parent) : CDialog(IDD, parent), m_nMode(mode) {}

// Answers FALSE while there is no main window to ask, which gives the longer text limits in
// DoDataExchange.
BOOL CCreateDrawingDialog::IsOldFormatMode() const
{
    CWnd* main = FrameFileHost().GetMainWindow();
    return main != nullptr && main->GetSafeHwnd() != nullptr &&
           ::SendMessage(main->GetSafeHwnd(), kFrameGetOldFormatMode, 0, 0) != 0;
}

// Runs in both directions. Each DDV_MaxChars has to follow the DDX_Text of its own field, because
// a failed check refers to the control exchanged last and makes UpdateData return FALSE.
void CCreateDrawingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLC, m_comboPlc);
    DDX_Control(pDX, IDC_CPU_MODE, m_comboCpu);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    // Asked anew at each exchange: old format mode allows 30 characters for both texts, otherwise
    // the name may have 64 and the customer 90.
    const BOOL old = IsOldFormatMode();
    DDX_Text(pDX, IDC_DRAWING_NAME, m_strDrawingName);
    DDV_MaxChars(pDX, m_strDrawingName, old ? 30 : 64);
    DDX_Text(pDX, IDC_CUSTOMER, m_strCustomer);
    DDV_MaxChars(pDX, m_strCustomer, old ? 30 : 90);
    DDX_CBIndex(pDX, IDC_CPU_MODE, m_nCpuMode);
    DDX_CBIndex(pDX, IDC_TYPE, m_nDrawingType);
    // In mode 1 these controls are hidden by CutToPropertyLayout, so their members are not
    // exchanged.
    if (m_nMode == 0) {
        DDX_Check(pDX, IDC_COMBINE, m_bCombine);
        DDX_Text(pDX, IDC_DIRECTIONS, m_strDirections);
    }
}

BOOL CCreateDrawingDialog::OnInitDialog()
{
    // The base call runs the first DoDataExchange, which attaches m_comboPlc and m_comboCpu;
    // neither can be filled before it.
    CDialog::OnInitDialog();
    if (HICON icon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(m_nMode == 0 ? 274 : 278) : nullptr) {
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }
    if (m_nMode == 1)
        CutToPropertyLayout();
    // The file name takes the width of the location.
    CWnd* name = GetDlgItem(IDC_FILE_NAME);
    CWnd* location = GetDlgItem(IDC_LOCATION);
    if (name != nullptr && location != nullptr) {
        CRect nameRect, locationRect;
        name->GetWindowRect(&nameRect);
        location->GetWindowRect(&locationRect);
        ScreenToClient(&nameRect);
        // Only the width changes: SWP_NOMOVE makes the 0, 0 position meaningless, which is why the
        // location's rectangle can stay in screen coordinates.
        name->SetWindowPos(nullptr, 0, 0, locationRect.Width(), nameRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    if (m_nMode == 1) {
        SetWindowText(NewFileText(IDS_NEWFILE_PROPERTY_CAPTION));
        SetDlgItemText(IDC_GUIDE, NewFileText(IDS_NEWFILE_PROPERTY_GUIDE));
        // Disabled fields are still read by UpdateData, and OnOK checks the file name in mode 1
        // too, so the caller has to supply a valid m_strFileName here as well.
        KvEnableDlgItems(this, {IDC_FILE_NAME, IDC_LOCATION, IDC_REFER}, FALSE);
    }
    KvEnableDlgItem(this, IDC_INFO, m_pHeader != nullptr && NewFileCommandHost().HasDrawingInformationDialog());
    // The two modes use different model tables. A combo index is a position in the table of the
    // mode, so the count, the code lookup, the reverse lookup below and SelectedPlcCode must all
    // use the same one, and the combo must keep the order of insertion.
    const int count = m_nMode == 1 ? CPcTable::GetPcNum() : CPcTable::GetPcNum2();
    for (int i = 0; i < count; ++i) {
        const WORD code = m_nMode == 1 ? CPcTable::SequencialNbToCodeNb(i) : CPcTable::SequencialNbToCodeNb2(i);
        m_comboPlc.AddString(KvPlcModelName(code));
    }
    if (m_pHeader != nullptr) {
        const WORD code = m_pHeader->plcType;
        m_comboPlc.SetCurSel(m_nMode == 1 ? CPcTable::CodeNbToSequencialNb(code) : CPcTable::CodeNbToSequencialNb2(code));
        m_strDrawingName = ZbnText(m_pHeader->drawingName);
        m_strCustomer = ZbnText(m_pHeader->customer);
        // The sub code serves directly as the zero-based index into the CPU list, so 1 selects the
        // second entry.
        m_nCpuMode = m_pHeader->plcSubCode;
    }
    // The template's own caption belongs to code 25. It is saved now because ShowCpuModes
    // overwrites the control with the caption of whichever model is chosen.
    if (CWnd* caption = GetDlgItem(IDC_CPU_CAPTION))
        caption->GetWindowText(m_strTemplateCaption);
    if (m_strTemplateCaption.IsEmpty())
        m_strTemplateCaption = NewFileText(IDS_CPU_25_CAPTION);
    m_templateEntries.clear();
    for (int i = 0; i < kCpu25Entries; ++i)
        m_templateEntries.push_back(NewFileText(IDS_CPU_25_FIRST + static_cast<UINT>(i)));
    // The CPU entries have to be in the combo before UpdateData(FALSE) below, or the index in
    // m_nCpuMode would have nothing to select.
    ShowCpuModes(SelectedPlcCode());
    m_bCombine = CreateProfileInt(L"DRAWING_COMBINE", L"FLAG", 0) != 0;
    m_strDirections = CreateProfileString(L"DRAWING_COMBINE", L"INSTRUCT_FILE");
    UpdateData(FALSE);
    // Reads the check box and not m_bCombine, so it has to come after UpdateData(FALSE).
    EnableDirections();
    // Keeps the type index the dialog opened with; later exchanges change only m_nDrawingType.
    m_nStartDrawingType = m_nDrawingType;
    return TRUE;
}

// Rearranges the template for mode 1: the buttons are placed relative to the PLC combo, then the
// window is cut off just below that combo. If the combo or the Help button is missing, the
// template stays as it is.
void CCreateDrawingDialog::CutToPropertyLayout()
{
    CWnd* plc = GetDlgItem(IDC_PLC);
    CWnd* help = GetDlgItem(IDC_HELP_BUTTON);
    if (plc == nullptr || help == nullptr)
        return;
    CRect plcRect, columnRect, window;
    plc->GetWindowRect(&plcRect);
    help->GetWindowRect(&columnRect);
    ScreenToClient(&plcRect);
    ScreenToClient(&columnRect);
    // OK, Cancel and Help stand in the right column 78, 42 and 2 dialog units above the PLC combo.
    const int rows[3][2] = {{IDOK, 78}, {IDCANCEL, 42}, {IDC_HELP_BUTTON, 2}};
    for (const auto& row : rows)
        if (CWnd* button = GetDlgItem(row[0])) {
            // MapDialogRect converts the distance to pixels in units.bottom. With a vertical base
            // unit of 16 pixels, 78 units become 156, so a combo whose top is at 200 puts OK at
            // 44. A negative result is held at 0.
            CRect units(0, 0, 1, row[1]);
            MapDialogRect(&units);
            const int top = plcRect.top - units.bottom;
            button->SetWindowPos(nullptr, columnRect.left, top > 0 ? top : 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    // Measured in the client area but taken off the window height, so title bar and borders keep
    // their size. A client height of 400 with the combo ending at 250 gives 400 - 256 = 144 pixels
    // less.
    const int shrink = client.bottom - (plcRect.bottom + 6);
    if (shrink > 0)
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - shrink, SWP_NOMOVE | SWP_NOZORDER);
    KvShowDlgItems(this, {IDC_COMBINE, IDC_DIRECTIONS, IDC_DIRECTIONS_REFER}, SW_HIDE);
}

// Gives 0 when nothing is selected or the combo is not yet attached; HasCpuModes refuses 0, so the
// CPU list is then hidden.
WORD CCreateDrawingDialog::SelectedPlcCode() const
{
    const int selected = m_comboPlc.GetSafeHwnd() != nullptr ? m_comboPlc.GetCurSel() : -1;
    if (selected < 0)
        return 0;
    return m_nMode == 1 ? CPcTable::SequencialNbToCodeNb(selected) : CPcTable::SequencialNbToCodeNb2(selected);
}

// Shows or hides the CPU caption and combo and refills the list for the model. For a model without
// modes the hidden combo keeps its old entries.
void CCreateDrawingDialog::ShowCpuModes(WORD plcCode)
{
    CWnd* caption = GetDlgItem(IDC_CPU_CAPTION);
    const BOOL shown = HasCpuModes(plcCode);
    if (caption != nullptr)
        caption->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (m_comboCpu.GetSafeHwnd() != nullptr)
        m_comboCpu.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown || m_comboCpu.GetSafeHwnd() == nullptr)
        return;
    std::vector<CString> entries;
    CString text;
    switch (plcCode) {
    case 25:
        text = m_strTemplateCaption;
        entries = m_templateEntries;
        break;
    case 37:
        text = NewFileText(IDS_NEWFILE_CPU_37);
        entries = {NewFileText(IDS_NEWFILE_CPU_37 + 1), NewFileText(IDS_NEWFILE_CPU_37 + 2)};
        break;
    // Only 40 and 43 arrive here, since HasCpuModes has turned away the other codes. Each has two
    // consecutive strings from its own first id.
    default:
        text = NewFileText(IDS_NEWFILE_CPU_CAPTION);
        const UINT first = plcCode == 40 ? IDS_NEWFILE_CPU_40 : IDS_NEWFILE_CPU_43;
        entries = {NewFileText(first), NewFileText(first + 1)};
        break;
    }
    if (caption != nullptr)
        caption->SetWindowText(text);
    // This also drops the selection; both callers run UpdateData(FALSE) afterwards to set
    // m_nCpuMode again.
    m_comboCpu.ResetContent();
    for (const CString& entry : entries)
        m_comboCpu.AddString(entry);
}

void CCreateDrawingDialog::OnPlcChanged()
{
    // Saves the typed texts and the CPU index before the list is rebuilt; the closing
    // UpdateData(FALSE) puts them back. Index 5 of the eleven entries of code 25 has no
    // counterpart in a list of two, so nothing is selected then and OnOK stores 0.
    UpdateData(TRUE);
    ShowCpuModes(SelectedPlcCode());
    UpdateData(FALSE);
}

void CCreateDrawingDialog::EnableDirections()
{
    const BOOL on = m_nMode == 0 && IsDlgButtonChecked(IDC_COMBINE) != 0;
    KvEnableDlgItems(this, {IDC_DIRECTIONS, IDC_DIRECTIONS_REFER}, on);
}

void CCreateDrawingDialog::OnCombineClicked()
{
    UpdateData(TRUE);
    EnableDirections();
}

// Works on the control alone; m_strLocation follows at the next UpdateData(TRUE). Cancelling the
// folder choice leaves the text as typed.
void CCreateDrawingDialog::OnRefer()
{
    CString location;
    GetDlgItemText(IDC_LOCATION, location);
    wchar_t chosen[MAX_PATH] = {};
    if (BrowseForFolder(GetSafeHwnd(), NewFileText(IDS_NEWFILE_FOLDER_TITLE), location, chosen))
        SetDlgItemText(IDC_LOCATION, chosen);
}

// The details dialog writes into the same header at its own OK. It touches other fields than OnOK
// here does, so neither overwrites the other's values.
void CCreateDrawingDialog::OnDetails()
{
    CCreateDrawingDetailDialog dialog(this);
    dialog.m_pHeader = m_pHeader;
    dialog.DoModal();
}

void CCreateDrawingDialog::OnSetting()
{
    CCreateDrawingSettingDialog dialog(this);
    dialog.m_pHeader = m_pHeader;
    dialog.DoModal();
}

void CCreateDrawingDialog::OnInfo()
{
    if (m_pHeader != nullptr)
        NewFileCommandHost().EditDrawingInformation(*m_pHeader);
}

void CCreateDrawingDialog::OnDirectionsRefer()
{
    COriginalFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                             NewFileText(IDS_NEWFILE_DIRECTIONS_FILTER), this);
    // Has to live until DoModal returns, because lpstrInitialDir points into its buffer.
    const CString folder = CreateProfileString(L"DRAWING_COMBINE", L"PATH");
    open.m_ofn.lpstrInitialDir = folder;
    if (open.DoModal() != IDOK)
        return;
    const CString path = open.GetPathName();
    SetDlgItemText(IDC_DIRECTIONS, path);
    // Only the folder is stored, as the starting point for the next choice.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(L"DRAWING_COMBINE", L"PATH", GetFolderOfPath(path));
}

// MFC forms the help context of a command as 0x10000 plus its id; the mode decides which command's
// topic opens.
void CCreateDrawingDialog::OnHelp() { NewFileHelp(0x10000 + (m_nMode == 0 ? 57600 : 33597)); }

// Every return before EndDialog leaves the dialog open with the input intact. The header is filled
// before the folder and directions checks, so the caller can count on its contents only after
// IDOK.
void CCreateDrawingDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A bare name is required, because the folder in front and the extension behind are added
    // further down.
    if (m_strFileName.IsEmpty() || m_strFileName.Find(L'\\') >= 0 || !IsValidFileName(m_strFileName)) {
        AfxMessageBox(IDS_NEWFILE_WRONG_NAME, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_FILE_NAME));
        return;
    }
    if (m_pHeader != nullptr) {
        ZbnSetText(m_pHeader->drawingName, m_strDrawingName);
        ZbnSetText(m_pHeader->customer, m_strCustomer);
        // With no model selected, the header keeps both its PLC type and its sub code.
        if (m_comboPlc.GetCurSel() >= 0) {
            m_pHeader->plcType = SelectedPlcCode();
            // An unselected CPU list gives -1, which is stored as 0.
            m_pHeader->plcSubCode = static_cast<WORD>(m_nCpuMode < 0 ? 0 : m_nCpuMode);
        }
    }
    if (m_nMode == 0) {
        // The folder is checked here, while everything typed is still in the
        // dialog: a folder that is not there would only fail the creation
        // after the dialog had closed.
        CString location = m_strLocation;
        location.Trim();
        // The form of the path is checked before the disk is asked, so a malformed path and a
        // folder that does not exist get different messages.
        if (!IsPlainFolderPath(location)) {
            AfxMessageBox(KvLoadText(IDS_PROJECT_WRONG_PATH), MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(IDC_LOCATION));
            return;
        }
        if (!PathIsDirectory(location)) {
            CString text;
            text.Format(KvLoadText(IDS_WORKSPACE_NOT_FOUND), location.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(IDC_LOCATION));
            return;
        }
        // The trimmed form is kept, so the path built below and the caller see the same folder
        // that was checked.
        m_strLocation = location;
        // A location that ends in its separator (a drive root) takes no second one.
        const CString separator = m_strLocation.Right(1) == L"\\" ? L"" : L"\\";
        // "C:\" and "Pump" give "C:\Pump.PDN", while "D:\Work" and "Pump" give "D:\Work\Pump.PDN".
        const CString path = m_strLocation + separator + m_strFileName + L".PDN";
        if (FileExists(path)) {
            // A drawing listed in the project bar is refused outright; another existing file may
            // be replaced, but No is the default answer.
            if (IsRootDrawingOfProjectBar(path)) {
                AfxMessageBox(IDS_NEWFILE_IN_WORKSPACE, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            if (AfxMessageBox(IDS_NEWFILE_OVERWRITE, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
                return;
        }
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(L"CREATE_DRAWING", L"TYPE", m_nDrawingType);
        // Combining needs a directions file that is named, exists and is confirmed by the user;
        // failing any of these returns to the dialog.
        if (m_bCombine) {
            if (m_strDirections.IsEmpty()) {
                AfxMessageBox(IDS_NEWFILE_NO_DIRECTIONS, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            CString text;
            if (!FileExists(m_strDirections)) {
                text.Format(NewFileText(IDS_NEWFILE_DIRECTIONS_MISSING), m_strDirections.GetString());
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            text.Format(NewFileText(IDS_NEWFILE_DIRECTIONS_ASK), m_strDirections.GetString());
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    EndDialog(IDOK);
}

// Splits the path at both kinds of separator and tests each part as a file name. "C:\Work\A"
// passes "C:" as a drive and sends "Work" and "A" to KvIsSafeFileName.
BOOL IsPlainFolderPath(const CString& location)
{
    if (location.IsEmpty())
        return FALSE;
    // Control characters are refused anywhere in the path, before it is split.
    for (int i = 0; i < location.GetLength(); ++i)
        if (location[i] < 0x20 || location[i] == 0x7f)
            return FALSE;
    int start = 0;
    bool first = true;
    // The equal sign lets the empty part after a final separator through once: "C:\" has length 3,
    // gives "C:" and then an empty part at 3, and start becomes 4, which ends the loop.
    while (start <= location.GetLength()) {
        int end = start;
        while (end < location.GetLength() && location[end] != L'\\' && location[end] != L'/')
            ++end;
        const CString part = location.Mid(start, end - start);
        // A drive counts only as the very first part. In "\C:\x" the first part is empty, so "C:"
        // has to pass the name check like any other.
        const bool drive = first && part.GetLength() == 2 && part[1] == L':' &&
                           ((part[0] >= L'A' && part[0] <= L'Z') || (part[0] >= L'a' && part[0] <= L'z'));
        // Empty components are the root's or a doubled separator's.
        if (!part.IsEmpty() && !drive && !KvIsSafeFileName(part.GetString()))
            return FALSE;
        first = false;
        start = end + 1;
    }
    return TRUE;
}

// Looks for the path among the project bar's entries, ignoring case; the first match decides, and
// then only a drawing file counts. Without a project bar the answer is FALSE. The cast requires
// every list entry to be a CFileInfomation.
BOOL IsRootDrawingOfProjectBar(const CString& path)
{
    CProjectBar* bar = FrameProjectBar();
    if (bar == nullptr)
        return FALSE;
    for (POSITION pos = bar->m_lstEntries.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CFileInfomation*>(bar->m_lstEntries.GetNext(pos));
        if (entry->m_strPath.CompareNoCase(path) == 0)
            return CFramePageCommands::IsDrawingFile(path);
    }
    return FALSE;
}

// ---- CCreateDrawingDetailDialog ----

BEGIN_MESSAGE_MAP(CCreateDrawingDetailDialog, CDialog)
    ON_BN_CLICKED(CCreateDrawingDetailDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

void CCreateDrawingDetailDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The order must match the fields arrays in OnInitDialog and OnOK, since only the index ties a
    // control to its header field.
    const int ids[5] = {IDC_MANAGEMENT, IDC_DRAWING_NUMBER, IDC_MACHINE, IDC_ORDER, IDC_PRODUCT};
    for (int i = 0; i < 5; ++i) {
        DDX_Text(pDX, ids[i], m_strIds[i]);
        // One less than the 33 with which these header fields are read and written; the comments
        // pair 64 with 65 in the same way.
        DDV_MaxChars(pDX, m_strIds[i], 32);
    }
    DDX_CBString(pDX, IDC_DESIGNER, m_strDesigner);
    DDV_MaxChars(pDX, m_strDesigner, 24);
    const int comments[3] = {IDC_COMMENT1, IDC_COMMENT2, IDC_COMMENT3};
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, comments[i], m_strComments[i]);
        DDV_MaxChars(pDX, m_strComments[i], 64);
    }
    DDX_Text(pDX, IDC_PLC_NUMBER, m_strPlcNumber);
    DDV_MaxChars(pDX, m_strPlcNumber, 2);
    DDX_CBIndex(pDX, IDC_SIGNATURE, m_nSignature);
    DDX_CBIndex(pDX, IDC_NUMBER_KIND, m_nNumberKind);
    // The four picker ids must be consecutive, in the order created date, created time, edited
    // date, edited time. Elsewhere i / 2 picks the time stamp and i % 2 the date or time half.
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, IDC_CREATED_DATE + i, m_pickers[i]);
}

BOOL CCreateDrawingDetailDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ZbnHeaderED* h = m_pHeader;
    if (h != nullptr) {
        const char16_t* fields[5] = {h->managementId, h->drawingNumber, h->machineNumber, h->orderNumber,
                                     h->productNumber};
        for (int i = 0; i < 5; ++i)
            m_strIds[i] = ZbnFieldText(fields[i], 33);
        m_strDesigner = ZbnText(h->designer);
        for (int i = 0; i < 3; ++i)
            m_strComments[i] = ZbnFieldText(h->comment[i], 65);
        m_strPlcNumber = ZbnText(h->plcNumber);
        // A kind above 1 has no entry and shows as no selection. OnOK writes only an index of 0 or
        // more, so a header value of 5 survives unless the user picks an entry.
        m_nNumberKind = h->changingNumberKind <= 1 ? h->changingNumberKind : -1;
    }
    const BOOL old = FrameFileHost().GetMainWindow() != nullptr &&
                     FrameFileHost().GetMainWindow()->GetSafeHwnd() != nullptr &&
                     ::SendMessage(FrameFileHost().GetMainWindow()->GetSafeHwnd(), 33487, 0, 0) != 0;
    // Disabled fields still take part in UpdateData, so OnOK writes their loaded values back.
    if (old) {
        KvEnableDlgItems(this, {IDC_MANAGEMENT, IDC_DRAWING_NUMBER, IDC_MACHINE, IDC_ORDER, IDC_PRODUCT, IDC_DESIGNER,
                                IDC_CREATED_TIME, IDC_EDITED_TIME, IDC_COMMENT1, IDC_COMMENT2, IDC_COMMENT3}, FALSE);
        for (int id = IDC_LABEL_FIRST; id <= IDC_LABEL_LAST; ++id)
            KvEnableDlgItem(this, id, FALSE);
    }
    // The signature symbols of the sign-symbol folder, each once; names of
    // four characters or less with the extension are no library names.
    auto* signature = static_cast<CComboBox*>(GetDlgItem(IDC_SIGNATURE));
    if (signature != nullptr) {
        signature->ResetContent();
        signature->AddString(NewFileText(IDS_NEWFILE_NOTHING));
        CString pattern;
        pattern.Format(L"%s\\*.%s", TheAppSettingValues().pathSignsymbol.GetString(), L"SSW");
        CFileFind find;
        BOOL more = find.FindFile(pattern);
        std::vector<CString> names;
        // CFileFind has data only after FindNextFile, and its FALSE for the last file still leaves
        // that file to be handled, so the result is tested on the next round.
        while (more) {
            more = find.FindNextFile();
            if (find.IsDirectory() || find.GetFileName().GetLength() <= 4)
                continue;
            names.push_back(find.GetFileTitle());
        }
        find.Close();
        std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
        // FindStringExact ignores case and wraps around the list, so names differing only in case
        // are added once.
        for (const CString& n : names)
            if (signature->FindStringExact(0, n) < 0)
                signature->AddString(n);
        // Index 0 must stay the entry for no symbol, because OnOK stores an empty name for it. It
        // also remains selected when the header's name matches none of the files; the search
        // therefore starts at 1.
        m_nSignature = 0;
        const CString current = h != nullptr ? ZbnText(h->signatureSymbolFile) : CString();
        for (int i = 1; !current.IsEmpty() && i < signature->GetCount(); ++i) {
            CString text;
            signature->GetLBText(i, text);
            if (text.CompareNoCase(current) == 0) {
                m_nSignature = i;
                break;
            }
        }
    }
    // The position of each entry is the value stored in the header, so these two must stay in this
    // order.
    if (auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_NUMBER_KIND))) {
        kind->ResetContent();
        kind->AddString(NewFileText(IDS_NEWFILE_NUMBER_KIND));
        kind->AddString(NewFileText(IDS_NEWFILE_NUMBER_KIND + 1));
    }
    if (auto* designers = static_cast<CComboBox*>(GetDlgItem(IDC_DESIGNER))) {
        CStringArray names;
        GetDesignerNames(names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            designers->AddString(names[i]);
    }
    // Comes after all lists are filled, since emptying a combo would lose its selection again.
    UpdateData(FALSE);
    // Without a header both times are 0, so the pickers start from the beginning of 1970 UTC in
    // local time.
    const std::int64_t times[2] = {h != nullptr ? h->createdTime : 0, h != nullptr ? h->editedTime : 0};
    for (int i = 0; i < 4; ++i) {
        m_pickers[i].SetFormat(i % 2 == 0 ? L"yyyy'/'MMM'/'dd' ('ddd')'" : L"tt hh':'mm':'ss");
        const CTime when(static_cast<__time64_t>(times[i / 2]));
        if (i % 2 == 0)
            m_pickers[i].SetTime(&when);
        else
            SetTimeOfDay(m_pickers[i], when);
    }
    return TRUE;
}

// Changes only the time of day: the control takes a whole date and time, so its present day is
// read and kept, or today is used when it holds no valid one.
BOOL CCreateDrawingDetailDialog::SetTimeOfDay(CDateTimeCtrl& picker, const CTime& when)
{
    CTime day;
    if (picker.GetTime(day) != GDT_VALID)
        day = CTime::GetCurrentTime();
    const CTime value(day.GetYear(), day.GetMonth(), day.GetDay(), when.GetHour(), when.GetMinute(), when.GetSecond());
    return picker.SetTime(&value);
}

void CCreateDrawingDetailDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    AddDesignerName(m_strDesigner);
    if (ZbnHeaderED* h = m_pHeader) {
        char16_t* fields[5] = {h->managementId, h->drawingNumber, h->machineNumber, h->orderNumber, h->productNumber};
        for (int i = 0; i < 5; ++i)
            ZbnSetFieldText(fields[i], 33, m_strIds[i]);
        ZbnSetText(h->designer, m_strDesigner);
        for (int i = 0; i < 3; ++i)
            ZbnSetFieldText(h->comment[i], 65, m_strComments[i]);
        ZbnSetText(h->plcNumber, m_strPlcNumber);
        if (m_nNumberKind >= 0)
            h->changingNumberKind = static_cast<BYTE>(m_nNumberKind);
        std::int64_t* targets[2] = {&h->createdTime, &h->editedTime};
        // Each time stamp is joined from two pickers: 2024/3/5 in the first and 14:30:00 in the
        // second give one local time. The day held by a time picker is ignored, and if either of
        // the pair has no valid value the header keeps its old time.
        for (int i = 0; i < 2; ++i) {
            CTime date, time;
            if (m_pickers[i * 2].GetTime(date) != GDT_VALID || m_pickers[i * 2 + 1].GetTime(time) != GDT_VALID)
                continue;
            *targets[i] = MakeLocalTimeValue(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(),
                                             time.GetMinute(), time.GetSecond());
        }
        CString signature;
        auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SIGNATURE));
        // With the first entry or no selection the text stays empty, which clears the symbol name
        // in the header.
        if (m_nSignature > 0 && combo != nullptr)
            combo->GetLBText(m_nSignature, signature);
        ZbnSetText(h->signatureSymbolFile, signature);
    }
    EndDialog(IDOK);
}

void CCreateDrawingDetailDialog::OnHelp() { NewFileHelp(0x10000 + 33597); }
