/*
 * Tests how the batch printer's ini settings are read, defaulted, written and handed to the
 * drawing code, and how its log of failed symbol reads is kept. The settings tests write raw ini
 * bytes, call Read and compare fields, then follow the values on into the retry prompt and the
 * program settings. The log tests go through Append and Read on one file, so what they compare has
 * passed through the stored text. Tests that touch the disk each use their own scratch folder.
 */
#include "batchprint/BatchIniSettings.h"
#include "batchprint/BatchPrintServices.h"
#include "settings/ProgramSettings.h"
#include "batchprint/BatchSymbolLoader.h"
#include "batchprint/SymbolReadLog.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScratchFolder.h"
#include "batchprint/tests/BatchTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(BatchIni, MissingFileGivesTheDefaultsAndCopiesOutsideTheRangeBecomeOne)
{
    KvScratchFolder folder;
    KvBatchIniSettings missing;
    missing.Read(folder.File("none.INI"), L"/prog");
    EXPECT_EQ(missing.copies, 1);
    EXPECT_EQ(missing.dashFineness, 2);
    EXPECT_EQ(missing.concomTurnBytes, 14);
    EXPECT_EQ(missing.lineNumberColor, 0x8000u);
    EXPECT_EQ(missing.backgroundColor, 0xF0FBFFu);
    EXPECT_EQ(missing.signSymbolFolder, CString(L"/prog\\SignSymbol"));
    EXPECT_TRUE(missing.retrySymbolReadFailed.IsEmpty());

    struct Case {
        const char* copies;
        // Out-of-range copies fall back to 1 instead of being clamped to the nearest limit: 300
        // gives 1, not 255, while 255 itself is still accepted.
        int expected;
    } cases[] = {{"0", 1}, {"300", 1}, {"255", 255}, {"5", 5}, {"-3", 1}};
    for (const Case& c : cases) {
        const CString ini = folder.File("KVPTR.INI");
        batch_test::WriteBytes(folder.Native("KVPTR.INI"),
                               std::string("[DEVMODE]\r\nCOPIES=") + c.copies +
                                   "\r\n[PATH]\r\nSIGNSYMBOL=\r\n[FONT]\r\nVER40INFO=Mincho\r\nVER40INFO_CS=0\r\n"
                                   "VER40STANDARD_CS=1\r\n");
        // A fresh object each round keeps a value read in one case from hiding a failure in the
        // next.
        KvBatchIniSettings s;
        s.Read(ini, L"/prog");
        EXPECT_EQ(s.copies, c.expected) << c.copies;
        // an empty text keeps the default; a charset is read only with its face
        EXPECT_EQ(s.signSymbolFolder, CString(L"/prog\\SignSymbol"));
        EXPECT_EQ(s.ver40InfoCharset, 0);
        EXPECT_EQ(s.ver40StandardCharset, 128);
    }
}

TEST(BatchIni, DashFinenessScalesEveryLength)
{
    KvBatchDashTable table;
    table.Scale(2);
    // Whole rows are compared, so a wrong element count fails as well as a wrong length.
    const std::vector<std::vector<DWORD>> expected = {{3}, {9, 9}, {18, 18}, {36, 36}, {45, 9, 9, 9},
                                                       {90, 18, 27, 18}, {45, 9, 9, 9, 9, 9},
                                                       {90, 18, 27, 18, 27, 18}};
    for (int style = 0; style < 8; ++style) {
        int count = 0;
        const DWORD* row = table.Row(style, count);
        EXPECT_EQ(std::vector<DWORD>(row, row + count), expected[static_cast<size_t>(style)]) << style;
    }
    KvBatchDashTable plain;
    plain.Scale(0);
    int count = 0;
    // Fineness 0 leaves the lengths unmultiplied: style 5 starts with 30 here and with 90 at
    // fineness 2, three times as long.
    EXPECT_EQ(plain.Row(5, count)[0], 30u);
}

