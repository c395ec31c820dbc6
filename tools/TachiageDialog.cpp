/*
 * Asks for a signed height and a kind of mark, and writes the kind back to the program settings at
 * OK.
 */
#include "tools/TachiageDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr UINT IDS_MARK_FIRST = 28900;  // the three kinds of mark
constexpr int kMarkKinds = 3;
constexpr int kHeightLimit = 50000;

} // namespace

CTachiageDialog::CTachiageDialog(CWnd* pParent) : CDialog(IDD, pParent), m_nMark(TheProgramSettings().tachiage.mark)
{
}

void CTachiageDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HEIGHT, m_nHeight);
    DDV_MinMaxInt(pDX, m_nHeight, -kHeightLimit, kHeightLimit);
    DDX_CBIndex(pDX, IDC_MARK, m_nMark);
}

BOOL CTachiageDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    KvFillComboWithStrings(this, IDC_MARK, IDS_MARK_FIRST, kMarkKinds);
    // The base class's transfer ran before the list was filled, so the kind is selected by this
    // second one.
    UpdateData(FALSE);
    return TRUE;
}

void CTachiageDialog::OnOK()
{
    // A height such as 60000 fails in DDV_MinMaxInt, and the dialog stays open with nothing
    // stored.
    if (!UpdateData(TRUE))
        return;
    // A mark without a change of height says nothing: the dialog waits.
    if (m_nHeight == 0)
        return;
    TheProgramSettings().tachiage.mark = m_nMark;
    EndDialog(IDOK);
}
