// The drawing road of a dense page, each case beside the direct toolkit
// work of the same primitives in the same run: opening a drawing and the
// first paint of its page 1, a full repaint through WM_PAINT, picking near a
// point and in an area, scrolling by a tenth of the view and one step of a
// drag of 500 entities.
#include "view/tests/ViewTestKit.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/bench/RoadBaseline.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ClientDC.h"
#include "render/EntityRenderer.h"
#include "render/EntitySearch.h"
#include "view/ViewHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 1000;
constexpr int kPageEntities = 5000;
constexpr unsigned kRoadMask = 0x700f7fffu;

// ---- the page ----

// Groups of ten: a wire run of a pen move and three lines, a circle, an arc,
// a Latin and a Japanese text, a polyline and a connect line, laid out in
// cells over an A4 page.
void FillRoadPage(CObList& list, int entities)
{
    const int groups = std::max(1, entities / 10);
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(groups * 1900.0 / 2770.0))));
    const int rows = (groups + cols - 1) / cols;
    const double cw = 1900.0 / cols, ch = 2770.0 / rows;
    const double u = std::min(cw, ch) / 10.0;
    for (int g = 0; g < groups; ++g) {
        const double x = 100.0 + (g % cols) * cw, y = 100.0 + (g / cols) * ch;
        auto* pen = new CMovePen(CDoublePoint(x + u, y + u));
        list.AddTail(pen);
        CEntity* previous = pen;
        const CDoublePoint run[] = {{x + 4 * u, y + u}, {x + 4 * u, y + 4 * u}, {x + u, y + 4 * u}};
        for (const CDoublePoint& p : run) {
            auto* l = new CLine(p);
            l->m_pStart = previous;
            list.AddTail(l);
            previous = l;
        }
        auto* c = new CCircle;
        c->m_ptCenter = CDoublePoint(x + 6.5 * u, y + 2.5 * u);
        c->m_dRadius = c->m_dRadius2 = 1.5 * u;
        list.AddTail(c);
        auto* a = new CArc;
        a->m_ptCenter = CDoublePoint(x + 2.5 * u, y + 7 * u);
        a->m_dRadius = a->m_dRadius2 = 1.5 * u;
        a->m_dSweepAngle = 1.5;
        list.AddTail(a);
        auto* latin = new CText;
        latin->m_ptOrigin = CDoublePoint(x + 5 * u, y + 6 * u);
        latin->m_Text.Format(L"MC%d", g % 1000);
        latin->m_dHeight = u;
        list.AddTail(latin);
        auto* japanese = new CText;
        japanese->m_ptOrigin = CDoublePoint(x + 5 * u, y + 7.5 * u);
        japanese->m_Text = L"\u96fb\u52d5\u6a5f";
        japanese->m_dHeight = u;
        list.AddTail(japanese);
        auto* poly = new CPlLine;
        poly->m_ptStart = CDoublePoint(x + u, y + 9 * u);
        poly->m_nCount = 3;
        poly->m_pPoints = new CDoublePoint[3]{{x + 3 * u, y + 8.5 * u}, {x + 5 * u, y + 9 * u}, {x + 7 * u, y + 8.5 * u}};
        list.AddTail(poly);
        auto* wire = new CElecLine;
        wire->m_ptStart = CDoublePoint(x + 8 * u, y + u);
        wire->m_ptEnd = CDoublePoint(x + 8 * u, y + 9 * u);
        // Both ends connected, without end marks: the renderer draws a connect
        // line only from connected ends or symbols' points, and the baseline
        // draws the one line.
        wire->m_bConnectStart = wire->m_bConnectEnd = 1;
        wire->m_nEndFlagStart = wire->m_nEndFlagEnd = 1;
        list.AddTail(wire);
    }
}

