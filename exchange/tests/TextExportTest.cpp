// The text table of the selected texts, the source drawing list and the
// page information file as the import reads it.

#include "exchange/PageInfoDialogs.h"
#include "exchange/PageInfoSourceDrawings.h"
#include "exchange/TextExportFiles.h"
#include "exchange/TextExportTable.h"

#include "document/tests/ResourceScope.h"
#include "files/PageOrderFiles.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::vector<std::vector<CString>>;

// The placed texts as (grid row, grid column, text).
std::vector<std::tuple<int, int, CString>> Placed(const KvTextTable& table)
{
    // Row 0 and column 0 are scanned too, so a text that landed there would break the comparison;
    // the expected texts start at {1, 1}. The output runs row by row, then by column, and the
    // expected lists must be in that order.
    std::vector<std::tuple<int, int, CString>> out;
    for (size_t r = 0; r < table.cells.size(); ++r)
        for (size_t c = 0; c < table.cells[r].size(); ++c)
            if (!table.cells[r][c].IsEmpty())
                out.emplace_back(static_cast<int>(r), static_cast<int>(c), table.cells[r][c]);
    return out;
}

// Builds UTF-16 bytes, low byte first, with the byte order mark in front if asked. Splitting each
// character by hand keeps the result the same where wchar_t is four bytes wide; "1" becomes 31 00.
// Only the low 16 bits of a character are kept, and the text ends at its first zero.
std::string Bytes(const wchar_t* text, bool mark)
{
    std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (const wchar_t* p = text; *p != 0; ++p) {
        bytes += static_cast<char>(*p & 0xFF);
        bytes += static_cast<char>((*p >> 8) & 0xFF);
    }
    return bytes;
}

}  // namespace

