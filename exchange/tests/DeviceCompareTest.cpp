// The drawing comparison by device code: device lists, pairing with
// placeholders and order flags, page-record messages, grid cells, the
// mismatch order, the page contents (symbols one to one per cell, the first
// text finding only, comments 12/5422 that may stand swapped, option areas)
// and the logs, through drawing files made by the test.

#include "exchange/DeviceCompare.h"
#include "exchange/tests/CompareFixture.h"
#include "files/tests/DrawingFixture.h"

#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

// Owns the devices that KvAddDevicePage puts into the list. They are deleted through CObject,
// whose destructor is virtual, so no cast is needed.
struct DevDevices {
    CObList list;
    ~DevDevices()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // Adds the pages in the order given, as a walk through a drawing would. Just the device code
    // matters here; the page name and kind are the same for all.
    void Pages(std::initializer_list<std::pair<int, const wchar_t*>> pages)
    {
        for (const auto& [page, code] : pages)
            KvAddDevicePage(list, page, KvPageRecord(L"p", 0, code));
    }
    CDeviceInfo* At(int i) { return static_cast<CDeviceInfo*>(list.GetAt(list.FindIndex(i))); }
};

// Copies names and flags out, so the tests can delete the order rows before they check and a
// failed check leaves nothing behind.
std::vector<std::pair<CString, int>> DevOrderRows(const CObList& order)
{
    std::vector<std::pair<CString, int>> rows;
    for (POSITION at = order.GetHeadPosition(); at != nullptr;) {
        const auto* row = static_cast<const CDeviceOrder*>(order.GetNext(at));
        rows.emplace_back(row->m_strDevice, row->m_nFlags);
    }
    return rows;
}

// Holds the list that the engine fills through m_pMismatches and deletes the records at the end of
// the test.
struct DevMismatches {
    CObList list;
    ~DevMismatches()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // The pointers still belong to the list: they are good as long as this object lives and must
    // not be deleted by the caller.
    std::vector<CMismatch*> All() const
    {
        std::vector<CMismatch*> all;
        for (POSITION at = list.GetHeadPosition(); at != nullptr;)
            all.push_back(static_cast<CMismatch*>(list.GetNext(at)));
        return all;
    }
    std::vector<std::pair<CString, CString>> CellsAndMessages() const
    {
        std::vector<std::pair<CString, CString>> out;
        for (CMismatch* m : All())
            out.emplace_back(m->m_strCell, m->m_strMessage);
        return out;
    }
};

using DevPairs = std::vector<std::pair<CString, CString>>;

}  // namespace

