/*
 * Runs the dialog that collects function names, an operand number, a start value and a number
 * base, then lets KvAllocateFunctionOperands work through the drawing with them. All input lives
 * in m_settings: the fields and the combo box reach it through UpdateData, the name list through
 * ReadNames and ShowNames, so a handler that needs the full state must use both. The settings come
 * from the profile at opening and go back there before a run; OnLoad and OnSave move the same
 * settings from and to a file.
 */
#include "plc/CircuitchgFunctionOperand.h"

#include "common/AppShell.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "common/PlcAddressText.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "platform/core/Exceptions.h"
#include "platform/win/FileDialog.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/SoftAddressDeletion.h"

namespace {
constexpr UINT IDS_LOAD_TIP = 24368;
constexpr UINT IDS_SAVE_TIP = 24369;
constexpr int IDI_LOAD_SETTINGS = 742;
constexpr int IDI_SAVE_SETTINGS = 743;
constexpr UINT IDS_LOAD_FAILED = 24371;
constexpr UINT IDS_NO_FUNCTION_NAME = 25517;
constexpr UINT IDS_NO_START_VALUE = 25518;
constexpr UINT IDS_BAD_START_VALUE = 25519;
constexpr UINT IDS_NOTHING_CHANGED = 25520;
constexpr UINT IDS_CHANGED_COUNT = 25521;
constexpr UINT IDS_ASSIGN_QUESTION = 25522;
constexpr UINT IDS_FOA_FILTER = 25523;
constexpr UINT IDS_BASE_FIRST = 28136;
constexpr int kBases = 4;
constexpr DWORD kOperandHelpContext = 0x10000 + 33792;
constexpr int kOperandNameLimit = 24;
constexpr UINT kNameBarId = 2346;
const wchar_t kPathSection[] = L"PATH";
const wchar_t kFolderKey[] = L"SETTINGS_FOA";

}  // namespace

BEGIN_MESSAGE_MAP(CCircuitchgFunctionOperand, CDialog)
    ON_BN_CLICKED(CCircuitchgFunctionOperand::IDC_LOAD, OnLoad)
    ON_BN_CLICKED(CCircuitchgFunctionOperand::IDC_SAVE, OnSave)
    ON_BN_CLICKED(CCircuitchgFunctionOperand::IDC_OPERAND_HELP, OnHelpButton)
END_MESSAGE_MAP()

CCircuitchgFunctionOperand::CCircuitchgFunctionOperand(CLentraxDoc& doc, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc)
{
}

void CCircuitchgFunctionOperand::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME_LIST, m_list);
    DDX_Control(pDX, IDC_LOAD, m_btnLoad);
    DDX_Control(pDX, IDC_SAVE, m_btnSave);
    DDX_Text(pDX, IDC_OPERAND_NUMBER, m_settings.operandNumber);
    // MFC ties a DDV check to the control of the exchange just before it, so this must stay right
    // behind the operand number's DDX_Text. A 5 is refused and the focus goes back to that field.
    DDV_MinMaxInt(pDX, m_settings.operandNumber, 1, 4);
    DDX_Text(pDX, IDC_START_VALUE, m_settings.startValue);
    DDX_CBIndex(pDX, IDC_BASE, m_settings.base);
}

BOOL CCircuitchgFunctionOperand::OnInitDialog()
{
    // Settings and combo texts must be ready before CDialog::OnInitDialog, which pushes m_settings
    // into the controls; an index set on an empty combo box would select nothing.
    ReadOperandProfile(m_settings);
    if (auto* base = static_cast<CComboBox*>(GetDlgItem(IDC_BASE))) {
        base->ResetContent();
        for (int i = 0; i < kBases; ++i)
            base->AddString(KvLoadText(IDS_BASE_FIRST + static_cast<UINT>(i)));
    }
    // A stored base outside 0 to 3 becomes 1, so that the combo box has a selection.
    if (m_settings.base < 0 || m_settings.base >= kBases)
        m_settings.base = 1;
    CDialog::OnInitDialog();
    PlaceNameBar();
    // m_list is attached to its control by the DDX_Control inside the base call, so its setup
    // cannot move ahead of that call.
    m_buddy.SetListbox(&m_list);
    m_list.SetFirstItemFixed(FALSE);
    m_list.SetEditTextLimit(kOperandNameLimit);
    m_btnLoad.SetIcon(IDI_LOAD_SETTINGS);
    m_btnLoad.SetTooltipText(static_cast<int>(IDS_LOAD_TIP));
    m_btnSave.SetIcon(IDI_SAVE_SETTINGS);
    m_btnSave.SetTooltipText(static_cast<int>(IDS_SAVE_TIP));
    ShowNames();
    return TRUE;
}