void DeleteEntities(CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// The primitives of the entities in device pixels, through a conversion.
template <typename ToDevice>
void Primitives(CObList& list, ToDevice toDevice, KvRoadPrimitives& out)
{
    out.Clear();
    const CPoint o = toDevice(CDoublePoint(0, 0));
    const double scale = std::abs(toDevice(CDoublePoint(1000, 0)).x - o.x) / 1000.0;
    auto length = [&](double w) { return static_cast<int>(std::lround(w * scale)); };
    CPoint last;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        switch (e->m_nType) {
        case ENTITY_MOVEPEN:
            last = toDevice(e->GetFirstPoint());
            break;
        case ENTITY_LINE: {
            const CPoint p = toDevice(e->GetFirstPoint());
            out.lines.insert(out.lines.end(), {last.x, last.y, p.x, p.y});
            last = p;
            break;
        }
        case ENTITY_CIRCLE: {
            auto* c = static_cast<CCircle*>(e);
            const CPoint p = toDevice(c->m_ptCenter);
            const int r = length(c->m_dRadius);
            out.ellipses.insert(out.ellipses.end(), {p.x - r, p.y - r, 2 * r, 2 * r});
            break;
        }
        case ENTITY_ARC: {
            auto* a = static_cast<CArc*>(e);
            const CPoint p = toDevice(a->m_ptCenter);
            const int r = length(a->m_dRadius);
            const int start = static_cast<int>(a->m_dStartAngle * 180.0 / M_PI * 16.0);
            const int span = static_cast<int>(a->m_dSweepAngle * 180.0 / M_PI * 16.0);
            out.arcs.insert(out.arcs.end(), {p.x - r, p.y - r, 2 * r, 2 * r, start, span});
            break;
        }
        case ENTITY_TEXT: {
            auto* t = static_cast<CText*>(e);
            const CPoint p = toDevice(t->m_ptOrigin);
            out.texts.push_back({p.x, p.y, std::max(1, length(t->m_dHeight)), std::wstring(t->m_Text.GetString())});
            break;
        }
        case ENTITY_PLLINE: {
            auto* pl = static_cast<CPlLine*>(e);
            std::vector<int> run;
            const CPoint s = toDevice(pl->m_ptStart);
            run.insert(run.end(), {s.x, s.y});
            for (int i = 0; i < pl->m_nCount; ++i) {
                const CPoint p = toDevice(pl->m_pPoints[i]);
                run.insert(run.end(), {p.x, p.y});
            }
            out.polylines.push_back(std::move(run));
            break;
        }
        case ENTITY_ELECLINE: {
            auto* w = static_cast<CElecLine*>(e);
            const CPoint s = toDevice(w->m_ptStart), t = toDevice(w->m_ptEnd);
            out.lines.insert(out.lines.end(), {s.x, s.y, t.x, t.y});
            break;
        }
        default:
            break;
        }
    }
}

// ---- the drawing files ----

struct RoadScratch {
    std::string path;
    RoadScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvroadXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~RoadScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

RoadScratch& Scratch()
{
    static RoadScratch scratch;
    return scratch;
}

// A "#PDN" drawing whose page 1 is the dense page and whose other pages hold
// a small wire run each; made once per size.
std::string RoadDrawing(int pages)
{
    const std::string path = Scratch().path + "/road" + std::to_string(pages) + ".PDW";
    if (std::filesystem::exists(path))
        return path;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile maker;
    maker.m_nDrawingType = kDrawingTypePDN;
    if (maker.ZbnDataCreate(CString(path.c_str()), &header) != 1)
        std::abort();
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeReadWrite | CFile::shareDenyNone))
        std::abort();
    for (int p = 1; p <= pages; ++p) {
        CObList list;
        FillRoadPage(list, p == 1 ? kPageEntities : 10);
        CDLL_Rawfile writer(&list);
        CPageInfo info;
        info.m_strScale = L"1/1";
        const int ok = writer.OpenedZbnDataWrite(file, nullptr, static_cast<short>(p), &info, 0);
        DeleteEntities(list);
        if (!ok) {
            std::fprintf(stderr, "page %d of %d cannot be written: %ls\n", p, pages,
                         writer.GetLastErrorString().GetString());
            std::abort();
        }
    }
    file.Close();
    // A user's drawing folder has not changed within the last second.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    return path;
}

