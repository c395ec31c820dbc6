// Rows dragged within and between report lists, the overwrite mode, column
// drags on the header, drag scrolling and the cell tool tip.
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/UserInput.h"
#include "uitools/tests/ListFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An id picked by the test and registered with the list, so the host can tell the overwrite
// question from other messages.
constexpr UINT kConfirm = WM_USER + 50;

// Where the next drag lands: a list, a client point and the keys held.
struct Landing {
    CListCtrlEx* target = nullptr;
    CPoint point;
    DWORD keys = MK_LBUTTON;
    // Written by the drag runner, so a test can see what the last drop reported.
    DROPEFFECT effect = DROPEFFECT_NONE;
    int drags = 0;
};
// Global because the drag runner is a plain function with no argument for test data.
// DragRunnerScope resets it.
Landing g_landing;

// Takes the place of the interactive drag loop: it hands the source list's data straight to the
// target window at the chosen point and returns the resulting effect to the source list.
DROPEFFECT DeliverDrag(CListCtrlEx&, COleDataSource& data)
{
    // Counted before the target is looked at, so a drag with nowhere to land is counted too.
    ++g_landing.drags;
    if (g_landing.target == nullptr)
        return DROPEFFECT_NONE;
    g_landing.effect = KvDragOnto(g_landing.target->GetSafeHwnd(), data, g_landing.point, g_landing.keys);
    return g_landing.effect;
}

// Installs the runner for one scope and removes it at the end, so no later test drags through it.
// The tests that use it declare it before their lists, so it outlives them.
struct DragRunnerScope {
    DragRunnerScope()
    {
        g_landing = Landing{};
        CListCtrlEx::SetDragRunner(&DeliverDrag);
    }
    ~DragRunnerScope() { CListCtrlEx::SetDragRunner(nullptr); }
};

using Fixture = ListFixture<>;

// Item data is 1000 plus the row number, which lets a test follow a row after it has moved: 1004
// is the row filled in as number 4.
void Fill(Fixture& f, int rows, const wchar_t* prefix)
{
    for (int i = 0; i < rows; ++i) {
        CString a;
        a.Format(L"%s%d", prefix, i);
        f.Add({a, L"x", L"y"}, static_cast<DWORD_PTR>(1000 + i));
    }
}

// Selects the rows and drags from the first of them.
void DragRows(Fixture& from, std::initializer_list<int> rows)
{
    // The first row in the list given is the one pressed; the others only travel with it. The
    // press changes the selection, so it is set once before and once after.
    from.list.UnselectItemAll();
    for (int r : rows)
        from.list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    CScriptedMouse mouse(&from.list);
    const CPoint start = from.Cell(*rows.begin(), 1);
    // The key state is set as well as the mouse messages sent, so code that asks whether the
    // button is held sees the same thing.
    KvUserSetKeyDown(VK_LBUTTON, TRUE);
    mouse.Down(start);
    // The press chose one row; a drag carries the whole selection.
    for (int r : rows)
        from.list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    // The move has to be long enough to count as a drag and not as a click.
    mouse.Move(CPoint(start.x + 12, start.y + 3));
    mouse.Up(CPoint(start.x + 12, start.y + 3));
    KvUserSetKeyDown(VK_LBUTTON, FALSE);
    Pump();
}

CPoint RowTop(Fixture& f, int row)
{
    CRect r;
    f.list.GetItemRect(row, &r, LVIR_BOUNDS);
    // Even with the 5 pixels added the point stays in the upper part of the row, so the drop goes
    // in front of that row.
    return CPoint(r.left + 30, r.top + 1);  // the drop looks 5 pixels lower
}

CPoint BelowLastRow(Fixture& f)
{
    CRect r;
    f.list.GetItemRect(f.list.GetItemCount() - 1, &r, LVIR_BOUNDS);
    // 8 pixels under the last row no item is hit, which means append. The list needs at least one
    // row for this to work.
    return CPoint(r.left + 30, r.bottom + 8);
}

