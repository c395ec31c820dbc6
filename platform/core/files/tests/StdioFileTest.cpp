/*
 * Checks CStdioFile against exact bytes on disk: each test lays down or reads back a file through
 * the fixture and compares lines, positions or lengths. Text mode is shown with code page 932 and
 * CR LF line ends, binary mode with 16-bit units that pass unchanged.
 */
#include "FilesFixture.h"

#include "platform/core/files/StdioFile.h"

using StdioFileTest = FilesTest;

TEST_F(StdioFileTest, ReadsCp932TextWithCrLf)
{
    // "日本" and a half-width katakana, CR LF line ends, last line open.
    Put("a.txt", std::string("\x93\xfa\x96\x7b\r\nline2 \xb1\r\n\r\nlast"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(Win("A.TXT"), CFile::modeRead | CFile::shareDenyNone | CFile::typeText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(L"\u65e5\u672c"));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(L"line2 \uff71"));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(L"last"));
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(StdioFileTest, ReadsUtf16AfterTheByteOrderMark)
{
    // FF FE, "Aé\r\n", "𝄞" (a surrogate pair), no final line feed.
    const std::string bytes("\xFF\xFE" "A\0\xE9\0\r\0\n\0" "\x34\xD8\x1E\xDD", 14);
    // The length 14 is given because the text holds NULs: 2 bytes of mark, 8 for the first line, 4
    // for the pair.
    Put("u.txt", bytes);
    CStdioFile f;
    ASSERT_TRUE(f.Open(Win("u.txt"), CFile::modeRead | CFile::typeBinary));
    WORD bom = 0;
    ASSERT_EQ(f.Read(&bom, 2), 2u);
    EXPECT_EQ(bom, 0xFEFF);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    // Binary mode keeps the CR; readers remove it themselves.
    EXPECT_EQ(line, CString(L"A\u00e9\r"));
    ASSERT_TRUE(f.ReadString(line));
    // The pair D834 DD1E comes back as a single wchar_t: 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E.
    EXPECT_EQ(line, CString(std::wstring(1, static_cast<wchar_t>(0x1D11E))));
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(StdioFileTest, WritesCrLfInTextModeAndUnitsInBinaryMode)
{
    {
        CStdioFile f(Win("out.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"\u65e5\n");
        f.WriteString(L"a\nb");
        f.Close();
    }
    EXPECT_EQ(Get("out.txt"), std::string("\x93\xfa\r\na\r\nb"));
    {
        CStdioFile f(Win("out16.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        const WORD bom = 0xFEFF;
        f.Write(&bom, 2);
        // No Close here: the destructor at the end of the block must bring the text to disk before
        // Get reads it.
        f.WriteString(L"x\r\n");
    }
    EXPECT_EQ(Get("out16.txt"), std::string("\xFF\xFEx\0\r\0\n\0", 8));
}

TEST_F(StdioFileTest, BufferedPositionsStayTrue)
{
    Put("p.txt", "one\r\ntwo\r\n");
    CStdioFile f(Win("p.txt"), CFile::modeReadWrite | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    // "one" and its CR LF take five bytes, so the position counts file bytes up to the line read,
    // not the characters returned or the bytes buffered ahead.
    EXPECT_EQ(f.GetPosition(), 5u);
    f.SeekToEnd();
    f.WriteString(L"three\n");
    f.SeekToBegin();
    int count = 0;
    while (f.ReadString(line))
        ++count;
    EXPECT_EQ(count, 3);
    // Ten bytes were there, and "three" with its CR LF adds seven.
    EXPECT_EQ(f.GetLength(), 17u);
}

TEST_F(StdioFileTest, CharacterBufferFormKeepsTheLineFeedAndCuts)
{
    Put("b.txt", "abcdef\r\ngh\r\n");
    CStdioFile f(Win("b.txt"), CFile::modeRead);
    // Room for four characters and the terminator, so the first line comes in two pieces and only
    // the second carries the line feed.
    wchar_t buf[5];
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, L"abcd");
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, L"ef\n");
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_STREQ(buf, L"gh\n");
    EXPECT_EQ(f.ReadString(buf, 5), nullptr);
}
