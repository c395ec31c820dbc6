// A new drawing put together from pages of other drawings as a directions
// file lists them.

#include "files/DrawingAssembly.h"
#include "files/tests/FrameFixture.h"

#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

namespace {

// Tests that build a new drawing by copying pages of other drawings in the order a comma-separated
// directions file gives. Each test writes its source drawings into a scratch folder, and those
// that assemble create an empty target as well, because the test's page copy opens the target
// without creating it. The first test checks the parsing alone. The others run the assembly and
// look at its result, the log, the message boxes, the pages read back or the requests that reached
// a replaceable page copier, which can also be told to fail.
std::vector<KvTestPage> AsNamedPages(std::initializer_list<const wchar_t*> names)
{
    std::vector<KvTestPage> pages;
    for (const wchar_t* name : names)
        pages.push_back({KvPageRecord(name), {}});
    return pages;
}

// The header initialiser has to match the drawing type set on the raw file, so both are chosen in
// the same branch. A failed assertion leaves this helper only; the calling test goes on running.
void AsWriteEmptyDrawing(const CString& path, bool old = false)
{
    CDLL_Rawfile raw;
    ZbnHeaderED header;
    if (old) {
        raw.m_nDrawingType = kDrawingTypeZMN;
        CDLL_Rawfile::ZbnHeaderInit(&header);
    } else {
        raw.m_nDrawingType = kDrawingTypeV70;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
    }
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1);
}

// Copies a page as it is; records what it was asked.
struct AsCopierScope {
    std::vector<std::tuple<CString, int, int, BOOL>> calls;
    int failAt = 0;  // the target page whose copy fails (0: none)
    AsCopierScope()
    {
        // The installed function holds a pointer to this scope, so the scope has to stay alive
        // while drawings are assembled.
        SetDrawingPageCopier([this](const CString& source, int page, const CString& target, int n, BOOL down,
                                    CPageInfo& info) -> BOOL {
            // The request is recorded before the forced failure is looked at, so a refused copy
            // still appears in calls.
            calls.emplace_back(source, page, n, down);
            if (n == failAt)
                return FALSE;
            CFile in, out;
            if (!in.Open(source, CFile::modeRead | CFile::shareDenyNone) || !out.Open(target, CFile::modeReadWrite))
                return FALSE;
            CObList list;
            // Reader and writer share one list: the entities the read puts there are the ones the
            // write stores in the target.
            CDLL_Rawfile reader(&list);
            ZbnHeaderED h;
            UINT count = 0;
            BOOL ok = reader.OpenedZbnDataRead(in, &h, static_cast<short>(page), count, &info);
            CDLL_Rawfile writer(&list);
            // The write needs the target's own header, not the source's, which the read put into
            // h.
            CDLL_Rawfile header;
            ok = ok && header.ZumenHeaderRead(out);
            ok = ok && writer.OpenedZbnDataWrite(out, &header.m_ZbnHeader, static_cast<short>(n), &info, 0);
            // The list holds bare pointers, so the entities are deleted here whether or not the
            // copy succeeded.
            while (!list.IsEmpty())
                delete static_cast<CEntity*>(list.RemoveHead());
            return ok;
        });
    }
    // Passing null takes the test's function out again, so later tests run with the default page
    // copy.
    ~AsCopierScope() { SetDrawingPageCopier(nullptr); }
};

std::vector<CString> AsLogLines(const CStringList& log)
{
    std::vector<CString> lines;
    for (POSITION pos = log.GetHeadPosition(); pos != nullptr;)
        lines.push_back(log.GetNext(pos));
    return lines;
}

}  // namespace

TEST(DrawingAssembly, DirectionLinesSelectPagesOrAreLogged)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString a = folder.File("a.PDW");
    KvWriteTestDrawing(a, AsNamedPages({L"one", L"Two", L"two", L"x"}));
    const CString missing = folder.File("none.PDW");
    std::vector<CString> lines = {
        L"",
        a + L",,\"2-3,1\"",
        a + L",TWO",
        a + L",,5-2",
        a + L",,\"0-4,2999-3000\"",
        missing + L",one",
        a + L",nobody",
        a + L",,",
    };
    std::vector<KvPageSelection> selections;
    CStringList log;
    // The result counts selected pages, not lines: 3 from "2-3,1", 2 from the name TWO and 4 from
    // "5-2" make 9.
    EXPECT_EQ(ReadPageDirections(lines, selections, log), 9);
    ASSERT_EQ(selections.size(), 3u);
    EXPECT_EQ(selections[0].pages, (std::vector<int>{2, 3, 1}));
    // Names are compared without regard to case, and each page of that name is taken, so TWO finds
    // both "Two" and "two".
    EXPECT_EQ(selections[1].pages, (std::vector<int>{2, 3}));
    // A range written backwards is turned round, so 5-2 gives 2, 3, 4, 5. Page 5 is accepted
    // although the drawing has only four pages; parsing does not compare numbers with the page
    // count.
    EXPECT_EQ(selections[2].pages, (std::vector<int>{2, 3, 4, 5}));
    const std::vector<CString> expected = {
        L"Error Line.1 - Invalid lines !",
        L"Error Line.5 - Not identify the page",
        L"Error Line.6 - \"" + missing + L"\" not found !",
        L"Error Line.7 - Not identify the page",
        L"Error Line.8 - Not identify the page",
    };
    EXPECT_EQ(AsLogLines(log), expected);
}

