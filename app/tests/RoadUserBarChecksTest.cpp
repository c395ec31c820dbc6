// The check list of Edit User Bar in the started program, worked with the
// mouse and the space bar as a user does: a click in the box column ticks a
// command and puts its button on the bar, a click on the text only selects,
// the space bar ticks the selected command, and a ticked box is drawn with
// its tick.

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/UserBarEditor.h"
#include "app/UserToolBar.h"
#include "app/tests/RoadSupport.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "uitools/CheckListBoxEx.h"

#include <algorithm>
#include <vector>

namespace {

class AppRoadUserBarChecks : public KvRoadProgramTest {};

bool RoadBarHolds(CUserToolBar& bar, UINT id)
{
    const std::vector<UINT> ids = bar.GetButtonIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Dark pixels of the item's check column, as the list paints itself now.
int RoadBoxInk(CCheckListBoxEx& list, int item)
{
    list.Invalidate();
    list.UpdateWindow();
    std::vector<COLORREF> pixels;
    int w = 0, h = 0;
    if (!KvScriptedWindowPixels(list.GetSafeHwnd(), pixels, w, h))
        return -1;
    CRect r;
    list.GetItemRect(item, &r);
    int n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, h); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.left + 20, w); ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y) * w + x];
            n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
        }
    return n;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUserBarChecks);

TEST_P(AppRoadUserBarChecks, BoxClicksAndTheSpaceBarTickCommandsOntoTheBar)
{
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CUserToolBar& bar = frame->Bars()->m_wndUserBar;

    CScriptedUser user;
    bool ran = false;
    user.OnDialog(IDD_EDIT_USERBAR, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<CEditUserbarDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CCheckListBoxEx& list = dialog->m_list;
        CRect client;
        list.GetClientRect(&client);
        // Three commands shown unticked.
        std::vector<int> rows;
        for (int i = list.GetTopIndex(); i < list.GetCount() && rows.size() < 3; ++i) {
            CRect r;
            list.GetItemRect(i, &r);
            if (r.bottom > client.bottom)
                break;
            if (list.GetItemData(i) != 0 && list.GetCheck(i) == 0)
                rows.push_back(i);
        }
        ASSERT_EQ(rows.size(), 3u) << "the list shows too few unticked commands";
        const int boxed = rows[0], texted = rows[1], plain = rows[2];
        const UINT boxedId = static_cast<UINT>(list.GetItemData(boxed));
        const UINT textedId = static_cast<UINT>(list.GetItemData(texted));
        ASSERT_FALSE(RoadBarHolds(bar, boxedId));
        ASSERT_FALSE(RoadBarHolds(bar, textedId));
        auto rowPoint = [&](int i, int x) {
            CRect r;
            list.GetItemRect(i, &r);
            return CPoint(x, (r.top + r.bottom) / 2);
        };

        CScriptedMouse mouse(&list);
        mouse.Click(rowPoint(boxed, 10));
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetCheck(boxed), 1);
        EXPECT_TRUE(RoadBarHolds(bar, boxedId));

        // On the text: selected, not ticked.
        mouse.Click(rowPoint(texted, 60));
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetCurSel(), texted);
        EXPECT_EQ(list.GetCheck(texted), 0);
        EXPECT_FALSE(RoadBarHolds(bar, textedId));

        // The ticked box, not selected now, carries more ink than an empty one.
        const int ticked = RoadBoxInk(list, boxed);
        const int empty = RoadBoxInk(list, plain);
        EXPECT_GT(empty, 0) << "no box drawn";
        EXPECT_GT(ticked, empty + 4) << "no tick drawn";

        list.SetFocus();
        KvUserKey(list.GetSafeHwnd(), VK_SPACE);
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetCheck(texted), 1);
        EXPECT_TRUE(RoadBarHolds(bar, textedId));
        ran = true;
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_USER_BAR, 0), 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(ran) << "Edit User Bar did not open";
}