// The bytes of page 1 alone: a one-page drawing of the same page, read whole.
std::size_t ReadPageBytes(const std::string& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += static_cast<std::size_t>(got);
    ::close(fd);
    return total;
}

// ---- the view ----

// The harness with the view's client area sized to 1600 x 1000.
ViewHarness& Harness()
{
    static ViewHarness* h = [] {
        auto* harness = new ViewHarness;
        harness->frame->MoveWindow(0, 0, kViewWidth + 300, kViewHeight + 300);
        KvPumpPendingMessages();
        return harness;
    }();
    return *h;
}

void SizeView(CView* view)
{
    CFrameWnd* child = view->GetParentFrame();
    CRect outer, client;
    child->GetWindowRect(&outer);
    view->GetClientRect(&client);
    child->MoveWindow(0, 0, outer.Width() + kViewWidth - client.Width(), outer.Height() + kViewHeight - client.Height());
    KvPumpPendingMessages();
}

// Views open in a child frame whose client area is 1600 x 1000, as the
// program places a view from the placement it kept.
class CRoadViewHost : public CViewHost {
public:
    CSize frameExtra;
    BOOL GetNextViewPlacement(RECT& r, int& show) override
    {
        if (frameExtra.cx == 0)
            return FALSE;
        r = CRect(0, 0, kViewWidth + frameExtra.cx, kViewHeight + frameExtra.cy);
        show = SW_SHOWNORMAL;
        return TRUE;
    }
};

CRoadViewHost& RoadHost()
{
    static CRoadViewHost host;
    return host;
}

struct OpenView {
    CLentraxDoc* doc = nullptr;
    CNotingView* view = nullptr;
};

// A document on the dense page held in memory (entities made here, the page
// taken over by the document) and its view at 1600 x 1000.
OpenView& DenseView()
{
    static OpenView open = [] {
        ViewHarness& h = Harness();
        CDataContainer* page = MakeTestPage(1);
        DeleteEntities(*page->m_pList);
        FillRoadPage(*page->m_pList, kPageEntities);
        page->SaveLayerSets();
        OpenView o;
        o.doc = h.NewDocument(0, L"Road", {page});
        o.view = h.OpenView(o.doc);
        if (o.view == nullptr)
            std::abort();
        SizeView(o.view);
        CRect outer, client;
        o.view->GetParentFrame()->GetWindowRect(&outer);
        o.view->GetClientRect(&client);
        RoadHost().frameExtra = CSize(outer.Width() - client.Width(), outer.Height() - client.Height());
        SetViewHost(&RoadHost());
        return o;
    }();
    return open;
}

template <typename View>
auto ClientConversion(View* view)
{
    return [view](const CDoublePoint& p) { return view->ScrolledToClient(view->WorldToDevice(p)); };
}

void PaintNow(CView* view)
{
    view->Invalidate(TRUE);
    view->UpdateWindow();
}

// ---- 1. open and first paint ----