TEST(ListCtrlExDrag, ReordersItsOwnRowsAndRefusesOthersWithOptions2And0)
{
    DragRunnerScope scope;
    Fixture a;
    Fill(a, 5, L"a");
    // The second argument sets what the list accepts from its own rows and the third what it
    // accepts from other lists, so here it may only reorder itself.
    a.list.EnableDrag(0, CListCtrlEx::kDropMove, 0);

    g_landing.target = &a.list;
    g_landing.point = RowTop(a, 3);
    DragRows(a, {0});
    EXPECT_EQ(g_landing.drags, 1);
    // a0 is inserted in front of a3 at index 3. Removing the old row 0 then moves it up to index
    // 2, with its item data.
    EXPECT_EQ(a.Column(0), (Words{L"a1", L"a2", L"a0", L"a3", L"a4"}));
    EXPECT_EQ(a.list.GetItemData(2), 1000u);
    EXPECT_EQ(a.host.Count(CListCtrlEx::kDropped), 1);
    EXPECT_TRUE(a.list.IsModified());

    // Upwards: the moved row's old index has grown by the inserted rows.
    g_landing.point = RowTop(a, 1);
    // Inserting a3 at index 1 pushes the original from 3 to 4. Deleting at the old index 3 would
    // remove a0 instead.
    DragRows(a, {3});
    EXPECT_EQ(a.Column(0), (Words{L"a1", L"a3", L"a2", L"a0", L"a4"}));

    // Onto itself: nothing.
    g_landing.point = RowTop(a, 2);
    DragRows(a, {2});
    EXPECT_EQ(a.Column(0), (Words{L"a1", L"a3", L"a2", L"a0", L"a4"}));

    // From another list: refused, and the other list keeps its rows.
    Fixture b(3, LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 360, 200), 101, true);
    Fill(b, 2, L"b");
    b.list.EnableDrag(0, 0, 0);
    g_landing.point = RowTop(a, 1);
    DragRows(b, {0});
    // With no effect reported, the source list must not delete the rows it offered.
    EXPECT_EQ(g_landing.effect, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(a.list.GetItemCount(), 5);
    EXPECT_EQ(b.list.GetItemCount(), 2);
    // The flag is global and shared by the lists, so it has to be cleared after a refused drop as
    // well.
    EXPECT_FALSE(g_bDragActive);
}

TEST(ListCtrlExDrag, RowsDroppedBelowTheLastRowAreAppendedInOrder)
{
    for (const bool copy : {false, true}) {
        DragRunnerScope scope;
        Fixture a;
        Fill(a, 2, L"a");
        a.list.EnableDrag(0, 0, CListCtrlEx::kDropCopy | CListCtrlEx::kDropMove);
        Fixture b(3, LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 360, 200), 101, true);
        Fill(b, 5, L"b");
        // Accepts no drops itself, yet its rows can still be dragged out.
        b.list.EnableDrag(0, 0, 0);

        g_landing.target = &a.list;
        g_landing.point = BelowLastRow(a);
        // Control turns the drag into a copy; without it the rows are moved, both being allowed by
        // the target.
        g_landing.keys = MK_LBUTTON | (copy ? MK_CONTROL : 0);
        DragRows(b, {1, 2, 4});
        // Rows 1, 2 and 4 are not adjacent but arrive together and in their source order.
        EXPECT_EQ(a.Column(0), (Words{L"a0", L"a1", L"b1", L"b2", L"b4"})) << copy;
        EXPECT_EQ(a.list.GetItemData(4), 1004u);
        // A move takes the three rows out of the source, 5 - 3 = 2, while a copy leaves all 5.
        EXPECT_EQ(b.list.GetItemCount(), copy ? 5 : 2) << copy;
        EXPECT_EQ(a.host.Count(CListCtrlEx::kDropped), 1);
    }
}

