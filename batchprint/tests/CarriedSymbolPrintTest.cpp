// The batch printer's view is output-only, through the started batch
// printer: a symbol that an expanded drawing carries prints from its own copy
// (the library of the page does not hold it, so the library's answer would be
// the missing-symbol cross), a connect line is cut where a symbol sits on it,
// an up/down mark stays off the paper, and a symbol's texts show what the
// drawing view shows: its page-number text the drawing's page-number width,
// its device names the drawing's and the page's prefixes, a coil its contacts'
// places.
#include "batchprint/tests/BatchTestSupport.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"

#include <algorithm>
#include <cmath>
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

// One page of a test drawing: its entities (the file takes them) and what
// changes in its record, a circuit page (kind 1) on A4 upright before that.
struct PageContent {
    std::vector<CEntity*> entities;
    std::function<void(CPageInfo&)> record;
    std::vector<CEntity*> format;  // the format the page carries (none when empty)
};

// A "#VX0" drawing of the pages in their order; `editHeader` may change the
// drawing's header.
void WriteExpandedPages(const CString& path, const std::vector<PageContent>& pages,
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
    short number = 0;
    for (const PageContent& page : pages) {
        CObList list;
        for (CEntity* e : page.entities)
            list.AddTail(e);
        CPageInfo info;
        info.pageKind = 1;
        if (page.record)
            page.record(info);
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        CObList format;
        for (CEntity* e : page.format)
            format.AddTail(e);
        const BYTE block[232] = {};
        const BYTE table[136] = {};
        const CRefArea area;
        if (!page.format.empty())
            writer.SetWriterFormatData(&format, block, table, &area);
        while (!format.IsEmpty())
            delete static_cast<CEntity*>(format.RemoveHead());
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, ++number, &info, 0), 1)
            << writer.GetLastErrorString().GetString();
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();
}

// The same, one circuit page holding the entities.
void WriteExpandedDrawing(const CString& path, std::initializer_list<CEntity*> entities,
                          const std::function<void(ZbnHeaderED&)>& editHeader = {})
{
    WriteExpandedPages(path, {PageContent{entities, {}}}, editHeader);
}

// KVPTR prints the pages (the page text) of temp's <file>.ZMX to PDF under
// the print name; pdf is the file it made.
void PrintPages(const KvScratchFolder& home, const KvScratchFolder& temp, const std::string& file,
                const std::string& name, const std::string& pageText, std::string& pdf)
{
    batch_test::WriteBytes(temp.Native((file + ".ZMX.KVPTR.INI").c_str()), "[FILE]\r\nNAME=" + name + "\r\n");
    ASSERT_EQ(batch_test::RunKvptr(home.path,
                                   {temp.path, temp.path, temp.Native((file + ".ZMX").c_str()), pageText, "1.0", "0",
                                    "0", "0", "0", "1", "0", "0", "0", "0.0", "0.0", "0"},
                                   temp.Native("run.log")),
              0);
    pdf = home.Native(("PDF/" + name + ".pdf").c_str());
    ASSERT_TRUE(std::filesystem::exists(pdf)) << batch_test::ReadBytes(temp.Native("run.log"))
                                              << batch_test::ReadBytes(home.Native("LPTLOG.TXT"));
}

// A symbol at the point carrying its own definition (the entities, which it
// takes); its attribute texts as (code, value) pairs.
CSymbol* CarriedSymbol(CDoublePoint at, const std::vector<CEntity*>& definition,
                       std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes = {})
{
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = at;
    symbol->m_nSymNo = 77;
    symbol->m_bOwn = 1;
    symbol->m_bOwnFound = 1;
    symbol->m_pOwnList = new CEntityList(10);
    for (CEntity* e : definition)
        symbol->m_pOwnList->AddTail(e);
    for (const auto& [code, value] : attributes)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// A text of each string for a symbol's definition, 80 high and centred, 200
// apart downwards from the symbol's origin.
std::vector<CEntity*> CodeTexts(std::initializer_list<const wchar_t*> strings)
{
    std::vector<CEntity*> texts;
    double y = 0;
    for (const wchar_t* string : strings) {
        auto* text = new CText;
        text->m_Text = CStringEx(string);
        text->m_ptOrigin = CDoublePoint(0, y);
        text->m_dHeight = 80;
        text->m_nPosiH = 1;
        text->m_nPosiV = 1;
        texts.push_back(text);
        y -= 200;
    }
    return texts;
}

// Each test prints to PDF and reads the page back with the PDF tools.
struct CarriedSymbolPrint : ::testing::Test {
    KvScratchFolder home;
    KvScratchFolder temp;

    void SetUp() override
    {
        if (std::system("command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no pdftoppm and pdftotext to look at the page";
    }
};

}  // namespace

TEST_F(CarriedSymbolPrint, ASymbolTheDrawingCarriesPrintsFromItsOwnCopy)
{
    const CString drawing = temp.File("carried.ZMX");
    auto* disc = new CCircle;
    disc->m_dRadius = 300;
    disc->m_bPaint = 1;
    WriteExpandedDrawing(drawing, {CarriedSymbol(CDoublePoint(1050, 1485), {disc})});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "carried", "Carried", "1", pdf));
    // The disc fills most of its square (some 1800 dots at this size); the
    // cross would be a few.
    EXPECT_GT(DarkIn(pdf, temp.Native("carried"), 850, 1285, 1250, 1685), 800);
}

