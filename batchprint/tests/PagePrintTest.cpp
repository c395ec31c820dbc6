// A printed page of a batch run: the printable area fitted to the paper, the
// world rectangle at the run's scale, and what a page brings onto paper
// through the program: its library symbols and its format's keywords.

#include "batchprint/BatchDrawingFile.h"
#include "batchprint/BatchIniSettings.h"
#include "batchprint/BatchPrintServices.h"
#include "batchprint/SymbolReadLog.h"
#include "batchprint/tests/BatchTestSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

TEST(BatchPrintLayout, ThePrintableAreaTakesThePapersProportionsFromItsTopLeft)
{
    struct Case {
        const char* name;
        int w, h;
        double pw, ph;
        int expectW, expectH;
    };
    const Case cases[] = {
        {"A4 upright on a tall area: width cut", 4800, 6600, 2100, 2970, 4666, 6600},
        {"A4 upright on a wide area: height cut", 4800, 5000, 2100, 2970, 3535, 5000},
        {"A4 upright, area narrower than the paper", 4000, 6600, 2100, 2970, 4000, 5657},
        {"A3 landscape on a tall area: height cut", 6600, 4800, 4200, 2970, 6600, 4667},
        {"A3 landscape on a flat area: width cut", 6600, 4000, 4200, 2970, 5656, 4000},
        {"equal proportions stay", 2100, 2970, 2100, 2970, 2100, 2970},
        {"square paper counts as landscape", 500, 400, 1000, 1000, 400, 400},
    };
    for (const Case& c : cases) {
        const KvPrintArea a = KvFitPrintArea(c.w, c.h, c.pw, c.ph);
        EXPECT_EQ(a.width, c.expectW) << c.name;
        EXPECT_EQ(a.height, c.expectH) << c.name;
    }
}

TEST(BatchPrintLayout, TheScaleShrinksOrGrowsThePaperAboutItsCentre)
{
    struct Case {
        double scale;
        double left, bottom, right, top;
    };
    const Case cases[] = {
        {1.0, 0, 0, 2100, 2970},
        {2.0, 525, 742.5, 1575, 2227.5},
        {0.5, -1050, -1485, 3150, 4455},
        {0.0, 0, 0, 2100, 2970},   // a scale the line could not give: the paper
        {-2.0, 0, 0, 2100, 2970},
    };
    for (const Case& c : cases) {
        const KvPrintWorldRect r = KvPrintWorldRectAt(2100, 2970, c.scale);
        EXPECT_DOUBLE_EQ(r.left, c.left) << c.scale;
        EXPECT_DOUBLE_EQ(r.bottom, c.bottom) << c.scale;
        EXPECT_DOUBLE_EQ(r.right, c.right) << c.scale;
        EXPECT_DOUBLE_EQ(r.top, c.top) << c.scale;
    }
}

