// The free drawing comparison dialog: the page text check, the free pages
// of both drawings, entering page lists into the pair list, Execute and
// showing a result, reached through the device comparison's "Drafting".

#include "exchange/DeviceCmpDlg.h"
#include "exchange/FreeDrawCmp.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"

#include "document/tests/ResourceScope.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Pages(const CPageSet& set)
{
    return std::vector<int>(set.GetData(), set.GetData() + set.GetSize());
}

CString Formatted(UINT id, const CString& argument)
{
    CString s;
    s.Format(KvCmpString(id), argument.GetString());
    return s;
}

CString Formatted(UINT id, int argument)
{
    CString s;
    s.Format(KvCmpString(id), argument);
    return s;
}

}  // namespace

TEST(FreeDrawCmpPages, PageTextsCheckedAgainstThePageCount)
{
    const struct {
        const wchar_t* text;
        int result;
        std::vector<int> pages;
    } cases[] = {
        {L"3-1", 1, {1, 2, 3}},
        {L"1,3,5", 1, {1, 3, 5}},
        {L"5", 1, {5}},
        {L"0", 0, {}},
        {L"1,,2", 0, {}},
        {L"1,", 0, {}},
        {L"6", 0, {}},
        {L"2-6", 0, {}},
        {L"x", 0, {}},
        // Two hyphens go unchecked: alone they fail, after a good item they
        // count from the first number to the last.
        {L"1-2-3", 0, {}},
        {L"2,1-9-3", 1, {2, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        CPageSet pages;
        EXPECT_EQ(ValidatePageRangeList(c.text, pages, 5), c.result) << c.text;
        if (c.result != 0) {
            EXPECT_EQ(Pages(pages), c.pages) << c.text;
        }
    }
}

class FreeDrawCmpDialog : public ::testing::Test {
protected:
    ResourceScope resources;
    KvScratchFolder folder;
    CScriptedUser user;
    CDeviceCmpDlg owner;
    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> sideBySide;  // the page-kind fields of both records

    void SetUp() override
    {
        const CString standard = folder.File("std.PDW");
        const CString comparison = folder.File("new.PDW");
        // Standard: a circuit page and free pages 2 to 4; comparison: free
        // pages 1 and 2, a circuit page 3.
        KvWriteTestDrawing(standard, {{KvCircuitPage(L"M1"), {}},
                                      {KvPageRecord(L"A^B", 7), {KvTextAt(L"OLD", CDoublePoint(300, 400))}},
                                      {KvPageRecord(L"", 7), {}},
                                      {KvPageRecord(L"D", 7), {}}});
        KvWriteTestDrawing(comparison, {{KvPageRecord(L"X", 7), {KvTextAt(L"NEW", CDoublePoint(300, 400))}},
                                        {KvPageRecord(L"Y", 7), {}},
                                        {KvCircuitPage(L"M1"), {}}});
        ASSERT_TRUE(owner.Create(IDD_DEVICE_CMP, nullptr));
        owner.m_ShowPair = [this](const CTextSearch& s, const CString&, const CTextSearch& c, const CString&) {
            shown.emplace_back(s.m_nPage, c.m_nPage);
            sideBySide.emplace_back(s.m_nPageKind, c.m_nPageKind);
        };
        owner.SetDlgItemText(CDeviceCmpDlg::IDC_STANDARD_PATH, standard);
        owner.SetDlgItemText(CDeviceCmpDlg::IDC_COMPARISON_PATH, comparison);
        owner.m_nStandardPages = 4;
        owner.m_nComparisonPages = 3;
        owner.CheckDlgButton(CDeviceCmpDlg::IDC_ORANGE, BST_UNCHECKED);
        owner.CheckDlgButton(CDeviceCmpDlg::IDC_MAGENTA, BST_CHECKED);
        owner.GetDlgItem(CDeviceCmpDlg::IDC_FREE_COMPARE)->EnableWindow(TRUE);
        owner.ShowWindow(SW_SHOW);
    }
    CFreeDrawCmp* Open()
    {
        CDialogDriver(&owner).Click(CDeviceCmpDlg::IDC_FREE_COMPARE);
        return owner.FreeDialog();
    }
};

TEST_F(FreeDrawCmpDialog, FreePagesInterleavedAndPageListsEnteredSorted)
{
    CFreeDrawCmp* cmp = Open();
    ASSERT_NE(cmp, nullptr);
    CDialogDriver d(cmp);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_FALSE(::IsWindowVisible(owner.GetSafeHwnd()));
    EXPECT_FALSE(d.IsEnabled(CFreeDrawCmp::IDC_SHOW));
    EXPECT_FALSE(d.IsVisible(CFreeDrawCmp::IDC_DELETE));
    // S2 C1 S3 C2 S4, only kind-7 pages, "^" shown as a blank.
    ASSERT_EQ(cmp->m_FreePages.GetItemCount(), 5);
    const wchar_t* numbers[] = {L"2", L"1", L"3", L"2", L"4"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cmp->m_FreePages.GetItemText(r, 0), numbers[r]) << r;
    EXPECT_EQ(cmp->m_FreePages.GetItemText(0, 1), L"A B");
    EXPECT_EQ(cmp->m_RowIsComparison, (std::vector<BYTE>{0, 1, 0, 1, 0}));
    EXPECT_EQ(d.Text(CFreeDrawCmp::IDC_COLOR_CAPTION), Formatted(29018, KvCmpString(29020)));

    // Refused entries keep the pair list and leave the focus in the entry.
    const struct {
        const wchar_t* text;
        CString message;
    } refused[] = {
        {L"", KvCmpString(29009)},
        {L"２", KvCmpString(29010)},
        {L"0", Formatted(29011, KvCmpString(24404))},
        {L"1,,2", Formatted(29011, KvCmpString(24404))},
        {L"5", Formatted(29011, KvCmpString(24404))},
        {L"2,1", Formatted(29013, 1)},
    };
    for (const auto& c : refused) {
        d.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, c.text);
        EXPECT_EQ(cmp->EnterPages(0), 0) << c.text;
        EXPECT_EQ(user.LastMessageBoxText(), c.message) << c.text;
        EXPECT_EQ(d.FocusId(), CFreeDrawCmp::IDC_STANDARD_PAGES) << c.text;
        EXPECT_EQ(cmp->m_Pairs.GetItemCount(), 0) << c.text;
    }

    // Both sides sorted, each cell its page and page name.
    d.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"4,2");
    d.SetText(CFreeDrawCmp::IDC_COMPARISON_PAGES, L"2,1");
    EXPECT_EQ(cmp->EnterPages(0), 2);
    EXPECT_EQ(cmp->EnterPages(1), 2);
    ASSERT_EQ(cmp->m_Pairs.GetItemCount(), 2);
    EXPECT_EQ(cmp->m_Pairs.GetItemText(0, 0), L"2, A^B");
    EXPECT_EQ(cmp->m_Pairs.GetItemText(0, 1), L"1, X");
    EXPECT_EQ(cmp->m_Pairs.GetItemText(1, 0), L"4, D");
    EXPECT_EQ(cmp->m_Pairs.GetItemText(1, 1), L"2, Y");
    // Three standard pages after two: a row added with an empty comparison
    // cell, and Execute refuses the unequal lists.
    d.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"2-4");
    EXPECT_EQ(cmp->EnterPages(0), 3);
    EXPECT_EQ(cmp->m_Pairs.GetItemText(1, 0), L"3");
    EXPECT_EQ(cmp->m_Pairs.GetItemText(2, 1), L"");
    user.ClearMessageBoxes();
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), KvCmpString(29015));
    EXPECT_EQ(cmp->m_ResultList.GetItemCount(), 0);
}

