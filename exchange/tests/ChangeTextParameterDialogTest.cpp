// The character settings dialog: which switch gives which bit, the values
// held to their ranges whether switched on or not, a font switch without a font
// dropped, and the question by document kind.

#include "exchange/ChangeTextParameterDialog.h"
#include "exchange/BatchTextSettings.h"
#include "outside/entcore/Text.h"

#include "document/tests/ResourceScope.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using D = CChangeTextParameterDialog;

// Runs the character settings dialog with a scripted user in place of a person. A test hands over
// a handler for the dialog's resource number, builds the dialog and calls DoModal, and the handler
// then clicks switches, types values and presses OK or Cancel while the dialog is up. The handler
// therefore has to be set first, and it has to bring the dialog to an end, with Cancel where OK
// was refused. The last test leaves the dialog out and puts settings straight onto a text, one
// mask bit at a time.
struct TextParameterTest : ::testing::Test {
    ResourceScope resources;
    CScriptedUser user;
};

}  // namespace

TEST_F(TextParameterTest, SwitchesGiveTheirBitsAndEnableTheirValues)
{
    // Each switch adds its own bit: size 0x02 and line feed 0x10 make 0x12; width 0x04, interval
    // 0x08 and proportional 0x20 make 0x2C.
    const struct {
        std::vector<int> flags;
        WORD mask;
    } cases[] = {
        {{D::IDC_FLAG_LF_PITCH}, 0x40},
        {{D::IDC_FLAG_SIZE, D::IDC_FLAG_LINE_FEED}, 0x12},
        {{D::IDC_FLAG_WIDTH, D::IDC_FLAG_INTERVAL, D::IDC_FLAG_PROPORTIONAL}, 0x2C},
    };
    for (const auto& c : cases) {
        user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
            // Has to be looked at before the first click: with no switch on, OK and the value
            // fields are still disabled.
            EXPECT_FALSE(d.IsEnabled(IDOK));
            EXPECT_FALSE(d.IsEnabled(D::IDC_LF_PITCH));
            for (int id : c.flags)
                d.Click(id);
            EXPECT_TRUE(d.IsEnabled(IDOK));
            if (c.mask & 0x40) {
                EXPECT_TRUE(d.IsEnabled(D::IDC_LF_PITCH));
            }
            if (c.mask & 0x02) {
                EXPECT_TRUE(d.IsEnabled(D::IDC_SIZE));
            }
            // Queued before OK is clicked, because the question comes up inside that click.
            user.QueueMessageBoxAnswer(IDYES);
            d.Click(IDOK);
        });
        // The last argument, 1, makes OK ask for confirmation; the range cases pass 0 and are
        // accepted without a question.
        D dialog(L"No Such Face", 40.0, 1.0, 0.0, 0.0, 0, 0, 1);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetChangeMask(), c.mask);
        // The confirmation was asked: the flag is set and the document a drawing.
        EXPECT_NE(user.LastMessageBoxText().Find(L"in a drawing"), -1);
    }
}

TEST_F(TextParameterTest, ValuesOutOfRangeAndAnEmptyChoiceKeepTheDialogOpen)
{
    // The limits themselves are allowed: 256 for the size, -128 and 128 for the line feed. Zero is
    // refused as a width ratio but accepted as an interval ratio.
    const struct {
        int flag;
        int edit;
        const wchar_t* value;
        bool accepted;
    } cases[] = {
        {D::IDC_FLAG_SIZE, D::IDC_SIZE, L"0.05", false},  {D::IDC_FLAG_SIZE, D::IDC_SIZE, L"300", false},
        {D::IDC_FLAG_SIZE, D::IDC_SIZE, L"256", true},    {D::IDC_FLAG_LINE_FEED, D::IDC_LINE_FEED, L"-128", true},
        {D::IDC_FLAG_LINE_FEED, D::IDC_LINE_FEED, L"128", true}, {D::IDC_FLAG_LINE_FEED, D::IDC_LINE_FEED, L"129", false},
        {D::IDC_FLAG_WIDTH, D::IDC_WIDTH_RATIO, L"0", false}, {D::IDC_FLAG_INTERVAL, D::IDC_INTERVAL_RATIO, L"0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.value).GetString());
        user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
            d.Click(c.flag);
            d.SetText(c.edit, c.value);
            // Message boxes pile up over the cases, so a refusal shows as a count higher than
            // before the click, not as a list that is no longer empty.
            const size_t shown = user.MessageBoxes().size();
            d.Click(IDOK);
            // A refused value says so and leaves the dialog to its Cancel.
            if (user.MessageBoxes().size() > shown)
                d.Click(IDCANCEL);
        });
        D dialog(L"", 40.0, 1.0, 0.0, 0.0, 0, 0, 0);
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
    }

    // A value out of its range is refused also when its switch is off.
    for (const auto& [flag, edit, value] : {std::tuple{D::IDC_FLAG_WIDTH, D::IDC_WIDTH_RATIO, L"0"},
                                            std::tuple{D::IDC_FLAG_LINE_FEED, D::IDC_LINE_FEED, L"129"}}) {
        user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
            // On so that the value can be typed, then off again below, which leaves the bad value
            // behind a switch that no longer counts.
            d.Click(flag);
            d.SetText(edit, value);
            d.Click(flag);
            // OK needs at least one switch on. The size keeps its valid starting value, so a
            // refusal can only come from the switched-off field.
            d.Click(D::IDC_FLAG_SIZE);
            const size_t shown = user.MessageBoxes().size();
            d.Click(IDOK);
            if (user.MessageBoxes().size() > shown)
                d.Click(IDCANCEL);
        });
        D dialog(L"", 40.0, 1.0, 0.0, 0.0, 0, 0, 0);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << CStringA(value).GetString();
    }

    // The font switch with no font chosen is dropped: nothing is left to change.
    user.ClearMessageBoxes();
    bool stayed = false;
    user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
        d.Click(D::IDC_FLAG_FONT);
        d.Click(IDOK);
        // Read before Cancel, which closes the dialog in any case.
        stayed = d.IsOpen();
        d.Click(IDCANCEL);
    });
    D dialog(L"No Such Face", 40.0, 1.0, 0.0, 0.0, 0, 0, 0);
    dialog.DoModal();
    EXPECT_TRUE(stayed);
    // The dropped font bit leaves the mask empty, so the user gets the message for no item
    // checked.
    EXPECT_EQ(user.LastMessageBoxText(), L"Please attach a check mark to one or more items.")
        << CStringA(user.LastMessageBoxText()).GetString();
}

