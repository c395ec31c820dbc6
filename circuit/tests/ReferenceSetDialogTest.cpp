// The reference table settings: the block's values in and out of the dialog
// (defaults for empty counts, line widths as indexes), and the dialog's
// enabling and range checks driven by the scripted user.

#include "circuit/ReferenceSetV50Dialog.h"

#include "platform/core/ResourceTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class ReferenceSetDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
    }
    void TearDown() override { KvSetResourceLanguage(0); }
};

reference SomeBlock()
{
    reference b{};
    b.Set32(reference::kDisplay, 1);
    b.Set16(reference::kType, 0);
    b.Set16(reference::kDirection, 1);
    b.Set16(reference::kStairs, 3);
    b.Set16(reference::kRows, 12);
    b.Set16(reference::kContacts, 6);
    b.Set16(reference::kOriginX, -40);
    b.Set16(reference::kOriginY, 120);
    b.Set8(reference::kCharSize, 36);
    b.Set8(reference::kAddressWidth, 80);
    b.Set16(reference::kFrameWidth, 3);
    b.Set16(reference::kInnerWidth, 1);
    b.Set32(reference::kLineColor, RGB(0, 0, 255));
    b.Set32(reference::kTextColor, RGB(1, 2, 3));
    b.Set16(reference::kCellWidth, 200);
    b.Set32(reference::kOtherDisplay, 1);
    b.Set16(reference::kOtherOriginX, 3000);
    b.Set16(reference::kOtherOriginY, 50);
    b.Set16(reference::kOtherStairs, 2);
    b.Set16(reference::kOtherRows, 9);
    b.Set16(reference::kOtherFrameWidth, 2);
    b.Set16(reference::kOtherInnerWidth, 1);
    // Sizes the dialog does not show stay as they are.
    b.Set16(reference::kBlockHeight, 777);
    b.Set16(reference::kOtherColumn3, 55);
    return b;
}

}  // namespace

TEST(ReferenceTableValues, EmptyCountsShowTheirDefaultsAndWidthsComeBackPlusOne)
{
    reference empty{};
    const KvReferenceTableValues v = KvReferenceTableValuesOf(empty);
    EXPECT_EQ(v.stairs, 1);
    EXPECT_EQ(v.rows, 1);
    EXPECT_EQ(v.contacts, 4);
    EXPECT_EQ(v.otherStairs, 1);
    EXPECT_EQ(v.otherRows, 1);
    // Never set: inside the ranges OK checks, so OK is not refused.
    EXPECT_EQ(v.charSize, 10);
    EXPECT_EQ(v.addressWidth, 30);
    EXPECT_EQ(v.itemWidth, 1);

    reference block = SomeBlock();
    KvReferenceTableValues s = KvReferenceTableValuesOf(block);
    EXPECT_EQ(s.outerWidth, 2);
    EXPECT_EQ(s.dividingWidth, 0);
    EXPECT_EQ(s.otherOuterWidth, 1);
    EXPECT_EQ(s.offsetX, -40);
    EXPECT_EQ(s.direction, 1);
    // Unchanged values give the block back byte for byte.
    reference back = block;
    KvStoreReferenceTableValues(s, back);
    EXPECT_EQ(std::memcmp(back.bytes, block.bytes, reference::kSize), 0);

    s.outerWidth = 4;
    s.face = L"Gothic";
    s.charSet = 128;
    s.otherX = 25600;  // cut to the field's 16 bits
    KvStoreReferenceTableValues(s, back);
    EXPECT_EQ(back.I16(reference::kFrameWidth), 5);
    EXPECT_EQ(back.U8(reference::kCharSet), 128);
    EXPECT_EQ(back.U16(reference::kOtherOriginX), 25600);
    EXPECT_EQ(KvReferenceTableValuesOf(back).face, CString(L"Gothic"));
    EXPECT_EQ(back.U16(reference::kBlockHeight), 777);
}

// Only a value OK would refuse on a control the page's switches disable is
// brought into range; what the user can edit is shown as stored.
TEST(ReferenceTableValues, OnlyUnreachableValuesOutOfRangeAreBroughtIn)
{
    struct Case {
        const char* what;
        int display, type, direction, otherDisplay;
        int charSize, addressWidth, itemWidth, offsetX, contacts, otherX;   // as shown
    };
    const Case cases[] = {
        {"list form, horizontal: coil-line values brought in", 1, 0, 0, 1, 10, 30, 0, 12000, 32, 30000},
        {"list form, vertical: the item width too", 1, 0, 1, 1, 10, 30, 1, 12000, 32, 30000},
        {"coil line: the list-form item width", 1, 1, 0, 1, 0, 0, 1, 12000, 40, 30000},
        {"table off, other table off: all", 0, 1, 0, 0, 10, 30, 1, 9999, 32, 25600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reference b{};
        b.Set32(reference::kDisplay, static_cast<DWORD>(c.display));
        b.Set16(reference::kType, c.type);
        b.Set16(reference::kDirection, c.direction);
        b.Set32(reference::kOtherDisplay, static_cast<DWORD>(c.otherDisplay));
        b.Set16(reference::kOriginX, 12000);
        b.Set16(reference::kContacts, 40);
        b.Set16(reference::kOtherOriginX, 30000);
        const KvReferenceTableValues v = KvReferenceTableValuesOf(b);
        EXPECT_EQ(v.charSize, c.charSize);
        EXPECT_EQ(v.addressWidth, c.addressWidth);
        EXPECT_EQ(v.itemWidth, c.itemWidth);
        EXPECT_EQ(v.offsetX, c.offsetX);
        EXPECT_EQ(v.contacts, c.contacts);
        EXPECT_EQ(v.otherX, c.otherX);
        // Counts stored as 0 show their defaults whatever the switches.
        EXPECT_EQ(v.stairs, 1);
        EXPECT_EQ(v.rows, 1);
    }
}

// A list-form page whose coil-line sizes were never set: OK goes through and
// the offset typed by the user is kept; an offset out of range as stored
// shows as stored and is refused until the user mends it.
TEST_F(ReferenceSetDialog, OkIsNotRefusedOverADisabledControl)
{
    reference block = SomeBlock();
    block.Set16(reference::kDirection, 0);
    block.Set8(reference::kCharSize, 0);
    block.Set8(reference::kAddressWidth, 0);
    block.Set16(reference::kOriginX, 12000);
    CScriptedUser user;
    user.OnDialog(486, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(1251));
        EXPECT_EQ(d.Text(1086), CString(L"12000"));
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.SetText(1086, L"-40");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvEditReferenceTable(block));
    EXPECT_EQ(block.I16(reference::kOriginX), -40);
    EXPECT_EQ(block.U8(reference::kCharSize), 10);
    EXPECT_EQ(block.U8(reference::kAddressWidth), 30);
    EXPECT_EQ(block.I16(reference::kStairs), 3);
}

