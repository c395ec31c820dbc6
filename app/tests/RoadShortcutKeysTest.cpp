// Shortcut keys through the started program: the default keys typed into a
// drawing window turn its pages; a key the user binds in Setting > Shortcut
// Setting runs its command from the drawing window, shows in the command's
// menu item and is still bound after the program was started again.

#include "app/MainFrame.h"
#include "app/ShortcutDialog.h"
#include "app/tests/RoadSupport.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/UserInput.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kShortcutSettingCommand = 33253;
constexpr UINT kCompleteRangeSelection = 33290;

class AppRoadShortcutKeys : public KvRoadProgramTest {
protected:
    int onlyAllSeeBefore = 0;
    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        onlyAllSeeBefore = TheProgramSettings().search.onlyallsee;
    }
    void TearDown() override
    {
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        KvRoadProgramTest::TearDown();
        TheProgramSettings().search.onlyallsee = onlyAllSeeBefore;
    }
    // A key typed into the active drawing window, with Ctrl held or not.
    void Type(UINT key, bool ctrl = false)
    {
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        KvUserSetKeyDown(VK_CONTROL, ctrl ? TRUE : FALSE);
        ASSERT_TRUE(KvUserKey(view->GetSafeHwnd(), key));
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        CScriptedUser::Pump();
    }
    // The text the frame's menu shows for a command once its popup opened.
    CString MenuText(UINT command)
    {
        CMenu* menu = Frame()->GetMenu();
        CString text;
        if (menu != nullptr)
            menu->GetMenuString(command, text, MF_BYCOMMAND);
        return text;
    }
};

int ShortcutRowOf(CListCtrl& list, int command)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (static_cast<int>(list.GetItemData(row)) == command)
            return row;
    return -1;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadShortcutKeys);

// N and the keypad's decimal point go to the next page, B and keypad 2 to
// the previous one; at either end the page stays.
TEST_P(AppRoadShortcutKeys, TheDefaultKeysTurnThePagesOfTheDrawingWindow)
{
    KvScratchFolder dir;
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "keys.pdn")));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewPageNo(), 1);
    KvWaitUntilTheViewTakesClicks();

    struct Step {
        UINT key;
        int page;  // the page shown afterwards
    };
    const Step steps[] = {
        {'N', 2}, {VK_DECIMAL, 3}, {'N', 3}, {'B', 2}, {VK_NUMPAD0 + 2, 1}, {'B', 1},
    };
    for (const Step& s : steps) {
        Type(s.key);
        EXPECT_EQ(view->GetViewPageNo(), s.page) << "key " << s.key;
    }
    // What the window shows follows: page 1's marker, not page 2's.
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_FALSE(KvRoadInkAt(view, CDoublePoint(600, 600)));
}

// Ctrl+E bound to Complete Range Selection in the dialog (a double click on
// the row, then the key): typed into the drawing window it switches the
// option, the menu item names it, and a new start of the program keeps it.
TEST_P(AppRoadShortcutKeys, AKeyBoundInTheDialogRunsItsCommandAndIsKeptForTheNextStart)
{
    KvScratchFolder dir;
    const CString path = KvMakeThreePageRoadDrawing(dir, "bound.pdn");
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    KvWaitUntilTheViewTakesClicks();

    // Unbound, Ctrl+E runs nothing.
    int& onlyAllSee = TheProgramSettings().search.onlyallsee;
    onlyAllSee = 0;
    Type('E', true);
    EXPECT_EQ(onlyAllSee, 0);

    CScriptedUser user;
    CString keyShown;
    user.OnDialog(IDD_SHORTCUT_SETTING, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CShortcutDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CListCtrl& list = dialog->m_list;
        const int row = ShortcutRowOf(list, kCompleteRangeSelection);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(list.GetItemText(row, 1).IsEmpty());
        list.EnsureVisible(row, FALSE);
        CRect item;
        ASSERT_TRUE(list.GetItemRect(row, &item, LVIR_BOUNDS));
        CScriptedMouse mouse(&list);
        mouse.Click(item.CenterPoint());
        mouse.DoubleClick(item.CenterPoint());
        keyShown = list.GetItemText(row, 1);
        EXPECT_TRUE(d.IsEnabled(IDC_SHORTCUT_DELETE));
        EXPECT_TRUE(d.Click(IDCANCEL));
    });
    user.OnDialog(IDD_KEY_TYPING, [](CDialogDriver& d) {
        auto* capture = dynamic_cast<CKeyTypingDlg*>(d.Dialog());
        ASSERT_NE(capture, nullptr);
        KvUserSetKeyDown(VK_CONTROL, TRUE);
        KvUserSetKeyDown('E', TRUE);
        capture->PollKeys();
        KvUserSetKeyDown('E', FALSE);
        KvUserSetKeyDown(VK_CONTROL, FALSE);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kShortcutSettingCommand));
    CScriptedUser::Pump();
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(keyShown, L"[Ctrl]+'E'");

    KvWaitUntilTheViewTakesClicks();
    Type('E', true);
    EXPECT_EQ(onlyAllSee, 1);
    // Without Ctrl the letter is no shortcut.
    Type('E');
    EXPECT_EQ(onlyAllSee, 1);

    // The menu names the key; choosing the item switches the option back.
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kCompleteRangeSelection));
    CScriptedUser::Pump();
    EXPECT_EQ(onlyAllSee, 0);
    const CString item = MenuText(kCompleteRangeSelection);
    EXPECT_GE(item.Find(L"Ctrl"), 0) << CStringA(item).GetString();
    EXPECT_GE(item.Find(L"E"), item.Find(L"Ctrl")) << CStringA(item).GetString();

    // Started again, the program still runs the command from the key.
    StopProgram();
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    KvWaitUntilTheViewTakesClicks();
    onlyAllSee = 0;
    Type('E', true);
    EXPECT_EQ(onlyAllSee, 1);
}
