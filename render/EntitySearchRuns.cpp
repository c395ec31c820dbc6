#include "render/EntitySearchRuns.h"

#include "document/PageBounds.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

namespace {
std::atomic<unsigned long long> g_runsMade{0};

// The bounds and their runs, a few per thread: a view searches its one
// page, a few windows a few pages. The bounds are watched, not held, so
// that a page made anew frees the old ones.
struct KeptRuns {
    std::weak_ptr<const CPageBounds> bounds;
    const CPageBounds* key = nullptr;
    std::shared_ptr<const CSearchRuns> runs;
};
constexpr size_t kKeptRuns = 4;
thread_local std::array<KeptRuns, kKeptRuns> t_kept;
thread_local size_t t_next = 0;
} // namespace

CSearchRuns::CSearchRuns(const CPageBounds& bounds)
{
    const std::vector<CDoubleRect>& rects = bounds.rects;
    const size_t count = rects.size();
    unions.reserve((count + kRun - 1) / kRun);
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    for (size_t first = 0; first < count; first += kRun) {
        const size_t last = std::min(first + kRun, count);
        CDoubleRect u = rects[first];
        bool plain = true;
        for (size_t i = first; i < last; ++i) {
            const CDoubleRect& r = rects[i];
            // Written so that a coordinate not a number fails it too.
            if (!(r.x1 <= r.x2 && r.y1 <= r.y2)) {
                plain = false;
                break;
            }
            u.x1 = std::min(u.x1, r.x1);
            u.y1 = std::min(u.y1, r.y1);
            u.x2 = std::max(u.x2, r.x2);
            u.y2 = std::max(u.y2, r.y2);
        }
        if (!plain)
            u = CDoubleRect(kNone, kNone, kNone, kNone);
        unions.push_back(u);
    }
}

std::shared_ptr<const CSearchRuns> CSearchRuns::Of(const std::shared_ptr<const CPageBounds>& bounds)
{
    if (!bounds)
        return nullptr;
    for (KeptRuns& k : t_kept)
        if (k.key == bounds.get() && !k.bounds.expired())
            return k.runs;
    KeptRuns& k = t_kept[t_next];
    t_next = (t_next + 1) % kKeptRuns;
    k.bounds = bounds;
    k.key = bounds.get();
    k.runs = std::make_shared<const CSearchRuns>(*bounds);
    ++g_runsMade;
    return k.runs;
}

unsigned long long CSearchRuns::MadeCount()
{
    return g_runsMade.load();
}