// A program folder and a temporary folder, a one-page drawing copy to print
// and the program started as the main program starts it.
struct PagePrintFixture : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;
    CString drawing;

    void SetUp() override { drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false}); }

    void WritePage(CObList& list, CPageInfo& info)
    {
        CFile file;
        ASSERT_TRUE(file.Open(drawing.GetString(), CFile::modeReadWrite));
        ZbnHeaderED header;
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        CObList empty;
        CDLL_Rawfile reader(&empty);
        ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    int Run(const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> args = {temp.path, temp.path, temp.Native("base-1.TMP"), "1", "1.0", "0", "0",
                                         "0", "0", "1", "0", "0", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return batch_test::RunKvptr(home.path, args);
    }
    // Dark pixels of the printed page at 30 dpi, -1 when it cannot be read.
    long DarkPixels(const std::string& pdf) const
    {
        const std::string picture = temp.Native("look");
        if (std::system(("pdftoppm -r 30 -gray -singlefile '" + pdf + "' '" + picture + "'").c_str()) != 0)
            return -1;
        std::ifstream in(picture + ".pgm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        long dark = 0;
        for (unsigned char p : pixels)
            if (p < 128)
                ++dark;
        return dark;
    }
    // The dark pixels of the printed first sheet at 30 dpi, and how many of
    // them lie in its lower left quarter.
    std::pair<long, long> DarkAndLowerLeft(const std::string& pdf) const
    {
        const std::string picture = temp.Native("quarter");
        if (std::system(("pdftoppm -r 30 -gray -singlefile -f 1 -l 1 '" + pdf + "' '" + picture + "'").c_str()) != 0)
            return {-1, -1};
        std::ifstream in(picture + ".pgm", std::ios::binary);
        std::string magic;
        int width = 0, height = 0, maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        long dark = 0, lowerLeft = 0;
        for (size_t i = 0; i < pixels.size() && width > 0; ++i) {
            if (static_cast<unsigned char>(pixels[i]) >= 128)
                continue;
            ++dark;
            if (static_cast<int>(i % width) < width / 2 && static_cast<int>(i / width) >= height / 2)
                ++lowerLeft;
        }
        return {dark, lowerLeft};
    }
    std::vector<CSymbolReadError> Log() const
    {
        std::vector<CSymbolReadError> log;
        CSymbolReadLog::Read(home.File("LPTLOG.TXT"), log);
        return log;
    }
};

// A placed symbol prints its library definition: here a line across the
// sheet, where the page itself holds nothing else.
TEST_F(PagePrintFixture, APagePrintsItsLibrarySymbols)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    batch_test::MakeLibrary(temp.File("LIB.SMW"), {7}, CDoublePoint(2000, 2800));
    CObList list;
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 7;
    symbol->m_ptOrigin = CDoublePoint(0, 0);
    list.AddTail(symbol);
    CPageInfo info;
    info.paperKind = 0;
    info.m_strSymbolLibrary = L"LIB";
    WritePage(list, info);
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=symbols.pdn\r\n");

    EXPECT_EQ(Run(), 0);
    for (const CSymbolReadError& e : Log())
        ADD_FAILURE() << "logged " << e.m_nErrorCode << " for symbol " << e.m_nSymbolNumber;
    const std::string pdf = home.Native("PDF/symbols.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The diagonal of the symbol: far more than the marker of a missing one.
    EXPECT_GT(DarkPixels(pdf), 200);
}

// A symbol the library lacks stops an unattended run at the read-failure
// prompt (its default is Abort) and is in the log with the page it was on,
// its text the same Japanese words in both languages.
TEST_F(PagePrintFixture, ASymbolTheLibraryLacksIsLogged)
{
    batch_test::MakeLibrary(temp.File("LIB.SMW"), {7});
    for (const char* language : {"1", "2"}) {
        SCOPED_TRACE(std::string("language ") + language);
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        CObList list;
        auto* symbol = new CSymbol;
        symbol->m_nSymNo = 8;
        list.AddTail(symbol);
        CPageInfo info;
        info.m_strSymbolLibrary = L"LIB";
        WritePage(list, info);
        batch_test::WriteBytes(home.Native("Language.ini"), std::string("[KORVANE]\r\nLANGUAGE=") + language + "\r\n");
        std::filesystem::remove(home.Native("LPTLOG.TXT"));

        EXPECT_EQ(Run(), 1);
        const std::vector<CSymbolReadError> log = Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].m_nErrorCode, 93);
        EXPECT_EQ(log[0].m_nSymbolNumber, 8);
        EXPECT_EQ(log[0].m_nPage, 1);
        EXPECT_EQ(log[0].m_strSymbolFile, CString(L"LIB.SMW"));
        EXPECT_EQ(log[0].m_strErrorText, CString(L"シンボル番号は存在しませんでした。"));
    }
}

