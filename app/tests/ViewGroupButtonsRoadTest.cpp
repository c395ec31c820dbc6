// The drawing-command group buttons through the started program, with the
// command selection bound as the batch print program's view has it: a group
// button (Line, Box) makes its group the command type, a launcher of the
// Commands menu the tool within it, and Data Selection goes back to the
// select command. The main program's document menu holds no tool menus
// where the group pop-up looks for them, so no pop-up opens under a button;
// without the binding the buttons leave the select command in place.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "platform/afx/ToolBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ToolTipCtrl.h"
#include "view/LentraxView.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr UINT kGroupsRoadLine = 32799;
constexpr UINT kGroupsRoadContinuousLine = 32823;  // Commands > Line, kind 1
constexpr UINT kGroupsRoadBox = 32829;
constexpr UINT kGroupsRoadDataSelection = 32812;

class AppRoadCommandGroups : public KvRoadProgramTest {
protected:
    CScriptedUser user;

    // A bar button's command goes to the frame, which routes it to the
    // active view.
    void Press(UINT button)
    {
        Frame()->SendMessage(WM_COMMAND, button, 0);
        CScriptedUser::Pump();
    }

    // The bar on the screen, its buttons brought up to date.
    CToolBarEx& ShownBar(CToolBarEx& bar)
    {
        Frame()->ShowControlBar(&bar, TRUE, FALSE);
        Frame()->RecalcLayout();
        program->OnIdle(0);
        CScriptedUser::Pump();
        bar.UpdateWindow();
        return bar;
    }

    // Pixels of the button unlike its top-left corner: its picture.
    static int PictureInk(CToolBar& bar, int index)
    {
        CRect r;
        bar.GetItemRect(index, &r);
        CClientDC dc(&bar);
        const COLORREF face = dc.GetPixel(r.left + 1, r.top + 1);
        int ink = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x)
                if (dc.GetPixel(x, y) != face)
                    ++ink;
        return ink;
    }

    // The tip shown while the pointer rests on the button.
    static CString TipOver(CToolBarEx& bar, int index)
    {
        CRect r;
        bar.GetItemRect(index, &r);
        CScriptedMouse mouse(&bar);
        mouse.Move(CPoint(r.left + 1, r.top + 1));
        mouse.Move(r.CenterPoint());
        CScriptedUser::Pump();
        CString text;
        CToolTipCtrl* tip = bar.GetToolTips();
        if (tip != nullptr && ::IsWindowVisible(tip->GetSafeHwnd()))
            text = CDialogDriver::ShownText(tip->GetSafeHwnd());
        mouse.Move(CPoint(r.left, r.bottom + 300));
        CScriptedUser::Pump();
        return text;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCommandGroups);

TEST_P(AppRoadCommandGroups, GroupButtonsAndLaunchersChooseTheCommandOnlyWhereTheSelectionIsBound)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "groups.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    KvWaitUntilTheViewTakesClicks();

    // Unbound: the Line button changes nothing and opens nothing.
    Press(kGroupsRoadLine);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_TRUE(user.PopupMenus().empty());

    CPDFuncManager::SetCommandSelection(TRUE);
    Press(kGroupsRoadLine);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 1);
    EXPECT_TRUE(user.PopupMenus().empty());
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kGroupsRoadContinuousLine));
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 1);
    EXPECT_EQ(CPDFuncManager::GetFuncKind(), 1);

    Press(kGroupsRoadBox);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 2);
    Press(kGroupsRoadDataSelection);
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
}

// The command bar starts with Data Selection and the group buttons, each with
// its group's picture and tip; the circuit bar starts with Electric Commands.
// A click on Box where the user clicks leaves the select command, opens no
// menu and shows no message in the main program.
TEST_P(AppRoadCommandGroups, TheCommandAndCircuitBarsStartWithTheGroupButtons)
{
    const bool english = GetParam() == 2;
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "groupbar.pdn")));
    ASSERT_NE(ActiveView(), nullptr);
    KvWaitUntilTheViewTakesClicks();
    CMainFrameBars* bars = Frame()->Bars();
    ASSERT_NE(bars, nullptr);
    CToolBarEx& command = ShownBar(bars->m_wndCommandBar);
    CToolBarEx& circuit = ShownBar(bars->m_wndCircuitBar);
    if (const char* picture = std::getenv("KV_ROAD_PICTURE"))
        KvWriteViewPicture(&command, picture);

    struct Button {
        CToolBarEx* bar;
        int index;
        UINT id;
        const wchar_t* english;
        const wchar_t* japanese;
    } const buttons[] = {
        {&command, 0, 32812, L"Data Selection", L"データ選択"},
        {&command, 1, 32799, L"Line", L"線"},
        {&command, 2, 32829, L"Box", L"矩形"},
        {&command, 3, 32800, L"Arc", L"円・円弧"},
        {&command, 4, 32815, L"Character", L"文字"},
        {&command, 5, 32816, L"Dimension", L"寸法"},
        {&command, 6, 32885, L"Notes", L"注記"},
        {&command, 7, 33084, L"Hatching", L"ハッチング"},
        {&command, 8, 33115, L"Drawing Auxiliary", L"作図補助"},
        {&command, 9, 33351, L"Function", L"機能"},
        {&command, 10, 33128, L"Delete", L"削除"},
        {&command, 11, 32817, L"Edit", L"編集"},
        {&circuit, 0, 33055, L"Electric Commands", L"電気コマンド"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(testing::Message() << "button " << b.id);
        ASSERT_EQ(b.bar->GetItemID(b.index), b.id);
        EXPECT_EQ(b.bar->GetButtonStyle(b.index) & (TBBS_SEPARATOR | TBBS_DISABLED), 0u);
        EXPECT_GT(PictureInk(*b.bar, b.index), 6);
        EXPECT_EQ(TipOver(*b.bar, b.index), CString(english ? b.english : b.japanese));
    }
    // The per-tool buttons follow the groups after a separator.
    EXPECT_NE(command.GetButtonStyle(12) & TBBS_SEPARATOR, 0u);
    EXPECT_EQ(command.GetItemID(13), 32822u);
    EXPECT_NE(circuit.GetButtonStyle(1) & TBBS_SEPARATOR, 0u);
    EXPECT_EQ(circuit.GetItemID(2), 33056u);

    CRect box;
    command.GetItemRect(2, &box);
    CScriptedMouse mouse(&command);
    mouse.Click(box.CenterPoint());
    CScriptedUser::Pump();
    EXPECT_EQ(CPDFuncManager::GetFuncType(), 0);
    EXPECT_TRUE(user.PopupMenus().empty());
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

// In a format document Electric Commands is grey; the other groups stay.
TEST_P(AppRoadCommandGroups, ElectricCommandsIsGreyInAFormat)
{
    KvScratchFolder dir;
    const CString format = dir.File("GROUPS.FTL");
    KvMakeTestFormat(format, L"groups", 1, 1);
    ASSERT_TRUE(StartProgram(format));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetDocument()->m_nDocKind, 3);
    CToolBarEx& command = ShownBar(Frame()->Bars()->m_wndCommandBar);
    CToolBarEx& circuit = ShownBar(Frame()->Bars()->m_wndCircuitBar);
    ASSERT_EQ(circuit.GetItemID(0), 33055u);
    EXPECT_NE(circuit.GetButtonStyle(0) & TBBS_DISABLED, 0u);
    EXPECT_EQ(circuit.GetButtonStyle(0) & TBBS_CHECKED, 0u);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(command.GetButtonStyle(i) & TBBS_DISABLED, 0u) << command.GetItemID(i);
}
