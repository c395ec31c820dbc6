// Terminal strips: the strokes under direction, angle and scale, the circle
// and run marks of used terminals, the 16-bit mask and erasing.

#include "render/TerminalStrips.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "outside/entcore/Symbol.h"
#include "platform/gdi/RecordingDC.h"
#include "render/PaintState.h"

#include <vector>

namespace {

// One pixel per world unit: device x = world x, device y = 1000 - world y.
struct StripView : KvRenderTestView {
    // Equal sizes of 1000 on the paper, window and client sides keep the scale at one, so the
    // expected pixels below can be worked out by hand: world (100, 450) lands on device (100,
    // 550).
    StripView()
    {
        paperWidth = paperHeight = 1000.0;
        wofp.cx = wofp.vx = 1000;
        wofp.cy = wofp.vy = 1000;
        wofp.right = wofp.top = 1000.0;
        client = CRect(0, 0, 1000, 1000);
    }
};

// Recorded calls sorted by the shape they draw: strokes are lines, single used terminals ellipses,
// unturned runs rectangles and turned runs polylines. The size of a list is therefore the number
// of marks of that kind.
struct StripCalls {
    std::vector<GdiCall> lines, ellipses, rectangles, polylines;
};

// Copies the calls by name and keeps their order within a list. Calls with other names, MoveTo
// among them, are dropped, so a stroke counts once, by its LineTo; a test that needs both ends of
// a stroke has to walk the recording itself.
StripCalls StripCallsOf(const CRecordingDC& dc)
{
    StripCalls out;
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "LineTo")
            out.lines.push_back(c);
        else if (c.name == "Ellipse")
            out.ellipses.push_back(c);
        else if (c.name == "Rectangle")
            out.rectangles.push_back(c);
        else if (c.name == "Polyline")
            out.polylines.push_back(c);
    }
    return out;
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; a text that
// fails to parse is reported and the test goes on. Callers keep the result in a local, since the
// record only points to it.
CamSwitchMark Marking(const wchar_t* text)
{
    CamSwitchMark m;
    EXPECT_TRUE(ParseCamSwitchMark(text, &m)) << text;
    return m;
}

using TerminalStrips = KvRenderTest;

TEST_F(TerminalStrips, ATextIsAMarkingOnlyWithItsPrefixLengthAndKeys)
{
    // Passing no output mark below asks only whether the text is a marking. The rejected rows each
    // stay close to a valid text.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"%%y50p100h40m1f", true},
        {L"%%x0p100h40m0", true},
        {L"%%x0p10h4", false},          // 10 characters
        {L"##y50p100h40m1", false},
        {L"%%z50p100h40m1", false},     // neither x nor y
        {L"%%y50q100h40m1", false},     // no pitch
        {L"%%y50p100k40m1", false},     // no stroke length
    };
    for (const auto& [text, marking] : cases)
        EXPECT_EQ(ParseCamSwitchMark(text, nullptr), marking ? 1 : 0) << text;
}