void BM_OpenFirstPaint(benchmark::State& state)
{
    ViewHarness& h = Harness();
    DenseView();
    const std::string path = RoadDrawing(static_cast<int>(state.range(0)));
    int width = 0, height = 0;
    for (auto _ : state) {
        CLentraxDoc* doc = h.OpenFile(CString(path.c_str()));
        if (doc == nullptr) {
            state.SkipWithError("the drawing does not open");
            break;
        }
        auto* view = dynamic_cast<CNotingView*>(h.frame->GetActiveFrame()->GetActiveView());
        // Opening painted the view; nothing is left to paint.
        view->UpdateWindow();
        state.PauseTiming();
        if (const char* png = std::getenv("KV_BENCH_PNG"); png != nullptr && width == 0) {
            KvRoadSaveWindow(view->GetParentFrame()->GetSafeHwnd(),
                             (std::string(png) + "-open" + std::to_string(state.range(0)) + ".png").c_str());
            KvRoadSaveScreen(view->GetSafeHwnd(),
                             (std::string(png) + "-open" + std::to_string(state.range(0)) + "-screen.png").c_str());
        }
        CRect client;
        view->GetClientRect(&client);
        width = client.Width();
        height = client.Height();
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
        KvPumpPendingMessages();
        state.ResumeTiming();
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

void BM_OpenFirstPaintDirect(benchmark::State& state)
{
    const std::string one = RoadDrawing(1);
    RoadDrawing(static_cast<int>(state.range(0)));
    std::vector<char> buffer(1 << 20);
    OpenView& o = DenseView();
    KvRoadPrimitives prims;
    Primitives(*o.view->m_pPage->m_pList, ClientConversion(o.view), prims);
    KvRoadCanvas canvas(kViewWidth, kViewHeight);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadPageBytes(one, buffer));
        canvas.Draw(prims, true);
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
}

#ifdef KV_KORVANEG_PATH
// ---- 1b. the program started on a drawing until its first page is painted ----

// KorvaneG started on the 2,999-page drawing, as a user starts it from a
// drawing's icon, timed until its view has painted page 1 (the view writes
// a line to the pipe KV_BENCH_PAINTED names); the process is then ended.
// It runs in a program folder of its own, on the installation's data.
void BM_StartFirstPaint(benchmark::State& state)
{
    const std::string path = RoadDrawing(static_cast<int>(state.range(0)));
    const std::string pipe = Scratch().path + "/painted";
    const std::string home = Scratch().path + "/starthome";
    if (!std::filesystem::exists(pipe) && ::mkfifo(pipe.c_str(), 0600) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    if (!std::filesystem::exists(home)) {
        // The installation's data beside the program, without the programs
        // and libraries of the build folder.
        namespace fs = std::filesystem;
        fs::create_directories(home + "/config");
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KV_KORVANEG_PATH).parent_path())) {
            const fs::perms p = e.status().permissions();
            if (e.is_directory())
                fs::copy(e.path(), fs::path(home) / e.path().filename(), fs::copy_options::recursive, error);
            else if (e.is_regular_file() && (p & fs::perms::owner_exec) == fs::perms::none &&
                     e.path().extension() != ".so")
                fs::copy_file(e.path(), fs::path(home) / e.path().filename(), error);
        }
        // An installation's files have not changed within the last seconds:
        // the program reads a table changed as it starts again at each use.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("KV_BENCH_PAINTED", pipe.c_str(), 1);
            ::setenv("KORVANE_HOME", home.c_str(), 1);
            ::setenv("KORVANE_REGISTRY", (home + "/registry").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            ::execl(KV_KORVANEG_PATH, "KorvaneG", path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child < 0) {
            state.SkipWithError("no process");
            break;
        }
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        bool painted = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (fd >= 0 && !painted && std::chrono::steady_clock::now() < until) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 20) > 0 && (wait.revents & POLLIN)) {
                char line[16];
                painted = ::read(fd, line, sizeof line) > 0;
            }
            int status = 0;
            if (!painted && ::waitpid(child, &status, WNOHANG) == child)
                break;
        }
        state.PauseTiming();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (fd >= 0)
            ::close(fd);
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the program did not paint its first page");
            break;
        }
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
}

// The same file's bytes read through one buffer, and page 1's primitives
// (in the view's device pixels) drawn with one QPainter.
void BM_StartFirstPaintDirect(benchmark::State& state)
{
    const std::string path = RoadDrawing(static_cast<int>(state.range(0)));
    std::vector<char> buffer(1 << 20);
    OpenView& o = DenseView();
    KvRoadPrimitives prims;
    Primitives(*o.view->m_pPage->m_pList, ClientConversion(o.view), prims);
    KvRoadCanvas canvas(kViewWidth, kViewHeight);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadPageBytes(path, buffer));
        canvas.Draw(prims, true);
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
}
#endif

