// The comment tables and relay lists beside a drawing: their line formats,
// what is written and dropped, the readers' forms, and what a failed write
// reports.

#include "common/SpecialReray.h"
#include "document/RefManager.h"
#include "files/DrawingFileState.h"
#include "files/SideFiles.h"
#include "files/tests/DrawingFixture.h"

namespace {

// Checks the text files kept beside a drawing: the CTB and FTB comment tables made from
// cross-reference records, and the SRC and RGC relay lists held per document. Small builders make
// the records and rows, the writers and readers run on a scratch folder, and results are compared
// as raw bytes or as joined rows. Tables go from page records to tab-separated lines, and a CTB is
// read back into a map from key to comment. Relay lists travel both ways between a document's list
// and quoted, comma-separated lines. A document's path and m_nDocKind decide where its side files
// lie and whether they are written at all.
CReference* Ref(const wchar_t* code, const wchar_t* name, const wchar_t* address, const wchar_t* main,
                const wchar_t* sub = L"")
{
    auto* r = new CReference;
    r->Code = code;
    r->Name = name;
    r->Address = address;
    r->MainComment = main;
    r->SubComment = sub;
    return r;
}

// Cross-reference records of pages, deleted with the list.
struct RefPages {
    CObList managers;
    ~RefPages()
    {
        // CObList does not delete what it points to, so the managers are removed and deleted one
        // by one here.
        while (!managers.IsEmpty())
            delete static_cast<CRefManager*>(managers.RemoveHead());
    }
    void Add(WORD kind, const wchar_t* deviceCode, std::initializer_list<CReference*> refs)
    {
        auto* m = new CRefManager;
        m->m_PageInfo.pageKind = kind;
        m->m_PageInfo.m_strDeviceCode = deviceCode;
        for (CReference* r : refs)
            m->m_RefList.AddTail(r);
        managers.AddTail(m);
    }
};

CSpecialReray* Row(const wchar_t* t1, const wchar_t* t2, const wchar_t* t3, const wchar_t* t4)
{
    auto* r = new CSpecialReray;
    r->m_T1 = t1;
    r->m_T2 = t2;
    r->m_T3 = t3;
    r->m_T4 = t4;
    return r;
}

// Joins the fields in member order, m_T1 first. That order differs from the one in the file, where
// the first two fields are swapped.
std::vector<std::wstring> SideListRows(const CObList& list)
{
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CSpecialReray*>(list.GetNext(pos));
        out.push_back(std::wstring(r->m_T1) + L"|" + std::wstring(r->m_T2) + L"|" + std::wstring(r->m_T3) + L"|"
                      + std::wstring(r->m_T4));
    }
    return out;
}

TEST(CommentTables, LineFormatsWithAndWithoutAddress)
{
    std::unique_ptr<CReference> withAddress(Ref(L"*CS", L"MC1", L"D100", L"Pump", L"run"));
    std::unique_ptr<CReference> without(Ref(L"*CS", L"MC2", L"", L"Fan", L""));
    // The first column is the key: the address when there is one, with the name in the second
    // column. Without an address the name moves to the front and the second column stays empty. An
    // FTB line leaves the address out.
    EXPECT_EQ(FormatCtbLine(*withAddress, L"A1"), L"D100\tMC1\tA1\tPump\trun\r\n");
    EXPECT_EQ(FormatCtbLine(*without, L"A1"), L"MC2\t\tA1\tFan\t\r\n");
    EXPECT_EQ(FormatFtbLine(*withAddress, L"A1"), L"MC1\tA1\tPump\trun\r\n");
}

TEST(CommentTables, CtbTakesCoilsOfCircuitPagesAndReadsBackByKey)
{
    KvScratchFolder folder;
    RefPages pages;
    // Of these four, the *CS and *cn records reach the table; *es and *AS are dropped.
    pages.Add(1, L"A1", {Ref(L"*CS", L"MC1", L"D100", L"Pump"), Ref(L"*cn", L"MC2", L"", L"Fan"),
                         Ref(L"*es", L"Y1", L"Y10", L"Output"), Ref(L"*AS", L"MC1", L"", L"Contact")});
    // Page kinds 0 and 7 are left out even though their records carry the accepted code *CS, so
    // here the page kind alone decides. Kinds 1 and 6 are taken.
    pages.Add(0, L"B", {Ref(L"*CS", L"X0", L"", L"Hard page")});
    pages.Add(7, L"C", {Ref(L"*CS", L"X7", L"", L"Drafting page")});
    // Neither the missing comment nor the missing key keeps these two out of the file. It is the
    // reader that drops them, which is why four lines come back as two map entries.
    pages.Add(6, L"D", {Ref(L"*ds", L"R6", L"", L""), Ref(L"*CZ", L"", L"", L"No key")});
    const CString ctb = folder.File("d.CTB");
    ASSERT_TRUE(WriteCtbTable(ctb, pages.managers));
    EXPECT_EQ(KvReadBytes(ctb), "D100\tMC1\tA1\tPump\t\r\n"
                                "MC2\t\tA1\tFan\t\r\n"
                                "R6\t\tD\t\t\r\n"
                                "\t\tD\tNo key\t\r\n");
    CMapStringToString map;
    ASSERT_TRUE(ReadContactCommentFile(ctb, map));
    EXPECT_EQ(map.GetCount(), 2);
    CString comment;
    EXPECT_TRUE(map.Lookup(L"D100", comment) && comment == L"Pump");
    EXPECT_TRUE(map.Lookup(L"MC2", comment) && comment == L"Fan");

    RefPages none;
    // A table with no matching records still counts as written: the earlier contents are replaced
    // by an empty file.
    none.Add(1, L"A1", {Ref(L"*AS", L"MC1", L"", L"Contact")});
    ASSERT_TRUE(WriteCtbTable(ctb, none.managers));
    EXPECT_EQ(KvReadBytes(ctb), "");
}

