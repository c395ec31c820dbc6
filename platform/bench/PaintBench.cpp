// The drawing path against the toolkit: each "Dc" case does through CDC
// what the "Qt" case beside it does with one QPainter on the same kind of
// image, so their ratio is the cost of the layer. allocs/iter counts every
// allocation of the process during the timed loop.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// ---- allocation counting ----

namespace {
// Atomic because allocations on any thread of the process reach it, not just those of the timed
// loop.
std::atomic<long> g_allocs{0};
}

// Replaces the global operator new for the whole program, so allocations made inside the libraries
// through new are counted too. Direct calls of malloc are not.
void* operator new(std::size_t n)
{
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a request for 0 bytes with null, which would look like a failure here, so
    // one byte is asked for instead.
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Memory comes from malloc above, so every form of delete has to give it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Remembers the counter at its construction and reports the difference. Construct it after the
// setup and right before the timed loop, or the setup's allocations are charged to the iterations.
struct AllocCount {
    long start = g_allocs.load();
    void Report(benchmark::State& state) const
    {
        // The divisor is at least 1, so a run without iterations does not divide by zero.
        state.counters["allocs/iter"] =
            static_cast<double>(g_allocs.load() - start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
};

constexpr int kWidth = 1600, kHeight = 1000;

struct Line {
    int x0, y0, x1, y1;
};

// The list is cached and only grows. A larger request rebuilds it from the same seed, so the first
// 4096 lines are the same whichever benchmark asked first. The result may hold more lines than
// count, so callers index by their own limit.
const std::vector<Line>& Lines(size_t count)
{
    static std::vector<Line> lines;
    if (lines.size() < count) {
        lines.clear();
        unsigned v = 7;
        auto next = [&v](int m) {
            // Unsigned arithmetic wraps at 32 bits, which makes the sequence repeatable. From 7
            // the first step gives 3429651764; shifted right by 8 that is 13397077, and modulo
            // 1380 the first x is 37.
            v = v * 1103515245u + 12345u;
            return static_cast<int>((v >> 8) % static_cast<unsigned>(m));
        };
        for (size_t i = 0; i < count; ++i) {
            // The margin of 220 keeps the far end inside the image: x is at most 1379, and the
            // longest line adds 20 + 199, giving 1598 of 1600.
            const int x = next(kWidth - 220), y = next(kHeight - 220);
            // Mostly horizontal and vertical, as ladder diagrams are.
            switch (i % 3) {
            case 0: lines.push_back({x, y, x + 20 + next(200), y}); break;
            case 1: lines.push_back({x, y, x, y + 20 + next(200)}); break;
            default: lines.push_back({x, y, x + next(200), y + next(200)}); break;
            }
        }
    }
    return lines;
}

// Both strings must have eight characters, because TextQt and TextDc pass the length 8 and do not
// look for the end.
const wchar_t kLatin[] = L"R1-0123A";
const wchar_t kJapanese[] = L"制御回路図面番号";

// The face and size "MS Gothic" at 16 pixels maps to, set up as the layer does.
QFont GothicFont()
{
    QFont f(QStringLiteral("Noto Sans Mono CJK JP"));
    f.setPixelSize(16);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

LOGFONTW GothicLogFont()
{
    LOGFONTW lf{};
    // A negative height asks for the character height instead of the cell height, which is what
    // setPixelSize(16) sets on the Qt side.
    lf.lfHeight = -16;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    const wchar_t face[] = L"MS Gothic";
    // Copying element by element works even if wchar_t and the elements of lfFaceName differ in
    // width. The count includes the closing zero.
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

// A memory device on a 1600 x 1000 colour bitmap.
struct MemoryCanvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    MemoryCanvas()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        // The previous bitmap is kept because the destructor has to select it back: its body runs
        // before the members are destroyed, so bitmap is no longer in use by dc when it goes.
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    }
    ~MemoryCanvas() { dc.SelectObject(old); }
};

QImage WhiteImage()
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// ---- lines ----

QPen QtPen(bool dashed)
{
    QPen pen(QColor(0, 0, 0));
    // Width 0 makes a cosmetic pen, one pixel wide under any transform. The dash pattern counts in
    // pen widths, so it means 18 pixels drawn and 6 left out.
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dashed)
        pen.setDashPattern({18, 6});
    return pen;
}

// Image, painter and pen are set up before the counter starts, so the loop measures drawLine
// alone.
void LineQt(benchmark::State& state, bool dashed)
{
    QImage img = WhiteImage();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QtPen(dashed));
    const auto& lines = Lines(4096);
    size_t i = 0;
    AllocCount count;
    for (auto _ : state) {
        // The mask walks round the first 4096 lines without a division. It works because 4096 is a
        // power of two and Lines returned at least that many.
        const Line& l = lines[i++ & 4095];
        p.drawLine(QPoint(l.x0, l.y0), QPoint(l.x1, l.y1));
    }
    count.Report(state);
}

void LineDc(benchmark::State& state, bool dashed)
{
    MemoryCanvas c;
    CPen pen(dashed ? PS_DASH : PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = c.dc.SelectObject(&pen);
    const auto& lines = Lines(4096);
    size_t i = 0;
    AllocCount count;
    for (auto _ : state) {
        const Line& l = lines[i++ & 4095];
        c.dc.MoveTo(l.x0, l.y0);
        c.dc.LineTo(l.x1, l.y1);
    }
    count.Report(state);
    // pen is destroyed before c, so it must be out of the device by then.
    c.dc.SelectObject(old);
}

void BM_Line_Qt_Solid(benchmark::State& s) { LineQt(s, false); }
void BM_Line_Dc_Solid(benchmark::State& s) { LineDc(s, false); }
void BM_Line_Qt_Dashed(benchmark::State& s) { LineQt(s, true); }
void BM_Line_Dc_Dashed(benchmark::State& s) { LineDc(s, true); }

// ---- text ----

void TextQt(benchmark::State& state, const wchar_t* text)
{
    QImage img = WhiteImage();
    QPainter p(&img);
    p.setFont(GothicFont());
    p.setPen(QColor(0, 0, 0));
    // Converted once outside the loop. TextDc hands over wide characters on each call, so whatever
    // conversion the layer needs is part of its time.
    const QString s = QString::fromWCharArray(text, 8);
    int i = 0;
    AllocCount count;
    for (auto _ : state) {
        // The masks keep the text moving but inside the image: for i = 1500 both give 476, so x is
        // 486 and the top is 496. drawText takes the baseline where TextOut takes the top, hence
        // the extra 13 pixels.
        p.drawText(QPointF(10 + (i & 1023), 20 + (i & 511) + 13), s);
        ++i;
    }
    count.Report(state);
}

void TextDc(benchmark::State& state, const wchar_t* text)
{
    MemoryCanvas c;
    CFont font;
    const LOGFONTW lf = GothicLogFont();
    font.CreateFontIndirect(&lf);
    CFont* old = c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    int i = 0;
    AllocCount count;
    for (auto _ : state) {
        c.dc.TextOut(10 + (i & 1023), 20 + (i & 511), text, 8);
        ++i;
    }
    count.Report(state);
    c.dc.SelectObject(old);
}

void BM_Text_Qt_Latin(benchmark::State& s) { TextQt(s, kLatin); }
void BM_Text_Dc_Latin(benchmark::State& s) { TextDc(s, kLatin); }
void BM_Text_Qt_Japanese(benchmark::State& s) { TextQt(s, kJapanese); }
void BM_Text_Dc_Japanese(benchmark::State& s) { TextDc(s, kJapanese); }

// ---- an XOR line across a window ----

LRESULT QuietProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // BeginPaint and EndPaint mark the window as painted although nothing is drawn. Without them
    // the paint request would stay pending.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, msg, w, l);
}

// The result of RegisterClass is not looked at, since a benchmark function can run several times
// and register its name again. Use a separate class name for each window procedure, as the callers
// do.
HWND MakeWindow(const wchar_t* cls, WNDPROC proc)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindowEx(0, cls, L"bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
}

// The counterpart of both Dc cases below: the same diagonal in plain drawing, with no XOR on this
// side.
void BM_Xor_Qt_PlainLine(benchmark::State& state)
{
    QImage img = WhiteImage();
    QPainter p(&img);
    p.setPen(QtPen(false));
    AllocCount count;
    for (auto _ : state)
        p.drawLine(QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1));
    count.Report(state);
}

