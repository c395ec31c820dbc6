// Stroke-font glyphs: character to glyph number, the characters that turn in
// vertical writing, glyph strokes under scale, slant, rotation and vertical
// turn, and the multi-stroke line and styled arc.

#include "render/VectorGlyphs.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/StrokeFontTables.h"
#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One drawn stroke in device pixels, from a to b in drawing order, so tests can tell a stroke's
// start from its end.
struct GlyphSegment {
    POINT a, b;
};

// Replays the recorded calls with a pen position of its own: MoveTo only shifts it, LineTo yields
// a segment and leaves the pen at the segment's end. Connected LineTo calls therefore give one
// segment each, and calls with other names are passed over.
std::vector<GlyphSegment> GlyphSegmentsOf(const CRecordingDC& dc)
{
    std::vector<GlyphSegment> out;
    POINT at{};
    for (const GdiCall& c : dc.GetCalls()) {
        if (c.name == "MoveTo") {
            at = POINT{c.Arg(0), c.Arg(1)};
        } else if (c.name == "LineTo") {
            out.push_back({at, POINT{c.Arg(0), c.Arg(1)}});
            at = POINT{c.Arg(0), c.Arg(1)};
        }
    }
    return out;
}

// A view of one pixel per world unit: device x = world x, device y = 1000 -
// world y.
struct PixelView : KvRenderTestView {
    // All extents are 1000, so no scaling enters the expected numbers: world (100, 100) is pixel
    // (100, 900), and a stroke going up in the world goes to smaller device y.
    PixelView()
    {
        paperWidth = paperHeight = 1000.0;
        wofp.cx = wofp.vx = 1000;
        wofp.cy = wofp.vy = 1000;
        wofp.right = wofp.top = 1000.0;
        client = CRect(0, 0, 1000, 1000);
    }
};

// Keeps the program-wide glyph tables and puts them back afterwards.
class VectorGlyphs : public KvRenderTest {
protected:
    // Saves both tables before clearing them. With every entry zeroed, the strokes a test sees are
    // those it set itself through SetStrokes.
    void SetUp() override
    {
        KvRenderTest::SetUp();
        m_half.reset(new BYTE[sizeof g_halfWidthStrokes]);
        m_full.reset(new BYTE[sizeof g_fullWidthStrokes]);
        std::memcpy(m_half.get(), g_halfWidthStrokes, sizeof g_halfWidthStrokes);
        std::memcpy(m_full.get(), g_fullWidthStrokes, sizeof g_fullWidthStrokes);
        std::memset(g_halfWidthStrokes, 0, sizeof g_halfWidthStrokes);
        std::memset(g_fullWidthStrokes, 0, sizeof g_fullWidthStrokes);
    }
    // The tables are shared by the whole program, so they must be put back even after a failed
    // assertion; the test framework still calls this then.
    void TearDown() override
    {
        std::memcpy(g_halfWidthStrokes, m_half.get(), sizeof g_halfWidthStrokes);
        std::memcpy(g_fullWidthStrokes, m_full.get(), sizeof g_fullWidthStrokes);
        KvRenderTest::TearDown();
    }
    // Writes one table entry: the stroke count in byte 0, then x1, y1, x2, y2 for each stroke as
    // signed bytes. Eight values give a count of 2. The caller passes a multiple of four, each
    // within -128..127, and an entry with room for one byte more than the values.
    static void SetStrokes(BYTE* entry, std::initializer_list<int> values)
    {
        entry[0] = static_cast<BYTE>(values.size() / 4);
        int i = 1;
        for (int v : values)
            entry[i++] = static_cast<BYTE>(static_cast<signed char>(v));
    }

private:
    std::unique_ptr<BYTE[]> m_half, m_full;
};

