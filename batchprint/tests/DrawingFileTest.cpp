/*
 * Checks how a drawing file gets its kind number and how a page text turns into the list of pages
 * to run. The files are written into a scratch folder local to the test, so the kinds and pages
 * follow from bytes and flags set here. The page tests go through Build first, and the cursor then
 * hands out what Build stored.
 */
#include "batchprint/BatchDrawingFile.h"
#include "batchprint/tests/BatchTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Neither tag nor extension decides alone: #V71 gives 14 under .TM2 but 9 under .TMP, while #PDX
// gives 21 under both .PDG and .TMP.
TEST(BatchDrawingFile, KindComesFromTagAndExtension)
{
    KvScratchFolder folder;
    struct Case {
        const char* name;
        const char* bytes;
        int kind;
    } cases[] = {
        {"a.TM2", "#V70xxxx", 14}, {"a.pdw", "#V71", 14}, {"a.zmw", "#V70", 9}, {"a.TMP", "#V71", 9},
        {"b.ZMX", "#V70", 1},      {"b.ZMX", "#VX0", 20}, {"b.TMP", "#VX0", 20}, {"c.PDG", "#PDX", 21},
        {"c.TMP", "#PDX", 21},     {"c.PDN", "#PDN", 1},  {"d.XYZ", "#ZMN", 5},  {"d.PDN", "#V50", 5},
        {"e.TMP", "#V7", 1},  // three bytes
    };
    for (const Case& c : cases) {
        batch_test::WriteBytes(folder.Native(c.name), c.bytes);
        EXPECT_EQ(GetDrawingFileKind(folder.File(c.name)), c.kind) << c.name << " " << c.bytes;
    }
    // the header-image drawings keep their tag in UTF-16LE
    batch_test::WriteBytes(folder.Native("w.PDG"), std::string("#\0P\0D\0X\0", 8));
    EXPECT_EQ(GetDrawingFileKind(folder.File("w.PDG")), 21);
    // The literal is split because \0 followed directly by 7 would be read as one octal escape.
    // Its five bytes stop halfway through the third UTF-16 unit, so the tag is incomplete and the
    // kind is 1.
    batch_test::WriteBytes(folder.Native("w.ZMW"), std::string("#\0V\0" "7", 5));
    EXPECT_EQ(GetDrawingFileKind(folder.File("w.ZMW")), 1);
    EXPECT_EQ(GetDrawingFileKind(batch_test::MakeDrawing(folder, "real.TM2", {false})), 14);
    EXPECT_EQ(GetDrawingFileKind(folder.File("missing.TMP")), 1);

    // No files with these names are written here; the extension has to be enough.
    EXPECT_EQ(GetBatchFileKindOfExt(L"x.pdn"), 1);
    EXPECT_EQ(GetBatchFileKindOfExt(L"x.FTL"), 4);
    EXPECT_EQ(GetBatchFileKindOfExt(L"x.xls"), 8);
    EXPECT_EQ(GetBatchFileKindOfExt(L"x.PDW"), 22);
}

std::vector<WORD> Pages(const wchar_t* text, const CString& drawing, BOOL* result = nullptr)
{
    CBatchPageList list;
    const BOOL ok = list.Build(text, drawing);
    if (result)
        *result = ok;
    return list.Pages();
}

TEST(BatchPageList, PageTextGrammar)
{
    KvScratchFolder folder;
    const CString drawing = batch_test::MakeDrawing(folder, "a.TMP", {true, false, true, false});
    const int capacity = batch_test::PageCapacity(drawing);
    ASSERT_GT(capacity, 10);
    const std::wstring last = std::to_wstring(capacity - 1);
    const std::wstring over = std::to_wstring(capacity);

    // Order and duplicates are kept, a reversed range comes out ascending, and 2-4-7 runs on
    // through 4 without repeating it. Unusable items, page 0 and numbers from the capacity upwards
    // drop out without failing the rest.
    struct Case {
        std::wstring text;
        std::vector<WORD> pages;
    } cases[] = {
        {L"3,1-2,2", {3, 1, 2, 2}},
        {L"5-3", {3, 4, 5}},
        {L"2-4-7", {2, 3, 4, 5, 6, 7}},
        {L"x,0,,-,4", {4}},
        // pages beyond the ones written are kept: the run skips them later
        {L"8", {8}},
        {last, {static_cast<WORD>(capacity - 1)}},
        {over + L",1", {1}},
        {L"marking", {1, 3}},
        {L"not-marking", {2, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pages(c.text.c_str(), drawing), c.pages) << std::string(c.text.begin(), c.text.end());

    BOOL ok = TRUE;
    EXPECT_TRUE(Pages(L"", drawing, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Pages(L"1-3", folder.File("missing.TMP"), &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Pages(L"Marking", drawing, &ok).empty());  // words are exact

    // With no page marked, "marking" makes Build fail instead of succeeding with an empty list.
    const CString none = batch_test::MakeDrawing(folder, "b.TMP", {false});
    EXPECT_TRUE(Pages(L"marking", none, &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(BatchPageList, CursorWalksTheListOnce)
{
    KvScratchFolder folder;
    const CString drawing = batch_test::MakeDrawing(folder, "a.TMP", {false});
    CBatchPageList list;
    ASSERT_TRUE(list.Build(L"2,1", drawing));
    EXPECT_EQ(list.NextSelectedPage(), 2);
    EXPECT_EQ(list.NextSelectedPage(), 1);
    // 0 marks the end and keeps coming back.
    EXPECT_EQ(list.NextSelectedPage(), 0);
    EXPECT_EQ(list.NextSelectedPage(), 0);
    // Restarts the used-up cursor with page 1 alone.
    list.SetSinglePage();
    EXPECT_EQ(list.NextSelectedPage(), 1);
    EXPECT_EQ(list.NextSelectedPage(), 0);
}

} // namespace