TEST(ListCtrlExDrag, OverwriteStopsAtTheEndAfterTheParentConfirms)
{
    for (const LRESULT answer : {LRESULT(1), LRESULT(0)}) {
        DragRunnerScope scope;
        Fixture a;
        Fill(a, 10, L"a");
        a.list.EnableDrag(0, 0, CListCtrlEx::kDropMove | CListCtrlEx::kDropOverwrite);
        a.list.SetOverWriteConfirmID(kConfirm);
        // Other messages get 1 in both rounds, so only the answer to the overwrite question
        // differs.
        a.host.answer = [answer](const CUiHost::Heard& h) { return h.message == kConfirm ? answer : 1; };
        Fixture b(3, LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 360, 200), 101, true);
        Fill(b, 5, L"b");
        b.list.EnableDrag(0, 0, 0);
        b.list.m_bDeleteMoved = FALSE;

        // Row 8 has to be in view before its rectangle gives a point to drop on.
        a.list.EnsureVisible(9, FALSE);
        Pump();
        g_landing.target = &a.list;
        g_landing.point = RowTop(a, 8);
        // Five rows are dropped on row 8 of 10. Only b0 and b1 fit, on rows 8 and 9; the other
        // three are left out and the list does not grow.
        DragRows(b, {0, 1, 2, 3, 4});
        ASSERT_EQ(a.host.CountHeard(kConfirm), 1);
        const CUiHost::Heard& asked = a.host.heard.front();
        EXPECT_EQ(asked.wParam, reinterpret_cast<WPARAM>(&a.list));
        EXPECT_EQ(LOWORD(asked.lParam), 8);
        // The parent is told how many rows were dragged, 5, and not the 2 that fit.
        EXPECT_EQ(HIWORD(asked.lParam), 5);
        EXPECT_EQ(a.list.GetItemCount(), 10);
        const Words column = a.Column(0);
        EXPECT_EQ(column[8], answer != 0 ? L"b0" : L"a8");
        EXPECT_EQ(column[9], answer != 0 ? L"b1" : L"a9");
        // The row just above the drop must keep its text.
        EXPECT_EQ(column[7], L"a7");
    }
}

TEST(ListCtrlExDrag, LongTextsAndPairsTravelWhole)
{
    DragRunnerScope scope;
    Fixture a;
    a.list.EnableDrag(0, 0, CListCtrlEx::kDropCopy);
    Fixture b(3, LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 360, 200), 101, true);
    b.list.EnableDrag(0, 0, 0);
    std::wstring longText(200, L'w');
    // In UTF-16 the p characters fill bytes 0 to 249 and the two emoji bytes 250 to 253 and 254 to
    // 257, so a cut at 255 bytes would split the second emoji.
    std::wstring pairs = std::wstring(125, L'p') + L"\U0001F600\U0001F600";  // crosses the old 255-byte cut
    // Item data may be a pointer: all of it arrives.
    const auto pointerLike = static_cast<DWORD_PTR>(0x00007F12345678ABull);
    // The value needs more than 32 bits, so storing it in a DWORD would lose its upper part.
    b.Add({longText.c_str(), pairs.c_str(), L""}, pointerLike);

    g_landing.target = &a.list;
    // The target is empty and has no row to measure from, so a fixed point inside the list is
    // used.
    g_landing.point = CPoint(30, 40);
    DragRows(b, {0});
    ASSERT_EQ(a.list.GetItemCount(), 1);
    EXPECT_EQ(std::wstring(a.list.GetItemText(0, 0)), longText);
    EXPECT_EQ(std::wstring(a.list.GetItemText(0, 1)), pairs);
    EXPECT_EQ(a.list.GetItemData(0), pointerLike);
    EXPECT_EQ(b.list.GetItemCount(), 1) << "a copy keeps the source row";
}

TEST(ListCtrlExDrag, ADamagedOrForeignBlockChangesNothing)
{
    Fixture a;
    Fill(a, 2, L"a");
    a.list.EnableDrag(0, 0, CListCtrlEx::kDropCopy);
    const BYTE damaged[] = {0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3};
    const BYTE foreign[] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The sizes are taken here because make_pair turns the arrays into pointers, after which
    // sizeof would give the size of a pointer.
    for (const auto& [bytes, size] : {std::make_pair(damaged, sizeof damaged), std::make_pair(foreign, sizeof foreign)}) {
        COleDataSource source;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(::GlobalLock(h), bytes, size);
        ::GlobalUnlock(h);
        // Both blocks are offered under the list's own format, so only their content can lead to
        // refusal. The data source owns the memory from here on, so the test does not free it.
        source.CacheGlobalData(CListCtrlEx::DragFormat(), h);
        KvDragOnto(a.list.GetSafeHwnd(), source, CPoint(30, 40));
        EXPECT_EQ(a.list.GetItemCount(), 2);
    }
}