void CCircuitchgFunctionOperand::PlaceNameBar()
{
    // The list's button bar lies on the group box, under its title.
    CRect bar(8, 13, 128, 26);
    MapDialogRect(&bar);
    const HWND strip = ::CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, bar.left, bar.top, bar.Width(),
                                        bar.Height(), m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kNameBarId)),
                                        nullptr, nullptr);
    if (strip != nullptr)
        m_buddy.SubclassWindow(strip);
}

void CCircuitchgFunctionOperand::ShowNames()
{
    m_list.ResetContent();
    for (INT_PTR i = 0; i < m_settings.names.GetSize(); ++i)
        m_list.AddString(m_settings.names[i]);
    m_list.Invalidate();
}

void CCircuitchgFunctionOperand::ReadNames()
{
    m_settings.names.RemoveAll();
    // Blank rows are left out, so an index in names can differ from the list row: rows A, blank, B
    // give two names.
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        if (!text.IsEmpty())
            m_settings.names.Add(text);
    }
}

// Nothing is stored or changed until the input checks and the question are passed; each failed
// check leaves the dialog open.
void CCircuitchgFunctionOperand::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ReadNames();
    if (m_settings.names.GetSize() == 0) {
        AfxMessageBox(IDS_NO_FUNCTION_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_settings.startValue.IsEmpty()) {
        AfxMessageBox(IDS_NO_START_VALUE, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_START_VALUE));
        return;
    }
    if (!IsValidNumberOfKind(m_settings.startValue, OperandNumberKind(m_settings.base), FALSE)) {
        AfxMessageBox(IDS_BAD_START_VALUE, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_START_VALUE));
        return;
    }
    if (AfxMessageBox(IDS_ASSIGN_QUESTION, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // Stored before the run, so the input is kept for the next opening even if the run changes
    // nothing.
    WriteOperandProfile(m_settings);
    KvPlcPageRun run;
    {
        CWaitCursor wait;
        KvAllocateFunctionOperands(m_doc, m_settings, run);
    }
    // The dialog closes only if the result report returns true; otherwise it stays open with its
    // input.
    if (ReportPlcRunResult(run, IDS_CHANGED_COUNT, IDS_NOTHING_CHANGED))
        EndDialog(IDOK);
}

void CCircuitchgFunctionOperand::OnLoad()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kPathSection, kFolderKey, L"");
    CFileDialog dialog(TRUE, L"FOA", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, KvLoadText(IDS_FOA_FILTER), this);
    // The structure keeps just this pointer, so folder must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    profile.WriteProfileString(kPathSection, kFolderKey, GetFolderOfPath(path));
    // The controls are not read first: a file replaces what they hold.
    if (!ReadOperandFile(path, m_settings)) {
        AfxMessageBox(IDS_LOAD_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The names are not part of the data exchange, so list and fields are refreshed by separate
    // calls.
    ShowNames();
    UpdateData(FALSE);
}

void CCircuitchgFunctionOperand::OnSave()
{
    if (!UpdateData(TRUE))
        return;
    // Unlike OnOK, saving accepts an empty name list or start value; only the field exchange can
    // refuse.
    ReadNames();
    CAppProfile& profile = KvAppShell().GetProfile();
    const CString folder = profile.GetProfileString(kPathSection, kFolderKey, L"");
    CFileDialog dialog(FALSE, L"FOA", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, KvLoadText(IDS_FOA_FILTER), this);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    profile.WriteProfileString(kPathSection, kFolderKey, GetFolderOfPath(path));
    if (!WriteOperandFile(path, m_settings)) {
        // WriteOperandFile reports no cause, so a generic file exception is built to get a message
        // text for the path.
        CFileException failure(CFileException::genericException, -1, path);
        wchar_t text[512] = {};
        failure.GetErrorMessage(text, 512);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CCircuitchgFunctionOperand::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kOperandHelpContext);
}

void KvOnAllocateFunctionOperands(CLentraxDoc& doc)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CCircuitchgFunctionOperand dialog(doc);
    dialog.DoModal();
}
