/*
 * Exercises comment tables as plain rows of cells: their columns, the side files beside a drawing,
 * the rows gathered from cross-reference records, and the special relay and CSV files. File tests
 * mostly write rows, compare the exact bytes and read them back into a list that already holds
 * something, which shows that a good read replaces the list. The failure checks rest on the
 * opposite rule: a read that fails leaves the list as it was. A general relay row holds address,
 * function, device prefix, main comment and sub comment; a function row has no separate address
 * cell.
 */
#include "circuit/CommentDictionary.h"
#include "circuit/tests/CommentFixture.h"
#include "circuit/CommentTable.h"

#include "common/SpecialReray.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/tests/DrawingFixture.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// One reference in the order of the fixture tables. The hidden flag comes last with a default, so
// that most entries can leave it out.
struct Entry {
    const wchar_t* code;
    const wchar_t* display;
    const wchar_t* address;
    const wchar_t* main;
    const wchar_t* sub;
    int hidden = 0;
};

// Page records owned by the test, as the document keeps them.
struct Records {
    CObList list;
    // Pages are numbered by their place in the list, starting from 1, whatever their kind. The
    // entry's one name fills both DisplayName and Name.
    void Page(WORD kind, const wchar_t* device, int cpu, std::vector<Entry> entries)
    {
        auto* page = new CRefManager;
        page->m_nPage = static_cast<WORD>(list.GetCount() + 1);
        page->m_PageInfo.pageKind = kind;
        page->m_PageInfo.m_strDeviceCode = device;
        page->m_PageInfo.m_nCpuIndex = cpu;
        for (const Entry& e : entries) {
            auto* r = new CReference;
            r->Code = e.code;
            r->DisplayName = e.display;
            r->Name = e.display;
            r->Address = e.address;
            r->MainComment = e.main;
            r->SubComment = e.sub;
            r->Hidden = e.hidden;
            page->m_RefList.AddTail(r);
        }
        list.AddTail(page);
    }
    // CObList does not delete what it points to, so the page records are released here.
    ~Records()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

TEST(CommentTable, ColumnsAndKeysPerKind)
{
    struct Case {
        CommentTableKind kind;
        std::vector<UINT> headers;
        std::vector<int> widthKeys;
        int main;
    } cases[] = {
        {CommentTableKind::GeneralRelay, {24487, 24488, 24489, 24490, 24491}, {1, 2, 3, 4, 5}, 4},
        {CommentTableKind::SpecialRelay, {24487, 24488, 24490, 24491}, {1, 2, 4, 5}, 3},
        {CommentTableKind::Function, {24453, 24489, 24490, 24491}, {2, 3, 4, 5}, 3},
    };
    for (const Case& c : cases) {
        const std::vector<CommentColumn> columns = CommentTableColumns(c.kind);
        ASSERT_EQ(columns.size(), c.headers.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].header, c.headers[i]);
            EXPECT_EQ(columns[i].widthKey, c.widthKeys[i]);
            // The main column is counted from 1 and i from 0. For the general relay table main is
            // 4: index 3 gets mark 1 as the main comment, index 4 gets mark 2 as the sub comment,
            // and the others get 0.
            EXPECT_EQ(columns[i].commentMark, static_cast<int>(i) + 1 == c.main ? 1 : (static_cast<int>(i) == c.main ? 2 : 0));
        }
        EXPECT_EQ(MainCommentColumn(c.kind), c.main);
    }
    // The first digit of the key tells the table and the second is the number passed in: 0 and 4
    // for the general relay table, 2 and 0 for the function table. The tables therefore keep
    // separate widths.
    EXPECT_EQ(CommentColumnWidthKey(CommentTableKind::GeneralRelay, 4), L"COM_04");
    EXPECT_EQ(CommentColumnWidthKey(CommentTableKind::Function, 0), L"COM_20");
    EXPECT_EQ(CommentTableSidePath(L"C:\\d\\plant.PDW", CommentTableKind::Function), L"C:\\d\\plant.FTB");
}

