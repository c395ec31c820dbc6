// The batch printer's view is output-only, through the started batch
// printer: a symbol that an expanded drawing carries prints from its own copy
// (the library of the page does not hold it, so the library's answer would be
// the missing-symbol cross), a connect line is cut where a symbol sits on it,
// an up/down mark stays off the paper, and a symbol's page-number text takes
// the drawing's page-number width.
#include "batchprint/tests/BatchTestSupport.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

// Dark pixels (gray below the threshold) of the PDF's first page at the
// given dots an inch inside the world box (A4 upright, y up), or -1 without
// a picture.
int DarkIn(const std::string& pdf, const std::string& stem, double x1, double y1, double x2, double y2,
           int dpi = 20, int below = 128)
{
    const std::string render = "pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(render.c_str()) != 0)
        return -1;
    std::istringstream in(batch_test::ReadBytes(stem + ".pgm"));
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (magic != "P5" || w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h)
        return -1;
    int dark = 0;
    for (int y = static_cast<int>(h * (2970 - y2) / 2970); y < static_cast<int>(h * (2970 - y1) / 2970); ++y)
        for (int x = static_cast<int>(w * x1 / 2100); x < static_cast<int>(w * x2 / 2100); ++x)
            dark += static_cast<unsigned char>(pixels[static_cast<size_t>(y) * w + x]) < below ? 1 : 0;
    return dark;
}

// A "#VX0" drawing of one circuit page holding the entities (the file
// takes them); `editHeader` may change the drawing's header.
void WriteExpandedDrawing(const CString& path, std::initializer_list<CEntity*> entities,
                          const std::function<void(ZbnHeaderED&)>& editHeader = {})
{
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeVX0;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#VX0");
    if (editHeader)
        editHeader(header);
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CObList list;
    for (CEntity* e : entities)
        list.AddTail(e);
    CPageInfo info;
    info.pageKind = 1;
    CDLL_Rawfile writer(&list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1) << writer.GetLastErrorString().GetString();
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
    file.Close();
}

// KVPTR prints page 1 of temp's <file>.ZMX to PDF under the print name;
// pdf is the file it made.
void PrintPageOne(const KvScratchFolder& home, const KvScratchFolder& temp, const std::string& file,
                  const std::string& name, std::string& pdf)
{
    batch_test::WriteBytes(temp.Native((file + ".ZMX.KVPTR.INI").c_str()), "[FILE]\r\nNAME=" + name + "\r\n");
    ASSERT_EQ(batch_test::RunKvptr(home.path,
                                   {temp.path, temp.path, temp.Native((file + ".ZMX").c_str()), "1", "1.0", "0", "0", "0", "0",
                                    "1", "0", "0", "0", "0.0", "0.0", "0"},
                                   temp.Native("run.log")),
              0);
    pdf = home.Native(("PDF/" + name + ".pdf").c_str());
    ASSERT_TRUE(std::filesystem::exists(pdf)) << batch_test::ReadBytes(temp.Native("run.log"))
                                              << batch_test::ReadBytes(home.Native("LPTLOG.TXT"));
}

}  // namespace

TEST(CarriedSymbolPrint, ASymbolTheDrawingCarriesPrintsFromItsOwnCopy)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    KvScratchFolder home;
    KvScratchFolder temp;
    const CString drawing = temp.File("carried.ZMX");
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1050, 1485);
    symbol->m_nSymNo = 77;
    symbol->m_bOwn = 1;
    symbol->m_bOwnFound = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* disc = new CCircle;
    disc->m_dRadius = 300;
    disc->m_bPaint = 1;
    symbol->m_pOwnList->AddTail(disc);
    WriteExpandedDrawing(drawing, {symbol});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPageOne(home, temp, "carried", "Carried", pdf));
    // The disc fills most of its square (some 1800 dots at this size); the
    // cross would be a few.
    EXPECT_GT(DarkIn(pdf, temp.Native("carried"), 850, 1285, 1250, 1685), 800);
}

