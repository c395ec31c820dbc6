// Rearranging the pages of a closed drawing: the new-position array, the
// sort by device code and page kind, the slot rule, the DSS settings file,
// and both dialogs driven as a user does.

#include "document/DeviceReplacementPageDialog.h"
#include "document/DeviceSortSetting.h"
#include "document/ReplaceItem.h"
#include "document/ReplacementPageDialog.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include "document/tests/PagesFixture.h"
#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(PageRearrange, NewPositionOfEveryOldPage)
{
    struct Case {
        std::vector<DWORD_PTR> rows;   // old page number of each row, in row order
        std::vector<WORD> positions;
    } cases[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{1, 2, 3, 4}, {0, 1, 2, 3}},
        {{4, 3, 2, 1}, {3, 2, 1, 0}},
        {{1}, {0}},
        {{}, {}},
        // Not the pages 1..n: no order at all rather than a page left out.
        {{1, 1, 2}, {}},
        {{0, 1, 2}, {}},
        {{1, 2, 4}, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CReplacementPageDialog::BuildNewPositions(k.rows), k.positions) << k.rows.size();
}

// Rows "page|code|icon": the icon is the page kind, 10 + kind once the
// original drawing was set, 20 for a page not in use.
ReplaceItems RearrangeRows(std::initializer_list<std::tuple<int, const wchar_t*, int>> rows)
{
    ReplaceItems out;
    for (const auto& [page, code, icon] : rows) {
        auto item = std::make_unique<CReplaceItem>();
        CString number;
        number.Format(L"%d", page);
        item->m_Texts.AddTail(number);
        item->m_Texts.AddTail(CString(code));
        item->m_Texts.AddTail(L"name");
        item->m_nPage = page;
        item->m_nIcon = icon;
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<int> RearrangePages(const ReplaceItems& items)
{
    std::vector<int> out;
    for (const auto& item : items)
        out.push_back(item->m_nPage);
    return out;
}

TEST(PageRearrange, SortByDeviceCodeAndKindOrder)
{
    // Pages: 1 none/soft, 2 =A/soft, 3 =a/hard, 4 =A/input, 5 none/hard,
    // 6 =A/hard with its original drawing set, 7 =B/other, 8 =A/drafting,
    // 9 =B/hard, 10 =A/not in use, 11 =A/hard.
    auto rows = [] {
        return RearrangeRows({{1, L"", 1}, {2, L"=A", 1}, {3, L"=a", 0}, {4, L"=A", 3}, {5, L"", 0},
                              {6, L"=A", 10}, {7, L"=B", 6}, {8, L"=A", 7}, {9, L"=B", 0}, {10, L"=A", 20},
                              {11, L"=A", 0}});
    };
    struct Case {
        int slots[8];
        int option;
        std::vector<int> order;
    } cases[] = {
        // Hard, Input, Soft; pages without a code first. The hard page with
        // its original drawing set counts among the other pages.
        {{1, 4, 2, 0, 0, 0, 0, 0}, 0, {1, 5, 11, 4, 2, 6, 8, 10, 3, 9, 7}},
        // The same at the end; "=a" and "=A" are two groups.
        {{1, 4, 2, 0, 0, 0, 0, 0}, 1, {11, 4, 2, 6, 8, 10, 3, 9, 7, 1, 5}},
        // Drafting first, gaps between the slots count for nothing.
        {{8, 0, 0, 7, 0, 0, 0, 1}, 0, {1, 5, 8, 11, 2, 4, 6, 10, 3, 7, 9}},
        // An option other than 0 puts them last too.
        {{2, 0, 0, 0, 0, 0, 0, 0}, -1, {2, 4, 6, 8, 10, 11, 3, 7, 9, 1, 5}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(RearrangePages(SortReplaceItemsByDevice(rows(), k.slots, k.option)), k.order) << k.option;

    // With every page coded and pages-without-code last, only the groups remain.
    const int slots[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(RearrangePages(SortReplaceItemsByDevice(RearrangeRows({{1, L"=X", 1}, {2, L"=Y", 0}, {3, L"=X", 0}}),
                                                      slots, 1)),
              (std::vector<int>{3, 1, 2}));
}

TEST(PageRearrange, ASlotNeverSharesItsKindWithAnother)
{
    struct Case {
        int before[8];
        int slot;
        int chosen;
        int after[8];
    } cases[] = {
        // Slot 3 takes Hard (1) from slot 1, which gets slot 3's Soft (2).
        {{1, 4, 2, 5, 7, 0, 0, 0}, 2, 1, {2, 4, 1, 5, 7, 0, 0, 0}},
        // Setting a slot to no setting hands its kind to the first empty slot.
        {{1, 4, 2, 5, 7, 0, 0, 0}, 1, 0, {1, 0, 2, 5, 7, 4, 0, 0}},
        // A kind nobody has: nothing else moves.
        {{1, 4, 2, 5, 7, 0, 0, 0}, 0, 8, {8, 4, 2, 5, 7, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        CDeviceSortSetting s;
        std::copy(std::begin(k.before), std::end(k.before), s.m_Slots);
        const int previous = s.m_Slots[k.slot];
        s.m_Slots[k.slot] = k.chosen;
        s.ResolveConflict(k.slot, previous);
        EXPECT_EQ(std::vector<int>(s.m_Slots, s.m_Slots + 8), std::vector<int>(k.after, k.after + 8)) << k.slot;
    }
}

TEST(PageRearrange, SettingsFileRoundTripAndDamagedFiles)
{
    KvScratchFolder folder;
    CDeviceSortSetting saved;
    saved.m_nNullOption = 1;
    const int slots[8] = {3, 0, 8, 1, 0, 0, 2, 0};
    std::copy(std::begin(slots), std::end(slots), saved.m_Slots);
    const CString path = folder.File("order.DSS");
    ASSERT_TRUE(saved.Write(path));
    CDeviceSortSetting read;
    EXPECT_TRUE(read.Read(path));
    EXPECT_EQ(read.m_nNullOption, 1);
    EXPECT_EQ(std::vector<int>(read.m_Slots, read.m_Slots + 8), std::vector<int>(slots, slots + 8));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(L"DATA", L"PAGEKIND_2", -5, path)), 8);

    struct Case {
        const char* text;
        BOOL ok;
        int option;
        std::vector<int> slots;
    } cases[] = {
        // No method: failure, option unknown, the slots still read (missing ones 0).
        {"[DATA]\nPAGEKIND_0=2\nPAGEKIND_5=4\n", FALSE, -1, {2, 0, 0, 0, 0, 4, 0, 0}},
        // Values are taken as they are: out of range, or a kind named twice.
        {"[METHOD]\nNOTDEVICEPAGE=0\n[DATA]\nPAGEKIND_0=9\nPAGEKIND_1=-1\nPAGEKIND_2=3\nPAGEKIND_3=3\nPAGEKIND_4=8\n",
         TRUE, 0, {9, -1, 3, 3, 8, 0, 0, 0}},
        {"[METHOD]\nNOTDEVICEPAGE=7\n", TRUE, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"[METHOD]\nNOTDEVICEPAGE=-1\n", FALSE, -1, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        std::ofstream(folder.Native("bad.DSS"), std::ios::binary | std::ios::trunc) << k.text;
        CDeviceSortSetting s;
        EXPECT_EQ(s.Read(folder.File("bad.DSS")), k.ok) << k.text;
        EXPECT_EQ(s.m_nNullOption, k.option) << k.text;
        EXPECT_EQ(std::vector<int>(s.m_Slots, s.m_Slots + 8), k.slots) << k.text;
    }

    // A write that cannot happen leaves the old file whole.
    CDeviceSortSetting other;
    EXPECT_FALSE(other.Write(folder.File("no/such/folder/x.DSS")));
}

// ---- the dialogs ----

class PageRearrangeDialogTest : public ::testing::Test {
protected:
    ResourceScope resources;
    KvScratchFolder folder;
    CPagesMainWindow main;
    CPagesPreviewLink previews;

    static std::vector<std::wstring> Column(CPageList& list, int c)
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.emplace_back(static_cast<const wchar_t*>(list.GetItemText(i, c)));
        return out;
    }
    static std::vector<DWORD_PTR> Data(CPageList& list)
    {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemData(i));
        return out;
    }
    // What a drop does to the list: rows in a new order, renumbered, marked
    // modified, and the parent told.
    static void DropInto(CDialogDriver& d, CPageList& list, std::vector<int> order)
    {
        std::vector<std::vector<CString>> texts;
        std::vector<DWORD_PTR> data;
        for (int row : order) {
            texts.push_back({list.GetItemText(row, 0), list.GetItemText(row, 1), list.GetItemText(row, 2)});
            data.push_back(list.GetItemData(row));
        }
        list.DeleteAllItems();
        for (size_t i = 0; i < texts.size(); ++i) {
            list.AddItem(static_cast<int>(i), 0, texts[i][0]);
            list.SetItemText(static_cast<int>(i), 1, texts[i][1]);
            list.SetItemText(static_cast<int>(i), 2, texts[i][2]);
            list.SetItemData(static_cast<int>(i), data[i]);
        }
        list.AutoNumber();
        list.SetModified(TRUE);
        d.Dialog()->SendMessage(WM_COMMAND, CListCtrlEx::kDropped, 0);
    }
};

TEST_F(PageRearrangeDialogTest, DragThenDecideSendsTheOrderAndInitializeUndoes)
{
    const CString path = PagesMakeDrawing(folder, "R.PDN", {PagesRecord(L"one"), PagesRecord(L"two"), PagesRecord(L"three")});
    main.orderSize = 3;
    CScriptedUser user;
    user.OnDialog(IDD_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CReplacementPageDialog*>(d.Dialog());
        CPageList& list = dialog->GetPageList();
        EXPECT_EQ(d.Text(CReplacementPageDialog::IDC_FILE_TEXT), path);
        EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"one", L"two", L"three"}));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.IsEnabled(CReplacementPageDialog::IDC_INITIALIZE));

        DropInto(d, list, {2, 0, 1});
        EXPECT_TRUE(d.IsEnabled(IDOK));
        EXPECT_TRUE(d.IsEnabled(CReplacementPageDialog::IDC_INITIALIZE));
        EXPECT_TRUE(d.Click(CReplacementPageDialog::IDC_INITIALIZE));
        EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
        EXPECT_EQ(Data(list), (std::vector<DWORD_PTR>{1, 2, 3}));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_FALSE(d.Click(IDOK));

        DropInto(d, list, {2, 0, 1});
        EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
        EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"three", L"one", L"two"}));
        // The preview shows the row's page of the file, not its new position.
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        PagesClickRow(dialog, list, 0);
        ASSERT_FALSE(previews.shown.empty());
        EXPECT_EQ(previews.shown.back(), std::make_pair(path, 3));
        user.QueueMessageBoxAnswer(IDNO);    // asked first: nothing happens
        d.Click(IDOK);
        EXPECT_TRUE(main.orders.empty());
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    CReplacementPageDialog dialog(path);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(main.orders.size(), 1u);
    EXPECT_EQ(main.orderPaths[0], path);
    EXPECT_EQ(main.orders[0], (std::vector<WORD>{1, 2, 0}));
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"Rearranging pages was completed."));

    // A refused order is reported, and the dialog closes all the same.
    main.orderAnswer = 0;
    user.OnDialog(IDD_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        DropInto(d, static_cast<CReplacementPageDialog*>(d.Dialog())->GetPageList(), {1, 0, 2});
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    CReplacementPageDialog refused(path);
    EXPECT_EQ(refused.DoModal(), IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"Rearranging pages failed."));
}

