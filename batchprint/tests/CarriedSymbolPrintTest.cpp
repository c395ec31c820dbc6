// A symbol that an expanded drawing carries prints from its own copy through
// the started batch printer, as the drawing view shows it: the library of
// the page does not hold it, so the library's answer would be the
// missing-symbol cross.
#include "batchprint/tests/BatchTestSupport.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Symbol.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

// Dark pixels (gray below 128) of the PDF's first page at 20 dots an inch
// inside the world box (A4 upright, y up), or -1 without a picture.
int DarkIn(const std::string& pdf, const std::string& stem, double x1, double y1, double x2, double y2)
{
    if (std::system(("pdftoppm -gray -r 20 -singlefile '" + pdf + "' '" + stem + "'").c_str()) != 0)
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
            dark += static_cast<unsigned char>(pixels[static_cast<size_t>(y) * w + x]) < 128 ? 1 : 0;
    return dark;
}

// A "#VX0" drawing of one circuit page holding the entities (the file
// takes them).
void WriteExpandedDrawing(const CString& path, std::initializer_list<CEntity*> entities)
{
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeVX0;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#VX0");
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
    batch_test::WriteBytes(temp.Native("carried.ZMX.KVPTR.INI"), "[FILE]\r\nNAME=Carried\r\n");
    ASSERT_EQ(batch_test::RunKvptr(home.path,
                                   {temp.path, temp.path, temp.Native("carried.ZMX"), "1", "1.0", "0", "0", "0", "0",
                                    "1", "0", "0", "0", "0.0", "0.0", "0"},
                                   temp.Native("run.log")),
              0);
    const std::string pdf = home.Native("PDF/Carried.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << batch_test::ReadBytes(temp.Native("run.log"))
                                                 << batch_test::ReadBytes(home.Native("LPTLOG.TXT"));
    // The disc fills most of its square (some 1800 dots at this size); the
    // cross would be a few.
    EXPECT_GT(DarkIn(pdf, temp.Native("carried"), 850, 1285, 1250, 1685), 800);
}
