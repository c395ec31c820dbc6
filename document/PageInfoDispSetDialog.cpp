/*
 * Fills both combos with the same eight strings and ties their selected indexes to m_nFirst and
 * m_nSecond, which the caller sets before the dialog runs and reads after it is confirmed.
 */
#include "document/PageInfoDispSetDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"

CPageInfoDispSetDialog::CPageInfoDispSetDialog(CWnd* pParent) : CDialog(IDD_PAGE_INFO_DISP_SET, pParent) {}

CPageInfoDispSetDialog::~CPageInfoDispSetDialog() = default;

BOOL CPageInfoDispSetDialog::OnInitDialog()
{
    // The items go in before the data exchange selects them.
    for (int id : {IDC_FIRST_INFO, IDC_SECOND_INFO})
        KvFillComboWithStrings(this, id, IDS_FIRST_ITEM, kItemCount);
    return CDialog::OnInitDialog();
}

void CPageInfoDispSetDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // An index of -1, the members' initial value, leaves the combo with nothing selected.
    DDX_CBIndex(pDX, IDC_FIRST_INFO, m_nFirst);
    DDX_CBIndex(pDX, IDC_SECOND_INFO, m_nSecond);
}
