/*
 * Tests CIOSheet on byte strings in memory, without files or drawings. Rows go through Encode and
 * back through Decode, then Decode is given the forms spreadsheets save and a table of damaged
 * texts. A successful read fills m_rows, which Pages groups by page; a refused one leaves m_rows
 * empty and sets m_nLine and, for some results, m_nValue.
 */
#include "outside/export/IOSheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHead = "Page,Type,Page name,Device code,No.,Address,Comment,Sub comment\r\n";

TEST(IOSheet, EncodedRowsReadBackAsTheyWere)
{
    std::vector<CIOSheetRow> rows(3);
    // The values follow the order of the fields in CIOSheetRow, so a field added in the middle
    // shifts them. The last one, line, is not written to the sheet; Decode sets it.
    rows[0] = {2, 3, L"Input Circuit (X0-X7)", L"A1", 1, L"X0", L"Start, \"main\"", L"PB1", 0};
    // A line break inside a cell and blanks at its ends survive only because QuoteCell puts such
    // cells in quotes.
    rows[1] = {2, 3, L"Input Circuit (X0-X7)", L"A1", 2, L"X1", L"two\r\nlines", L" padded ", 0};
    rows[2] = {5, 4, L"出力", L"", 1, L"Y10", L"モーター", L"", 0};
    const std::string bytes = CIOSheet::Encode(rows);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The mark is three bytes long, so the heading starts at offset 3.
    EXPECT_EQ(bytes.substr(3, kHead.size()), kHead);
    EXPECT_NE(bytes.find("2,Input,Input Circuit (X0-X7),A1,1,X0,\"Start, \"\"main\"\"\",PB1\r\n"), std::string::npos);

    CIOSheet sheet;
    ASSERT_EQ(sheet.Decode(bytes), CIOSheet::kRead);
    ASSERT_EQ(sheet.m_rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sheet.m_rows[i].page, rows[i].page);
        EXPECT_EQ(sheet.m_rows[i].kind, rows[i].kind);
        EXPECT_EQ(sheet.m_rows[i].pageName, rows[i].pageName);
        EXPECT_EQ(sheet.m_rows[i].deviceCode, rows[i].deviceCode);
        EXPECT_EQ(sheet.m_rows[i].number, rows[i].number);
        EXPECT_EQ(sheet.m_rows[i].address, rows[i].address);
        EXPECT_EQ(sheet.m_rows[i].comment, rows[i].comment);
        EXPECT_EQ(sheet.m_rows[i].subComment, rows[i].subComment);
    }
    // The row after the two-line cell starts two lines further down.
    EXPECT_EQ(sheet.m_rows[0].line, 2);
    EXPECT_EQ(sheet.m_rows[1].line, 3);
    EXPECT_EQ(sheet.m_rows[2].line, 5);
    const auto pages = sheet.Pages();
    // Rows 0 and 1 share page 2 and row 2 is on page 5, which makes groups of two and one.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 2u);
    EXPECT_EQ(pages[1].size(), 1u);
}

// Builds UTF-16LE bytes behind the mark FF FE, low byte first: the letter P, 0x0050, becomes 50
// 00.
std::string Utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

