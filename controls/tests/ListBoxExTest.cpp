// The editable list box: what the in-place editor keeps or drops, the fixed
// first item, the item limit and the change notice to the dialog.
#include <gtest/gtest.h>

#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/core/ResourceTable.h"
#include "controls/tests/GridHost.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <string>
#include <vector>

namespace {

// Each test gets a fresh list, created as a plain ListBox and then subclassed, under a host that
// logs its messages. Tests send input straight to the list or its editor and read back items,
// editing index and notices.
class ListBoxExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateTop(300, 300));
        // The editor's visibility is tested later, and IsWindowVisible is true only when the
        // parents are visible too, so the host has to be shown.
        m_host.ShowWindow(SW_SHOW);
        HWND h = ::CreateWindowEx(0, L"ListBox", L"",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                  10, 10, 200, 200, m_host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(500)),
                                  AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(h, nullptr);
        // Subclassing takes over a window that already exists, so its creation messages are past
        // and the editor has to come from this step.
        ASSERT_TRUE(m_list.SubclassWindow(h));
        ASSERT_NE(m_list.GetEdit(), nullptr);
    }
    void TearDown() override
    {
        m_list.DestroyWindow();
        m_host.DestroyWindow();
    }
    // Gives item i the data 100 + i, so the number tells where an item started: the third is 102
    // wherever it is moved.
    void Fill(const std::vector<std::wstring>& items)
    {
        m_list.ResetContent();
        for (size_t i = 0; i < items.size(); ++i) {
            const int at = m_list.AddString(items[i].c_str());
            m_list.SetItemData(at, 100 + i);
        }
    }
    std::vector<std::wstring> Items() const
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            CString s;
            m_list.GetText(i, s);
            out.emplace_back(static_cast<LPCTSTR>(s));
        }
        return out;
    }
    // Counts the change notices since the last call. Pumping first lets queued ones arrive, and
    // clearing the whole log makes the next count start at zero, so a call whose result is ignored
    // serves as a reset.
    int Notices()
    {
        CScriptedUser::Pump();
        const int n = m_host.Count(WM_COMMAND, CListBoxEx::kChangedCommand);
        m_host.log.clear();
        return n;
    }
    // Replaces the editor's whole text rather than typing characters, then sends the closing key.
    // SendMessage returns only after the key is handled, so callers can check the outcome at once.
    void Type(const wchar_t* text, UINT key)
    {
        m_list.GetEdit()->SetWindowText(text);
        m_list.GetEdit()->SendMessage(WM_KEYDOWN, key, 0);
    }
    void Key(UINT message, UINT key) { m_list.SendMessage(message, key, 0); }
    CGridHost m_host;
    CListBoxEx m_list;
};