TEST(DrawingAssembly, PagesAreCopiedInOrderAndCounted)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString a = folder.File("a.PDW");
    KvWriteTestDrawing(a, AsNamedPages({L"one", L"two", L"three"}));
    const CString target = folder.File("new.PDW");
    AsWriteEmptyDrawing(target);
    const CString directions = folder.File("d.csv");
    // The quotes keep "3,1" together as one field; without them the comma would split it.
    KvWriteBytes(directions, std::string(CStringA(a + L",,\"3,1\"\r\n")));
    AsCopierScope copier;
    CScriptedUser user;
    CStringList log;
    ASSERT_TRUE(AssembleDrawingFromDirections(target, directions, log));
    // Each log line gives the page number in the target, then the source file and its page: source
    // page 3 becomes target page 1.
    const std::vector<CString> expected = {L"OK 1 <-- " + a + L"-3", L"OK 2 <-- " + a + L"-1"};
    EXPECT_EQ(AsLogLines(log), expected);
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(target));
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 2);
    EXPECT_EQ(KvReadFilePage(target, 1, [](CEntity*) {}).m_strPageName, L"three");
    EXPECT_TRUE(user.MessageBoxes().empty());
    // New pages into a new-format file: no down-conversion.
    EXPECT_FALSE(std::get<3>(copier.calls[0]));
}

TEST(DrawingAssembly, ThePageCopyOfTheDrawingCopyServicesIsTheDefault)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString a = folder.File("a.PDW");
    KvWriteTestDrawing(a, AsNamedPages({L"one", L"two", L"three"}));
    const CString target = folder.File("new.PDW");
    AsWriteEmptyDrawing(target);
    const CString directions = folder.File("d.csv");
    KvWriteBytes(directions, std::string(CStringA(a + L",,\"3,1\"\r\n")));
    // No copier scope is set up here, so the page copy that is in force by default does the work.
    CScriptedUser user;
    CStringList log;
    ASSERT_TRUE(AssembleDrawingFromDirections(target, directions, log));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(target));
    EXPECT_EQ(raw.m_ZbnHeader.pageCount, 2);
    EXPECT_EQ(KvReadFilePage(target, 1, [](CEntity*) {}).m_strPageName, L"three");
    EXPECT_EQ(KvReadFilePage(target, 2, [](CEntity*) {}).m_strPageName, L"one");
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST(DrawingAssembly, NothingSelectedOrAFailedCopyMakesNoDrawing)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString a = folder.File("a.PDW");
    KvWriteTestDrawing(a, AsNamedPages({L"one", L"two"}));
    const CString target = folder.File("new.PDW");
    AsWriteEmptyDrawing(target);
    const CString directions = folder.File("d.csv");
    AsCopierScope copier;
    CScriptedUser user;
    {
        // The only line names an unknown page: the parser logs one error, and the empty selection
        // then gives one message.
        KvWriteBytes(directions, std::string(CStringA(a + L",nobody\r\n")));
        CStringList log;
        EXPECT_FALSE(AssembleDrawingFromDirections(target, directions, log));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"effective page specification"), -1);
        EXPECT_EQ(log.GetCount(), 1);
    }
    {
        user.ClearMessageBoxes();
        // Target page 2 is refused, so the run gets past its first page and the last log line
        // names the second.
        copier.failAt = 2;
        KvWriteBytes(directions, std::string(CStringA(a + L",,1-2\r\n")));
        CStringList log;
        EXPECT_FALSE(AssembleDrawingFromDirections(target, directions, log));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(AsLogLines(log).back(), L"NG 2 <-- " + a + L"-2");
    }
    {
        user.ClearMessageBoxes();
        CStringList log;
        // A directions file that cannot be found also gives FALSE and a single message.
        EXPECT_FALSE(AssembleDrawingFromDirections(target, folder.File("none.csv"), log));
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
}

TEST(DrawingAssembly, DownConversionOnlyFromNewIntoOld)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString fresh = folder.File("a.PDW");
    KvWriteTestDrawing(fresh, AsNamedPages({L"one"}));
    const CString old = folder.File("old.ZMN");
    AsWriteEmptyDrawing(old, true);
    const CString newTarget = folder.File("new.PDW");
    AsWriteEmptyDrawing(newTarget);
    EXPECT_TRUE(IsOldFormatDrawing(old));
    EXPECT_FALSE(IsOldFormatDrawing(fresh));
    struct Case {
        // The source is of the new format in both cases; only the target's format differs, and
        // with it the expected flag.
        CString source, target;
        BOOL down;
    } cases[] = {{fresh, old, TRUE}, {fresh, newTarget, FALSE}};
    for (const Case& c : cases) {
        AsCopierScope copier;
        // The copier refuses the first page before it opens a file, as only the flag it was handed
        // matters here. The assembly's result is therefore ignored.
        copier.failAt = 1;
        CScriptedUser user;
        const CString directions = folder.File("d.csv");
        KvWriteBytes(directions, std::string(CStringA(c.source + L",,1\r\n")));
        CStringList log;
        AssembleDrawingFromDirections(c.target, directions, log);
        ASSERT_EQ(copier.calls.size(), 1u);
        EXPECT_EQ(std::get<3>(copier.calls[0]), c.down);
    }
}