TEST(IOSheet, ReadsWhatSpreadsheetsSave)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t rows;
        const wchar_t* firstAddress;
    };
    // Beyond encodings, these fix what is tolerated: a comma inside a tab-separated cell is plain
    // text, rows of empty cells are skipped, 4 stands for Output, and the last row may lack its
    // line end. A heading without rows counts as read.
    const Case cases[] = {
        {"UTF-8 without a mark, LF line ends", "Page,Type,Page name,Device code,No.,Address,Comment,Sub comment\n"
                                               "3,Input,,,1,X0,,\n",
         1, L"X0"},
        {"Unicode text: UTF-16LE, tabs",
         Utf16(u"Page\tType\tPage name\tDevice code\tNo.\tAddress\tComment\tSub comment\r\n"
               u"3\tOutput\tOut\tB\t1\tY0\ta, b\t\r\n"),
         1, L"Y0"},
        {"blank rows and numbers for types", kHead + ",,,,,,,\r\n\r\n4,4,,,2,Y1,,\r\n", 1, L"Y1"},
        {"heading in other case, blanks around numbers", "page,TYPE,page name,device code,no.,address,comment,sub comment\r\n"
                                                          " 7 ,input/output,,, 3 ,X7,,",
         1, L"X7"},
        {"heading only", kHead, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIOSheet sheet;
        ASSERT_EQ(sheet.Decode(c.bytes), CIOSheet::kRead) << sheet.m_nLine;
        ASSERT_EQ(sheet.m_rows.size(), c.rows);
        // The case without rows has no first row to look at.
        if (c.firstAddress) {
            EXPECT_EQ(sheet.m_rows[0].address, c.firstAddress);
        }
    }
}

TEST(IOSheet, RefusesDamagedTextNamingTheLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        CIOSheet::Result result;
        int line;
        // Zero means the value is not checked.
        int value;
    };
    const std::string row = "3,Input,,,1,X0,,\r\n";
    const Case cases[] = {
        {"cut short in a quoted cell", kHead + row + "3,Input,,,2,X1,\"open\r\ncomment", CIOSheet::kCutShort, 3, 0},
        {"UTF-16 cut in a unit", Utf16(u"Page\tType\r\n").substr(0, 9), CIOSheet::kCutShort, 1, 0},
        {"too few cells", kHead + row + "3,Input,,,2,X1\r\n", CIOSheet::kColumns, 3, 6},
        {"too many cells", kHead + row + "3,Input,,,2,X1,,\r\n3,Input,,,3,X2,,,extra\r\n", CIOSheet::kColumns, 4, 9},
        {"huge page number", kHead + "99999999999999999999,Input,,,1,X0,,\r\n", CIOSheet::kNumber, 2, 0},
        {"page beyond the table", kHead + "32768,Input,,,1,X0,,\r\n", CIOSheet::kNumber, 2, 0},
        {"point 0", kHead + "3,Input,,,0,X0,,\r\n", CIOSheet::kNumber, 2, 0},
        {"negative point", kHead + "3,Input,,,-1,X0,,\r\n", CIOSheet::kNumber, 2, 0},
        {"Shift-JIS bytes", kHead + row + "3,Input,,,2,X1,\x83\x82\x81\x5B\x83\x5E\x81\x5B,\r\n",
         CIOSheet::kEncoding, 3, 0},
        {"unpaired surrogate", Utf16(u"Page,Type\r\n") + std::string("\x00\xDC", 2), CIOSheet::kEncoding, 2, 0},
        {"NUL inside", kHead + std::string("3,Input,,,1,X\0,,\r\n", 18), CIOSheet::kEncoding, 2, 0},
        {"no heading", row + row, CIOSheet::kHeader, 1, 0},
        {"empty file", "", CIOSheet::kHeader, 1, 0},
        {"unknown type", kHead + "3,Analog,,,1,X0,,\r\n", CIOSheet::kKind, 2, 0},
        {"one page, two types", kHead + row + "3,Output,,,2,Y0,,\r\n", CIOSheet::kMixedKind, 3, 0},
        {"a point twice", kHead + row + "3,Input,,,1,X9,,\r\n", CIOSheet::kDuplicate, 3, 1},
        {"a cell too long", kHead + "3,Input,,,1,X0," + std::string(1001, 'c') + ",\r\n", CIOSheet::kLongText, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIOSheet sheet;
        EXPECT_EQ(sheet.Decode(c.bytes), c.result);
        EXPECT_EQ(sheet.m_nLine, c.line);
        if (c.value) {
            EXPECT_EQ(sheet.m_nValue, c.value);
        }
        // Good rows read before the damage must go too, such as the two ahead of the row with nine
        // cells.
        EXPECT_TRUE(sheet.m_rows.empty());
    }
}

}  // namespace
