/*
 * Exchanges the dialog's one name field with m_strName.
 */
#include "devices/DeviceNameChangeDialog.h"

#include "platform/win/DataExchange.h"

void CDeviceNameChangeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}
