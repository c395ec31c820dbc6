// A whole job through the started program: copies, collation, the page-type
// filter, cover sheets and the paper of each page, read back from the PDF
// the pseudo-printer writes.
#include "batchprint/tests/BatchTestSupport.h"

#include "batchprint/SymbolReadLog.h"
#include "fileformats/kvfile/Reference.h"
#include "outside/entcore/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace {

struct JobFixture : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    // Pages "P1".."P3" named Alpha, Beta, Gamma; page 2 of kind 1, page 3
    // on landscape A4.
    void SetUp() override
    {
        if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdftotext or pdfinfo to read the job";
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false, false, false});
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        const wchar_t* names[] = {L"Alpha", L"Beta", L"Gamma"};
        for (int page = 1; page <= 3; ++page) {
            CObList list;
            auto* t = new CText;
            CString text;
            text.Format(L"P%d", page);
            t->SetText(text);
            t->m_ptOrigin = CDoublePoint(500, 1000);
            t->m_dHeight = 150;
            list.AddTail(t);
            CPageInfo info;
            info.paperKind = page == 3 ? 1 : 0;
            // The page type the mask filters is the page's kind.
            info.pageKind = page == 2 ? 1 : 0;
            info.m_strPageName = names[page - 1];
            CObList none;
            CDLL_Rawfile reader(&none);
            UINT count = 0;
            ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 0, count, nullptr), 1);
            CDLL_Rawfile writer(&list);
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 0), 1);
            while (!list.IsEmpty())
                delete static_cast<CObject*>(list.RemoveHead());
        }
        // A cover format of two index rows (page names).
        CObList format;
        for (double y : {2500.0, 2300.0}) {
            auto* t = new CText;
            t->SetText(L"*IXN");
            t->m_ptOrigin = CDoublePoint(300, y);
            t->m_dHeight = 100;
            format.AddTail(t);
        }
        CDLL_Rawfile writer(&format);
        SymHeader fh{};
        fh.formatByte = 3;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("CVR.FMW"), &fh, nullptr, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }

    // Runs the job; tokens 17 (page-type mask) and 18 (cover sheets).
    int Run(const std::string& ini, const std::string& mask, const std::string& covers) const
    {
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), ini);
        const std::vector<std::string> args = {temp.path, temp.path, temp.Native("base-1.TMP"), "1-3", "1.0", "0",
                                               "0", "0", "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0", mask,
                                               covers};
        return RunTokens(args);
    }

    // KVPTR started with these tokens; its exit code.
    int RunTokens(const std::vector<std::string>& args) const
    {
        return batch_test::RunKvptr(home.path, args);
    }

    // Each PDF page's words without blanks, in page order.
    std::vector<std::string> Pages(const std::string& pdf) const
    {
        return batch_test::PdfPageWords(pdf, temp.Native("job.txt"));
    }

    // Whether PDF page n (from 1) is wider than high.
    bool Landscape(const std::string& pdf, int n) const
    {
        const std::string info = temp.Native("info.txt");
        const std::string nStr = std::to_string(n);
        EXPECT_EQ(std::system(("pdfinfo -f " + nStr + " -l " + nStr + " '" + pdf + "' > '" + info + "'").c_str()),
                  0);
        std::istringstream in(batch_test::ReadBytes(info));
        for (std::string line; std::getline(in, line);) {
            double w = 0, h = 0;
            const auto at = line.find("size:");
            if (line.rfind("Page", 0) == 0 && at != std::string::npos &&
                std::sscanf(line.c_str() + at + 5, "%lf x %lf", &w, &h) == 2)
                return w > h;
        }
        ADD_FAILURE() << "no size of page " << n;
        return false;
    }
};

std::string Joined(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& p : pages)
        all += (all.empty() ? "" : " | ") + p;
    return all;
}

} // namespace

