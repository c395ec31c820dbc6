/*
 * Prints to a PDF file through a device context and reads the file back to see what was written.
 * The first test follows the order a print job needs: create the device, start the document, start
 * and end its pages, end the document, and only then look for the file. It repeats the start with
 * an abort in place of the end. The second test covers devices that cannot be created and a screen
 * that refuses a document.
 */
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
        ++n;
    return n;
}

TEST(Printer, PdfDeviceWritesPagesOfTheChosenPaper)
{
    // The process id keeps runs that happen at the same time out of each other's directory, which
    // matters because the entries in it are counted later.
    const fs::path dir = fs::temp_directory_path() / ("kvpdf-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "print.pdf";
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPrintQuality = 300;
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", file.wstring().c_str(), &dm));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    // Landscape puts the long side of A4 across: 297 mm at 300 dots per inch is 297 * 300 / 25.4,
    // about 3507.9 pixels. The tolerance of 2 covers rounding.
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 297 * 300 / 25.4, 2);
    EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), 210 * 300 / 25.4, 2);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 297);

    EXPECT_LT(dc.StartPage(), 0) << "no page before the document";
    ASSERT_GT(dc.StartDoc(L"Test print"), 0);
    for (int page = 0; page < 2; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
        dc.SelectObject(&pen);
        dc.MoveTo(100, 100);
        dc.LineTo(2000, 100);
        CBrush hatch(HS_CROSS, RGB(0, 0, 255));
        dc.SelectObject(&hatch);
        dc.Rectangle(100, 200, 800, 600);
        dc.TextOut(100, 800, L"回路図 page", 8);
        // The pen and the brush die at the end of this pass while the device lives on, so the
        // stock objects take their place first.
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectStockObject(WHITE_BRUSH);
        ASSERT_GT(dc.EndPage(), 0);
    }
    EXPECT_FALSE(fs::exists(file)) << "nothing at the target before the end";
    ASSERT_GT(dc.EndDoc(), 0);
    const std::string pdf = ReadAll(file);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    // A page tree node has the type /Pages, which also begins with /Page. Counting the name
    // together with the character after it leaves the page objects only.
    EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page ") +
                  Count(pdf, "/Type /Page/") + Count(pdf, "/Type /Page>"),
              2);
    dc.DeleteDC();

    // An aborted document leaves nothing behind.
    const fs::path aborted = dir / "aborted.pdf";
    CDC dc2;
    ASSERT_TRUE(dc2.CreateDC(nullptr, L"PDF", aborted.wstring().c_str(), nullptr));
    ASSERT_GT(dc2.StartDoc(L"Aborted"), 0);
    dc2.StartPage();
    dc2.Rectangle(0, 0, 100, 100);
    EXPECT_GT(dc2.AbortDoc(), 0);
    dc2.DeleteDC();
    // print.pdf from the first half is the one entry allowed, so a leftover temporary file would
    // show here too.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(fs::exists(aborted));
    fs::remove_all(dir);
}

TEST(Printer, UnknownPrinterAndMissingPdfPathFail)
{
    CDC dc;
    EXPECT_FALSE(dc.CreateDC(L"WINSPOOL", L"No Such Printer 42", nullptr, nullptr));
    EXPECT_FALSE(dc.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    CDC screen;
    ASSERT_TRUE(screen.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr));
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), kScreenWidth);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), kScreenDpi);
    EXPECT_LT(screen.StartDoc(L"x"), 0) << "the screen prints nothing";
}

}  // namespace