TEST_F(ListBoxExTest, EndingAnEditKeepsOrDropsTheText)
{
    struct Case {
        const char* name;
        int index;  // 3 = a new item after the three given
        const wchar_t* typed;
        UINT key;
        std::vector<std::wstring> expected;
    };
    // Names are compared without regard to case, but an item does not clash with itself: over
    // Beta, "gAMMA" is refused because Gamma exists, while "BETA" is taken. A refused rename
    // leaves the old text; a refused new item disappears altogether.
    const Case cases[] = {
        {"rename", 1, L"Delta", VK_RETURN, {L"Alpha", L"Delta", L"Gamma"}},
        {"rename trims", 1, L"  Delta \t", VK_RETURN, {L"Alpha", L"Delta", L"Gamma"}},
        {"rename to another in other case", 1, L"gAMMA", VK_RETURN, {L"Alpha", L"Beta", L"Gamma"}},
        {"rename to itself in other case", 1, L"BETA", VK_RETURN, {L"Alpha", L"BETA", L"Gamma"}},
        {"rename cancelled", 1, L"Delta", VK_ESCAPE, {L"Alpha", L"Beta", L"Gamma"}},
        {"rename to empty deletes", 1, L"   ", VK_RETURN, {L"Alpha", L"Gamma"}},
        {"new item", 3, L"Delta", VK_RETURN, {L"Alpha", L"Beta", L"Gamma", L"Delta"}},
        {"new item cancelled", 3, L"Delta", VK_ESCAPE, {L"Alpha", L"Beta", L"Gamma"}},
        {"new item empty", 3, L"", VK_RETURN, {L"Alpha", L"Beta", L"Gamma"}},
        {"new item duplicate", 3, L"alpha", VK_RETURN, {L"Alpha", L"Beta", L"Gamma"}},
    };
    m_list.SetFirstItemFixed(FALSE);
    for (const Case& c : cases) {
        Fill({L"Alpha", L"Beta", L"Gamma"});
        Notices();
        m_list.BeginEditing(c.index);
        EXPECT_EQ(m_list.GetEditingIndex(), c.index) << c.name;
        EXPECT_TRUE(m_list.GetEdit()->IsWindowVisible()) << c.name;
        Type(c.typed, c.key);
        EXPECT_EQ(Items(), c.expected) << c.name;
        EXPECT_EQ(m_list.GetEditingIndex(), -1) << c.name;
        EXPECT_FALSE(m_list.GetEdit()->IsWindowVisible()) << c.name;
        // An ended edit is reported once however it ended, so cancelled and refused texts count as
        // well.
        EXPECT_EQ(Notices(), 1) << c.name;
        // The selection must not point past the end after a removal: with Beta gone two items are
        // left, so 2 would be stale.
        EXPECT_LT(m_list.GetCurSel(), m_list.GetCount()) << c.name;
    }
    // A taken text keeps the item's data.
    Fill({L"Alpha", L"Beta"});
    m_list.BeginEditing(1);
    Type(L"Omega", VK_RETURN);
    EXPECT_EQ(m_list.GetItemData(1), 101u);
}

TEST_F(ListBoxExTest, LosingTheFocusCommitsLikeEnter)
{
    Fill({L"Alpha", L"Beta"});
    Notices();
    m_list.BeginEditing(1);
    m_list.GetEdit()->SetWindowText(L"Zeta");
    // Focus moving inside the edit itself changes nothing.
    m_list.GetEdit()->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_list.GetEdit()->m_hWnd), 0);
    EXPECT_EQ(m_list.GetEditingIndex(), 1);
    // The wParam names the window that gains the focus. The host lies outside the editor, so this
    // time the edit is committed.
    m_list.GetEdit()->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_host.m_hWnd), 0);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Alpha", L"Zeta"}));
    EXPECT_EQ(m_list.GetEditingIndex(), -1);
    EXPECT_EQ(Notices(), 1);
}

TEST_F(ListBoxExTest, FixedFirstItemSurvivesTheKeyboardAndTheMouse)
{
    ASSERT_TRUE(m_list.IsFirstItemFixed());
    Fill({L"Default User", L"Ann", L"Bob"});
    Notices();
    CRect r0;
    m_list.GetItemRect(0, &r0);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r0.left + 5, r0.top + 2));
    m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r0.left + 5, r0.top + 2));
    EXPECT_EQ(m_list.GetCurrentIndex(), 0);
    Key(WM_KEYDOWN, VK_DELETE);
    m_list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(r0.left + 5, r0.top + 2));
    EXPECT_EQ(m_list.GetEditingIndex(), -1);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Default User", L"Ann", L"Bob"}));
    // Select, Delete and double-click on the fixed item change nothing, so the dialog must hear
    // nothing. This differs from the bar buttons, which report even a refused action.
    EXPECT_EQ(Notices(), 0);

    // Delete on another item removes it and tells the dialog.
    CRect r2;
    m_list.GetItemRect(2, &r2);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r2.left + 5, r2.top + 2));
    m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r2.left + 5, r2.top + 2));
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Default User", L"Ann"}));
    EXPECT_EQ(m_list.GetCurSel(), 1);
    EXPECT_EQ(Notices(), 1);

    // Without the flag the first item goes like any other.
    m_list.SetFirstItemFixed(FALSE);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r0.left + 5, r0.top + 2));
    m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r0.left + 5, r0.top + 2));
    Key(WM_KEYDOWN, VK_DELETE);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"Ann"}));
}