TEST(ListCtrlExDrag, AHeaderItemDraggedOntoAnotherColumnMovesItsColumn)
{
    Fixture f;
    f.Add({L"a0", L"b0", L"c0"});
    f.Add({L"a1", L"b1", L"c1"});
    f.list.EnableHeaderDrag(TRUE);
    CHeaderCtrl* header = f.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect first;
    CRect third;
    header->GetItemRect(0, &first);
    header->GetItemRect(2, &third);
    // The mouse acts on the header window, so the points are in the header's client coordinates,
    // as GetItemRect returns them.
    CScriptedMouse mouse(header->GetSafeHwnd());
    const int y = first.CenterPoint().y;
    mouse.Down(CPoint(first.CenterPoint().x, y));
    // A short move first starts the drag, and the next one carries the item to its destination.
    mouse.Move(CPoint(first.CenterPoint().x + 20, y));
    // Just inside the left edge of the third item means in front of it, so A lands between B and
    // C.
    mouse.Move(CPoint(third.left + 2, y));
    mouse.Up(CPoint(third.left + 2, y));
    Pump();
    EXPECT_EQ(f.Column(0), (Words{L"b0", L"b1"}));
    EXPECT_EQ(f.Column(1), (Words{L"a0", L"a1"}));
    EXPECT_EQ(f.Column(2), (Words{L"c0", L"c1"}));
    wchar_t title[16] = {};
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = 16;
    f.list.GetColumn(1, &col);
    // The title has to travel with the texts, or the column would carry the wrong heading.
    EXPECT_STREQ(title, L"A");

    // Without dragging on, a header press is only a click.
    f.list.EnableHeaderDrag(FALSE);
    mouse.Down(CPoint(first.CenterPoint().x, y));
    mouse.Move(CPoint(third.left + 2, y));
    mouse.Up(CPoint(third.left + 2, y));
    Pump();
    EXPECT_EQ(f.Column(0), (Words{L"b0", L"b1"}));
}

TEST(ListCtrlExDrag, DirectColumnMovesKeepEveryColumnsTexts)
{
    // to is a gap between columns, counted before the move and running from 0 to 3. Moving 0 to 2
    // puts a in front of c, and 3 means behind the last column.
    struct Case {
        int from;
        int to;
        Words order;
    };
    const Case cases[] = {
        {0, 2, {L"b", L"a", L"c"}},
        {2, 0, {L"c", L"a", L"b"}},
        {0, 3, {L"b", L"c", L"a"}},
        {1, 2, {L"a", L"b", L"c"}},  // onto its own right edge: nothing
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Add({L"a", L"b", L"c"});
        f.list.DragColumn(c.from, c.to);
        EXPECT_EQ((Words{f.Column(0)[0], f.Column(1)[0], f.Column(2)[0]}), c.order) << c.from << c.to;
    }
}

TEST(ListCtrlExDrag, ATipShowsOnlyForACellTooNarrowForItsText)
{
    Fixture f;
    f.Add({L"short", L"a text far too wide for a hundred pixel column", L"c"});
    const int wide = f.list.GetStringWidth(L"a text far too wide for a hundred pixel column");
    // Guards the test's own assumption: in a font narrow enough for the text to fit, no tip would
    // be due.
    ASSERT_GT(wide + 16, 100);
    // The hover message is sent directly, so the test need not rest a real pointer and wait.
    f.list.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(f.Cell(0, 0).x, f.Cell(0, 0).y));
    // -1 stands for no tip showing.
    EXPECT_EQ(f.list.GetTipRow(), -1);
    f.list.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(f.Cell(0, 1).x, f.Cell(0, 1).y));
    EXPECT_EQ(f.list.GetTipRow(), 0);
    EXPECT_EQ(f.list.GetTipCol(), 1);
    CString tip;
    f.list.GetToolTip()->GetText(tip, &f.list, 0);
    EXPECT_EQ(tip, CString(L"a text far too wide for a hundred pixel column"));
    // Moving onto another cell takes it away.
    f.list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(f.Cell(0, 2).x, f.Cell(0, 2).y));
    EXPECT_EQ(f.list.GetTipRow(), -1);
}

}  // namespace

