// Batch alteration of page information and of sheet names without the
// program: the changing-number rules, the sheet-name allocation and repeat
// check, and both dialogs writing the records of a small drawing.

#include "exchange/CollectiveChangePageInfoDlg.h"
#include "exchange/CollectiveChangeSheetnameDialog.h"

#include "document/RefManager.h"
#include "files/tests/DrawingFixture.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

void Picture(CWnd* dialog, const char* name)
{
    if (const char* folder = std::getenv("KV_SCREENSHOTS"))
        KvScriptedWindowPicture(dialog->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str());
}

// The page records as the program collects them at open.
void CollectPageRecords(KvOpenDrawing& d, int count)
{
    if (!d.doc.m_RefManagers.IsEmpty())
        return;
    for (short page = 1; page <= count; ++page) {
        auto* entry = new CRefManager;
        entry->m_nPage = static_cast<WORD>(page);
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, page, entry->m_PageInfo), 1);
        d.doc.m_RefManagers.AddTail(entry);
    }
}

CPageInfo FileRecord(KvOpenDrawing& d, int page)
{
    CDLL_Rawfile raw;
    CPageInfo info;
    EXPECT_EQ(raw.GetPageInfo(d.doc.m_File, static_cast<short>(page), info), 1) << page;
    return info;
}

void SelectRowsOfPages(CPageList& list, std::initializer_list<int> pages)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const int page = static_cast<int>(list.GetItemData(row));
        const bool wanted = std::find(pages.begin(), pages.end(), page) != pages.end();
        list.SetItemState(row, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

}  // namespace

TEST(BatchPageInfo, ChangingNumberTexts)
{
    const struct {
        const wchar_t* text;
        bool letters;
        WORD value;
        UINT message;
    } cases[] = {
        {L"B", true, 66, 0},          {L"Z9", true, 90, 0},        {L"7", true, 0, 25265},
        {L"", true, 0, 25265},        {L"255", false, 255, 0},     {L"256", false, 0, 25266},
        {L"", false, 0, 0},           {L"12.9", false, 12, 0},     {L".5", false, 0, 0},
        {L"1a", false, 0, 25266},     {L"-1", false, 0, 25266},    {L"99999999999", false, 0, 25266},
    };
    for (const auto& c : cases) {
        const KvChangingNumber parsed = KvParseBatchChangingNumber(c.text, c.letters);
        EXPECT_EQ(parsed.value, c.value) << CStringA(c.text).GetString() << c.letters;
        EXPECT_EQ(parsed.message, c.message) << CStringA(c.text).GetString() << c.letters;
    }
}

TEST(BatchSheetName, AllocationByPageNumberAndByCountingUp)
{
    const struct {
        int method;
        bool fillZero;
        int digits;
        const wchar_t* initial;
        std::vector<int> pages;
        std::vector<CString> names;
    } cases[] = {
        {1, false, 4, L"0098", {5, 6, 7}, {L"0098", L"0099", L"0100"}},
        {1, false, 4, L"98", {5, 6, 7}, {L"98", L"99", L"100"}},
        {1, false, 4, L"9999998", {1, 2}, {L"9999998", L"9999999"}},
        // Past the largest sheet number the count goes on, cut to its last seven digits.
        {1, false, 4, L"9999999", {1, 2, 3}, {L"9999999", L"0000000", L"0000001"}},
        {0, true, 4, L"", {12, 3}, {L"0012", L"0003"}},
        {0, false, 4, L"", {12}, {L"12"}},
        {0, true, 7, L"", {65535}, {L"0065535"}},
    };
    for (const auto& c : cases) {
        KvSheetNameAllocation how;
        how.method = c.method;
        how.fillZero = c.fillZero;
        how.digits = c.digits;
        how.initial = c.initial;
        std::vector<CString> names;
        KvAllocateSheetNames(how, c.pages, names);
        EXPECT_EQ(names, c.names) << CStringA(c.initial).GetString();
    }
}

