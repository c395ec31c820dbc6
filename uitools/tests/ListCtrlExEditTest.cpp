// Editing cells of the report list in place: the keys, the clicks, the
// notifications and the check boxes.
#include "platform/win/ImageList.h"
#include "platform/win/UserInput.h"
#include "uitools/ListCtrlExEdit.h"
#include "uitools/tests/ListFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kBegin = 5001;
constexpr UINT kEnd = 5002;
constexpr UINT kEnd2 = 5003;

// Two rows of three columns. Columns 1 and 2 get a text limit and can be edited, while column 0
// gets none and stays read-only. Column 2 also takes digits only, so moving between 1 and 2
// changes both settings of the edit.
struct EditFixture : ListFixture<> {
    EditFixture()
    {
        Add({L"a0", L"a1", L"12"});
        Add({L"b0", L"b1", L"34"});
        list.EditColLimitText(1, 10);
        list.EditColLimitText(2, 5);
        list.EnableEditColOnlyNum(2, TRUE);
        // Three different command ids let the host count the begin, the end and the second end
        // apart from each other.
        list.SetBeginEditMessageID(kBegin);
        list.SetEndEditMessageID(kEnd);
        list.SetEndEditMessageID2(kEnd2);
    }
    HWND Edit() const { return list.GetEdit() != nullptr ? list.GetEdit()->GetSafeHwnd() : nullptr; }
    // Gives (-1, -1) when no cell is being edited, so one comparison covers both the position and
    // whether an edit is open.
    std::pair<int, int> At() const
    {
        int r = -1;
        int c = -1;
        return list.GetEditPosition(&r, &c) ? std::make_pair(r, c) : std::make_pair(-1, -1);
    }
    // Sends the key to the open edit, or to the list itself when there is none, and then pumps so
    // that posted notifications have arrived before the test counts them.
    void Key(UINT vk)
    {
        KvUserKey(Edit() != nullptr ? Edit() : list.m_hWnd, vk);
        Pump();
    }
};

TEST(ListCtrlExEdit, EnterOpensTheFirstEditableCellOfTheSelectedRow)
{
    EditFixture f;
    f.list.SetFocus();
    f.Key(VK_RETURN);
    // With no row selected Enter has no cell to open.
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));

    f.list.SelectItem(1);
    f.Key(VK_RETURN);
    ASSERT_EQ(f.At(), std::make_pair(1, 1));
    CString text;
    f.list.GetEdit()->GetWindowText(text);
    EXPECT_EQ(text, CString(L"b1"));
    EXPECT_EQ(f.list.GetEdit()->GetLimitText(), 10u);
    // GetEditRect answers in the list's client coordinates and GetWindowRect in screen
    // coordinates, hence the conversion before comparing.
    EXPECT_EQ(f.list.GetEditRect(1, 1), [&] { CRect r; f.list.GetEdit()->GetWindowRect(&r); f.list.ScreenToClient(&r); return r; }());
    EXPECT_EQ(f.host.Count(kBegin), 1);
}

// The walk is (0,1), (0,2), (1,1), (1,2) and then closed: column 0 is skipped, the end of a row
// leads to the next one, and nothing wraps round to the top. Every move stores the text of the
// cell it leaves.
TEST(ListCtrlExEdit, TabWalksTheEditableCellsAndStopsAfterTheLastRow)
{
    EditFixture f;
    f.list.SelectItem(0);
    f.list.BeginEdit(0, 1);
    KvUserSetText(f.Edit(), L"x1");
    f.Key(VK_TAB);
    ASSERT_EQ(f.At(), std::make_pair(0, 2));
    EXPECT_EQ(f.list.GetItemText(0, 1), CString(L"x1"));
    f.Key(VK_TAB);
    ASSERT_EQ(f.At(), std::make_pair(1, 1));
    EXPECT_NE(f.list.GetItemState(1, LVIS_SELECTED), 0u);
    f.Key(VK_RETURN);  // Enter moves on as Tab does
    ASSERT_EQ(f.At(), std::make_pair(1, 2));
    KvUserSetText(f.Edit(), L"99");
    f.Key(VK_TAB);
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));
    EXPECT_EQ(f.list.GetItemText(1, 2), CString(L"99"));
    // The last position outlives the edit: it still names cell (1,2) although At() reports none.
    EXPECT_EQ(f.list.GetLastSelectedRow(), 1);
    EXPECT_EQ(f.list.GetLastSelectedCol(), 2);
    // Storing edited texts does not set the modified flag, whereas a sort does.
    EXPECT_FALSE(f.list.IsModified());
}