TEST(CommentTable, SideFilesAreCp932OrUtf16AndReadBack)
{
    KvScratchFolder dir;
    struct Case {
        const char* name;
        CommentTableKind kind;
        CommentRows rows;
        bool unicode;  // the editor's grid asks for it
        std::string bytes;
        // What is read back can differ from what was written: the CR LF at the end of a main
        // comment is dropped on writing, because a line end inside a cell would split the row in
        // two.
        CommentRows readBack;
    } cases[] = {
        {"cp932 CTB, CR LF, main comment loses its CR LF", CommentTableKind::GeneralRelay,
         {Row({L"X001", L"M1", L"DV", L"主^行\r\n", L"sub"}), Row({L"Y2", L"", L"", L"", L""})}, false,
         WideToCp932(L"X001\tM1\tDV\t主^行\tsub\r\nY2\t\t\t\t\r\n"),
         {Row({L"X001", L"M1", L"DV", L"主^行", L"sub"}), Row({L"Y2"})}},
        {"unicode: the whole file UTF-16 with LF", CommentTableKind::GeneralRelay,
         {Row({L"X1", L"", L"", L"a", L""}), Row({L"X2", L"", L"", L"\u00e9t\u00e9", L""})}, true,
         Utf16File(L"X1\t\t\ta\t\nX2\t\t\t\u00e9t\u00e9\t\n"),
         {Row({L"X1", L"", L"", L"a"}), Row({L"X2", L"", L"", L"\u00e9t\u00e9"})}},
        {"FTB has four fields", CommentTableKind::Function,
         {Row({L"MOV", L"DV", L"move", L"s"})}, false,
         "MOV\tDV\tmove\ts\r\n",
         {Row({L"MOV", L"DV", L"move", L"s"})}},
        {"no rows: an empty file", CommentTableKind::Function, {}, false, "", {}},
    };
    // The file name stays the same through the cases, so each write must replace the whole file,
    // down to the empty one of the last case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = dir.File("table.CTB");
        ASSERT_TRUE(WriteCommentTableFile(path, c.kind, c.rows, c.unicode));
        EXPECT_EQ(KvReadBytes(path), c.bytes);
        // The old row must be gone after the read; a reader that appended would fail here.
        CommentRows read = {Row({L"old"})};
        ASSERT_TRUE(ReadCommentTableFile(path, c.kind, read));
        EXPECT_EQ(read, c.readBack);
    }
    // Extra fields are cut, quoted cells decoded as CSV, empty lines skipped.
    const CString path = dir.File("odd.FTB");
    // The first line has six fields and the function table keeps four. In the third line the first
    // cell is decoded as CSV up to its first comma outside quotes: it gives q,1"x and the 2 behind
    // that comma is dropped. A short line leaves its remaining cells empty.
    KvWriteBytes(path, "a\tb\tc\td\te\tf\r\n\r\n\"q,1\"\"x\",2\tplain\r\nshort\r\n");
    CommentRows read;
    ASSERT_TRUE(ReadCommentTableFile(path, CommentTableKind::Function, read));
    EXPECT_EQ(read, (CommentRows{Row({L"a", L"b", L"c", L"d"}), Row({L"q,1\"x", L"plain"}), Row({L"short"})}));

    // No rows and no file: an empty file is made.
    ASSERT_TRUE(WriteCommentTableFile(dir.File("empty.FTB"), CommentTableKind::Function, {}, false));
    ASSERT_NE(GetFileAttributes(dir.File("empty.FTB")), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(KvReadBytes(dir.File("empty.FTB")).empty());

    CommentRows kept = {Row({L"keep"})};
    EXPECT_FALSE(ReadCommentTableFile(dir.File("none.CTB"), CommentTableKind::GeneralRelay, kept));
    // The folders on the way are not created, so the write has to fail.
    EXPECT_FALSE(WriteCommentTableFile(dir.File("no/such/dir.CTB"), CommentTableKind::GeneralRelay, kept, false));
    EXPECT_EQ(kept, CommentRows{Row({L"keep"})});
}

