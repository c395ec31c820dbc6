// The icon list box: item data as picture index, the fixed item height, and
// where the picture and the text are drawn.
#include <gtest/gtest.h>

#include "controls/IconListBox.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WinApi.h"

namespace {

class IconListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                    nullptr));
        // LBS_HASSTRINGS makes the owner-drawn list keep the texts itself, which leaves the item
        // data free for the picture index.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 200, 150),
                                  &m_host, 60));
        // One red 16 x 16 picture.
        ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
        CClientDC screen(&m_host);
        CDC mem;
        CBitmap bmp;
        mem.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 16, 16);
        CBitmap* old = mem.SelectObject(&bmp);
        mem.FillSolidRect(0, 0, 16, 16, RGB(255, 0, 0));
        // The bitmap must be out of the device context before Add, since an image list cannot take
        // a bitmap that is still selected.
        mem.SelectObject(old);
        // Green is the transparent colour. The picture is all red, so none of it is masked away.
        ASSERT_EQ(m_images.Add(&bmp, RGB(0, 255, 0)), 0);
    }
    void TearDown() override { m_host.DestroyWindow(); }

    struct Ink {
        int leftmostText = -1;  // first column with dark ink
        bool picture = false;   // red in the picture's place
    };
    // Calls DrawItem directly on a white off-screen bitmap the size of one row, then reads the
    // result back from its pixels.
    Ink Draw(int index)
    {
        CClientDC screen(&m_host);
        CDC mem;
        CBitmap bmp;
        mem.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 200, 18);
        CBitmap* old = mem.SelectObject(&bmp);
        mem.FillSolidRect(0, 0, 200, 18, RGB(255, 255, 255));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = mem.GetSafeHdc();
        dis.rcItem = RECT{0, 0, 200, 18};
        // The picture index travels in the item data, so it must be the value the list stored for
        // this row.
        dis.itemData = m_list.GetItemData(index);
        m_list.DrawItem(&dis);
        Ink ink;
        // Goes column by column, so the first hit is the leftmost one; the break only leaves the
        // inner loop. All three channels must be dark, which keeps the red picture from counting
        // as text. Without any ink the result stays -1.
        for (int x = 0; x < 200 && ink.leftmostText < 0; ++x)
            for (int y = 0; y < 18; ++y)
                if (const COLORREF c = mem.GetPixel(x, y); GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) {
                    ink.leftmostText = x;
                    break;
                }
        ink.picture = mem.GetPixel(8, 10) == RGB(255, 0, 0);
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back before the destructors run.
        mem.SelectObject(old);
        return ink;
    }
    CWnd m_host;
    CIconListBox m_list;
    CImageList m_images;
};

TEST_F(IconListBoxTest, ItemsCarryTheirPictureIndex)
{
    EXPECT_EQ(m_list.AddString(L"plain"), 0);
    EXPECT_EQ(m_list.AddString(L"with picture", 0), 1);
    // Item data is unsigned, so the -1 for "no picture" has to be cast back before comparing.
    EXPECT_EQ(static_cast<INT_PTR>(m_list.GetItemData(0)), -1);
    EXPECT_EQ(m_list.GetItemData(1), 0u);
    MEASUREITEMSTRUCT mis{};
    // Starts from a wrong height to show that MeasureItem overwrites it.
    mis.itemHeight = 40;
    m_list.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 18u);
}

TEST_F(IconListBoxTest, TextMovesRightOfThePictureColumnOnlyWithAnImageList)
{
    m_list.AddString(L"Mg", -1);
    m_list.AddString(L"Mg", 0);
    // The image list alone decides where the text starts: item 0 has no picture and is still
    // indented, while item 1 has one and is not when the list is missing. The lower limits also
    // fail a row without text, whose leftmostText is -1.
    struct Case {
        const char* name;
        bool images;
        int item;
        int minLeft, maxLeft;
        bool picture;
    } cases[] = {
        {"no image list", false, 1, 1, 6, false},
        {"image list, no picture", true, 0, 16, 22, false},
        {"image list and picture", true, 1, 16, 22, true},
    };
    for (const Case& c : cases) {
        m_list.m_pImageList = c.images ? &m_images : nullptr;
        const Ink ink = Draw(c.item);
        EXPECT_GE(ink.leftmostText, c.minLeft) << c.name;
        EXPECT_LE(ink.leftmostText, c.maxLeft) << c.name;
        EXPECT_EQ(ink.picture, c.picture) << c.name;
    }
}

}  // namespace
