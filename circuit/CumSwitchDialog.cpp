/*
 * Asks for the notch count of a cam switch and the positions where it closes. RunCamSwitchDialog
 * unpacks the mask into m_bPosition, runs the dialog and packs the marks again on OK. While the
 * window is open, DoDataExchange carries the values and EnablePositions greys the boxes beyond the
 * count. OnDestroy stores the window position that the next OnInitDialog restores.
 */
#include "circuit/CumSwitchDialog.h"

#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "view/LentraxView.h"

namespace {
constexpr const wchar_t* kCamSwitchSection = L"CUMSWDLG";
}

BEGIN_MESSAGE_MAP(CCumSwitchSet, CDialog)
    ON_CBN_SELCHANGE(CCumSwitchSet::IDC_NOTCHES, OnNotchesChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCumSwitchSet::CCumSwitchSet(CWnd* parent) : CDialog(IDD, parent) {}

void CCumSwitchSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_NOTCHES, m_nIndex);
    for (int i = 0; i < kPositions; ++i)
        DDX_Check(pDX, IDC_POSITION_FIRST + i, m_bPosition[i]);
}

BOOL CCumSwitchSet::OnInitDialog()
{
    // "2" .. "15" unless the template brought them.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NOTCHES)); combo != nullptr && combo->GetCount() == 0) {
        // The list is filled before CDialog::OnInitDialog because the data exchange run there
        // selects m_nIndex, which needs the items to exist.
        for (int n = 2; n <= 15; ++n) {
            CString text;
            text.Format(L"%d", n);
            combo->AddString(text);
        }
    }
    CDialog::OnInitDialog();
    EnablePositions();
    if (CWinApp* app = AfxGetApp()) {
        const int x = static_cast<int>(app->GetProfileInt(kCamSwitchSection, L"POS_X", kNoStoredPosition));
        const int y = static_cast<int>(app->GetProfileInt(kCamSwitchSection, L"POS_Y", kNoStoredPosition));
        if (x != kNoStoredPosition)
            SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    return TRUE;
}

void CCumSwitchSet::EnablePositions()
{
    for (int i = 0; i < kPositions; ++i) {
        // Index 3 (the item "5") leaves positions 1 to 5 open; with no selection, -1, the first
        // test still keeps 1 and 2.
        const bool on = i < 2 || i < m_nIndex + 2;
        KvEnableDlgItem(this, IDC_POSITION_FIRST + i, on ? TRUE : FALSE);
    }
}

void CCumSwitchSet::OnNotchesChanged()
{
    // EnablePositions reads m_nIndex, so the new selection has to be fetched from the combo first.
    UpdateData(TRUE);
    EnablePositions();
}

void CCumSwitchSet::OnDestroy()
{
    CRect rect;
    GetWindowRect(&rect);
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kCamSwitchSection, L"POS_X", rect.left);
        app->WriteProfileInt(kCamSwitchSection, L"POS_Y", rect.top);
    }
    CDialog::OnDestroy();
}

int RunCamSwitchDialog(CLentraxView* view, int& index, WORD& mask)
{
    CCumSwitchSet dialog(view);
    dialog.m_nIndex = index < 0 ? 0 : index;
    for (int i = 0; i < CCumSwitchSet::kPositions; ++i)
        dialog.m_bPosition[i] = (mask >> i) & 1;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    index = dialog.m_nIndex;
    // Positions greyed out by a smaller count keep their marks.
    WORD result = 0;
    // Only bits 0 to 14 are rebuilt: marks on positions 1 and 3 give 0x0005, and bit 15 comes back
    // as 0.
    for (int i = 0; i < CCumSwitchSet::kPositions; ++i)
        if (dialog.m_bPosition[i])
            result = static_cast<WORD>(result | (1u << i));
    mask = result;
    return IDOK;
}
