// The renderer's drawing of a page of lines, circles and arcs into a
// memory bitmap, against the same device calls made directly (the points
// converted beforehand), in the same run: the ratio is the renderer's own
// cost per figure (walk, see test, pens, conversion).

#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

WofP PageTransform()
{
    WofP t;
    t.cx = t.vx = kWidth;
    t.cy = t.vy = kHeight;
    t.right = 4200.0;
    t.top = 2970.0 * 1000.0 / 1131.0;  // same scale both ways
    return t;
}

// Wire runs of a move pen and two lines, one circle and one arc each.
struct Page {
    CObList list;
    explicit Page(int runs)
    {
        for (int i = 0; i < runs; ++i) {
            // The remainders spread the runs over the page and keep x at 3999 or less, so x + 200
            // stays inside the width of 4200. y reaches 2599, so the highest runs cross the top
            // edge at about 2626.
            const double x = 100 + (i * 37) % 3900, y = 100 + (i * 53) % 2500;
            list.AddTail(new CMovePen(CDoublePoint(x, y)));
            // A line is given just its end point; it goes on from the entity before it, so the
            // move pen has to come first in each run.
            list.AddTail(new CLine(CDoublePoint(x + 200, y)));
            list.AddTail(new CLine(CDoublePoint(x + 200, y + 150)));
            auto* c = new CCircle;
            c->m_ptCenter = CDoublePoint(x + 100, y + 75);
            c->m_dRadius = 40;
            list.AddTail(c);
            auto* a = new CArc;
            a->m_ptCenter = CDoublePoint(x, y + 75);
            a->m_dRadius = 60;
            a->m_dSweepAngle = 3.0;
            list.AddTail(a);
        }
    }
    ~Page()
    {
        // The list holds plain pointers and frees none of them, so the page deletes its entities
        // itself.
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
};

struct Surface {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Surface()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
    }
    // The bitmap is destroyed before the DC, since members go in reverse order. It has to be
    // selected out first, as GDI does not delete a bitmap a DC still holds.
    ~Surface() { dc.SelectObject(old); }
};

void BM_RendererPage(benchmark::State& state)
{
    TheProgramSettings().disp.monochrome = 0;
    Page page(static_cast<int>(state.range(0)));
    Surface s;
    WofP t = PageTransform();
    for (auto _ : state) {
        // The renderer is built inside the loop, so its set-up counts in the time of each page.
        CEntityRenderer r(nullptr, nullptr, &t, 4200.0, 2970.0);
        r.DrawEntityList(&s.dc, &page.list);
    }
    // Four figures per run: two lines, a circle and an arc. The move pen draws nothing and is not
    // counted.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

// The same segments and chords, converted once, drawn with one pen.
void BM_RendererPageDirect(benchmark::State& state)
{
    Page page(static_cast<int>(state.range(0)));
    Surface s;
    WofP t = PageTransform();
    CEntityRenderer convert(nullptr, nullptr, &t, 4200.0, 2970.0);
    // Record what the renderer draws, as device polylines.
    std::vector<std::vector<POINT>> runs;
    for (POSITION pos = page.list.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(page.list.GetNext(pos));
        if (e->m_nType == ENTITY_MOVEPEN) {
            runs.emplace_back();
            CPoint p;
            const CDoublePoint w = e->GetFirstPoint();
            convert.WorldToDevicePoint(&w, p);
            runs.back().push_back(p);
        } else if (e->m_nType == ENTITY_LINE) {
            CPoint p;
            const CDoublePoint w = e->GetFirstPoint();
            convert.WorldToDevicePoint(&w, p);
            // Extends the polyline its move pen opened; without one before it, back() would have
            // no valid element.
            runs.back().push_back(p);
        } else {
            const bool circle = e->m_nType == ENTITY_CIRCLE;
            const CDoublePoint c = e->GetFirstPoint();
            const double r = circle ? static_cast<CCircle*>(e)->m_dRadius : static_cast<CArc*>(e)->m_dRadius;
            const double sweep = circle ? 6.283185307 : static_cast<CArc*>(e)->m_dSweepAngle;
            // Chords of about three pixels: radius 40 is some 15 pixels, giving a step near 0.2
            // and 33 points for the circle.
            const double step = std::clamp(3.0 / convert.WorldLengthToDeviceExact(r), 0.03, 1.5);
            runs.emplace_back();
            for (double a = 0.0; a < sweep + step; a += step) {
                // The loop runs one step past the sweep and is cut back here, so the last point
                // lies exactly at the end.
                const double b = std::min(a, sweep);
                const CDoublePoint w(c.x + r * std::cos(b), c.y + r * std::sin(b));
                CPoint p;
                convert.WorldToDevicePoint(&w, p);
                runs.back().push_back(p);
            }
        }
    }
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = s.dc.SelectObject(&pen);
    for (auto _ : state) {
        for (const auto& run : runs)
            s.dc.Polyline(run.data(), static_cast<int>(run.size()));
    }
    // The pen is destroyed before the surface, so it must leave the DC first.
    s.dc.SelectObject(oldPen);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}

BENCHMARK(BM_RendererPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererPageDirect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