// The two ranges join without a gap in glyph numbers: 32..126 map to code - 32, ending at 94, and
// 161..224 map to code - 66, starting at 95. Codes outside them give -1, because 0 is a real glyph
// here, the blank.
TEST(GlyphIndex, SingleByteCodesMapOntoTheTwoAnkRanges)
{
    const std::pair<unsigned, int> cases[] = {
        {32, 0},   {65, 33},  {126, 94},  {127, -1}, {128, -1}, {160, -1},
        {161, 95}, {176, 110}, {224, 158}, {225, -1}, {255, -1}, {0, -1},
        {0x141, 33},  // only the low byte counts
    };
    for (const auto& [code, glyph] : cases)
        EXPECT_EQ(GetAnkGlyphIndex(code), glyph) << code;
}

// The ordinary cases fit 96 numbers to a JIS row, counted from 1: hiragana a, row 4 cell 2, is 3 *
// 96 + 2 = 290. The kanji rows follow eight rows earlier: row 16 cell 1 is 7 * 96 + 1 = 673.
// Unlike the single-byte lookup, 0 means no glyph.
TEST(GlyphIndex, DoubleByteCharactersGoThroughShiftJisAndTheJisRowAndCell)
{
    const std::pair<const wchar_t*, int> cases[] = {
        {L"\x3000", 1},      // ideographic space, JIS 0x2121
        {L"\xFF10", 208},    // full-width zero, Shift-JIS 0x824F
        {L"\x3042", 290},    // hiragana a, JIS 0x2422
        {L"\x4E9C", 673},    // first kanji of level 1, JIS 0x3021
        {L"\x2460", 7200},   // circled one, JIS 0x2D21
        {L"\x7BED", 5702},   // JIS 0x4F36 and 0x6446 trade glyphs
        {L"\x7C60", 3670},
        {L"\x2208", 0},      // Shift-JIS 0x81B8 lies in the excluded 0x81AD..0x824E
        {L"A", 0},           // single byte: no kanji glyph
        {L"\x00E9", 0},      // no Shift-JIS form
        {L"", 0},
    };
    for (const auto& [text, glyph] : cases)
        EXPECT_EQ(GetKanjiGlyphIndex(text), glyph) << static_cast<unsigned>(text[0]);
    // Kept out of the table because the loop's failure message reads text[0], which a null pointer
    // does not allow.
    EXPECT_EQ(GetKanjiGlyphIndex(nullptr), 0);
}

TEST(GlyphIndex, OnlyTheListedCharactersTurnInVerticalWriting)
{
    for (int code = 0; code < 256; ++code) {
        // strchr also finds the terminating zero, so code 0 has to be ruled out by hand or it
        // would count as listed.
        const bool listed = std::strchr("()-<=>[]{}", code) != nullptr && code != 0;
        EXPECT_EQ(IsRotatedAnkChar(code), listed || code == 176 ? 1 : 0) << code;
    }
    // Second bytes of Shift-JIS characters whose first byte is 0x81.
    const int turning[] = {0x50, 0x51, 0x5B, 0x5C, 0x60, 0x69, 0x6E, 0x74, 0x79, 0x7A, 0x7C, 0x81, 0x83, 0x84};
    for (int t : turning)
        EXPECT_EQ(IsRotatedKanjiChar(0x81, static_cast<unsigned short>(t)), 1) << t;
    // Mostly direct neighbours of turning codes, such as 0x52 after 0x51 and 0x7B between 0x7A and
    // 0x7C, so a range drawn one too wide shows up.
    const int standing[] = {0x40, 0x52, 0x5A, 0x68, 0x75, 0x7B, 0x82, 0x85};
    for (int t : standing)
        EXPECT_EQ(IsRotatedKanjiChar(0x81, static_cast<unsigned short>(t)), 0) << t;
    // 0x5B turns after 0x81 but not after 0x82: the first byte has to be checked too.
    EXPECT_EQ(IsRotatedKanjiChar(0x82, 0x5B), 0);
}

