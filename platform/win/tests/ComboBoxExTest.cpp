// The extended combo box keeps each item's pictures beside its text and
// data, also when items before it go.
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/win/ComboBoxEx.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/CommonControlsHost.h"

namespace {

TEST(ComboBoxEx, ItemsKeepTheirPicturesTextAndData)
{
    CNotifyHost host;
    ASSERT_TRUE(host.CreateHost());
    CComboBoxEx combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), &host, 400));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 3, 1));
    // Gives the list three images without adding bitmaps, so that indexes 0 to 2 exist.
    ASSERT_TRUE(images.SetImageCount(3));
    // Returns the list set before, and there was none.
    EXPECT_EQ(combo.SetImageList(&images), nullptr);
    EXPECT_EQ(combo.GetImageList()->GetSafeHandle(), images.GetSafeHandle());

    const wchar_t* names[] = {L"Line", L"Arc", L"Text"};
    for (int i = 0; i < 3; ++i) {
        COMBOBOXEXITEM it{};
        it.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
        it.iItem = i;
        it.pszText = const_cast<LPWSTR>(names[i]);
        it.iImage = i;
        // Runs opposite to iImage: item 0 gets 2 and item 2 gets 0, so swapped fields would show.
        it.iSelectedImage = 2 - i;
        it.lParam = 100 + i;
        EXPECT_EQ(combo.InsertItem(&it), i);
    }
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemData(1), 101u);

    // Returns how many items are left. "Text" moves from index 2 to 1 and must bring image 2,
    // selected image 0 and data 102 with it.
    ASSERT_EQ(combo.DeleteItem(0), 2);
    wchar_t buf[16];
    COMBOBOXEXITEM got{};
    got.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    got.iItem = 1;
    // The caller provides the text buffer and its size in characters; GetItem fills it.
    got.pszText = buf;
    got.cchTextMax = 16;
    ASSERT_TRUE(combo.GetItem(&got));
    EXPECT_STREQ(buf, L"Text");
    EXPECT_EQ(got.iImage, 2);
    EXPECT_EQ(got.iSelectedImage, 0);
    EXPECT_EQ(got.lParam, 102);
    // Two items are left, so index 5 must be refused.
    got.iItem = 5;
    EXPECT_FALSE(combo.GetItem(&got));

    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetComboBoxCtrl(), &combo);
    combo.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
