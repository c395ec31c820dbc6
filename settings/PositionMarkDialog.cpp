/*
 * Runs a modal dialog that edits five on/off flags and two colours held in its public members. The
 * caller fills the members before DoModal and reads them back afterwards; nothing here touches the
 * stored settings. The flags travel through DoDataExchange, while the colours are put into the
 * combos by OnInitDialog and fetched by OnOK.
 */
#include "settings/PositionMarkDialog.h"

#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "settings/SettingsHost.h"

namespace {
constexpr int IDC_ELT_COLOR = 1320;
constexpr int IDC_MARK_COLOR = 1319;
constexpr int IDC_SYMBOL = 1050;
constexpr int IDC_TEXT = 1014;
constexpr int IDC_DIM = 1188;
constexpr int IDC_CIRCUIT = 1318;
constexpr int IDC_CIRCLE = 1182;
constexpr int IDC_ALL_ON = 1198;
constexpr int IDC_ALL_OFF = 1199;
constexpr int IDC_POSITION_MARK_HELP = 1388;
constexpr int kSelectionHeight = 14;

void ShowColor(CColorComboBox& combo, COLORREF color)
{
    // Set before the list is filled, so that LoadAndSelect already finds the layer item switched
    // off.
    combo.m_bWithLayerItem = FALSE;
    combo.LoadAndSelect(color, kSelectionHeight);
}
}  // namespace

BEGIN_MESSAGE_MAP(CPositionMarkDialog, CDialog)
    ON_BN_CLICKED(IDC_ALL_ON, OnAllOn)
    ON_BN_CLICKED(IDC_ALL_OFF, OnAllOff)
    ON_BN_CLICKED(IDC_POSITION_MARK_HELP, OnHelp)
END_MESSAGE_MAP()

CPositionMarkDialog::CPositionMarkDialog(CWnd* pParent)
    : CDialog(IDD, pParent), m_comboElt(TRUE), m_comboMark(TRUE)
{
}

CPositionMarkDialog::~CPositionMarkDialog() = default;

void CPositionMarkDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ELT_COLOR, m_comboElt);
    DDX_Control(pDX, IDC_MARK_COLOR, m_comboMark);
    DDX_Check(pDX, IDC_SYMBOL, m_bSymbol);
    DDX_Check(pDX, IDC_TEXT, m_bText);
    DDX_Check(pDX, IDC_DIM, m_bDim);
    DDX_Check(pDX, IDC_CIRCUIT, m_bCircuit);
    DDX_Check(pDX, IDC_CIRCLE, m_bCircle);
}

BOOL CPositionMarkDialog::OnInitDialog()
{
    // Must come first: the base call runs DoDataExchange, which attaches both combos to their
    // windows, and ShowColor needs them attached.
    CDialog::OnInitDialog();
    ShowColor(m_comboMark, m_crMark);
    ShowColor(m_comboElt, m_crElt);
    return TRUE;
}

void CPositionMarkDialog::SetAll(int state)
{
    // Members and boxes are set together, since no UpdateData runs here. The members change at
    // once, so a caller should take them only after IDOK.
    m_bSymbol = m_bText = m_bDim = m_bCircuit = m_bCircle = state;
    for (int id : {IDC_SYMBOL, IDC_TEXT, IDC_DIM, IDC_CIRCUIT, IDC_CIRCLE})
        CheckDlgButton(id, state ? BST_CHECKED : BST_UNCHECKED);
}

void CPositionMarkDialog::OnAllOn() { SetAll(1); }

void CPositionMarkDialog::OnAllOff() { SetAll(0); }

void CPositionMarkDialog::OnOK()
{
    // DoDataExchange does not carry the colours, so they are read here; after Cancel both keep the
    // caller's values.
    m_crMark = m_comboMark.GetSelectedColor();
    m_crElt = m_comboElt.GetSelectedColor();
    CDialog::OnOK();
}

void CPositionMarkDialog::OnHelp() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, kHelpContext); }