TEST(CommentTables, FtbTakesFunctionAttributesOfLadderPages)
{
    KvScratchFolder folder;
    RefPages pages;
    // The page kind and the code must both fit: F1 passes, MC1 fails on its code, and F2 below
    // fails on page kind 2.
    pages.Add(1, L"A1", {Ref(L"*fo", L"F1", L"", L"Start", L"s"), Ref(L"*CS", L"MC1", L"", L"Pump")});
    pages.Add(2, L"A2", {Ref(L"*fo", L"F2", L"", L"Other kind")});
    const CString ftb = folder.File("d.FTB");
    ASSERT_TRUE(WriteFtbTable(ftb, pages.managers));
    EXPECT_EQ(KvReadBytes(ftb), "F1\tA1\tStart\ts\r\n");
}

TEST(CommentTables, TextsOutsideTheCodePageGoOutAsUtf16AndReadBack)
{
    KvScratchFolder folder;
    RefPages pages;
    pages.Add(1, L"", {Ref(L"*CS", L"MC1", L"", L"Caf\u00e9 \u2603")});
    const CString ctb = folder.File("u.CTB");
    ASSERT_TRUE(WriteCtbTable(ctb, pages.managers));
    // The snowman does not fit the code page, so the file starts with the UTF-16 little-endian
    // byte order mark, by which the reader can tell the encoding.
    EXPECT_EQ(KvReadBytes(ctb).substr(0, 2), "\xFF\xFE");
    CMapStringToString map;
    ASSERT_TRUE(ReadContactCommentFile(ctb, map));
    CString comment;
    EXPECT_TRUE(map.Lookup(L"MC1", comment));
    EXPECT_EQ(comment, L"Caf\u00e9 \u2603");
}

TEST(CommentTables, ReaderTakesQuotedCellsAndSkipsEmptyKeysOrComments)
{
    KvScratchFolder folder;
    const CString ctb = folder.File("r.CTB");
    // Four cases: quotes around cells are stripped; an empty first cell drops the line, with no
    // fallback to MC9 in the second; an empty main comment drops it although a sub comment is
    // there; a sixth cell is ignored.
    KvWriteBytes(ctb, "\"X1\"\t\tA\t\"Main\"\tsub\r\n"
                      "\tMC9\tA\tNo key\r\n"
                      "X2\t\tA\t\tsub\r\n"
                      "X3\tMC3\tA\tThree\tsub\textra\r\n");
    CMapStringToString map;
    // An entry from before, to show that reading replaces the map's contents instead of adding to
    // them.
    map.SetAt(L"old", L"gone");
    ASSERT_TRUE(ReadContactCommentFile(ctb, map));
    EXPECT_EQ(map.GetCount(), 2);
    CString comment;
    EXPECT_TRUE(map.Lookup(L"X1", comment) && comment == L"Main");
    EXPECT_TRUE(map.Lookup(L"X3", comment) && comment == L"Three");
    // A missing file reports FALSE and still empties the map, so a caller cannot go on using the
    // comments of the last table.
    EXPECT_FALSE(ReadContactCommentFile(folder.File("missing.CTB"), map));
    EXPECT_EQ(map.GetCount(), 0);
}

// A table that cannot be written reports it, and an old file stays whole.
TEST(CommentTables, FailedWritesReportFailure)
{
    KvScratchFolder folder;
    RefPages pages;
    pages.Add(1, L"", {Ref(L"*CS", L"MC1", L"", L"Pump")});
    EXPECT_FALSE(WriteCtbTable(folder.File("no/such/folder/d.CTB"), pages.managers));
    EXPECT_FALSE(WriteFtbTable(folder.File("no/such/folder/d.FTB"), pages.managers));

    CLentraxDoc doc;
    // The document lives on the stack, so it must not delete itself when it is closed.
    doc.m_bAutoDelete = FALSE;
    doc.SetPathName(folder.File("notes.FTW"), FALSE);
    // Kind 3 is refused although the folder exists, so this failure comes from the kind and not
    // from the disk.
    doc.m_nDocKind = 3;
    EXPECT_FALSE(WriteCtbFile(doc));
    EXPECT_FALSE(WriteFtbFile(doc));
    doc.m_nDocKind = 1;
    doc.SetPathName(folder.File("gone/drawing.PDW"), FALSE);
    EXPECT_FALSE(WriteCommentTables(doc));
    doc.SetPathName(folder.File("drawing.PDW"), FALSE);
    // Without any references in the document both tables are still created, empty, and that is a
    // success.
    EXPECT_TRUE(WriteCommentTables(doc));
    EXPECT_EQ(KvReadBytes(folder.File("drawing.CTB")), "");
    EXPECT_EQ(KvReadBytes(folder.File("drawing.FTB")), "");
}

