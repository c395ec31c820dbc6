/*
 * Turns a row of the pattern list into the name and path of a file to load. Initialisation lets
 * the base class set up the list and the preview; OK then reads the selected row, checks the
 * pattern through the preview and closes the dialog.
 */
#include "tools/PatternLoadDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_PATTERN_SYMBOL_ONLY_DRAWING = 24597;
constexpr DWORD kPatternLoadHelp = 0x10000 + 33344;

} // namespace

BEGIN_MESSAGE_MAP(CPatternLoadDialog, CPatternListDialog)
ON_BN_CLICKED(IDC_PATTERN_HELP, OnHelpButton)
END_MESSAGE_MAP()

CPatternLoadDialog::CPatternLoadDialog(CWnd* parent) : CPatternListDialog(IDD, parent) {}

BOOL CPatternLoadDialog::OnInitDialog()
{
    CPatternListDialog::OnInitDialog();
    SetupPatternList(TRUE);
    return TRUE;
}

void CPatternLoadDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kPatternLoadHelp, HELP_CONTEXT);
}

void CPatternLoadDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int row = SelectedRow();
    // Without a selected row OK does nothing and the dialog stays open.
    if (row < 0)
        return;
    m_strFileName = m_List.GetItemText(row, 0);
    m_strPath = PatternPath(m_strFileName);
    // The preview tells whether the pattern holds symbols; it must show
    // this row before that can be asked.
    ShowRow(row);
    // A refusal comes after both strings are set, so they count only when the dialog ended with
    // IDOK.
    if (m_bNotDrawing && m_pPreview != nullptr && m_pPreview->HasSymbols()) {
        AfxMessageBox(IDS_PATTERN_SYMBOL_ONLY_DRAWING, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
