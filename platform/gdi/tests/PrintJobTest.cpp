/*
 * Prints to PDF files through CDC and judges them by what pdfinfo, pdftotext and pdftoppm read
 * back, after a separate check of the paper-size look-ups. A print test creates the device on a
 * file in a temporary folder, then calls StartDoc, StartPage, EndPage and EndDoc in that order,
 * and deletes the device before any tool opens the file. Paper look-ups count in tenths of a
 * millimetre, drawing in pixels at 300 DPI, and page sizes read back in whole millimetres.
 */
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PaperTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Declared first in each test, so it is destroyed last, after the device that writes into the
// folder. The name depends on the process id alone, so only one may be alive at a time in a
// process: the first to go removes the folder for both.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kvjob-" + std::to_string(getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// Returns standard output only. The exit code is dropped, and a command that cannot start gives an
// empty string, so callers must check what they get.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Page sizes of a PDF in millimetres, read back by the PDF tools.
std::vector<std::pair<int, int>> PageSizesMM(const fs::path& pdf)
{
    // The page range makes pdfinfo print one numbered size line per page, which is the form the
    // pattern below matches; pages after 99 are not read.
    const std::string info = Shell("pdfinfo -f 1 -l 99 '" + pdf.string() + "' 2>/dev/null");
    std::vector<std::pair<int, int>> sizes;
    const std::regex line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    // A point is 1/72 inch, so a width of 595.28 becomes 595.28 * 25.4 / 72 = 210 mm. Rounding
    // absorbs the fraction lost in whole pixels or points.
    for (auto it = std::sregex_iterator(info.begin(), info.end(), line); it != std::sregex_iterator(); ++it)
        sizes.emplace_back(static_cast<int>(std::lround(std::stod((*it)[1]) * 25.4 / 72)),
                           static_cast<int>(std::lround(std::stod((*it)[2]) * 25.4 / 72)));
    return sizes;
}

DEVMODEW Mode(short paper, short orientation)
{
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    // dmFields names the members that are meant to count; the ones set below must be flagged here.
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    dm.dmPrintQuality = 300;
    return dm;
}

TEST(PaperTable, PrinterCodesAndSheetCodes)
{
    struct Row {
        short code;
        LONG w, h;
    };
    // Sizes are in tenths of a millimetre, so A4 is 2100 by 2970. DMPAPER_B4 is the JIS sheet of
    // 257 by 364 mm, not the ISO one of 250 by 353, and the two must stay apart.
    for (const Row& r : {Row{DMPAPER_A4, 2100, 2970}, Row{DMPAPER_A3, 2970, 4200}, Row{DMPAPER_A2, 4200, 5940},
                         Row{DMPAPER_A5, 1480, 2100}, Row{DMPAPER_B4, 2570, 3640}, Row{DMPAPER_B5, 1820, 2570},
                         Row{DMPAPER_ISO_B4, 2500, 3530}}) {
        SIZE s{};
        ASSERT_TRUE(KvPaperSizeOf(r.code, &s)) << r.code;
        EXPECT_EQ(s.cx, r.w) << r.code;
        EXPECT_EQ(s.cy, r.h) << r.code;
    }
    SIZE s{};
    EXPECT_FALSE(KvPaperSizeOf(4242, &s));
    DEVMODEW custom{};
    EXPECT_FALSE(KvPaperSizeOf(DMPAPER_USER, &s, &custom)) << "a custom paper needs its size";
    custom.dmPaperWidth = 1000;
    custom.dmPaperLength = 1500;
    ASSERT_TRUE(KvPaperSizeOf(DMPAPER_USER, &s, &custom));
    EXPECT_EQ(s.cx, 1000);
    EXPECT_EQ(s.cy, 1500);

    struct Sheet {
        int code;
        LONG w, h;
        short dm;
        bool landscape;
    };
    // The dm values 9, 8 and 66 are DMPAPER_A4, DMPAPER_A3 and DMPAPER_A2; the two largest sheets
    // are expected with 0. Codes 7 and -1 give the same upright A3 as code 2.
    for (const Sheet& r : {Sheet{0, 2100, 2970, 9, false}, Sheet{1, 2970, 2100, 9, true}, Sheet{2, 2970, 4200, 8, false},
                           Sheet{3, 4200, 2970, 8, true}, Sheet{4, 5940, 4200, 66, true},
                           Sheet{5, 8400, 5940, 0, true}, Sheet{6, 11880, 8400, 0, true},
                           Sheet{7, 2970, 4200, 8, false}, Sheet{-1, 2970, 4200, 8, false}}) {
        const KvSheetPaper p = KvSheetPaperOf(r.code);
        EXPECT_EQ(p.size.cx, r.w) << r.code;
        EXPECT_EQ(p.size.cy, r.h) << r.code;
        EXPECT_EQ(p.dmPaperSize, r.dm) << r.code;
        EXPECT_EQ(p.landscape, r.landscape) << r.code;
    }
}