// The view's client area as a PPM picture, read back pixel by pixel.
void SaveClientPicture(CView* view, CDC& dc, const std::string& path)
{
    CRect client;
    view->GetClientRect(&client);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", client.Width(), client.Height());
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            const unsigned char rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

// ---- 2. full repaint ----

void BM_Repaint(benchmark::State& state)
{
    OpenView& o = DenseView();
    for (auto _ : state)
        PaintNow(o.view);
    state.counters["entities"] = o.view->m_pPage->m_pList->GetCount();
    if (const char* png = std::getenv("KV_BENCH_PNG")) {
        CClientDC dc(o.view);
        SaveClientPicture(o.view, dc, std::string(png) + "-view.ppm");
    }
}

void BM_RepaintDirect(benchmark::State& state)
{
    OpenView& o = DenseView();
    KvRoadPrimitives prims;
    Primitives(*o.view->m_pPage->m_pList, ClientConversion(o.view), prims);
    KvRoadCanvas canvas(kViewWidth, kViewHeight);
    for (auto _ : state)
        canvas.Draw(prims, true);
    if (const char* png = std::getenv("KV_BENCH_PNG")) {
        canvas.Save((std::string(png) + "-qt.png").c_str());
        PaintNow(o.view);
        KvRoadSaveWindow(o.view->GetSafeHwnd(), (std::string(png) + "-view.png").c_str());
        // A corner at a zoom where the texts are legible.
        CDoubleRect corner(100, 100, 420, 300);
        o.view->ZoomToWorldRect(&corner, FALSE, TRUE);
        PaintNow(o.view);
        KvRoadSaveWindow(o.view->GetSafeHwnd(), (std::string(png) + "-zoom.png").c_str());
        CDoubleRect page(0, 0, 2100, 2970);
        o.view->ZoomToWorldRect(&page, FALSE, TRUE);
    }
}

// ---- 3. pick ----

struct PickPage {
    CDataContainer page;
    std::vector<CDoubleRect> rects;
    std::vector<CEntity*> entities;
    explicit PickPage(int n)
    {
        page.m_pList = new CEntityList(10);
        FillRoadPage(*page.m_pList, n);
        for (POSITION pos = page.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = page.m_pList->GetNext(pos);
            CDoubleRect r = e->GetArea(nullptr);
            r.NormalizeRect();
            rects.push_back(r);
            entities.push_back(e);
        }
    }
};

PickPage& Pick(int n)
{
    static std::vector<std::unique_ptr<PickPage>> pages;
    for (auto& p : pages)
        if (static_cast<int>(p->entities.size()) == n)
            return *p;
    pages.push_back(std::make_unique<PickPage>(n));
    return *pages.back();
}

// The click: a box of about five pixels round a point on a wire of the
// middle of the page; the area: the page's upper left quarter.
CDoubleRect ClickBox(PickPage& p)
{
    const CEntity* e = p.entities[p.entities.size() / 2 + 1];
    const CDoublePoint c = e->GetFirstPoint();
    return CDoubleRect(c.x - 6, c.y - 6, c.x + 6, c.y + 6);
}

CDoubleRect QuarterBox() { return CDoubleRect(100, 100, 1050, 1485); }

// The select command searches with the view's device; a memory device here.
CDC& SearchDc()
{
    static CDC* dc = [] {
        auto* d = new CDC;
        d->CreateCompatibleDC(nullptr);
        return d;
    }();
    return *dc;
}

bool Touches(const CDoubleRect& r, const CDoubleRect& box)
{
    return r.x1 <= box.x2 && r.x2 >= box.x1 && r.y1 <= box.y2 && r.y2 >= box.y1;
}

void BM_PickNear(benchmark::State& state)
{
    PickPage& p = Pick(static_cast<int>(state.range(0)));
    CDC& dc = SearchDc();
    for (auto _ : state) {
        CEntitySearch search(&p.page, nullptr, &dc);
        CDoubleRect box = ClickBox(p);
        benchmark::DoNotOptimize(search.FindNearest(box, kRoadMask, 0, 0, 0, 0));
    }
}

void BM_PickNearDirect(benchmark::State& state)
{
    PickPage& p = Pick(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const CDoubleRect box = ClickBox(p);
        const double cx = (box.x1 + box.x2) / 2, cy = (box.y1 + box.y2) / 2;
        CEntity* best = nullptr;
        double bestDist = 0.0;
        for (std::size_t i = 0; i < p.rects.size(); ++i) {
            const CDoubleRect& r = p.rects[i];
            if (!Touches(r, box))
                continue;
            const double dx = std::max({r.x1 - cx, 0.0, cx - r.x2}), dy = std::max({r.y1 - cy, 0.0, cy - r.y2});
            const double d = dx * dx + dy * dy;
            if (best == nullptr || d < bestDist) {
                best = p.entities[i];
                bestDist = d;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

void BM_PickArea(benchmark::State& state)
{
    PickPage& p = Pick(static_cast<int>(state.range(0)));
    // As the select command's band asks: the hits in an array, kept across
    // searches here as the baseline keeps its own.
    std::vector<CEntity*> hits;
    CDC& dc = SearchDc();
    for (auto _ : state) {
        CEntitySearch search(&p.page, nullptr, &dc);
        CDoubleRect box = QuarterBox();
        search.GatherInRect(hits, box, kRoadMask, 0, 0, 0, 0, 0, 0, 0);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(hits.size());
}

void BM_PickAreaDirect(benchmark::State& state)
{
    PickPage& p = Pick(static_cast<int>(state.range(0)));
    std::vector<CEntity*> hits;
    for (auto _ : state) {
        hits.clear();
        const CDoubleRect box = QuarterBox();
        for (std::size_t i = 0; i < p.rects.size(); ++i)
            if (Touches(p.rects[i], box))
                hits.push_back(p.entities[i]);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(hits.size());
}

// The client's pixels, read back one by one through a device of its own
// (the band's device has its origin at the scroll position).
std::vector<COLORREF> ClientPixels(CView* view)
{
    CClientDC dc(view);
    CRect client;
    view->GetClientRect(&client);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(client.Width()) * client.Height());
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

// ---- 4. scroll ----

void FitPage(CLentraxView* view)
{
    CDoubleRect page(0, 0, 2100, 2970);
    view->ZoomToWorldRect(&page, FALSE, TRUE);
    PaintNow(view);
}

// The view zoomed to the page's upper half, scrolled down and up again by a
// tenth of its height in turn; each step repaints what it uncovers.
void BM_Scroll(benchmark::State& state)
{
    OpenView& o = DenseView();
    CDoubleRect half(100, 1485, 2000, 2870);
    o.view->ZoomToWorldRect(&half, FALSE, TRUE);
    PaintNow(o.view);
    int step = kViewHeight / 10;
    for (auto _ : state) {
        CPoint at = o.view->GetScrollPosition();
        if (at.y + step < 0 || at.y + step > o.view->GetTotalSize().cy - kViewHeight)
            step = -step;
        o.view->ScrollToPosition(CPoint(at.x, at.y + step));
        o.view->UpdateWindow();
    }
    if (std::getenv("KV_BENCH_PNG") != nullptr) {
        // What eight steps down leave must be what a full repaint draws there.
        o.view->ZoomToWorldRect(&half, FALSE, TRUE);
        PaintNow(o.view);
        for (int i = 0; i < 8; ++i) {
            const CPoint at = o.view->GetScrollPosition();
            o.view->ScrollToPosition(CPoint(at.x, at.y + kViewHeight / 10));
            o.view->UpdateWindow();
        }
        const std::vector<COLORREF> scrolled = ClientPixels(o.view);
        // What the screen shows of it, scrolled and repainted whole.
        const std::string png = std::getenv("KV_BENCH_PNG");
        KvRoadSaveScreen(o.view->GetSafeHwnd(), (png + "-scrolled-screen.png").c_str());
        KvRoadSaveWindow(o.view->GetSafeHwnd(), (png + "-scrolled.png").c_str());
        {
            CClientDC dc(o.view);
            SaveClientPicture(o.view, dc, png + "-scroll.ppm");
        }
        PaintNow(o.view);
        KvRoadSaveScreen(o.view->GetSafeHwnd(), (png + "-full-screen.png").c_str());
        const std::vector<COLORREF> full = ClientPixels(o.view);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < full.size(); ++i)
            differ += scrolled[i] != full[i] ? 1 : 0;
        std::fprintf(stderr, "scroll: %zu pixels differ from a full repaint\n", differ);
    }
    FitPage(o.view);
}

// A full repaint at the same zoom, the scroll's measure.
void BM_ScrollFullRepaint(benchmark::State& state)
{
    OpenView& o = DenseView();
    CDoubleRect half(100, 1485, 2000, 2870);
    o.view->ZoomToWorldRect(&half, FALSE, TRUE);
    for (auto _ : state)
        PaintNow(o.view);
    FitPage(o.view);
}

// ---- 5. drag ----

// The colour the select command's move band draws its entities in
// (commands/RubberBandMoved.cpp); colour 0 draws nothing of them.
constexpr int kDragColour = 20;

// 500 entities of whole groups (a group's move pen first) that stand in
// the view, as a selection: the page's first groups lie below the view's
// bottom edge, where the band draws nothing of them while the baseline
// draws them all.
void DragSelection(CLentraxView* view, CObList& selection)
{
    CObList& page = *view->m_pPage->m_pList;
    CRect client;
    view->GetClientRect(&client);
    client.DeflateRect(100, 100);
    auto toClient = ClientConversion(view);
    int n = 0;
    bool take = false;
    for (POSITION pos = page.GetHeadPosition(); pos && n < 500;) {
        auto* e = static_cast<CEntity*>(page.GetNext(pos));
        if (e->m_nType == ENTITY_MOVEPEN)
            take = client.PtInRect(toClient(e->GetFirstPoint())) != FALSE;
        if (take) {
            selection.AddTail(e);
            ++n;
        }
    }
}

// How many entities of each kind the band holds, and how many pixels the
// band of that kind alone changes: a kind the renderer leaves out of the
// band shows 0 pixels.
void ReportDragKinds(CLentraxView* view, CDC& dc, CObList& selection)
{
    const struct {
        const char* name;
        int types[2];
    } kinds[] = {{"wire run", {ENTITY_MOVEPEN, ENTITY_LINE}}, {"circle", {ENTITY_CIRCLE, -1}},
                 {"arc", {ENTITY_ARC, -1}},                   {"text", {ENTITY_TEXT, -1}},
                 {"polyline", {ENTITY_PLLINE, -1}},           {"connect line", {ENTITY_ELECLINE, -1}}};
    const std::vector<COLORREF> under = ClientPixels(view);
    for (const auto& kind : kinds) {
        CObList part;
        for (POSITION pos = selection.GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(selection.GetNext(pos));
            if (e->m_nType == kind.types[0] || e->m_nType == kind.types[1])
                part.AddTail(e);
        }
        CEntityRenderer r(view);
        r.DrawEntityListOffset(&dc, &part, 60.0, 0.0, kDragColour);
        const std::vector<COLORREF> drawn = ClientPixels(view);
        r.DrawEntityListOffset(&dc, &part, 60.0, 0.0, kDragColour);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < under.size(); ++i)
            changed += drawn[i] != under[i] ? 1 : 0;
        std::fprintf(stderr, "drag band: %-12s %4d entities, %7zu pixels changed\n", kind.name,
                     static_cast<int>(part.GetCount()), changed);
        part.RemoveAll();
    }
}

// One mouse-move step: the band of the last position erased by XOR, the
// offset moved, the band drawn at the new one.
void BM_DragStep(benchmark::State& state)
{
    OpenView& o = DenseView();
    PaintNow(o.view);
    CObList selection;
    DragSelection(o.view, selection);
    // As the select command's band: the view sets the device's origin to its
    // scroll position; without it the renderer takes the client area for
    // another part of the page and draws nearly nothing of the band.
    CClientDC dc(o.view);
    o.view->OnPrepareDC(&dc);
    CPen pen(PS_SOLID, 1, RGB(255, 127, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    if (const char* png = std::getenv("KV_BENCH_PNG")) {
        // The band drawn off the page's own place, to see what it holds.
        CClientDC plain(o.view);
        SaveClientPicture(o.view, plain, std::string(png) + "-drag-under.ppm");
        const std::vector<COLORREF> under = ClientPixels(o.view);
        CEntityRenderer r(o.view);
        r.DrawEntityListOffset(&dc, &selection, 60.0, 0.0, kDragColour);
        SaveClientPicture(o.view, plain, std::string(png) + "-drag.ppm");
        r.DrawEntityListOffset(&dc, &selection, 60.0, 0.0, kDragColour);
        // A step as the timed loop takes it, then the last erase: the page
        // must be as it was.
        r.DrawEntityListOffset(&dc, &selection, 2.0, 0.0, kDragColour);
        r.DrawEntityListOffset(&dc, &selection, 2.0, 0.0, kDragColour);
        r.DrawEntityListOffset(&dc, &selection, 4.0, 0.0, kDragColour);
        r.DrawEntityListOffset(&dc, &selection, 4.0, 0.0, kDragColour);
        const std::vector<COLORREF> after = ClientPixels(o.view);
        std::size_t left = 0;
        for (std::size_t i = 0; i < under.size(); ++i)
            left += after[i] != under[i] ? 1 : 0;
        std::fprintf(stderr, "drag band: %zu pixels differ after the erase\n", left);
        ReportDragKinds(o.view, dc, selection);
    }
    double dx = 0.0;
    {
        CEntityRenderer r(o.view);
        r.DrawEntityListOffset(&dc, &selection, dx, 0.0, kDragColour);
    }
    for (auto _ : state) {
        CEntityRenderer r(o.view);
        r.DrawEntityListOffset(&dc, &selection, dx, 0.0, kDragColour);
        dx = dx > 100.0 ? 0.0 : dx + 2.0;
        r.DrawEntityListOffset(&dc, &selection, dx, 0.0, kDragColour);
    }
    {
        CEntityRenderer r(o.view);
        r.DrawEntityListOffset(&dc, &selection, dx, 0.0, kDragColour);
    }
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
    selection.RemoveAll();
}

void BM_DragStepDirect(benchmark::State& state)
{
    OpenView& o = DenseView();
    CObList selection;
    DragSelection(o.view, selection);
    KvRoadPrimitives prims;
    Primitives(selection, ClientConversion(o.view), prims);
    selection.RemoveAll();
    KvRoadCanvas canvas(kViewWidth, kViewHeight);
    for (auto _ : state)
        canvas.Draw(prims, false);
    if (const char* png = std::getenv("KV_BENCH_PNG"))
        canvas.Save((std::string(png) + "-qt-drag.png").c_str());
}

} // namespace

BENCHMARK(BM_OpenFirstPaint)->Arg(10)->Arg(300)->Arg(2999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFirstPaintDirect)->Arg(10)->Arg(300)->Arg(2999)->Unit(benchmark::kMillisecond);
#ifdef KV_KORVANEG_PATH
BENCHMARK(BM_StartFirstPaint)->Arg(2999)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartFirstPaintDirect)->Arg(2999)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickNear)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickNearDirect)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickArea)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAreaDirect)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepDirect)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
