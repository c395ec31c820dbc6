/*
 * Checks the work on drawing files: kinds and tags, finding pages, conversion between the two
 * families, print stamps, page records, default settings and fonts. Most tests build real files
 * with MakeDrawing, run the function under test and read the result back with a new CDLL_Rawfile.
 * CScriptedUser collects the message boxes, so a test can tell a silent result from a reported
 * one. The conversion test also installs its own application shell to count and cancel progress
 * steps.
 */
#include "common/AppShell.h"
#include "common/DrawingConvert.h"
#include "common/DrawingDefaults.h"
#include "common/FileKind.h"
#include "common/PageSelection.h"
#include "common/ProgressSink.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "uitools/DoublePoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after it, created before and removed after, so files of the
// same name in two tests don't meet.
class DrawingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        m_root = fs::path(std::getenv("KORVANE_HOME")) /
                 (std::string("drw_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }
    CString File(const char* name) const { return KvProgramPath((m_root / name).string()); }

    // A drawing whose pages are given as circle counts (0: no page); the
    // new family unless pdn is false.
    CString MakeDrawing(const char* name, const std::vector<int>& pages, bool pdn = false)
    {
        const CString path = File(name);
        CDLL_Rawfile create;
        ZbnHeaderED header;
        if (pdn) {
            CDLL_Rawfile::ZbnHeaderInitPDN(&header);
            // The type has to be set before the file is created and must agree with the header set
            // up above it.
            create.m_nDrawingType = kDrawingTypePDN;
        } else {
            CDLL_Rawfile::ZbnHeaderInit(&header);
        }
        // The stamping test later checks that this name survives.
        ZbnSetText(header.drawingName, L"Line 1");
        EXPECT_EQ(create.ZbnDataCreate(path, &header), 1);
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
        for (size_t i = 0; i < pages.size(); ++i) {
            CObList list;
            for (int c = 0; c < pages[i]; ++c) {
                // CObList doesn't delete what it holds, so the circles made here are freed by the
                // loop at the end of each page.
                auto* circle = new CCircle;
                circle->m_ptCenter = CDoublePoint(10 * c, 10);
                circle->m_dRadius = circle->m_dRadius2 = 5;
                list.AddTail(circle);
            }
            CDLL_Rawfile writer(&list);
            CPageInfo info;
            // Page 2 gets MCC1 and the others mcc2, and only page 1 is marked. The tests for
            // device codes and for the marking selection rely on this.
            info.m_strDeviceCode = i == 1 ? L"MCC1" : L"mcc2";
            info.m_bMarking = i == 0 ? 1 : 0;
            // A count of 0 writes nothing. The slot still counts in the header's page count, but
            // the page doesn't exist.
            if (pages[i] > 0) {
                EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i + 1), &info, 0), 1);
            }
            while (!list.IsEmpty())
                delete static_cast<CEntity*>(list.RemoveHead());
        }
        // The header's page count follows the pages written.
        CDLL_Rawfile headerWriter;
        // The header is read back first, so that writing it changes the page count and keeps what
        // the page writes have put there.
        headerWriter.ZumenHeaderRead(file);
        headerWriter.m_ZbnHeader.pageCount = static_cast<std::int16_t>(pages.size());
        headerWriter.ZumenHeaderWrite(file);
        file.Close();
        return path;
    }

    fs::path m_root;
};

