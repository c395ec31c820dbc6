// The check list box: states beside the items, clicks and keys that toggle,
// the notification, the scale from the font and the marker row.
#include "platform/core/Exceptions.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/win/UserInput.h"
#include "uitools/CheckListBoxEx.h"
#include "uitools/FaceName.h"
#include "uitools/tests/UiHost.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <vector>

namespace {

// Creates real list windows under a host window and works them through calls, mouse clicks and key
// presses. What the list did is read back in two ways: the check states come from the list itself,
// and the notifications come from the id and code pairs the host has collected. kId ties the two
// together, since it is the id given to the list and the one Toggles() filters on. Input tests
// call Pump() before they look at either result.
constexpr UINT kId = 77;

// The constructor uses EXPECT because the ASSERT macros return from the function on failure, which
// a constructor does not allow. A failed creation is therefore reported and the test body still
// runs.
struct CheckListFixture {
    CUiHost host;
    CCheckListBoxEx list;
    CheckListFixture()
    {
        EXPECT_TRUE(host.CreateHost());
        EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                CRect(0, 0, 200, 150), &host, kId));
    }
    ~CheckListFixture()
    {
        // The child window goes before its parent; destroying the host first would take the list's
        // window with it.
        list.DestroyWindow();
        host.DestroyWindow();
    }
    std::vector<int> States()
    {
        std::vector<int> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetCheck(i));
        return out;
    }
    // Counts only pairs that match both the list's id and the check notification, so other
    // commands such as a selection change do not disturb the expected totals.
    int Toggles() const
    {
        int n = 0;
        for (const auto& c : host.commands)
            n += (c.first == kId && c.second == CCheckListBoxEx::kCheckChanged) ? 1 : 0;
        return n;
    }
    // The middle of the row's height keeps a click clear of the neighbouring rows, so x alone
    // decides the outcome.
    CPoint ItemPoint(int i, int x)
    {
        CRect r;
        list.GetItemRect(i, &r);
        return CPoint(x, (r.top + r.bottom) / 2);
    }
};

bool ThrowsInvalidArgument(const std::function<void()>& f)
{
    try {
        f();
    } catch (CException* e) {
        // The exception arrives as a pointer, so the handler has to release it through Delete().
        e->Delete();
        return true;
    }
    return false;
}

TEST(CheckListBoxEx, StatesFollowInsertionAndDeletion)
{
    CheckListFixture f;
    f.list.AddString(L"a");
    f.list.AddString(L"b");
    f.list.AddString(L"c");
    f.list.SetCheck(1, 1);
    EXPECT_EQ(f.list.InsertString(0, L"new"), 0);
    // The check belongs to the item, not to the index: "b" was checked at 1 and moves to 2 when
    // "new" goes in before it.
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(f.list.InsertString(2, L"mid"), 2);
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0, 0, 1, 0}));
    f.list.DeleteString(0);
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0, 1, 0}));
    CString text;
    f.list.GetText(2, text);
    EXPECT_EQ(text, CString(L"b"));

    const int count = f.list.GetCount();
    // The index equal to the count is the first one out of range: reading gives -1, writing is
    // ignored, and deleting throws and leaves the list as it was.
    EXPECT_EQ(f.list.GetCheck(count), -1);
    f.list.SetCheck(count, 1);
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0, 1, 0}));
    // SetCheck from code sends no notification; only user input does.
    EXPECT_EQ(f.Toggles(), 0);
    EXPECT_TRUE(ThrowsInvalidArgument([&] { f.list.DeleteString(static_cast<unsigned>(count)); }));
    EXPECT_EQ(f.list.GetCount(), count);
}

TEST(CheckListBoxEx, AClickInTheCheckColumnTogglesAndNotifies)
{
    struct Case {
        int x;
        int check;
        int toggles;
    };
    // The column ends between 23 and 24: x = 0 and x = 23 toggle, x = 24 does not. Each case
    // builds a new fixture, so states and notifications start from zero.
    for (const Case c : {Case{23, 1, 1}, Case{0, 1, 1}, Case{24, 0, 0}, Case{120, 0, 0}}) {
        CheckListFixture f;
        f.list.AddString(L"a");
        f.list.AddString(L"b");
        CScriptedMouse mouse(&f.list);
        mouse.Click(f.ItemPoint(1, c.x));
        Pump();
        EXPECT_EQ(f.list.GetCheck(1), c.check) << c.x;
        EXPECT_EQ(f.list.GetCheck(0), 0);
        EXPECT_EQ(f.Toggles(), c.toggles) << c.x;
    }
}

TEST(CheckListBoxEx, TheSpaceBarTogglesTheSelectionOnly)
{
    CheckListFixture f;
    f.list.AddString(L"a");
    f.list.AddString(L"b");
    f.list.SetFocus();
    // Nothing is selected yet, so the key has no item to act on and must not notify either.
    KvUserKey(f.list.m_hWnd, VK_SPACE);
    Pump();
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0}));
    EXPECT_EQ(f.Toggles(), 0);

    f.list.SetCurSel(1);
    KvUserKey(f.list.m_hWnd, VK_SPACE);
    Pump();
    EXPECT_EQ(f.States(), (std::vector<int>{0, 1}));
    KvUserKey(f.list.m_hWnd, VK_SPACE);
    Pump();
    EXPECT_EQ(f.States(), (std::vector<int>{0, 0}));
    // One notification for switching on and one for switching off.
    EXPECT_EQ(f.Toggles(), 2);
}

TEST(CheckListBoxEx, ScalesItemsFromTheDialogFont)
{
    CUiHost host;
    ASSERT_TRUE(host.CreateHost());
    HWND raw = ::CreateWindowEx(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0,
                                200, 100, host.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kId)), nullptr,
                                nullptr);
    ASSERT_NE(raw, nullptr);
    // Declared before the list and released after it: a window does not own the font set by
    // WM_SETFONT, so the font must outlive the window that uses it.
    CFont font;
    LOGFONTW lf{};
    lf.lfHeight = -15;
    SetLogFontFace(lf, L"MS Gothic");
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    ::SendMessage(raw, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), FALSE);

    CCheckListBoxEx list;
    EXPECT_DOUBLE_EQ(list.GetScale(), 1.0);
    // The window already has its font when it is attached, so the scale has to be picked up here:
    // 1.0 before, 1.25 with a font height of -15.
    ASSERT_TRUE(list.SubclassWindow(raw));
    EXPECT_DOUBLE_EQ(list.GetScale(), 1.25);
    MEASUREITEMSTRUCT mis{};
    list.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 23u);
    list.DestroyWindow();
    host.DestroyWindow();
}

TEST(CheckListBoxEx, TheMarkerRowShowsTheLastItemText)
{
    CheckListFixture f;
    f.list.AddString(L"first");
    f.list.AddString(L"marker");
    // The marker is item data, so the row keeps its own text "marker" while another text is drawn
    // for it.
    f.list.SetItemData(1, CCheckListBoxEx::kLastItemMarker);
    for (int i = 0; i < 2; ++i) {
        CRecordingDC dc;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{0, 0, 200, 19};
        f.list.DrawItem(&dis);
        bool found = false;
        // One matching call is enough; whatever else the row draws is ignored.
        for (const GdiCall& call : dc.GetCalls(true))
            found = found || call.text == (i == 0 ? L"first" : L"--- Last Item");
        EXPECT_TRUE(found) << i;
    }
}

}  // namespace