TEST(DeviceCompareLists, PagesOfOneCodeGatherWherePlacedAndCountTheirGaps)
{
    DevDevices d;
    // M1 stands on pages 3, 4 and 9 with A between them, so its pages have to be gathered into one
    // device although they are not adjacent.
    d.Pages({{1, L"A"}, {3, L"M1"}, {4, L"M1"}, {5, L"A"}, {9, L"M1"}, {10, L"m1"}});
    ASSERT_EQ(d.list.GetCount(), 3);
    CDeviceInfo* m1 = d.At(1);
    EXPECT_EQ(m1->m_strDevice, L"M1");
    EXPECT_EQ(m1->m_nFirstPage, 3);
    EXPECT_EQ(m1->m_nLastPage, 9);
    std::vector<int> within;
    for (POSITION at = m1->m_Pages.GetHeadPosition(); at != nullptr;)
        within.push_back(static_cast<CDevicePageInfo*>(m1->m_Pages.GetNext(at))->m_nDevicePage);
    // The page within the device is the drawing page less the first page plus 1, gaps included: 3,
    // 4 and 9 become 1, 2 and 7, not 1, 2 and 3.
    EXPECT_EQ(within, (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(d.At(2)->m_strDevice, L"m1");  // letter case makes another device

    // Span 6 is not less than the 3 pages: split in the standard drawing.
    DevDevices k;
    k.Pages({{1, L"A"}, {2, L"M1"}, {3, L"M1"}, {4, L"M1"}});
    // Pairing comes before the order is built, here and in the next test: it marks each device as
    // common, added or deleted and puts placeholders into the comparison list.
    KvPairDevices(d.list, k.list);
    CObList order;
    KvBuildDeviceOrder(d.list, k.list, order);
    const auto rows = DevOrderRows(order);
    while (!order.IsEmpty())
        delete order.RemoveHead();
    // 0x10 marks a device split in the standard drawing. A spans 5 - 1 = 4 with 2 pages and M1
    // spans 9 - 3 = 6 with 3, so both get it. In the comparison M1 spans 4 - 2 = 2 with 3 pages
    // and is not split. 0x03 stands for changed pages, and 0x02 alone for the deleted m1.
    EXPECT_EQ(rows, (std::vector<std::pair<CString, int>>{{L"A", 0x03 | 0x10}, {L"M1", 0x03 | 0x10}, {L"m1", 0x02}}));
}

TEST(DeviceCompareLists, DeletedDeviceKeepsItsStandardPlaceAndAddedOnesAreMarked)
{
    DevDevices s;
    // B is found in the standard only, D in the comparison only, and A and C in both but in
    // another order.
    s.Pages({{1, L"A"}, {2, L"B"}, {3, L"C"}});
    DevDevices k;
    k.Pages({{1, L"C"}, {2, L"A"}, {3, L"D"}, {4, L"D"}});
    KvPairDevices(s.list, k.list);
    std::vector<std::pair<CString, int>> kinds;
    for (POSITION at = k.list.GetHeadPosition(); at != nullptr;) {
        auto* device = static_cast<CDeviceInfo*>(k.list.GetNext(at));
        kinds.emplace_back(device->m_strDevice, device->m_nKind);
    }
    // The comparison list itself is changed: B enters it as a placeholder of kind 2, although that
    // drawing has no such page. Kind 0 is a device of both drawings and kind 1 an added one.
    EXPECT_EQ(kinds, (std::vector<std::pair<CString, int>>{{L"B", 2}, {L"C", 0}, {L"A", 0}, {L"D", 1}}));
    CObList order;
    KvBuildDeviceOrder(s.list, k.list, order);
    const auto rows = DevOrderRows(order);
    while (!order.IsEmpty())
        delete order.RemoveHead();
    // C moved from page 3 to page 1 but keeps its span.
    EXPECT_EQ(rows, (std::vector<std::pair<CString, int>>{{L"B", 0x02}, {L"C", 0}, {L"A", 0}, {L"D", 0x01}}));
}

TEST(DeviceCompareRecords, MessagesAndWhetherThePagesAreStillCompared)
{
    // The destructor sets the language back to 0, not to the one before, so an object made inside
    // the life of another does not restore the outer language when it ends.
    const KvCompareTextsIn japanese(1041);
    // A finding gives a message but does not in itself stop the comparison. STD.SYM against
    // std.sym differs in case only: it is reported and the pages are still compared, while
    // OTHER.sym gives the same kind of message and 0.
    const struct {
        std::function<void(CPageInfo&)> change;
        const wchar_t* message;
        int comparable;
    } cases[] = {
        {[](CPageInfo&) {}, L"", 1},
        {[](CPageInfo& b) { b.m_strPageName = L"Other"; }, L"ﾍﾟｰｼﾞ名称違い Other", 1},
        {[](CPageInfo& b) { b.m_strDeviceCode = L"M2"; }, L"装置符号違い M2", 1},
        {[](CPageInfo& b) { b.pageKind = 1; }, L"ﾍﾟｰｼﾞの種類違い", 0},
        {[](CPageInfo& b) { b.m_strSymbolLibrary = L"STD.SYM"; }, L"ｼﾝﾎﾞﾙﾌｧｲﾙ違い STD.SYM", 1},
        {[](CPageInfo& b) { b.m_strSymbolLibrary = L"OTHER.sym"; }, L"ｼﾝﾎﾞﾙﾌｧｲﾙ違い OTHER.sym", 0},
        {[](CPageInfo& b) { b.paperKind = 2; }, L"用紙ｻｲｽﾞ違い", 0},
        {[](CPageInfo& b) { b.m_strFormatName = L"A3.FMT"; }, L"ﾌ ｫｰﾏｯﾄﾌｧｲﾙ違い A3.FMT", 1},
        {[](CPageInfo& b) { b.m_strFormatName = L"B3.fmt"; }, L"ﾌ ｫｰﾏｯﾄﾌｧｲﾙ違い B3.fmt", 0},
        {[](CPageInfo& b) { b.labelStep[1] = 2; }, L"列ｽﾃｯﾌﾟ違い", 0},
        {[](CPageInfo& b) { b.labelStep[1] = 2; b.labelStep[0] = 2; }, L"行ｽﾃｯﾌﾟ違い", 0},
        // The last finding is the one kept.
        {[](CPageInfo& b) { b.m_strPageName = L"X"; b.m_strDeviceCode = L"M9"; }, L"装置符号違い M9", 1},
        {[](CPageInfo& b) { b.m_strPageName = L"X"; b.paperKind = 0; }, L"用紙ｻｲｽﾞ違い", 0},
    };
    for (const auto& c : cases) {
        CPageInfo a = KvCircuitPage(L"M1");
        a.m_strSymbolLibrary = L"std.sym";
        a.m_strFormatName = L"a3.fmt";
        // b starts as a copy of a, so the change of the case is the whole difference between the
        // two records.
        CPageInfo b = a;
        c.change(b);
        CString message;
        EXPECT_EQ(KvComparePageRecords(a, b, message), c.comparable) << c.message;
        EXPECT_EQ(message, c.message);
    }
    // Steps are not compared on drafting pages.
    CPageInfo a = KvCircuitPage(L"M1", 7);
    CPageInfo b = a;
    // The page kind is 7 on both sides. The same change of a step on a circuit page gives 0 in the
    // table above.
    b.labelStep[0] = 3;
    CString message;
    EXPECT_EQ(KvComparePageRecords(a, b, message), 1);

    // The English interface gives the same Japanese findings.
    const KvCompareTextsIn english(1033);
    CPageInfo c = KvCircuitPage(L"M1");
    CPageInfo d = c;
    d.m_strPageName = L"Other";
    EXPECT_EQ(KvComparePageRecords(c, d, message), 1);
    EXPECT_EQ(message, L"ﾍﾟｰｼﾞ名称違い Other");
    // d now has another name and another paper size. The paper message replaces the name message
    // and the result drops to 0, so the text does not show that the name differs too.
    d.paperKind = 2;
    EXPECT_EQ(KvComparePageRecords(c, d, message), 0);
    EXPECT_EQ(message, L"用紙ｻｲｽﾞ違い");
}

TEST(DeviceCompareCells, RoundedTruncatedCappedAndNumbered)
{
    // The fixture's grid starts at x 200 and, measured downwards, at y 2770, with cells 300 wide
    // and 200 high. Plain: (815 - 200) / 300 = 2.05 gives column 2 and (2770 - 2165) / 200 = 3.02
    // gives row 3. With 499.999996 the rounding makes 500 and column 1, where plain truncation
    // would give 0. The capped case would be row 13 and column 29; both become 10, the count and
    // not the last index 9.
    const struct {
        const char* name;
        std::function<void(CPageInfo&)> change;
        double x, y;
        int rawRow, rawColumn, row, column;
    } cases[] = {
        {"plain", [](CPageInfo&) {}, 815, 2165, 3, 2, 3, 2},
        {"rounded to 5 decimals first", [](CPageInfo&) {}, 499.999996, 2765, 0, 1, 0, 1},
        {"above and left of the grid", [](CPageInfo&) {}, 100, 2900, 0, 0, 0, 0},
        {"capped at the count itself", [](CPageInfo&) {}, 9000, 10, 10, 10, 10, 10},
        {"distance taken as 16 bits",
         [](CPageInfo& p) {
             // With a pitch of 1 the row equals the distance. 65541 does not fit in 16 bits and
             // wraps to 65541 - 65536 = 5, so the row is 5; the count of 60000 keeps the cap out
             // of play.
             p.rowPitch = 1;
             p.rowCount = 60000;
         },
         210, 2770 - 65541, 5, 0, 5, 0},
        {"steps and start number",
         [](CPageInfo& p) {
             // Index 0 belongs to the rows and index 1 to the columns. Row 3 / 2 = 1 plus the
             // start number 1 gives 2; column 2 / 2 = 1 with no start number stays 1. The raw
             // numbers keep 3 and 2.
             p.labelStep[0] = 2;
             p.labelStep[1] = 2;
             p.labelStart[0] = 1;
         },
         815, 2165, 3, 2, 2, 1},
        {"exchanged, start numbers by their switches",
         [](CPageInfo& p) {
             // With layout 1 the labels change places: the row label comes from raw column 2 plus
             // start number 7, which is 9. The column label is raw row 3; start number 5 is not
             // added because its switch is not set.
             p.gridLayout = 1;
             p.labelStart[0] = 5;
             p.labelStart[1] = 7;
             p.labelShown[1] = 1;
         },
         815, 2165, 3, 2, 9, 3},
        {"two columns: the right half",
         [](CPageInfo& p) {
             // The point lies beyond the right offset, so the offset is taken off first: (2015 -
             // 200 - 1500) / 300 = 1.05 gives column 1. The rows of this half count from
             // labelStart[2], so row 3 becomes 23.
             p.gridLayout = 2;
             p.rightOffset = 1500;
             p.labelStart[0] = 1;
             p.labelStart[2] = 20;
         },
         2015, 2165, 3, 1, 23, 1},
        {"two columns: the left half", [](CPageInfo& p) {
             // The same page with a point left of the offset: the column is found without the
             // offset and the rows count from labelStart[0], so row 3 becomes 4.
             p.gridLayout = 2;
             p.rightOffset = 1500;
             p.labelStart[0] = 1;
             p.labelStart[2] = 20;
         },
         815, 2165, 3, 2, 4, 2},
    };
    for (const auto& c : cases) {
        CPageInfo page = KvCircuitPage(L"M1");
        c.change(page);
        // Working copies, because KvCompareCellOf takes the point by reference and writes the
        // rounded values back.
        double x = c.x;
        double y = c.y;
        KvCompareCell cell;
        ASSERT_TRUE(KvCompareCellOf(page, x, y, cell)) << c.name;
        EXPECT_EQ(std::make_tuple(cell.rawRow, cell.rawColumn, cell.row, cell.column),
                  std::make_tuple(c.rawRow, c.rawColumn, c.row, c.column))
            << c.name;
    }
    double x = 499.999996;
    double y = 10;
    KvCompareCell cell;
    // A page of kind 7 has no cells, so the call returns FALSE, but the rounding has already been
    // done by then; the next check depends on that.
    EXPECT_FALSE(KvCompareCellOf(KvCircuitPage(L"M1", 7), x, y, cell));
    EXPECT_EQ(x, 500.0);  // rounded back into the caller's point all the same
}

TEST(DeviceCompareOrder, SortedByDevicePlacePageAndCellKeepingEqualKeysInOrder)
{
    // The key is a string of the device's place and the page, four digits each, then the cell:
    // 0001, 0012 and 0304. Leading zeros make text order agree with number order.
    EXPECT_EQ(KvMismatchSortKey(1, 12, L"0304"), L"000100120304");
    CObList order;
    // B comes before A, so a sort by device name instead of by place in the order list would give
    // another result.
    for (const wchar_t* code : {L"B", L"A"}) {
        auto* row = new CDeviceOrder;
        row->m_strDevice = code;
        order.AddTail(row);
    }
    DevMismatches m;
    const struct {
        const wchar_t* device;
        int page;
        const wchar_t* cell;
        const wchar_t* message;
    } input[] = {{L"A", 2, L"0101", L"1"}, {L"B", 3, L"", L"2"}, {L"A", 1, L"0505", L"3"},
                 {L"A", 1, L"0101", L"4"}, {L"Z", 0, L"", L"5"},  {L"A", 1, L"0505", L"6"}};
    for (const auto& i : input) {
        auto* r = new CMismatch;
        r->m_strDevice = i.device;
        r->m_nStdPage = i.page;
        r->m_strCell = i.cell;
        r->m_strMessage = i.message;
        m.list.AddTail(r);
    }
    KvSortMismatches(m.list, order);
    while (!order.IsEmpty())
        delete order.RemoveHead();
    // The messages are joined into one string to show the order. Z is unknown and takes place 0
    // with page 0, so 5 comes first; B, also place 0 but page 3, gives 2. For A, page 1 gives 4
    // and then 3 and 6, which have equal keys and keep their input order, and page 2 gives 1.
    CString got;
    for (CMismatch* r : m.All())
        got += r->m_strMessage;
    // An unknown device sorts as the first place.
    EXPECT_EQ(got, L"524361");
}

TEST(DeviceCompareLogs, SummaryTextsByFlagsAndSafeNames)
{
    const KvCompareTextsIn japanese(1041);
    // Bit 0x01 alone means added and 0x02 alone deleted, but both together mean changed pages.
    // 0x04 adds the mismatches. 0x10 and 0x20 append the remark about a split device in the
    // standard or the comparison and do not set the mark by themselves, as 0x30 shows.
    const struct {
        int flags;
        const wchar_t* mark;
        const wchar_t* text;
    } cases[] = {
        {0x00, L"", L"不一致個所なし"},
        {0x30, L"", L"不一致個所なし 標準図 装置符号が複数に分かれています 比較図 装置符号が複数に分かれています"},
        {0x01, L"○", L"装置符号が追加されています"},
        {0x21, L"○", L"装置符号が追加されています 比較図 装置符号が複数に分かれています"},
        {0x02, L"○", L"装置符号が削除されています"},
        {0x07, L"○", L"ページ変更・不一致個所あり"},
        {0x03, L"○", L"ページ変更あり"},
        {0x14, L"○", L"不一致個所あり 標準図 装置符号が複数に分かれています"},
    };
    for (const auto& c : cases) {
        CString mark;
        EXPECT_EQ(KvDeviceChangeText(static_cast<BYTE>(c.flags), mark), c.text) << c.flags;
        EXPECT_EQ(mark, c.mark) << c.flags;
    }
    // Names taken from a drawing stay one name inside the log folder.
    EXPECT_EQ(KvDeviceLogPath(L"C:\\logs", L"D:\\work\\new.PDW", L"M1"), L"C:\\logs\\new_M1.xls");
    // Backslashes and the colon in the device code become underscores, so ..\..\x:y is one file
    // name and cannot lead out of the log folder.
    EXPECT_EQ(KvDeviceLogPath(L"C:\\logs", L"D:\\work\\new.PDW", L"..\\..\\x:y"), L"C:\\logs\\new_.._.._x_y.xls");
    // Without its extension the name ..PDW is a single dot, which would mean the folder itself; it
    // is replaced by an underscore.
    EXPECT_EQ(KvSummaryLogPath(L"C:\\logs", L"/w/..PDW"), L"C:\\logs\\_.xls");
    // A tab or line break inside a field would add a column or a row to the log, so each such
    // character becomes one space, two for CR LF. Tabs stand between the fields, and the empty
    // third field leaves the one at the end.
    EXPECT_EQ(KvLogLine({L"a\tb", L"c\r\nd", L""}), L"a b\tc  d\t");
}

namespace {

// The page contents of one pair on lists made here.
struct DevPairRun {
    CDeviceCmp engine;
    DevMismatches found;
    CDevicePageInfo s;
    CDevicePageInfo c;
    DevPairRun()
    {
        // The list and the device name have to be set before Run, since the engine records its
        // findings in that list.
        engine.m_pMismatches = &found.list;
        engine.m_strDevice = L"M1";
        s.m_PageInfo = KvCircuitPage(L"M1");
        // The drawing pages differ, 4 and 7, while the page within the device is 1 on both sides,
        // so a record that mixed up the two drawings would be noticed.
        s.m_nPage = 4;
        s.m_nDevicePage = 1;
        c.m_PageInfo = KvCircuitPage(L"M1");
        c.m_nPage = 7;
        c.m_nDevicePage = 1;
    }
    // Returns the engine's own result, TRUE for a difference. It is not the same as having
    // records: changed option areas are recorded and still give FALSE.
    BOOL Run(KvFigures& standard, KvFigures& comparison)
    {
        return engine.ComparePageEntities(standard.list, comparison.list, s, c);
    }
};

}  // namespace

TEST(DevicePageContents, SymbolsMatchOneToOnePerCellAndNumber)
{
    const KvCompareTextsIn japanese(1041);
    DevPairRun run;
    // Cell (1, 1) holds three symbols 50 against two, so one is left over as deleted and not all
    // three match the same partner. 60 and 61 share a cell and become one number mismatch. Symbol
    // 70 stands one column further in the comparison, so it counts as deleted in 0303 and added in
    // 0304.
    KvFigures standard{KvSymbolAt(50, KvCellPoint(1, 1)), KvSymbolAt(50, KvCellPoint(1, 1)),
                       KvSymbolAt(50, KvCellPoint(1, 1)), KvSymbolAt(60, KvCellPoint(2, 2)),
                       KvSymbolAt(70, KvCellPoint(3, 3), {{L"*GC", L"A"}})};
    KvFigures comparison{KvSymbolAt(50, KvCellPoint(1, 1)), KvSymbolAt(61, KvCellPoint(2, 2), {{L"*GC", L"X"}}),
                         KvSymbolAt(50, KvCellPoint(1, 1)), KvSymbolAt(70, KvCellPoint(3, 4)),
                         KvSymbolAt(80, KvCellPoint(5, 6))};
    EXPECT_TRUE(run.Run(standard, comparison));
    EXPECT_EQ(run.found.CellsAndMessages(), (DevPairs{{L"0101", L"標準図より削除ｼﾝﾎﾞﾙNo 50"},
                                                   {L"0202", L"ｼﾝﾎﾞﾙNo不一致"},
                                                   {L"0303", L"標準図より削除ｼﾝﾎﾞﾙNo 70"},
                                                   {L"0304", L"比較図に追加ｼﾝﾎﾞﾙNo 70"},
                                                   {L"0506", L"比較図に追加ｼﾝﾎﾞﾙNo 80"}}));
    // The other number's symbol is not reported again as added.
    const CMismatch* numbers = run.found.All()[1];
    // A number mismatch is one record with both sides filled: both symbol numbers, the
    // comparison's text and both drawing pages.
    EXPECT_EQ(numbers->m_nStdSymbol, 60);
    EXPECT_EQ(numbers->m_nCmpSymbol, 61);
    EXPECT_EQ(numbers->m_strCmpText, L"X");
    EXPECT_EQ(numbers->m_nStdPage, 4);
    EXPECT_EQ(numbers->m_nCmpPage, 7);
    const CMismatch* deleted = run.found.All()[2];
    EXPECT_EQ(deleted->m_strStdText, L"A");
    // A deleted symbol has no place of its own in the comparison, so the record takes over the
    // standard's point for it.
    EXPECT_EQ(deleted->m_ptCmp.x, deleted->m_ptStd.x);
}

TEST(DevicePageContents, FirstTextFindingOnlyAndSwappedCommentsTolerated)
{
    const KvCompareTextsIn japanese(1041);
    using Texts = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    // Both texts differ in the first case but only index 0 is recorded. A line break at the end of
    // a text is ignored, and so is a text that the comparison has in addition. Symbol 12 may have
    // its two comments swapped even when one is empty; for 5422 a swap with an empty text is a
    // mismatch. When 5422 has *XX ahead of *GC, nothing is recorded.
    const struct {
        int number;
        Texts p, q;
        const wchar_t* stdText;  // null: nothing recorded
        const wchar_t* cmpText;
        int index;
    } cases[] = {
        {100, {{L"*GC", L"A"}, {L"*GS", L"B"}}, {{L"*GC", L"X"}, {L"*GS", L"Y"}}, L"A", L"X", 0},
        {100, {{L"*GC", L"A\r\n"}, {L"*GS", L"B"}}, {{L"*GC", L"A"}, {L"*GS", L""}}, L"B", L"", 1},
        {100, {{L"*GC", L"A"}}, {{L"*GC", L"A"}, {L"*GS", L"more"}}, nullptr, nullptr, 0},
        {12, {{L"*GC", L"A"}, {L"*GS", L"B"}}, {{L"*GC", L"B"}, {L"*GS", L"A"}}, nullptr, nullptr, 0},
        {12, {{L"*GC", L"A"}, {L"*GS", L"B"}}, {{L"*GC", L"C"}, {L"*GS", L"D"}}, L"A", L"C", 0},
        {5422, {{L"*GC", L"A"}, {L"*GS", L"B"}}, {{L"*GC", L"A"}, {L"*GS", L"D"}}, L"B", L"D", 1},
        {5422, {{L"*XX", L"A"}, {L"*GC", L"B"}}, {{L"*XX", L"Z"}, {L"*GC", L"Q"}}, nullptr, nullptr, 0},
        {12, {{L"*GC", L"A"}, {L"*GS", L""}}, {{L"*GC", L""}, {L"*GS", L"A"}}, nullptr, nullptr, 0},
        {5422, {{L"*GC", L"A"}, {L"*GS", L""}}, {{L"*GC", L""}, {L"*GS", L"A"}}, L"A", L"", 0},
    };
    for (const auto& c : cases) {
        // A new engine and list for every case, so the count of one record below refers to this
        // case alone.
        DevPairRun run;
        KvFigures standard{KvSymbolAt(c.number, KvCellPoint(1, 2), c.p)};
        KvFigures comparison{KvSymbolAt(c.number, KvCellPoint(1, 2), c.q)};
        const BOOL differs = run.Run(standard, comparison);
        const auto all = run.found.All();
        // A null text means that the pair must count as equal, which is more than recording
        // nothing: the result has to be FALSE too.
        if (c.stdText == nullptr) {
            EXPECT_FALSE(differs) << c.number;
            EXPECT_TRUE(all.empty()) << c.number;
            continue;
        }
        ASSERT_EQ(all.size(), 1u) << c.number;
        EXPECT_TRUE(differs);
        EXPECT_EQ(all[0]->m_strMessage, L"文字列不一致");
        EXPECT_EQ(all[0]->m_strCell, L"0102");
        EXPECT_EQ(all[0]->m_strStdText, c.stdText) << c.number;
        EXPECT_EQ(all[0]->m_strCmpText, c.cmpText) << c.number;
        EXPECT_EQ(all[0]->m_nStdAttIndex, c.index);
        EXPECT_EQ(all[0]->m_nCmpAttIndex, c.index);
    }
}

TEST(DevicePageContents, DeviceNamesComparedBeforeTheMarkIsHidden)
{
    DevPairRun run;
    // Both sides have the mark '-', but only the standard hides it. CR-1 and CR1 would look the
    // same after hiding, so the comparison must use the names as stored.
    run.engine.m_bStdHideMark = 1;
    run.engine.m_StdMark = L'-';
    run.engine.m_bCmpHideMark = 0;
    run.engine.m_CmpMark = L'-';
    KvFigures standard{KvSymbolAt(30, KvCellPoint(1, 1), {{L"*CS", L"CR-1"}}),
                       KvSymbolAt(31, KvCellPoint(2, 1), {{L"*CS", L"CR-2"}})};
    KvFigures comparison{KvSymbolAt(30, KvCellPoint(1, 1), {{L"*CS", L"CR1"}}),
                         KvSymbolAt(31, KvCellPoint(2, 1), {{L"*CS", L""}})};
    EXPECT_TRUE(run.Run(standard, comparison));
    const auto all = run.found.All();
    ASSERT_EQ(all.size(), 2u);
    // The record holds the texts as shown, with the device code M1 in front. Both read M1CR1, so
    // equal texts in a record do not mean that there was no difference.
    EXPECT_EQ(all[0]->m_strStdText, L"M1CR1");
    EXPECT_EQ(all[0]->m_strCmpText, L"M1CR1");
    EXPECT_EQ(all[1]->m_strStdText, L"M1CR-2");  // a deleted text keeps its mark
}

TEST(DevicePageContents, OptionAreasByKeyAndTheirDifferences)
{
    const KvCompareTextsIn japanese(1041);
    // Makes an area from one cell's point to another's. A null condition gives an area known by
    // its number, any other an area known by its condition text. The KvFigures that receives the
    // pointer deletes it.
    auto area = [](int number, const wchar_t* condition, int r1, int c1, int r2, int c2, int enabled = 1) {
        auto* o = new COption;
        o->m_nOptionNo = number;
        o->m_strCondition = condition != nullptr ? condition : L"";
        o->m_bByCondition = condition != nullptr;
        const CDoublePoint a = KvCellPoint(r1, c1);
        const CDoublePoint b = KvCellPoint(r2, c2);
        o->m_rcArea = CDoubleRect(a.x, a.y, b.x, b.y);
        o->m_bEnable = enabled;
        return o;
    };
    {
        // Changed and deleted areas are recorded but leave the pair equal.
        DevPairRun run;
        // Each pair shows one difference: area 3 reaches one column further, 5 starts one row
        // lower, 6 ends one row lower, 7 is switched off. The area with the condition Y>1 has no
        // partner, and 8 is the same on both sides and must not be recorded.
        KvFigures standard{area(3, nullptr, 1, 1, 4, 4), area(5, nullptr, 1, 1, 4, 4), area(6, nullptr, 1, 1, 4, 4),
                           area(7, nullptr, 1, 1, 4, 4), area(0, L"Y>1", 2, 2, 3, 3), area(8, nullptr, 1, 1, 4, 4)};
        KvFigures comparison{area(3, nullptr, 1, 1, 4, 5), area(5, nullptr, 2, 1, 4, 4), area(6, nullptr, 1, 1, 5, 4),
                             area(7, nullptr, 1, 1, 4, 4, 0), area(8, nullptr, 1, 1, 4, 4)};
        EXPECT_FALSE(run.Run(standard, comparison));
        // A changed area is reported at the standard's second corner, 0404, even for area 3, whose
        // comparison ends at column 5. The deleted area is reported at its first corner, 0202.
        EXPECT_EQ(run.found.CellsAndMessages(), (DevPairs{{L"0404", L"ｵﾌﾟｼｮﾝ領域 3 幅違い"},
                                                       {L"0404", L"ｵﾌﾟｼｮﾝ領域 5 位置違い"},
                                                       {L"0404", L"ｵﾌﾟｼｮﾝ領域 6 高さ違い"},
                                                       {L"0404", L"ｵﾌﾟｼｮﾝ領域 7 有効/無効違い"},
                                                       {L"0202", L"標準図より削除ｵﾌﾟｼｮﾝ領域の条件式 Y>1"}}));
    }
    {
        // A number key and a condition key are different keys; added areas count.
        DevPairRun run;
        // The comparison has two areas with number 4, but one is keyed by the condition text "4".
        // The standard's area pairs with the one keyed by number, and the other is left over as
        // added, which does make the pair differ.
        KvFigures standard{area(4, nullptr, 1, 1, 2, 2)};
        KvFigures comparison{area(4, L"4", 1, 1, 2, 2), area(4, nullptr, 1, 1, 2, 2)};
        EXPECT_TRUE(run.Run(standard, comparison));
        EXPECT_EQ(run.found.CellsAndMessages(), (DevPairs{{L"0101", L"比較図に追加ｵﾌﾟｼｮﾝ領域 4"}}));
    }
}

namespace {

struct DevTwoDrawings {
    ResourceScope resources;
    // The comparisons' own Japanese texts, word for word.
    KvCompareTextsIn japanese{1041};
    KvScratchFolder folder;
    CString standard;
    CString comparison;
    CString logs;
    // Writes both drawings into the scratch folder and creates the log folder before any
    // comparison runs. The names matter to the tests: the log files are named after the comparison
    // drawing, new.PDW.
    DevTwoDrawings(std::vector<KvTestPage> s, std::vector<KvTestPage> c)
    {
        standard = folder.File("std.PDW");
        comparison = folder.File("new.PDW");
        std::filesystem::create_directories(folder.Native("logs"));
        logs = folder.File("logs");
        KvWriteTestDrawing(standard, std::move(s));
        KvWriteTestDrawing(comparison, std::move(c));
    }
    // Reads the log anew at every call and decodes it from code page 932, so the tests see what is
    // on the disk and not what the engine holds.
    std::vector<std::wstring> Log(const char* name) const
    {
        return KvLogLines(KvReadBytes(folder.File((std::string("logs/") + name).c_str())));
    }
    bool HasLog(const char* name) const { return std::filesystem::exists(folder.Native("logs") + "/" + name); }
};

// Turns a path into a std::wstring so that it can be joined to the expected log lines with +.
std::wstring DevW(const CString& s)
{
    return std::wstring(s.GetString());
}

}  // namespace

TEST(DeviceCompareRun, DifferencesRecordedSortedAndLoggedPerDevice)
{
    // The M1 pages hold one example of each outcome: 100 with another text, 200 deleted, 300
    // against 301, 400 unchanged and 500 added. M2 is the same in both drawings and shows what a
    // device without findings leaves behind.
    DevTwoDrawings d({{KvCircuitPage(L"M1"),
                    {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*GC", L"PUMP"}}), KvSymbolAt(200, KvCellPoint(2, 2)),
                     KvSymbolAt(300, KvCellPoint(3, 3)), KvSymbolAt(400, KvCellPoint(4, 4))}},
                   {KvCircuitPage(L"M2"), {KvSymbolAt(10, KvCellPoint(1, 1))}}},
                  {{KvCircuitPage(L"M1"),
                    {KvSymbolAt(100, KvCellPoint(1, 1), {{L"*GC", L"FAN\tB"}}), KvSymbolAt(301, KvCellPoint(3, 3)),
                     KvSymbolAt(400, KvCellPoint(4, 4)), KvSymbolAt(500, KvCellPoint(5, 5))}},
                   {KvCircuitPage(L"M2"), {KvSymbolAt(10, KvCellPoint(1, 1))}}});
    CScriptedUser user;
    DevMismatches found;
    CDeviceCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strLogFolder = d.logs;
    // The result 1 means that the comparison was carried out, not that the drawings agree. The
    // page count 2 appears again in the logs as the range 1-2.
    ASSERT_EQ(engine.Compare(d.standard, d.comparison, 2, 1), 1);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(found.CellsAndMessages(), (DevPairs{{L"0101", L"文字列不一致"},
                                              {L"0202", L"標準図より削除ｼﾝﾎﾞﾙNo 200"},
                                              {L"0303", L"ｼﾝﾎﾞﾙNo不一致"},
                                              {L"0505", L"比較図に追加ｼﾝﾎﾞﾙNo 500"}}));
    // The record keeps the tab of the drawing's text; it turns into a space only in the log line,
    // where it would start a new column.
    EXPECT_EQ(found.All()[0]->m_strCmpText, L"FAN\tB");

    const std::wstring s = DevW(d.standard);
    const std::wstring c = DevW(d.comparison);
    // Six lines of heading come before the findings. A deleted symbol has the comparison's page
    // but no cell there, an added one leaves all the standard's columns empty, and the unchanged
    // symbol 400 has no line.
    EXPECT_EQ(d.Log("new_M1.xls"),
              (std::vector<std::wstring>{
                  L"\t装置符号\t\"M1\"", L"i\t標準図\t" + s, L"i\t比較図\t" + c, L"i\t比較範囲(ﾍﾟｰｼﾞ)\t1-2", L"",
                  L"区分\tファイル\tメッセージ\t内容\t装置符号\tﾍﾟｰｼﾞ種別\t(標)全体ﾍﾟｰｼﾞ\t(標)装置内ﾍﾟｰｼﾞ\t(標)段\t(標)列\t(比)"
                  L"全体ﾍﾟｰｼﾞ\t(比)装置内ﾍﾟｰｼﾞ\t(比)段\t(比)列",
                  L"e\t比較図\t不一致\t文字列 FAN B\t\"M1\"\tH\t1\t1\t1\t1\t1\t1\t1\t1",
                  L"e\t比較図\t\t標準図より削除ｼﾝﾎﾞﾙNo 200\t\"M1\"\tH\t1\t1\t2\t2\t1\t1",
                  L"e\t比較図\t不一致\tｼﾝﾎﾞﾙNo 301\t\"M1\"\tH\t1\t1\t3\t3\t1\t1\t3\t3",
                  L"e\t比較図\t比較図に追加ｼﾝﾎﾞﾙNo 500\t\t\"M1\"\tH\t\t\t\t\t1\t1\t5\t5"}));
    // A device without findings gets no log of its own, but it still has its row in the summary.
    EXPECT_FALSE(d.HasLog("new_M2.xls"));
    EXPECT_EQ(d.Log("new.xls"), (std::vector<std::wstring>{L"i\t標準図\t" + s, L"i\t比較図\t" + c,
                                                            L"i\t比較範囲(ﾍﾟｰｼﾞ)\t1-2", L"", L"装置符号\t変更有\t変更内容",
                                                            L"\"M1\"\t○\t不一致個所あり\t",
                                                            L"\"M2\"\t\t不一致個所なし\t"}));
    // No name with .new in it may be left. The drawing new.PDW does not match, because the search
    // includes the dot in front.
    for (const std::string& name : d.folder.Names())
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
}

TEST(DeviceCompareRun, PageCountsDifferWithinADeviceAndRecordsWarnOrStop)
{
    // Pages of kind 7 without figures, so any finding must come from the page records or the page
    // counts and not from the contents.
    auto drafting = [](const wchar_t* code, const wchar_t* name = L"p") {
        KvTestPage page{KvPageRecord(name, 7, code), {}};
        return page;
    };
    // X has four pages on each side, the third of another kind in the comparison. M1 stands on
    // pages 5 to 7 in the standard and on 10 and 11 in the comparison, behind five pages without a
    // device code, so its pages can be paired only by their place within the device.
    DevTwoDrawings d({drafting(L"X"), drafting(L"X"), drafting(L"X"), drafting(L"X"), drafting(L"M1", L"one"),
                   drafting(L"M1"), drafting(L"M1")},
                  {drafting(L"X"), drafting(L"X"), {KvPageRecord(L"p", 1, L"X"), {}}, drafting(L"X"), drafting(L""),
                   drafting(L""), drafting(L""), drafting(L""), drafting(L""), drafting(L"M1", L"two"),
                   drafting(L"M1")});
    CScriptedUser user;
    DevMismatches found;
    CDeviceCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strLogFolder = d.logs;
    ASSERT_EQ(engine.Compare(d.standard, d.comparison, 7, 1), 1);
    // The count of 7 does not cut off M1's pages 10 and 11 in the comparison. M1 has three pages
    // against two, which gives a finding on the count and another for standard page 7, the first
    // one without a partner.
    EXPECT_EQ(found.CellsAndMessages(), (DevPairs{{L"", L"ﾍﾟｰｼﾞの種類違い"},
                                              {L"", L"装置内のページ数違い"},
                                              {L"", L"ﾍﾟｰｼﾞ名称違い two"},
                                              {L"", L"比較図 7ページ以降なし"}}));
    EXPECT_EQ(found.All()[0]->m_nStdPage, 3);  // an error names its pages, a warning does not
    EXPECT_EQ(found.All()[0]->m_nCmpPage, 3);
    EXPECT_EQ(found.All()[2]->m_nStdPage, 0);
    const auto log = d.Log("new_M1.xls");
    // Six lines of heading and M1's three findings; the checks below therefore start at index 6.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[6], L"e\t\t装置内のページ数違い\t\t\"M1\"");
    // A warning begins with w and an error with e. The line names pages 5 and 10, although the
    // record of the same warning in the list has page 0.
    EXPECT_EQ(log[7], L"w\t比較図\tﾍﾟｰｼﾞ名称違い two\t\t\"M1\"\tF\t5\t1\t\t\t10\t1");
    EXPECT_EQ(log[8], L"e\t比較図\t7ページ以降なし\t\t\"M1\"");
    EXPECT_EQ(d.Log("new_X.xls")[6], L"e\t比較図\tﾍﾟｰｼﾞの種類違い\t\t\"X\"\tS\t3\t3\t\t\t3\t3");
    // The summary has five lines of heading, so the devices start at index 5. X has a mismatch
    // only; M1 also counts as having changed pages, because its span shrank from three pages to
    // two.
    EXPECT_EQ(d.Log("new.xls")[5], L"\"X\"\t○\t不一致個所あり\t");
    EXPECT_EQ(d.Log("new.xls")[6], L"\"M1\"\t○\tページ変更・不一致個所あり\t");
}

TEST(DeviceCompareRun, IdenticalDrawingsLeaveNoRecordAndNoDeviceLog)
{
    // The page without a device code between the two M1 pages makes M1 span 2 with 2 pages, which
    // counts as split. The two drawings agree, so the remark for both sides is expected with no
    // finding at all.
    std::vector<KvTestPage> pages;
    pages.push_back({KvCircuitPage(L"M1"), {KvSymbolAt(5, KvCellPoint(1, 1), {{L"*GC", L"A"}})}});
    pages.push_back({KvCircuitPage(L""), {}});
    pages.push_back({KvCircuitPage(L"M1"), {KvSymbolAt(6, KvCellPoint(2, 1))}});
    // The second drawing is built again instead of copied, so that each drawing has figure objects
    // of its own.
    std::vector<KvTestPage> same;
    same.push_back({KvCircuitPage(L"M1"), {KvSymbolAt(5, KvCellPoint(1, 1), {{L"*GC", L"A"}})}});
    same.push_back({KvCircuitPage(L""), {}});
    same.push_back({KvCircuitPage(L"M1"), {KvSymbolAt(6, KvCellPoint(2, 1))}});
    DevTwoDrawings d(std::move(pages), std::move(same));
    // An old log of the device is not left behind as if it were this run's.
    KvWriteBytes(d.folder.File("logs/new_M1.xls"), "old");
    CScriptedUser user;
    DevMismatches found;
    CDeviceCmp engine;
    engine.m_pMismatches = &found.list;
    engine.m_strLogFolder = d.logs;
    // Equal drawings are a success too: the result is 1, and a message tells the user that nothing
    // was found.
    ASSERT_EQ(engine.Compare(d.standard, d.comparison, 3, 1), 1);
    EXPECT_TRUE(found.list.IsEmpty());
    EXPECT_EQ(user.LastMessageBoxText(), L"不一致個所はありません");
    EXPECT_FALSE(d.HasLog("new_M1.xls"));
    // The summary is written even without findings. The mark column stays empty, since a split
    // device is a remark and not a change.
    EXPECT_EQ(d.Log("new.xls").back(), L"\"M1\"\t\t不一致個所なし 標準図 装置符号が複数に分かれています 比較図 装置符号が複数に分かれています\t");
}

TEST(DeviceCompareRun, FailuresEndWithAMessageAndNothingRecorded)
{
    // The standard has a device code and the comparison has none; the last cases use the same two
    // files in other roles to reach each message about missing codes.
    DevTwoDrawings d({{KvCircuitPage(L"M1"), {}}}, {{KvCircuitPage(L""), {}}});
    // The file exists but holds no drawing, so opening it works and reading it fails, which has a
    // message of its own.
    KvWriteBytes(d.folder.File("damaged.PDW"), std::string(300, 'x'));
    const struct {
        CString standard, comparison;
        const wchar_t* message;
    } cases[] = {
        {d.folder.File("missing.PDW"), d.comparison, L"標準図オープンに失敗しました"},
        {d.folder.File("damaged.PDW"), d.comparison, L"標準図読み込みに失敗しました"},
        {d.standard, d.folder.File("missing.PDW"), L"比較図オープンに失敗しました"},
        {d.standard, d.folder.File("damaged.PDW"), L"比較図読み込みに失敗しました"},
        {d.standard, d.comparison, L"比較図に装置符号がありません"},
        {d.comparison, d.standard, L"標準図に装置符号がありません"},
        {d.comparison, d.comparison, L"標準図・比較図 共に装置符号がありません"},
    };
    for (const auto& c : cases) {
        // The user, the list and the engine are new for each case, so the message and the empty
        // list belong to this run. Only the log folder is shared.
        CScriptedUser user;
        DevMismatches found;
        CDeviceCmp engine;
        engine.m_pMismatches = &found.list;
        engine.m_strLogFolder = d.logs;
        EXPECT_EQ(engine.Compare(c.standard, c.comparison, 1, 1), 0) << c.message;
        EXPECT_EQ(user.LastMessageBoxText(), c.message);
        EXPECT_TRUE(found.list.IsEmpty());
    }
    EXPECT_TRUE(d.folder.Names().size() == 4u);  // two drawings, the damaged one, the empty log folder
    // Checked once after all the cases: none of the failed runs may have left a log, not even a
    // summary.
    EXPECT_TRUE(std::filesystem::is_empty(d.folder.Native("logs")));
}