void BM_Xor_Dc_Line(benchmark::State& state)
{
    HWND h = MakeWindow(L"benchxor", QuietProc);
    HDC raw = GetDC(h);
    CDC* dc = CDC::FromHandle(raw);
    // XOR with white flips every colour bit, so each second pass over the line restores the
    // pixels.
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&pen);
    dc->SetROP2(R2_XORPEN);
    AllocCount count;
    for (auto _ : state) {
        dc->MoveTo(0, 0);
        dc->LineTo(kWidth - 1, kHeight - 1);
    }
    count.Report(state);
    dc->SelectObject(old);
    ReleaseDC(h, raw);
    DestroyWindow(h);
}

// As a rubber band does it: a client device per mouse move.
void BM_Xor_Dc_LineWithItsOwnClientDC(benchmark::State& state)
{
    HWND h = MakeWindow(L"benchxor2", QuietProc);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    AllocCount count;
    for (auto _ : state) {
        // The device is new in each pass, so pen and drawing mode are selected again, and their
        // cost belongs to this figure. BM_Xor_Dc_Line does all this once, before its loop.
        HDC raw = GetDC(h);
        CDC* dc = CDC::FromHandle(raw);
        CPen* old = dc->SelectObject(&pen);
        dc->SetROP2(R2_XORPEN);
        dc->MoveTo(0, 0);
        dc->LineTo(kWidth - 1, kHeight - 1);
        dc->SelectObject(old);
        ReleaseDC(h, raw);
    }
    count.Report(state);
    DestroyWindow(h);
}

