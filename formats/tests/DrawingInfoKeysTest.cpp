// Drawing information keys: which keys a row may hold, and the default file
// DacInfo.dat read and written (commas in values and descriptions, length
// limits, free rows, lines that are no entry).

#include "formats/DrawingInfoKeys.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The edited row's own entry does not count as a duplicate: *AB is refused in row 1 but accepted
// in row 0, which already holds it. Case matters, so *Ab passes beside *AB and *ab. A lone
// asterisk marks a free row and may occur more than once. Otherwise a key is an asterisk, a plain
// letter and then a letter or digit; the full-width letter is refused.
TEST(DrawingInfoKeys, KeyCheck)
{
    const std::vector<CString> keys = {L"*AB", L"*", L"*C1", L"*ab"};
    const struct {
        const wchar_t* key;
        int editedRow;
        KvDrawingInfoKeyCheck expected;
    } cases[] = {
        {L"*", 0, kKeyOk},          {L"*XY", 1, kKeyOk},        {L"*X9", 1, kKeyOk},
        {L"*SD", 1, kKeyOk},        {L"*9X", 1, kKeyBadShape},  {L"*X", 1, kKeyBadShape},
        {L"*XYZ", 1, kKeyBadShape}, {L"AXY", 1, kKeyBadShape},  {L"*Ｘ1", 1, kKeyBadShape},
        {L"*AB", 1, kKeyDuplicate}, {L"*AB", 0, kKeyOk},        {L"*Ab", 1, kKeyOk},
        {L"*DN", 1, kKeySystem},    {L"*PG", 1, kKeySystem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvCheckDrawingInfoKey(c.key, keys, c.editedRow), c.expected) << CStringA(c.key).GetString();
}

// The first comma ends the key and the second the description, unless quotes enclose it; the rest
// of the line, commas included, is the value without its trailing blanks. Lines with fewer than
// two commas are skipped, so six lines give four rows.
TEST(DrawingInfoKeys, LinesReadWithCommasLimitsAndSkips)
{
    CString longValue;
    for (int i = 0; i < 90; ++i)
        longValue += L'v';
    const CString text = CString(L"*AB,Maker,Pavix, Inc.   \r\n") + L"no commas here\n" + L"*CD,only one comma\n" +
                         L"*EF,\"Size, mm\",10, 20\n" + L"*GH,desc," + longValue + L"\n" +
                         L"*IJ,a description that is far longer than thirty characters,x";
    const std::vector<KvDrawingInfoRow> rows = KvParseDrawingInfoText(text);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_STREQ(rows[0].key.GetString(), L"*AB");
    EXPECT_STREQ(rows[0].description.GetString(), L"Maker");
    EXPECT_STREQ(rows[0].value.GetString(), L"Pavix, Inc.");
    EXPECT_STREQ(rows[1].description.GetString(), L"Size, mm");
    EXPECT_STREQ(rows[1].value.GetString(), L"10, 20");
    // The 90 characters of the value are cut to 80, and the long description below to 30.
    EXPECT_EQ(rows[2].value.GetLength(), 80);
    EXPECT_EQ(rows[3].description.GetLength(), 30);
    // The oldest drawing format takes 40 characters of a value.
    EXPECT_EQ(KvParseDrawingInfoText(text, kDrawingInfoOldValueLength)[2].value.GetLength(), 40);
}

TEST(DrawingInfoKeys, FileRoundTripKeepsCommasAndWritesOnlyRealKeys)
{
    // mkdtemp replaces the six X in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/kvdacinfoXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const CString path = CString(pattern) + L"/DacInfo.dat";
    std::vector<KvDrawingInfoRow> rows = {
        {L"*AB", L"Maker, name", L"Pavix, Inc."},
        {L"*", L"free", L"not written"},
        {L"*CD", L"Quote \"q\"", L"x"},
        {L"*EF", L"\"leading", L""},
    };
    ASSERT_TRUE(KvWriteDrawingInfoFile(path, rows));
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(path), bytes));
    // A description is quoted when it holds a comma or begins with a quote, and quotes inside are
    // then doubled; a quote further in needs nothing. The value comes last on the line, so its
    // comma can stay unquoted.
    EXPECT_EQ(bytes, "*AB,\"Maker, name\",Pavix, Inc.\r\n*CD,Quote \"q\",x\r\n*EF,\"\"\"leading\",\r\n");

    std::vector<KvDrawingInfoRow> back;
    ASSERT_TRUE(KvReadDrawingInfoFile(path, back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_STREQ(back[0].description.GetString(), L"Maker, name");
    EXPECT_STREQ(back[0].value.GetString(), L"Pavix, Inc.");
    EXPECT_STREQ(back[1].description.GetString(), L"Quote \"q\"");
    EXPECT_STREQ(back[2].description.GetString(), L"\"leading");
    // Free rows are added behind the three that were read, so the real keys keep their places at
    // the front.
    KvFillFreeDrawingInfoRows(back);
    EXPECT_EQ(back.size(), 32u);
    EXPECT_STREQ(back[31].key.GetString(), L"*");

    // A text the 8-bit file cannot hold is refused; the old file stays.
    bool bad = false;
    EXPECT_FALSE(KvWriteDrawingInfoFile(path, {{L"*ZZ", L"emoji \U0001F600", L""}}, &bad));
    EXPECT_TRUE(bad);
    std::string after;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(path), after));
    EXPECT_EQ(after, bytes);
    // A missing file gives no rows.
    EXPECT_FALSE(KvReadDrawingInfoFile(CString(pattern) + L"/none.dat", back));
    // The vector still held the 32 rows from above: a failed read empties it, so old rows cannot
    // pass for the content of the file.
    EXPECT_TRUE(back.empty());
    std::filesystem::remove_all(pattern);
}

// Reading the rows also marks the header: an entry with an empty key gets a lone asterisk in the
// header itself, not only in the returned row. Rows and entries share their index, so the changed
// row 0 is written to entry 0 and the key in entry 3 stays where it was.
TEST(DrawingInfoKeys, HeaderEntriesTakeFreeKeysAndComeBack)
{
    ZbnHeaderED header{};
    std::memset(&header, 0, sizeof header);
    ZbnSetText(header.userEntry[3].key, L"*QA");
    ZbnSetText(header.userEntry[3].value, L"v");
    std::vector<KvDrawingInfoRow> rows = KvHeaderDrawingInfoRows(header);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_STREQ(rows[0].key.GetString(), L"*");
    EXPECT_STREQ(ZbnText(header.userEntry[0].key).GetString(), L"*");
    rows[0] = {L"*ZZ", L"d", L"value"};
    KvSetHeaderDrawingInfoRows(header, rows);
    EXPECT_STREQ(ZbnText(header.userEntry[0].value).GetString(), L"value");
    EXPECT_STREQ(ZbnText(header.userEntry[3].key).GetString(), L"*QA");
}

}  // namespace
