/*
 * Hands a click on the Help button to the application's WinHelp with a fixed context, doing
 * nothing without an application object.
 */
#include "commands/TestHelpIdDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/Help.h"

BEGIN_MESSAGE_MAP(CTestHelpIdDialog, CDialog)
    ON_BN_CLICKED(CTestHelpIdDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CTestHelpIdDialog::CTestHelpIdDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CTestHelpIdDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext, HELP_CONTEXT);
}