TEST_F(ListBoxExTest, DragsNeverDisplaceTheFixedFirstItem)
{
    struct Case {
        const char* name;
        BOOL fixed;
        int from, to;
        std::vector<std::wstring> expected;
    };
    // A refused drop is not redirected to the next row: B released on the fixed D at 0 stays at 2,
    // although releasing it on 1 puts it before A. With the flag off the same drag to 0 gives B,
    // D, A.
    const Case cases[] = {
        {"drag the fixed item", TRUE, 0, 2, {L"D", L"A", L"B"}},
        {"drop onto the fixed item", TRUE, 2, 0, {L"D", L"A", L"B"}},
        {"drop below it", TRUE, 2, 1, {L"D", L"B", L"A"}},
        {"free first item", FALSE, 2, 0, {L"B", L"D", L"A"}},
    };
    const auto point = [this](int item) {
        CRect r;
        m_list.GetItemRect(item, &r);
        return MAKELPARAM(r.left + 10, r.top + 2);
    };
    for (const Case& c : cases) {
        Fill({L"D", L"A", L"B"});
        m_list.SetFirstItemFixed(c.fixed);
        m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point(c.from));
        m_list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, point(c.to));
        // The insert item follows the pointer even for moves that will be refused, as in the first
        // two rows; the order is settled on release.
        EXPECT_EQ(m_list.GetInsertItem(), c.to) << c.name;
        m_list.SendMessage(WM_LBUTTONUP, 0, point(c.to));
        EXPECT_EQ(m_list.GetInsertItem(), -1) << c.name;
        EXPECT_EQ(Items(), c.expected) << c.name;
    }
    // No drag at all while an item is being edited.
    Fill({L"D", L"A", L"B"});
    m_list.SetFirstItemFixed(FALSE);
    m_list.BeginEditing(1);
    m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point(2));
    EXPECT_FALSE(m_list.IsDragging());
    Type(L"", VK_ESCAPE);
}

