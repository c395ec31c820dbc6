// A page's coil table through the started program: the coils listed in the
// format's table area, a table longer than its area going on over further
// sheets (numbered by "*PO"), on the page's "_sub" format when there is one.
#include "batchprint/tests/BatchTestSupport.h"

#include "fileformats/kvfile/Reference.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// A stacked coil table of one block of the given cells.
reference CoilTable(int cells)
{
    reference r;
    r.Clear();
    r.Set32(reference::kDisplay, 1);
    r.Set16(reference::kType, 0);
    r.Set16(reference::kDirection, 0);
    r.Set16(reference::kOriginX, 200);
    r.Set16(reference::kOriginY, 200);
    r.Set16(reference::kStairs, 1);
    r.Set16(reference::kRows, cells);
    r.Set16(reference::kInnerWidth, 1);
    r.Set16(reference::kFrameWidth, 2);
    r.Set16(reference::kCellWidth, 400);
    r.Set16(reference::kBlockHeight, 500);
    r.Set16(reference::kHeaderHeight, 100);
    r.Set32(reference::kTextColor, RGB(0, 0, 255));
    return r;
}

CSymbol* Device(double x, double y, const wchar_t* code, const wchar_t* name, const wchar_t* comment)
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    s->m_nSymNo = 1;
    s->m_AttList.AddTail(new CSymAttText(code, name));
    if (comment != nullptr)
        s->m_AttList.AddTail(new CSymAttText(L"*GC", comment));
    return s;
}

struct CoilTableJob : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    void SetUp() override
    {
        if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdftotext to read the job";
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        batch_test::MakeLibrary(temp.File("LIB.SMW"), {1}, CDoublePoint(20, 20));
    }

    // Page 1 with coils named names (each with a comment), the first one
    // with a contact further down; its format is REF.
    void WritePage(const std::vector<const wchar_t*>& names)
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        CObList list;
        double y = 1900;
        for (const wchar_t* name : names) {
            list.AddTail(Device(1500, y, L"*CS", name, L"motor"));
            y -= 100;
        }
        list.AddTail(Device(800, 700, L"*AS", names.front(), nullptr));
        CPageInfo info;
        info.paperKind = 1;
        info.pageKind = 1;
        info.m_strFormatName = L"REF";
        info.m_strSymbolLibrary = L"LIB";
        info.gridOriginX = 100;
        info.gridOriginY = 100;
        info.rowCount = 19;
        info.columnCount = 20;
        info.rowPitch = 100;
        info.columnPitch = 100;
        CObList none;
        CDLL_Rawfile reader(&none);
        UINT count = 0;
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 0, count, nullptr), 1);
        CDLL_Rawfile writer(&list);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }

    // A format with a title text and the sheet keyword, and its coil table.
    void WriteFormat(const char* file, const wchar_t* title, reference table)
    {
        CObList format;
        auto* t = new CText;
        t->SetText(title);
        t->m_ptOrigin = CDoublePoint(2000, 300);
        t->m_dHeight = 80;
        format.AddTail(t);
        auto* sheet = new CText;
        sheet->SetText(L"*PO");
        sheet->m_ptOrigin = CDoublePoint(2600, 300);
        sheet->m_dHeight = 80;
        format.AddTail(sheet);
        CDLL_Rawfile writer(&format);
        SymHeader fh{};
        fh.formatByte = 1;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File(file), &fh, &table, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }

    int Run(const char* name) const
    {
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"),
                               std::string("[FILE]\r\nNAME=") + name + ".pdn\r\n");
        const int code = batch_test::RunKvptr(home.path,
                                              {temp.path, temp.path, temp.Native("base-1.TMP"), "1", "1.0", "0", "0",
                                               "0", "0", "0", "0", "0", "0"},
                                              temp.Native("out.txt"));
        if (code != 0)
            ADD_FAILURE() << batch_test::ReadBytes(temp.Native("out.txt"));
        return code;
    }

    // Each PDF page's words without blanks, in page order.
    std::vector<std::string> Pages(const std::string& pdf) const
    {
        return batch_test::PdfPageWords(pdf, temp.Native("job.txt"));
    }
};

bool Has(const std::string& page, const char* word) { return page.find(word) != std::string::npos; }

TEST_F(CoilTableJob, ATableThatFitsPrintsOnOneSheetWithoutASheetNumber)
{
    WritePage({L"KA1", L"KA2"});
    WriteFormat("REF.FMW", L"TITLE", CoilTable(4));
    ASSERT_EQ(Run("Fits"), 0);
    const std::string pdf = home.Native("PDF/Fits.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<std::string> pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "TITLE")) << pages[0];
    EXPECT_FALSE(Has(pages[0], "-")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "KA1")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "KA2")) << pages[0];
}

TEST_F(CoilTableJob, ALongTableGoesOnOverNumberedSheetsOfThePagesOwnFormat)
{
    WritePage({L"KA1", L"KA2", L"KA3", L"KA4", L"KA5"});
    WriteFormat("REF.FMW", L"TITLE", CoilTable(2));
    ASSERT_EQ(Run("Long"), 0);
    const std::vector<std::string> pages = Pages(home.Native("PDF/Long.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    // The first sheet is unnumbered; the next ones count the sheets before.
    EXPECT_TRUE(Has(pages[0], "TITLE") && !Has(pages[0], "-")) << pages[0];
    for (size_t i = 1; i < pages.size(); ++i) {
        EXPECT_TRUE(Has(pages[i], "TITLE")) << pages[i];
        EXPECT_TRUE(Has(pages[i], ("-" + std::to_string(i)).c_str())) << pages[i];
        EXPECT_FALSE(Has(pages[i], ("-" + std::to_string(i + 1)).c_str())) << pages[i];
    }
    // The page itself goes on the first sheet; the later ones carry the
    // rest of the table.
    EXPECT_TRUE(Has(pages[1], "KA3") && Has(pages[1], "KA4") && !Has(pages[1], "KA5")) << pages[1];
    EXPECT_TRUE(Has(pages[2], "KA5") && !Has(pages[2], "KA3")) << pages[2];
}

TEST_F(CoilTableJob, TheRestGoesOnTheSubFormatOnlyWhenItsTableIsOfTheSameKind)
{
    WritePage({L"KA1", L"KA2", L"KA3", L"KA4", L"KA5"});
    WriteFormat("REF.FMW", L"TITLE", CoilTable(2));
    WriteFormat("REF_sub.FMW", L"MORE", CoilTable(3));
    ASSERT_EQ(Run("Sub"), 0);
    std::vector<std::string> pages = Pages(home.Native("PDF/Sub.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "TITLE") && !Has(pages[0], "-")) << pages[0];
    EXPECT_TRUE(Has(pages[1], "MORE") && Has(pages[1], "-1") && !Has(pages[1], "-2")) << pages[1];
    EXPECT_TRUE(Has(pages[1], "KA3") && Has(pages[1], "KA5")) << pages[1];

    // A doubled table in the "_sub" format is not taken: the page's own
    // format goes on.
    reference doubled = CoilTable(3);
    doubled.Set16(reference::kType, 2);
    WriteFormat("REF_sub.FMW", L"MORE", doubled);
    ASSERT_EQ(Run("Kind"), 0);
    pages = Pages(home.Native("PDF/Kind.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(Has(pages[1], "TITLE") && Has(pages[1], "-1") && !Has(pages[1], "MORE")) << pages[1];
}

} // namespace