// Escape throws the typed text away, while Up and Down store it. All three close the edit and give
// both end notifications once.
TEST(ListCtrlExEdit, EscapeAndTheOtherKeysEndTheEdit)
{
    for (const UINT vk : {VK_ESCAPE, VK_UP, VK_DOWN}) {
        EditFixture f;
        f.list.BeginEdit(0, 1);
        KvUserSetText(f.Edit(), L"typed");
        f.Key(vk);
        EXPECT_EQ(f.At(), std::make_pair(-1, -1)) << vk;
        EXPECT_EQ(f.list.GetItemText(0, 1), CString(vk == VK_ESCAPE ? L"a1" : L"typed")) << vk;
        EXPECT_EQ(f.host.Count(kEnd), 1) << vk;
        EXPECT_EQ(f.host.Count(kEnd2), 1) << vk;
    }
    EditFixture f;
    f.list.BeginEdit(0, 1);
    KvUserSetKeyDown(VK_SHIFT, TRUE);
    f.Key(VK_TAB);
    // The simulated Shift is let go again so that it does not stay down for the tests that follow.
    KvUserSetKeyDown(VK_SHIFT, FALSE);
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));
}

TEST(ListCtrlExEdit, NotificationsComePostedAndTheSecondEndSent)
{
    EditFixture f;
    f.list.BeginEdit(0, 1);
    EXPECT_EQ(f.host.Count(kBegin), 0);  // posted
    Pump();
    EXPECT_EQ(f.host.Count(kBegin), 1);
    f.list.BeginEdit(0, 2);  // moving an open edit stores and notifies its end
    EXPECT_EQ(f.list.GetItemText(0, 1), CString(L"a1"));
    Pump();
    EXPECT_EQ(f.host.Count(kEnd), 1);
    EXPECT_EQ(f.host.Count(kBegin), 2);
    f.list.EndEdit();
    // The count is 1, not 2: the earlier move from column 1 to column 2 posted kEnd but gave no
    // kEnd2. That one comes from EndEdit here, before any pumping.
    EXPECT_EQ(f.host.Count(kEnd2), 1);  // sent at once
    EXPECT_EQ(f.host.Count(kEnd), 1);
    Pump();
    EXPECT_EQ(f.host.Count(kEnd), 2);
    ASSERT_GE(f.host.commands.size(), 2u);
    EXPECT_EQ(f.host.commands.back().first, kEnd);  // after the sent one

    // Read-only columns and columns past the table are never edited.
    f.list.BeginEdit(0, 0);
    f.list.BeginEdit(0, 40);
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));
}

TEST(ListCtrlExEdit, OnlyADigitsOnlyColumnsEditFiltersCharacters)
{
    // Typed characters are filtered by the edit's character handler; here we
    // check that each column gives its edit its own setting as the edit moves.
    EditFixture f;
    f.list.BeginEdit(0, 2);
    ASSERT_NE(f.list.GetEdit(), nullptr);
    EXPECT_TRUE(f.list.GetEdit()->m_bOnlyNum);
    // Going from column 2 to column 1 has to clear the digits-only setting and replace the limit 5
    // by 10; going back has to restore both. A setting applied only when the edit is first opened
    // would fail here.
    f.list.BeginEdit(0, 1);
    EXPECT_FALSE(f.list.GetEdit()->m_bOnlyNum);
    EXPECT_EQ(f.list.GetEdit()->GetLimitText(), 10u);
    f.list.BeginEdit(1, 2);
    EXPECT_TRUE(f.list.GetEdit()->m_bOnlyNum);
    EXPECT_EQ(f.list.GetEdit()->GetLimitText(), 5u);
}