TEST(FileKind, ExtensionsNameTheDocumentKind)
{
    // The case of the letters doesn't matter. No extension, a lone dot and an unknown extension
    // all give -1, while 0 is a valid kind.
    const struct {
        const wchar_t* path;
        int kind;
    } cases[] = {{L"C:\\a\\X.zmn", 1}, {L"X.ssw", 5}, {L"X.MPW", -1}, {L"X", -1}, {L"X.", -1},
                 {L"X.EDP", 0},        {L"x.Ftl", 3}, {L"x.stw", 4},  {L"x.clp", 1}, {L"x.pdg", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDocKindOfExt(c.path), c.kind) << CStringA(c.path).GetString();
    // The symbol extension follows the drawing's family, and a name without an extension falls
    // back to SMB.
    EXPECT_STREQ(SymbolExtForDrawingExt(L"a.pdn"), L"STL");
    EXPECT_STREQ(SymbolExtForDrawingExt(L"a.zmn"), L"SMB");
    EXPECT_STREQ(SymbolExtForDrawingExt(L"a"), L"SMB");
    EXPECT_STREQ(SymbolExtForDrawingExt(L"a.ZMX"), L"SMW");
    EXPECT_STREQ(SymbolExtForDrawingExt(L"a.pdw"), L"STW");
}

TEST_F(DrawingFixture, TagsAreCheckedForTheOldFamilyOnly)
{
    // The tag is the first four bytes, and a file shorter than that fails. A .zmn file may also
    // begin with #CLP. PDN and STL files give 0 even when the tag matches their extension.
    const struct {
        const char* name;
        const char* bytes;
        int valid;
    } cases[] = {{"a.ZMN", "#CLPxxxx", 1}, {"b.zmn", "#ZMN", 1}, {"c.ZMN", "#FMT", 0}, {"d.FMT", "#FMTx", 1},
                 {"e.SMB", "#SMB", 1},     {"f.PDN", "#PDN", 0}, {"g.ZMN", "#ZM", 0},  {"h.STL", "#STL", 0}};
    for (const auto& c : cases) {
        std::ofstream(m_root / c.name, std::ios::binary) << c.bytes;
        EXPECT_EQ(IsFileTagValid(File(c.name)), c.valid) << c.name;
    }
    char tag[4];
    EXPECT_EQ(ReadFileTag(File("none.ZMN"), tag), 0);
}

TEST_F(DrawingFixture, TheFirstExistingPageSkipsDeletedOnes)
{
    CScriptedUser user;
    EXPECT_EQ(FindFirstExistingPage(MakeDrawing("a.zmn", {0, 0, 3})), 3);
    // A drawing without pages gives -1 silently, while a file that can't be opened gives -1 with
    // one message. The result alone doesn't tell them apart.
    EXPECT_EQ(FindFirstExistingPage(MakeDrawing("b.zmn", {})), -1);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(FindFirstExistingPage(File("missing.zmn")), -1);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    CDLL_Rawfile header;
    ASSERT_EQ(header.ZumenHeaderRead(File("a.zmn")), 1);
    EXPECT_EQ(GetFileMaxPageCount(File("a.zmn")), header.m_ZbnHeader.pageCapacity - 1);
}

// Records the progress calls and cancels at a given step.
class RecordingProgress : public IProgressSink {
public:
    // The count lives outside the sink, because the sink belongs to the conversion while the test
    // reads the count afterwards.
    explicit RecordingProgress(int cancelAt, int* steps) : m_cancelAt(cancelAt), m_steps(steps) {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    int StepIt() override { return (*m_steps)++; }
    // Compares for equality, so a cancelAt of -1 never cancels, and 1 cancels at the first check
    // after one StepIt.
    BOOL CheckCancelButton() override { return *m_steps == m_cancelAt; }
    int m_cancelAt;
    int* m_steps;
};

class ProgressShell : public CAppShell {
public:
    // The caller owns the sink, but its pointer leads into this shell, so the shell must live
    // longer than the sink.
    std::unique_ptr<IProgressSink> CreateProgress() override
    {
        return std::make_unique<RecordingProgress>(m_cancelAt, &m_steps);
    }
    int m_cancelAt = -1;
    int m_steps = 0;
};

TEST_F(DrawingFixture, ConversionCopiesEveryReadablePage)
{
    CScriptedUser user;
    ProgressShell shell;
    KvSetAppShell(&shell);
    const CString source = MakeDrawing("src.zmn", {2, 0, 4});
    const CString target = File("dst.pdn");
    ASSERT_EQ(ConvertDrawingFile(source, target, 1), 1);
    // The empty second slot is stepped over like a page: three slots give three steps.
    EXPECT_EQ(shell.m_steps, 3);
    EXPECT_TRUE(user.MessageBoxes().empty());  // an empty slot is no loss

    CFile file;
    ASSERT_TRUE(file.Open(target, CFile::modeRead));
    CObList list;
    CDLL_Rawfile reader(&list);
    ASSERT_EQ(reader.ZumenHeaderRead(file), 1);
    EXPECT_EQ(reader.m_nDrawingType, kDrawingTypePDN);
    // Page 2 stays empty in the target, so page 3 keeps its number instead of moving up.
    EXPECT_EQ(reader.IsPageExist(file, 2), 0);
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 3, count, &info, 0), 1);
    // The four circles of source page 3 arrive under the same number. The reader puts new entities
    // into the list, and the test has to delete them.
    EXPECT_EQ(list.GetCount(), 4);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    file.Close();

    // A cancel on the first step leaves no target behind.
    shell.m_steps = 0;
    // The count is back at 0, so the first step makes it 1 and the next check cancels.
    shell.m_cancelAt = 1;
    // 0 means cancelled and -1, as below, means failed; in both cases the target file must be
    // gone.
    EXPECT_EQ(ConvertDrawingFile(source, File("cancelled.pdn"), 1), 0);
    EXPECT_FALSE(fs::exists(m_root / "cancelled.pdn"));

    // A source that cannot be read fails with the loading message.
    std::ofstream(m_root / "junk.zmn", std::ios::binary) << std::string(4000, 'x');
    EXPECT_EQ(ConvertDrawingFile(File("junk.zmn"), File("junk.pdn"), 1), -1);
    EXPECT_FALSE(fs::exists(m_root / "junk.pdn"));
    // The shell is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    KvSetAppShell(nullptr);
}