TEST(BatchSheetName, RepeatsAreCaseSensitiveAndEmptyNamesNeverRepeat)
{
    EXPECT_EQ(KvRepeatedSheetNames({L"A1", L"B", L"A1", L"", L"", L"a1"}), (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(KvRepeatedSheetNames({L"A", L"a", L"", L""}).empty());
}

// Each Change button writes its one field into the selected pages; with no
// page selected it says so and writes nothing; the changing number and the
// dates follow their rules (a date past 2038 included).
TEST(BatchPageInfo, ChangeButtonsWriteOneFieldOfTheSelectedPages)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {}}, {KvPageRecord(L"two"), {}}, {KvPageRecord(L"three"), {}}});
    ASSERT_TRUE(d.Open());
    CollectPageRecords(d, 3);
    CScriptedUser user;
    std::vector<CString> boxes;
    user.OnDialog(CCollectiveChangePageInfoDlg::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangePageInfoDlg*>(dd.Dialog());
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_NAME, L"nothing");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_NAME);
        boxes.push_back(user.LastMessageBoxText());

        SelectRowsOfPages(dialog->m_PageList, {1, 3});
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_NAME, L"Pump room");
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_NAME);
        dd.SetText(CCollectiveChangePageInfoDlg::CommentId(4), L"fifth");
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_COMMENT1 + 4);
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_DRAFTER, L"Sato");
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_DRAFTER);
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"256");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);
        boxes.push_back(user.LastMessageBoxText());
        EXPECT_EQ(dd.FocusId(), CCollectiveChangePageInfoDlg::IDC_CHANGING_NO);
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"255");
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);
        const CTime late(2040, 5, 6, 13, 45, 10);
        dialog->m_Created.SetTime(&late);
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CREATED);
        Picture(dialog, "batch-page-info.png");
        // The list shows the records as written, the same pages selected.
        EXPECT_EQ(dialog->m_PageList.GetItemText(2, 1), L"Pump room");
        EXPECT_EQ(dialog->m_PageList.GetSelectedCount(), 2u);
        dd.Click(IDOK);
    });
    CCollectiveChangePageInfoDlg dialog(&d.doc.m_RefManagers, &d.doc);
    dialog.DoModal();
    EXPECT_EQ(boxes, (std::vector<CString>{L"Select one or more pages.", L"Please enter a number from 0 to 255!"}));
    const std::int64_t midnight = CTime(2040, 5, 6, 0, 0, 0).GetTime();
    for (int page : {1, 2, 3}) {
        const CPageInfo info = FileRecord(d, page);
        const bool changed = page != 2;
        EXPECT_EQ(info.m_strPageName, changed ? L"Pump room" : L"two") << page;
        EXPECT_EQ(info.m_strComment[4], changed ? L"fifth" : L"") << page;
        EXPECT_EQ(info.m_strDrafter, changed ? L"Sato" : L"") << page;
        EXPECT_EQ(info.m_nChangingNo, changed ? 255 : 0) << page;
        EXPECT_EQ(info.m_tmCreate == midnight, changed) << page;
    }
    d.doc.OnCloseDocument();
}