// An up/down mark is for the screen of an editable drawing: the batch
// printer's output-only view leaves it off the paper, while a filled circle
// drawn beside it prints.
TEST(CarriedSymbolPrint, AnUpDownMarkStaysOffTheBatchPrint)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    KvScratchFolder home;
    KvScratchFolder temp;
    const CString drawing = temp.File("riser.ZMX");
    auto* riser = new CTachiage;
    riser->m_rcBox = CDoubleRect(800, 1900, 1300, 1400);
    riser->m_nMarkKind = 1;
    riser->m_nPen = 5;
    auto* disc = new CCircle;
    disc->m_ptCenter = CDoublePoint(1050, 700);
    disc->m_dRadius = 200;
    disc->m_bPaint = 1;
    WriteExpandedDrawing(drawing, {riser, disc});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPageOne(home, temp, "riser", "Riser", pdf));
    // Any ink at all counts: the mark's hatch and outline are thin.
    EXPECT_GT(DarkIn(pdf, temp.Native("riser"), 850, 500, 1250, 900, 100, 250), 500) << "the page was not printed";
    EXPECT_EQ(DarkIn(pdf, temp.Native("riser"), 780, 1380, 1320, 1920, 100, 250), 0);
}

// A connect line through a symbol prints only outside the symbol's two
// connection points, as the drawing view shows it.
TEST(CarriedSymbolPrint, AConnectLinePrintsOnlyOutsideTheSymbolOnIt)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftoppm to look at the page";
    KvScratchFolder home;
    KvScratchFolder temp;
    const CString drawing = temp.File("wire.ZMX");
    // The symbol's body is a disc above the wire, between connection points
    // 200 to either side of its origin.
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1050, 1485);
    symbol->m_nSymNo = 77;
    symbol->m_bOwn = 1;
    symbol->m_bOwnFound = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* disc = new CCircle;
    disc->m_ptCenter = CDoublePoint(0, 200);
    disc->m_dRadius = 60;
    disc->m_bPaint = 1;
    symbol->m_pOwnList->AddTail(disc);
    for (double x : {-200.0, 200.0}) {
        auto* point = new CContPoint;
        point->SetPoint(CDoublePoint(x, 0));
        symbol->m_pOwnList->AddTail(point);
    }
    auto* wire = new CElecLine;
    wire->m_ptStart = CDoublePoint(450, 1485);
    wire->m_ptEnd = CDoublePoint(1650, 1485);
    wire->m_bHorizontal = 1;
    wire->m_nLineKind = 1;
    wire->m_bConnectStart = wire->m_bConnectEnd = 1;
    wire->m_nPen = 5;
    WriteExpandedDrawing(drawing, {wire, symbol});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPageOne(home, temp, "wire", "Wire", pdf));
    const std::string stem = temp.Native("wire");
    EXPECT_GT(DarkIn(pdf, stem, 500, 1440, 800, 1530, 100, 250), 0) << "the wire left of the symbol";
    EXPECT_GT(DarkIn(pdf, stem, 1300, 1440, 1600, 1530, 100, 250), 0) << "the wire right of the symbol";
    EXPECT_GT(DarkIn(pdf, stem, 1000, 1640, 1100, 1730, 100, 250), 0) << "the symbol's disc";
    EXPECT_EQ(DarkIn(pdf, stem, 900, 1440, 1200, 1530, 100, 250), 0) << "the wire inside the symbol";
}

// "*PG" in a symbol prints the page number padded to the drawing's
// page-number width, as the drawing view shows it.
TEST(CarriedSymbolPrint, APageNumberTextTakesTheDrawingsWidth)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the page";
    KvScratchFolder home;
    KvScratchFolder temp;
    const CString drawing = temp.File("number.ZMX");
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(1050, 1485);
    symbol->m_nSymNo = 77;
    symbol->m_bOwn = 1;
    symbol->m_bOwnFound = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* number = new CText;
    number->m_Text = CStringEx(L"*PG");
    number->m_dHeight = 80;
    number->m_nPosiH = 1;
    number->m_nPosiV = 1;
    symbol->m_pOwnList->AddTail(number);
    WriteExpandedDrawing(drawing, {symbol}, [](ZbnHeaderED& header) { header.digitsPG = 3; });
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPageOne(home, temp, "number", "Number", pdf));
    const std::vector<std::string> pages = batch_test::PdfPageWords(pdf, temp.Native("number.txt"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], "001");
}