namespace {

// Pumps for about ms milliseconds.
void PumpFor(int ms)
{
    // The unsigned subtraction below stays right even when the tick count wraps round to 0 during
    // the wait.
    const DWORD start = ::GetTickCount();
    while (static_cast<int>(::GetTickCount() - start) < ms) {
        // Messages are handled throughout, since timer messages only arrive while the queue is
        // pumped; the short sleep keeps the loop from using a whole processor.
        Pump();
        ::Sleep(5);
    }
}

TEST(ListCtrlExDrag, HoldingADragAtTheBottomScrollsAfterTheDelayThenSteadily)
{
    Fixture f;
    Fill(f, 40, L"r");
    f.list.EnableDrag(0, CListCtrlEx::kDropMove, CListCtrlEx::kDropMove);
    Pump();
    // The pointer rests in the list's bottom band, as the user's hand holds it.
    CRect client;
    f.list.GetClientRect(&client);
    CPoint band(100, client.Height() - 4);
    f.list.ClientToScreen(&band);
    ASSERT_TRUE(::SetCursorPos(band.x, band.y));
    Pump();
    CPoint at;
    ::GetCursorPos(&at);
    f.list.ScreenToClient(&at);
    // Reads the pointer back before going on: if it did not land in the scrolling band, the test
    // stops here instead of waiting out the long limits below.
    ASSERT_GE(at.y, client.Height() - f.list.m_nScrollMargin);
    ASSERT_TRUE(at.x >= 0 && at.x <= client.right);

    // The drag state is set by hand and OnDragOver is called directly, without a runner. From here
    // on only EXPECT checks follow, so a failed one still reaches the clean-up at the end.
    g_bDragActive = TRUE;
    g_nDragCount = 1;
    KvUserSetKeyDown(VK_LBUTTON, TRUE);
    EXPECT_EQ(f.list.OnDragOver(nullptr, MK_LBUTTON, at), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    // The waits below count from this row, not from one another: waiting for 3 after 1 asks for
    // two further lines.
    const int top = f.list.GetTopIndex();
    // This wait has to stay shorter than the list's scroll delay.
    PumpFor(150);
    EXPECT_EQ(f.list.GetTopIndex(), top) << "nothing before the delay";
    // Timers run late on a busy machine: wait for each step with room to spare.
    auto waitFor = [&](int lines, int ms) {
        const DWORD start = ::GetTickCount();
        while (f.list.GetTopIndex() < top + lines && static_cast<int>(::GetTickCount() - start) < ms)
            PumpFor(20);
        // Checked again after the loop, so a step made just as the time ran out still counts.
        return f.list.GetTopIndex() >= top + lines;
    };
    EXPECT_TRUE(waitFor(1, 3000));
    EXPECT_TRUE(waitFor(3, 3000)) << "then a line at each interval";
    // It stops at the end.
    const int last = f.list.GetItemCount() - f.list.GetCountPerPage();
    EXPECT_TRUE(waitFor(last - top, 20000));
    // More time under the same conditions shows that scrolling has really ended and does not run
    // past the end.
    PumpFor(300);
    EXPECT_EQ(f.list.GetTopIndex(), last);
    KvUserSetKeyDown(VK_LBUTTON, FALSE);
    // Global state, which would otherwise make a later test look as if a drag were going on.
    g_bDragActive = FALSE;
    f.list.UnhighlightItemAll();
}

}  // namespace
