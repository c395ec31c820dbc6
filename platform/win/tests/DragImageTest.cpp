// The drag image keeps its place and visibility for the drag's owner, and
// its XOR picture leaves the window as it was when it moves or hides.
#include <gtest/gtest.h>

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ImageList.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/ListHost.h"

namespace {

// Gives each test a painted host window and an image list with a single red 8 by 8 picture.
struct DragImageFixture : ::testing::Test {
    CListHost host;
    CImageList list;
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateHost());
        ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1));
        CBitmap bmp;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 8, 8, RGB(255, 0, 0));
        // Deselected before Add, since a bitmap still selected into a DC cannot be used elsewhere.
        dc.SelectObject(old);
        // Green is the mask colour and no pixel has it, so the whole square is opaque. The first
        // picture gets index 0.
        ASSERT_EQ(list.Add(&bmp, RGB(0, 255, 0)), 0);
        // Paints now, so pixels read as background are the finished ones.
        host.UpdateWindow();
    }
    void TearDown() override
    {
        // The drag belongs to the whole program and not to the list, so it is ended here even when
        // an assertion stopped the test halfway.
        CImageList::EndDrag();
        host.DestroyWindow();
    }
    // The client pixel under a window-relative point.
    COLORREF Pixel(POINT windowPt)
    {
        RECT wr{};
        ::GetWindowRect(host, &wr);
        POINT origin{0, 0};
        ::ClientToScreen(host, &origin);
        HDC dc = ::GetDC(host);
        // GetPixel wants client coordinates, so the distance from the window's corner to the
        // client area is taken off. If that is 8 and 30, (62, 62) is read at (54, 32).
        const COLORREF c = CDC::FromHandle(dc)->GetPixel(windowPt.x - (origin.x - wr.left), windowPt.y - (origin.y - wr.top));
        ::ReleaseDC(host, dc);
        return c;
    }
};

TEST_F(DragImageFixture, StateFollowsTheDragAndThePictureErasesCleanly)
{
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(CImageList::DragMove(CPoint(1, 1)));  // no drag yet
    EXPECT_FALSE(list.BeginDrag(3, CPoint(0, 0)));       // no such picture

    const POINT a{60, 60};
    const POINT b{120, 90};
    // With the hot spot at (1, 1) the picture starts one pixel above and left of the drag point,
    // so a + 2 falls inside it. Both places are sampled before the drag draws anything.
    const COLORREF underA = Pixel(POINT{a.x + 2, a.y + 2});
    const COLORREF underB = Pixel(POINT{b.x + 2, b.y + 2});
    ASSERT_TRUE(list.BeginDrag(0, CPoint(1, 1)));
    // BeginDrag shows nothing yet; DragEnter does.
    EXPECT_FALSE(KvImageList_DragShown(nullptr));
    ASSERT_TRUE(CImageList::DragEnter(&host, CPoint(a.x, a.y)));
    HWND lock = nullptr;
    EXPECT_TRUE(KvImageList_DragShown(&lock));
    EXPECT_EQ(lock, host.GetSafeHwnd());
    EXPECT_NE(Pixel(POINT{a.x + 2, a.y + 2}), underA);

    ASSERT_TRUE(CImageList::DragMove(CPoint(b.x, b.y)));
    POINT pos{};
    POINT hot{};
    EXPECT_NE(ImageList_GetDragImage(&pos, &hot), nullptr);
    EXPECT_EQ(pos.x, b.x);
    EXPECT_EQ(pos.y, b.y);
    EXPECT_EQ(hot.x, 1);
    EXPECT_EQ(Pixel(POINT{a.x + 2, a.y + 2}), underA);
    EXPECT_NE(Pixel(POINT{b.x + 2, b.y + 2}), underB);

    // Hidden for a repaint under it, then shown again where it was.
    ASSERT_TRUE(CImageList::DragShowNolock(FALSE));
    EXPECT_FALSE(KvImageList_DragShown(nullptr));
    EXPECT_EQ(Pixel(POINT{b.x + 2, b.y + 2}), underB);
    ASSERT_TRUE(CImageList::DragShowNolock(TRUE));
    EXPECT_TRUE(KvImageList_DragShown(nullptr));

    ASSERT_TRUE(CImageList::DragLeave(&host));
    EXPECT_FALSE(KvImageList_DragShown(nullptr));
    EXPECT_EQ(Pixel(POINT{b.x + 2, b.y + 2}), underB);
    CImageList::EndDrag();
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
}

}  // namespace
