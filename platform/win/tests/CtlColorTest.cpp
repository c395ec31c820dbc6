// Controls ask their dialog for colours when they paint.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "platform/win/WinApi.h"

#include <map>

namespace {

class CColoredDlg : public CDialog {
public:
    CColoredDlg() : CDialog(100) { m_brush.CreateSolidBrush(RGB(255, 255, 200)); }
    std::map<int, UINT> asked;  // control number -> colour kind

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        asked[pWnd->GetDlgCtrlID()] = nCtlColor;
        if (pWnd->GetDlgCtrlID() == 1001) {
            pDC->SetTextColor(RGB(200, 0, 0));
            return static_cast<HBRUSH>(m_brush.GetSafeHandle());
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    CBrush m_brush;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColoredDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(CtlColorTest, ControlsAskTheirDialogForColoursWhenTheyPaint)
{
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    CScriptedUser user;
    CColoredDlg dlg;
    user.OnDialog(100, [&](CDialogDriver& d) {
        d.Dialog()->ShowWindow(SW_SHOW);
        d.Dialog()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CScriptedUser::Pump();
        d.Click(IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_TRUE(dlg.asked.count(1001));
    EXPECT_EQ(dlg.asked[1001], static_cast<UINT>(CTLCOLOR_EDIT));
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace
