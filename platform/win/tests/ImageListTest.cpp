// Image lists cut a bitmap into pictures and draw them with their masks.
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/win/ImageList.h"

namespace {

constexpr COLORREF kKey = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Two 8 x 8 pictures side by side: a red one whose left half is the mask
// colour, and a blue one.
void MakeStrip(CBitmap& bmp)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bmp.CreateBitmap(16, 8, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 8, 8, kRed);
    dc.FillSolidRect(0, 0, 4, 8, kKey);
    dc.FillSolidRect(8, 0, 8, 8, kBlue);
    dc.SelectObject(old);
}

TEST(ImageList, DrawsEachPictureWithItsMask)
{
    CBitmap strip;
    MakeStrip(strip);
    CImageList list;
    ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 2, 1));
    EXPECT_EQ(list.Add(&strip, kKey), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.Add(static_cast<CBitmap*>(nullptr), kKey), -1);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(64, 8, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 64, 8, kGrey);

    struct Case {
        const char* name;
        int image;
        UINT style;
        int x;
        COLORREF clear, solid;  // at (x+1, 1) and (x+6, 1)
    };
    const Case cases[] = {
        {"transparent", 0, ILD_TRANSPARENT, 0, kGrey, kRed},
        {"normal without a background colour", 0, ILD_NORMAL, 8, kGrey, kRed},
        {"the mask only", 0, ILD_MASK, 16, kWhite, RGB(0, 0, 0)},
        {"an unmasked picture", 1, ILD_NORMAL, 24, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(list.Draw(&dc, c.image, CPoint(c.x, 0), c.style));
        EXPECT_EQ(dc.GetPixel(c.x + 1, 1), c.clear);
        EXPECT_EQ(dc.GetPixel(c.x + 6, 1), c.solid);
    }
    // With a background colour, ILD_NORMAL fills the clear part with it.
    list.SetBkColor(kBlue);
    ASSERT_TRUE(list.Draw(&dc, 0, CPoint(32, 0), ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(33, 1), kBlue);
    ASSERT_TRUE(list.Draw(&dc, 0, CPoint(40, 0), ILD_TRANSPARENT));
    EXPECT_EQ(dc.GetPixel(41, 1), kGrey);
    // A picture that does not exist draws nothing.
    EXPECT_FALSE(list.Draw(&dc, 2, CPoint(48, 0), ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(49, 1), kGrey);
    dc.SelectObject(old);

    HIMAGELIST h = list.Detach();
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(h), 2);
    EXPECT_TRUE(ImageList_Destroy(h));
    EXPECT_FALSE(ImageList_Destroy(h));
}

}  // namespace