// Letter mode takes the letter's code and refuses a digit; a double-click
// copies a page's fields back into the dialog, its dates included.
TEST(BatchPageInfo, LetterModeAndTheDoubleClickedRow)
{
    CPageInfo second = KvPageRecord(L"two");
    second.m_strReviser = L"Kato";
    second.m_strComment[0] = L"first";
    second.m_nChangingNo = 'C';
    second.m_tmUpdate = CTime(2041, 1, 2, 0, 0, 0).GetTime();
    KvOpenDrawing d({{KvPageRecord(L"one"), {}}, {second, {}}});
    ASSERT_TRUE(d.Open());
    d.doc.m_ZbnHeader.changingNumberKind = 1;
    CollectPageRecords(d, 2);
    CScriptedUser user;
    CString refused;
    CString copied[3];
    SYSTEMTIME shown{};
    user.OnDialog(CCollectiveChangePageInfoDlg::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangePageInfoDlg*>(dd.Dialog());
        SelectRowsOfPages(dialog->m_PageList, {1});
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"7");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);
        refused = user.LastMessageBoxText();
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO, L"d");
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_CHANGING_NO);

        SelectRowsOfPages(dialog->m_PageList, {2});
        NMHDR nm{};
        nm.hwndFrom = dialog->m_PageList.GetSafeHwnd();
        nm.idFrom = CCollectiveChangePageDlg::IDC_PAGE_LIST;
        nm.code = NM_DBLCLK;
        dialog->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
        copied[0] = dd.Text(CCollectiveChangePageInfoDlg::IDC_NAME);
        copied[1] = dd.Text(CCollectiveChangePageInfoDlg::IDC_REVISER) + L"/" +
                    dd.Text(CCollectiveChangePageInfoDlg::IDC_COMMENT1);
        copied[2] = dd.Text(CCollectiveChangePageInfoDlg::IDC_CHANGING_NO);
        dialog->m_Modified.GetTime(&shown);
        dd.Click(IDOK);
    });
    CCollectiveChangePageInfoDlg dialog(&d.doc.m_RefManagers, &d.doc);
    dialog.DoModal();
    EXPECT_EQ(refused, L"Please enter the letters 'A' to 'Z'!");
    // The edit turns the typed letter into upper case.
    EXPECT_EQ(FileRecord(d, 1).m_nChangingNo, 'D');
    EXPECT_EQ(copied[0], L"two");
    EXPECT_EQ(copied[1], L"Kato/first");
    EXPECT_EQ(copied[2], L"C");
    EXPECT_EQ(shown.wYear, 2041);
    EXPECT_EQ(shown.wMonth, 1);
    EXPECT_EQ(shown.wDay, 2);
    d.doc.OnCloseDocument();
}

// Decision writes only the changed names, each to the page its row shows
// even after the rows were sorted the other way round; repeats are asked
// about first and No writes nothing.
TEST(BatchSheetName, DecisionWritesTheChangedNamesByPageNumber)
{
    CPageInfo first = KvPageRecord(L"one");
    first.m_strSheetName = L"S-1";
    KvOpenDrawing d({{first, {}}, {KvPageRecord(L"two"), {}}, {KvPageRecord(L"three"), {}}});
    ASSERT_TRUE(d.Open());
    CollectPageRecords(d, 3);
    CScriptedUser user;
    CString repeated;
    user.OnDialog(CCollectiveChangeSheetnameDialog::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangeSheetnameDialog*>(dd.Dialog());
        CPageList& list = dialog->m_PageList;
        // Pages 3, 2, 1 from the top.
        list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return a > b ? -1 : (a < b ? 1 : 0); }, 0);
        ASSERT_EQ(list.GetItemData(0), 3u);
        SelectRowsOfPages(list, {3, 2});
        dd.Click(CCollectiveChangeSheetnameDialog::IDC_COUNT_UP);
        EXPECT_FALSE(dd.IsEnabled(CCollectiveChangeSheetnameDialog::IDC_DIGITS));
        dd.SetText(CCollectiveChangeSheetnameDialog::IDC_INITIAL, L"");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE);
        EXPECT_EQ(user.LastMessageBoxText(), L"Input a right value.");
        dd.SetText(CCollectiveChangeSheetnameDialog::IDC_INITIAL, L"0009");
        dd.Click(CCollectiveChangeSheetnameDialog::IDC_ALLOCATE);
        EXPECT_EQ(list.GetItemText(0, 2), L"0009");
        EXPECT_EQ(list.GetItemText(1, 2), L"0010");
        Picture(dialog, "batch-sheet-name.png");
        // A repeat of page 1's name: the check lists both pages, No keeps the dialog.
        list.SetItemText(1, 2, L"S-1");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangeSheetnameDialog::IDC_DUP_CHECK);
        repeated = user.LastMessageBoxText();
        EXPECT_EQ(list.GetSelectedCount(), 2u);
        user.QueueMessageBoxAnswer(IDNO);
        dd.Click(IDOK);
        EXPECT_TRUE(dd.IsOpen());
        list.SetItemText(1, 2, L"0010");
        user.ClearMessageBoxes();
        dd.Click(IDOK);
        EXPECT_TRUE(user.MessageBoxes().empty());
    });
    CCollectiveChangeSheetnameDialog dialog(&d.doc.m_RefManagers, &d.doc);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(repeated, L"The sheet name overlaps on the following pages.\n\n  Pages : 2,1");
    EXPECT_EQ(dialog.WrittenCount(), 2);
    EXPECT_EQ(FileRecord(d, 1).m_strSheetName, L"S-1");
    EXPECT_EQ(FileRecord(d, 2).m_strSheetName, L"0010");
    EXPECT_EQ(FileRecord(d, 3).m_strSheetName, L"0009");
    EXPECT_EQ(FileRecord(d, 3).m_strPageName, L"three");
    d.doc.OnCloseDocument();
}