// The format's keywords print the run's values: the drawing's name from the
// INI (not the temporary copy's) and the command line's total page count.
TEST_F(PagePrintFixture, TheFormatsKeywordsPrintTheRunsValues)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the page";
    {
        CObList format;
        for (const auto& [text, y] :
             {std::pair{L"*FNM", 2500.0}, std::pair{L"*TP", 2000.0}, std::pair{L"of*TP*", 1500.0}}) {
            auto* t = new CText;
            t->SetText(text);
            t->m_ptOrigin = CDoublePoint(1000, y);
            t->m_dHeight = 100;
            format.AddTail(t);
        }
        CDLL_Rawfile writer(&format);
        SymHeader header{};
        header.formatByte = 3;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("A4F.FMW"), &header, nullptr, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }
    CObList list;
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    CPageInfo info;
    info.paperKind = 0;
    info.m_strFormatName = L"A4F";
    WritePage(list, info);
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=Plant.pdn\r\n");

    // Tokens 13 to 21: the last is the total page count.
    EXPECT_EQ(Run({"0.0", "0.0", "0", "0", "-1", "0", "1", "0", "37"}), 0);
    const std::string pdf = home.Native("PDF/Plant.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = temp.Native("page.txt");
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    // Characters are placed one by one: the reader may put blanks between.
    std::string words;
    for (char ch : batch_test::ReadBytes(text))
        if (!std::isspace(static_cast<unsigned char>(ch)))
            words += ch;
    EXPECT_NE(words.find("Plant"), std::string::npos) << words;
    EXPECT_NE(words.find("37"), std::string::npos) << words;
    // A keyword inside a text is expanded in place; a lone star stays.
    EXPECT_NE(words.find("of37*"), std::string::npos) << words;
    EXPECT_EQ(words.find("*FNM"), std::string::npos) << words;
    EXPECT_EQ(words.find("base-1"), std::string::npos) << words;
}

// The page's circuit line and column numbers print with the page, as the
// drawing shows them.
TEST_F(PagePrintFixture, APagePrintsItsCircuitLineAndColumnNumbers)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the page";
    CObList list;
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    CPageInfo info;
    info.paperKind = 0;
    info.pageKind = 1;
    info.gridOriginX = info.gridOriginY = 300;
    info.rowCount = 3;
    info.rowPitch = 400;
    info.columnCount = 2;
    info.columnPitch = 600;
    info.labelShown[0] = info.labelShown[1] = 1;
    info.labelNumeric[0] = 1;  // rows numbered, columns lettered
    info.labelStart[0] = 47;
    info.labelStart[1] = L'Q';
    info.m_dAddrSize = 80.0;
    WritePage(list, info);
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=grid.pdn\r\n");

    EXPECT_EQ(Run(), 0);
    const std::string pdf = home.Native("PDF/grid.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string text = temp.Native("page.txt");
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    const std::string words = batch_test::ReadBytes(text);
    for (const char* label : {"47", "48", "49", "Q", "R"})
        EXPECT_NE(words.find(label), std::string::npos) << label << " in " << words;
    EXPECT_EQ(words.find("50"), std::string::npos) << words;
}

// The circuit as it was before editing travels with the page as its
// comparison list: it is compared with, never printed as the page.
TEST_F(PagePrintFixture, TheComparisonListIsNotPrintedAsThePage)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    CObList list;
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    auto* pen = new CMovePen(CDoublePoint(100, 100));
    pen->m_bOriginal = 1;
    list.AddTail(pen);
    auto* line = new CLine(CDoublePoint(2000, 2800));
    line->m_pStart = pen;
    line->m_bOriginal = 1;
    list.AddTail(line);
    CPageInfo info;
    info.paperKind = 0;
    WritePage(list, info);
    batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"), "[FILE]\r\nNAME=compared.pdn\r\n");

    EXPECT_EQ(Run(), 0);
    const std::string pdf = home.Native("PDF/compared.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The diagonal would darken a few hundred pixels.
    EXPECT_LT(DarkPixels(pdf), 20);
}