// A page of a drawing that carries its formats prints the format it carries,
// not the format folder's of the name in its record.
TEST_F(CarriedSymbolPrint, APageOfAnExpandedDrawingPrintsTheFormatItCarries)
{
    auto disc = [](double x, double y) {
        auto* c = new CCircle;
        c->m_ptCenter = CDoublePoint(x, y);
        c->m_dRadius = 200;
        c->m_bPaint = 1;
        return c;
    };
    {
        CObList folderFormat;
        folderFormat.AddTail(disc(1600, 600));
        CDLL_Rawfile writer(&folderFormat);
        SymHeader fh{};
        ASSERT_TRUE(writer.FmtDataWrite(temp.File("FOLDER.FMW"), &fh, nullptr, nullptr, 7));
        while (!folderFormat.IsEmpty())
            delete static_cast<CObject*>(folderFormat.RemoveHead());
    }
    const CString drawing = temp.File("formats.ZMX");
    WriteExpandedPages(drawing, {PageContent{{}, [](CPageInfo& info) { info.m_strFormatName = L"FOLDER"; },
                                             {disc(500, 2400)}}});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "formats", "Formats", "1", pdf));
    const std::string stem = temp.Native("formats");
    EXPECT_GT(DarkIn(pdf, stem, 350, 2250, 650, 2550), 300) << "the carried format's disc";
    EXPECT_EQ(DarkIn(pdf, stem, 1450, 450, 1750, 750), 0) << "the folder's format";
}

// An up/down mark is for the screen of an editable drawing: the batch
// printer's output-only view leaves it off the paper, while a filled circle
// drawn beside it prints.
TEST_F(CarriedSymbolPrint, AnUpDownMarkStaysOffTheBatchPrint)
{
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
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "riser", "Riser", "1", pdf));
    // Any ink at all counts: the mark's hatch and outline are thin.
    EXPECT_GT(DarkIn(pdf, temp.Native("riser"), 850, 500, 1250, 900, 100, 250), 500) << "the page was not printed";
    EXPECT_EQ(DarkIn(pdf, temp.Native("riser"), 780, 1380, 1320, 1920, 100, 250), 0);
}

// A connect line through a symbol prints only outside the symbol's two
// connection points, as the drawing view shows it.
TEST_F(CarriedSymbolPrint, AConnectLinePrintsOnlyOutsideTheSymbolOnIt)
{
    const CString drawing = temp.File("wire.ZMX");
    // The symbol's body is a disc above the wire, between connection points
    // 200 to either side of its origin.
    auto* disc = new CCircle;
    disc->m_ptCenter = CDoublePoint(0, 200);
    disc->m_dRadius = 60;
    disc->m_bPaint = 1;
    std::vector<CEntity*> definition{disc};
    for (double x : {-200.0, 200.0}) {
        auto* point = new CContPoint;
        point->SetPoint(CDoublePoint(x, 0));
        definition.push_back(point);
    }
    CSymbol* symbol = CarriedSymbol(CDoublePoint(1050, 1485), definition);
    auto* wire = new CElecLine;
    wire->m_ptStart = CDoublePoint(450, 1485);
    wire->m_ptEnd = CDoublePoint(1650, 1485);
    wire->m_bHorizontal = 1;
    wire->m_nLineKind = 1;
    wire->m_bConnectStart = wire->m_bConnectEnd = 1;
    wire->m_nPen = 5;
    WriteExpandedDrawing(drawing, {wire, symbol});
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "wire", "Wire", "1", pdf));
    const std::string stem = temp.Native("wire");
    EXPECT_GT(DarkIn(pdf, stem, 500, 1440, 800, 1530, 100, 250), 0) << "the wire left of the symbol";
    EXPECT_GT(DarkIn(pdf, stem, 1300, 1440, 1600, 1530, 100, 250), 0) << "the wire right of the symbol";
    EXPECT_GT(DarkIn(pdf, stem, 1000, 1640, 1100, 1730, 100, 250), 0) << "the symbol's disc";
    EXPECT_EQ(DarkIn(pdf, stem, 900, 1440, 1200, 1530, 100, 250), 0) << "the wire inside the symbol";
}