TEST_F(DrawingFixture, TaggedCopiesAndVersions)
{
    CScriptedUser user;
    const CString source = MakeDrawing("s.zmn", {1});
    // The copy's tag follows the extension of the target, so t.pdx begins with #PDX although the
    // source is a .zmn file.
    ASSERT_EQ(CopyDrawingFileWithTag(source, File("t.pdx"), TRUE), 1);
    char tag[4];
    ASSERT_EQ(ReadFileTag(File("t.pdx"), tag), 1);
    EXPECT_EQ(std::string(tag, 4), "#PDX");
    // The source is missing, so the call returns 0 and must not leave an empty target.
    EXPECT_EQ(CopyDrawingFileWithTag(File("none.zmn"), File("u.vx0"), FALSE), 0);
    EXPECT_FALSE(fs::exists(m_root / "u.vx0"));

    ZbnHeaderED header{};
    // The highest accepted version depends on the tag: #V71 takes 3.0 but not 3.1, and #V70 takes
    // 1.2 but neither 1.3 nor 2.0, although #C71 takes 2.9.
    const struct {
        const wchar_t* tag;
        int major, minor, supported;
    } versions[] = {{L"#V71", 3, 0, 1}, {L"#V71", 3, 1, 0}, {L"#V70", 1, 2, 1}, {L"#V70", 1, 3, 0},
                    {L"#V70", 2, 0, 0}, {L"#C71", 2, 9, 1}};
    for (const auto& v : versions) {
        ZbnSetText(header.tag, v.tag);
        header.majorVersion = static_cast<BYTE>(v.major);
        header.minorVersion = static_cast<BYTE>(v.minor);
        EXPECT_EQ(IsFileVersionSupported(header, FALSE), v.supported);
    }
    // Counting the boxes first makes the check independent of messages from the calls above.
    const size_t shownBefore = user.MessageBoxes().size();
    header.majorVersion = 2;
    header.minorVersion = 9;
    ZbnSetText(header.tag, L"#V70");
    IsFileVersionSupported(header, TRUE);
    ASSERT_EQ(user.MessageBoxes().size(), shownBefore + 1);
    const CString shown = user.MessageBoxes().back().text;
    // The message must name the refused version; the brackets may be plain or full-width,
    // depending on the language of the text.
    EXPECT_TRUE(shown.Find(L"(2.9)") >= 0 || shown.Find(L"（2.9）") >= 0) << CStringA(shown).GetString();

    // For #ZMN and #V71 the sealed flag moves the image up by one, 22 to 23 and 51 to 52. An
    // unknown tag gets 2, the same as an unsealed #V70, and the flag doesn't change that.
    const struct {
        const wchar_t* tag;
        BYTE sealed;
        int image;
    } images[] = {{L"#ZMN", 0, 22}, {L"#ZMN", 1, 23}, {L"#V50", 1, 21}, {L"#V70", 0, 2},
                  {L"#V71", 1, 52}, {L"#V71", 0, 51}, {L"#XYZ", 1, 2}};
    for (const auto& i : images) {
        ZbnSetText(header.tag, i.tag);
        header.authenticated = i.sealed;
        EXPECT_EQ(GetDrawingTreeImage(header), i.image);
    }
}