// ---- a whole page: 50,000 lines and 5,000 texts ----

constexpr size_t kPageLines = 50000, kPageTexts = 5000;

struct PageText {
    int x, y;
    std::wstring text;
};

const std::vector<PageText>& PageTexts()
{
    static std::vector<PageText> texts;
    if (texts.empty()) {
        for (size_t i = 0; i < kPageTexts; ++i) {
            wchar_t buf[16];
            // The remainders keep both numbers at three digits, so the text is exactly the eight
            // characters copied below: i = 1234 gives K234-638.
            std::swprintf(buf, 16, L"K%03zu-%03zu", i % 1000, (i * 7) % 1000);
            // Spreads the texts over the page without random numbers: i = 1234 lands at x = 1198,
            // y = 584.
            texts.push_back({static_cast<int>((i * 97) % (kWidth - 100)), static_cast<int>((i * 61) % (kHeight - 30)),
                             std::wstring(buf, 8)});
        }
    }
    return texts;
}

// Pens and font are made once and outlive the window, so creating them is not part of a paint.
struct PageObjects {
    CPen solid{PS_SOLID, 1, RGB(0, 0, 0)};
    CPen dashed{PS_DASH, 1, RGB(0, 0, 255)};
    CFont font;
    PageObjects()
    {
        const LOGFONTW lf = GothicLogFont();
        font.CreateFontIndirect(&lf);
    }
};
// PageProc reaches its pens and font through this pointer. Set it before the window can be
// painted, and clear it only after DestroyWindow.
PageObjects* g_page = nullptr;

LRESULT PageProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg != WM_PAINT)
        return DefWindowProc(h, msg, w, l);
    PAINTSTRUCT ps;
    CDC* dc = CDC::FromHandle(BeginPaint(h, &ps));
    dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&g_page->solid);
    const auto& lines = Lines(kPageLines);
    for (size_t i = 0; i < kPageLines; ++i) {
        // The pen changes every 1000 lines: 0 to 999 are solid, 1000 to 1999 dashed, 2000 to 2999
        // solid again. BM_Page_Qt and WritePages follow the same rhythm, so a change here belongs
        // there too.
        if (i % 1000 == 0)
            dc->SelectObject(i % 2000 == 0 ? &g_page->solid : &g_page->dashed);
        dc->MoveTo(lines[i].x0, lines[i].y0);
        dc->LineTo(lines[i].x1, lines[i].y1);
    }
    CFont* oldFont = dc->SelectObject(&g_page->font);
    dc->SetBkMode(TRANSPARENT);
    for (const PageText& t : PageTexts())
        dc->TextOut(t.x, t.y, t.text.c_str(), static_cast<int>(t.text.size()));
    // Font and pen go back before EndPaint, because the device must not keep objects that belong
    // to PageObjects.
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    EndPaint(h, &ps);
    return 0;
}

