/*
 * Collects the details of a new format file and hands them back without writing the file.
 * KvAskFormatFile copies the caller's folder and name into the dialog, runs it, and copies all
 * four values back after OK. DoDataExchange moves the values between fields and controls in both
 * directions, and OnOK closes the dialog once the name is accepted.
 */
#include "formats/CreateFormatDialog.h"

#include "common/NewFileName.h"
#include "controls/DialogItems.h"
#include "formats/FormatPropertySheet.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"


namespace {
constexpr UINT CF_IDD_CREATE_FORMAT = 312;
constexpr UINT CF_IDI_PROGRAM = 274;
constexpr int CF_IDC_LOCATION = 1118;
constexpr int CF_IDC_FILE_NAME = 1119;
constexpr int CF_IDC_REFER = 1121;
constexpr int CF_IDC_FORMAT_NAME = 1020;
constexpr int CF_IDC_PAPER = 1042;
constexpr int CF_kFileNameLength = 48;
constexpr int CF_kFormatNameLength = 40;
}  // namespace

BEGIN_MESSAGE_MAP(CCreateFormatDialog, CDialog)
    ON_BN_CLICKED(CF_IDC_REFER, OnRefer)
END_MESSAGE_MAP()

CCreateFormatDialog::CCreateFormatDialog(CWnd* parent) : CDialog(CF_IDD_CREATE_FORMAT, parent) {}

void CCreateFormatDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, CF_IDC_FILE_NAME, m_strFileName);
    DDV_MaxChars(pDX, m_strFileName, CF_kFileNameLength);
    DDX_Text(pDX, CF_IDC_LOCATION, m_strLocation);
    DDX_Text(pDX, CF_IDC_FORMAT_NAME, m_strFormatName);
    DDV_MaxChars(pDX, m_strFormatName, CF_kFormatNameLength);
    DDX_CBIndex(pDX, CF_IDC_PAPER, m_nPaper);
}

BOOL CCreateFormatDialog::OnInitDialog()
{
    // The combo needs its items before the base call, because that call runs DoDataExchange, which
    // selects entry m_nPaper.
    KvFillComboWithStrings(this, CF_IDC_PAPER, IDS_FORMAT_PAPER_ITEMS, 7);
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(CF_IDI_PROGRAM)))
        SetIcon(icon, TRUE);
    return TRUE;
}

void CCreateFormatDialog::OnRefer()
{
    KvReferNewFileFolder(*this, m_strLocation);
}

void CCreateFormatDialog::OnOK()
{
    // UpdateData comes first so that the name check sees the typed text. If either step fails, the
    // dialog stays open.
    if (UpdateData(TRUE) && KvAcceptNewFileName(*this, CF_IDC_FILE_NAME, m_strLocation, m_strFileName, m_strExtension))
        EndDialog(IDOK);
}

BOOL KvAskFormatFile(CString& folder, CString& name, CString& formatName, int& paper)
{
    CCreateFormatDialog dialog;
    dialog.m_strLocation = folder;
    dialog.m_strFileName = name;
    // On cancel the caller's four variables keep their old values.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    folder = dialog.m_strLocation;
    name = dialog.m_strFileName;
    formatName = dialog.m_strFormatName;
    paper = dialog.m_nPaper;
    return TRUE;
}