TEST_F(PageRearrangeDialogTest, AnUnreadableFileGivesAnEmptyListAndNoDecide)
{
    CScriptedUser user;
    user.OnDialog(IDD_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        EXPECT_EQ(static_cast<CReplacementPageDialog*>(d.Dialog())->GetPageList().GetItemCount(), 0);
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(IDCANCEL);
    });
    CReplacementPageDialog dialog(folder.File("missing.pdn"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST_F(PageRearrangeDialogTest, DeviceSortSlotsAndSettingsFile)
{
    CPageInfo setOriginal = PagesRecord(L"hard set", L"=A", 0);
    setOriginal.m_tmOriginal = 5000;
    const CString path = PagesMakeDrawing(folder, "D.PDN",
                                          {PagesRecord(L"soft", L"=A", 1), PagesRecord(L"free", L"", 6),
                                           PagesRecord(L"input", L"=A", 3), setOriginal, PagesRecord(L"b", L"=B", 1),
                                           PagesRecord(L"other", L"=A", 6)});
    auto& r = TheProgramSettings().replacepage;
    const auto savedSettings = r;
    r.devpat1 = 1, r.devpat2 = 4, r.devpat3 = 2, r.devpat4 = 5, r.devpat5 = 7, r.devpat6 = 0, r.devpat7 = 0,
    r.devpat8 = 0, r.notdevicepage = 0;
    main.orderSize = 6;

    const CString dss = folder.File("kinds.DSS");
    std::ofstream(folder.Native("kinds.DSS"), std::ios::binary) << "[DATA]\nPAGEKIND_0=2\nPAGEKIND_1=2\n";
    const CString empty = folder.File("empty.DSS");
    std::ofstream(folder.Native("empty.DSS"), std::ios::binary) << "[METHOD]\nNOTDEVICEPAGE=0\n";
    CScriptedUser user;
    user.OnDialog(IDD_DEVICE_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CDeviceReplacementPageDialog*>(d.Dialog());
        CPageList& list = dialog->GetPageList();
        // The program's settings fill the slots.
        std::vector<int> shown;
        for (int s = 0; s < 8; ++s)
            shown.push_back(d.Selection(CDeviceReplacementPageDialog::IDC_FIRST_SLOT + s));
        EXPECT_EQ(shown, (std::vector<int>{1, 4, 2, 5, 7, 0, 0, 0}));
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_NULL_OPTION), 0);
        EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"=A", L"", L"=A", L"=A", L"=B", L"=A"}));

        // Slot 2 chooses Hard: slot 1 takes slot 2's Input.
        d.Select(CDeviceReplacementPageDialog::IDC_FIRST_SLOT + 1, 1);
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_FIRST_SLOT), 4);
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_FIRST_SLOT + 1), 1);

        // Input, Hard, Soft, Output, Other: the hard page whose original
        // drawing was set counts among the unmatched pages of its group.
        EXPECT_TRUE(d.Click(CDeviceReplacementPageDialog::IDC_SORT));
        EXPECT_EQ(Data(list), (std::vector<DWORD_PTR>{2, 3, 1, 6, 4, 5}));
        EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6"}));
        EXPECT_EQ(Column(list, 2),
                  (std::vector<std::wstring>{L"free", L"input", L"soft", L"other", L"hard set", L"b"}));
        EXPECT_TRUE(d.IsEnabled(IDOK));

        // Pages without a code to the end.
        d.Select(CDeviceReplacementPageDialog::IDC_NULL_OPTION, 1);
        d.Click(CDeviceReplacementPageDialog::IDC_SORT);
        EXPECT_EQ(Data(list), (std::vector<DWORD_PTR>{3, 1, 6, 4, 5, 2}));

        // A settings file without its method: said so, the kinds still come
        // in as they are, a kind named twice too.
        user.QueueFileDialogAnswer(dss);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CDeviceReplacementPageDialog::IDC_LOAD);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"Loading of a file failed."));
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_FIRST_SLOT), 2);
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_FIRST_SLOT + 1), 2);
        EXPECT_EQ(d.Selection(CDeviceReplacementPageDialog::IDC_NULL_OPTION), -1);

        // Only a file can empty every slot: then the sort says so and the list stays.
        user.QueueFileDialogAnswer(empty);
        d.Click(CDeviceReplacementPageDialog::IDC_LOAD);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CDeviceReplacementPageDialog::IDC_SORT);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"It has not been set up!"));
        EXPECT_EQ(Data(list), (std::vector<DWORD_PTR>{3, 1, 6, 4, 5, 2}));
        EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);

        // Saved and read back whole.
        d.Select(CDeviceReplacementPageDialog::IDC_FIRST_SLOT, 2);
        d.Select(CDeviceReplacementPageDialog::IDC_FIRST_SLOT + 7, 8);
        user.QueueFileDialogAnswer(folder.File("saved.DSS"));
        d.Click(CDeviceReplacementPageDialog::IDC_SAVE);
        CDeviceSortSetting back;
        EXPECT_TRUE(back.Read(folder.File("saved.DSS")));
        EXPECT_EQ(back.m_nNullOption, 0);
        EXPECT_EQ(std::vector<int>(back.m_Slots, back.m_Slots + 8), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 8}));

        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    CDeviceReplacementPageDialog dialog(path);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(main.orders.size(), 1u);
    // Rows were pages 3,1,6,4,5,2: page 1 went to position 1 and so on.
    EXPECT_EQ(main.orders[0], (std::vector<WORD>{1, 5, 0, 3, 4, 2}));
    r = savedSettings;
}

