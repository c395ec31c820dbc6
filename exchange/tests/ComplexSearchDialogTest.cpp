// The complex search dialog: conditions refused as duplicates or out of
// range, the result rows grouped and numbered by condition, the pages sent
// to print, and the CSV lines.

#include "exchange/ComplexSearchDialog.h"
#include "exchange/ExchangeText.h"

#include "document/tests/ResourceScope.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

using CS = CComplexSearchDialog;

// Row and column count only when located is true; the CSV test expects --- in both columns for a
// hit that is not located.
CTextSearch Hit(int page, bool located = false, int row = 0, int column = 0)
{
    CTextSearch hit;
    hit.m_nPage = page;
    hit.m_bLocated = located ? TRUE : FALSE;
    hit.m_nRow = row;
    hit.m_nColumn = column;
    return hit;
}

// The hits are taken by value and moved in, so the condition owns them. Result rows point at these
// hits, which ties the rows to the lifetime of the condition.
CComplexSearch Condition(int kind, const wchar_t* text, std::vector<CTextSearch> hits)
{
    CComplexSearch c;
    c.m_nKind = kind;
    c.m_strText = text;
    c.m_Hits = std::move(hits);
    return c;
}

// Google Test builds a new fixture for each test, so the scripted user starts with no recorded
// message boxes.
struct ComplexSearchTest : ::testing::Test {
    ResourceScope resources;
    CScriptedUser user;
};

}  // namespace

TEST_F(ComplexSearchTest, OnlyConditionsWithHitsAreNumberedAndHeadTheirGroup)
{
    // The first condition has no hits: it gets neither a row nor a number, so the comment
    // condition becomes number 1 and the device name number 2.
    const std::vector<CComplexSearch> conditions = {
        Condition(CComplexSearch::SymbolNumber, L"12", {}),
        Condition(CComplexSearch::Comment, L"pump", {Hit(5, true, 3, 4), Hit(2)}),
        Condition(CComplexSearch::DeviceName, L"M1:D1X", {Hit(5)}),
    };
    std::vector<int> last;
    // The second argument receives, for each condition that has hits, the index of its last row.
    // Comment fills rows 0 and 1 and the device name row 2, which gives {1, 2}.
    const auto rows = KvBuildComplexResultRows(conditions, &last);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].number, L"1");
    EXPECT_EQ(rows[0].kind, L"Comment");
    EXPECT_EQ(rows[0].condition, L"pump");
    EXPECT_TRUE(rows[1].number.IsEmpty() && rows[1].kind.IsEmpty() && rows[1].condition.IsEmpty());
    EXPECT_EQ(rows[2].number, L"2");
    EXPECT_EQ(rows[2].kind, L"Device Name");
    EXPECT_EQ(last, (std::vector<int>{1, 2}));
    // Compares addresses, not values: a row points at the hit inside the caller's conditions. The
    // conditions must therefore outlive the rows and must not be changed while rows are in use.
    EXPECT_EQ(rows[1].hit, &conditions[1].m_Hits[1]);

    // Pages 5, 2, 5 are printed as 2, 5, once each.
    EXPECT_EQ(KvComplexResultPages(rows), (std::vector<WORD>{2, 5, 0}));
    // Kept in a named variable because the rows built from it point into it. The page list comes
    // out sorted, without repeats and closed by a 0: 5, 2, 5, 3 becomes 2, 3, 5, 0.
    const std::vector<CComplexSearch> more = {Condition(1, L"a", {Hit(5), Hit(2), Hit(5), Hit(3)})};
    EXPECT_EQ(KvComplexResultPages(KvBuildComplexResultRows(more)), (std::vector<WORD>{2, 3, 5, 0}));
}

TEST_F(ComplexSearchTest, CsvLinesTakeTheirGroupsConditionAndQuoteWhatWouldSplitAField)
{
    // The comma inside "pump, main" is what calls for quotes; P1-M000 has none and stays bare. The
    // second hit is not located, while the third is located at row 0, so a dash must come from the
    // flag and not from a zero.
    const std::vector<CComplexSearch> conditions = {
        Condition(CComplexSearch::Comment, L"pump, main", {Hit(5, true, 3, 4), Hit(2)}),
        Condition(CComplexSearch::PlcAddress, L"P1-M000", {Hit(7, true, 0, 12)}),
    };
    // In the rows only the head of a group carries kind and condition, so the CSV has to carry
    // them on to the rows below: the line for page 2 repeats the comment condition of page 5.
    const CString csv = KvComplexResultCsv(KvBuildComplexResultRows(conditions));
    EXPECT_EQ(csv, L"Comment,\"pump, main\",5,3,4\r\n"
                   L"Comment,\"pump, main\",2,---,---\r\n"
                   L"PLC Address,P1-M000,7,0,12\r\n");
    // U+6761 is written low byte first as 61 67. The expected length 8 is given outright because
    // the text contains zero bytes, and the literal is split after \xFE because the A that follows
    // would otherwise be read as another hex digit.
    const std::string bytes = KvUtf16LeFileBytes(L"A\u6761,");
    EXPECT_EQ(bytes, std::string("\xFF\xFE" "A\0\x61\x67,\0", 8));
}