TEST_F(DrawingFixture, PageSelections)
{
    CPageSet pages;
    // The result is a code and not a page count: 1 for success, 0 for empty text, 2 for a repeated
    // page and 3 for a range that runs backwards.
    EXPECT_EQ(ParsePageRangeList(L"3-1", pages), 3);
    // The set is emptied between the calls so that each result comes from its own text.
    pages.RemoveAll();
    // 0-2 begins below the first page and is left out as a whole: 5 comes first, not 1. The call
    // still returns 1.
    EXPECT_EQ(ParsePageRangeList(L"0-2,2999-3000,5", pages), 1);
    EXPECT_EQ(pages[0], 5);
    pages.RemoveAll();
    EXPECT_EQ(ParsePageRangeList(L"1,1", pages), 2);
    pages.RemoveAll();
    EXPECT_EQ(ParsePageRangeList(L"", pages), 0);
    // The written pages a stopped run names, in their order.
    EXPECT_EQ(PageNumberList({}), CString());
    EXPECT_EQ(PageNumberList({7}), CString(L"7"));
    EXPECT_EQ(PageNumberList({1, 12, 3}), CString(L"1, 12, 3"));

    const CString path = MakeDrawing("p.zmn", {1, 1, 1});
    pages.RemoveAll();
    // Here the result is the number of pages found. The comparison ignores case, so MCC2 finds
    // mcc2 on pages 1 and 3 and passes over MCC1 on page 2.
    EXPECT_EQ(CollectPagesByDeviceCode(path, L"MCC2", pages), 2);
    EXPECT_EQ(pages[0], 1);
    EXPECT_EQ(pages[1], 3);
}