TEST_F(TerminalStrips, StrokesCrossTheRunDirectionAtEachPitch)
{
    StripView view;
    CEntityRenderer r(&view);
    struct Case {
        const wchar_t* marking;
        double angle, scale;
        POINT first[2], second[2];  // device ends of strokes 0 and 1
    };
    // Read y50p100h40 as first stroke at 50, pitch 100, length 40. Stroke 1 of the first row lies
    // at world y 500 - 50 - 100 = 350, device 650, from x 100 - 20 to 100 + 20. In the turned row
    // the offset (-20, -50) becomes (50, -20): world (150, 480), device (150, 520). At half size
    // the 50, 100 and 40 become 25, 50 and 20.
    const Case cases[] = {
        // Down the page from 50 below the origin (100, 500), 40 long.
        {L"%%y50p100h40m1", 0, 1, {{80, 550}, {120, 550}}, {{80, 650}, {120, 650}}},
        // To the right from 50 right of the origin.
        {L"%%x50p100h40m1", 0, 1, {{150, 480}, {150, 520}}, {{250, 480}, {250, 520}}},
        // A quarter turn lays the run along x.
        {L"%%y50p100h40m1", 90, 1, {{150, 520}, {150, 480}}, {{250, 520}, {250, 480}}},
        // Half size about the origin.
        {L"%%y50p100h40m1", 0, 0.5, {{90, 525}, {110, 525}}, {{90, 575}, {110, 575}}},
    };
    for (const Case& k : cases) {
        const CamSwitchMark m = Marking(k.marking);
        KvTerminalMarkRecord rec;
        CRecordingDC dc;
        rec.dc = &dc;
        rec.origin = CDoublePoint(100, 500);
        rec.marking = &m;
        rec.count = 2;
        rec.angle = k.angle;
        rec.scale = k.scale;
        // Scaling about the run's own origin leaves (100, 500) in place, so only offset, pitch and
        // stroke length shrink.
        rec.scaleOrigin = rec.origin;
        CTerminalStrips::DrawTerminalMarks(r, rec);
        std::vector<std::pair<POINT, POINT>> segs;
        POINT at{};
        // LineTo records only its end point, so the start is carried over from the MoveTo before
        // it.
        for (const GdiCall& c : dc.GetCalls()) {
            if (c.name == "MoveTo")
                at = POINT{c.Arg(0), c.Arg(1)};
            else if (c.name == "LineTo")
                segs.push_back({at, POINT{c.Arg(0), c.Arg(1)}});
        }
        // Has to stop the test on failure, because the loop below indexes both segments.
        ASSERT_EQ(segs.size(), 2u) << k.marking;
        const POINT* want[2] = {k.first, k.second};
        for (int i = 0; i < 2; ++i) {
            // One pixel of tolerance absorbs rounding. Start and end are compared separately, so a
            // stroke drawn the other way round fails too.
            EXPECT_NEAR(segs[i].first.x, want[i][0].x, 1) << k.marking << " " << k.angle << " " << i;
            EXPECT_NEAR(segs[i].first.y, want[i][0].y, 1) << k.marking << " " << k.angle << " " << i;
            EXPECT_NEAR(segs[i].second.x, want[i][1].x, 1) << k.marking << " " << k.angle << " " << i;
            EXPECT_NEAR(segs[i].second.y, want[i][1].y, 1) << k.marking << " " << k.angle << " " << i;
        }
    }
}

