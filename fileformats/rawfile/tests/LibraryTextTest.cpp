/*
 * Checks the error and string texts of the two file libraries. One test has the writer refuse a
 * record and compares its error with the expected English and Japanese sentences; the other parses
 * the string tables from the resource scripts and compares the two languages number by number.
 */
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(RawfileTextsTest, ARefusedRecordIsReportedInTheInterfaceLanguage)
{
    const struct {
        LANGID language;
        const wchar_t* text;
    } cases[] = {
        {1033, L"The record of type 50 cannot be written to this file: this file family has no place for it."},
        {1041, L"種別 50 のレコードはこのファイルに書き込めません: この形式のファイルには置き場所がありません。"},
    };
    CFileRW rw;
    entity* record = NewRecord(kRecAttributeSheet);
    ASSERT_NE(record, nullptr);
    for (const auto& c : cases) {
        KvSetResourceLanguage(c.language);
        rw.ResetBuffer();
        int p = 0;
        EXPECT_EQ(rw.DataBufSet(record, p, 1), 0);
        EXPECT_EQ(rw.LastError(), CString(c.text));
    }
    // The language is chosen outside the writer object, so it is put back to 0; otherwise 1041
    // would stay selected for tests that run later in the process.
    KvSetResourceLanguage(0);
    FreeRecordList(record);
}

// Both file libraries: each text exists in both languages under the same
// number and is translated, or the user would see the other language's text
// or nothing.
TEST(RawfileTextsTest, BothLanguagesHoldTheSameNumbersWithTranslatedTexts)
{
    for (const wchar_t* module : {L"KVFILE", L"Rawfile"}) {
        SCOPED_TRACE(WideToUtf8(module));
        std::map<UINT, std::wstring> en;
        std::map<UINT, std::wstring> ja;
        std::wstring error;
        ASSERT_TRUE(KvParseStringTables(KvResourceScript(module, "en"), en, &error)) << WideToUtf8(error);
        ASSERT_TRUE(KvParseStringTables(KvResourceScript(module, "ja"), ja, &error)) << WideToUtf8(error);
        ASSERT_FALSE(en.empty());
        // Equal sizes make the one-way lookup below enough: map keys are unique, so when the
        // English numbers are found among as many Japanese ones, no Japanese number is left over.
        ASSERT_EQ(en.size(), ja.size());
        for (const auto& [id, text] : en) {
            const auto other = ja.find(id);
            ASSERT_NE(other, ja.end()) << id;
            EXPECT_FALSE(text.empty()) << id;
            EXPECT_NE(text, other->second) << id;
        }
    }
}
