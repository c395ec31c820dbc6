// The page list: columns and listed pages of each mode, the row texts, the
// page pictures, the page numbers it hands out and takes back, the widths
// it remembers.

#include "common/AppShell.h"
#include "document/PageList.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/system/AppProfile.h"

#include "document/tests/PagesFixture.h"
#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using PageListWords = std::vector<std::wstring>;

// Holds the list through a pointer so that a test can put a new control in place for each mode.
// The helpers read headings, alignment, texts and pictures back from the control itself, so the
// tests check what a user would see.
class PageListTest : public ::testing::Test {
protected:
    ResourceScope resources;
    CPagesHost host;
    std::unique_ptr<CPageList> list;

    void SetUp() override { Recreate(); }
    // A test may already have destroyed the window itself, hence the handle check.
    void TearDown() override
    {
        if (list && list->GetSafeHwnd() != nullptr)
            list->DestroyWindow();
    }
    // Destroys the old window before its object is replaced; destroying it is also what stores the
    // widths when Init was told to remember them. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void Recreate()
    {
        if (list && list->GetSafeHwnd() != nullptr)
            list->DestroyWindow();
        list = std::make_unique<CPageList>();
        ASSERT_TRUE(list->Create(LVS_REPORT | LVS_SHOWSELALWAYS | WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &host,
                                 1427));
    }
    // The control copies the heading into the buffer named in pszText, at most cchTextMax
    // characters, so both are set before the call.
    PageListWords Headers() const
    {
        PageListWords out;
        for (int c = 0; c < list->GetCols(); ++c) {
            wchar_t text[64] = {};
            LVCOLUMN col{};
            col.mask = LVCF_TEXT;
            col.pszText = text;
            col.cchTextMax = 64;
            list->GetColumn(c, &col);
            out.emplace_back(text);
        }
        return out;
    }
    int Format(int c) const
    {
        LVCOLUMN col{};
        col.mask = LVCF_FMT;
        list->GetColumn(c, &col);
        // The format can carry other flags too, so only the alignment bits are compared.
        return col.fmt & LVCFMT_JUSTIFYMASK;
    }
    PageListWords Column(int c) const
    {
        PageListWords out;
        for (int i = 0; i < list->GetItemCount(); ++i)
            out.emplace_back(static_cast<const wchar_t*>(list->GetItemText(i, c)));
        return out;
    }
    int Icon(int row) const
    {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        list->GetItem(&item);
        return item.iImage;
    }
};

TEST_F(PageListTest, EachModeBuildsItsColumns)
{
    struct Case {
        int mode;
        PageListWords headers;
        std::vector<int> right;   // right-aligned columns
    } cases[] = {
        {0,
         {L"Page", L"Name", L"Drafting by", L"Revision by", L"Comment (1)", L"Comment (2)", L"Comment (3)",
          L"Comment (4)", L"Comment (5)", L"Changing Number", L"Date created", L"Date edited"},
         {9}},
        {1, {L"Page", L"Name", L"Symbol"}, {}},
        {2, {L"Page", L"Name", L"Paper", L"Format name", L"File name"}, {}},
        {4, {L"Page", L"Name", L"Comment (1)", L"Comment (2)", L"Comment (3)", L"Comment (4)", L"Comment (5)"}, {}},
        {5, {L"Page", L"Device code", L"Name"}, {}},
        {8, {L"Page", L"Name", L"Offset X", L"Offset Y"}, {2, 3}},
        {10, {L"Page", L"Device code", L"Name", L"Original-Drawing Setting", L"Change"}, {}},
        {12, {L"Page", L"Device code", L"Name"}, {}},
        {14, {L"Page", L"Device code", L"Name", L"Program number"}, {}},
        {15, {L"Page", L"Name", L"Base File Name", L"Basic Drawing Number"}, {}},
        {16, {L"Page"}, {}},
    };
    // Left empty: the columns depend on the mode alone, not on there being pages.
    PagesEntries entries;
    for (const Case& k : cases) {
        Recreate();
        list->Init(&entries.list, k.mode, FALSE);
        EXPECT_EQ(Headers(), k.headers) << k.mode;
        for (int c = 0; c < list->GetCols(); ++c) {
            const bool right = std::find(k.right.begin(), k.right.end(), c) != k.right.end();
            EXPECT_EQ(Format(c), right ? LVCFMT_RIGHT : LVCFMT_LEFT) << k.mode << " column " << c;
        }
    }
    // Widths at scale 1 in English; a column whose heading needs more is as
    // wide as the heading with the header's margins.
    Recreate();
    list->Init(&entries.list, 5, FALSE);
    EXPECT_EQ(list->GetColumnWidth(0), 60);
    // The heading's width plus 12 wins over the base width of 79. The next check makes sure it
    // really does, or the maximum would prove nothing.
    EXPECT_EQ(list->GetColumnWidth(1), std::max(79, list->GetStringWidth(L"Device code") + 12));
    EXPECT_GT(list->GetColumnWidth(1), 79);
    EXPECT_EQ(list->GetColumnWidth(2), 194);
}