TEST_F(TerminalStrips, UsedTerminalsGetCirclesOrOneRectanglePerRun)
{
    StripView view;
    CEntityRenderer r(&view);
    struct Case {
        const wchar_t* marking;
        WORD used;
        int count;
        double angle;
        size_t ellipses, rectangles, polylines;
    };
    // The mask 0b1011 marks terminals 0, 1 and 3. With m1 that makes two runs, 0-1 and 3 alone;
    // with m0 it makes three circles. At 30 degrees the runs come as polylines, since a GDI
    // Rectangle can only lie along the axes. In the 20-terminal rows the last stroke is at 900 -
    // 50 - 19 x 40 = 90, still on the page.
    const Case cases[] = {
        {L"%%y50p100h40m1", 0b1011, 4, 0, 0, 2, 0},
        {L"%%y50p100h40m0", 0b1011, 4, 0, 3, 0, 0},
        {L"%%y50p100h40m1", 0b1011, 4, 30, 0, 0, 2},
        {L"%%y50p40h20m0", 0xFFFF, 20, 0, 16, 0, 0},  // 20 terminals fit the page
        {L"%%y50p40h20m1", 0xFFFF, 20, 0, 0, 1, 0},   // only 16 terminals can be marked
        {L"%%y50p100h40m1", 0, 4, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        const CamSwitchMark m = Marking(k.marking);
        KvTerminalMarkRecord rec;
        CRecordingDC dc;
        rec.dc = &dc;
        rec.origin = CDoublePoint(100, 900);
        rec.marking = &m;
        rec.count = k.count;
        rec.used = k.used;
        rec.angle = k.angle;
        CTerminalStrips::DrawTerminalMarks(r, rec);
        const StripCalls calls = StripCallsOf(dc);
        // Every terminal has its stroke, used or not; the mask only adds marks.
        EXPECT_EQ(calls.lines.size(), static_cast<size_t>(k.count)) << k.marking;
        EXPECT_EQ(calls.ellipses.size(), k.ellipses) << k.marking;
        EXPECT_EQ(calls.rectangles.size(), k.rectangles) << k.marking;
        EXPECT_EQ(calls.polylines.size(), k.polylines) << k.marking;
    }

    // The run rectangle of terminals 0-1 reaches 10 beyond both ends and is
    // one pixel larger to the right and bottom.
    const CamSwitchMark m = Marking(L"%%y50p100h40m1f");
    // Strokes 0 and 1 lie at y 850 and 750. The box is 10 to either side of x 100, narrower than
    // the strokes, which span 80 to 120. The extra pixel is needed because GDI leaves out a
    // rectangle's right and bottom edges.
    KvTerminalMarkRecord rec;
    CRecordingDC dc;
    rec.dc = &dc;
    rec.origin = CDoublePoint(100, 900);
    rec.marking = &m;
    rec.count = 4;
    rec.used = 0b0011;
    rec.markingColor = RGB(0, 0, 255);
    CTerminalStrips::DrawTerminalMarks(r, rec);
    const StripCalls calls = StripCallsOf(dc);
    ASSERT_EQ(calls.rectangles.size(), 1u);
    const GdiCall& box = calls.rectangles[0];
    EXPECT_EQ(box.Arg(0), 90);
    EXPECT_EQ(box.Arg(1), 140);   // 1000 - (900 - 50 + 10)
    EXPECT_EQ(box.Arg(2), 111);
    EXPECT_EQ(box.Arg(3), 261);   // 1000 - (900 - 150 - 10) + 1
    EXPECT_EQ(box.pen.lopnColor, RGB(0, 0, 255));
    EXPECT_EQ(box.brush.lbStyle, static_cast<UINT>(BS_SOLID)) << "filled marking";
    EXPECT_EQ(box.brush.lbColor, RGB(0, 0, 255));
}

TEST_F(TerminalStrips, ColoursFollowOverrideBlackAndWhiteAndMonochromeDisplay)
{
    StripView view;
    const CamSwitchMark m = Marking(L"%%y50p100h40m1");
    struct Case {
        int color;
        int blackAndWhite;
        int monochrome;
        COLORREF pen;
    };
    const COLORREF own = RGB(0, 128, 0);
    const COLORREF inverse = static_cast<COLORREF>(Settings().color.background) ^ 0xFFFFFFu;
    // A colour of -1 means no override, so the marking's own colour holds unless a black-and-white
    // or monochrome switch replaces it. The value 21 gives a black pen rather than being taken as
    // an RGB value, while a full RGB override survives the monochrome display.
    const Case cases[] = {
        {-1, 0, 0, own},
        {-1, 1, 0, 0},
        {-1, 0, 1, inverse},
        {21, 0, 0, 0},
        {RGB(200, 0, 0), 0, 1, RGB(200, 0, 0)},
    };
    for (const Case& k : cases) {
        // Set before the renderer is made, so the case's value holds whenever the renderer reads
        // it.
        Settings().disp.monochrome = k.monochrome;
        CEntityRenderer r(&view);
        // This renderer flag is the black-and-white switch of the table; the display setting above
        // is a separate one, despite the similar name.
        r.m_bMonochrome = k.blackAndWhite;
        KvTerminalMarkRecord rec;
        CRecordingDC dc;
        rec.dc = &dc;
        rec.origin = CDoublePoint(100, 900);
        rec.marking = &m;
        rec.count = 1;
        rec.markingColor = own;
        rec.color = k.color;
        CTerminalStrips::DrawTerminalMarks(r, rec);
        const StripCalls calls = StripCallsOf(dc);
        ASSERT_EQ(calls.lines.size(), 1u);
        EXPECT_EQ(calls.lines[0].pen.lopnColor, k.pen) << k.color << " " << k.blackAndWhite << k.monochrome;
    }
}

TEST_F(TerminalStrips, EraseInvalidatesInsteadOfDrawingAndNothingWithoutTerminals)
{
    StripView view;
    CEntityRenderer r(&view);
    const CamSwitchMark m = Marking(L"%%y50p100h40m1");
    KvTerminalMarkRecord rec;
    CRecordingDC dc;
    rec.dc = &dc;
    rec.origin = CDoublePoint(100, 900);
    rec.marking = &m;
    rec.count = 3;
    rec.used = 0b111;
    // Colour 10 selects erasing. All three terminals are used, so a run rectangle would show up if
    // the marks were drawn after all.
    rec.color = 10;
    CTerminalStrips::DrawTerminalMarks(r, rec);
    const StripCalls calls = StripCallsOf(dc);
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_TRUE(calls.rectangles.empty());
    // Either way of invalidating will do: plain rectangles or region boxes.
    EXPECT_FALSE(view.invalidRects.empty() && view.invalidRegionBoxes.empty());

    // Emptied so that the last check sees only what the call without terminals adds.
    view.invalidRects.clear();
    view.invalidRegionBoxes.clear();
    rec.count = 0;
    CTerminalStrips::DrawTerminalMarks(r, rec);
    EXPECT_TRUE(dc.GetCalls().empty() || StripCallsOf(dc).lines.empty());
    EXPECT_TRUE(view.invalidRects.empty() && view.invalidRegionBoxes.empty());
}

}  // namespace

