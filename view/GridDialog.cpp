/*
 * Lets the user edit the grid's measures, line style and colours. The texts, the check and the
 * radio choice pass through the data exchange, while the colours are put into the boxes at the
 * start and read back on OK, so Cancel leaves the colour members as they were. The line style
 * decides which colour boxes are enabled.
 */
#include "view/GridDialog.h"

#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "view/ViewScreenCommands.h"

#include <cwchar>

namespace {

// Help context of the Grid command: the command help base plus its id.
constexpr DWORD kGridHelpContext = 0x10000 + ID_VIEW_GRID_SETTING;
// Height of the closed box's field, which SetItemHeight sets when given the index -1.
constexpr int kComboFieldHeight = 14;

// Puts the colour into the last entry before selecting it, so a default need not be among the
// listed colours.
void PutLast(CColorComboBox& box, COLORREF color)
{
    box.SetLastItemData(color);
    box.SelectLastItem();
}

}  // namespace

BEGIN_MESSAGE_MAP(CGridDialog, CDialog)
    ON_BN_CLICKED(IDC_GRID_HELP, OnHelpButton)
    ON_BN_CLICKED(IDC_GRID_DOTTED, OnLineStyle)
    ON_BN_CLICKED(IDC_GRID_SOLID, OnLineStyle)
    ON_BN_CLICKED(IDC_GRID_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CGridDialog::CGridDialog(CWnd* parent) : CDialog(IDD_GRID, parent) {}

// Reading stops at the first character that does not fit a number: "12abc" gives 12.
double CGridDialog::TextValue(const CString& text)
{
    return std::wcstod(text.GetString(), nullptr);
}

void CGridDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRID_DOTTED_COLOR, m_dottedCombo);
    DDX_Control(pDX, IDC_GRID_SOLID_COLOR, m_solidCombo);
    DDX_Control(pDX, IDC_GRID_FRAME_COLOR, m_frameCombo);
    DDX_Control(pDX, IDC_GRID_AXIS_COLOR, m_axisCombo);
    DDX_Text(pDX, IDC_GRID_MARGIN, m_strMargin);
    DDX_Text(pDX, IDC_GRID_PITCH_X, m_strPitchX);
    DDX_Text(pDX, IDC_GRID_PITCH_Y, m_strPitchY);
    DDX_Check(pDX, IDC_GRID_DISPLAY, m_bGridDisplay);
    // The value is the position in the radio group that starts at the dotted button, so the order
    // of the buttons must stay dotted, solid.
    DDX_Radio(pDX, IDC_GRID_DOTTED, m_nLineStyle);
}

BOOL CGridDialog::OnInitDialog()
{
    // The base call runs the first data exchange, which attaches the four boxes; they cannot be
    // filled before it.
    CDialog::OnInitDialog();
    // Numbers only: no input method on the three edits.
    for (int id : {IDC_GRID_MARGIN, IDC_GRID_PITCH_X, IDC_GRID_PITCH_Y})
        if (CWnd* edit = GetDlgItem(id))
            ImmAssociateContext(edit->GetSafeHwnd(), nullptr);
    // The two arrays run in step: a box and its colour share an index.
    CColorComboBox* boxes[] = {&m_dottedCombo, &m_solidCombo, &m_frameCombo, &m_axisCombo};
    const COLORREF colors[] = {m_dottedColor, m_solidColor, m_frameColor, m_axisColor};
    for (int i = 0; i < 4; ++i) {
        boxes[i]->SetItemHeight(-1, kComboFieldHeight);
        boxes[i]->m_bWithLayerItem = FALSE;
        boxes[i]->LoadColors();
        boxes[i]->SelectColorOrOthers(colors[i]);
    }
    EnableByLineStyle();
    return TRUE;
}

void CGridDialog::EnableByLineStyle()
{
    // Any style other than 0 enables the three solid-line colours and disables the dotted one.
    const BOOL dotted = m_nLineStyle == 0;
    for (int id : {IDC_GRID_DOTTED_LABEL, IDC_GRID_DOTTED_COLOR})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(dotted);
    for (int id : {IDC_GRID_SOLID_LABEL, IDC_GRID_SOLID_COLOR, IDC_GRID_FRAME_LABEL, IDC_GRID_FRAME_COLOR,
                   IDC_GRID_AXIS_LABEL, IDC_GRID_AXIS_COLOR})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(!dotted);
}

void CGridDialog::OnLineStyle()
{
    // The click is read into m_nLineStyle first, because the enabling goes by that member and not
    // by the buttons.
    UpdateData(TRUE);
    EnableByLineStyle();
}

void CGridDialog::OnDefault()
{
    m_strMargin = L"100";
    m_strPitchX = L"50";
    m_strPitchY = L"50";
    PutLast(m_dottedCombo, RGB(0, 191, 191));
    // The solid-line defaults follow the background: dark teal shades on black, light blues on any
    // other colour.
    if (static_cast<COLORREF>(TheProgramSettings().color.background) == RGB(0, 0, 0)) {
        PutLast(m_solidCombo, RGB(0, 100, 100));
        PutLast(m_frameCombo, RGB(0, 100, 100));
        PutLast(m_axisCombo, RGB(0, 142, 142));
    } else {
        PutLast(m_solidCombo, RGB(204, 238, 255));
        PutLast(m_frameCombo, RGB(125, 213, 255));
        PutLast(m_axisCombo, RGB(125, 213, 255));
    }
    UpdateData(FALSE);
}

void CGridDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kGridHelpContext, HELP_CONTEXT);
}

void CGridDialog::OnOK()
{
    // The data exchange does not carry the colours, so they are taken here while the boxes still
    // exist; CDialog::OnOK then exchanges the rest and closes.
    m_dottedColor = m_dottedCombo.GetSelectedColor();
    m_solidColor = m_solidCombo.GetSelectedColor();
    m_frameColor = m_frameCombo.GetSelectedColor();
    m_axisColor = m_axisCombo.GetSelectedColor();
    CDialog::OnOK();
}