TEST(BatchIni, DebugKeysAreWrittenAndThePromptIsFilledAsText)
{
    KvScratchFolder folder;
    const CString ini = folder.File("KVPTR.INI");
    ASSERT_TRUE(KvWriteBatchDebugKeys(ini, L"C:\\sym", L""));
    // The fallback "?" tells a missing key from an empty one: FORMATPATH must come back as empty
    // text, which shows that the key was written.
    EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"SYMBOLPATH", L"?", ini.GetString()), CString(L"C:\\sym"));
    EXPECT_EQ(KvGetPrivateProfileString(L"DEBUG", L"FORMATPATH", L"?", ini.GetString()), CString(L""));

    batch_test::WriteBytes(folder.Native("KVPTR.INI"),
                           "[MESSAGE]\r\nRETRY_SYMBOL_READ_FAILED=%s/No.%d//Failed %n%s%x\r\n");
    KvBatchIniSettings s;
    s.Read(ini, L"/p");
    CSymbolCache cache;
    CBatchSymbolLoader loader(cache);
    // Slashes in the setting stand for line breaks, so "/No.%d//" yields one break before the
    // number and two after it. They have to be converted before the path goes in, or /lib/CTRL.STL
    // would be split as well.
    loader.m_strPromptText = s.RetryPromptText();
    // a second place holder stays as it stands: nothing reads arguments
    EXPECT_EQ(loader.FormatPrompt(L"/lib/CTRL.STL", 12), CString(L"/lib/CTRL.STL\nNo.12\n\nFailed %n%s%x"));
}

// Builds a log entry whose page and symbol number are both n, so a test can tell from the page
// which entries survived and in what order. The comma in the drawing name makes every entry depend
// on correct quoting.
CSymbolReadError Entry(int n, const wchar_t* text)
{
    CSymbolReadError e;
    e.m_strTime = L"2026/12/15 10:00:00";
    e.m_strDrawingFile = L"a,b.PDN";
    e.m_nPage = n;
    e.m_strSymbolFile = L"CTRL.STL";
    e.m_nSymbolNumber = n;
    e.m_strErrorText = text;
    e.m_nErrorCode = 93;
    return e;
}

TEST(SymbolReadLog, TextsWithCommasAndQuotesComeBackWhole)
{
    KvScratchFolder folder;
    const CString path = folder.File("LPTLOG.TXT");
    // Line ends inside a text would split the entry, so CR and LF each come back as one blank,
    // which gives the two blanks before "line".
    ASSERT_TRUE(CSymbolReadLog::Append(path, {Entry(1, L"bad, \"very\" bad\r\nline"), Entry(2, L"plain")}));
    const std::string bytes = batch_test::ReadBytes(folder.Native("LPTLOG.TXT"));
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
    std::vector<CSymbolReadError> back;
    ASSERT_TRUE(CSymbolReadLog::Read(path, back));
    // Stops the test here on a wrong count, since the checks below index into the vector.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].m_strDrawingFile, CString(L"a,b.PDN"));
    EXPECT_EQ(back[0].m_strErrorText, CString(L"bad, \"very\" bad  line"));
    EXPECT_EQ(back[1].m_nPage, 2);
    EXPECT_EQ(back[1].m_nErrorCode, 93);
}