// "*PG" in a symbol prints the page number padded to the drawing's
// page-number width, as the drawing view shows it.
TEST_F(CarriedSymbolPrint, APageNumberTextTakesTheDrawingsWidth)
{
    const CString drawing = temp.File("number.ZMX");
    WriteExpandedDrawing(drawing, {CarriedSymbol(CDoublePoint(1050, 1485), CodeTexts({L"*PG"}))},
                         [](ZbnHeaderED& header) { header.digitsPG = 3; });
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "number", "Number", "1", pdf));
    const std::vector<std::string> pages = batch_test::PdfPageWords(pdf, temp.Native("number.txt"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], "001");
}

// Attribute texts print as the drawing view shows them: a device name loses
// the drawing's prefix character and takes its page's device-name prefix
// (a comment keeps the character), and a coil's "*TA" and "*TB" texts show
// the places of its contacts on another page, in turn.
TEST_F(CarriedSymbolPrint, AttributeTextsTakeTheDrawingsPrefixesAndTheCoilsContactPlaces)
{
    const CString drawing = temp.File("names.ZMX");
    auto contact = [](double x, double y, const wchar_t* code) {
        auto* s = new CSymbol;
        s->m_ptOrigin = CDoublePoint(x, y);
        s->m_nSymNo = 1;
        s->m_AttList.AddTail(new CSymAttText(code, L"K1"));
        return s;
    };
    WriteExpandedPages(
        drawing,
        {{{CarriedSymbol(CDoublePoint(1050, 1485), CodeTexts({L"*CS", L"*GS"}), {{L"*CS", L"M#2"}, {L"*GS", L"AB#C"}})},
          [](CPageInfo& info) { info.m_strDevicePrefix = L"=P"; }},
         {{CarriedSymbol(CDoublePoint(400, 2000), CodeTexts({L"*TA", L"(*TA)", L"*TB"}), {{L"*CS", L"K1"}})}, {}},
         // Rows 100 apart from the top: the a-contacts stand in rows 4 and
         // 16, the b-contact in row 10.
         {{contact(800, 2400, L"*AS"), contact(800, 1200, L"*AS"), contact(1200, 1800, L"*BS")},
          [](CPageInfo& info) {
              info.gridOriginX = 100;
              info.gridOriginY = 100;
              info.rowCount = 27;
              info.columnCount = 19;
              info.rowPitch = 100;
              info.columnPitch = 100;
              info.labelNumeric[0] = 1;
          }}},
        [](ZbnHeaderED& header) {
            header.plcPrefixSwitch = 1;
            header.plcPrefixChar = L'#';
        });
    std::string pdf;
    ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, "names", "Names", "1-2", pdf));
    const std::vector<std::string> pages = batch_test::PdfPageWords(pdf, temp.Native("names.txt"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("=PM2"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("AB#C"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[1], "304(316)310");
}

// A slanted text prints slanted, as the drawing view draws it: the printer's
// font of a text with a slant is an italic one. The ink of a column of tall
// upright strokes leans right in its upper half only when it is slanted.
// The same print shows the page's classification by the name the program
// folder's classification file gives it.
TEST_F(CarriedSymbolPrint, ASlantedTextLeansAndAClassificationPrintsItsName)
{
    batch_test::WriteBytes(home.Native("pgclass.set"), "4\tPower\tP\n");
    // The mean x (dots) of the dark pixels in each half of the box, at 100
    // dots an inch; false without a picture or ink.
    auto halves = [](const std::string& pdf, const std::string& stem, double& upper, double& lower) {
        const std::string render = "pdftoppm -gray -r 100 -singlefile '" + pdf + "' '" + stem + "'";
        if (std::system(render.c_str()) != 0)
            return false;
        std::istringstream in(batch_test::ReadBytes(stem + ".pgm"));
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (magic != "P5" || w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h)
            return false;
        // The world box 500..1600 by 1100..1900 (y up); its inked rows are
        // cut in two at their middle.
        const int top = h * (2970 - 1900) / 2970, bottom = h * (2970 - 1100) / 2970;
        const int left = w * 500 / 2100, right = w * 1600 / 2100;
        auto dark = [&](int x, int y) { return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * w + x]) < 128; };
        int first = bottom, last = top;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (dark(x, y)) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        double sum[2] = {0, 0};
        int count[2] = {0, 0};
        for (int y = first; y <= last; ++y)
            for (int x = left; x < right; ++x)
                if (dark(x, y)) {
                    const int half = 2 * y < first + last ? 0 : 1;
                    sum[half] += x;
                    ++count[half];
                }
        if (count[0] == 0 || count[1] == 0)
            return false;
        upper = sum[0] / count[0];
        lower = sum[1] / count[1];
        return true;
    };
    struct Case {
        const char* file;
        double slant;
    };
    double lean[2] = {0, 0};
    for (int i = 0; const Case& c : {Case{"upright", 0.0}, Case{"slanted", 20.0}}) {
        auto* text = new CText;
        text->m_Text = CStringEx(L"IIIIII");
        text->m_ptOrigin = CDoublePoint(1050, 1485);
        text->m_dHeight = 300;
        text->m_nPosiH = 0;
        text->m_nPosiV = 1;
        text->m_dSlant = c.slant;
        // Below the measured box, in the format the page carries: the name
        // of the page's classification.
        auto* name = new CText;
        name->m_Text = CStringEx(L"*PCN");
        name->m_ptOrigin = CDoublePoint(1050, 600);
        name->m_dHeight = 80;
        WriteExpandedPages(temp.File((std::string(c.file) + ".ZMX").c_str()),
                           {PageContent{{text}, [](CPageInfo& info) { info.m_nClassNo = 4; }, {name}}});
        std::string pdf;
        ASSERT_NO_FATAL_FAILURE(PrintPages(home, temp, c.file, c.file, "1", pdf));
        double upper = 0, lower = 0;
        ASSERT_TRUE(halves(pdf, temp.Native(c.file), upper, lower)) << c.file;
        lean[i++] = upper - lower;
        const std::vector<std::string> words = batch_test::PdfPageWords(pdf, temp.Native("words.txt"));
        ASSERT_EQ(words.size(), 1u);
        EXPECT_NE(words[0].find("Power"), std::string::npos) << words[0];
    }
    EXPECT_LT(std::abs(lean[0]), 2.0) << "the upright text";
    EXPECT_GT(lean[1], 4.0) << "the slanted text";
}

