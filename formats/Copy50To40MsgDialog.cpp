/*
 * Lets the user confirm or stop a copy into an older file version. KvAskCopyToOlderVersion reads
 * the ALERT value first and builds the dialog just when it is 0; OnOK stores the tick box there,
 * so the next call sees the choice.
 */
#include "formats/Copy50To40MsgDialog.h"

#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"

namespace {
constexpr UINT C5_IDD_WARNING = 499;
constexpr int C5_IDC_DONT_SHOW = 1810;
constexpr int C5_IDC_HELP = 1388;
constexpr DWORD C5_kHelpContext = 66035;
}  // namespace

BEGIN_MESSAGE_MAP(CCopy50To40MsgDialog, CDialog)
    ON_BN_CLICKED(C5_IDC_HELP, OnHelpButton)
END_MESSAGE_MAP()

CCopy50To40MsgDialog::CCopy50To40MsgDialog(CWnd* parent) : CDialog(C5_IDD_WARNING, parent) {}

void CCopy50To40MsgDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, C5_IDC_DONT_SHOW, m_bDontShow);
}

void CCopy50To40MsgDialog::OnOK()
{
    // A failed transfer leaves the dialog open and the profile untouched.
    if (!UpdateData(TRUE))
        return;
    KvAppShell().GetProfile().WriteProfileInt(L"ALERT", L"DISABLE_COPY50TO40", m_bDontShow ? 1 : 0);
    EndDialog(IDOK);
}

void CCopy50To40MsgDialog::OnHelpButton()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, C5_kHelpContext);
}

int KvAskCopyToOlderVersion(CWnd* parent)
{
    if (KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_COPY50TO40", 0) != 0)
        return IDOK;
    CCopy50To40MsgDialog dialog(parent);
    // Results other than IDOK, such as -1 when the dialog cannot be created, count as a cancel.
    return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}