TEST(SymbolReadLog, KeepsTheNewest255InOneOrder)
{
    KvScratchFolder folder;
    const CString path = folder.File("LPTLOG.TXT");
    std::vector<CSymbolReadError> first;
    for (int i = 1; i <= 250; ++i)
        first.push_back(Entry(i, L"x"));
    ASSERT_TRUE(CSymbolReadLog::Append(path, first));
    // a damaged line among them is dropped
    std::string bytes = batch_test::ReadBytes(folder.Native("LPTLOG.TXT"));
    // Ten UTF-16 characters make 20 bytes. The length must be given because the text holds zero
    // bytes, and a plain C string would end after the first letter.
    bytes += std::string("o\0n\0l\0y\0,\0t\0w\0o\0\r\0\n\0", 20);
    batch_test::WriteBytes(folder.Native("LPTLOG.TXT"), bytes);
    std::vector<CSymbolReadError> later;
    for (int i = 251; i <= 260; ++i)
        later.push_back(Entry(i, L"y"));
    ASSERT_TRUE(CSymbolReadLog::Append(path, later));
    std::vector<CSymbolReadError> back;
    ASSERT_TRUE(CSymbolReadLog::Read(path, back));
    // 250 and 10 entries make 260; keeping 255 drops pages 1 to 5, so the oldest left is page 6.
    // The damaged line takes up no place in the count.
    ASSERT_EQ(back.size(), 255u);
    EXPECT_EQ(back.front().m_nPage, 6);
    EXPECT_EQ(back.back().m_nPage, 260);
    for (size_t i = 1; i < back.size(); ++i)
        EXPECT_EQ(back[i].m_nPage, back[i - 1].m_nPage + 1);

    // nothing new leaves the file alone
    const std::string before = batch_test::ReadBytes(folder.Native("LPTLOG.TXT"));
    ASSERT_TRUE(CSymbolReadLog::Append(path, {}));
    EXPECT_EQ(batch_test::ReadBytes(folder.Native("LPTLOG.TXT")), before);
}

TEST(SymbolReadLog, OverlappingRunsLoseNoEntry)
{
    KvScratchFolder folder;
    const CString path = folder.File("LPTLOG.TXT");
    std::vector<std::thread> runs;
    // Four threads append 15 entries each to the same file, 60 in all. That is well below the
    // limit of 255, so a lower count means a lost entry and not trimming. Each thread needs its
    // own copy of run, because the loop goes on changing it.
    for (int run = 0; run < 4; ++run)
        runs.emplace_back([&path, run]() {
            for (int i = 0; i < 15; ++i)
                EXPECT_TRUE(CSymbolReadLog::Append(path, {Entry(run * 100 + i, L"z")}));
        });
    // All threads must finish before the file is read, and before path, which they hold by
    // reference, goes away.
    for (std::thread& t : runs)
        t.join();
    std::vector<CSymbolReadError> back;
    ASSERT_TRUE(CSymbolReadLog::Read(path, back));
    EXPECT_EQ(back.size(), 60u);
}

} // namespace

TEST(BatchIni, ItsKeysBecomeTheSettingsTheDrawingCodeReads)
{
    KvBatchIniSettings ini;
    // Zero counts as a given value here: this field and cutDevSep must arrive as 0.
    ini.concomPlcAddress = 0;
    ini.concomRows = 3;
    ini.ver40InfoFace = L"Meiryo";
    ini.ver40InfoCharset = 1;
    ini.v40DateForm = 5;
    ini.cutDevSep = 0;
    ini.dispSkipCsp = 1;
    ini.optionStrSize = 20;
    CProgramSettings s;
    // Taken before the settings are applied, as it is the only record of the built-in face to
    // compare with afterwards.
    const CString standard = s.v40.standardFont;
    KvApplyBatchIniSettings(ini, s);
    EXPECT_EQ(s.concom.plcaddress, 0);
    EXPECT_EQ(s.concom.rows, 3);
    EXPECT_STREQ(s.v40.infomationFont.GetString(), L"Meiryo");
    EXPECT_EQ(s.v40.infomationFontCharset, 1);
    // An empty face keeps the built-in one.
    EXPECT_STREQ(s.v40.standardFont.GetString(), standard.GetString());
    EXPECT_EQ(s.v40.dateForm, 5);
    EXPECT_EQ(s.v40.cutDevsep, 0);
    EXPECT_EQ(s.disp.skipCsp, 1);
    EXPECT_EQ(s.option.strsize, 20);
}
