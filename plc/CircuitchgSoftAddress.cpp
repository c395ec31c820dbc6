/*
 * Runs the dialog that deletes the soft addresses of the listed device names from a drawing. The
 * names and the history flag are read from the profile at opening; OnOK collects the list into
 * m_names, asks, and passes names and flag to KvDeleteSoftAddresses. KvOnDeleteSoftAddresses opens
 * the dialog for drawing documents only, by the test in KvIsDrawingDocument.
 */
#include "plc/CircuitchgSoftAddress.h"

#include "common/AppShell.h"
#include "document/LentraxDoc.h"
#include "plc/PlcProfileLists.h"
#include "plc/SoftAddressDeletion.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDD_SOFT_ADDRESS_DELETE = 716;
constexpr int IDC_DEVICE_LIST = 1733;
// The group box "Device Name" carries the list's button bar in a strip of
// its own under the title.
constexpr int IDC_DEVICE_BAR = 2365;
constexpr int IDC_HISTORY = 2364;
constexpr int IDC_SOFT_HELP = 1388;
constexpr UINT IDS_NO_DEVICE_NAME = 25558;
constexpr UINT IDS_DELETE_QUESTION = 25559;
constexpr UINT IDS_DELETED_COUNT = 25560;
constexpr UINT IDS_NOTHING_DELETED = 25561;
constexpr DWORD kSoftHelpContext = 0x10000 + 33831;
constexpr int kDeviceNameLimit = 24;
const wchar_t kDeviceNameSection[] = L"SOFTADDRESS_DELETE_DEVICE";
const wchar_t kFlagSection[] = L"DELETE_SOFT_ADDRESS";
const wchar_t kFlagKey[] = L"NOTINF_COMP_SC";
}  // namespace

BEGIN_MESSAGE_MAP(CCircuitchgSoftAddress, CDialog)
    ON_BN_CLICKED(IDC_SOFT_HELP, OnHelp)
END_MESSAGE_MAP()

CCircuitchgSoftAddress::CCircuitchgSoftAddress(CLentraxDoc& doc, CWnd* parent)
    : CDialog(IDD_SOFT_ADDRESS_DELETE, parent), m_doc(doc)
{
}

void CCircuitchgSoftAddress::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE_LIST, m_list);
    DDX_Check(pDX, IDC_HISTORY, m_bHistory);
}

BOOL CCircuitchgSoftAddress::OnInitDialog()
{
    // Reduced to 0 or 1 for the check box, and read before the base call, which sends m_bHistory
    // to the control.
    m_bHistory = KvAppShell().GetProfile().GetProfileInt(kFlagSection, kFlagKey, 0) != 0 ? 1 : 0;
    CDialog::OnInitDialog();
    CRect bar(8, 13, 118, 26);
    MapDialogRect(&bar);
    const HWND strip = ::CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE, bar.left, bar.top, bar.Width(),
                                        bar.Height(), m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_DEVICE_BAR)),
                                        nullptr, nullptr);
    if (strip != nullptr)
        m_buddy.SubclassWindow(strip);
    // The list control is attached in the base call, so its setup and the stored names can only
    // follow it.
    m_buddy.SetListbox(&m_list);
    m_list.SetFirstItemFixed(FALSE);
    m_list.SetEditTextLimit(kDeviceNameLimit);
    CStringArray names;
    ReadProfileNameList(kDeviceNameSection, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_list.AddString(names[i]);
    return TRUE;
}

void CCircuitchgSoftAddress::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Refilled on each OK. Blank rows are dropped, so a list of blank rows alone counts as no
    // name.
    m_names.RemoveAll();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString text;
        m_list.GetText(i, text);
        if (!text.IsEmpty())
            m_names.Add(text);
    }
    if (m_names.GetSize() == 0) {
        AfxMessageBox(IDS_NO_DEVICE_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // No is the default button, so a stray Enter deletes nothing.
    if (AfxMessageBox(IDS_DELETE_QUESTION, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    WriteProfileNameList(kDeviceNameSection, m_names);
    KvPlcPageRun run;
    {
        CWaitCursor wait;
        KvDeleteSoftAddresses(m_doc, m_names, m_bHistory, run);
    }
    // The names are stored before the run, the flag after it; both are kept even when the report
    // below leaves the dialog open.
    KvAppShell().GetProfile().WriteProfileInt(kFlagSection, kFlagKey, m_bHistory);
    if (ReportPlcRunResult(run, IDS_DELETED_COUNT, IDS_NOTHING_DELETED))
        EndDialog(IDOK);
}

void CCircuitchgSoftAddress::OnHelp()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kSoftHelpContext);
}

// A null document counts as no drawing, so callers need not test the pointer first.
BOOL KvIsDrawingDocument(const CLentraxDoc* doc) { return doc != nullptr && doc->m_nDocKind == 1 ? TRUE : FALSE; }

void KvOnDeleteSoftAddresses(CLentraxDoc& doc)
{
    if (!KvIsDrawingDocument(&doc))
        return;
    CCircuitchgSoftAddress dialog(doc);
    dialog.DoModal();
}
