/*
 * Edits one colour and its name in memory, leaving any saving to the caller, which reads m_strName
 * and m_color after IDOK. The constructor used decides the mode: the one taking a colour and a
 * name sets m_bEditMode. The colour button and the command posted at start both end in
 * OnColorButton.
 */
#include "settings/ColorAddDialog.h"

#include "platform/win/ColorDialog.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {
constexpr UINT IDD_COLOR_ADD = 213;
constexpr int IDC_COLOR_BUTTON = 1019;
constexpr int IDC_COLOR_NAME = 1020;
// Posted to itself in add mode, so the colour dialog opens once the dialog shows.
constexpr UINT ID_OPEN_COLOR_DIALOG = 1034;
constexpr UINT IDS_INPUT_NAME = 24201;
}  // namespace

BEGIN_MESSAGE_MAP(CColorAddDialog, CDialog)
    ON_BN_CLICKED(IDC_COLOR_BUTTON, OnColorButton)
    ON_COMMAND(ID_OPEN_COLOR_DIALOG, OnColorButton)
END_MESSAGE_MAP()

CColorAddDialog::CColorAddDialog(CWnd* parent) : CDialog(IDD_COLOR_ADD, parent) {}

CColorAddDialog::CColorAddDialog(COLORREF color, const wchar_t* name, CWnd* parent)
    : CDialog(IDD_COLOR_ADD, parent), m_strName(name), m_color(color), m_bEditMode(TRUE)
{
}

void CColorAddDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_BUTTON, m_colorButton);
    DDX_Text(pDX, IDC_COLOR_NAME, m_strName);
}

BOOL CColorAddDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // This must follow the base call, whose data exchange binds m_colorButton to its control and
    // puts m_strName in the edit box.
    m_colorButton.m_color = m_color;
    if (!m_bEditMode)
        PostMessage(WM_COMMAND, ID_OPEN_COLOR_DIALOG, 0);
    return TRUE;
}

void CColorAddDialog::OnColorButton()
{
    CColorDialog dialog(m_color, CC_FULLOPEN, this);
    if (dialog.DoModal() == IDOK) {
        m_color = dialog.GetColor();
        m_colorButton.m_color = m_color;
        m_colorButton.Invalidate();
        return;
    }
    // Adding starts with the colour: without one there is nothing to add.
    if (!m_bEditMode)
        EndDialog(IDCANCEL);
}

void CColorAddDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // UpdateData has just refreshed m_strName from the edit box. An empty name keeps the dialog
    // open, with the focus back in that box.
    if (m_strName.IsEmpty()) {
        AfxMessageBox(IDS_INPUT_NAME, MB_OK);
        CWnd* edit = GetDlgItem(IDC_COLOR_NAME);
        if (edit != nullptr)
            edit->SetFocus();
        return;
    }
    EndDialog(IDOK);
}