// A symbol library given to KVPTR prints the listed symbols it holds, one a
// page, each drawn where its own entities stand; numbers it lacks are passed.
TEST_F(CarriedSymbolPrint, ASymbolLibraryPrintsTheListedSymbolsItHolds)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdfinfo to count the pages";
    const CString library = temp.File("parts.STL");
    CDLL_Rawfile make;
    make.m_nDrawingType = 1;
    ASSERT_EQ(make.CreateSybmolFile(library), 1);
    for (const auto& [number, x] : {std::pair<short, double>{2, 525}, {5, 1575}}) {
        CObList list;
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(x, 1485);
        circle->m_dRadius = 200;
        list.AddTail(circle);
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.symbolNumber = number;
        EXPECT_EQ(rw.SymDataWrite(library, &header, number, 0, nullptr, nullptr, &info, 0), 1);
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    batch_test::WriteBytes(temp.Native("parts.STL.KVPTR.INI"), "[FILE]\r\nNAME=Parts\r\n");
    ASSERT_EQ(batch_test::RunKvptr(home.path,
                                   {temp.path, temp.path, temp.Native("parts.STL"), "1-6", "1.0", "0", "0", "0", "0",
                                    "1", "0", "0", "0", "0.0", "0.0", "0"},
                                   temp.Native("run.log")),
              0);
    const std::string pdf = home.Native("PDF/Parts.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << batch_test::ReadBytes(temp.Native("run.log"))
                                              << batch_test::ReadBytes(home.Native("LPTLOG.TXT"));
    const std::string info = temp.Native("info.txt");
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    EXPECT_NE(batch_test::ReadBytes(info).find("Pages:           2"), std::string::npos)
        << batch_test::ReadBytes(info);
    // The first page is symbol 2: its circle on the left, nothing on the right.
    EXPECT_GT(DarkIn(pdf, temp.Native("parts"), 375, 1335, 675, 1635), 5);
    EXPECT_EQ(DarkIn(pdf, temp.Native("parts"), 1425, 1335, 1725, 1635), 0);
}