TEST(TextExportTable, PositionsGroupIntoRowsAndColumnsWithinTheTolerance)
{
    using Placement = std::vector<std::tuple<int, int, CString>>;
    // Each text is given as {text, x, y}. Rows run from high y to low and columns from low x to
    // high, whatever the order of the input.
    const struct {
        const char* name;
        int tolerance;
        std::vector<KvTableText> texts;
        Placement placed;
    } cases[] = {
        // Both truncate to 100: one row; 100.9 and 101.1 make two, the higher first.
        {"same truncated y", 0, {{L"a", 0, 100.4}, {L"b", 50, 100.9}}, {{1, 1, L"a"}, {1, 2, L"b"}}},
        {"next integer y", 0, {{L"a", 0, 100.9}, {L"b", 0, 101.1}}, {{1, 1, L"b"}, {2, 1, L"a"}}},
        // 100 and 115 make two columns; 108 goes to the first within reach.
        {"first column within reach",
         10,
         {{L"a", 100, 0}, {L"b", 115, 0}, {L"c", 108, -50}},
         {{1, 1, L"a"}, {1, 2, L"b"}, {2, 1, L"c"}}},
        // A key left of every other is inserted in front.
        {"column inserted before", 0, {{L"r", 300, 0}, {L"l", 100, 0}}, {{1, 1, L"l"}, {1, 2, L"r"}}},
        {"medium rounding joins 20 apart", 20, {{L"a", 0, 500}, {L"b", 0, 480}, {L"c", 0, 400}},
         {{1, 1, L"a"}, {2, 1, L"b"}, {3, 1, L"c"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // In the case with tolerance 10, c at x 108 is 8 away from column 100 and 7 away from
        // column 115. It goes to column 100, because the first column within reach wins over the
        // nearest.
        const KvTextTable table = KvTabulateTexts(test.texts, test.tolerance);
        EXPECT_EQ(Placed(table), test.placed);
        // Equal counts mean that no text was left without a cell, which a comparison of cells
        // alone would not say.
        EXPECT_EQ(table.placed, table.counted);
    }
    EXPECT_EQ(KvTableTolerance(0), 0);
    EXPECT_EQ(KvTableTolerance(3), 30);
}

TEST(TextExportTable, TakenCellsMoveDownIntoTheSpareRowThenAreLeftOut)
{
    // One row key, one column key: the second text takes the spare row 2,
    // which becomes numbered with a last row "*"; the third finds no cell.
    const KvTextTable table =
        KvTabulateTexts({{L"first", 10, 10}, {L"second", 12, 11}, {L"third", 11, 12}, {L"", 0, 0}}, 10);
    // The key column 0 is not counted here, although it takes up an index in cells.
    EXPECT_EQ(table.columns, 1);
    EXPECT_TRUE(table.grown);
    EXPECT_EQ(table.labelled, 2);
    // The four rows are the header, the numbered rows 1 and 2, and the new last row. An ungrown
    // table with one row key has three.
    EXPECT_EQ(table.rowCount, 4);
    EXPECT_EQ(Placed(table), (std::vector<std::tuple<int, int, CString>>{{1, 1, L"first"}, {2, 1, L"second"}}));
    EXPECT_EQ(table.counted, 4);  // the empty text counts and is not placed
    EXPECT_EQ(table.placed, 2);

    const KvTextTable fits = KvTabulateTexts({{L"a", 0, 0}, {L"b", 100, 0}}, 0);
    EXPECT_FALSE(fits.grown);
    EXPECT_EQ(fits.rowCount, 3);  // header, one row, the spare row

    // With no text to place there is no table at all, not even a header row, and a list holding
    // only empty texts counts as that.
    EXPECT_EQ(KvTabulateTexts({}, 0).rowCount, 0);
    EXPECT_EQ(KvTabulateTexts({{L"", 5, 5}}, 0).rowCount, 0);
}

TEST(TextExportTable, HeadersCellTextsAndTheFileLines)
{
    EXPECT_EQ(KvTableColumnHeader(1), L"A");
    EXPECT_EQ(KvTableColumnHeader(26), L"Z");
    // The letters have no zero digit, so the header after Z is AA and not BA.
    EXPECT_EQ(KvTableColumnHeader(27), L"AA");
    EXPECT_EQ(KvTableColumnHeader(28), L"AB");
    // A cell's text loses its line break altogether, while the file text below puts one blank in
    // its place.
    EXPECT_EQ(KvTableCellText(L"two\r\nlines"), L"twolines");

    // Rows without text are left out; a row with only column C keeps its
    // place; a tab or line break inside a cell stays within its column.
    Cells cells(4, std::vector<CString>(5));
    cells[1][3] = L"C only";
    cells[3][1] = L"a\tb";
    cells[3][4] = L"x\r\ny";
    // Columns 1 to 4 give four fields and three tabs, so column 0 is not written. Row 2 is empty
    // and yields no line. The pair \r\n in the last cell turns into a single blank, not two.
    EXPECT_EQ(KvTableFileText(cells), L"\t\tC only\t\r\na b\t\t\tx y\r\n");
}

TEST(TextExportTable, TheSelectionsTextsAreTheOnlySource)
{
    CObList list;
    auto* text = new CText;
    text->SetText(L"T1");
    text->SetPoint(CDoublePoint(10, 20));
    list.AddTail(text);
    // The line is there to be passed over: the list mixes entity kinds and only the text may come
    // out.
    list.AddTail(new CLine);
    const std::vector<KvTableText> texts = KvTableTextsOf(&list);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"T1");
    EXPECT_EQ(texts[0].y, 20);
    // CObList holds plain pointers and does not delete what they point to, so the test has to free
    // both entities itself.
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    EXPECT_TRUE(KvTableTextsOf(nullptr).empty());
}

TEST(SourceDrawingList, OneLinePerPageWithValuesKeptInTheirColumns)
{
    CPageInfo info;
    info.m_strDeviceCode = L"M1";
    info.m_strPageName = L"Main\tpower";
    info.m_strSourceDrawing = L"src.pdn";
    info.m_strBasicDrawingNo = L"B-1";
    // The tab in the page name becomes a blank; kept as it is, it would push the source drawing
    // and the number one column to the right.
    EXPECT_EQ(KvSourceDrawingLine(1, &info), L"1\tM1\tMain power\tsrc.pdn\tB-1\r\n");
    // A page without information still gets its line, with the page number and all four tabs, so
    // that lines and pages stay in step.
    EXPECT_EQ(KvSourceDrawingLine(2, nullptr), L"2\t\t\t\t\r\n");
}

TEST(PageInfoFile, LinesAreCheckedSortedAndCounted)
{
    KvPageInfoFile file;
    // Of the seven lines, pages 0 and 10000 are out of range and the last is blank, which leaves
    // four records. They are sorted by page: 2, 5, 5, 9999.
    KvParsePageInfoText(L"5,\"first\"\r\n0,\"zero\"\r\n10000,x\r\n9999,\"a,b\",c\r\n2,two\r\n5,\"second\"\r\n\r\n", file);
    ASSERT_EQ(file.records.size(), 4u);
    EXPECT_EQ(file.records[0].page, 2);
    EXPECT_EQ(file.records[1].fields, (std::vector<CString>{L"5", L"second"}));  // the later line first
    EXPECT_EQ(file.records[2].fields, (std::vector<CString>{L"5", L"first"}));
    EXPECT_EQ(file.records[3].fields, (std::vector<CString>{L"9999", L"a,b", L"c"}));
    // The widest record is page 9999 with three fields, the page number being the first; the comma
    // inside "a,b" does not split it.
    EXPECT_EQ(file.maxFields, 3u);
    EXPECT_TRUE(file.incomplete);

    // The same object is filled again: old records go and the incomplete flag is reset. A last
    // line without a line end is still complete.
    KvParsePageInfoText(L"1,a\r\n2,b", file);
    EXPECT_EQ(file.records.size(), 2u);
    EXPECT_FALSE(file.incomplete);
    // A blank last line is an incomplete line.
    KvParsePageInfoText(L"1,a\n\n", file);
    EXPECT_TRUE(file.incomplete);
    // A header line of names gives nothing.
    KvParsePageInfoText(L"Page,Device,Name\r\n", file);
    EXPECT_TRUE(file.records.empty());

    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(KvPageInfoLineNumber(L" 12abc"), 12);
    EXPECT_EQ(KvPageInfoLineNumber(L"-3"), -3);
    // A number too long for an int must not wrap round into the valid pages 1 to 9999. The test
    // asks only for a value above them, not for an exact one.
    EXPECT_GT(KvPageInfoLineNumber(L"99999999999999999999"), 9999);
}

TEST(PageInfoFile, BytesAreUtf16AfterTheMarkElseEightBitAndDamageIsRefused)
{
    CString text;
    ASSERT_TRUE(KvDecodePageInfoBytes(Bytes(L"1,\x30DA\x30FC\x30B8", true), text));
    EXPECT_EQ(text, L"1,\x30DA\x30FC\x30B8");
    ASSERT_TRUE(KvDecodePageInfoBytes("1,\x83\x79\x81\x5B\x83\x57", text));  // CP932
    EXPECT_EQ(text, L"1,\x30DA\x30FC\x30B8");
    // The extra byte leaves half a UTF-16 unit at the end, so the text is refused instead of being
    // cut.
    EXPECT_FALSE(KvDecodePageInfoBytes(Bytes(L"1,a", true) + "x", text));
    // A zero byte is refused in eight-bit text. The length 5 is passed because a string built from
    // the literal alone would end at that zero.
    EXPECT_FALSE(KvDecodePageInfoBytes(std::string("1,a\0b", 5), text));
}

TEST(PageInfoFile, QuotedValuesComeBackAsTheyWere)
{
    CPageInfo info;
    info.m_strDeviceCode = L"M\"1\"";
    info.m_strPageName = L"a, \"b\"";
    // The line comes from the export's own formatter, so this checks that writer and reader agree
    // on quoting. The formatter adds no line end, and the page number comes first without a flag
    // of its own.
    const CString line = CPageOrderFiles::FormatPageInfoLine(3, info, PAGEINFO_DEVICE | PAGEINFO_PAGE_NAME);
    KvPageInfoFile file;
    KvParsePageInfoText(line + L"\r\n", file);
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].fields, (std::vector<CString>{L"3", L"M\"1\"", L"a, \"b\""}));
}