TEST_F(TextParameterTest, TheQuestionNamesTheDocumentKindAndNoKeepsTheDialog)
{
    for (int kind : {1, 3}) {
        bool stayed = false;
        user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
            d.Click(D::IDC_FLAG_SIZE);
            // No returns to the dialog instead of ending it, so the handler still has to cancel.
            user.QueueMessageBoxAnswer(IDNO);
            d.Click(IDOK);
            stayed = d.IsOpen();
            d.Click(IDCANCEL);
        });
        D dialog(L"", 40.0, 1.0, 0.0, 0.0, 0, 0, 1);
        // Set before DoModal, as the question is worded while the dialog runs. The first test
        // leaves the kind alone and gets the drawing wording.
        dialog.m_nDocKind = kind;
        dialog.DoModal();
        EXPECT_TRUE(stayed);
        EXPECT_NE(user.LastMessageBoxText().Find(kind == 1 ? L"in a drawing" : L"in a format"), -1);
    }
    // An old-format drawing cannot change its proportional settings.
    user.OnDialog(IDD_CHANGE_TEXT_PARAMETER, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(D::IDC_FLAG_PROPORTIONAL));
        EXPECT_FALSE(d.IsEnabled(D::IDC_PROPORTIONAL));
        d.Click(IDCANCEL);
    });
    D old(L"", 40.0, 1.0, 0.0, 0.0, 0, 0, 0);
    old.m_bOldFormat = TRUE;
    old.DoModal();
}

// Checks both directions for each bit: its own field changes, and the fields of the other bits do
// not. Mask 0x10, for example, must set the line feed to -4 and leave the height at 40.
TEST(BatchTextSettings, OnlyTheSwitchedOnSettingsReachTheText)
{
    KvBatchTextSettings s;
    s.fontName = L"Face";
    s.charSet = 128;
    s.size = 100;
    s.widthRatio = 2;
    s.intervalRatio = 3;
    s.lineFeed = -4;
    s.proportional = 1;
    s.lineFeedPitch = 2;
    const WORD masks[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7F, 0};
    for (WORD mask : masks) {
        CText t;
        // Starting values that differ from the settings, so that equality afterwards proves a
        // write.
        t.m_FontName = L"Old";
        t.m_dHeight = 40;
        t.m_dWratio = 1;
        s.mask = mask;
        KvApplyTextSettings(t, s);
        EXPECT_EQ(t.m_FontName == L"Face", (mask & 0x01) != 0) << mask;
        EXPECT_EQ(t.m_nCharSet == 128, (mask & 0x01) != 0) << mask;
        EXPECT_EQ(t.m_dHeight == 100, (mask & 0x02) != 0) << mask;
        EXPECT_EQ(t.m_dWratio == 2, (mask & 0x04) != 0) << mask;
        EXPECT_EQ(t.m_dIntervalRatio == 3, (mask & 0x08) != 0) << mask;
        EXPECT_EQ(t.m_dLfInterval == -4, (mask & 0x10) != 0) << mask;
        EXPECT_EQ(t.m_bProportional == 1, (mask & 0x20) != 0) << mask;
        EXPECT_EQ(t.m_nLeMethod == 2, (mask & 0x40) != 0) << mask;
    }
}
