// The drawing-command group buttons through the started program, with the
// command selection bound as the batch print program's view has it: a group
// button (Line, Box) makes its group the command type, a launcher of the
// Commands menu the tool within it, and Data Selection goes back to the
// select command. The main program's document menu holds no tool menus
// where the group pop-up looks for them, so no pop-up opens under a button;
// without the binding the buttons leave the select command in place.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"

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
