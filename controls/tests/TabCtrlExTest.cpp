// The tab control with disabled tabs: what disabling does to the selection,
// how selection requests and arrow keys skip disabled tabs, clicks, and a
// property sheet's tab strip taken over.
#include <gtest/gtest.h>

#include "controls/TabCtrlEx.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/MouseInput.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"

#include <set>
#include <vector>

namespace {

// Keeps the tab notifications it gets.
class CTabHost : public CWnd {
public:
    // Notification codes in order of arrival. A test clears them just before the step it looks at,
    // so that its set-up cannot add to them.
    std::vector<UINT> codes;
    BOOL CreateTop()
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 200, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A WM_NOTIFY lParam points at a structure that begins with an NMHDR, so the code can be
        // read whatever the notification. The message still goes on to CWnd; the drawing test
        // depends on that, as it sends WM_DRAWITEM to this window and expects the tabs to paint.
        if (message == WM_NOTIFY)
            codes.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TabCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateTop());
        m_host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 150), &m_host, 40));
        // Appending at the current count gives the tabs the indexes 0 to 4 in the order of their
        // names.
        for (const wchar_t* name : {L"Zero", L"One", L"Two", L"Three", L"Four"})
            m_tabs.InsertItem(m_tabs.GetItemCount(), name);
        m_tabs.SetCurSel(0);
    }
    void TearDown() override { m_host.DestroyWindow(); }
    // Disables the tabs in the order given, which is also the order the control lists them in. A
    // failed ASSERT_TRUE leaves only this helper; the calling test runs on.
    void Disable(std::initializer_list<int> tabs)
    {
        for (int t : tabs)
            ASSERT_TRUE(m_tabs.EnableTab(t, FALSE)) << t;
    }
    CTabHost m_host;
    CTabCtrlEx m_tabs;
};

TEST_F(TabCtrlExTest, DisablingTheSelectedTabMovesTheSelectionAndTellsTheParent)
{
    m_tabs.SetCurSel(4);
    m_host.codes.clear();
    ASSERT_TRUE(m_tabs.EnableTab(4, FALSE));
    // From the last tab the search starts again at tab 0.
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    EXPECT_EQ(m_host.codes, std::vector<UINT>{TCN_SELCHANGE});
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int pos = -1;
    EXPECT_FALSE(m_tabs.IsTabEnabled(4, &pos));
    EXPECT_EQ(pos, 0);

    // The disabled list now reads 4, 1, 2. Disabling tab 0 next makes it 4, 1, 2, 0 and sends the
    // selection forward from 0 past 1 and 2 to 3.
    Disable({1, 2});
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    ASSERT_TRUE(m_tabs.EnableTab(0, FALSE));
    EXPECT_EQ(m_tabs.GetCurSel(), 3);

    // Tab 3 is the only enabled one: it cannot be disabled, nothing changes.
    m_host.codes.clear();
    EXPECT_FALSE(m_tabs.EnableTab(3, FALSE));
    EXPECT_TRUE(m_tabs.IsTabEnabled(3));
    EXPECT_EQ(m_tabs.GetCurSel(), 3);
    EXPECT_TRUE(m_host.codes.empty());

    // Already so: TRUE without change; outside the tabs: FALSE.
    EXPECT_TRUE(m_tabs.EnableTab(1, FALSE));
    EXPECT_TRUE(m_tabs.EnableTab(3, TRUE));
    EXPECT_FALSE(m_tabs.EnableTab(5, FALSE));
    EXPECT_FALSE(m_tabs.EnableTab(-1, TRUE));
    // A tab that does not exist also counts as not enabled, so FALSE alone does not prove that a
    // tab is in the disabled list.
    EXPECT_FALSE(m_tabs.IsTabEnabled(5));
    // Enabling takes the tab out of the list, keeping the others' order.
    ASSERT_TRUE(m_tabs.EnableTab(2, TRUE));
    EXPECT_TRUE(m_tabs.IsTabEnabled(2));
    // The list was 4, 1, 2, 0. Without tab 2 it is 4, 1, 0, so tab 0 moves up from position 3 to
    // 2.
    EXPECT_FALSE(m_tabs.IsTabEnabled(0, &pos));
    EXPECT_EQ(pos, 2);
}