TEST_F(FreeDrawCmpDialog, EnterEntersPagesAndExecuteListsAndShowsDifferences)
{
    CFreeDrawCmp* cmp = Open();
    ASSERT_NE(cmp, nullptr);
    CDialogDriver d(cmp);
    // Enter in an entry enters its pages and never presses Execute.
    d.SetText(CFreeDrawCmp::IDC_STANDARD_PAGES, L"2");
    cmp->GotoDlgCtrl(cmp->GetDlgItem(CFreeDrawCmp::IDC_STANDARD_PAGES));
    d.Key(VK_RETURN);
    EXPECT_EQ(cmp->m_Pairs.GetItemText(0, 0), L"2, A^B");
    EXPECT_EQ(d.FocusId(), CFreeDrawCmp::IDC_COMPARISON_PAGES);
    d.SetText(CFreeDrawCmp::IDC_COMPARISON_PAGES, L"1");
    d.Key(VK_RETURN);
    EXPECT_EQ(cmp->m_Pairs.GetItemText(0, 1), L"1, X");
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(d.IsOpen());

    // No at the question compares nothing; Yes lists both texts.
    user.QueueMessageBoxAnswer(IDNO);
    d.Click(IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), KvCmpString(29016));
    EXPECT_EQ(cmp->m_ResultList.GetItemCount(), 0);
    user.QueueMessageBoxAnswer(IDYES);
    d.Click(IDOK);
    ASSERT_GE(cmp->m_ResultList.GetItemCount(), 1);
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 1), L"2");
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 2), L"1");
    cmp->ShowResult(0);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(sideBySide, (std::vector<std::pair<int, int>>{{1, 0}})) << "the switch goes with the standard side";
    EXPECT_EQ(cmp->m_ResultList.GetItemText(0, 0), L"ﾚ");
    // A summary record cannot be shown.
    reinterpret_cast<CMismatchFree*>(cmp->m_ResultList.GetItemData(0))->m_nSide = CMismatchFree::kSummary;
    cmp->ShowResult(0);
    EXPECT_EQ(user.LastMessageBoxText(), KvCmpString(29004));
    EXPECT_EQ(shown.size(), 1u);

    // Closing hides it, shows the device comparison again and keeps the
    // dialog for the next "Drafting", which starts empty.
    d.Click(IDCANCEL);
    EXPECT_FALSE(::IsWindowVisible(cmp->GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(owner.GetSafeHwnd()));
    EXPECT_EQ(Open(), cmp);
    EXPECT_TRUE(::IsWindowVisible(cmp->GetSafeHwnd()));
    EXPECT_EQ(cmp->m_Pairs.GetItemCount(), 0);
    EXPECT_EQ(cmp->m_ResultList.GetItemCount(), 0);
    EXPECT_EQ(d.Text(CFreeDrawCmp::IDC_STANDARD_PAGES), L"");
    EXPECT_EQ(cmp->m_FreePages.GetItemCount(), 5);
    EXPECT_EQ(d.FocusId(), CFreeDrawCmp::IDC_STANDARD_PAGES);
}

TEST_F(FreeDrawCmpDialog, DraftingWithoutBothDrawingsSaysWhichIsMissing)
{
    owner.SetDlgItemText(CDeviceCmpDlg::IDC_COMPARISON_PATH, L"");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(user.LastMessageBoxText(), KvCmpString(29003));
    owner.SetDlgItemText(CDeviceCmpDlg::IDC_STANDARD_PATH, L"");
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(user.LastMessageBoxText(), KvCmpString(29002));
    EXPECT_TRUE(::IsWindowVisible(owner.GetSafeHwnd()));
}
