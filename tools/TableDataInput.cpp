/*
 * Shows a picture that follows the entry chosen in the type list. The index travels through data
 * exchange into m_nTableType, and ShowPicture maps it to a picture id and repaints.
 */
#include "tools/TableDataInput.h"

#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

BEGIN_MESSAGE_MAP(CTableDataInput, CDialog)
    ON_CBN_SELCHANGE(CTableDataInput::IDC_TABLE_TYPE, OnTableTypeChange)
END_MESSAGE_MAP()

CTableDataInput::CTableDataInput(CWnd* parent) : CDialog(IDD, parent) {}

void CTableDataInput::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TITLE_SIZE, m_TitleSize);
    DDX_Control(pDX, IDC_TEXT_SIZE, m_TextSize);
    DDX_CBIndex(pDX, IDC_TABLE_TYPE, m_nTableType);
}

BOOL CTableDataInput::OnInitDialog()
{
    // The type list is filled before the index goes to it.
    for (int i = 0; i < 3; ++i) {
        CString entry;
        entry.LoadString(IDS_FIRST_TYPE + i);
        SendDlgItemMessage(IDC_TABLE_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    }
    // The base call runs the data exchange that attaches both size boxes, so their Initialize
    // calls have to come after it.
    CDialog::OnInitDialog();
    m_Picture.SubclassDlgItem(IDC_PICTURE, this);
    m_TitleSize.m_nDialog = 1;
    m_TitleSize.Initialize();
    m_TextSize.Initialize();
    ShowPicture();
    return TRUE;
}

void CTableDataInput::ShowPicture()
{
    m_Picture.m_nPictureId = PictureOf(m_nTableType);
    if (m_Picture.GetSafeHwnd() != nullptr)
        m_Picture.Invalidate();
}

void CTableDataInput::OnTableTypeChange()
{
    // Without this the picture would follow the previous choice.
    UpdateData(TRUE);
    ShowPicture();
}