// The OLE object entity a saved page or format ends with, holding one
// embedded item: a black picture between two world corners.
COleObject* EmbeddedBlackPicture(CDoublePoint first, CDoublePoint second)
{
    // A 24-bit bitmap of 4 by 4 black pixels.
    std::vector<BYTE> bitmap(54 + 12 * 4, 0);
    auto le32 = [&bitmap](size_t at, unsigned v) {
        for (size_t i = 0; i < 4; ++i)
            bitmap[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    le32(2, static_cast<unsigned>(bitmap.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, 4);
    le32(22, 4);
    bitmap[26] = 1;
    bitmap[28] = 24;
    le32(34, 12 * 4);
    CRectItem item;
    item.SetItemData(bitmap.data(), bitmap.size());
    item.m_ptFirst = first;
    item.m_ptSecond = second;
    CRectItemList items;
    items.AddTail(&item);
    std::vector<BYTE> stored;
    EXPECT_TRUE(CLentraxDoc::StoreItemsToBytes(items, stored));
    auto* entity = new COleObject;
    entity->SetData(stored.data(), static_cast<DWORD>(stored.size()));
    return entity;
}

// Embedded pictures print where they sit on the page: the page's own, its
// format's unless the page hides the format, and a cover format's on its
// cover sheet. Without them the sheet stays blank.
TEST_F(PagePrintFixture, EmbeddedPicturesPrintWhereTheySit)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    {
        // A format that is only a picture, in the lower left of A4.
        CObList format;
        format.AddTail(EmbeddedBlackPicture(CDoublePoint(100, 100), CDoublePoint(900, 900)));
        CDLL_Rawfile writer(&format);
        SymHeader header{};
        header.formatByte = 3;
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("PIC.FMW"), &header, nullptr, nullptr, 7));
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());
    }
    struct Case {
        const char* name;
        bool pagePicture;
        const wchar_t* format;
        bool formatHidden;
        bool cover;
        long dark;  // about, 0 for none
    };
    const Case cases[] = {
        // 80 by 80 millimetres at 30 dpi: about 8900 pixels on A4.
        {"the page's picture", true, L"", false, false, 8900},
        {"the format's picture", false, L"PIC", false, false, 8900},
        {"a hidden format's picture", false, L"PIC", true, false, 0},
        // The format's paper is A3 landscape (its format byte 3) on A4.
        {"the cover format's picture", false, L"", false, true, 4450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run deletes the copy it printed.
        drawing = batch_test::MakeDrawing(temp, "base-1.TMP", {false});
        CObList list;
        list.AddTail(new CMovePen(CDoublePoint(0, 0)));
        if (c.pagePicture)
            list.AddTail(EmbeddedBlackPicture(CDoublePoint(100, 100), CDoublePoint(900, 900)));
        CPageInfo info;
        info.paperKind = 0;
        info.m_strFormatName = c.format;
        info.m_bFormatHidden = c.formatHidden ? 1 : 0;
        WritePage(list, info);
        batch_test::WriteBytes(temp.Native("base-1.TMP.KVPTR.INI"),
                               "[FILE]\r\nNAME=Pictures.pdn\r\n[COVER]\r\nFORMAT=PIC\r\n");
        // Token 18 asks for the cover sheets.
        EXPECT_EQ(Run({"0.0", "0.0", "0", "0", "-1", c.cover ? "1" : "0"}), 0);
        const std::string pdf = home.Native("PDF/Pictures.pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const auto [dark, lowerLeft] = DarkAndLowerLeft(pdf);
        if (c.dark > 0) {
            EXPECT_GT(dark, c.dark * 8 / 10);
            EXPECT_LT(dark, c.dark * 12 / 10);
            // All in the lower left quarter, where the picture sits.
            EXPECT_GT(lowerLeft, dark * 95 / 100);
        } else {
            EXPECT_LT(dark, 20);
        }
        std::filesystem::remove(pdf);
    }
}

// Only a drawing of the old version ("#ZMN") takes the run's [V40]
// settings into its header; its title-block dates and numbers follow them.
TEST(BatchPrintLayout, AnOldVersionDrawingTakesTheRunsV40Settings)
{
    KvScratchFolder folder;
    const std::pair<const char*, bool> tags[] = {{"#ZMN", true}, {"#V50", false}, {"#V70", false}, {"#Z", false}};
    for (const auto& [tag, old] : tags) {
        batch_test::WriteBytes(folder.Native("d.TMP"), tag);
        EXPECT_EQ(IsOldVersionDrawing(folder.File("d.TMP")), old) << tag;
    }
    EXPECT_FALSE(IsOldVersionDrawing(folder.File("missing.TMP")));

    KvBatchIniSettings ini;
    ini.v40DateForm = 5;
    ini.zeroSuppressTp = 1;
    ini.zeroSuppressZp = 0;
    ini.zeroSuppressEtc = 2;
    ini.fromToEnglish = 1;
    ZbnHeaderED header{};
    header.zeroSuppressZP = 3;
    KvApplyOldVersionSettings(header, ini);
    EXPECT_EQ(header.dateForm, 5);
    EXPECT_EQ(header.zeroSuppressTP, 1);
    EXPECT_EQ(header.zeroSuppressZP, 0);
    EXPECT_EQ(header.zeroSuppressOther, 2);
    EXPECT_EQ(header.englishFromTo, 1);
}

} // namespace
