#pragma once
// CSearchRuns: the page's kept rectangles taken in runs of kRun, in list
// order, each run with the union of its rectangles, so that an area search
// passes by a run that misses its box and takes a run inside it without
// testing each rectangle, and still hands its hits back in page order.
//
// Made from one CPageBounds, which never changes once made (the page makes
// another whenever its list or any entity changes), and kept for it while
// it lives: Of() knows it again only while it is the very same object.

#include "uitools/DoubleRect.h"

#include <cstddef>
#include <memory>
#include <vector>

class CPageBounds;

class CSearchRuns {
public:
    static constexpr size_t kRun = 16;

    // The union of each run's rectangles. A run holding a rectangle that
    // is not a plain normalised one (a coordinate not a number, or upside
    // down) gets a union of no numbers, which neither misses a box nor lies
    // inside one, so that its rectangles are tested one by one.
    std::vector<CDoubleRect> unions;

    explicit CSearchRuns(const CPageBounds& bounds);

    // The runs of these bounds: made at the first ask, then kept while the
    // bounds live (the last few bounds asked for on this thread).
    static std::shared_ptr<const CSearchRuns> Of(const std::shared_ptr<const CPageBounds>& bounds);
    // How many times Of() made runs (to see that they are kept).
    static unsigned long long MadeCount();
};