TEST_F(PageRearrangeDialogTest, DeviceSortWithoutDeviceCodesSaysSo)
{
    const CString path = PagesMakeDrawing(folder, "N.PDN", {PagesRecord(L"a"), PagesRecord(L"b")});
    CScriptedUser user;
    user.OnDialog(IDD_DEVICE_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(CDeviceReplacementPageDialog::IDC_SORT);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"There is no page with a device code."));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Click(IDCANCEL);
    });
    CDeviceReplacementPageDialog dialog(path);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace

namespace {

TEST_F(PageRearrangeDialogTest, SortingByAHeaderRenumbersAndEnablesDecide)
{
    const CString path = PagesMakeDrawing(folder, "H.PDN", {PagesRecord(L"c"), PagesRecord(L"A"), PagesRecord(L"b")});
    main.orderSize = 3;
    CScriptedUser user;
    user.OnDialog(IDD_REPLACEMENT_PAGE, [&](CDialogDriver& d) {
        CPageList& list = static_cast<CReplacementPageDialog*>(d.Dialog())->GetPageList();
        CHeaderCtrl* header = list.GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        // The page column does not sort.
        CRect r;
        header->GetItemRect(0, &r);
        CScriptedMouse(header->GetSafeHwnd()).Click(r.CenterPoint());
        CScriptedUser::Pump();
        EXPECT_EQ(Data(list), (std::vector<DWORD_PTR>{1, 2, 3}));
        EXPECT_FALSE(d.IsEnabled(IDOK));
        // The name column sorts as text, case ignored.
        header->GetItemRect(1, &r);
        CScriptedMouse(header->GetSafeHwnd()).Click(r.CenterPoint());
        CScriptedUser::Pump();
        EXPECT_EQ(Column(list, 1), (std::vector<std::wstring>{L"A", L"b", L"c"}));
        EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
        EXPECT_TRUE(d.IsEnabled(IDOK));
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    CReplacementPageDialog dialog(path);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(main.orders.size(), 1u);
    EXPECT_EQ(main.orders[0], (std::vector<WORD>{2, 0, 1}));
}

}  // namespace