TEST_F(VectorGlyphs, StrokesAreScaledSlantedAndRotatedInThatOrder)
{
    // Kanji glyph 1 (ideographic space): one upright stroke 0..15 at x = 0.
    SetStrokes(g_fullWidthStrokes[0], {0, 0, 0, 15});
    PixelView view;
    CEntityRenderer r(&view);
    const CDoublePoint origin(100, 100), centre(100, 100);
    struct Case {
        double xScale, yScale, rotation, slant;
        POINT a, b;
    };
    // The stroke starts at the origin, which is also the centre of rotation, so its start stays at
    // (100, 900) throughout. Its end is worked out per case: a y scale of 3 makes 15 units 45, and
    // 900 - 45 = 855.
    const Case cases[] = {
        {1, 1, 0, 0, {100, 900}, {100, 885}},
        {2, 3, 0, 0, {100, 900}, {100, 855}},
        // 15 degrees over 15 units: the top moves 4.02 units right.
        {1, 1, 0, 15, {100, 900}, {104, 885}},
        // A quarter turn about the origin lays the stroke to the left.
        {1, 1, M_PI / 2, 0, {100, 900}, {85, 900}},
    };
    for (const Case& k : cases) {
        CRecordingDC dc;
        const int flat = 0;
        // The y scale comes before the x scale in this call, the reverse of their order in Case.
        CVectorGlyphs::DrawKanjiGlyph(r, &dc, origin, L"\x3000", k.yScale, k.xScale, centre, k.rotation, k.slant,
                                      &flat);
        const auto segs = GlyphSegmentsOf(dc);
        ASSERT_EQ(segs.size(), 1u);
        EXPECT_EQ(segs[0].a.x, k.a.x);
        EXPECT_EQ(segs[0].a.y, k.a.y);
        // The moved end passes through tangent or sine and cosine before it becomes a whole pixel,
        // hence the one-pixel tolerance; the start is compared exactly.
        EXPECT_NEAR(segs[0].b.x, k.b.x, 1) << k.slant << " " << k.rotation;
        EXPECT_NEAR(segs[0].b.y, k.b.y, 1) << k.slant << " " << k.rotation;
    }
}

TEST_F(VectorGlyphs, VerticalWritingTurnsOnlyTheListedCharacters)
{
    // Prolonged sound mark (0x815B) and hiragana a: the same level stroke.
    const int bar = GetKanjiGlyphIndex(L"\x30FC");
    const int a = GetKanjiGlyphIndex(L"\x3042");
    ASSERT_GT(bar, 0);
    // Glyph numbers count from 1 and table rows from 0, hence the - 1. The assertion above keeps a
    // missing glyph from indexing before the table.
    SetStrokes(g_fullWidthStrokes[bar - 1], {0, 8, 15, 8});
    SetStrokes(g_fullWidthStrokes[a - 1], {0, 8, 15, 8});
    PixelView view;
    CEntityRenderer r(&view);
    const CDoublePoint origin(100, 100);
    for (const auto& [ch, turns] : {std::pair{L'\x30FC', true}, std::pair{L'\x3042', false}}) {
        CRecordingDC dc;
        // The result tells the tables apart: 2 for a character drawn from the full-width table, 1
        // for a half-width one.
        EXPECT_EQ(CVectorGlyphs::DrawVectorChar(r, &dc, origin, ch, 1.0, 1.0, origin, 0.0, 0.0, TRUE), 2);
        const auto segs = GlyphSegmentsOf(dc);
        ASSERT_EQ(segs.size(), 1u);
        // 270 degrees about (7.5, 7.5): (0, 8) -> (8, 15), (15, 8) -> (8, 0).
        if (turns) {
            // Truncation to pixels may leave one end a pixel over.
            EXPECT_NEAR(segs[0].a.x, segs[0].b.x, 1) << "upright";
            EXPECT_NEAR(segs[0].a.x, 108, 1);
            EXPECT_EQ(std::abs(segs[0].a.y - segs[0].b.y), 15);
        } else {
            EXPECT_EQ(segs[0].a.y, segs[0].b.y) << "level";
        }
    }
    // Horizontal writing never turns.
    CRecordingDC dc;
    CVectorGlyphs::DrawVectorChar(r, &dc, origin, L'\x30FC', 1.0, 1.0, origin, 0.0, 0.0, FALSE);
    const auto segs = GlyphSegmentsOf(dc);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].a.y, segs[0].b.y);
}

