/*
 * Asks for the name and folder of a new library and hands both back to the caller. KvAskSymbolFile
 * fills the dialog's public fields, runs it modally and copies them back after IDOK. While it
 * runs, DoDataExchange moves the fields between members and controls, and OnOK ends it once the
 * name passes the check.
 */
#include "symbols/CreateSymbolDialog.h"

#include "common/NewFileName.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Edit.h"
#include "platform/win/WinApi.h"


namespace {
constexpr UINT CS_IDD_CREATE_SYMBOL = 314;
constexpr UINT CS_IDI_PROGRAM = 274;
constexpr int CS_IDC_LOCATION = 1118;
constexpr int CS_IDC_FILE_NAME = 1119;
constexpr int CS_IDC_REFER = 1121;
constexpr UINT CS_IDS_SIGN_CAPTION = 24913;
constexpr int CS_kFileNameLength = 48;
}  // namespace

BEGIN_MESSAGE_MAP(CCreateSymbolDialog, CDialog)
    ON_BN_CLICKED(CS_IDC_REFER, OnRefer)
END_MESSAGE_MAP()

CCreateSymbolDialog::CCreateSymbolDialog(CWnd* parent) : CDialog(CS_IDD_CREATE_SYMBOL, parent) {}

void CCreateSymbolDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, CS_IDC_FILE_NAME, m_strFileName);
    DDV_MaxChars(pDX, m_strFileName, CS_kFileNameLength);
    DDX_Text(pDX, CS_IDC_LOCATION, m_strLocation);
}

BOOL CCreateSymbolDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(CS_IDI_PROGRAM)))
        SetIcon(icon, TRUE);
    // The template's own caption stays unless the sign flag is set, so m_bSignSymbol has to be
    // filled in before DoModal.
    if (m_bSignSymbol) {
        CString caption;
        caption.LoadString(CS_IDS_SIGN_CAPTION);
        SetWindowText(caption);
    }
    return TRUE;
}

void CCreateSymbolDialog::OnRefer()
{
    KvReferNewFileFolder(*this, m_strLocation);
}

void CCreateSymbolDialog::OnOK()
{
    // UpdateData runs first because the check reads the members, which hold the typed text only
    // after the exchange. If either step fails, the dialog stays open.
    if (UpdateData(TRUE) && KvAcceptNewFileName(*this, CS_IDC_FILE_NAME, m_strLocation, m_strFileName, Extension()))
        EndDialog(IDOK);
}

BOOL KvAskSymbolFile(BOOL sign, CString& folder, CString& name)
{
    CCreateSymbolDialog dialog;
    dialog.m_strLocation = folder;
    dialog.m_strFileName = name;
    dialog.m_bSignSymbol = sign ? 1 : 0;
    // After a cancel the caller's folder and name keep their values, as they are assigned below
    // this test.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    folder = dialog.m_strLocation;
    name = dialog.m_strFileName;
    return TRUE;
}