TEST(RelayLists, ReadersDropOddLinesAndTakeBothEncodings)
{
    KvScratchFolder folder;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    const CString drawing = folder.File("d.PDW");
    doc.SetPathName(drawing, FALSE);
    // Just the first and last lines have exactly four well-formed fields. Three fields, five
    // fields or broken quotes drop a line. The first two fields change places on reading: b, a, c,
    // d becomes a|b|c|d, and an empty field ahead of 2 gives 2|||.
    const std::string text = "\"b\",\"a\",\"c\",\"d\"\r\n"
                             "\"only\",\"three\",\"fields\"\r\n"
                             "\"x\",\"y\",\"z\",\"w\",\"five\"\r\n"
                             "\"open,\"quote\",\"here\",\"x\r\n"
                             "\"\",\"2\",\"\",\"\"\r\n";
    KvWriteBytes(folder.File("d.SRC"), text);
    std::string utf16 = "\xFF\xFE";
    // Adding a zero byte after each character gives UTF-16 little-endian, which holds because the
    // text is plain ASCII.
    for (char ch : text) {
        utf16 += ch;
        utf16 += '\0';
    }
    KvWriteBytes(folder.File("d.RGC"), utf16);
    // This row must be gone after the load, which replaces the list.
    SrcList(doc).AddTail(Row(L"stale", L"", L"", L""));
    EXPECT_TRUE(LoadSrcFile(doc, drawing));
    EXPECT_TRUE(LoadRgcFile(doc, drawing));
    const std::vector<std::wstring> expected{L"a|b|c|d", L"2|||"};
    EXPECT_EQ(SideListRows(SrcList(doc)), expected);
    EXPECT_EQ(SideListRows(RgcList(doc)), expected);

    // No side file beside the drawing is a normal state: the load succeeds and leaves an empty
    // list.
    EXPECT_TRUE(LoadSrcFile(doc, folder.File("none.PDW")));
    EXPECT_TRUE(SrcList(doc).IsEmpty());
    DropDrawingFileState(doc);
}

TEST(RelayLists, WriterSwapsTheFirstTwoDropsEmptyRowsAndDeletesForAnEmptyList)
{
    KvScratchFolder folder;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    doc.SetPathName(folder.File("d.PDW"), FALSE);
    SrcList(doc).AddTail(Row(L"first", L"second", L"third", L"fourth"));
    // A row with four empty fields is not written, while the next one is kept for its single
    // filled field.
    SrcList(doc).AddTail(Row(L"", L"", L"", L""));
    SrcList(doc).AddTail(Row(L"", L"", L"", L"4"));
    EXPECT_TRUE(SaveSrcFile(doc));
    EXPECT_EQ(KvReadBytes(folder.File("d.SRC")), "\"second\",\"first\",\"third\",\"fourth\"\r\n"
                                                 "\"\",\"\",\"\",\"4\"\r\n");
    // Written and read back, the rows are the same.
    EXPECT_TRUE(LoadSrcFile(doc, folder.File("d.PDW")));
    EXPECT_EQ(SideListRows(SrcList(doc)), (std::vector<std::wstring>{L"first|second|third|fourth", L"|||4"}));

    FreeSrcList(doc);
    EXPECT_TRUE(SrcList(doc).IsEmpty());
    // Saving an empty list removes the file instead of leaving an empty one.
    EXPECT_TRUE(SaveSrcFile(doc));
    EXPECT_FALSE(std::filesystem::exists(folder.Native("d.SRC")));

    // A document that is no drawing never touches the side files.
    KvWriteBytes(folder.File("f.SRC"), "\"keep\",\"\",\"\",\"\"\r\n");
    CLentraxDoc format;
    format.m_bAutoDelete = FALSE;
    format.m_nDocKind = 3;
    format.SetPathName(folder.File("f.FTW"), FALSE);
    // The list of this document is empty as well, which for a drawing would delete the file. Kind
    // 3 returns TRUE before that; compare WriteCtbFile, which answers FALSE for the same kind.
    EXPECT_TRUE(SaveSrcFile(format));
    EXPECT_TRUE(std::filesystem::exists(folder.Native("f.SRC")));

    // A list that cannot be written says so.
    doc.SetPathName(folder.File("gone/d.PDW"), FALSE);
    // The row is needed, because an empty list would have nothing to write and so no write to
    // fail.
    RgcList(doc).AddTail(Row(L"a", L"b", L"c", L"d"));
    EXPECT_FALSE(SaveRgcFile(doc));
    DropDrawingFileState(doc);
}

}  // namespace