TEST_F(ComplexSearchTest, ConditionsAreAddedNumberedRefusedAndDeleted)
{
    CS dialog;
    // Create opens the dialog modeless, so the test goes on beside it and has to call
    // DestroyWindow itself at the end.
    ASSERT_TRUE(dialog.Create(IDD_COMPLEX_SEARCH, nullptr));
    CDialogDriver d(&dialog);
    EXPECT_FALSE(d.IsEnabled(CS::IDC_START));
    EXPECT_FALSE(d.IsEnabled(CS::IDC_CSV));

    // Symbol numbers outside 1..9999 (or no number) add nothing and say nothing.
    for (const wchar_t* refused : {L"0", L"abc", L""}) {
        d.SetText(CS::IDC_SYMBOL_EDIT, refused);
        d.Click(CS::IDC_ADD_SYMBOL);
        EXPECT_EQ(dialog.m_ConditionList.GetItemCount(), 0) << CStringA(refused).GetString();
        // A refused number stays in the edit, whereas an accepted condition empties it; the steps
        // below use that difference.
        EXPECT_EQ(d.Text(CS::IDC_SYMBOL_EDIT), refused);
    }
    EXPECT_TRUE(user.MessageBoxes().empty());

    const struct {
        int edit, add;
        const wchar_t* text;
        bool added;
    } steps[] = {
        {CS::IDC_SYMBOL_EDIT, CS::IDC_ADD_SYMBOL, L"12", true},
        {CS::IDC_COMMENT_EDIT, CS::IDC_ADD_COMMENT, L"Pump", true},
        {CS::IDC_COMMENT_EDIT, CS::IDC_ADD_COMMENT, L"pUMP", false},  // same kind, case apart
        {CS::IDC_DEVICE_EDIT, CS::IDC_ADD_DEVICE, L"Pump", true},     // another kind
        {CS::IDC_ADDRESS_EDIT, CS::IDC_ADD_ADDRESS, L"P1-M000", true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(CStringA(s.text).GetString());
        // The count is taken before the click so that the check sees just the boxes of this step:
        // none when the condition is added, one when it is refused.
        const size_t boxes = user.MessageBoxes().size();
        d.SetText(s.edit, s.text);
        d.Click(s.add);
        EXPECT_EQ(d.Text(s.edit).IsEmpty(), s.added);
        EXPECT_EQ(user.MessageBoxes().size(), boxes + (s.added ? 0 : 1));
        if (!s.added) {
            EXPECT_EQ(user.LastMessageBoxText(), L"This condition is already set !");
        }
    }
    // Each pair is the kind and the text. "Pump" appears under kinds 1 and 2, which shows that
    // duplicates are judged within one kind; the refused "pUMP" left no entry and did not alter
    // the first spelling.
    const std::vector<std::pair<int, CString>> expected = {{0, L"12"}, {1, L"Pump"}, {2, L"Pump"}, {3, L"P1-M000"}};
    EXPECT_EQ(dialog.GetConditions(), expected);
    EXPECT_EQ(dialog.m_ConditionList.GetItemText(3, 0), L"4");
    EXPECT_EQ(dialog.m_ConditionList.GetItemText(2, 1), L"Device Name");
    EXPECT_TRUE(d.IsEnabled(CS::IDC_START));

    // Delete renumbers and selects the row now at the same place.
    dialog.m_ConditionList.UnselectItemAll();
    // Row 1 is the comment "Pump". Once it is deleted, the device name "Pump" moves up from row 2
    // to row 1, and P1-M000 changes its shown number from 4 to 3.
    dialog.m_ConditionList.SelectItem(1);
    d.Click(CS::IDC_DELETE);
    ASSERT_EQ(dialog.m_ConditionList.GetItemCount(), 3);
    EXPECT_EQ(dialog.m_ConditionList.GetItemText(1, 2), L"Pump");
    // The text alone cannot tell which row was deleted, since both were "Pump"; the kind column
    // does.
    EXPECT_EQ(dialog.m_ConditionList.GetItemText(1, 1), L"Device Name");
    EXPECT_EQ(dialog.m_ConditionList.GetItemText(2, 0), L"3");
    EXPECT_EQ(dialog.m_ConditionList.GetSelectedItem(), 1);
    d.Click(CS::IDC_CLEAR);
    EXPECT_EQ(dialog.m_ConditionList.GetItemCount(), 0);
    // Emptying the list has to disable the start button again, as it was before the first
    // condition was added.
    EXPECT_FALSE(d.IsEnabled(CS::IDC_START));
    dialog.DestroyWindow();
}