TEST_F(DrawingFixture, StampingKeepsTheFileTime)
{
    // The newer family is used because the page block of the other one has no room for a print
    // date.
    const CString path = MakeDrawing("s.pdn", {1, 1, 1}, true);
    // Two hours back is far enough that a time left at the moment of writing can't pass for the
    // old one.
    const auto before = fs::last_write_time(m_root / "s.pdn") - std::chrono::hours(2);
    fs::last_write_time(m_root / "s.pdn", before);

    // Only the records are written: each page keeps its chain.
    auto chains = [&] {
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeRead));
        CDLL_Rawfile reader;
        std::vector<long> starts;
        for (short page = 1; page <= 3; ++page)
            starts.push_back(reader.GetStartFat(file, page));
        return starts;
    };
    const std::vector<long> chainsBefore = chains();

    CScriptedUser quiet;
    // The backward item 3-1 doesn't stop the stamping of page 2, and the call still reports
    // success.
    ASSERT_NE(StampPrintDate(path, L"3-1,2", L"COVER-A"), 0);
    EXPECT_EQ(chains(), chainsBefore);
    // The file time is kept to the second, as the status it is set back from holds it.
    const auto after = fs::last_write_time(m_root / "s.pdn");
    EXPECT_LT(std::chrono::abs(after - before), std::chrono::seconds(1));

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CDLL_Rawfile reader;
    ASSERT_EQ(reader.ZumenHeaderRead(file), 1);
    // The print's cover format is recorded; the drawing keeps its name.
    EXPECT_STREQ(ZbnText(reader.m_ZbnHeader.coverFormat), L"COVER-A");
    EXPECT_STREQ(ZbnText(reader.m_ZbnHeader.drawingName), L"Line 1");
    const std::int64_t stamped[] = {0, 1, 0};  // the reversed item selects nothing here
    for (int page = 1; page <= 3; ++page) {
        CPageInfo info;
        ASSERT_EQ(reader.GetPageInfo(file, static_cast<short>(page), info), 1);
        // Only zero or not zero is compared, since the date itself comes from the clock.
        EXPECT_EQ(info.m_tmPrint != 0, stamped[page - 1] != 0) << page;
    }
    file.Close();

    // The cover format is the drawing's already: the file keeps its length.
    const auto length = fs::file_size(m_root / "s.pdn");
    // The word marking takes the place of a page list and selects the marked pages; MakeDrawing
    // marked page 1 only.
    ASSERT_NE(StampPrintDate(path, L"marking", L"COVER-A"), 0);
    EXPECT_EQ(fs::file_size(m_root / "s.pdn"), length);
    EXPECT_EQ(chains(), chainsBefore);
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CPageInfo first;
    reader.GetPageInfo(file, 1, first);
    EXPECT_NE(first.m_tmPrint, 0);
    file.Close();
    // A missing file gives 0, so any other result means that the file was handled.
    EXPECT_EQ(StampPrintDate(File("none.zmn"), L"1", L""), 0);
}

// A page record written alone: a new print date takes the old one's place
// in both families (the page keeps its chain, the file its length); a new
// name, whose coding is longer, leaves the page's figures as they were.
TEST_F(DrawingFixture, PageRecordsAreWrittenAlone)
{
    for (const bool pdn : {false, true}) {
        SCOPED_TRACE(pdn ? "#PDN" : "#ZMN");
        const char* name = pdn ? "r.pdn" : "r.zmn";
        const CString path = MakeDrawing(name, {3, 1}, pdn);
        const auto length = fs::file_size(m_root / name);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        const long chain = raw.GetStartFat(file, 1);
        CPageInfo info;
        ASSERT_EQ(raw.GetPageInfo(file, 1, info), 1);
        // A fixed date allows an exact comparison when the record is read back.
        info.m_tmPrint = 1700000000;
        ASSERT_EQ(raw.WritePageInfo(file, 1, info), 1) << raw.GetLastErrorString().GetString();
        EXPECT_EQ(raw.GetStartFat(file, 1), chain);
        EXPECT_EQ(fs::file_size(m_root / name), length);
        // After the longer name only the contents are checked, not the length or the chain,
        // because the record may then need more room.
        info.m_strPageName = L"Renamed";
        ASSERT_EQ(raw.WritePageInfo(file, 1, info), 1) << raw.GetLastErrorString().GetString();
        CObList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo back;
        // The header argument may be null when the caller wants only the page.
        ASSERT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, &back), 1) << reader.GetLastErrorString().GetString();
        EXPECT_EQ(back.m_strPageName, L"Renamed");
        // The first family's page block holds no print date.
        EXPECT_EQ(back.m_tmPrint, pdn ? 1700000000 : 0);
        // The three circles must still be readable after both writes of the record, which shows
        // that the page's chain is whole.
        EXPECT_EQ(list.GetCount(), 3);
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
}