TEST_F(PageListTest, ModesListOnlyTheirPages)
{
    PagesEntries entries;
    // Page number is kind + 1. Modes 8 and 9 therefore list kinds 0 to 6 as pages 1 to 7, and mode
    // 14 lists kinds 1 to 6 as pages 2 to 7. All three leave out the unread pages 11 and 12, while
    // mode 3 takes every page.
    for (int kind = 0; kind <= 9; ++kind)
        entries.Add(PagesRecord(L"p", L"", kind));   // pages 1..10: kinds 0..9
    entries.Add(PagesRecord(L"unread soft", L"", 1), false);   // 11
    entries.Add(PagesRecord(L"unread hard", L"", 0), false);   // 12
    struct Case {
        int mode;
        PageListWords pages;
    } cases[] = {
        {8, {L"1", L"2", L"3", L"4", L"5", L"6", L"7"}},
        {9, {L"1", L"2", L"3", L"4", L"5", L"6", L"7"}},
        {10, {L"2", L"11"}},   // soft circuits, read or not
        {14, {L"2", L"3", L"4", L"5", L"6", L"7"}},
        {3, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"}},
    };
    for (const Case& k : cases) {
        Recreate();
        list->Init(&entries.list, k.mode, FALSE);
        EXPECT_EQ(Column(0), k.pages) << k.mode;
        // The item data is the page number, not the row: in mode 10, row 1 carries 11.
        for (int row = 0; row < list->GetItemCount(); ++row)
            EXPECT_EQ(std::to_wstring(list->GetItemData(row)), Column(0)[row]) << k.mode;
    }

    // A mode that excludes every page gives an empty list.
    PagesEntries hardOnly;
    hardOnly.Add(PagesRecord(L"a", L"", 0));
    Recreate();
    list->Init(&hardOnly.list, 10, FALSE);
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(PageListTest, RowTextsOfTheModes)
{
    PagesEntries entries;
    // Both pages are soft circuits (kind 1), which every mode tried here lists, so row 0 is always
    // this page and row 1 the other.
    CPageInfo a = PagesRecord(L"Main", L"=A1", 1);
    a.m_strSymbolLibrary = L"std.smb";
    a.m_strFormatName = L"A3.fmt";
    a.paperKind = 3;
    a.gridOriginX = 120;
    a.gridOriginY = -40;
    // Program numbers count from 0, so 1 is shown as "Program.2".
    a.m_nProgramNo = 1;
    a.m_strSourceDrawing = L"base.pdn";
    a.m_strBasicDrawingNo = L"B-7";
    a.m_strSheetName = L"S1";
    a.m_strComment[0] = L"c1";
    a.m_strComment[4] = L"c5";
    entries.Add(a);
    CPageInfo b = PagesRecord(L"Other", L"", 1);
    b.m_nProgramNo = 3;   // no program
    b.paperKind = 9;      // no paper name
    entries.Add(b);

    struct Case {
        int mode;
        int row;
        PageListWords texts;   // columns 1..
    } cases[] = {
        {1, 0, {L"Main", L"std.smb"}},
        {2, 0, {L"Main", L"A3 Horizontal", L"", L"A3.fmt"}},
        {2, 1, {L"Other", L"", L"", L""}},
        {3, 0, {L"Main", L"=A1"}},
        {4, 0, {L"Main", L"c1", L"", L"", L"", L"c5"}},
        {5, 0, {L"=A1", L"Main"}},
        {7, 0, {L"Main"}},
        {8, 0, {L"Main", L"120", L"-40"}},
        {11, 0, {L"Main", L"B-7"}},
        {13, 0, {L"Main", L"S1"}},
        {14, 0, {L"=A1", L"Main", L"Program.2"}},
        {14, 1, {L"", L"Other", L""}},
        {15, 0, {L"Main", L"base.pdn", L"B-7"}},
    };
    for (const Case& k : cases) {
        Recreate();
        list->Init(&entries.list, k.mode, FALSE);
        // Stops before a missing row is read, which would otherwise show up only as wrong texts.
        ASSERT_GT(list->GetItemCount(), k.row) << k.mode;
        PageListWords got;
        // Column 0 is the page number and is skipped, so texts[0] belongs to column 1.
        for (size_t c = 1; c <= k.texts.size(); ++c)
            got.emplace_back(static_cast<const wchar_t*>(list->GetItemText(k.row, static_cast<int>(c))));
        EXPECT_EQ(got, k.texts) << k.mode;
    }
    // Mode 2 keeps the paper code as item data; the page number stays in
    // column 0. The format's title comes from the program's collection.
    CPagesPreviewLink link;
    Recreate();
    list->Init(&entries.list, 2, FALSE);
    EXPECT_STREQ(list->GetItemText(0, 3), L"A3 frame");
    // 3 and 9 are the paperKind values of the two pages, kept even where no paper name is shown.
    EXPECT_EQ(list->GetItemData(0), 3u);
    EXPECT_EQ(list->GetItemData(1), 9u);
    EXPECT_EQ(Column(0), (PageListWords{L"1", L"2"}));
}

TEST_F(PageListTest, ChangingNumberIsALetterOnlyWhenTheDrawingSaysSo)
{
    // One header serves all the cases and has to outlive each list that is given its address; only
    // its field changes between them.
    auto header = std::make_unique<ZbnHeaderED>();
    struct Case {
        bool hasHeader;
        WORD letters;
        WORD value;
        const wchar_t* shown;
    } cases[] = {
        {false, 0, 65, L"65"},
        {true, 0, 65, L"65"},
        {true, 1, 65, L"A"},
        {true, 1, 90, L"Z"},
        {true, 1, 91, L""},
        {true, 1, 64, L""},
        {true, 1, 3, L""},
        {true, 0x100, 66, L"66"},   // only the field's first byte counts
    };
    for (const Case& k : cases) {
        PagesEntries entries;
        CPageInfo info = PagesRecord(L"p");
        info.m_nChangingNo = k.value;
        entries.Add(info);
        header->changingNumberKind = k.letters;
        Recreate();
        // Each new list needs the header again, and needs it before Init, which the row texts
        // depend on.
        list->SetDrawingHeader(k.hasHeader ? header.get() : nullptr);
        list->Init(&entries.list, 0, FALSE);
        EXPECT_STREQ(list->GetItemText(0, 9), k.shown) << k.value << " " << k.letters;
    }
}

TEST_F(PageListTest, PagePictures)
{
    struct Case {
        int kind;
        bool inUse;
        std::int64_t original;
        int differs;
        int icon;
    } cases[] = {
        {0, true, 0, 0, 0},    {6, true, 0, 0, 6},    {1, true, 100, 0, 11}, {1, true, 100, 1, 24},
        {6, true, 100, 1, 29}, {7, true, 100, 1, 7},  {9, true, 0, 0, 9},    {3, false, 0, 0, 20},
        {1, false, 100, 1, 20},
    };
    for (const Case& k : cases) {
        CPageInfo info = PagesRecord(L"p", L"", k.kind);
        info.m_tmOriginal = k.original;
        info.m_bOriginalDiffers = k.differs;
        EXPECT_EQ(CPageList::GetPageIcon(info, k.inUse), k.icon) << k.kind;
    }
    PagesEntries entries;
    entries.Add(PagesRecord(L"a", L"", 2));
    entries.Add(PagesRecord(L"b", L"", 2), false);
    // The same numbers must reach the rows as image indexes, including 20 for the unread page.
    list->Init(&entries.list, 6, FALSE);
    EXPECT_EQ(Icon(0), 2);
    EXPECT_EQ(Icon(1), 20);
}

TEST_F(PageListTest, SoftCircuitHistoryTextsAndRowRefresh)
{
    PagesEntries entries;
    CPageInfo set = PagesRecord(L"S", L"D", 1);
    // Any time other than 0 counts as an original being set. Only the length of its text is
    // checked, so the test does not rest on an exact local time.
    set.m_tmOriginal = 86400 * 365;
    set.m_bOriginalDiffers = 1;
    entries.Add(set);
    entries.Add(PagesRecord(L"T", L"", 1));
    list->Init(&entries.list, 10, FALSE);
    EXPECT_STREQ(list->GetItemText(0, 4), L"Exist");
    EXPECT_EQ(list->GetItemText(0, 3).GetLength(), 19);   // yyyy/mm/dd hh:mm:ss
    EXPECT_STREQ(list->GetItemText(1, 3), L"Nothing");
    // Column 4 has three states: "-" without an original, "Nothing" when the original does not
    // differ, and "Exist" when it does.
    EXPECT_STREQ(list->GetItemText(1, 4), L"-");

    // The entry changed: only UpdateRow shows it, and only in mode 10.
    auto* second = static_cast<CRefManager*>(entries.list.GetTail());
    second->m_PageInfo.m_tmOriginal = 1000;
    second->m_PageInfo.m_bOriginalDiffers = 0;
    // The entry was changed after Init, so the row has to be read from the entry again. The
    // picture follows too: 10 + kind 1 = 11.
    list->UpdateRow(1);
    EXPECT_STREQ(list->GetItemText(1, 4), L"Nothing");
    EXPECT_NE(list->GetItemText(1, 3), CString(L"Nothing"));
    EXPECT_EQ(Icon(1), 11);
}

TEST_F(PageListTest, SelectedPagesComeFromColumnZero)
{
    PagesEntries entries;
    for (int i = 0; i < 4; ++i)
        entries.Add(PagesRecord(L"p"));
    list->Init(&entries.list, 2, FALSE);
    // Without a selection the result is null, not an empty array, so callers must check before
    // using it.
    EXPECT_EQ(list->GetSelectedPages(), nullptr);

    // Rows renumbered as after a drag: column 0 is what counts.
    const wchar_t* shown[] = {L"3", L"1", L"4", L"2"};
    for (int row = 0; row < 4; ++row)
        list->SetItemText(row, 0, shown[row]);
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // The caller owns the returned array. Rows 0 and 2 give pages 3 and 4, the numbers now shown
    // in column 0; in mode 2 the item data is the paper code and could not supply them.
    std::unique_ptr<CWordArray> pages(list->GetSelectedPages());
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetSize(), 2);
    EXPECT_EQ(pages->GetAt(0), 3);
    EXPECT_EQ(pages->GetAt(1), 4);

    // Taking a set back adds to the selection and never removes.
    CWordArray again;
    again.Add(2);
    // No row shows 99, so it is passed over without an error.
    again.Add(99);
    list->SelectPages(&again);
    std::unique_ptr<CWordArray> now(list->GetSelectedPages());
    ASSERT_NE(now, nullptr);
    ASSERT_EQ(now->GetSize(), 3);
    EXPECT_EQ(now->GetAt(0), 3);
    EXPECT_EQ(now->GetAt(1), 4);
    // The pages come in row order, not sorted: page 2 is shown in row 3 and so comes last. That
    // row also gets the focus.
    EXPECT_EQ(now->GetAt(2), 2);
    EXPECT_NE(list->GetItemState(3, LVIS_FOCUSED), 0u);
}

TEST_F(PageListTest, RemembersWidthsOnlyWhenAsked)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // Both widths differ from the standard ones (60 and 52), so the checks can tell whether the
    // stored values were used.
    profile.WriteProfileInt(L"PAGELIST", L"PAGE", 77);
    profile.WriteProfileInt(L"PAGELIST", L"FORMAT_PAPER", 66);
    PagesEntries entries;
    entries.Add(PagesRecord(L"p"));

    // With FALSE the stored widths are neither read nor written: the columns keep 60 and 52, and
    // 77 is still stored after the window is gone.
    list->Init(&entries.list, 2, FALSE);
    EXPECT_EQ(list->GetColumnWidth(0), 60);
    EXPECT_EQ(list->GetColumnWidth(2), 52);
    list->DestroyWindow();
    EXPECT_EQ(profile.GetProfileInt(L"PAGELIST", L"PAGE", 0), 77u);

    Recreate();
    list->Init(&entries.list, 2, TRUE);
    EXPECT_EQ(list->GetColumnWidth(0), 77);
    EXPECT_EQ(list->GetColumnWidth(2), 66);
    // No width was stored for this column here, so it falls back to its standard one.
    EXPECT_EQ(list->GetColumnWidth(3), 146);
    list->SetColumnWidth(0, 90);
    list->SetColumnWidth(4, 101);
    // Widths are stored when the window is destroyed, so this has to come before the profile is
    // read.
    list->DestroyWindow();
    EXPECT_EQ(profile.GetProfileInt(L"PAGELIST", L"PAGE", 0), 90u);
    EXPECT_EQ(profile.GetProfileInt(L"PAGELIST", L"FORMAT_FILENAME", 0), 101u);

    // Other modes read only the page column's width.
    Recreate();
    // Column 0 takes the 90 stored by the mode 2 list, so the page column's width is shared
    // between modes.
    list->Init(&entries.list, 1, TRUE);
    EXPECT_EQ(list->GetColumnWidth(0), 90);
    EXPECT_EQ(list->GetColumnWidth(1), 200);
}

}  // namespace
