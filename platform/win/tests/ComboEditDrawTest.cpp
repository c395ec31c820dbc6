// An owner-drawn drop list asks its owner to draw the closed field too.
#include <gtest/gtest.h>

#include "platform/win/ComboBox.h"
#include "platform/win/WinApi.h"
#include "platform/win/tests/ListHost.h"

namespace {

TEST(ComboEditDraw, ClosedFieldIsDrawnWithComboBoxEditState)
{
    CListHost host;
    ASSERT_TRUE(host.CreateHost());
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CRect(10, 10, 200, 200),
                             &host, 66));
    for (const wchar_t* s : {L"Coil", L"Contact"})
        combo.AddString(s);
    combo.SetItemData(1, 4242);
    combo.SetCurSel(1);
    // Drops what was drawn while the box was created and filled, so only the repaint below is
    // examined.
    host.drawn.clear();
    combo.Invalidate();
    combo.UpdateWindow();
    const DRAWITEMSTRUCT* field = nullptr;
    // The owner may be asked for list rows as well; ODS_COMBOBOXEDIT tells the closed field from
    // them. The pointer is good only while host.drawn stays unchanged.
    for (const DRAWITEMSTRUCT& d : host.drawn)
        if ((d.itemState & ODS_COMBOBOXEDIT) != 0)
            field = &d;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(field->CtlID, 66u);
    EXPECT_EQ(field->itemID, 1u);
    // The data set on the selected item must arrive with the request.
    EXPECT_EQ(field->itemData, 4242u);
    EXPECT_NE(field->hDC, nullptr);
    host.DestroyWindow();
}

}  // namespace