TEST_F(JobFixture, CollatedCopiesRepeatTheCoverSheetsAndThePagesInOrder)
{
    ASSERT_EQ(Run("[FILE]\r\nNAME=Collated.pdn\r\n[DEVMODE]\r\nCOPIES=2\r\nCOLLATE=1\r\n[COVER]\r\nFORMAT=CVR\r\n", "-1",
                  "1"),
              0);
    const std::string pdf = home.Native("PDF/Collated.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Three page names on two-row covers make two cover sheets per pass.
    EXPECT_EQ(Joined(Pages(pdf)), "AlphaBeta | Gamma | P1 | P2 | P3 | AlphaBeta | Gamma | P1 | P2 | P3");
    EXPECT_FALSE(Landscape(pdf, 3));
    EXPECT_TRUE(Landscape(pdf, 5));
}

// A cover of its own title block and a contents format of two index rows:
// the cover first, its keywords with the drawing's values, then the contents
// sheets the page names need, then the pages.
TEST_F(JobFixture, ACoverAndItsContentsSheetsComeFirstWithTheirTitleBlocksFilled)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
        ZbnSetText(raw.m_ZbnHeader.drawingName, L"PlantOne");
        ZbnSetText(raw.m_ZbnHeader.designer, L"Sato");
        ASSERT_EQ(raw.ZumenHeaderWrite(file), 1);
    }
    CObList format;
    double y = 2500;
    for (const wchar_t* keyword : {L"*DN", L"*DDS", L"P*PG/*TP", L"*CD"}) {
        auto* t = new CText;
        t->SetText(keyword);
        t->m_ptOrigin = CDoublePoint(300, y);
        t->m_dHeight = 100;
        format.AddTail(t);
        y -= 300;
    }
    CDLL_Rawfile writer(&format);
    SymHeader fh{};
    fh.formatByte = 3;
    ASSERT_TRUE(writer.FmtDataWrite(temp.File("TTL.FMW"), &fh, nullptr, nullptr, 7));
    while (!format.IsEmpty())
        delete static_cast<CObject*>(format.RemoveHead());

    ASSERT_EQ(Run("[FILE]\r\nNAME=Covered.pdn\r\n[COVER]\r\nFORMAT=TTL\r\nFORMAT2=CVR\r\n", "-1", "1"), 0);
    const std::string pdf = home.Native("PDF/Covered.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 6u) << Joined(pages);
    EXPECT_EQ(pages[0].find("*"), std::string::npos) << Joined(pages);
    EXPECT_EQ(pages[0].rfind("PlantOneSatoP1/3", 0), 0u) << Joined(pages);
    EXPECT_GT(pages[0].size(), std::string("PlantOneSatoP1/3").size()) << "the created date, " << Joined(pages);
    EXPECT_EQ(pages[1], "AlphaBeta") << Joined(pages);
    EXPECT_EQ(pages[2], "Gamma") << Joined(pages);
    EXPECT_EQ(pages[3] + pages[4] + pages[5], "P1P2P3") << Joined(pages);
}

TEST_F(JobFixture, UncollatedCopiesPrintEachPageInARowAndTheMaskSkipsItsClasses)
{
    // Mask 1: only pages of type 1 (kind 0); page 2 is of kind 1.
    ASSERT_EQ(Run("[FILE]\r\nNAME=Filtered.pdn\r\n[DEVMODE]\r\nCOPIES=2\r\nCOLLATE=0\r\n[COVER]\r\nFORMAT=CVR\r\n", "1",
                  "0"),
              0);
    const std::string pdf = home.Native("PDF/Filtered.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(Joined(Pages(pdf)), "P1 | P1 | P3 | P3");
    EXPECT_TRUE(Landscape(pdf, 4));
}

TEST_F(JobFixture, AMissingCoverFormatPrintsThePagesAsUsual)
{
    ASSERT_EQ(Run("[FILE]\r\nNAME=NoCover.pdn\r\n[COVER]\r\nFORMAT=NONE\r\n", "-1", "1"), 0);
    const std::string pdf = home.Native("PDF/NoCover.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(Joined(Pages(pdf)), "P1 | P2 | P3");
}

// A page-type mask that none of the listed pages passes puts no page out:
// no PDF is written, and the log says why nothing was printed.
TEST_F(JobFixture, AMaskThatNoPagePassesWritesNoDocumentAndLogsIt)
{
    const std::string log = home.Native("LPTLOG.TXT");
    struct Case {
        const char* name;
        const char* mask;
        const char* covers;
        bool written;
    };
    // Mask 4 is page type 3 (kind 2), which no page has; cover sheets are
    // paper of their own.
    const Case cases[] = {
        {"NoneOfType", "4", "0", false},
        {"OnlyCovers", "4", "1", true},
        {"Typed", "2", "0", true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(log);
        const std::string ini = std::string("[FILE]\r\nNAME=") + c.name + ".pdn\r\n[COVER]\r\nFORMAT=CVR\r\n";
        // Nothing printed is a failure of the run.
        ASSERT_EQ(Run(ini, c.mask, c.covers), c.written ? 0 : 1) << c.name;
        const std::string pdf = home.Native((std::string("PDF/") + c.name + ".pdf").c_str());
        EXPECT_EQ(std::filesystem::exists(pdf), c.written) << c.name;
        std::vector<CSymbolReadError> entries;
        CSymbolReadLog::Read(home.File("LPTLOG.TXT"), entries);
        const bool logged = std::any_of(entries.begin(), entries.end(),
                                        [](const CSymbolReadError& e) { return e.m_nErrorCode == 907; });
        EXPECT_EQ(logged, !c.written) << c.name;
    }
    EXPECT_EQ(Joined(Pages(home.Native("PDF/Typed.pdf"))), "P2");
}

// The main program's format print sends a format file with 16 tokens in
// single-page mode: the format is its own one page, on its own paper.
TEST_F(JobFixture, AFormatFilePrintsItsOnePageOnItsPaper)
{
    CObList format;
    auto* t = new CText;
    t->SetText(L"TitleOnly");
    t->m_ptOrigin = CDoublePoint(400, 1500);
    t->m_dHeight = 150;
    format.AddTail(t);
    CDLL_Rawfile writer(&format);
    SymHeader fh{};
    fh.formatByte = 3;
    ASSERT_TRUE(writer.FmtDataWrite(temp.File("TTL.FMW"), &fh, nullptr, nullptr, 7));
    while (!format.IsEmpty())
        delete static_cast<CObject*>(format.RemoveHead());
    batch_test::WriteBytes(temp.Native("TTL.FMW.KVPTR.INI"), "[FILE]\r\nNAME=Fmt.pdn\r\n");
    ASSERT_EQ(RunTokens({temp.path, temp.path, temp.Native("TTL.FMW"), "1", "1.0", "0", "0", "0", "0", "1", "0", "1",
                         "0", "0.0", "0.0", "0"}),
              0);
    const std::string pdf = home.Native("PDF/Fmt.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1u) << Joined(pages);
    EXPECT_NE(pages[0].find("TitleOnly"), std::string::npos) << Joined(pages);
    // Paper code 3: A3 landscape.
    EXPECT_TRUE(Landscape(pdf, 1));
}

// The format's reference table prints as its frames, as the format print of
// the main program shows them.
TEST_F(JobFixture, AFormatFilePrintsItsReferenceTableFrames)
{
    // Dark pixels of the table's area (world 200..1800 across, 200..700 up
    // on A3 landscape) at 20 dots an inch.
    auto darkInTable = [this](const char* name, const reference* table) {
        CObList format;
        auto* t = new CText;
        t->SetText(L"TitleOnly");
        t->m_ptOrigin = CDoublePoint(400, 1500);
        t->m_dHeight = 150;
        format.AddTail(t);
        CDLL_Rawfile writer(&format);
        SymHeader fh{};
        fh.formatByte = 3;
        reference copy{};
        if (table != nullptr)
            copy = *table;
        EXPECT_TRUE(writer.FmtDataWrite(temp.File("TBL.FMW"), &fh, table != nullptr ? &copy : nullptr, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
        batch_test::WriteBytes(temp.Native("TBL.FMW.KVPTR.INI"), std::string("[FILE]\r\nNAME=") + name + "\r\n");
        EXPECT_EQ(RunTokens({temp.path, temp.path, temp.Native("TBL.FMW"), "1", "1.0", "0", "0", "0", "0", "1", "0",
                             "1", "0", "0.0", "0.0", "0"}),
                  0);
        const std::string pdf = home.Native((std::string("PDF/") + name + ".pdf").c_str());
        const std::string stem = temp.Native(name);
        EXPECT_EQ(std::system(("pdftoppm -gray -r 20 -singlefile '" + pdf + "' '" + stem + "'").c_str()), 0);
        std::istringstream in(batch_test::ReadBytes(stem + ".pgm"));
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (magic != "P5" || w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h) {
            ADD_FAILURE() << "no picture of " << name;
            return -1;
        }
        int dark = 0;
        for (int y = h * (2970 - 700) / 2970; y < h * (2970 - 200) / 2970; ++y)
            for (int x = w * 200 / 4200; x < w * 1800 / 4200; ++x)
                dark += static_cast<unsigned char>(pixels[static_cast<size_t>(y) * w + x]) < 128 ? 1 : 0;
        return dark;
    };
    reference table;
    table.Clear();
    table.Set32(reference::kDisplay, 1);
    table.Set16(reference::kOriginX, 200);
    table.Set16(reference::kOriginY, 200);
    table.Set16(reference::kStairs, 1);
    table.Set16(reference::kRows, 4);
    table.Set16(reference::kInnerWidth, 1);
    table.Set16(reference::kFrameWidth, 2);
    table.Set16(reference::kCellWidth, 400);
    table.Set16(reference::kBlockHeight, 500);
    table.Set16(reference::kHeaderHeight, 100);
    EXPECT_EQ(darkInTable("Plain", nullptr), 0);
    EXPECT_GT(darkInTable("Framed", &table), 20);
}

// The spooler names the job after the printed document's title, cut to 31
// characters, not after the drawing name the settings give.
TEST_F(JobFixture, TheJobIsNamedAfterTheDocumentTitleCutTo31Characters)
{
    const char* copy = "Pump-station-main-drawing-with-details-1.TMP";
    std::filesystem::copy_file(temp.Native("base-1.TMP"), temp.Native(copy));
    batch_test::WriteBytes(temp.Native((std::string(copy) + ".KVPTR.INI").c_str()),
                           "[FILE]\r\nNAME=Titled.pdn\r\n");
    const std::vector<std::string> args = {temp.path, temp.path, temp.Native(copy), "1-3", "1.0", "0", "0", "0",
                                           "0", "1", "0", "0", "0", "0.0", "0.0", "0", "0", "-1", "0"};
    ASSERT_EQ(RunTokens(args), 0);
    const std::string pdf = home.Native("PDF/Titled.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = temp.Native("title.txt");
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    std::string title;
    std::istringstream in(batch_test::ReadBytes(info));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Title:", 0) == 0) {
            title = line.substr(6);
            title.erase(0, title.find_first_not_of(' '));
        }
    EXPECT_EQ(title, "Pump-station-main-drawing-with-");
}
