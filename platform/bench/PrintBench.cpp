// Printing a drawing to PDF through the layer against the toolkit: "Dc"
// prints 100 A3 pages of 5,000 lines and 500 texts each through a view's
// print loop (the application's printer, CPrintInfo, OnPrint, CDC) onto the
// PDF pseudo-printer; "Qt" draws the same primitives with one QPainter on a
// QPdfWriter. Both report their file size (bytes), so time and size can be
// compared as ratios.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QString>

#include "platform/afx/PrintInfo.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 100;
constexpr int kLinesPerPage = 5000;
constexpr int kTextsPerPage = 500;
// An A3 sheet of 420 x 297 mm has 4961 x 3508 dots at 300 per inch, so this value and the page
// size below must change together.
constexpr int kDpi = 300;
// A3 landscape at 300 DPI.
constexpr int kPageWidth = 4961, kPageHeight = 3508;
// Serves as font height on both sides and as the step from a label's top to its baseline on the Qt
// side.
constexpr int kTextHeight = 40;

struct Line {
    int x0, y0, x1, y1;
};
struct Label {
    int x, y;
    std::wstring text;
};

// One page's figures; every page draws the same ones shifted a little, so
// neither side can share work between pages.
const std::vector<Line>& PageLines()
{
    static std::vector<Line> lines;
    if (lines.empty()) {
        // The fixed seed gives both benchmarks the same lines in every run.
        unsigned v = 11;
        auto next = [&v](int m) {
            v = v * 1103515245u + 12345u;
            return static_cast<int>((v >> 8) % static_cast<unsigned>(m));
        };
        for (int i = 0; i < kLinesPerPage; ++i) {
            // The margins keep all lines on the sheet: x is at most 4260, the longest line adds
            // 639 and the page shift 6, giving 4905 of 4961.
            const int x = 100 + next(kPageWidth - 800), y = 100 + next(kPageHeight - 800);
            switch (i % 3) {
            case 0: lines.push_back({x, y, x + 40 + next(600), y}); break;
            case 1: lines.push_back({x, y, x, y + 40 + next(600)}); break;
            default: lines.push_back({x, y, x + next(400), y + next(400)}); break;
            }
        }
    }
    return lines;
}

const std::vector<Label>& PageLabels()
{
    static std::vector<Label> labels;
    if (labels.empty()) {
        for (int i = 0; i < kTextsPerPage; ++i) {
            // A grid of 20 columns and 25 rows: the last label, i = 499, stands at x = 4520, y =
            // 3200.
            const int x = 150 + (i % 20) * 230, y = 200 + (i / 20) * 125;
            labels.push_back({x, y, L"CR" + std::to_wstring(100 + i) + L" AC100V"});
        }
    }
    return labels;
}

fs::path OutputFile(const char* name)
{
    // The process number in the name keeps two runs at the same time from writing to one file.
    return fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".pdf");
}

// ---- through the layer ----

class DrawingView : public CView {
public:
    // Stays empty because OnPrint is overridden and draws the page itself.
    void OnDraw(CDC*) override {}
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        // Shifts by 0 to 6 dots according to the page number, so page 8 is moved by 1. The Qt loop
        // uses the same formula, which keeps the pages of both files alike.
        const int shift = static_cast<int>(info->m_nCurPage % 7);
        CPen* oldPen = dc->SelectObject(&m_pen);
        for (const Line& l : PageLines()) {
            dc->MoveTo(l.x0 + shift, l.y0);
            dc->LineTo(l.x1 + shift, l.y1);
        }
        CFont* oldFont = dc->SelectObject(&m_font);
        dc->SetBkMode(TRANSPARENT);
        for (const Label& t : PageLabels())
            dc->TextOut(t.x + shift, t.y, t.text.c_str(), static_cast<int>(t.text.size()));
        dc->SelectObject(oldFont);
        dc->SelectObject(oldPen);
    }
    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        // The page count has to be known before the print loop starts; it is what makes the job
        // 100 pages long.
        info->SetMaxPage(kPages);
        return DoPreparePrinting(info);
    }
    CPen m_pen{PS_SOLID, 0, RGB(0, 0, 0)};
    CFont m_font;
};