TEST_F(ListBoxExTest, MovesCarryTheDataAndStopAtTheEnds)
{
    Fill({L"A", L"B", L"C"});
    m_list.SetCurSel(2);
    // Alt with an arrow arrives as WM_SYSKEYDOWN. C moves from 2 to 1, taking its data 102 and the
    // selection along, so the next key acts on C again.
    Key(WM_SYSKEYDOWN, VK_UP);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"A", L"C", L"B"}));
    EXPECT_EQ(m_list.GetItemData(1), 102u);
    EXPECT_EQ(m_list.GetCurSel(), 1);
    // Left works like Up. The first press brings C to the top, even though the fixed-first flag is
    // at its default; the second finds no room and changes nothing.
    Key(WM_SYSKEYDOWN, VK_LEFT);
    Key(WM_SYSKEYDOWN, VK_LEFT);  // already at the top
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
    m_list.SetCurSel(2);
    Key(WM_SYSKEYDOWN, VK_DOWN);  // already at the bottom
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
    EXPECT_EQ(m_list.MoveUp(0), 0);
    m_list.MoveDown(-1);
    EXPECT_EQ(Items(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
}

TEST_F(ListBoxExTest, NewItemsStopAtTheMaximumAndOneEditAtATime)
{
    Fill({L"A", L"B"});
    m_list.SetMaxItems(3);
    m_list.BeginNewItem();
    EXPECT_EQ(m_list.GetEditingIndex(), 2);
    m_list.BeginEditing(0);  // ignored while an edit is open
    EXPECT_EQ(m_list.GetEditingIndex(), 2);
    Type(L"C", VK_RETURN);
    m_list.BeginNewItem();
    EXPECT_EQ(m_list.GetEditingIndex(), -1);
    EXPECT_EQ(m_list.GetCount(), 3);
    // Zero means no limit: a fourth item may be started at index 3 although the list already holds
    // three.
    m_list.SetMaxItems(0);
    m_list.BeginNewItem();
    EXPECT_EQ(m_list.GetEditingIndex(), 3);
    Type(L"", VK_ESCAPE);
    EXPECT_EQ(m_list.GetCount(), 3);
}

TEST_F(ListBoxExTest, BarButtonsHonourTheFixedFirstItemAndReport)
{
    HWND h = ::CreateWindowEx(0, L"Static", L"Users", WS_CHILD | WS_VISIBLE, 10, 220, 200, 24, m_host.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(501)), AfxGetInstanceHandle(), nullptr);
    CListBoxExBuddy bar;
    ASSERT_TRUE(bar.SubclassWindow(h));
    bar.SetListbox(&m_list);

    struct Case {
        const char* name;
        BOOL fixed;
        int sel;
        int button;
        std::vector<std::wstring> expected;
        int selAfter;
    };
    // After a delete the selection keeps its index if an item is still there, else it moves to the
    // last: deleting 2 of three leaves 1, deleting 0 leaves 0, which is now A. A refused action
    // leaves it as it was.
    const Case cases[] = {
        {"delete fixed first", TRUE, 0, CListBoxExBuddy::kDelete, {L"D", L"A", L"B"}, 0},
        {"delete last", TRUE, 2, CListBoxExBuddy::kDelete, {L"D", L"A"}, 1},
        {"delete first when free", FALSE, 0, CListBoxExBuddy::kDelete, {L"A", L"B"}, 0},
        {"delete nothing selected", FALSE, -1, CListBoxExBuddy::kDelete, {L"D", L"A", L"B"}, -1},
        {"up onto fixed first", TRUE, 1, CListBoxExBuddy::kUp, {L"D", L"A", L"B"}, 1},
        {"up", TRUE, 2, CListBoxExBuddy::kUp, {L"D", L"B", L"A"}, 1},
        {"down fixed first", TRUE, 0, CListBoxExBuddy::kDown, {L"D", L"A", L"B"}, 0},
        {"down when free", FALSE, 0, CListBoxExBuddy::kDown, {L"A", L"D", L"B"}, 1},
    };
    for (const Case& c : cases) {
        Fill({L"D", L"A", L"B"});
        Notices();
        m_list.SetFirstItemFixed(c.fixed);
        m_list.SetCurSel(c.sel);
        bar.DoButton(c.button);
        EXPECT_EQ(Items(), c.expected) << c.name;
        EXPECT_EQ(m_list.GetCurSel(), c.selAfter) << c.name;
        // Reported even when nothing changed.
        EXPECT_EQ(Notices(), 1) << c.name;
    }
    // Add opens a new item; the report comes when the edit ends.
    bar.DoButton(CListBoxExBuddy::kAdd);
    EXPECT_EQ(m_list.GetEditingIndex(), 3);
    EXPECT_EQ(Notices(), 0);
    Type(L"E", VK_RETURN);
    EXPECT_EQ(Notices(), 1);

    // The buttons stay right-aligned and centred as the bar is resized.
    for (const CSize size : {CSize(200, 24), CSize(320, 40), CSize(150, 20)}) {
        bar.MoveWindow(0, 0, size.cx, size.cy);
        for (int i = 0; i < CListBoxExBuddy::kButtons; ++i) {
            const int top = (size.cy - 20) / 2;
            // Buttons are 22 wide and 20 high, and 88 is the width of four. In a bar of 200 by 24
            // the top is 2, the first button spans 112 to 134 and the fourth ends at 200, the
            // right edge.
            EXPECT_EQ(bar.GetButtonRect(i), CRect(size.cx - 88 + 22 * i, top, size.cx - 66 + 22 * i, top + 20));
        }
    }
    // Detaching first leaves bar without a window, so the raw handle can be destroyed before bar
    // goes out of scope.
    bar.UnsubclassWindow();
    ::DestroyWindow(h);
}

