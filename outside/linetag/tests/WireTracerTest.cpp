// Which wire pieces the tracer joins: pieces that meet at their ends or where
// an end lies on another piece, within the tolerance and no further, however
// far apart the pieces begin; a line whose end is no number joins nothing.
#include "outside/linetag/WireTracer.h"

#include "outside/linetag/SymbolPoints.h"
#include "outside/streamer/DrawingType.h"

#include "DrawingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace linetag_fixture;

namespace {

struct TracerLine {
    double x1, y1, x2, y2;
};

struct TracerCase {
    const char* name;
    std::vector<TracerLine> lines;
    bool joined;  // the marks on the first and the last line share a wire
    double markAbove = 0;  // how far the last line's mark sits above it
};

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

const TracerCase kTracerCases[] = {
    {"corner", {{500, 2000, 1000, 2000}, {1000, 2000, 1000, 2600}}, true},
    // Within the tolerance of the first line's end, off in both directions.
    {"corner off by 3 both ways", {{500, 2000, 1000, 2000}, {1003, 2003, 1003, 2600}}, true},
    {"in line 3.4 apart", {{500, 2000, 1000, 2000}, {1003.4, 2000, 1600, 2000}}, true},
    {"in line 3.6 apart", {{500, 2000, 1000, 2000}, {1003.6, 2000, 1600, 2000}}, false},
    {"below by 3.6", {{500, 2000, 1000, 2000}, {1000, 1996.4, 1000, 1400}}, false},
    // An end on the middle of a long line that begins far to the left.
    {"tee", {{100, 2000, 3000, 2000}, {1500, 2003, 1500, 2600}}, true},
    {"tee 4 above", {{100, 2000, 3000, 2000}, {1500, 2004, 1500, 2600}}, false},
    // A run of short pieces far to the right of a long one, joined through
    // each other: the sweep must not stop at the long piece's start.
    {"chain",
     {{100, 1000, 100, 2000}, {100, 2000, 2000, 2000}, {2000, 2000, 2000, 2100}, {2000, 2100, 2400, 2100}},
     true},
    // Two lines 6 apart, each within the tolerance of the start of a line
    // whose other end is no number: such a line conducts nothing.
    {"not through a line whose end is no number",
     {{500, 2000, 1000, 2000}, {1003, 2000, kNoNumber, kNoNumber}, {1006, 2000, 1600, 2000}},
     false},
    {"6 apart", {{500, 2000, 1000, 2000}, {1006, 2000, 1600, 2000}}, false},
    // A mark within the tolerance of a line, beside it, cuts it there.
    {"mark 3.4 above the line", {{500, 2000, 1000, 2000}, {1000, 2000, 1600, 2000}}, true, 3.4},
};

TEST(WireTracer, PiecesJoinWithinTheToleranceWhateverTheirOrder)
{
    Scratch scratch;
    WriteLibrary(scratch.File("LIB.STL"));
    for (const TracerCase& c : kTracerCases) {
        // Forwards and backwards: the lists differ in the order of the pieces.
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed" : ""));
            CObList page;
            std::vector<TracerLine> lines = c.lines;
            if (reversed)
                std::reverse(lines.begin(), lines.end());
            for (const TracerLine& l : lines)
                Line(page, l.x1, l.y1, l.x2, l.y2);
            // Wire-number marks (one terminal at the origin) halfway along the
            // first and the last line.
            const TracerLine& first = c.lines.front();
            const TracerLine& last = c.lines.back();
            Symbol(page, 3, (first.x1 + first.x2) / 2, (first.y1 + first.y2) / 2, {{L"*ES", L"A"}});
            Symbol(page, 3, (last.x1 + last.x2) / 2, (last.y1 + last.y2) / 2 + c.markAbove, {{L"*ES", L"B"}});
            CSymbolPoints definitions(scratch.Folder(), kDrawingTypePDN);
            const CWireTracer tracer(page, definitions, L"LIB");
            const std::vector<CWireTracer::Symbol>& symbols = tracer.Symbols();
            ASSERT_EQ(symbols.size(), 2u);
            ASSERT_EQ(symbols[0].nets.size(), 1u);
            ASSERT_EQ(symbols[1].nets.size(), 1u);
            EXPECT_GE(symbols[0].nets[0], 0);
            EXPECT_GE(symbols[1].nets[0], 0);
            EXPECT_EQ(symbols[0].nets[0] == symbols[1].nets[0], c.joined);
            DeleteAll(page);
        }
    }
}

// A wire-number mark anywhere on a wire, its ends and corners included, is on
// that wire: it shares the net of a mark in the wire's middle, whichever way
// the line was drawn. A mark beyond the tolerance past an end is on none.
struct MarkPlaceCase {
    const char* name;
    double x, y;
    bool onWire;
};

const MarkPlaceCase kMarkPlaces[] = {
    {"start", 500, 2000, true},
    {"middle", 800, 2000, true},
    {"far end", 1500, 2000, true},
    {"3 past the far end", 1503, 2000, true},
    {"corner", 1500, 2000, true},
    {"far end of the riser", 1500, 2600, true},
    {"6 past the far end", 1506, 2000, false},
};

TEST(WireTracer, AMarkAtAnyPlaceOfItsWireIsOnIt)
{
    Scratch scratch;
    WriteLibrary(scratch.File("LIB.STL"));
    for (const MarkPlaceCase& c : kMarkPlaces) {
        const bool corner = std::string(c.name).find("corner") != std::string::npos ||
                            std::string(c.name).find("riser") != std::string::npos;
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", drawn backwards" : ""));
            CObList page;
            if (reversed)
                Line(page, 1500, 2000, 500, 2000);
            else
                Line(page, 500, 2000, 1500, 2000);
            if (corner)
                Line(page, 1500, 2000, 1500, 2600);
            Symbol(page, 3, 1000, 2000, {{L"*ES", L"A"}});
            Symbol(page, 3, c.x, c.y, {{L"*ES", L"B"}});
            CSymbolPoints definitions(scratch.Folder(), kDrawingTypePDN);
            const CWireTracer tracer(page, definitions, L"LIB");
            const std::vector<CWireTracer::Symbol>& symbols = tracer.Symbols();
            ASSERT_EQ(symbols.size(), 2u);
            ASSERT_EQ(symbols[1].nets.size(), 1u);
            EXPECT_GE(symbols[0].nets[0], 0);
            EXPECT_EQ(symbols[1].nets[0] == symbols[0].nets[0], c.onWire) << symbols[1].nets[0];
            DeleteAll(page);
        }
    }
}

}  // namespace