TEST(PrintJob, OrientationAndPaperChangeBetweenPages)
{
    TempDir dir;
    const fs::path file = dir.path / "job.pdf";
    // Made for A3; the job's first page is reset to A4 after the start.
    DEVMODEW dm = Mode(DMPAPER_A3, DMORIENT_PORTRAIT);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", file.wstring().c_str(), &dm));
    // 297 mm at 300 DPI is 297 * 300 / 25.4 = 3507.9 pixels; the tolerance allows for rounding.
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 297 * 300 / 25.4, 2);
    EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), 420 * 300 / 25.4, 3);
    ASSERT_GT(dc.StartDoc(L"Three pages"), 0);

    struct Step {
        short paper, orientation;
        double wmm, hmm;
    };
    const Step steps[] = {{DMPAPER_A4, DMORIENT_PORTRAIT, 210, 297},
                          {DMPAPER_A4, DMORIENT_LANDSCAPE, 297, 210},
                          {DMPAPER_A3, DMORIENT_PORTRAIT, 297, 420}};
    for (const Step& st : steps) {
        DEVMODEW m = Mode(st.paper, st.orientation);
        // The paper may change only between pages: after StartDoc or EndPage and before the next
        // StartPage. The device figures must follow at once, as the frame below is drawn from
        // them.
        ASSERT_TRUE(dc.ResetDC(&m));
        EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), st.wmm * 300 / 25.4, 3) << st.wmm;
        EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), st.hmm * 300 / 25.4, 3) << st.hmm;
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), static_cast<int>(st.wmm));
        ASSERT_GT(dc.StartPage(), 0);
        EXPECT_FALSE(dc.ResetDC(&m)) << "not while a page is open";
        // A frame along the whole printable area.
        dc.Rectangle(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();
    const auto sizes = PageSizesMM(file);
    // Must stop the test on a wrong count, since the loop below indexes three entries.
    ASSERT_EQ(sizes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sizes[i].first, static_cast<int>(steps[i].wmm)) << "page " << i + 1;
        EXPECT_EQ(sizes[i].second, static_cast<int>(steps[i].hmm)) << "page " << i + 1;
    }
}

TEST(PrintJob, ResetBeforeTheDocumentSetsTheFirstPage)
{
    TempDir dir;
    const fs::path file = dir.path / "a3.pdf";
    CDC dc;
    // Made without a DEVMODE, so the A3 landscape size seen below can come only from ResetDC.
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", file.wstring().c_str(), nullptr));
    DEVMODEW a3 = Mode(DMPAPER_A3, DMORIENT_LANDSCAPE);
    ASSERT_TRUE(dc.ResetDC(&a3));
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 420);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
    ASSERT_GT(dc.StartDoc(L"A3"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.MoveTo(0, 0);
    dc.LineTo(100, 100);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();
    const auto sizes = PageSizesMM(file);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], std::make_pair(420, 297));
    EXPECT_FALSE(ResetDC(nullptr, &a3));
}

