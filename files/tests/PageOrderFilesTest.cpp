// The page order rewritten in the page table, and page records exported to
// and imported from comma-separated text.

#include "files/PageOrderFiles.h"
#include "files/tests/FrameFixture.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

#include <map>

namespace {

// Page n of the drawing gets the n-th name, and the pages hold no entities. A test can therefore
// tell by the name alone where a page went.
std::vector<KvTestPage> PoNamedPages(std::initializer_list<const wchar_t*> names)
{
    std::vector<KvTestPage> pages;
    for (const wchar_t* name : names)
        pages.push_back({KvPageRecord(name), {}});
    return pages;
}

// Reads the record back from the file, so a check covers what was really written. Pages count from
// 1 here, while the position arrays of the tests count from 0. The entity callback does nothing
// because only the record matters.
CPageInfo PoRecord(const CString& path, int page) { return KvReadFilePage(path, page, [](CEntity*) {}); }

// Reads the header first and writes the same object back, so that only the authenticated flag
// changes. An ASSERT_TRUE that fails here leaves this helper only; the calling test goes on.
void PoSetAuthenticated(const CString& path)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    raw.m_ZbnHeader.authenticated = 1;
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

// Puts a zero byte after each character, which is UTF-16 little endian for ASCII only: "1" becomes
// 31 00. No byte order mark is added; the caller puts FF FE in front.
std::string PoUtf16(const char* ascii)
{
    std::string out;
    for (const char* p = ascii; *p; ++p) {
        out += *p;
        out += '\0';
    }
    return out;
}

}  // namespace

TEST(PageOrderFiles, PositionsRearrangeThePages)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    KvWriteTestDrawing(path, PoNamedPages({L"one", L"two", L"three"}));
    CTestFrameHost host;
    CScriptedUser user;
    // The index is the old page and the value its new place, both from 0. So "one" goes to place
    // 2, "two" to 0 and "three" to 1, giving two, three, one. Read the other way round, the array
    // would give three, one, two, so the checks below tell the two readings apart.
    const WORD positions[] = {2, 0, 1};
    // The message carries two bare pointers and no count, so the array must have an entry for each
    // page of the drawing.
    ASSERT_EQ(CPageOrderFiles::OnApplyPageOrder(reinterpret_cast<WPARAM>(path.GetString()),
                                                reinterpret_cast<LPARAM>(positions)),
              1);
    EXPECT_EQ(PoRecord(path, 1).m_strPageName, L"two");
    EXPECT_EQ(PoRecord(path, 2).m_strPageName, L"three");
    EXPECT_EQ(PoRecord(path, 3).m_strPageName, L"one");
}

// The sign records go where their pages went, also when pages trade
// places; pages that stay are not touched, and a refused order moves none.
TEST(PageOrderFiles, SignRecordsFollowTheirPages)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    KvWriteTestDrawing(path, PoNamedPages({L"one", L"two", L"three", L"four"}));
    CTestFrameHost host;
    CScriptedUser user;
    const WORD positions[] = {1, 0, 3, 2};
    ASSERT_EQ(CPageOrderFiles::ApplyPageOrder(path, positions), 1);
    // The moves are replayed on this map in the order they were made. A swap done as 1 to 2 and
    // then 2 to 1 would leave both records on page 1, so it has to go through a third number. The
    // test does not fix which number that is; only the end state counts.
    std::map<int, int> pages = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};  // record of page -> its page now
    for (const auto& [file, from, to] : host.signMoves) {
        EXPECT_EQ(file, path);
        for (auto& [record, page] : pages)
            if (page == from)
                page = to;
    }
    EXPECT_EQ(pages, (std::map<int, int>{{1, 2}, {2, 1}, {3, 4}, {4, 3}}));

    host.signMoves.clear();
    // An order that changes nothing still answers 1, as success, but must not produce any move.
    const WORD same[] = {0, 1, 2, 3};
    ASSERT_EQ(CPageOrderFiles::ApplyPageOrder(path, same), 1);
    EXPECT_TRUE(host.signMoves.empty());
    // Place 0 is taken twice and place 3 by no page. The moves were empty before this call, so the
    // check after it shows that the refusal comes before any sign record is moved.
    const WORD twice[] = {0, 0, 1, 2};
    EXPECT_EQ(CPageOrderFiles::ApplyPageOrder(path, twice), 0);
    EXPECT_TRUE(host.signMoves.empty());
}

TEST(PageOrderFiles, AnythingButAPermutationIsRefusedUnwritten)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    KvWriteTestDrawing(path, PoNamedPages({L"one", L"two", L"three"}));
    // The whole file is compared later, so a changed header would be noticed as well as changed
    // pages.
    const std::string before = KvReadBytes(path);
    CTestFrameHost host;
    CScriptedUser user;
    // With three pages the valid places are 0 to 2. Here place 2 is left out and 0 used twice; the
    // next array has 3, one past the end.
    const WORD twice[] = {0, 0, 1};
    const WORD outside[] = {0, 1, 3};
    EXPECT_EQ(CPageOrderFiles::ApplyPageOrder(path, twice), 0);
    EXPECT_EQ(CPageOrderFiles::ApplyPageOrder(path, outside), 0);
    EXPECT_EQ(KvReadBytes(path), before);
    // The temporary vector lives until the end of the full expression, so its data pointer is
    // valid during the call.
    EXPECT_TRUE(CPageOrderFiles::IsPermutation(std::vector<WORD>{1, 2, 0}.data(), 3));
}