// ImmGetContext returns null for a window with no input context, which is how the test sees that
// the input method is off.
TEST(ListCtrlExEdit, TheInputMethodFollowsTheColumnAsTheEditMoves)
{
    // Japanese names are typed into a text column after a digits-only one.
    EditFixture f;
    f.list.BeginEdit(0, 2);
    ASSERT_NE(f.Edit(), nullptr);
    EXPECT_EQ(::ImmGetContext(f.Edit()), nullptr);
    f.list.BeginEdit(0, 1);
    EXPECT_NE(::ImmGetContext(f.Edit()), nullptr);
    f.list.BeginEdit(1, 2);
    EXPECT_EQ(::ImmGetContext(f.Edit()), nullptr);
    f.list.BeginEdit(1, 2);  // staying digits-only keeps it off
    EXPECT_EQ(::ImmGetContext(f.Edit()), nullptr);
    // The text column must get its context back even after two digits-only cells in a row. Saving
    // the context again on the second one would store null over the real one, and this check would
    // fail.
    f.list.BeginEdit(1, 1);
    EXPECT_NE(::ImmGetContext(f.Edit()), nullptr);
}

TEST(ListCtrlExEdit, AClickSelectsFirstAndASecondClickEdits)
{
    EditFixture f;
    CScriptedMouse mouse(&f.list);
    mouse.Click(f.Cell(1, 1));
    Pump();
    EXPECT_EQ(f.list.GetSelectedItem(), 1);
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));
    mouse.Click(f.Cell(1, 1));
    Pump();
    ASSERT_EQ(f.At(), std::make_pair(1, 1));
    int from = -1;
    int to = -1;
    // The opened edit has its whole text selected, 0 to 2 for the two characters of "b1", so
    // typing replaces it.
    f.list.GetEdit()->GetSel(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
    EXPECT_EQ(CWnd::GetFocus(), f.list.GetEdit()) << "the list's own click does not take the edit away";

    // A click below every row ends the edit.
    mouse.Click(CPoint(50, 190));
    Pump();
    EXPECT_EQ(f.At(), std::make_pair(-1, -1));
}

TEST(ListCtrlExEdit, CheckBoxCellsAndStateIconsToggleOnClicks)
{
    EditFixture f;
    // The state of a check box cell is its text, "0" or "1", and a click swaps the two.
    f.list.CheckBoxCol(2, TRUE);
    f.list.SetItemText(0, 2, L"0");
    f.list.SetItemText(1, 2, L"0");
    // Row 1 is disabled, so the click on it below must leave its "0" as it was.
    f.list.DisableCheckBoxRow(1, TRUE);
    f.list.EditColLimitText(2, 0);
    CScriptedMouse mouse(&f.list);
    mouse.Click(f.Cell(0, 2));
    mouse.Click(f.Cell(1, 2));
    Pump();
    EXPECT_EQ(f.list.GetItemText(0, 2), CString(L"1"));
    EXPECT_EQ(f.list.GetItemText(1, 2), CString(L"0"));
    mouse.Click(f.Cell(0, 2));
    Pump();
    EXPECT_EQ(f.list.GetItemText(0, 2), CString(L"0"));

    CImageList states;
    ASSERT_TRUE(states.Create(16, 16, ILC_COLOR | ILC_MASK, 2, 0));
    f.list.SetImageList(&states, LVSIL_STATE);
    // State images are counted from 1, since 0 means no image. INDEXTOSTATEIMAGEMASK(1) is 0x1000
    // and (2) is 0x2000; the clicks go from 1 to 2 and back.
    f.list.SetItemState(0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
    CRect row;
    f.list.GetItemRect(0, &row, LVIR_BOUNDS);
    // Five pixels from the left edge lies within the 16 pixel wide state icon.
    mouse.Click(CPoint(row.left + 5, row.CenterPoint().y));
    Pump();
    EXPECT_EQ(f.list.GetItemState(0, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(2)));
    mouse.Click(CPoint(row.left + 5, row.CenterPoint().y));
    Pump();
    EXPECT_EQ(f.list.GetItemState(0, LVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    // The image list is declared after the fixture and so is destroyed before it. Taking it off
    // here keeps the list from holding a handle that is gone.
    f.list.SetImageList(nullptr, LVSIL_STATE);
}

}  // namespace
