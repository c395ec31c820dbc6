// Controls ask their dialog for colours when they paint.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "platform/win/WinApi.h"

#include <map>

namespace {

// Runs modal dialogs from template 100 and checks that the brushes and colours they choose are
// asked for and used in painting. The script for a dialog is registered before DoModal, which
// blocks until that script clicks IDCANCEL; results gathered meanwhile are read afterwards. One
// dialog notes which colour kind each control asked for, the other answers for its own background.
// Their brushes are members because the painting code uses the returned handle after the handler
// has ended.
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
        // RDW_ALLCHILDREN is what reaches the controls: they ask for colours while painting
        // themselves, so redrawing the dialog alone would not be enough.
        d.Dialog()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CScriptedUser::Pump();
        d.Click(IDCANCEL);
    });
    dlg.DoModal();
    // Checked before the lookup below, because indexing a map adds a zero entry for a missing key
    // and would hide that the control never asked.
    ASSERT_TRUE(dlg.asked.count(1001));
    EXPECT_EQ(dlg.asked[1001], static_cast<UINT>(CTLCOLOR_EDIT));
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

// A dialog that answers WM_CTLCOLORDLG with a solid brush is erased with it,
// as embedded pages on a white tab are; any other answer leaves the face.
class CPaintedDlg : public CDialog {
public:
    explicit CPaintedDlg(bool hollow) : CDialog(100), m_hollow(hollow) { m_brush.CreateSolidBrush(RGB(255, 255, 255)); }

protected:
    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        // Answered ahead of the base class. A null brush paints nothing, so the hollow case must
        // end up with the ordinary face colour.
        if (message == WM_CTLCOLORDLG)
            return reinterpret_cast<LRESULT>(m_hollow ? GetStockObject(NULL_BRUSH) : m_brush.GetSafeHandle());
        return CDialog::WindowProc(message, w, l);
    }
    bool m_hollow;
    CBrush m_brush;
};

TEST(CtlColorTest, ADialogIsErasedWithTheBrushItChoosesForItself)
{
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    for (bool hollow : {false, true}) {
        CScriptedUser user;
        CPaintedDlg dlg(hollow);
        // Starts as black, so the white case fails if the script never runs.
        COLORREF corner = 0;
        user.OnDialog(100, [&](CDialogDriver& d) {
            d.Dialog()->ShowWindow(SW_SHOW);
            d.Dialog()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            CClientDC dc(d.Dialog());
            corner = dc.GetPixel(1, 1);
            d.Click(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(corner, hollow ? GetSysColor(COLOR_3DFACE) : RGB(255, 255, 255)) << hollow;
    }
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace
