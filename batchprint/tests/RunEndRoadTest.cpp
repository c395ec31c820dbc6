// How a job of the started program ends when it prints nothing or less than
// asked: its exit code, the log entry that says why (with the page it could
// not read), and what it leaves of the PDF it was writing.
#include "batchprint/BatchRun.h"
#include "batchprint/SymbolReadLog.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "outside/entcore/Symbol.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunEnd : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    void SetUp() override { drawing = batch_test::MakeDrawing(temp, "job-1.TMP", {false, false, false}); }

    // KVPTR on the drawing copy with the page text, as the main program
    // starts it (the copy deleted at close); its exit code.
    int Run(const std::string& pages, const std::string& symbolFolder = "/sym", const std::string& ini = {}) const
    {
        batch_test::WriteBytes(temp.Native("job-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=job.pdn\r\n" + ini);
        return batch_test::RunKvptr(home.path, {symbolFolder, "/fmt", temp.Native("job-1.TMP"), pages, "1.0", "0",
                                                "0", "0", "0", "1", "0", "0", "1", "0.0", "0.0", "0", "0", "-1",
                                                "0", "1", "0", "3"},
                                    temp.Native("run.txt"));
    }
    std::vector<CSymbolReadError> Log() const
    {
        std::vector<CSymbolReadError> log;
        CSymbolReadLog::Read(home.File("LPTLOG.TXT"), log);
        return log;
    }
    // The files of the program's PDF folder.
    std::vector<std::string> PdfFolder() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(home.Native("PDF"), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Page n of the copy made unreadable: its first cluster overwritten,
    // while the page table still lists it.
    void Damage(short page) const
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.ZumenHeaderRead(file), 1);
        const long cluster = raw.GetStartFat(file, page);
        ASSERT_GE(cluster, 0);
        const ULONGLONG at = static_cast<ULONGLONG>(raw.m_ZbnHeader.dataOffset) +
                             static_cast<ULONGLONG>(cluster) * raw.m_ZbnHeader.clusterSize;
        const std::vector<BYTE> junk(raw.m_ZbnHeader.clusterSize, 0xFF);
        file.Seek(static_cast<LONGLONG>(at), CFile::begin);
        file.Write(junk.data(), static_cast<UINT>(junk.size()));
        EXPECT_EQ(raw.IsPageExist(file, page), 1);
    }
};

// A page text that selects no page of a readable drawing: the run prints
// nothing, says why and fails (as one with too few tokens does,
// RunFixture.TheProgramRunsAJobFromItsCommandLine).
TEST_F(RunEnd, ARunThatSelectsNoPageSaysWhyAndFails)
{
    struct Case {
        const char* pages;
        int code;
    };
    const int capacity = batch_test::PageCapacity(drawing);
    const Case cases[] = {
        {"0-", CBatchRun::kNoPageSelected},
        {"abc", CBatchRun::kNoPageSelected},
        {"", CBatchRun::kNoPageSelected},
        // A page past the file's capacity is no page of it; one within it that
        // the file lacks is a drawing without the listed pages.
        {"3000", 3000 >= capacity ? CBatchRun::kNoPageSelected : CBatchRun::kDrawingNotOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("page text \"") + c.pages + "\"");
        std::filesystem::remove(home.Native("LPTLOG.TXT"));
        EXPECT_EQ(Run(c.pages), 1);
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].m_nErrorCode, c.code);
        EXPECT_EQ(log[0].m_strDrawingFile, CString(L"job-1.TMP"));
        EXPECT_FALSE(log[0].m_strErrorText.IsEmpty());
        if (c.code == CBatchRun::kNoPageSelected) {
            EXPECT_NE(log[0].m_strErrorText.Find(CString(L"[") + CString(c.pages) + L"]"), -1)
                << CStringA(log[0].m_strErrorText).GetString();
        }
        EXPECT_TRUE(PdfFolder().empty());
    }
}

// A page that cannot be read ends the job there: the pages before it are
// printed, the log names the page, and the run fails. The first page of
// the list as well.
TEST_F(RunEnd, AnUnreadablePageIsLoggedByItsNumberAndTheRunFails)
{
    struct Case {
        short damaged;
        const char* pages;
        bool pdf;
    };
    for (const Case& c : {Case{3, "1-3", true}, Case{1, "1-3", false}, Case{2, "2", false}}) {
        SCOPED_TRACE("page " + std::to_string(c.damaged) + " of " + c.pages);
        std::filesystem::remove(home.Native("LPTLOG.TXT"));
        std::filesystem::remove_all(home.Native("PDF"));
        drawing = batch_test::MakeDrawing(temp, "job-1.TMP", {false, false, false});
        ASSERT_NO_FATAL_FAILURE(Damage(c.damaged));
        EXPECT_EQ(Run(c.pages), 1) << batch_test::ReadBytes(temp.Native("run.txt"));
        const auto log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].m_nErrorCode, CBatchRun::kGoToPageFailed);
        EXPECT_EQ(log[0].m_nPage, c.damaged);
        EXPECT_EQ(std::filesystem::exists(home.Native("PDF/job.pdf")), c.pdf);
        // The copy goes at close whatever was printed.
        EXPECT_FALSE(std::filesystem::exists(temp.Native("job-1.TMP")));
    }
}

// Abort at the prompt for a symbol whose folder is missing ends the process
// at once: the log keeps the failure, and no part of the PDF it was writing
// stays. A part that a killed run left is removed by the next run; one of a
// process still running is not.
TEST_F(RunEnd, AbortAtTheSymbolPromptLeavesNoPartOfThePdf)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        CObList list;
        auto* symbol = new CSymbol;
        symbol->m_ptOrigin = CDoublePoint(500, 500);
        symbol->m_nSymNo = 4;
        list.AddTail(symbol);
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        ASSERT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CPageInfo info;
        info.m_strSymbolLibrary = L"NOLIB";
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    // A run killed before: its process is gone.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    std::filesystem::create_directories(home.Native("PDF"));
    const std::string dead = "old.pdf.part-" + std::to_string(gone);
    const std::string alive = "busy.pdf.part-" + std::to_string(getpid());
    batch_test::WriteBytes(home.Native(("PDF/" + dead).c_str()), "%PDF-");
    batch_test::WriteBytes(home.Native(("PDF/" + alive).c_str()), "%PDF-");

    EXPECT_EQ(Run("1-2", temp.Native("no-such-folder"), "[MESSAGE]\r\nABORT_PRINT=Aborted printing\r\n"), 1);
    EXPECT_NE(batch_test::ReadBytes(temp.Native("run.txt")).find("Aborted printing"), std::string::npos);
    EXPECT_EQ(PdfFolder(), std::vector<std::string>{alive});
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_nSymbolNumber, 4);
    EXPECT_EQ(log[0].m_nPage, 1);
    EXPECT_FALSE(std::filesystem::exists(temp.Native("job-1.TMP")));
}

}  // namespace
