/*
 * Lets the user edit the settings for the text beside contact symbols. The opener's member values
 * go into the controls as the dialog starts and come back, range checked, through DoDataExchange.
 * The check box behind m_bDisp decides whether a fixed set of other controls is enabled; that is
 * worked out once at the start and again on each click of the box.
 */
#include "circuit/ContactorCommentDialog.h"

#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDS_CONTACT_MAIN_COMMENT = 28297;  // then the sub comment
} // namespace

// The ids that UpdateEnabling switches together. IDC_COILBANTI and IDC_PLCADDRESS are not among
// them, so those two boxes stay usable while contact comments are off.
const UINT CContactorCommentDialog::kCommentControls[14] = {1332, 1333, 1326, 1334, 1335, 1328, 1330,
                                                            1331, 1336, 1338, 1339, 1977, 2003, 2004};

BEGIN_MESSAGE_MAP(CContactorCommentDialog, CDialog)
    ON_BN_CLICKED(CContactorCommentDialog::IDC_DISP, OnDispClicked)
    ON_BN_CLICKED(CContactorCommentDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CContactorCommentDialog::CContactorCommentDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CContactorCommentDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISP, m_bDisp);
    DDX_Check(pDX, IDC_STEP_LOWERED, m_bStepLowered);
    DDX_Check(pDX, IDC_SURGES_LEFT, m_bSurgesLeft);
    DDX_Text(pDX, IDC_LIMIT_BYTES, m_nLimitBytes);
    // A DDV check applies to the control exchanged just before it, so it has to stay directly
    // after its DDX line. The limits of the three numbers are repeated for the spin buttons in
    // OnInitDialog and must be changed in both places.
    DDV_MinMaxUInt(pDX, m_nLimitBytes, 4, 50);
    DDX_Text(pDX, IDC_TURN_BYTES, m_nTurnBytes);
    DDV_MinMaxUInt(pDX, m_nTurnBytes, 2, 25);
    DDX_Check(pDX, IDC_COILBANTI, m_bCoilBanti);
    DDX_Text(pDX, IDC_ROWS, m_nRows);
    DDV_MinMaxInt(pDX, m_nRows, 1, 5);
    DDX_Check(pDX, IDC_PLCADDRESS, m_bPlcAddress);
    DDX_Check(pDX, IDC_TURN2BAFTER, m_bTurn2bAfter);
    DDX_CBIndex(pDX, IDC_SUBCOMMENT, m_nSubComment);
}

BOOL CContactorCommentDialog::OnInitDialog()
{
    // The combo's two items come before the exchange selects one.
    KvFillComboWithStrings(this, IDC_SUBCOMMENT, IDS_CONTACT_MAIN_COMMENT, 2);
    CDialog::OnInitDialog();
    KvNoInputMethod(this, {IDC_ROWS, IDC_TURN_BYTES});
    const struct {
        int id;
        int low, high;
    } spins[] = {{IDC_LIMIT_SPIN, 4, 50}, {IDC_TURN_SPIN, 2, 25}, {IDC_ROWS_SPIN, 1, 5}};
    for (const auto& s : spins)
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(s.id)))
            spin->SetRange(s.low, s.high);
    // Needs no read of the check box: m_bDisp still holds the opener's value here.
    UpdateEnabling();
    return TRUE;
}

void CContactorCommentDialog::UpdateEnabling()
{
    for (UINT id : kCommentControls)
        KvEnableDlgItem(this, static_cast<int>(id), m_bDisp ? TRUE : FALSE);
}

void CContactorCommentDialog::OnDispClicked()
{
    // A number out of range must not keep the check from taking effect, so
    // only the check box is read here.
    m_bDisp = IsDlgButtonChecked(IDC_DISP) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

void CContactorCommentDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext, HELP_CONTEXT);
}