TEST(PrintJob, TextOfThePdfIsTheTextDrawn)
{
    TempDir dir;
    const fs::path file = dir.path / "text.pdf";
    DEVMODEW dm = Mode(DMPAPER_A4, DMORIENT_PORTRAIT);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", file.wstring().c_str(), &dm));
    const std::vector<std::wstring> lines = {L"AC100V", L"Latin 0123 line 4567", L"回路図 端子台 X1-24", L"端子・番号",
                                             L"Plain text, with spaces."};
    ASSERT_GT(dc.StartDoc(L"Text"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    struct Face {
        const wchar_t* name;
        int height;
    };
    int y = 100;
    // Each line moves down by twice the font height, which keeps lines apart and in reading order
    // for pdftotext. The last one starts at y = 1900, well within the roughly 3508 pixels of an A4
    // page.
    for (const Face& face : {Face{L"", 60}, Face{L"MS Gothic", 80}, Face{L"Arial", 50}}) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(-face.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                    face.name));
        CFont* old = dc.SelectObject(&font);
        for (const std::wstring& text : lines) {
            dc.TextOut(100, y, text.c_str(), static_cast<int>(text.size()));
            y += face.height * 2;
        }
        // The font is destroyed at the end of each round, so the old one goes back into the device
        // first.
        dc.SelectObject(old);
    }
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();

    const std::string text = Shell("pdftotext -enc UTF-8 '" + file.string() + "' - 2>/dev/null");
    std::vector<std::string> got;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // pdftotext ends a page with a form feed. Stripping it along with trailing blanks, and
        // dropping lines left empty, leaves just the text drawn.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f' || line.back() == '\r'))
            line.pop_back();
        if (!line.empty())
            got.push_back(line);
        at = end + 1;
    }
    std::vector<std::string> want;
    for (int face = 0; face < 3; ++face)
        for (const std::wstring& l : lines) {
            // Encodes to UTF-8 by hand in up to three bytes, enough for characters up to U+FFFF,
            // and the lines hold none beyond. For example U+56DE becomes E5 9B 9E.
            std::string u8;
            for (wchar_t c : l) {
                const auto cp = static_cast<unsigned>(c);
                if (cp < 0x80) {
                    u8 += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    u8 += static_cast<char>(0xC0 | (cp >> 6));
                    u8 += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    u8 += static_cast<char>(0xE0 | (cp >> 12));
                    u8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    u8 += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
            want.push_back(u8);
        }
    EXPECT_EQ(got, want);
}

// A drawing's text lays its characters in cells (ExtTextOut with advances).
// On paper each run of them prints as the same glyphs at the same places as
// the characters printed one by one, and the PDF gives back the text.
TEST(PrintJob, CharactersAtGivenAdvancesPrintAsTheyDoOneByOne)
{
    TempDir dir;
    const fs::path file = dir.path / "cells.pdf";
    DEVMODEW dm = Mode(DMPAPER_A4, DMORIENT_PORTRAIT);
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", file.wstring().c_str(), &dm));
    struct Run {
        const wchar_t* face;
        int height;
        std::wstring text;
        std::vector<INT> dx;
    };
    // Each run needs exactly one advance per character, as both ways of drawing index or pass dx
    // by the text's length. Uneven values such as 31, 59 and 11 make a run laid out at a steady
    // step differ from page 1.
    const std::vector<Run> runs = {
        {L"MS Gothic", 60, L"AC100V K1-24", {30, 31, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
        {L"MS Gothic", 60, L"回路図端子台", {60, 61, 60, 60, 59, 60}},
        {L"Arial", 50, L"Wire 101", {25, 40, 11, 20, 25, 25, 25, 25}},
    };
    ASSERT_GT(dc.StartDoc(L"Cells"), 0);
    // Page 1 holds the single characters and page 2 the runs; the comparisons below rely on this
    // order.
    for (const bool oneByOne : {true, false}) {
        ASSERT_GT(dc.StartPage(), 0);
        // With an opaque background each single character would paint its own box, which could
        // cover part of its neighbour.
        dc.SetBkMode(TRANSPARENT);
        int y = 100;
        for (const Run& run : runs) {
            CFont font;
            ASSERT_TRUE(font.CreateFont(-run.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                        0, run.face));
            CFont* old = dc.SelectObject(&font);
            const int n = static_cast<int>(run.text.size());
            if (oneByOne) {
                int x = 100;
                for (int i = 0; i < n; ++i) {
                    dc.TextOut(x, y, run.text.c_str() + i, 1);
                    // The first run's characters start at 100, 130, 161, 191 and so on, the places
                    // its advances must give on page 2.
                    x += run.dx[static_cast<size_t>(i)];
                }
            } else {
                dc.ExtTextOut(100, y, 0, nullptr, run.text.c_str(), static_cast<UINT>(n), run.dx.data());
            }
            dc.SelectObject(old);
            y += run.height * 2;
        }
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    dc.DeleteDC();

    const std::string pages = (dir.path / "page").string();
    // Rendering at the device's own 300 DPI makes one picture pixel stand for one drawing unit, so
    // a shift of one unit shows.
    Shell("pdftoppm -r 300 -gray '" + file.string() + "' '" + pages + "' 2>/dev/null");
    const std::string one = Shell("cat '" + pages + "-1.pgm' 2>/dev/null");
    const std::string two = Shell("cat '" + pages + "-2.pgm' 2>/dev/null");
    // If rendering failed, both strings would be empty and compare equal, so the size is checked
    // first.
    ASSERT_GT(one.size(), 1000u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both pictures, millions of bytes
    // each, on failure.
    EXPECT_TRUE(one == two) << "the runs print otherwise than their characters one by one";
    const auto textOf = [&file](int page) {
        const std::string n = std::to_string(page);
        return Shell("pdftotext -f " + n + " -l " + n + " -enc UTF-8 '" + file.string() + "' - 2>/dev/null");
    };
    const std::string text = textOf(2);
    EXPECT_EQ(text, textOf(1));
    EXPECT_NE(text.find("AC100V"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE7\xAB\xAF\xE5\xAD\x90"), std::string::npos) << text;
}

}  // namespace
