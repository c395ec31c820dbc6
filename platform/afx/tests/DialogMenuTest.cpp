// A dialog's menu bar follows its update handlers on idle: the application's
// idle call for a modeless dialog, WM_KICKIDLE in a modal loop.
#include <gtest/gtest.h>

#include "platform/afx/tests/Sketch.h"
#include "platform/win/Dialog.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"

namespace {

class CToolsDialog : public CDialog {
public:
    CToolsDialog() : CDialog(IDD_SKETCH_TOOLS) {}
    int m_mark = 1;
    BOOL m_canMark = TRUE;

protected:
    void OnUpdateMark(CCmdUI* ui)
    {
        ui->SetCheck(m_mark);
        ui->Enable(m_canMark);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CToolsDialog, CDialog)
    ON_UPDATE_COMMAND_UI(ID_SKETCH_MARK, OnUpdateMark)
END_MESSAGE_MAP()

}  // namespace

TEST(DialogMenu, IdleUpdatesTheItemsOfAModelessDialogsMenuBar)
{
    CSketchSession s;
    ASSERT_TRUE(s.app.InitInstance());
    s.Main()->ShowWindow(SW_SHOW);
    CToolsDialog tools;
    ASSERT_TRUE(tools.Create(IDD_SKETCH_TOOLS, s.Main()));
    const HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(IDR_SKETCHMENU));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(::SetMenu(tools.GetSafeHwnd(), menu));
    tools.ShowWindow(SW_SHOW);
    const HMENU popup = ::GetSubMenu(menu, 0);
    ::EnableMenuItem(popup, ID_SKETCH_CLEAR, MF_BYCOMMAND | MF_GRAYED);

    struct Step {
        int mark;
        BOOL canMark;
        bool checked;
        bool grey;
    };
    for (const Step& step : {Step{1, TRUE, true, false}, Step{0, FALSE, false, true}, Step{1, TRUE, true, false}}) {
        tools.m_mark = step.mark;
        tools.m_canMark = step.canMark;
        s.app.OnIdle(0);
        const UINT state = ::GetMenuState(popup, ID_SKETCH_MARK, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_CHECKED) != 0, step.checked) << step.mark;
        EXPECT_EQ((state & MF_GRAYED) != 0, step.grey) << step.mark;
    }
    // An item without an update handler keeps the state the dialog gave it.
    EXPECT_NE(::GetMenuState(popup, ID_SKETCH_CLEAR, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // A modal loop's idle message does the same.
    tools.m_mark = 0;
    tools.SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    EXPECT_EQ(::GetMenuState(popup, ID_SKETCH_MARK, MF_BYCOMMAND) & MF_CHECKED, 0u);
    tools.DestroyWindow();
    ::DestroyMenu(menu);
}