TEST(CommentTable, GeneralRelayRowsFromTheDrawing)
{
    Records records;
    // The first page holds one entry for each rule. A line end in a comment becomes ^. A *cn
    // reference gets a trailing R on its address, or on its name when it has no address. "=B,DEV"
    // is split, and its prefix replaces the page's =A. Hidden entries, functions and contacts give
    // no row in the general relay table.
    records.Page(1, L"=A", 0,
                 {{L"*cs", L"CR1", L"X001", L"start\r\nline", L"s1"},
                  {L"*cs", L"CR2", L"X002", L"covered by es", L""},
                  {L"*cn", L"QS", L"", L"soft", L""},
                  {L"*cn", L"SD", L"M5", L"soft addr", L""},
                  {L"*ds", L"=B,DEV", L"", L"split", L""},
                  {L"*cs", L"M10", L"", L"bare address", L""},
                  {L"*cs", L"HID", L"", L"hidden", L"", 1},
                  {L"*cf", L"MOV", L"", L"function", L""},
                  {L"*ca", L"CONTACT", L"", L"", L""}});
    // A page of kind 7 adds no rows, even though its entry is an ordinary *cs.
    records.Page(7, L"=C", 0, {{L"*cs", L"NOTCIRCUIT", L"", L"", L""}});
    // ES1 has the address X002, so CR2 of the first page with the same address is left out,
    // although its page comes earlier. CPU index 1 gives the prefix P2.
    records.Page(2, L"=D", 1, {{L"*es", L"ES1", L"X002", L"es", L""}, {L"*cs", L"K20", L"", L"cpu", L""}});

    CommentRows rows = {Row({L"stale"})};
    // With several CPUs a bare address is prefixed by the CPU index plus one, so M10 becomes
    // P1-M10 and K20 becomes P2-K20. The name DEV and rows with an address of their own, such as
    // X001, stay without it. The stale row goes because keep is off.
    ReadCommentRowsFromDrawing(records.list, CommentTableKind::GeneralRelay, true /*multiCpu*/, false, rows);
    EXPECT_EQ(rows, (CommentRows{
                        Row({L"X001", L"CR1", L"=A", L"start^line", L"s1"}),
                        Row({L"QS R", L"", L"=A", L"soft", L""}),
                        Row({L"M5 R", L"SD", L"=A", L"soft addr", L""}),
                        Row({L"DEV", L"", L"=B", L"split", L""}),
                        Row({L"P1-M10", L"", L"=A", L"bare address", L""}),
                        Row({L"X002", L"ES1", L"=D", L"es", L""}),
                        Row({L"P2-K20", L"", L"=D", L"cpu", L""}),
                    }));

    CommentRows functions;
    // The same records give a different selection for the function table: one row from the *cf
    // entry, with the name in the first cell and the page's device prefix in the second.
    ReadCommentRowsFromDrawing(records.list, CommentTableKind::Function, false, false, functions);
    EXPECT_EQ(functions, CommentRows{Row({L"MOV", L"=A", L"function", L""})});
}

TEST(CommentTable, KeepOverwritesRowsByAddressAndLeavesTheOthers)
{
    Records records;
    records.Page(1, L"", 0, {{L"*cs", L"CR1", L"X001", L"drawing", L"dsub"}, {L"*cs", L"NEW", L"", L"added", L""}});
    CommentRows rows = {Row({L"X001", L"F", L"", L"user edit", L"u"}), Row({L"X777", L"", L"", L"mine", L""}),
                        Row({L"", L"", L"", L"no address", L""})};
    // The address is the key for overwriting. X001 is replaced in all its cells, so the user's F
    // and comments are lost; X777 has no counterpart in the drawing and stays. The row with an
    // empty address is not taken as a match for NEW, which is appended with its name in the
    // address cell.
    ReadCommentRowsFromDrawing(records.list, CommentTableKind::GeneralRelay, false, true, rows);
    EXPECT_EQ(rows, (CommentRows{Row({L"X001", L"CR1", L"", L"drawing", L"dsub"}),
                                 Row({L"X777", L"", L"", L"mine", L""}),
                                 Row({L"", L"", L"", L"no address", L""}),
                                 Row({L"NEW", L"", L"", L"added", L""})}));
    // Keep means nothing on the function table: it is read anew.
    CommentRows functions = {Row({L"old"})};
    // The drawing has no function here, so reading anew means that the old row vanishes and
    // nothing takes its place.
    ReadCommentRowsFromDrawing(records.list, CommentTableKind::Function, false, true, functions);
    EXPECT_TRUE(functions.empty());
}

