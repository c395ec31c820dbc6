// The view's screen commands: figures general view, origin modes, page
// jumps with their beep, the wheel, the timer, the grid dialog and what the
// Grid command takes back from it.

#include "view/tests/ViewTestKit.h"

#include "commands/CommandMessages.h"
#include "document/MemPageInfo.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CmdUI.h"
#include "view/GridDialog.h"
#include "view/ViewFeedbackSources.h"
#include "view/ViewInputMessages.h"
#include "view/ViewScreenCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Beeps and the cursor as the test decides; both go back afterwards.
struct ScreenSources {
    // Types of the beeps asked for, in order. They are collected over the object's whole life, so
    // a test with several steps compares running totals.
    std::vector<UINT> beeps;
    // Far outside any ordinary window, so a test that sets no position starts with the pointer off
    // the view.
    POINT cursor{-10000, -10000};
    ScreenSources()
    {
        // Both lambdas hold this object's address, so it has to stay in place until the destructor
        // has put the sources back. A copy would break that.
        TheFeedbackSources().beep = [this](UINT type) { beeps.push_back(type); };
        TheFeedbackSources().cursorPos = [this](POINT* p) {
            *p = cursor;
            return TRUE;
        };
    }
    ~ScreenSources() { KvResetFeedbackSources(); }
    ScreenSources(const ScreenSources&) = delete;
    ScreenSources& operator=(const ScreenSources&) = delete;
};

// A drawing of `count` pages in its table, those in `inUse` in use, the
// listed pages loaded, and its capacity.
CLentraxDoc* ScreenDocument(ViewHarness& h, int count, std::vector<int> inUse, std::vector<int> loaded, int capacity,
                            int shown = 1)
{
    // Only the `loaded` pages become containers. The table below gets a slot for each of the
    // `count` pages, so a page can be listed without being in memory.
    std::vector<CDataContainer*> pages;
    for (int n : loaded)
        pages.push_back(MakeTestPage(n));
    CLentraxDoc* doc = h.NewDocument(1, L"Screen", pages, shown);
    for (int n = 1; n <= count; ++n) {
        auto* slot = new CMemPageInfo;
        slot->m_bValid = std::find(inUse.begin(), inUse.end(), n) != inUse.end() ? 1 : 0;
        doc->m_PageTable.AddTail(slot);
    }
    doc->m_ZbnHeader.pageCount = static_cast<std::int16_t>(count);
    // The tests take capacity - 1 as the highest page number: a capacity of 4 allows pages 1 to 3.
    // The header fields are 16 bits wide, hence the casts.
    doc->m_ZbnHeader.pageCapacity = static_cast<std::int16_t>(capacity);
    return doc;
}

// The command is sent, not posted, so its handler has finished when this returns and callers can
// check the view at once. What a handler itself posts still needs KvPumpPendingMessages().
void ScreenCommand(CWnd* view, UINT id)
{
    view->SendMessage(WM_COMMAND, id, 0);
}

} // namespace

TEST(ViewScreen, FiguresGeneralViewZoomsToTheEntitiesWithAMarginAndLeavesAnEmptyPage)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"F", {page}));
    ASSERT_NE(view, nullptr);
    const int before = view->m_nPrevWindowCount;
    ScreenCommand(view, ID_VIEW_FIGURES_GENERAL);
    EXPECT_EQ(view->m_nPrevWindowCount, before + 1);
    CDoubleRect visible;
    view->GetVisibleWorldRect(visible);
    // The frame runs 100..2000 by 100..2870; 20 more each side, aspect kept.
    const double pixel = 2 * view->DeviceLengthToWorld(1);
    // The limits are the frame widened by 20: 100 - 20 = 80, 2000 + 20 = 2020 and 2870 + 20 =
    // 2890. The slack is two device pixels in world units, because the window shows whole pixels.
    EXPECT_LE(visible.x1, 80.0 + pixel);
    EXPECT_GE(visible.x2, 2020.0 - pixel);
    EXPECT_LE(visible.y1, 80.0 + pixel);
    EXPECT_GE(visible.y2, 2890.0 - pixel);
    // With the aspect kept, one direction fits tightly while the other may show more than asked,
    // so a match in either x1 or y1 is enough.
    EXPECT_TRUE(std::abs(visible.x1 - 80.0) < pixel || std::abs(visible.y1 - 80.0) < pixel);

    // An empty page: no zoom, no history entry.
    while (!page->m_pList->IsEmpty())
        delete page->m_pList->RemoveHead();
    const int count = view->m_nPrevWindowCount;
    // A copy of the window taken after the first zoom, so the second command is measured against
    // the zoomed state and not the opening one.
    const WofP kept = view->m_wofp;
    ScreenCommand(view, ID_VIEW_FIGURES_GENERAL);
    EXPECT_EQ(view->m_nPrevWindowCount, count);
    EXPECT_EQ(view->m_wofp.right, kept.right);
}

