// The batch alteration of line and row addresses: the page record built
// from the settings, the copy back from a record, and the dialog driven as
// a user drives it, down to the page records in the drawing file.

#include "circuit/CircuitReferenceHooks.h"
#include "circuit/CrossReferenceModel.h"
#include "common/AppShell.h"
#include "files/tests/DrawingFixture.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ListCtrl.h"
#include "plc/CircuitChgBanti.h"

#include <gtest/gtest.h>

namespace {

// The controls are reached by their numbers, which must stay equal to those of the dialog
// resource.
constexpr UINT kLineRowDialog = 515;
constexpr int kLineMethod = 1089, kLineStart = 1087, kLineRight = 1088, kLineZero = 1090;
constexpr int kRowMethod = 1093, kRowStart = 1091, kRowZero = 1094;
constexpr int kItalic = 1095, kExecute = 1607, kCopy = 1847, kList = 1427;

// Axis 0 is the line address and axis 1 the row address. The offsets differ in both size and
// direction, -75 in X and -50 in Y, so a record that mixes up the axes is noticed. The left start
// serves as the right start too.
KvLineRowSettings LineRowSettings(int lineMethod, const wchar_t* lineStart, int rowMethod, const wchar_t* rowStart)
{
    KvLineRowSettings s;
    s.axis[0].method = lineMethod;
    s.axis[0].start = lineStart;
    s.axis[0].rightStart = lineStart;
    s.axis[0].offsetX = -75;
    s.axis[1].method = rowMethod;
    s.axis[1].start = rowStart;
    s.axis[1].rightStart = rowStart;
    s.axis[1].offsetY = -50;
    s.axis[1].zeroPad = 0;
    return s;
}

// Method 0 means letters, 1 numbers and 2 nothing shown. Each case is turned into a page record,
// checked field by field, and then turned back into settings.
TEST(LineRowAddress, TheRecordCodesStartsByMethodAndKeepsEachAxisOffset)
{
    // In the second case the line start 12 is stored as the number 12, and again as the third
    // start, which is the right-hand one. The hidden row gets shown 0, numeric 1 and start 0. In
    // the first case C becomes 67.
    const struct {
        KvLineRowSettings settings;
        int shown[2], numeric[2];
        WORD starts[3];
    } cases[] = {
        // An empty start stores 0; a letter its character code.
        {LineRowSettings(1, L"", 0, L"C"), {1, 1}, {1, 0}, {0, 67, 0}},
        {LineRowSettings(1, L"12", 2, L""), {1, 0}, {1, 1}, {12, 0, 12}},
        // Both hidden, or the line address hidden: each axis keeps its own.
        {LineRowSettings(2, L"3", 2, L"4"), {0, 0}, {1, 1}, {3, 4, 3}},
        {LineRowSettings(2, L"", 0, L"b"), {0, 1}, {1, 0}, {0, 98, 0}},
    };
    for (const auto& c : cases) {
        const CPageInfo r = KvLineRowRecord(c.settings);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.labelShown[i], c.shown[i]);
            EXPECT_EQ(r.labelNumeric[i], c.numeric[i]);
        }
        EXPECT_EQ(r.labelStart[0], c.starts[0]);
        EXPECT_EQ(r.labelStart[1], c.starts[1]);
        EXPECT_EQ(r.labelStart[2], c.starts[2]);
        for (int i = 0; i < 2; ++i) {
            // Offsets and zero padding are copied for a hidden axis as well, so hiding an address
            // does not lose its position.
            EXPECT_EQ(r.m_nAddrOffsetX[i], c.settings.axis[i].offsetX);
            EXPECT_EQ(r.m_nAddrOffsetY[i], c.settings.axis[i].offsetY);
            EXPECT_EQ(r.m_bAddrZeros[i], c.settings.axis[i].zeroPad);
        }
        // What is stored reads back as it was set, hidden axes as Nothing.
        const KvLineRowSettings back = KvLineRowSettingsOf(r);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(back.axis[i].method, c.settings.axis[i].method);
            EXPECT_EQ(back.axis[i].offsetX, c.settings.axis[i].offsetX);
            EXPECT_EQ(back.axis[i].offsetY, c.settings.axis[i].offsetY);
            EXPECT_EQ(back.axis[i].zeroPad, c.settings.axis[i].zeroPad);
            if (c.settings.axis[i].method == 0) {
                // A letter start is stored as a single character code, so at most the first
                // character can come back. The small b returns as 98 and is not raised to a
                // capital.
                EXPECT_EQ(back.axis[i].start, CString(c.settings.axis[i].start).Left(1));
            }
            if (c.settings.axis[i].method == 2) {
                // The record may still hold a number for a hidden axis, such as 3 in the third
                // case, but it reads back as an empty text.
                EXPECT_TRUE(back.axis[i].start.IsEmpty());
            }
        }
    }
}