// Members are destroyed in reverse order, so the resources are set up before the scripted user and
// outlive it.
class PageInfoDialogTest : public ::testing::Test {
protected:
    ResourceScope resources;
    CScriptedUser user;
    KvScratchFolder dir;
};

TEST_F(PageInfoDialogTest, ThePageNumberStaysOnAndTheDeviceCodeWarns)
{
    // The script has to be registered before DoModal, which returns only once the dialog has
    // closed. A failing ASSERT inside leaves the lambda, not the test.
    user.OnDialog(IDD_IMPORT_PAGEINFO, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDOK));
        EXPECT_EQ(d.CheckState(CPageInfoDialogBase::IDC_PAGE_NUMBER), BST_CHECKED);
        // The click does not clear the box; it stays checked and a message says why.
        d.Click(CPageInfoDialogBase::IDC_PAGE_NUMBER);
        EXPECT_EQ(d.CheckState(CPageInfoDialogBase::IDC_PAGE_NUMBER), BST_CHECKED);
        EXPECT_EQ(user.LastMessageBoxText(), L"This item can not be changed");
        user.ClearMessageBoxes();
        ASSERT_EQ(d.CheckState(CPageInfoDialogBase::IDC_DEVICE_CODE), BST_UNCHECKED);
        d.Click(CPageInfoDialogBase::IDC_DEVICE_CODE);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        d.Click(CPageInfoDialogBase::IDC_DEVICE_CODE);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);  // unchecking says nothing
        d.Click(IDCANCEL);
    });
    CImportPageInfoDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(PageInfoDialogTest, TheImportReadsChecksAndAsks)
{
    const CString csv = dir.File("info.csv");
    const std::string bytes = Bytes(L"1,\"M1\",\"Main\"\r\n2,\"M2\",\"Sub\"\r\n", true);
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("info.csv"), bytes.data(), bytes.size()));
    const CString damaged = dir.File("bad.csv");
    ASSERT_TRUE(KvWriteFileAtomic(dir.Native("bad.csv"), "\xFF\xFE\x31", 3));

    // Only the page name on: 3 fields against 2 expected asks first; No
    // keeps the dialog open with nothing read, Yes and then Yes takes the lines.
    auto script = [&](const CString& path, std::vector<int> answers) {
        // The path and the answers are captured by copy because they are parameters of script,
        // which has returned by the time the dialog runs this. The rest may be captured by
        // reference, as it lives until the test ends.
        return [&, path, answers](CDialogDriver& d) {
            // Item 1020 is the page name, as CheckedFields shows further down. With the page
            // number this makes two expected fields, against three in the file.
            for (int id : CPageInfoDialogBase::kItemControls)
                d.Check(id, id == 1020 || id == CPageInfoDialogBase::IDC_PAGE_NUMBER ? BST_CHECKED : BST_UNCHECKED);
            // Answers are queued before the click that needs them, since the click opens the file
            // dialog at once.
            user.QueueFileDialogAnswer(path);
            d.Click(CPageInfoDialogBase::IDC_BROWSE);
            EXPECT_TRUE(d.IsEnabled(IDOK));
            for (int a : answers)
                user.QueueMessageBoxAnswer(a);
            d.Click(IDOK);
            // An accepted OK has already ended the dialog. Cancel is clicked only if it is still
            // running, which closes it after a refusal.
            if (d.Dialog()->ContinueModal())
                d.Click(IDCANCEL);
        };
    };
    user.OnDialog(IDD_IMPORT_PAGEINFO, script(csv, {IDNO}));
    {
        CImportPageInfoDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(user.LastMessageBoxText(), L"The number of selection items differs from the file contents.");
        EXPECT_TRUE(dialog.m_File.records.empty());
    }
    user.ClearMessageBoxes();
    user.OnDialog(IDD_IMPORT_PAGEINFO, script(csv, {IDYES, IDYES}));
    {
        CImportPageInfoDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(dialog.m_File.records.size(), 2u);
        // The page number is checked as well but is not part of this mask.
        EXPECT_EQ(dialog.CheckedFields(), static_cast<UINT>(PAGEINFO_PAGE_NAME));
        // The last question shows the lines read, without their quotes, so the user can judge the
        // contents before the import.
        EXPECT_EQ(user.LastMessageBoxText(),
                  L"It will import the page information.\ncan not this work again. Do you want to continue the "
                  L"process?\n\n1,M1,Main\n2,M2,Sub\n...");
    }
    user.ClearMessageBoxes();
    user.OnDialog(IDD_IMPORT_PAGEINFO, script(damaged, {}));
    {
        CImportPageInfoDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The file is a mark followed by a single byte, half a unit, so it is refused. The message
        // must name the file.
        EXPECT_NE(user.LastMessageBoxText().Find(damaged), -1);
    }
}