TEST_F(DrawingFixture, DefaultSettingsRoundTripTheCarriedFields)
{
    ZbnHeaderED header{};
    CDLL_Rawfile::ZbnHeaderInit(&header);
    // The values set here differ from one another, so a field read back from the wrong place would
    // show.
    header.dateForm = 7;
    header.zeroSuppressZP = 3;
    ZbnSetText(header.formFrom, L"%p-%r");
    ZbnSetText(header.addressFontFace, L"MS Gothic");
    header.proportionalAlign = 1;
    // formDE is not among the carried fields. The written drawing says kept and the reading one
    // says own, and own must survive the read.
    ZbnSetText(header.formDE, L"kept");
    ASSERT_EQ(WriteDrawingDefaults(header), 1);

    ZbnHeaderED seeded{};
    CDLL_Rawfile::ZbnHeaderInit(&seeded);
    ZbnSetText(seeded.formDE, L"own");
    // The read lays the stored fields over a header that is already set up, so the caller has to
    // initialize it first.
    ASSERT_EQ(ReadDrawingDefaults(seeded), 1);
    EXPECT_EQ(seeded.dateForm, 7);
    EXPECT_EQ(seeded.zeroSuppressZP, 3);
    EXPECT_STREQ(ZbnText(seeded.formFrom), L"%p-%r");
    EXPECT_STREQ(ZbnText(seeded.addressFontFace), L"MS Gothic");
    EXPECT_EQ(seeded.proportionalAlign, 1);
    EXPECT_STREQ(ZbnText(seeded.formDE), L"own");

    ZbnHeaderED other = seeded;
    // 0 means equal, and a change in a single field is enough for another result.
    EXPECT_EQ(CompareDrawingHeaders(seeded, other), 0);
    other.dsOption = 1;
    EXPECT_NE(CompareDrawingHeaders(seeded, other), 0);

    // A cut file is not taken: the header stays as it was, and the file was
    // still there to be opened; without a file there is nothing to open.
    const fs::path file = fs::path(std::getenv("KORVANE_HOME")) / "default.zhw";
    fs::resize_file(file, 16383);
    ZbnHeaderED untouched = other;
    // A result of 1 says only that the file could be opened, not that settings were taken from it.
    EXPECT_EQ(ReadDrawingDefaults(untouched), 1);
    EXPECT_EQ(CompareDrawingHeaders(untouched, other), 0);
    fs::remove(file);
    EXPECT_EQ(ReadDrawingDefaults(untouched), 0);
    EXPECT_EQ(CompareDrawingHeaders(untouched, other), 0);
}

TEST(DrawingConvertFonts, TextsTakeTheFontUnlessTheyKeepTheirOwn)
{
    CObList list;
    auto* own = new CText;
    // This flag marks a text that keeps its own font; plain and circle leave it as constructed.
    own->m_bOwnFont = 1;
    own->m_FontName = L"Own";
    auto* plain = new CText;
    auto* circle = new CCircumStr;
    list.AddTail(own);
    list.AddTail(plain);
    list.AddTail(circle);
    // With TRUE the texts that have their own font are passed over. Text set along a circle is
    // treated like plain text.
    SetTextFontOfEntities(list, L"MS Mincho", 128, TRUE);
    EXPECT_STREQ(own->m_FontName.GetString(), L"Own");
    EXPECT_STREQ(plain->m_FontName.GetString(), L"MS Mincho");
    EXPECT_STREQ(circle->m_FontName.GetString(), L"MS Mincho");
    // With FALSE the flag is ignored, and the character set is replaced together with the font
    // name.
    SetTextFontOfEntities(list, L"Other", 1, FALSE);
    EXPECT_STREQ(own->m_FontName.GetString(), L"Other");
    EXPECT_EQ(own->m_nCharSet, 1);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

}  // namespace