TEST_F(VectorGlyphs, AnkCharactersUseTheirOwnTableAndTurnAboutTheirCellCentre)
{
    SetStrokes(g_halfWidthStrokes[GetAnkGlyphIndex('-')], {0, 4, 6, 4});
    // Two strokes meeting at (3, 9). They count as two segments whether or not the pen is moved
    // again between them.
    SetStrokes(g_halfWidthStrokes[GetAnkGlyphIndex('A')], {0, 0, 3, 9, 3, 9, 6, 0});
    PixelView view;
    CEntityRenderer r(&view);
    const CDoublePoint origin(200, 200);
    CRecordingDC dc;
    EXPECT_EQ(CVectorGlyphs::DrawVectorChar(r, &dc, origin, L'A', 1.0, 1.0, origin, 0.0, 0.0, TRUE), 1);
    EXPECT_EQ(GlyphSegmentsOf(dc).size(), 2u);
    dc.ClearCalls();
    CVectorGlyphs::DrawVectorChar(r, &dc, origin, L'-', 1.0, 1.0, origin, 0.0, 0.0, TRUE);
    auto segs = GlyphSegmentsOf(dc);
    ASSERT_EQ(segs.size(), 1u);
    // (0, 4) about (3, 4.5) by 270 degrees: (2.5, 7.5).
    EXPECT_EQ(segs[0].a.x, 202);
    EXPECT_EQ(segs[0].a.x, segs[0].b.x);

    // A character without a glyph or a damaged count draws nothing.
    dc.ClearCalls();
    // Code 127 has glyph number -1 and U+2208 below has 0, so neither may be turned into a table
    // row.
    CVectorGlyphs::DrawAnkGlyph(r, &dc, origin, 127, 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    g_fullWidthStrokes[0][0] = 40;
    CVectorGlyphs::DrawKanjiGlyph(r, &dc, origin, L"\x3000", 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    CVectorGlyphs::DrawKanjiGlyph(r, &dc, origin, L"\x2208", 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    // Looks at the raw calls rather than the segments, so even a lone MoveTo would fail.
    EXPECT_TRUE(dc.GetCalls().empty());
}

TEST_F(VectorGlyphs, KanjiStrokesAreAlwaysClippedAnkStrokesNotWhileTheNoClipFlagIsSet)
{
    SetStrokes(g_fullWidthStrokes[0], {0, 0, 15, 0});
    SetStrokes(g_halfWidthStrokes[GetAnkGlyphIndex('-')], {0, 0, 6, 0});
    PixelView view;
    // The origin lands on pixel (500, 500), far beyond this 50 x 50 client area, so a clipped
    // stroke leaves no segment at all.
    view.client = CRect(0, 0, 50, 50);  // the glyphs lie outside
    CEntityRenderer r(&view);
    r.m_bNoClip = 1;
    const CDoublePoint origin(500, 500);
    CRecordingDC dc;
    CVectorGlyphs::DrawKanjiGlyph(r, &dc, origin, L"\x3000", 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    EXPECT_TRUE(GlyphSegmentsOf(dc).empty());
    CVectorGlyphs::DrawAnkGlyph(r, &dc, origin, '-', 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    EXPECT_EQ(GlyphSegmentsOf(dc).size(), 1u);
    r.m_bNoClip = 0;
    dc.ClearCalls();
    CVectorGlyphs::DrawAnkGlyph(r, &dc, origin, '-', 1.0, 1.0, origin, 0.0, 0.0, nullptr);
    EXPECT_TRUE(GlyphSegmentsOf(dc).empty());
}

// The first stroke lies on the line itself; the rest step out by 1, 1, 2, 2 pixels on alternating
// sides. The side taken first is (-dy, dx) of the direction: +y for a line to the right, -x for a
// line running down the screen. A count of 0 still draws one stroke.
TEST(StrokeOperations, MultiStrokeLinesAlternateOnBothSidesOnePixelApart)
{
    struct Case {
        int x1, y1, x2, y2, strokes;
        std::vector<std::pair<int, int>> offsets;  // of each stroke's start
    };
    const Case cases[] = {
        {10, 50, 90, 50, 5, {{0, 0}, {0, 1}, {0, -1}, {0, 2}, {0, -2}}},
        {50, 10, 50, 90, 3, {{0, 0}, {-1, 0}, {1, 0}}},
        {10, 50, 90, 50, 1, {{0, 0}}},
        {10, 50, 90, 50, 0, {{0, 0}}},
    };
    for (const Case& k : cases) {
        CRecordingDC dc;
        EXPECT_TRUE(CVectorGlyphs::DrawMultiStrokeLine(&dc, k.x1, k.y1, k.x2, k.y2, k.strokes));
        const auto segs = GlyphSegmentsOf(dc);
        ASSERT_EQ(segs.size(), k.offsets.size()) << k.strokes;
        for (size_t i = 0; i < segs.size(); ++i) {
            EXPECT_EQ(segs[i].a.x - k.x1, k.offsets[i].first) << i;
            EXPECT_EQ(segs[i].a.y - k.y1, k.offsets[i].second) << i;
            EXPECT_EQ(segs[i].b.x - segs[i].a.x, k.x2 - k.x1) << "parallel";
        }
    }
}

TEST(StrokeOperations, StyledArcPiecesFollowTheStylePattern)
{
    // The leading entry is a filler so that the style number indexes its own pattern; styles run
    // from 1 to 7.
    const char* patterns[] = {
        "",
        "101010101010101",  // 1
        "110011001100110",  // 2
        "111000111000111",  // 3
        "111001001110010",  // 4
        "111110011001111",  // 5
        "111010101110101",  // 6
        "111110011001100",  // 7
    };
    for (int style = 1; style <= 7; ++style)
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(CVectorGlyphs::IsArcPieceOn(style, i), patterns[style][i] == '1') << style << " " << i;
    EXPECT_FALSE(CVectorGlyphs::IsArcPieceOn(0, 0));
    EXPECT_FALSE(CVectorGlyphs::IsArcPieceOn(8, 0));
}

TEST(StrokeOperations, StyledArcsAreMadeOfFourPixelPiecesOnScreenAndTenOnPaper)
{
    // The circumference is about 251.3 pixels; divided by 4 or 10 and rounded up, that is 63 or 26
    // pieces. Style 1 draws every second piece, 32 of 63 or 13 of 26. Style 3 draws three of every
    // six, 10 * 3 + 3 = 33. Style 9 has no pattern, so nothing is drawn.
    struct Case {
        BOOL printing;
        int style;
        size_t drawn;
    };
    // Radius 40: 63 pieces on screen, 26 on paper.
    const Case cases[] = {{FALSE, 1, 32}, {TRUE, 1, 13}, {FALSE, 3, 33}, {FALSE, 9, 0}};
    for (const Case& k : cases) {
        CRecordingDC dc;
        // The printing flag of the device context selects the piece length.
        dc.m_bPrinting = k.printing;
        CVectorGlyphs::DrawStyledArc(&dc, 100, 100, 40, 0, k.style, 0.0, 2 * M_PI);
        const auto segs = GlyphSegmentsOf(dc);
        EXPECT_EQ(segs.size(), k.drawn) << k.printing << " " << k.style;
        for (const auto& s : segs) {
            const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            // Both ends are whole pixels, so a short piece can measure noticeably more or less
            // than its nominal length.
            EXPECT_NEAR(len, k.printing ? 10.0 : 4.0, 1.5);
            EXPECT_NEAR(std::hypot(s.a.x - 100, s.a.y - 100), 40.0, 1.0);
        }
    }
    // A sweep beyond the room made for a full turn draws nothing.
    CRecordingDC dc;
    // Two turns at this radius would need about 126 pieces, twice the 63 of a full turn. The arc
    // is dropped as a whole, not cut off after one turn.
    CVectorGlyphs::DrawStyledArc(&dc, 100, 100, 40, 0, 1, 0.0, 4 * M_PI);
    EXPECT_TRUE(dc.GetCalls().empty());
}

}  // namespace
