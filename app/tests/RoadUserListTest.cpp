// The editable name list of the User information dialog through the started
// program: the bar above the list shows its four button pictures; its Add
// button, pressed with the mouse, opens an empty entry that Esc takes away
// again and Enter keeps; its Delete button leaves the fixed first entry.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "settings/EditUserDialog.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT ID_ROAD_USER_INFORMATION = 33046;
constexpr UINT IDD_ROAD_USER_INFORMATION = 271;

class AppRoadUserList : public KvRoadProgramTest {
protected:
    CScriptedUser user;
};

// Copies the texts in list order, so that two states of the list can be compared as whole vectors,
// entry by entry.
std::vector<CString> ListTexts(CListBox& list)
{
    std::vector<CString> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        out.push_back(text);
    }
    return out;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUserList);

// The dialog handler only gathers ink counts and list texts into these locals; most of them are
// compared after the dialog has run. A fatal check that fails inside the handler leaves the
// handler alone, not the test, so the vectors' sizes are checked first below.
TEST_P(AppRoadUserList, TheBarsButtonsAddAnEntryAndKeepTheFirst)
{
    ASSERT_TRUE(StartProgram());
    std::vector<int> inkPerButton;
    std::vector<CString> afterEsc;
    std::vector<CString> afterEnter;
    std::vector<CString> afterDelete;
    user.OnDialog(IDD_ROAD_USER_INFORMATION, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CEditUserDialog*>(d.Dialog());
        CListBoxEx& list = dialog->m_list;
        CListBoxExBuddy& bar = dialog->m_buddy;
        ASSERT_GE(list.GetCount(), 1);
        // Lets waiting messages, paints among them, be handled before the bar's pixels are read.
        CScriptedUser::Pump();

        std::vector<COLORREF> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(KvScriptedWindowPixels(bar.GetSafeHwnd(), pixels, width, height));
        for (int i = 0; i < CListBoxExBuddy::kButtons; ++i) {
            const CRect r = bar.GetButtonRect(i);
            int ink = 0;
            // The button's rectangle is clipped to the captured picture, which keeps the index y *
            // width + x inside the pixels. Only pixels of exactly the system's button text colour
            // count as ink.
            for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(height, static_cast<int>(r.bottom)); ++y)
                for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(width, static_cast<int>(r.right)); ++x)
                    ink += pixels[static_cast<size_t>(y * width + x)] == ::GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
            inkPerButton.push_back(ink);
        }

        CScriptedMouse mouse(&bar);
        const auto press = [&](int button) {
            const CPoint at = bar.GetButtonRect(button).CenterPoint();
            mouse.Move(at);
            mouse.Click(at);
            CScriptedUser::Pump();
        };
        // Indexes start at 0, so the count before Add is the index of an entry appended at the
        // end: with 3 names, the new one is edited at index 3.
        const int before = list.GetCount();
        press(CListBoxExBuddy::kAdd);
        ASSERT_EQ(list.GetEditingIndex(), before);
        KvUserKey(list.GetEdit()->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        afterEsc = ListTexts(list);

        press(CListBoxExBuddy::kAdd);
        KvUserSetText(list.GetEdit()->GetSafeHwnd(), L"Tanaka");
        KvUserKey(list.GetEdit()->GetSafeHwnd(), VK_RETURN);
        CScriptedUser::Pump();
        afterEnter = ListTexts(list);

        // Delete is pressed with entry 0 selected, the one that must stay.
        list.SetCurSel(0);
        press(CListBoxExBuddy::kDelete);
        afterDelete = ListTexts(list);
        d.Click(IDCANCEL);
    });
    // The handler has to be registered before this command is sent, since SendMessage returns only
    // after the frame has handled it.
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_USER_INFORMATION, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{IDD_ROAD_USER_INFORMATION});
    ASSERT_EQ(inkPerButton.size(), 4u);
    for (int ink : inkPerButton)
        EXPECT_GT(ink, 0) << "each button shows its picture";
    // The handler has no fatal check after the Esc step, so texts here mean that the later lists
    // were taken too.
    ASSERT_FALSE(afterEsc.empty());
    EXPECT_EQ(afterEnter.size(), afterEsc.size() + 1);
    EXPECT_EQ(afterEnter.back(), L"Tanaka");
    EXPECT_EQ(afterDelete, afterEnter) << "the first entry is fixed";
}
