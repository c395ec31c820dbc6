#include "exchange/ChangeTextParameterDialog.h"

#include "controls/DialogItems.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_TEXTPARAM_NO_CHECK = 27976;
constexpr UINT IDS_TEXTPARAM_ASK_DRAWING = 27977;
constexpr UINT IDS_TEXTPARAM_ASK_FORMAT = 27978;
constexpr UINT IDS_TEXTPARAM_PITCH_FIRST = 27979;  // three items

const int kFlagIds[7] = {CChangeTextParameterDialog::IDC_FLAG_FONT,        CChangeTextParameterDialog::IDC_FLAG_SIZE,
                         CChangeTextParameterDialog::IDC_FLAG_WIDTH,       CChangeTextParameterDialog::IDC_FLAG_INTERVAL,
                         CChangeTextParameterDialog::IDC_FLAG_LINE_FEED,   CChangeTextParameterDialog::IDC_FLAG_PROPORTIONAL,
                         CChangeTextParameterDialog::IDC_FLAG_LF_PITCH};
// The value control each switch enables.
const int kValueIds[7] = {CChangeTextParameterDialog::IDC_FONT,           CChangeTextParameterDialog::IDC_SIZE,
                          CChangeTextParameterDialog::IDC_WIDTH_RATIO,    CChangeTextParameterDialog::IDC_INTERVAL_RATIO,
                          CChangeTextParameterDialog::IDC_LINE_FEED,      CChangeTextParameterDialog::IDC_PROPORTIONAL,
                          CChangeTextParameterDialog::IDC_LF_PITCH};

}  // namespace

BEGIN_MESSAGE_MAP(CChangeTextParameterDialog, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CChangeTextParameterDialog::IDC_FLAG_FONT, CChangeTextParameterDialog::IDC_FLAG_LINE_FEED,
                     OnFlagClicked)
    ON_CONTROL_RANGE(BN_CLICKED, CChangeTextParameterDialog::IDC_FLAG_PROPORTIONAL,
                     CChangeTextParameterDialog::IDC_FLAG_PROPORTIONAL, OnFlagClicked)
    ON_CONTROL_RANGE(BN_CLICKED, CChangeTextParameterDialog::IDC_FLAG_LF_PITCH, CChangeTextParameterDialog::IDC_FLAG_LF_PITCH,
                     OnFlagClicked)
END_MESSAGE_MAP()

CChangeTextParameterDialog::CChangeTextParameterDialog(const CString& fontName, double size, double widthRatio,
                                                       double intervalRatio, double lineFeed, int proportional,
                                                       int lineFeedPitch, int confirm, CWnd* pParent)
    : CDialog(IDD_CHANGE_TEXT_PARAMETER, pParent), m_strFontName(fontName), m_dSize(size), m_dWidthRatio(widthRatio),
      m_dIntervalRatio(intervalRatio), m_dLineFeed(lineFeed), m_bProportional(proportional),
      m_nLineFeedPitch(lineFeedPitch), m_bConfirm(confirm)
{
}

WORD CChangeTextParameterDialog::GetChangeMask() const
{
    WORD mask = 0;
    for (int i = 0; i < 7; ++i)
        if (m_bFlags[i])
            mask |= static_cast<WORD>(1 << i);
    return mask;
}

void CChangeTextParameterDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONT, m_FontCombo);
    for (int i = 0; i < 7; ++i)
        DDX_Check(pDX, kFlagIds[i], m_bFlags[i]);
    DDX_Check(pDX, IDC_PROPORTIONAL, m_bProportional);
    DDX_CBIndex(pDX, IDC_LF_PITCH, m_nLineFeedPitch);
    DDX_Text(pDX, IDC_SIZE, m_dSize);
    DDV_MinMaxDouble(pDX, m_dSize, 0.1, 256.0);
    DDX_Text(pDX, IDC_WIDTH_RATIO, m_dWidthRatio);
    DDV_MinMaxDouble(pDX, m_dWidthRatio, 0.1, 100.0);
    DDX_Text(pDX, IDC_INTERVAL_RATIO, m_dIntervalRatio);
    DDV_MinMaxDouble(pDX, m_dIntervalRatio, 0.0, 100.0);
    DDX_Text(pDX, IDC_LINE_FEED, m_dLineFeed);
    DDV_MinMaxDouble(pDX, m_dLineFeed, -128.0, 128.0);
}

BOOL CChangeTextParameterDialog::OnInitDialog()
{
    if (auto* pitch = static_cast<CComboBox*>(GetDlgItem(IDC_LF_PITCH))) {
        for (UINT id = IDS_TEXTPARAM_PITCH_FIRST; id < IDS_TEXTPARAM_PITCH_FIRST + 3; ++id) {
            CString text;
            text.LoadString(id);
            pitch->AddString(text);
        }
    }
    CDialog::OnInitDialog();
    {
        CWaitCursor wait;
        m_FontCombo.Initialize(FALSE);
    }
    int selected = -1;
    CString item;
    for (int i = 0; i < m_FontCombo.GetCount() && !m_strFontName.IsEmpty(); ++i) {
        m_FontCombo.GetLBText(i, item);
        if (item.Left(m_strFontName.GetLength()).CompareNoCase(m_strFontName) == 0) {
            selected = i;
            break;
        }
    }
    m_FontCombo.SetCurSel(selected);
    if (m_bOldFormat) {
        KvEnableDlgItems(this, {static_cast<int>(IDC_FLAG_PROPORTIONAL), static_cast<int>(IDC_PROPORTIONAL)}, FALSE);
    }
    UpdateEnabledStates();
    return TRUE;
}

void CChangeTextParameterDialog::UpdateEnabledStates()
{
    bool any = false;
    for (int i = 0; i < 7; ++i) {
        const bool on = IsDlgButtonChecked(kFlagIds[i]) == BST_CHECKED;
        any = any || on;
        if (i == 5 && m_bOldFormat)
            continue;
        KvEnableDlgItem(this, kValueIds[i], on);
    }
    KvEnableDlgItem(this, IDOK, any);
}

void CChangeTextParameterDialog::OnFlagClicked(UINT id)
{
    UpdateEnabledStates();
    // A value switched on takes the focus for its typing.
    for (int i = 1; i <= 4; ++i)
        if (static_cast<int>(id) == kFlagIds[i] && IsDlgButtonChecked(id) == BST_CHECKED)
            if (CWnd* edit = GetDlgItem(kValueIds[i]))
                edit->SetFocus();
}

void CChangeTextParameterDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int selected = m_FontCombo.GetCurSel();
    if (selected < 0) {
        m_bFlags[0] = 0;
    } else {
        m_FontCombo.GetLBText(selected, m_strFontName);
        m_nCharSet = static_cast<BYTE>(m_FontCombo.GetItemData(selected) & 0xFF);
    }
    if (GetChangeMask() == 0) {
        AfxMessageBox(IDS_TEXTPARAM_NO_CHECK, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_bConfirm &&
        AfxMessageBox(m_nDocKind == 1 ? IDS_TEXTPARAM_ASK_DRAWING : IDS_TEXTPARAM_ASK_FORMAT,
                      MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