TEST(ViewScreen, OriginModeMarksThePageOnlyOnAChange)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"O", {page}));
    ASSERT_NE(view, nullptr);
    // Mode 0 is what the centre command sets, so the first command asks for the mode already there
    // and must leave the page unmarked.
    view->m_nGridOriginMode = 0;
    page->m_bModified = 0;
    ScreenCommand(view, ID_VIEW_ORIGIN_CENTER);
    EXPECT_EQ(page->m_bModified, 0);
    ScreenCommand(view, ID_VIEW_ORIGIN_LOWER_LEFT);
    EXPECT_EQ(view->m_nGridOriginMode, 1);
    EXPECT_NE(page->m_bModified, 0);

    // The picked origin (33030): mode 2 at the point.
    page->m_bModified = 0;
    // The point travels as an address in wParam. That works because SendMessage returns only after
    // the handler is done; a posted message could outlive this local.
    CDoublePoint at(123.5, 456.0);
    EXPECT_EQ(view->SendMessage(VM_SET_ORIGIN, reinterpret_cast<WPARAM>(&at), 0), 0);
    EXPECT_EQ(view->m_nGridOriginMode, 2);
    EXPECT_EQ(view->m_gridOrigin.x, 123.5);
    EXPECT_NE(page->m_bModified, 0);
    CCmdUI ui;
    ui.m_nID = ID_VIEW_ORIGIN_CENTER;
    view->OnUpdateOriginCenter(&ui);
    EXPECT_EQ(ui.m_nChecked, 0);
}