// The list styles set on subclassing (extended selection among them) must
// not turn the template's single-selection list into a multiple one.
TEST_F(ListBoxExTest, FrameStylesKeepTheSelectionSingle)
{
    // Comparing the masked style with the mask itself demands every bit of it; testing for nonzero
    // would pass with just one set.
    EXPECT_EQ(m_list.GetStyle() & 0x50201D51u, 0x50201D51u);
    EXPECT_NE(m_list.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    Fill({L"Alpha", L"Beta", L"Gamma"});
    CRect r0, r2;
    m_list.GetItemRect(0, &r0);
    m_list.GetItemRect(2, &r2);
    CScriptedMouse mouse(&m_list);
    mouse.Click(CPoint(r0.left + 20, r0.CenterPoint().y));
    CScriptedUser::Pump();
    mouse.HoldKeys(MK_SHIFT);
    // In an extended list this shift-click would select items 0 to 2. A single-selection list
    // moves the selection to 2 and lets go of 0.
    mouse.Click(CPoint(r2.left + 20, r2.CenterPoint().y));
    CScriptedUser::Pump();
    // Shift is let go, or later tests would find it held.
    mouse.HoldKeys(0);
    mouse.Move(CPoint(r2.left + 20, r2.CenterPoint().y));
    EXPECT_EQ(m_list.GetCurSel(), 2);
    EXPECT_EQ(m_list.GetSelCount(), 1);
    EXPECT_EQ(m_list.GetSel(0), 0);
}

TEST(ListBoxExCreated, CreatingTheWindowMakesTheEditorToo)
{
    CGridHost host;
    ASSERT_TRUE(host.CreateTop());
    CListBoxEx list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                            CRect(0, 0, 100, 100), &host, 7));
    // Here the editor has to come from creating the window, not from subclassing. Object and
    // window are checked apart, because the object could exist without its window.
    ASSERT_NE(list.GetEdit(), nullptr);
    EXPECT_NE(list.GetEdit()->GetSafeHwnd(), nullptr);
    EXPECT_EQ(list.GetEdit()->GetDlgCtrlID(), 1);
    EXPECT_EQ(list.GetStyle() & 0x50201D51u, 0x50201D51u);
    EXPECT_NE(list.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_FALSE(list.GetEdit()->IsWindowVisible());
    list.SetEditTextLimit(24);
    EXPECT_EQ(list.GetEdit()->GetLimitText(), 24u);
    list.DestroyWindow();
    host.DestroyWindow();
}

TEST(ListBoxExBuddyTips, TooltipTextsInBothLanguages)
{
    KvSetApplicationModule(L"KorvaneG");
    AfxSetResourceHandle(AfxGetInstanceHandle());
    KvSetResourceLanguage(1033);
    EXPECT_EQ(CListBoxExBuddy::TooltipText(1), CString(L"Add"));
    EXPECT_EQ(CListBoxExBuddy::TooltipText(2), CString(L"Delete"));
    EXPECT_EQ(CListBoxExBuddy::TooltipText(3), CString(L"Move Upward"));
    EXPECT_EQ(CListBoxExBuddy::TooltipText(4), CString(L"Move Downward"));
    EXPECT_TRUE(CListBoxExBuddy::TooltipText(5).IsEmpty());
    KvSetResourceLanguage(1041);
    EXPECT_EQ(CListBoxExBuddy::TooltipText(1), CString(L"追加"));
    // The language outlives this test, so it is put back. The line is reached even if a check
    // above fails, since EXPECT does not stop the test.
    KvSetResourceLanguage(0);
}

}  // namespace