TEST_F(TabCtrlExTest, NextEnabledTabGoesRound)
{
    Disable({0, 2, 3});
    // Only tabs 1 and 4 are enabled. The start tab itself counts: 4 forward gives 4 and 1 backward
    // gives 1. A disabled start moves on, as 2 does forward past 3 to 4, and 0 backward goes round
    // the end to 4.
    struct Case {
        int start;
        BOOL forward;
        int expected;
    } cases[] = {{2, TRUE, 4}, {4, TRUE, 4}, {0, TRUE, 1}, {2, FALSE, 1}, {0, FALSE, 4}, {1, FALSE, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(m_tabs.NextEnabledTab(c.start, c.forward), c.expected) << c.start << " " << c.forward;
    Disable({1});
    m_tabs.SetCurSel(4);
    EXPECT_EQ(m_tabs.NextEnabledTab(0, TRUE), 4);
}

TEST_F(TabCtrlExTest, SelectionRequestsForDisabledTabsAreRedirectedOrRefused)
{
    // The result column is what TCM_SETCURSEL returns: the tab selected before for a plain
    // selection, 0 when the requested neighbour was disabled and a search was made, -1 for a
    // refused jump. As 0 comes back whether or not the search found another tab, the selected
    // column is needed to tell the two apart.
    struct Case {
        const char* name;
        int current;
        std::set<int> disabled;
        int request;
        LRESULT result;
        int selected;
    } cases[] = {
        {"next tab disabled: on forward", 1, {2}, 2, 0, 3},
        {"previous tab disabled: on backward", 3, {2}, 2, 0, 1},
        {"from the last to tab 0 goes forward", 4, {0}, 0, 0, 1},
        {"from tab 0 to the last goes backward", 0, {4}, 4, 0, 3},
        {"a jump to a disabled tab is refused", 1, {4}, 4, -1, 1},
        {"nothing enabled that way", 1, {2, 3, 4, 0}, 2, 0, 1},
        {"enabled tabs are selected as asked", 1, {2}, 3, 1, 3},
    };
    for (const Case& c : cases) {
        // The cases share one control, so what the last one disabled is enabled again first.
        for (int t = 0; t < 5; ++t)
            m_tabs.EnableTab(t, TRUE);
        // Selected before anything is disabled, while each tab can still be reached. No case
        // disables its current tab, so the selection must still be there afterwards, which the
        // ASSERT_EQ confirms.
        m_tabs.SetCurSel(c.current);
        for (int t : c.disabled)
            m_tabs.EnableTab(t, FALSE);
        ASSERT_EQ(m_tabs.GetCurSel(), c.current) << c.name;
        EXPECT_EQ(m_tabs.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(c.request)), c.result) << c.name;
        EXPECT_EQ(m_tabs.GetCurSel(), c.selected) << c.name;
    }
}

TEST_F(TabCtrlExTest, ArrowKeysWrapAndSkipDisabledTabs)
{
    // Wrapping and skipping work together: up from 0 with 3 and 4 disabled goes round to 4, then
    // past 3 to 2.
    struct Case {
        const char* name;
        std::set<int> disabled;
        int current;
        UINT key;
        int selected;
    } cases[] = {
        {"right on the last", {}, 4, VK_RIGHT, 0},
        {"right on the last, tab 0 disabled", {0}, 4, VK_RIGHT, 1},
        {"down skips a disabled tab", {2}, 1, VK_DOWN, 3},
        {"left on the first", {}, 0, VK_LEFT, 4},
        {"up skips back", {3, 4}, 0, VK_UP, 2},
    };
    for (const Case& c : cases) {
        for (int t = 0; t < 5; ++t)
            m_tabs.EnableTab(t, TRUE);
        m_tabs.SetCurSel(c.current);
        for (int t : c.disabled)
            m_tabs.EnableTab(t, FALSE);
        m_host.codes.clear();
        m_tabs.SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(m_tabs.GetCurSel(), c.selected) << c.name;
        // Comparing whole vectors demands exactly one notification, so a skipped tab must not
        // announce itself on the way.
        EXPECT_EQ(m_host.codes, std::vector<UINT>{TCN_SELCHANGE}) << c.name;
    }
}

TEST_F(TabCtrlExTest, ClicksReachOnlyEnabledTabs)
{
    Disable({2});
    auto click = [&](int tab) {
        CRect r;
        m_tabs.GetItemRect(tab, &r);
        // Button down and up go to the same point, the middle of the tab, to make a full click.
        KvUserMouse(m_tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint(), MK_LBUTTON);
        KvUserMouse(m_tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint(), 0);
    };
    click(2);
    // Tab 0 was selected by SetUp, so finding it still selected shows that the click did nothing.
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    click(3);
    EXPECT_EQ(m_tabs.GetCurSel(), 3);
}

TEST_F(TabCtrlExTest, DisabledTabsAreDrawnGrey)
{
    ASSERT_TRUE((m_tabs.GetStyle() & TCS_OWNERDRAWFIXED) == 0);
    ASSERT_TRUE(m_tabs.SubclassTabControl(&m_tabs));  // itself: only the style
    EXPECT_NE(m_tabs.GetStyle() & TCS_OWNERDRAWFIXED, 0u);
    Disable({1});
    CClientDC screen(&m_tabs);
    // Has one tab painted into a bitmap of its own and returns the set of colours found there. The
    // set tells whether a colour occurs, not where or how often.
    auto inks = [&](int tab) {
        CDC mem;
        CBitmap bmp;
        mem.CreateCompatibleDC(&screen);
        // Made compatible with the window's DC, not with mem: a new memory DC holds a monochrome
        // bitmap, and a copy of that format would lose the colours being tested.
        bmp.CreateCompatibleBitmap(&screen, 80, 24);
        CBitmap* old = mem.SelectObject(&bmp);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.itemID = static_cast<UINT>(tab);
        dis.hDC = mem.GetSafeHdc();
        dis.hwndItem = m_tabs.m_hWnd;
        dis.CtlID = 40;
        dis.rcItem = RECT{0, 0, 80, 24};
        // Goes to the parent, as Windows does for owner-drawn controls, so the route back to the
        // tabs is tested too.
        m_host.SendMessage(WM_DRAWITEM, 40, reinterpret_cast<LPARAM>(&dis));
        std::set<COLORREF> seen;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                seen.insert(mem.GetPixel(x, y));
        // bmp is destroyed before mem, so it must be out of the DC by then; GDI does not delete a
        // bitmap that is still selected.
        mem.SelectObject(old);
        return seen;
    };
    const std::set<COLORREF> enabled = inks(0), disabled = inks(1);
    EXPECT_TRUE(enabled.count(::GetSysColor(COLOR_BTNTEXT)) != 0);
    EXPECT_TRUE(disabled.count(::GetSysColor(COLOR_GRAYTEXT)) != 0);
    EXPECT_TRUE(disabled.count(::GetSysColor(COLOR_BTNTEXT)) == 0);
    EXPECT_TRUE(disabled.count(::GetSysColor(COLOR_MENU)) != 0);
}

// A sheet's tab strip taken over: leaving a page asks the page, and a
// disabled tab stays out of reach.
class CStayPage : public CPropertyPage {
public:
    // The page's answer when asked to lose activation; FALSE keeps it active.
    BOOL m_leave = TRUE;
    int m_asked = 0;
    BOOL OnKillActive() override
    {
        ++m_asked;
        return m_leave;
    }
};

CDialogTemplate PageTemplate(const wchar_t* caption)
{
    CDialogTemplate t;
    t.m_style = WS_CHILD | WS_CAPTION;
    t.m_cx = 120;
    t.m_cy = 60;
    t.m_caption = caption;
    t.m_fontFace = L"Calibri";
    t.m_fontSize = 9;
    return t;
}

TEST_F(TabCtrlExTest, SheetTabsAskThePageAndKeepDisabledTabsOut)
{
    // Declared before the sheet, which is given pointers to them, so that they are destroyed after
    // it.
    CStayPage pages[3];
    CPropertySheet sheet(L"Sheet", &m_host);
    for (CStayPage& p : pages) {
        p.m_pageTemplate = PageTemplate(L"Page");
        p.m_bTemplateLoaded = true;
        sheet.AddPage(&p);
    }
    ASSERT_TRUE(sheet.Create(&m_host, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    CTabCtrlEx tabs;
    ASSERT_TRUE(tabs.SubclassSheetTabs(&sheet));
    EXPECT_NE(tabs.GetStyle() & TCS_OWNERDRAWFIXED, 0u);
    EXPECT_FALSE(tabs.SubclassSheetTabs(nullptr));

    // The page refuses to let go: the tab stays.
    pages[0].m_leave = FALSE;
    EXPECT_FALSE(tabs.CanLeavePage(-1));
    // A refused change must leave the sheet and its tab strip on the same page, so both are
    // checked.
    tabs.SetActiveTab(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // At least once, as the number of times a page is asked is left open.
    EXPECT_GE(pages[0].m_asked, 1);
    // ... and the selected tab cannot be disabled away from it.
    EXPECT_FALSE(tabs.EnableTab(0, FALSE));
    EXPECT_TRUE(tabs.IsTabEnabled(0));

    pages[0].m_leave = TRUE;
    // With the page's consent the same call succeeds, and the sheet has to follow the strip to
    // page 1.
    ASSERT_TRUE(tabs.EnableTab(0, FALSE));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);

    // A click on the disabled tab changes nothing, though the page would
    // let go.
    CRect r;
    tabs.GetItemRect(0, &r);
    KvUserMouse(tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint(), MK_LBUTTON);
    KvUserMouse(tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // An enabled one is reached.
    tabs.GetItemRect(2, &r);
    KvUserMouse(tabs.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint(), MK_LBUTTON);
    KvUserMouse(tabs.m_hWnd, WM_LBUTTONUP, r.CenterPoint(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    // Closes the windows while tabs, sheet and pages are all still alive.
    sheet.DestroyWindow();
}

}  // namespace