// Text that does not fit the method is replaced as a whole, by 0 for numbers and by A for letters.
// A small c gives A, not C, while Z9 passes as a letter text.
TEST(LineRowAddress, MethodTextsKeepOnlyWhatTheMethodCanShow)
{
    const struct {
        const wchar_t* text;
        const wchar_t* numeric;
        const wchar_t* letter;
    } cases[] = {{L"12", L"12", L"A"}, {L"A", L"0", L"A"}, {L"", L"0", L"A"}, {L"c", L"0", L"A"}, {L"Z9", L"0", L"Z9"}};
    for (const auto& c : cases) {
        // Both functions change their argument in place, so each gets its own copy of the text.
        CString n = c.text, l = c.text;
        KvMakeNumericText(n);
        KvMakeLetterText(l);
        EXPECT_EQ(n, CString(c.numeric));
        EXPECT_EQ(l, CString(c.letter));
    }
}

// Three pages, of which the first alone has a lettered line address and a text size of 40. Values
// copied from it can therefore be recognised on another page.
struct LineRowDialog : ::testing::Test {
    KvOpenDrawing d{Pages()};
    CScriptedUser user;
    static std::vector<KvTestPage> Pages()
    {
        CPageInfo lettered = KvPageRecord(L"P1", 1);
        lettered.labelShown[0] = 1;
        lettered.labelNumeric[0] = 0;
        lettered.labelStart[0] = 'C';
        lettered.m_dAddrSize = 40;
        return {KvTestPage{lettered, {}}, KvTestPage{KvPageRecord(L"P2", 1), {}},
                KvTestPage{KvPageRecord(L"P3", 1), {}}};
    }
    void SetUp() override
    {
        KvInstallCircuitReferenceHooks();
        ASSERT_TRUE(d.Open());
        // The program builds the page references when it opens a drawing.
        CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
        // A null key removes the whole section, as in the Windows profile calls. The dialog then
        // opens with its defaults and not with what an earlier run remembered.
        KvAppShell().GetProfile().WriteProfileString(L"CCBANTI", nullptr, nullptr);
    }
    void TearDown() override { KvRemoveCircuitReferenceHooks(); }
};

// Rows count from 0, so page 1 is row 0. The messages go to a point just inside the left edge at
// half height, and a double click is sent with its own message in place of the button press.
void ClickPageRow(CDialogDriver& dlg, int row, bool twice = false)
{
    auto* list = static_cast<CListCtrl*>(dlg.Dialog()->GetDlgItem(kList));
    CRect r;
    ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_BOUNDS));
    const LPARAM at = MAKELPARAM(r.left + 4, r.CenterPoint().y);
    list->SendMessage(twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    list->SendMessage(WM_LBUTTONUP, 0, at);
}