// While the attribute dialog redraws only the attribute it edits, the
// symbol it edits gets no strip; other symbols, and the symbol between the
// dialog's redraws, get theirs.
TEST_F(TerminalStrips, TheSymbolWhoseAttributeIsRedrawnAloneGetsNoStrip)
{
    StripView view;
    CEntityRenderer r(&view);
    CSymbol edited, other;
    const CamSwitchMark m = Marking(L"%%y50p100h40m0");
    struct Case {
        BOOL on, second;
        CSymbol* drawn;
        size_t lines;
    };
    // The strip is left out only when all three conditions meet: the dialog is on, it is in its
    // second state and the drawn symbol is the edited one. Each later row breaks one of them.
    const Case cases[] = {
        {TRUE, TRUE, &edited, 0},
        {TRUE, FALSE, &edited, 3},
        {TRUE, TRUE, &other, 3},
        {FALSE, TRUE, &edited, 3},
    };
    for (const Case& k : cases) {
        // A reference to state shared beyond this test, so the assignments below reach the drawing
        // code without being passed in.
        KvAttributeEditState& state = KvAttributeEdit();
        state.on = k.on;
        state.second = k.second;
        state.symbol = &edited;
        r.m_pSymbol = k.drawn;
        KvTerminalMarkRecord rec;
        CRecordingDC dc;
        rec.dc = &dc;
        rec.origin = CDoublePoint(100, 900);
        rec.marking = &m;
        rec.count = 3;
        // Terminals 0 and 2 are used and the marking is m0, hence two circles whenever the strip
        // is drawn.
        rec.used = 0b101;
        CTerminalStrips::DrawTerminalMarks(r, rec);
        const StripCalls calls = StripCallsOf(dc);
        EXPECT_EQ(calls.lines.size(), k.lines) << k.on << k.second << (k.drawn == &edited);
        EXPECT_EQ(calls.ellipses.size(), k.lines == 0 ? 0u : 2u);
    }
    // The shared state would otherwise keep the address of a local symbol after the test ends.
    KvAttributeEdit() = KvAttributeEditState();
    // The symbols were declared after the renderer and are destroyed before it, so its pointer is
    // cleared first.
    r.m_pSymbol = nullptr;
}
