// The item tracker's true rectangle and drawing, and the size of a picture
// an item holds.

#include <gtest/gtest.h>

#include "platform/afx/OleClientItem.h"
#include "platform/afx/RectTracker.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

// The solid line adds one unit on each side, so 10 becomes 9 and 50 becomes 51, while inside
// handles and hatching add nothing.
TEST(RectTracker, TrueRectGrowsByTheBorderAndOutsideHandles)
{
    CRect r;
    CRectTracker solid(CRect(10, 10, 50, 40), CRectTracker::solidLine | CRectTracker::resizeInside);
    solid.GetTrueRect(&r);
    EXPECT_EQ(r, CRect(9, 9, 51, 41));
    // The corners are given in reverse order. The result is still a normal rectangle, grown by 6
    // on each side for the outside handles: 10 becomes 4 and 50 becomes 56.
    CRectTracker outside(CRect(50, 40, 10, 10), CRectTracker::resizeOutside);
    outside.GetTrueRect(&r);
    EXPECT_EQ(r, CRect(4, 4, 56, 46));
    CRectTracker plain(CRect(10, 10, 50, 40), CRectTracker::hatchInside);
    plain.GetTrueRect(&r);
    EXPECT_EQ(r, CRect(10, 10, 50, 40));
}

TEST(RectTracker, DrawsBorderHandlesAndHatching)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(100, 100, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
    CRectTracker t(CRect(20, 20, 80, 80), CRectTracker::solidLine | CRectTracker::resizeInside);
    t.Draw(&dc);
    EXPECT_EQ(dc.GetPixel(19, 50), RGB(0, 0, 0));   // the border, just outside
    EXPECT_EQ(dc.GetPixel(22, 22), RGB(0, 0, 0));   // a corner handle, inside
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));
    // Wipes the first tracker's drawing, so that only hatching is counted below.
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
    CRectTracker hatched(CRect(20, 20, 80, 80), CRectTracker::hatchInside);
    hatched.Draw(&dc);
    int ink = 0;
    for (int x = 30; x < 70; ++x)
        ink += dc.GetPixel(x, 50) == RGB(0, 0, 0) ? 1 : 0;
    // The row crosses 40 pixels, from 30 to 69. Hatching must blacken some of them but not all,
    // which tells it from both an empty and a filled area.
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 40);
    dc.SelectObject(old);
}

TEST(OleClientItem, PictureExtentIsInHundredthsOfAMillimetre)
{
    // An uncompressed 2 x 1 bitmap file.
    const BYTE bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                        24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 255, 255, 0, 0, 0, 0};
    SIZE size{0, 0};
    ASSERT_TRUE(KvGetPictureExtent(bmp, sizeof bmp, size));
    // An inch is 2540 hundredths of a millimetre and holds 96 pixels here. Integer division cuts
    // the result, so two pixels give 52 and one gives 26; multiplying first keeps the two from
    // becoming 2 * 26.
    EXPECT_EQ(size.cx, 2 * 2540 / 96);
    EXPECT_EQ(size.cy, 2540 / 96);
    const BYTE junk[] = {1, 2, 3};
    EXPECT_FALSE(KvGetPictureExtent(junk, sizeof junk, size));
    EXPECT_FALSE(KvGetPictureExtent(nullptr, 0, size));
    // Items are embedded and, holding data, loaded.
    COleClientItem item;
    EXPECT_EQ(item.GetType(), static_cast<UINT>(OT_EMBEDDED));
    // The state follows the data: the item is empty until SetItemData gives it bytes.
    EXPECT_EQ(item.GetItemState(), static_cast<UINT>(OLEITEM_EMPTY_STATE));
    item.SetItemData(bmp, sizeof bmp);
    EXPECT_EQ(item.GetItemState(), static_cast<UINT>(OLEITEM_LOADED_STATE));
}