TEST_F(LineRowDialog, CopyEditExecuteWritesOnlyTheSelectedPages)
{
    // This script runs inside the call of KvOnBatchLineRowAddresses below, and the page records
    // are read after that call returns.
    user.OnDialog(kLineRowDialog, [this](CDialogDriver& dlg) {
        // The defaults: numbered line addresses from 0, no row addresses.
        EXPECT_EQ(dlg.Caption(), CString(L"Batch Alteration for Line/Row Address"));
        EXPECT_EQ(dlg.Selection(kLineMethod), 1);
        EXPECT_EQ(dlg.Selection(kRowMethod), 2);
        EXPECT_EQ(dlg.Text(kLineStart), CString(L"0"));
        EXPECT_EQ(dlg.Text(kLineRight), CString(L"20"));
        // The row method is Nothing, so its start and zero padding are disabled; the numbered line
        // address keeps its padding box.
        EXPECT_FALSE(dlg.IsEnabled(kRowStart));
        EXPECT_FALSE(dlg.IsEnabled(kRowZero));
        EXPECT_TRUE(dlg.IsEnabled(kLineZero));
        EXPECT_FALSE(dlg.IsEnabled(kExecute));
        // Both Nothing: italic off.
        dlg.Select(kLineMethod, 2);
        EXPECT_FALSE(dlg.IsEnabled(kItalic));
        dlg.Select(kLineMethod, 1);
        EXPECT_TRUE(dlg.IsEnabled(kItalic));

        // Double click on page 1 copies its lettered line address C.
        ClickPageRow(dlg, 0);
        EXPECT_TRUE(dlg.IsEnabled(kCopy));
        ClickPageRow(dlg, 0, true);
        EXPECT_EQ(dlg.Selection(kLineMethod), 0);
        EXPECT_EQ(dlg.Text(kLineStart), CString(L"C"));
        EXPECT_FALSE(dlg.IsEnabled(kLineZero));
        // The text size is copied along with the method and start; 40 is the size given to page 1
        // in the fixture.
        EXPECT_EQ(dlg.Text(1111), CString(L"40"));

        // Letters: a small b replaces the text as B; digits are dropped.
        CWnd* start = dlg.Dialog()->GetDlgItem(kLineStart);
        // The characters are sent one by one, because SetText would put the whole text in without
        // passing through the handling of single keys.
        start->SendMessage(WM_CHAR, L'b', 0);
        start->SendMessage(WM_CHAR, L'7', 0);
        EXPECT_EQ(dlg.Text(kLineStart), CString(L"B"));
        // To numbers and back: B becomes 0, 12 becomes A.
        dlg.Select(kLineMethod, 1);
        EXPECT_EQ(dlg.Text(kLineStart), CString(L"0"));
        dlg.SetText(kLineStart, L"12");
        dlg.Select(kLineMethod, 0);
        EXPECT_EQ(dlg.Text(kLineStart), CString(L"A"));
        // The k replaces A as K, and this is the start that page 2 must receive.
        start->SendMessage(WM_CHAR, L'k', 0);

        // Page 2 alone; No first writes nothing.
        ClickPageRow(dlg, 1);
        // No ends the first attempt without a write. With the question asked twice and the final
        // notice, three message boxes are expected in all.
        user.QueueMessageBoxAnswer(IDNO);
        dlg.Click(kExecute);
        user.QueueMessageBoxAnswer(IDYES);
        dlg.Click(kExecute);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"Processing was completed."));
        EXPECT_TRUE(dlg.Dialog()->ContinueModal());
        dlg.Click(IDCANCEL);
    });
    KvOnBatchLineRowAddresses(d.doc, nullptr);
    ASSERT_EQ(user.MessageBoxes().size(), 3u);

    auto nothing = [](CEntity*) {};
    const CPageInfo p1 = KvReadFilePage(d.path, 1, nothing);
    const CPageInfo p2 = KvReadFilePage(d.path, 2, nothing);
    const CPageInfo p3 = KvReadFilePage(d.path, 3, nothing);
    // Page 1 was the source of the copy but not selected at Execute, so it keeps C and does not
    // take K.
    EXPECT_EQ(p1.labelStart[0], 'C');
    EXPECT_EQ(p1.m_dAddrSize, 40);
    EXPECT_EQ(p2.labelShown[0], 1);
    EXPECT_EQ(p2.labelNumeric[0], 0);
    EXPECT_EQ(p2.labelStart[0], 'K');
    EXPECT_EQ(p2.labelShown[1], 0);
    EXPECT_EQ(p2.m_dAddrSize, 40);
    EXPECT_EQ(p3.labelStart[0], 0);
    EXPECT_EQ(p3.labelShown[0], 0);
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileString(L"CCBANTI", L"START_ROW"), CString(L"K"));
    // Despite the key names, these values belong to the line address: its method is 0, while the
    // row method was 2. The default 9 makes a missing entry fail.
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"CCBANTI", L"METHOD_ROW", 9), 0u);
}

}  // namespace
