/*
 * Puts the missing file's path into a message from the string resources when the dialog opens, and
 * ends the dialog with kExclude when the exclude button is pressed, so the caller learns the
 * choice from DoModal's result.
 */
#include "app/MissingWorkspaceDialog.h"

namespace {
constexpr UINT IDC_MISSING_MESSAGE = 1001;
constexpr UINT IDC_EXCLUDE_FROM_WORKSPACE = 1002;
constexpr UINT IDS_FILE_DOES_NOT_EXIST = 25581;
}  // namespace

BEGIN_MESSAGE_MAP(CMissingWorkspaceDialog, CDialog)
    ON_BN_CLICKED(IDC_EXCLUDE_FROM_WORKSPACE, OnExclude)
END_MESSAGE_MAP()

CMissingWorkspaceDialog::CMissingWorkspaceDialog(const CString& path, CWnd* parent)
    : CDialog(IDD, parent), m_strPath(path)
{
}

BOOL CMissingWorkspaceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString format;
    format.LoadString(IDS_FILE_DOES_NOT_EXIST);
    CString text;
    // The resource text acts as the format, so it must take one string argument.
    text.Format(format.GetString(), m_strPath.GetString());
    SetDlgItemText(IDC_MISSING_MESSAGE, text);
    return TRUE;
}

void CMissingWorkspaceDialog::OnExclude() { EndDialog(kExclude); }
