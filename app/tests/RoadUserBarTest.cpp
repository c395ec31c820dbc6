// The user bar through the started program's View > Toolbar menu: Edit User
// Bar changes the bar at once and its file when the editor closes; Change
// User Bar switches to another file, which a new name creates with the
// default buttons, and back.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/UserBarEditor.h"
#include "app/tests/RoadSupport.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"
#include "uitools/CheckListBoxEx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr UINT kBox = 32827;
constexpr UINT kUserBarCaption = 24568;

// The command ids a user-bar file holds, four bytes each.
std::vector<UINT> UserBarFileIds(const CString& path)
{
    std::ifstream in(KvNativePath(path), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<UINT> ids;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        ids.push_back(static_cast<UINT>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                        (static_cast<std::uint32_t>(bytes[at + 3]) << 24)));
    return ids;
}

class AppRoadUserBar : public KvRoadProgramTest {
protected:
    CString pathBefore;
    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        pathBefore = TheAppSettingValues().utbPathName;
    }
    void TearDown() override
    {
        KvRoadProgramTest::TearDown();
        TheAppSettingValues().utbPathName = pathBefore;
    }
    CUserToolBar& UserBar() const { return Frame()->Bars()->m_wndUserBar; }
    void Choose(UINT command)
    {
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), command)) << command;
        CScriptedUser::Pump();
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUserBar);

TEST_P(AppRoadUserBar, TheToolbarMenuEditsTheBarAndSwitchesItsFile)
{
    ASSERT_TRUE(StartProgram());
    const std::vector<UINT> defaults = {32822, 32823, 32827, 32826, 32833, 32834, 0, 33059, 32843, 32846, 33116};
    const CString first = TheAppSettingValues().utbPathName;
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_EQ(UserBar().GetButtonIds(), defaults);

    // Edit User Bar: Box unchecked leaves the bar at once, the file when the
    // editor closes.
    std::vector<UINT> whileOpen;
    CScriptedUser user;
    user.OnDialog(IDD_EDIT_USERBAR, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CEditUserbarDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CCheckListBoxEx& list = dialog->m_list;
        int box = -1;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItemData(i) == kBox)
                box = i;
        ASSERT_GE(box, 0);
        EXPECT_EQ(list.GetCheck(box), 1);
        list.SetCurSel(box);
        list.FlipCheckCondition(box);
        whileOpen = UserBar().GetButtonIds();
        EXPECT_EQ(UserBarFileIds(first), defaults);
        EXPECT_TRUE(d.Click(IDOK));
    });
    Choose(ID_EDIT_USER_BAR);
    std::vector<UINT> edited = defaults;
    edited.erase(edited.begin() + 2);
    EXPECT_EQ(whileOpen, edited);
    EXPECT_EQ(UserBar().GetButtonIds(), edited);
    EXPECT_EQ(UserBarFileIds(first), edited);

    // Change User Bar to a new name: asked first, the file is made with the
    // defaults and the bar's caption names it.
    const CString second = home.File("mine.udb");
    user.QueueFileDialogAnswer(second);
    user.QueueMessageBoxAnswer(IDYES);
    Choose(ID_CHANGE_USER_BAR);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"mine.udb"), -1);
    EXPECT_EQ(user.MessageBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    user.ClearMessageBoxes();
    EXPECT_EQ(TheAppSettingValues().utbPathName, second);
    EXPECT_EQ(UserBar().GetButtonIds(), defaults);
    EXPECT_EQ(UserBarFileIds(second), defaults);
    CString caption, name;
    UserBar().GetWindowText(caption);
    name.LoadString(kUserBarCaption);
    EXPECT_EQ(caption, name + L"-mine.udb");

    // And back: the edited bar again.
    user.QueueFileDialogAnswer(first);
    Choose(ID_CHANGE_USER_BAR);
    EXPECT_EQ(UserBar().GetButtonIds(), edited);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    EXPECT_TRUE(user.MessageBoxes().empty());
}
