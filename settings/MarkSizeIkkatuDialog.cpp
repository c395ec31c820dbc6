/*
 * Asks for a mark size and a scope; the caller reads both from the members after the dialog
 * closes, as nothing is applied here.
 */
#include "settings/MarkSizeIkkatuDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "settings/MarkSizeDialog.h"
#include "settings/SettingsHost.h"

namespace {
constexpr int IDC_SCOPE_PAGE = 1681;
constexpr int IDC_HELP_BUTTON = 1388;
}  // namespace

BEGIN_MESSAGE_MAP(CMarkSizeIkkatuDialog, CDialog)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CMarkSizeIkkatuDialog::CMarkSizeIkkatuDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

CMarkSizeIkkatuDialog::~CMarkSizeIkkatuDialog() = default;

void CMarkSizeIkkatuDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MARK_SIZE_SPIN, m_spin);
    DDX_Text(pDX, IDC_MARK_SIZE, m_nSize);
    DDV_MinMaxInt(pDX, m_nSize, kMarkSizeMin, kMarkSizeMax);
    // DDX_Radio numbers the buttons of the group from 0, starting at this control, so their order
    // in the dialog template gives m_nScope its meaning.
    DDX_Radio(pDX, IDC_SCOPE_PAGE, m_nScope);
}

BOOL CMarkSizeIkkatuDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetUpMarkSizeBox(this, m_spin);
    return TRUE;
}

void CMarkSizeIkkatuDialog::OnHelp() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext); }