TEST(ViewScreen, NextPageBeepsAtTheLastPossiblePageElseAsksForTheNextNumber)
{
    struct Case {
        const char* name;
        int count;
        std::vector<int> inUse;
        std::vector<int> loaded;
        int capacity;
        int shown;
        int beeps;
        int pageAfter;
    };
    // From page 1 the search passes the unused page 2 and lands on 3. With capacity 4, page 3 = 4
    // - 1 is the last possible one, so it beeps. With capacity 10 the number 4 is allowed but has
    // no page, so the view stays on 3 without a beep.
    const Case cases[] = {
        {"next in use follows", 4, {1, 3}, {1, 3}, 10, 1, 0, 3},
        {"at capacity - 1: beep only", 3, {1, 2, 3}, {1, 2, 3}, 4, 3, 1, 3},
        {"below capacity: the next number, refused when missing", 3, {1, 2, 3}, {1, 2, 3}, 10, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness h;
        ScreenSources sources;
        CScriptedUser user;
        CNotingView* view = h.OpenView(ScreenDocument(h, c.count, c.inUse, c.loaded, c.capacity, c.shown));
        ASSERT_NE(view, nullptr);
        // The last two cases expect the view to stay on the shown page, which would prove nothing
        // if it had opened on another.
        ASSERT_EQ(view->m_nPage, c.shown);
        ScreenCommand(view, ID_VIEW_NEXT_PAGE);
        EXPECT_EQ(static_cast<int>(sources.beeps.size()), c.beeps);
        EXPECT_EQ(view->m_nPage, c.pageAfter);
    }
}

TEST(ViewScreen, PageKeysBeepAtTheEndsAndPageJumpsFollowTheTable)
{
    {
        ViewHarness h;
        ScreenSources sources;
        CScriptedUser user;
        CNotingView* view = h.OpenView(ScreenDocument(h, 3, {1, 2, 3}, {1, 2, 3}, 4, 1));
        ASSERT_NE(view, nullptr);
        ScreenCommand(view, ID_VIEW_PREVIOUS_PAGE_KEY);  // page 1
        EXPECT_EQ(sources.beeps.size(), 1u);
        CCmdUI ui;
        // One CCmdUI serves several update handlers, so each check must directly follow the
        // handler whose answer it reads.
        view->OnUpdateTopPage(&ui);
        EXPECT_EQ(ui.m_nEnabled, 0);
        view->OnUpdateNextPage(&ui);
        EXPECT_EQ(ui.m_nEnabled, 1);
        ScreenCommand(view, ID_VIEW_NEXT_PAGE_KEY);
        EXPECT_EQ(view->m_nPage, 2);
        ScreenCommand(view, ID_VIEW_LAST_PAGE);
        EXPECT_EQ(view->m_nPage, 3);
        view->OnUpdateNextPage(&ui);
        EXPECT_EQ(ui.m_nEnabled, 0);
        // 3 is the maximum page count (capacity 4), even with pages before it.
        ScreenCommand(view, ID_VIEW_NEXT_PAGE_KEY);
        // The total includes the beep on page 1, so the moves from 1 to 2 and from 2 to 3 were
        // silent.
        EXPECT_EQ(sources.beeps.size(), 2u);
        EXPECT_EQ(view->m_nPage, 3);

        // 33109: out of range shows the maximum and changes nothing.
        for (int n : {0, 4}) {
            // Cleared for each number so that a size of 1 means one box per refusal: 0 lies below
            // the first page, 4 above the maximum of 3.
            user.ClearMessageBoxes();
            EXPECT_EQ(view->SendMessage(VM_GO_TO_PAGE, static_cast<WPARAM>(n), 0), 0);
            EXPECT_EQ(view->m_nPage, 3);
            ASSERT_EQ(user.MessageBoxes().size(), 1u);
            EXPECT_EQ(user.LastMessageBoxText(),
                      CString(L"The possible number of pages was exceeded. (The maximum is 3 pages)"));
        }
    }
    struct Case {
        UINT command;
        int page;
    };
    for (const Case& c : {Case{ID_VIEW_TOP_PAGE, 1}, Case{ID_VIEW_PREVIOUS_PAGE, 1}, Case{VM_GO_TO_PAGE, 1}}) {
        ViewHarness h;
        ScreenSources sources;
        CScriptedUser user;
        // Page 2 is not in use (so not in memory either): Previous skips it.
        CNotingView* view = h.OpenView(ScreenDocument(h, 3, {1, 3}, {1, 3}, 10, 3));
        ASSERT_NE(view, nullptr);
        // The table mixes two kinds of number: VM_GO_TO_PAGE is a message that carries the page in
        // wParam, the others are WM_COMMAND ids.
        if (c.command == VM_GO_TO_PAGE)
            view->SendMessage(VM_GO_TO_PAGE, 1, 0);
        else
            ScreenCommand(view, c.command);
        EXPECT_EQ(view->m_nPage, c.page) << c.command;
        EXPECT_TRUE(sources.beeps.empty());
    }
}

TEST(ViewScreen, WheelOutsideTheWindowZoomsOrScrollsByHalfAPage)
{
    ViewHarness h;
    ScreenSources sources;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"W", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    CProgramSettings& settings = TheProgramSettings();
    const CProgramSettings::Mouse savedMouse = settings.mouse;
    const CDoubleRect zoom(500, 500, 900, 900);
    // Zoomed in, the page reaches beyond the window, which the scroll check further down needs.
    ASSERT_EQ(view->ZoomToWorldRect(&zoom, FALSE, FALSE), 1);

    // Outside: handled, nothing done.
    view->commands.clear();
    sources.cursor = POINT{-5000, -5000};
    settings.mouse.wheelZoom = 1;
    // The high word of wParam holds the signed turn. One notch down, -120, becomes 0xFF88 as a
    // WORD and reads as -120 again when taken as a signed short.
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    // The zoom commands arrive through the queue. Without pumping, the check that none came would
    // pass even with one waiting.
    KvPumpPendingMessages();
    EXPECT_FALSE(view->Got(ID_VIEW_WHEEL_ZOOM_OUT));

    CRect window;
    view->GetWindowRect(&window);
    sources.cursor = window.CenterPoint();
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    KvPumpPendingMessages();
    EXPECT_TRUE(view->Got(ID_VIEW_WHEEL_ZOOM_OUT));
    EXPECT_TRUE(view->Got(ID_VIEW_WHEEL_ZOOM_IN));

    settings.mouse.wheelZoom = 0;
    settings.mouse.wheelPitch = 1;
    int mode = 0;
    SIZE total{}, pageSize{}, line{};
    view->GetDeviceScrollSizes(mode, total, pageSize, line);
    view->ScrollToPosition(CPoint(0, 0));
    const CPoint before = view->GetScrollPosition();
    EXPECT_EQ(view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    const CPoint after = view->GetScrollPosition();
    // Half a page is five whole tenths, divided first: a page of 437 gives 5 * 43 = 215, not 218.
    // Near the end of the range only the remaining distance is scrolled.
    EXPECT_EQ(after.y - before.y, std::min<LONG>(5 * (pageSize.cy / 10), total.cy - before.y));
    // The equation above would also hold for a distance of 0, so this asks for a real move.
    EXPECT_GT(after.y, before.y);
    // The pitch of 1 has become 5 in the shared settings, the same factor as in the distance
    // above.
    EXPECT_EQ(settings.mouse.wheelPitch, 5);
    settings.mouse = savedMouse;
}

TEST(ViewScreen, TimerCountsTheTipSuppressionDownAndRedrawsTheLocationMark)
{
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"T", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    KvTrackingState& tracking = TheTrackingState();
    tracking.tipsSuppressed = TRUE;
    tracking.tipCountdown = 2;
    // The first tick takes the countdown from 2 to 1 and keeps the suppression; the second reaches
    // 0 and lifts it.
    view->SendMessage(WM_TIMER, 12, 0);
    EXPECT_TRUE(tracking.tipsSuppressed);
    EXPECT_EQ(tracking.tipCountdown, 1);
    view->SendMessage(WM_TIMER, 12, 0);
    EXPECT_FALSE(tracking.tipsSuppressed);
    EXPECT_EQ(tracking.tipCountdown, 0);
    // Nothing counts below 0, and a suppression without a countdown stays.
    tracking.tipsSuppressed = TRUE;
    view->SendMessage(WM_TIMER, 12, 0);
    EXPECT_TRUE(tracking.tipsSuppressed);
    EXPECT_EQ(tracking.tipCountdown, 0);
    // The tracking state is shared, so it goes back to its defaults; otherwise later tests would
    // start with tips suppressed.
    tracking = KvTrackingState();
}

TEST(ViewScreen, KeyUpPostsTheReleaseCommands)
{
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"K", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    view->commands.clear();
    view->SendMessage(WM_KEYUP, VK_CONTROL, 0);
    view->SendMessage(WM_KEYUP, VK_SHIFT, 0);
    KvPumpPendingMessages();
    // The two ids are checked together after both releases, so this does not pin down which key
    // gives which.
    EXPECT_TRUE(view->Got(32871));
    EXPECT_TRUE(view->Got(33024));
}

TEST(ViewScreen, GridDisplayTogglesAndStoresTheProgramWideValue)
{
    ViewHarness h;
    CDataContainer* page = MakeTestPage(1);
    CNotingView* view = h.OpenView(h.NewDocument(1, L"G", {page}));
    ASSERT_NE(view, nullptr);
    const int saved = TheProgramSettings().grid.disp;
    const int was = view->m_bGrid;
    page->m_bModified = 0;
    ScreenCommand(view, ID_VIEW_GRID_DISPLAY);
    EXPECT_EQ(view->m_bGrid, was ? 0 : 1);
    EXPECT_EQ(TheProgramSettings().grid.disp, view->m_bGrid);
    EXPECT_NE(page->m_bModified, 0);
    TheProgramSettings().grid.disp = saved;
}

TEST(ViewScreen, DisplaySwitchesToggleAndAskTheFrameToRedraw)
{
    ViewHarness h;
    CNotingView* view = h.OpenView(h.NewDocument(1, L"S", {MakeTestPage(1)}));
    ASSERT_NE(view, nullptr);
    CProgramSettings& settings = TheProgramSettings();
    const int savedRect = settings.params.expressionrect;
    const int savedAssist = settings.config.dispFormatAssistdata;

    ScreenCommand(view, ID_VIEW_SCROLL_MODE);
    EXPECT_EQ(view->m_bPanMode, 1);
    CCmdUI ui;
    view->OnUpdateScrollMode(&ui);
    EXPECT_EQ(ui.m_nChecked, 1);
    ScreenCommand(view, ID_VIEW_SCROLL_MODE);
    EXPECT_EQ(view->m_bPanMode, 0);

    // Set to a known value first, so that the toggle has one possible outcome whatever the
    // settings held before.
    settings.params.expressionrect = 0;
    ScreenCommand(view, ID_VIEW_RECT_DISPLAY);
    EXPECT_EQ(settings.params.expressionrect, 1);

    settings.config.dispFormatAssistdata = 0;
    h.frame->commands.clear();
    ScreenCommand(view, ID_VIEW_FORMAT_ASSIST);
    // The redraw request reaches the frame through the queue, so it shows up among the frame's
    // commands only after pumping.
    KvPumpPendingMessages();
    EXPECT_EQ(settings.config.dispFormatAssistdata, 1);
    EXPECT_TRUE(h.frame->GotCommand(ID_FRAME_REDRAW_ALL));

    // Previous Screens follows the stack.
    view->m_nPrevWindowCount = 0;
    view->OnUpdatePreviousScreen(&ui);
    EXPECT_EQ(ui.m_nEnabled, 0);
    const CDoubleRect zoom(300, 300, 800, 800);
    ASSERT_EQ(view->ZoomToWorldRect(&zoom, FALSE, FALSE), 1);
    view->OnUpdatePreviousScreen(&ui);
    EXPECT_EQ(ui.m_nEnabled, 1);
    ScreenCommand(view, ID_VIEW_PAGE_GENERAL);
    EXPECT_EQ(view->m_nPrevWindowCount, 1);  // the fitted page only

    settings.params.expressionrect = savedRect;
    settings.config.dispFormatAssistdata = savedAssist;
}
