// A printed title block's signature and design-change keywords: the batch
// print program fills them from the drawing's side file and draws the seals
// of the sign-symbol library at their keywords.
#include "batchprint/tests/BatchTestSupport.h"

#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "symbols/tests/SignDrawingMaker.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// Holds two folders: home gets the seal library and the finished PDF, temp the drawing, symbol
// library, format and program output. A test writes page and format first, then calls Run, then
// reads the PDF's words.
struct SignPrintJob : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    void SetUp() override
    {
        // A nonzero status means the tool isn't installed. The skip leaves SetUp at once, and the
        // test body doesn't run.
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdftotext to read the job";
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        batch_test::MakeLibrary(temp.File("LIB.SMW"), {1}, CDoublePoint(20, 20));
        std::filesystem::create_directories(home.Native("SignSymbol"));
        sign_test::WriteSealLibrary(home.File("SignSymbol"));
    }

    // Page 1 on format SGN with two symbols of change 47; the header names
    // the SEALS library.
    void WritePage()
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        CObList list;
        for (double x : {500.0, 700.0}) {
            auto* s = new CSymbol;
            s->m_ptOrigin = CDoublePoint(x, 1500);
            s->m_nSymNo = 1;
            s->m_AttList.AddTail(new CSymAttText(L"*CB", L"47"));
            list.AddTail(s);
        }
        CPageInfo info;
        info.paperKind = 1;
        info.pageKind = 1;
        info.m_strFormatName = L"SGN";
        info.m_strSymbolLibrary = L"LIB";
        ZbnHeaderED header;
        CObList none;
        CDLL_Rawfile reader(&none);
        UINT count = 0;
        // Reading first fills the header that the write then hands back with the new page. Both
        // calls work on the same open file and return 1 on success.
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 0, count, nullptr), 1);
        CDLL_Rawfile writer(&list);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        // CObList doesn't delete the objects it points to, so the symbols are freed here, once the
        // writer is done with them.
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
        // The header is loaded again as the page write left it, so that only the seal library's
        // name changes when it goes back.
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        ZbnSetText(raw.m_ZbnHeader.signSymbolLibrary, L"SEALS");
        ASSERT_TRUE(raw.ZumenHeaderWrite(file));
    }

    void WriteFormat()
    {
        CObList format;
        sign_test::AddSignKeywords(format);
        format.AddTail(sign_test::SignText(L"TITLE", 2000, 300, 80));
        CDLL_Rawfile writer(&format);
        SymHeader fh{};
        fh.formatByte = 1;
        // The file's base name must match the page's format name, SGN, for the title block to be
        // found.
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("SGN.FMW"), &fh, nullptr, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }

    int Run(const char* name) const
    {
        // The settings file is named after the drawing and gives the job its name: Signed.pdn here
        // leads to PDF/Signed.pdf under home.
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"),
                               std::string("[FILE]\r\nNAME=") + name + ".pdn\r\n");
        // The temp folder is passed twice because the symbol library and the format both lie in
        // it.
        const int code = batch_test::RunKvptr(home.path,
                                              {temp.path, temp.path, temp.Native("base-1.TMP"), "1", "1.0", "0", "0",
                                               "0", "0", "0", "0", "0", "0"},
                                              temp.Native("out.txt"));
        // Puts the program's output into the failure message. The code is still returned, so the
        // caller's assertion stops the test before it looks for a PDF.
        if (code != 0)
            ADD_FAILURE() << batch_test::ReadBytes(temp.Native("out.txt"));
        return code;
    }

    // The PDF's words without blanks.
    std::string Words(const std::string& pdf) const
    {
        std::string words;
        for (const std::string& page : batch_test::PdfPageWords(pdf, temp.Native("job.txt")))
            words += page;
        return words;
    }
};

// Searches for a substring in text whose blanks are gone, so a word must be given without them, as
// in FOURTHCHANGE.
bool SignHas(const std::string& words, const char* word) { return words.find(word) != std::string::npos; }

TEST_F(SignPrintJob, TheTitleBlockPrintsTheSideFilesValuesAndSeals)
{
    WritePage();
    WriteFormat();
    sign_test::WriteSideFile(drawing);
    ASSERT_EQ(Run("Signed"), 0);
    const std::string words = Words(home.Native("PDF/Signed.pdf"));
    for (const char* word : {"TITLE", "26/01/05", "26/03/04", "FOURTHCHANGE", "26/02/02", "47",
                             // the seals, their dates in their own "*SD" texts
                             "SEALTANAKA", "SEALSATO", "SEALMARK"})
        EXPECT_TRUE(SignHas(words, word)) << word << " in " << words;
    // OTHERPAGE must stay off this page. Keywords such as *SD begin with an asterisk, so one in
    // the output would mean a keyword was printed instead of its value.
    EXPECT_FALSE(SignHas(words, "OTHERPAGE")) << words;
    EXPECT_FALSE(SignHas(words, "*")) << words;
}

TEST_F(SignPrintJob, WithoutASideFileTheKeywordsPrintNothing)
{
    WritePage();
    WriteFormat();
    ASSERT_EQ(Run("Unsigned"), 0);
    const std::string words = Words(home.Native("PDF/Unsigned.pdf"));
    // TITLE proves that the format was printed, so the missing seals and keywords can't come from
    // an empty page. SetUp has written the seal library here too; only the side file is absent.
    EXPECT_TRUE(SignHas(words, "TITLE")) << words;
    EXPECT_FALSE(SignHas(words, "*")) << words;
    EXPECT_FALSE(SignHas(words, "SEAL")) << words;
}

} // namespace