TEST(PageOrderFiles, AnAuthenticatedDrawingIsRearrangedOnlyAfterYes)
{
    // Each answer gets its own folder, drawing and user, so the Yes run starts from unchanged
    // pages and its box count from zero.
    for (int answer : {IDNO, IDYES}) {
        ResourceScope resources;
        KvScratchFolder folder;
        const CString path = folder.File("A.PDW");
        KvWriteTestDrawing(path, PoNamedPages({L"one", L"two"}));
        PoSetAuthenticated(path);
        CTestFrameHost host;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        const WORD positions[] = {1, 0};
        EXPECT_EQ(CPageOrderFiles::ApplyPageOrder(path, positions), answer == IDYES ? 1 : 0);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(PoRecord(path, 1).m_strPageName, answer == IDYES ? L"two" : L"one");
    }
}

TEST(PageOrderFiles, ExportWritesChosenFieldsQuoted)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    std::vector<KvTestPage> pages = PoNamedPages({L"say \"hi\"", L"b"});
    // Index 1 is the second comment, which is why its field bit is PAGEINFO_COMMENT_1 shifted left
    // by one.
    pages[0].info.m_strComment[1] = L"c2";
    KvWriteTestDrawing(path, std::move(pages));
    CTestFrameHost host;
    CScriptedUser user;
    const CString out = folder.File("out.csv");
    ASSERT_TRUE(CPageOrderFiles::ExportPageInfo(path, out, 0));
    EXPECT_EQ(KvReadBytes(out), "\xFF\xFE" + PoUtf16("1\r\n2\r\n"));
    // The page number stands unquoted and the chosen fields are quoted. A quote inside a field is
    // doubled, so say "hi" becomes "say ""hi""". An empty comment is still written as a pair of
    // quotes, which keeps the number of columns the same in each row.
    ASSERT_TRUE(CPageOrderFiles::ExportPageInfo(path, out, PAGEINFO_PAGE_NAME | (PAGEINFO_COMMENT_1 << 1)));
    EXPECT_EQ(KvReadBytes(out), "\xFF\xFE" + PoUtf16("1,\"say \"\"hi\"\"\",\"c2\"\r\n2,\"b\",\"\"\r\n"));
}

TEST(PageOrderFiles, ImportHandsFieldsToTheCheckedBoxesInOrder)
{
    struct Case {
        const char* what;
        UINT fields;
        const wchar_t* device;
        const wchar_t* name;
        const wchar_t* comment2;
    } cases[] = {
        {"device and comment 2", PAGEINFO_DEVICE | (PAGEINFO_COMMENT_1 << 1), L"D9", L"old", L"x"},
        {"with the page name on", PAGEINFO_DEVICE | PAGEINFO_PAGE_NAME | (PAGEINFO_COMMENT_1 << 1), L"D9", L"x",
         L"c"},
    };
    for (const Case& c : cases) {
        CPageInfo info;
        info.m_strDeviceCode = L"D1";
        info.m_strPageName = L"old";
        info.m_strComment[1] = L"c";
        // The first field of the row is the page number and is not assigned. The rest go to the
        // checked boxes in turn: D9 to the device, then x to comment 2 in the first case and to
        // the page name in the second. There the row has run out before comment 2, which keeps its
        // "c".
        EXPECT_TRUE(CPageOrderFiles::AssignPageInfoFields(info, {L"1", L"D9", L"x"}, c.fields)) << c.what;
        EXPECT_EQ(info.m_strDeviceCode, c.device) << c.what;
        EXPECT_EQ(info.m_strPageName, c.name) << c.what;
        EXPECT_EQ(info.m_strComment[1], c.comment2) << c.what;
    }
    CPageInfo same;
    same.m_strDeviceCode = L"ab";
    // A device code that differs only in case does not count as a change, so the answer is FALSE.
    EXPECT_FALSE(CPageOrderFiles::AssignPageInfoFields(same, {L"1", L"AB"}, PAGEINFO_DEVICE));
}

TEST(PageOrderFiles, ImportOfADeviceCodeDropsTheReferenceFile)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.PDW");
    const CString ref = folder.File("A.ref");
    KvWriteTestDrawing(path, PoNamedPages({L"one", L"two"}));
    KvWriteBytes(ref, "r");
    CTestFrameHost host;
    CScriptedUser user;
    // Comments only, and a page beyond the drawing: the side file stays.
    EXPECT_EQ(CPageOrderFiles::ImportPageInfo(path, {{L"2", L"note"}, {L"120", L"x"}}, PAGEINFO_COMMENT_1), 1);
    EXPECT_EQ(PoRecord(path, 2).m_strComment[0], L"note");
    EXPECT_TRUE(PathFileExists(ref));
    // The row now carries a device code, and that alone makes the difference to the call above:
    // A.ref, which shares the drawing's base name, is gone afterwards.
    EXPECT_EQ(CPageOrderFiles::ImportPageInfo(path, {{L"1", L"DV"}}, PAGEINFO_DEVICE), 1);
    EXPECT_EQ(PoRecord(path, 1).m_strDeviceCode, L"DV");
    EXPECT_FALSE(PathFileExists(ref));
    EXPECT_TRUE(user.MessageBoxes().empty());
}