TEST(CommentTable, SpecialRelayFilesRoundTripAndFailuresKeepTheList)
{
    KvScratchFolder dir;
    const CString path = dir.File("relays.src");
    // The blank row in the middle is dropped on the way into the list, so two relays remain, and
    // the comparison after the import takes rows 0 and 2.
    CommentRows rows = {Row({L"SM400", L"ON", L"always \"on\"", L"x,y"}), Row({L"", L"", L"", L""}),
                        Row({L"SD0", L"", L"", L"err"})};
    CObList list;
    SpecialRelaysFromRows(rows, list);
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_TRUE(ExportSpecialRelayFile(path, list));
    EXPECT_EQ(KvReadBytes(path), "\"SM400\",\"ON\",\"always \"\"on\"\"\",\"x,y\"\r\n\"SD0\",\"\",\"\",\"err\"\r\n");

    CObList imported;
    // The list starts with one relay to show that an import replaces the contents and does not add
    // to them.
    imported.AddTail(new CSpecialReray);
    ASSERT_TRUE(ImportSpecialRelayFile(path, imported));
    CommentRows back;
    RowsFromSpecialRelays(imported, back);
    EXPECT_EQ(back, (CommentRows{rows[0], rows[2]}));

    // A file that does not open leaves the table as it was.
    EXPECT_FALSE(ImportSpecialRelayFile(dir.File("missing.src"), imported));
    EXPECT_EQ(imported.GetCount(), 2);

    // Lines without exactly four quoted fields are skipped.
    KvWriteBytes(path, "\"a\",\"b\",\"c\"\r\n\"1\",\"2\",\"3\",\"4\"\r\n\"open\r\n");
    ASSERT_TRUE(ImportSpecialRelayFile(path, imported));
    RowsFromSpecialRelays(imported, back);
    EXPECT_EQ(back, CommentRows{Row({L"1", L"2", L"3", L"4"})});

    // An empty table deletes the file.
    SpecialRelaysFromRows({Row({})}, list);
    EXPECT_TRUE(list.IsEmpty());
    // The file from the step before still exists. Exporting an empty list succeeds by removing it.
    ASSERT_TRUE(ExportSpecialRelayFile(path, list));
    EXPECT_FALSE(std::filesystem::exists(KvNativePath(path)));
    // Both lists are still owned by the test, and clearing a CObList would not free the relays in
    // it.
    for (CObList* l : {&list, &imported})
        while (!l->IsEmpty())
            delete l->RemoveHead();
}

TEST(CommentTable, GeneralRelayCsvRoundTripsEveryText)
{
    KvScratchFolder dir;
    const CString path = dir.File("relays.csv");
    // Unlike the side files and the special relay list, the CSV keeps a blank row, written as five
    // empty quoted cells, so that rows come back one for one.
    const CommentRows plain = {Row({L"X1", L"F,1", L"say \"hi\"", L"主", L""}), Row({})};
    ASSERT_TRUE(WriteGeneralRelayCsv(path, plain));
    EXPECT_EQ(KvReadBytes(path), WideToCp932(L"\"X1\",\"F,1\",\"say \"\"hi\"\"\",\"主\",\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n"));
    CommentRows read;
    ASSERT_TRUE(ReadGeneralRelayCsv(path, read));
    EXPECT_EQ(read, plain);

    // These characters do not exist in CP932, so the writer changes to UTF-16 for the whole file.
    // The line ends stay CR LF, while the side files use LF in that case.
    const CommentRows wide = {Row({L"X2", L"", L"", L"\u00c7a \u263a", L"s"})};
    ASSERT_TRUE(WriteGeneralRelayCsv(path, wide));
    EXPECT_EQ(KvReadBytes(path), Utf16File(L"\"X2\",\"\",\"\",\"\u00c7a \u263a\",\"s\"\r\n"));
    ASSERT_TRUE(ReadGeneralRelayCsv(path, read));
    EXPECT_EQ(read, wide);

    // A header line and an empty line are rows too; extra fields are dropped.
    KvWriteBytes(path, "Address,Function\r\n\r\na,b,c,d,e,f,g\r\n");
    ASSERT_TRUE(ReadGeneralRelayCsv(path, read));
    EXPECT_EQ(read, (CommentRows{Row({L"Address", L"Function"}), Row({}), Row({L"a", L"b", L"c", L"d", L"e"})}));

    // Damaged or missing files change nothing.
    KvWriteBytes(path, Utf16File(L"a,b") + "z");
    EXPECT_FALSE(ReadGeneralRelayCsv(path, read));
    EXPECT_FALSE(ReadGeneralRelayCsv(dir.File("none.csv"), read));
    EXPECT_EQ(read.size(), 3u);
}

}  // namespace