// Builds the two global memory blocks that describe a printer, names and settings, and hands them
// to the application. They are not freed here.
void HoldPdfPrinter(CWinApp& app, const std::u16string& output)
{
    // Three strings, each closed by a zero: a driver name without characters, the device PDF, and
    // the output path.
    const std::u16string tail = std::u16string() + u'\0' + u"PDF" + u'\0' + output + u'\0';
    // The offsets count characters, not bytes. The header has 8 bytes, so the driver name starts
    // at 4, the device name at 5 after one zero, and the path at 9 after the four characters of
    // PDF and its zero.
    const WORD first = sizeof(DEVNAMES) / 2;
    HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + tail.size() * 2);
    auto* p = static_cast<BYTE*>(GlobalLock(names));
    const DEVNAMES head{first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 5), 0};
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, tail.data(), tail.size() * 2);
    GlobalUnlock(names);
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
    // Eight bytes are three UTF-16 letters and the closing zero.
    std::memcpy(dm->dmDeviceName, u"PDF", 8);
    dm->dmSize = sizeof(DEVMODEW);
    // Names the members that are filled in; a setting without its flag here does not count.
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    dm->dmPaperSize = DMPAPER_A3;
    dm->dmPrintQuality = kDpi;
    GlobalUnlock(mode);
    app.SelectPrinter(names, mode);
}

void BM_Print_Dc_ViewToPdf(benchmark::State& state)
{
    // Static, because the function can be called more than once while the application object
    // should exist only once.
    static CWinApp app(L"PrintBench");
    const fs::path file = OutputFile("kvprint-dc");
    HoldPdfPrinter(app, file.u16string());
    DrawingView view;
    LOGFONTW lf{};
    lf.lfHeight = -kTextHeight;
    const char16_t face[] = u"MS Gothic";
    // The size includes the closing zero: ten characters of two bytes.
    std::memcpy(lf.lfFaceName, face, sizeof face);
    lf.lfCharSet = SHIFTJIS_CHARSET;
    view.m_font.CreateFontIndirect(&lf);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        CPrintInfo info;
        // Direct printing shows no print dialog, which would wait for a user.
        info.m_bDirect = TRUE;
        // A failed job marks the benchmark as failed and leaves the loop, so no file size is read
        // for it.
        if (!view.DoPrint(&info)) {
            state.SkipWithError("the print job failed");
            break;
        }
        bytes = fs::file_size(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // KV_BENCH_PDF=/tmp/x keeps the layer's file as /tmp/x.pdf for a look.
    if (const char* keep = std::getenv("KV_BENCH_PDF")) {
        // A failed copy is ignored, as it does not touch the measurement. The copy has to come
        // before the file is removed.
        std::error_code ignored;
        fs::copy_file(file, std::string(keep) + ".pdf", fs::copy_options::overwrite_existing, ignored);
    }
    fs::remove(file);
}

// ---- the toolkit alone ----

void BM_Print_Qt_PdfWriter(benchmark::State& state)
{
    const fs::path file = OutputFile("kvprint-qt");
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        {
            // Painter and writer live in an inner scope, so finishing the file is part of the
            // timed work and the size read below is that of the complete file.
            QPdfWriter pdf(QString::fromStdString(file.string()));
            pdf.setResolution(kDpi);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
            QPainter p(&pdf);
            QPen pen(QColor(0, 0, 0));
            pen.setWidth(0);
            QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
            font.setPixelSize(kTextHeight);
            for (int page = 1; page <= kPages; ++page) {
                if (page > 1)
                    pdf.newPage();
                const int shift = page % 7;
                p.setPen(pen);
                for (const Line& l : PageLines())
                    p.drawLine(l.x0 + shift, l.y0, l.x1 + shift, l.y1);
                p.setFont(font);
                // y is the top of the label, as TextOut takes it, while drawText wants the
                // baseline, so the text height is added.
                for (const Label& t : PageLabels())
                    p.drawText(t.x + shift, t.y + kTextHeight, QString::fromStdWString(t.text));
            }
        }
        bytes = fs::file_size(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    fs::remove(file);
}

}  // namespace

// Two fixed passes, because each one prints 100 pages and the library would otherwise choose the
// number itself.
BENCHMARK(BM_Print_Qt_PdfWriter)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_Print_Dc_ViewToPdf)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Must be set before AfxWinInit starts Qt; a value from outside is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    KvUseFixedMetrics(TRUE);
    AfxWinInit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
