// Drag lists: a drag tells the parent each step in order, moves the item,
// and its insert mark leaves the list's picture as it was.
#include <gtest/gtest.h>

#include "platform/gdi/DC.h"
#include "platform/win/DragListBox.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/ListHost.h"

#include <vector>

namespace {

// Puts a list with the items A to D in a host window whose drags vector collects the notifications
// the parent gets.
struct DragFixture : ::testing::Test {
    CListHost host;
    CDragListBox list;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        // Without LBS_SORT the items keep the order they are added or dropped in.
        ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_HASSTRINGS, CRect(10, 10, 200, 200), &host, 55));
        for (const wchar_t* s : {L"A", L"B", L"C", L"D"})
            list.AddString(s);
    }
    void TearDown() override { host.DestroyWindow(); }
    std::vector<CString> Items()
    {
        std::vector<CString> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString s;
            list.GetText(i, s);
            out.push_back(s);
        }
        return out;
    }
    // Reads one pixel on the item's top edge, 20 across, where the insert mark for that item is
    // drawn.
    COLORREF PixelAtTopOf(int item)
    {
        RECT r{};
        list.GetItemRect(item, &r);
        HDC dc = ::GetDC(list);
        const COLORREF c = CDC::FromHandle(dc)->GetPixel(20, r.top);
        ::ReleaseDC(list, dc);
        return c;
    }
};

TEST_F(DragFixture, DragSequenceNotifiesInOrderAndMovesTheItem)
{
    EXPECT_NE(CDragListBox::DragListMessage(), 0u);
    EXPECT_EQ(CDragListBox::DragListMessage(), ::RegisterWindowMessage(DRAGLISTMSGSTRING));
    // The press alone starts the drag and marks the pressed item; moving over item 2 then moves
    // the mark there.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, 0, 5));
    EXPECT_TRUE(list.IsDragging());
    EXPECT_EQ(list.GetInsertMark(), 0);
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ItemPoint(list, 2, 5));
    EXPECT_EQ(list.GetInsertMark(), 2);
    list.SendMessage(WM_LBUTTONUP, 0, ItemPoint(list, 2, 5));
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(list.GetInsertMark(), -1);

    // One notification for each step: begin on item 0, dragging over item 2, dropped on item 2.
    ASSERT_EQ(host.drags.size(), 3u);
    const UINT codes[] = {DL_BEGINDRAG, DL_DRAGGING, DL_DROPPED};
    const int items[] = {0, 2, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.drags[i].code, codes[i]) << i;
        EXPECT_EQ(host.drags[i].item, items[i]) << i;
    }
    // A dropped before C, so it now stands between B and C.
    EXPECT_EQ(Items(), (std::vector<CString>{L"B", L"A", L"C", L"D"}));
}

TEST_F(DragFixture, EscapeCancelsAndLeavesTheListAlone)
{
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(list, 1, 5));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ItemPoint(list, 3, 5));
    list.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(list.GetInsertMark(), -1);
    // Begin, dragging and cancel. The count stays at 3 below, which shows the later button up sent
    // nothing.
    ASSERT_EQ(host.drags.size(), 3u);
    EXPECT_EQ(host.drags.back().code, static_cast<UINT>(DL_CANCELDRAG));
    // A button up after the cancel is no drop.
    list.SendMessage(WM_LBUTTONUP, 0, ItemPoint(list, 3, 5));
    EXPECT_EQ(host.drags.size(), 3u);
    EXPECT_EQ(Items(), (std::vector<CString>{L"A", L"B", L"C", L"D"}));
}

TEST_F(DragFixture, InsertMarkErasesCleanly)
{
    // The list must be painted before its pixels are taken as the unmarked picture.
    list.UpdateWindow();
    const COLORREF at1 = PixelAtTopOf(1);
    const COLORREF at2 = PixelAtTopOf(2);
    ::DrawInsert(host, list, 1);
    EXPECT_NE(PixelAtTopOf(1), at1);
    ::DrawInsert(host, list, 1);  // the same mark again takes it away
    EXPECT_EQ(PixelAtTopOf(1), at1);

    ::DrawInsert(host, list, 1);
    ::DrawInsert(host, list, 2);  // moving the mark erases the old one
    EXPECT_EQ(PixelAtTopOf(1), at1);
    EXPECT_NE(PixelAtTopOf(2), at2);
    ::DrawInsert(host, list, -1);
    // An item of -1 takes the mark away without drawing another.
    EXPECT_EQ(PixelAtTopOf(2), at2);
}

TEST_F(DragFixture, ItemFromPointMissesOutsideTheList)
{
    RECT r{};
    list.GetItemRect(1, &r);
    // The middle of item 1's height, turned into screen coordinates below because LBItemFromPt
    // expects those.
    POINT in{r.left + 5, (r.top + r.bottom) / 2};
    ::ClientToScreen(list, &in);
    EXPECT_EQ(LBItemFromPt(list, in, FALSE), 1);
    // Five pixels left of the client area, so the point is outside the list and hits no item.
    POINT left{-5, 5};
    ::ClientToScreen(list, &left);
    EXPECT_EQ(LBItemFromPt(list, left, FALSE), -1);
    // A null list gives the same -1 as a miss.
    EXPECT_EQ(LBItemFromPt(nullptr, in, FALSE), -1);
}

}  // namespace
