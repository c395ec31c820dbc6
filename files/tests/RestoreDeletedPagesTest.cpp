// Deleted pages found in a working copy and the chosen ones put back as the
// drawing's last pages.

#include "files/RestoreDeletedPages.h"
#include "files/tests/FrameFixture.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// Checks that pages dropped from a drawing's page table can be found again and the chosen ones
// appended. A test writes a drawing whose pages are named by number, blanks the table entries from
// some page on, then calls RestoreDeletedPages with a scripted picker that makes the choice. The
// outcome is read back from disk as header page count, page names and safety copy, and from the
// message boxes that CScriptedUser recorded.
std::vector<KvTestPage> RdNamedPages(int n)
{
    std::vector<KvTestPage> pages;
    for (int i = 1; i <= n; ++i) {
        CString name;
        name.Format(L"P%d", i);
        pages.push_back({KvPageRecord(name), {}});
    }
    return pages;
}

// Table entries are three bytes long and page n sits at offset 3 * n, so one entry lies ahead of
// page 1. With six pages and from = 3, entries 3 to 6 become FF FF FF and the count drops to 2.
// The page contents are not touched, which leaves the restore something to find.
void RdForgetPagesFrom(const CString& path, int from)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    for (int n = from; n <= raw.m_ZbnHeader.pageCount; ++n) {
        const BYTE gone[3] = {0xFF, 0xFF, 0xFF};
        file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL * n, CFile::begin);
        file.Write(gone, 3);
    }
    // Lowered after the loop, because the loop needs the old count to reach the last entry.
    raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(from - 1);
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

int RdPageCount(const CString& path)
{
    CDLL_Rawfile raw;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader.pageCount;
}

CString RdPageName(const CString& path, int page)
{
    return KvReadFilePage(path, page, [](CEntity*) {}).m_strPageName;
}

// Chooses the listed rows (0-based) of the found pages.
CRestoreDeletedPages::Picker RdChoose(std::vector<int> rows, std::pair<int, int>* shown = nullptr)
{
    // The rows are captured by copy, so a temporary list is fine; shown is captured as a pointer,
    // so the pair must outlive the call to the picker.
    return [rows, shown](const CString& working, int first, int last, CWordArray& chosen) {
        EXPECT_TRUE(PathFileExists(working));
        if (shown != nullptr)
            *shown = {first, last};
        // Rows count from the first found page: with first = 3, row 1 chooses page 4.
        for (int row : rows)
            chosen.Add(static_cast<WORD>(first + row));
        return TRUE;
    };
}

}  // namespace

TEST(RestoreDeletedPages, SafetyCopyNames)
{
    // The last letter of the extension gives way to an underscore and the other letters keep their
    // case.
    EXPECT_EQ(CRestoreDeletedPages::SafetyCopyPath(L"C:\\w\\Plant.zmw"), L"C:\\w\\Plant.ZM_");
    EXPECT_EQ(CRestoreDeletedPages::SafetyCopyPath(L"C:\\w\\Plant.PDW"), L"C:\\w\\Plant.PD_");
}

TEST(RestoreDeletedPages, ChosenPagesFollowTheLastPageInListOrder)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    KvWriteTestDrawing(path, RdNamedPages(6));
    RdForgetPagesFrom(path, 3);
    CTestFrameHost host;
    CScriptedUser user;
    std::pair<int, int> shown;
    // Pages 3 to 6 are found, so rows 1 and 2 mean the old pages 4 and 5. They land behind the two
    // remaining pages, as pages 3 and 4.
    ASSERT_EQ(CRestoreDeletedPages::RestoreDeletedPages(path, RdChoose({1, 2}, &shown)), 2);
    EXPECT_EQ(shown, std::make_pair(3, 6));
    EXPECT_EQ(RdPageCount(path), 4);
    EXPECT_EQ(RdPageName(path, 3), L"P4");
    EXPECT_EQ(RdPageName(path, 4), L"P5");
    // The drawing as it was before stays beside it.
    EXPECT_EQ(RdPageCount(folder.File("R.PD_")), 2);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"2"), -1);
}

TEST(RestoreDeletedPages, AnOpenDrawingTakesThePagesAndKeepsItsFile)
{
    KvOpenDrawing open(RdNamedPages(4));
    // Done before the document is opened, so that it loads a header with three pages and the
    // restore has to bring its count in memory up to 4.
    RdForgetPagesFrom(open.path, 4);
    ASSERT_TRUE(open.Open());
    CTestFrameHost host;
    host.docs = {&open.doc};
    CScriptedUser user;
    ASSERT_EQ(CRestoreDeletedPages::RestoreDeletedPages(open.path, RdChoose({0})), 1);
    EXPECT_TRUE(open.doc.m_File.IsOpen());
    EXPECT_EQ(open.doc.m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(RdPageName(open.path, 4), L"P4");
}

TEST(RestoreDeletedPages, NothingChosenNothingFoundOrCancelled)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    KvWriteTestDrawing(path, RdNamedPages(3));
    CTestFrameHost host;
    CScriptedUser user;
    // Nothing lost: the message says so and no copy is left.
    EXPECT_EQ(CRestoreDeletedPages::RestoreDeletedPages(path, RdChoose({0})), -1);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"You can be found back"), -1);
    EXPECT_FALSE(PathFileExists(folder.File("R.PD_")));

    RdForgetPagesFrom(path, 3);
    const std::string before = KvReadBytes(path);
    user.ClearMessageBoxes();
    // A picker that returns FALSE cancels: the result is -1 and the drawing is unchanged byte for
    // byte, but by then the safety copy has been made and it stays.
    EXPECT_EQ(CRestoreDeletedPages::RestoreDeletedPages(
                  path, [](const CString&, int, int, CWordArray&) { return FALSE; }),
              -1);
    EXPECT_EQ(KvReadBytes(path), before);
    EXPECT_TRUE(PathFileExists(folder.File("R.PD_")));
    EXPECT_TRUE(user.MessageBoxes().empty());

    // Accepting with no rows is not a cancel: the result is 0 and a message reports that number.
    EXPECT_EQ(CRestoreDeletedPages::RestoreDeletedPages(path, RdChoose({})), 0);
    EXPECT_EQ(RdPageCount(path), 2);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"0"), -1);
}

// A choice longer than the page table holds writes nothing and says so.
TEST(RestoreDeletedPages, MoreChosenPagesThanTheTableHoldsAreRefused)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("R.PDW");
    KvWriteTestDrawing(path, RdNamedPages(4));
    RdForgetPagesFrom(path, 3);
    const std::string before = KvReadBytes(path);
    CTestFrameHost host;
    CScriptedUser user;
    // Row 0 is repeated 3000 times, so the length of the choice is what is refused, not the number
    // of different pages.
    EXPECT_EQ(CRestoreDeletedPages::RestoreDeletedPages(path, RdChoose(std::vector<int>(3000, 0))), -1);
    EXPECT_EQ(KvReadBytes(path), before);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"maximum number of pages"), -1);
}