void BM_Page_Qt(benchmark::State& state)
{
    QImage img = WhiteImage();
    const QPen solid = QtPen(false);
    QPen dashed = QtPen(true);
    dashed.setColor(QColor(0, 0, 255));
    const QFont font = GothicFont();
    const auto& lines = Lines(kPageLines);
    std::vector<QString> texts;
    // The strings are converted before the timing, in the order of PageTexts, so texts[i] belongs
    // to page[i] below.
    for (const PageText& t : PageTexts())
        texts.push_back(QString::fromStdWString(t.text));
    AllocCount count;
    for (auto _ : state) {
        // The painter is made anew for each page, as PageProc gets a device from BeginPaint for
        // each paint.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
        for (size_t i = 0; i < kPageLines; ++i) {
            if (i % 1000 == 0)
                p.setPen(i % 2000 == 0 ? solid : dashed);
            p.drawLine(QPoint(lines[i].x0, lines[i].y0), QPoint(lines[i].x1, lines[i].y1));
        }
        p.setFont(font);
        p.setPen(QColor(0, 0, 0));
        const auto& page = PageTexts();
        for (size_t i = 0; i < page.size(); ++i)
            p.drawText(QPointF(page[i].x, page[i].y + 13), texts[i]);
    }
    count.Report(state);
}

void BM_Page_Dc_ThroughWmPaint(benchmark::State& state)
{
    PageObjects objects;
    g_page = &objects;
    HWND h = MakeWindow(L"benchpage", PageProc);
    // Whatever PageProc builds on its first paint, such as the static lines and texts, is built
    // here, ahead of the counter.
    UpdateWindow(h);
    AllocCount count;
    for (auto _ : state) {
        // Without a new invalid area UpdateWindow would have nothing to paint. It delivers
        // WM_PAINT directly, so no message loop is needed. FALSE leaves out the background erase,
        // as PageProc fills the page itself.
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    count.Report(state);
    DestroyWindow(h);
    g_page = nullptr;
}

// Writes the page as the layer draws it and as the baseline draws it, to
// compare by eye (KV_BENCH_PNG=prefix).
void WritePages(const std::string& prefix)
{
    PageObjects objects;
    g_page = &objects;
    HWND h = MakeWindow(L"benchpng", PageProc);
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    HDC raw = GetDC(h);
    MemoryCanvas c;
    // The window's pixels are copied into a bitmap first, because GetBitmapBits reads from a
    // bitmap and not from a window's device.
    c.dc.BitBlt(0, 0, kWidth, kHeight, CDC::FromHandle(raw), 0, 0, SRCCOPY);
    ReleaseDC(h, raw);
    QImage layer(kWidth, kHeight, QImage::Format_RGB32);
    // A row takes 1600 x 4 = 6400 bytes in both, with no padding, so all 6,400,000 bytes can be
    // copied as one block.
    c.bitmap.GetBitmapBits(static_cast<DWORD>(kWidth * kHeight * 4), layer.bits());
    layer.save(QString::fromStdString(prefix + "-dc.png"));
    DestroyWindow(h);
    g_page = nullptr;

    QImage img = WhiteImage();
    QPainter p(&img);
    const auto& lines = Lines(kPageLines);
    QPen dashed = QtPen(true);
    dashed.setColor(QColor(0, 0, 255));
    for (size_t i = 0; i < kPageLines; ++i) {
        if (i % 1000 == 0)
            p.setPen(i % 2000 == 0 ? QtPen(false) : dashed);
        p.drawLine(QPoint(lines[i].x0, lines[i].y0), QPoint(lines[i].x1, lines[i].y1));
    }
    p.setFont(GothicFont());
    p.setPen(QColor(0, 0, 0));
    for (const PageText& t : PageTexts())
        p.drawText(QPointF(t.x, t.y + 13), QString::fromStdWString(t.text));
    // Drawing has to be finished before the image is saved.
    p.end();
    img.save(QString::fromStdString(prefix + "-qt.png"));
}

}  // namespace

BENCHMARK(BM_Line_Qt_Solid);
BENCHMARK(BM_Line_Dc_Solid);
BENCHMARK(BM_Line_Qt_Dashed);
BENCHMARK(BM_Line_Dc_Dashed);
BENCHMARK(BM_Text_Qt_Latin);
BENCHMARK(BM_Text_Dc_Latin);
BENCHMARK(BM_Text_Qt_Japanese);
BENCHMARK(BM_Text_Dc_Japanese);
BENCHMARK(BM_Xor_Qt_PlainLine);
BENCHMARK(BM_Xor_Dc_Line);
BENCHMARK(BM_Xor_Dc_LineWithItsOwnClientDC);
BENCHMARK(BM_Page_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page_Dc_ThroughWmPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The 0 keeps a value already set by the user; otherwise no display is needed. It has to come
    // before AfxWinInit so that Qt finds it at its start.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    KvUseFixedMetrics(TRUE);
    AfxWinInit();
    // With the variable set, only the two pictures are written and no benchmark runs.
    if (const char* png = std::getenv("KV_BENCH_PNG")) {
        WritePages(png);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