TEST_F(ReferenceSetDialog, EnablingFollowsTheSwitchesTypeAndDirection)
{
    reference block = SomeBlock();
    CScriptedUser user;
    user.OnDialog(486, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CReferenceSetV50Dialog*>(d.Dialog());
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/reference-table-setting.png").c_str());
        // An unlisted colour is added last and chosen.
        EXPECT_EQ(dialog->m_charColor.GetSelectedColor(), RGB(1, 2, 3));
        EXPECT_EQ(dialog->m_charColor.GetCurSel(), dialog->m_charColor.GetCount() - 1);
        EXPECT_EQ(d.Selection(1240), 2);
        EXPECT_EQ(d.Text(1227), CString(L"3"));
        // List form, vertical: list controls on, item width and coil-line ones off.
        EXPECT_TRUE(d.IsEnabled(1227));
        EXPECT_TRUE(d.IsEnabled(1240));
        EXPECT_FALSE(d.IsEnabled(1270));
        EXPECT_FALSE(d.IsEnabled(1225));
        EXPECT_EQ(d.Text(1085), CString(L"Offset from the Lower Left Corner :"));
        d.Select(1224, 0);
        EXPECT_TRUE(d.IsEnabled(1270));
        // Coil line origin: the other way round, and the label changes.
        d.Select(1066, 1);
        EXPECT_TRUE(d.IsEnabled(1225));
        EXPECT_TRUE(d.IsEnabled(1251));
        EXPECT_FALSE(d.IsEnabled(1227));
        EXPECT_FALSE(d.IsEnabled(1224));
        EXPECT_EQ(d.Text(1085), CString(L"Offset from the End Row of a Coil :"));
        // A/B list form from vertical: back to horizontal, direction off.
        d.Select(1066, 0);
        d.Select(1224, 1);
        d.Select(1066, 2);
        EXPECT_EQ(d.Selection(1224), 0);
        EXPECT_FALSE(d.IsEnabled(1224));
        EXPECT_TRUE(d.IsEnabled(1270));
        // Table off: its controls off, the other table's still on.
        d.Click(1222);
        EXPECT_FALSE(d.IsEnabled(1066));
        EXPECT_FALSE(d.IsEnabled(1086));
        EXPECT_FALSE(d.IsEnabled(1245));
        EXPECT_TRUE(d.IsEnabled(1087));
        d.Click(1767);
        EXPECT_FALSE(d.IsEnabled(1087));
        EXPECT_FALSE(d.IsEnabled(1265));
        d.Click(IDCANCEL);
    });
    const reference before = block;
    EXPECT_FALSE(KvEditReferenceTable(block));
    EXPECT_EQ(std::memcmp(before.bytes, block.bytes, reference::kSize), 0);
}

TEST_F(ReferenceSetDialog, OkChecksTheRangesNotTheSpinLimits)
{
    reference block = SomeBlock();
    block.Set16(reference::kType, 1);
    CScriptedUser user;
    user.OnDialog(486, [&](CDialogDriver& d) {
        const struct {
            int edit;
            const wchar_t* refused;
            const wchar_t* taken;
        } cases[] = {
            {1086, L"10000", L"700"},   // past the spin's 500
            {1253, L"25", L"30"},       // the spin goes to 20
            {1225, L"33", L"32"},
            {1087, L"25601", L"25600"},
        };
        for (const auto& c : cases) {
            d.SetText(c.edit, c.refused);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen()) << c.edit;
            d.SetText(c.edit, c.taken);
        }
        EXPECT_FALSE(d.Select(1240, 5)) << "a list-form width under a coil-line type";
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvEditReferenceTable(block));
    EXPECT_EQ(block.I16(reference::kOriginX), 700);
    EXPECT_EQ(block.U8(reference::kAddressWidth), 30);
    EXPECT_EQ(block.I16(reference::kContacts), 32);
    EXPECT_EQ(block.U16(reference::kOtherOriginX), 25600);
    EXPECT_EQ(block.I16(reference::kFrameWidth), 3);
    EXPECT_EQ(block.U16(reference::kBlockHeight), 777);
}
