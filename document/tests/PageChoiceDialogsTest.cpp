// Choosing pages: the restore dialog's rows and result, the select dialog's
// range text, and the page-information display setting.

#include "document/PageInfoDispSetDialog.h"
#include "document/PageRangeText.h"
#include "document/RevivePageDialog.h"
#include "document/SelectPageDialog.h"
#include "platform/testing/ScriptedUser.h"

#include "document/tests/PagesFixture.h"
#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

namespace {

// Copies the array into a vector, which gtest can compare and print.
std::vector<WORD> ChoiceWords(const CWordArray& a)
{
    std::vector<WORD> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(a.GetAt(i));
    return out;
}

TEST(PageRangeText, RunsAndSinglePages)
{
    struct Case {
        std::vector<int> pages;
        const wchar_t* text;
    } cases[] = {
        {{1, 2, 3, 5, 7, 8}, L"1-3,5,7-8"},
        {{4}, L"4"},
        {{4, 5}, L"4-5"},
        {{2, 4}, L"2,4"},
        {{1, 2, 3, 4, 5, 6}, L"1-6"},
        {{3, 5, 6, 7, 9}, L"3,5-7,9"},
        {{}, L""},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(BuildPageRangeText(k.pages), k.text) << k.pages.size();
}

TEST(RevivePage, KindPictures)
{
    // Indexed by kind, 0 to 9. The numbers follow no formula, so each is checked; a kind outside
    // this range, on either side, gets icon 3.
    const int icons[] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(CRevivePageDialog::GetKindIcon(kind), icons[kind]) << kind;
    EXPECT_EQ(CRevivePageDialog::GetKindIcon(10), 3);
    EXPECT_EQ(CRevivePageDialog::GetKindIcon(-1), 3);
}

// Gives each test its own folder and its own preview recorder, whose entries pair a drawing path
// with a page number.
class PageChoiceTest : public ::testing::Test {
protected:
    ResourceScope resources;
    KvScratchFolder folder;
    CPagesPreviewLink previews;
};

TEST_F(PageChoiceTest, RestoreListsReadablePagesAndReturnsTheirNumbers)
{
    // Pages 4 and 5 of the file were found; page 5 cannot be read.
    CPageInfo found = PagesRecord(L"found", L"=K", 2);
    // The file holds six pages and the dialog is asked for 4 to 6. Page 5 has no record, so two
    // rows remain: row 0 is page 4 and row 1 is page 6.
    const CString path = PagesMakeDrawing(folder, "T.PDN",
                                          {PagesRecord(L"a"), PagesRecord(L"b"), PagesRecord(L"c"), found, std::nullopt,
                                           PagesRecord(L"last", L"", 9)});
    CScriptedUser user;
    // Registered first, but run inside DoModal further down, when the dialog's path and page range
    // have been set.
    user.OnDialog(IDD_REVIVE_PAGE, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CRevivePageDialog*>(d.Dialog());
        CListCtrlEx& list = dialog->m_List;
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_STREQ(list.GetItemText(0, 1), L"=K");
        EXPECT_STREQ(list.GetItemText(0, 2), L"found");
        // The row carries its page number as item data. Since page 5 was skipped, the number
        // cannot be worked out from the row index.
        EXPECT_EQ(list.GetItemData(1), 6u);
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = 1;
        list.GetItem(&item);
        // The last page was recorded with kind 9, which maps to icon 11.
        EXPECT_EQ(item.iImage, 11);
        // The first row is selected and previewed at once.
        EXPECT_NE(list.GetItemState(0, LVIS_SELECTED), 0u);
        ASSERT_EQ(previews.shown.size(), 1u);
        EXPECT_EQ(previews.shown[0].second, 4);

        // Adds row 1 to the selection; row 0 stays selected, so both pages are in the result.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        PagesClickRow(dialog, list, 1);
        EXPECT_EQ(previews.shown.back().second, 6);
        // The answer has to be queued before the click, because the question is asked while the
        // click is handled. No keeps the dialog open, Yes closes it.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CRevivePageDialog dialog;
    dialog.m_strPath = path;
    dialog.m_nFirstPage = 4;
    dialog.m_nLastPage = 6;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The page numbers, not the row indices 0 and 1.
    EXPECT_EQ(ChoiceWords(dialog.m_Result), (std::vector<WORD>{4, 6}));
    EXPECT_EQ(user.MessageBoxes().back().text,
              CString(L"To restore the selected page, add after the last page of the drawing. Are you sure?"));
}

TEST_F(PageChoiceTest, RestoreWithNothingToListOrNothingChosen)
{
    const CString path = PagesMakeDrawing(folder, "E.PDN", {PagesRecord(L"a"), PagesRecord(L"b")});
    CScriptedUser user;
    // First page above the last: no rows, no preview.
    user.OnDialog(IDD_REVIVE_PAGE, [&](CDialogDriver& d) {
        EXPECT_EQ(static_cast<CRevivePageDialog*>(d.Dialog())->m_List.GetItemCount(), 0);
        d.Click(IDCANCEL);
    });
    CRevivePageDialog none;
    none.m_strPath = path;
    none.m_nFirstPage = 3;
    none.m_nLastPage = 2;
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    EXPECT_TRUE(previews.shown.empty());

    // Every row deselected by the keyboard: Restore... still closes, with nothing.
    user.OnDialog(IDD_REVIVE_PAGE, [&](CDialogDriver& d) {
        CListCtrlEx& list = static_cast<CRevivePageDialog*>(d.Dialog())->m_List;
        // A state of 0 under the selected mask clears just the selection of the one row that the
        // range 2 to 2 gives.
        list.SetItemState(0, 0, LVIS_SELECTED);
        EXPECT_TRUE(d.IsEnabled(IDOK));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CRevivePageDialog deselected;
    deselected.m_strPath = path;
    deselected.m_nFirstPage = 2;
    deselected.m_nLastPage = 2;
    EXPECT_EQ(deselected.DoModal(), IDOK);
    EXPECT_EQ(deselected.m_Result.GetSize(), 0);

    // A file that cannot be opened: its error is shown, the list stays empty.
    user.OnDialog(IDD_REVIVE_PAGE, [&](CDialogDriver& d) {
        EXPECT_EQ(static_cast<CRevivePageDialog*>(d.Dialog())->m_List.GetItemCount(), 0);
        d.Click(IDCANCEL);
    });
    // Drops the confirmation box of the previous dialog, so that the single box counted below is
    // the one for the missing file.
    user.ClearMessageBoxes();
    CRevivePageDialog missing;
    missing.m_strPath = folder.File("gone.pdn");
    missing.m_nFirstPage = 1;
    missing.m_nLastPage = 3;
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_FALSE(user.MessageBoxes()[0].text.IsEmpty());
}

TEST_F(PageChoiceTest, SelectPageGivesTheRangeTextOfTheSelectedRows)
{
    std::vector<std::optional<CPageInfo>> pages;
    // Eight readable pages, with a second text on page 3 alone, which is then looked for in row 2.
    for (int i = 1; i <= 8; ++i)
        pages.push_back(PagesRecord(L"p", i == 3 ? L"=C" : L""));
    const CString path = PagesMakeDrawing(folder, "S.PDN", pages);
    CScriptedUser user;
    user.OnDialog(IDD_SELECT_PAGE, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CSelectPageDialog*>(d.Dialog());
        CPageList& list = dialog->GetPageList();
        ASSERT_EQ(list.GetItemCount(), 8);
        EXPECT_EQ(list.GetMode(), 5);
        EXPECT_STREQ(list.GetItemText(2, 1), L"=C");
        EXPECT_FALSE(d.IsEnabled(IDOK));
        // Rows count from 0 and pages from 1, so these are pages 1, 2, 3, 5, 7 and 8, giving the
        // text 1-3,5,7-8. Pages 4 and 6 are the gaps.
        for (int row : {0, 1, 2, 4, 6, 7})
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        // The click on row 4 previews page 5. The button, disabled at the start, is checked after
        // it.
        PagesClickRow(dialog, list, 4);
        EXPECT_TRUE(d.IsEnabled(IDOK));
        ASSERT_FALSE(previews.shown.empty());
        EXPECT_EQ(previews.shown.back(), std::make_pair(path, 5));
        d.Click(IDOK);
    });
    CSelectPageDialog dialog(path);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_strResult, L"1-3,5,7-8");

    // A file that cannot be read: empty list, Decide never enabled.
    user.OnDialog(IDD_SELECT_PAGE, [&](CDialogDriver& d) {
        EXPECT_EQ(static_cast<CSelectPageDialog*>(d.Dialog())->GetPageList().GetItemCount(), 0);
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(IDCANCEL);
    });
    CSelectPageDialog unreadable(folder.File("none.pdn"));
    EXPECT_EQ(unreadable.DoModal(), IDCANCEL);
    EXPECT_TRUE(unreadable.m_strResult.IsEmpty());
    // Unlike the restore dialog, this one shows no message for a file it cannot open.
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST_F(PageChoiceTest, DisplaySettingExchangesBothIndices)
{
    CScriptedUser user;
    user.OnDialog(IDD_PAGE_INFO_DISP_SET, [&](CDialogDriver& d) {
        const std::vector<CString> items = d.Items(CPageInfoDispSetDialog::IDC_FIRST_INFO);
        EXPECT_EQ(items, (std::vector<CString>{L"Skip", L"Page name", L"Comment 1", L"Comment 2", L"Comment 3",
                                               L"Comment 4", L"Comment 5", L"Sheet name"}));
        // Both boxes offer the same entries, so an index means the same in either: 0 is Skip and 7
        // is Sheet name.
        EXPECT_EQ(d.Items(CPageInfoDispSetDialog::IDC_SECOND_INFO), items);
        EXPECT_EQ(d.Selection(CPageInfoDispSetDialog::IDC_FIRST_INFO), 1);
        EXPECT_EQ(d.Selection(CPageInfoDispSetDialog::IDC_SECOND_INFO), 0);
        // Two different values, so that swapped members would show. The members are read after
        // DoModal has returned IDOK.
        d.Select(CPageInfoDispSetDialog::IDC_FIRST_INFO, 7);
        d.Select(CPageInfoDispSetDialog::IDC_SECOND_INFO, 3);
        d.Click(IDOK);
    });
    CPageInfoDispSetDialog dialog;
    // Set before DoModal, since the handler expects these values as the initial selections.
    dialog.m_nFirst = 1;
    dialog.m_nSecond = 0;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nFirst, 7);
    EXPECT_EQ(dialog.m_nSecond, 3);
}

}  // namespace