// A drawing file another holder keeps from being written: both dialogs say
// so, the file and the page records in memory keep their old values, and
// the sheet names typed stay in the list for another try.
TEST(BatchPageInfo, AFailedWriteIsReportedAndLosesNothing)
{
    CPageInfo first = KvPageRecord(L"one");
    first.m_strSheetName = L"S-1";
    KvOpenDrawing d({{first, {}}, {KvPageRecord(L"two"), {}}});
    ASSERT_TRUE(d.Open());
    CollectPageRecords(d, 2);
    CFile holder;
    ASSERT_TRUE(holder.Open(d.path, CFile::modeRead | CFile::shareDenyWrite));
    CScriptedUser user;
    std::vector<CString> boxes;
    bool stayedOpen = false;
    user.OnDialog(CCollectiveChangePageInfoDlg::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangePageInfoDlg*>(dd.Dialog());
        SelectRowsOfPages(dialog->m_PageList, {2});
        dd.SetText(CCollectiveChangePageInfoDlg::IDC_NAME, L"lost?");
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangePageInfoDlg::IDC_CHANGE_NAME);
        boxes.push_back(user.LastMessageBoxText());
        EXPECT_EQ(dialog->m_PageList.GetItemText(0, 1) + dialog->m_PageList.GetItemText(1, 1), L"onetwo");
        dd.Click(IDOK);
    });
    CString kept;
    user.OnDialog(CCollectiveChangeSheetnameDialog::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangeSheetnameDialog*>(dd.Dialog());
        dialog->m_PageList.SetItemText(1, 2, L"S-2");
        user.ClearMessageBoxes();
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(IDOK);
        boxes.push_back(user.MessageBoxes().empty() ? CString() : user.LastMessageBoxText());
        stayedOpen = dd.IsOpen();
        kept = dialog->m_PageList.GetItemText(1, 2);
        dd.Click(IDCANCEL);
    });
    {
        CCollectiveChangePageInfoDlg dialog(&d.doc.m_RefManagers, &d.doc);
        dialog.DoModal();
    }
    CCollectiveChangeSheetnameDialog sheets(&d.doc.m_RefManagers, &d.doc);
    EXPECT_EQ(sheets.DoModal(), IDCANCEL);
    holder.Close();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], L"Page 2 could not be written. The pages before it were written.");
    EXPECT_FALSE(boxes[1].IsEmpty());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(kept, L"S-2");
    EXPECT_EQ(sheets.WrittenCount(), 0);
    for (int page : {1, 2}) {
        const CPageInfo info = FileRecord(d, page);
        EXPECT_EQ(info.m_strPageName, page == 1 ? L"one" : L"two") << page;
        EXPECT_EQ(info.m_strSheetName, page == 1 ? L"S-1" : L"") << page;
    }
    const auto* second = static_cast<const CRefManager*>(d.doc.m_RefManagers.GetTail());
    EXPECT_EQ(second->m_PageInfo.m_strPageName, L"two");
    EXPECT_EQ(second->m_PageInfo.m_strSheetName, L"");
    d.doc.OnCloseDocument();
}
