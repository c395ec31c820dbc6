/*
 * Draws characters as line strokes taken from two glyph tables, and also draws thick lines and
 * dash-patterned arcs. A character is first converted to Shift-JIS: one byte leads to the
 * half-width table, two bytes go through a JIS row and cell to the full-width table. Both paths
 * end in one stroke routine, which transforms the two ends of each stroke to device pixels and
 * then draws it, clipped where required. A character without a glyph number draws nothing. The
 * line and arc operations take device coordinates and use no glyph table.
 */
#include "render/VectorGlyphs.h"

#include "common/NumberText.h"
#include "common/StrokeFontTables.h"
#include "geometry/GeoCurve.h"
#include "platform/core/String.h"
#include "platform/gdi/DC.h"
#include "render/EntityRenderer.h"
#include "uitools/StringEx.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kGlyphDegree = 0.017453292;
constexpr double kGlyphQuarterTurns3 = 4.71238898;  // 270 degrees

// The Shift-JIS bytes of one character; 0, 1 or 2 of them.
int ShiftJisBytesOf(wchar_t ch, unsigned char* out)
{
    const wchar_t text[2] = {ch, 0};
    CStringA bytes;
    // Zero, a failed conversion and a result longer than two bytes all give 0 and leave out
    // untouched. For a single byte out[1] is not written either, so the callers pass a zeroed
    // pair.
    if (ch == 0 || !CStringEx::w2m(text, bytes))
        return 0;
    const int n = bytes.GetLength();
    if (n < 1 || n > 2)
        return 0;
    out[0] = static_cast<unsigned char>(bytes.GetString()[0]);
    if (n == 2)
        out[1] = static_cast<unsigned char>(bytes.GetString()[1]);
    return n;
}

// Draws the strokes of one table entry; clipAlways: kanji strokes are always
// clipped, ANK strokes only while the renderer clips.
void DrawGlyphStrokes(CEntityRenderer& r, CDC* dc, const BYTE* entry, int maxStrokes, double centreX,
                      double centreY, const CDoublePoint& origin, double yScale, double xScale,
                      const CDoublePoint& rotationCentre, double rotation, double slant, bool vertical,
                      bool clipAlways)
{
    // An entry is a stroke count followed by four signed bytes per stroke, x and y of each end.
    // Read as signed, a count of 0xFF becomes -1 and is refused; the upper bound keeps reads
    // within 1 + 4 * maxStrokes bytes, 61 for 15 strokes.
    const int count = static_cast<signed char>(entry[0]);
    if (count < 0 || count > maxStrokes)
        return;
    const double t = slant != 0.0 ? std::tan(slant * kGlyphDegree) : 0.0;
    const CDoublePoint cell(centreX, centreY);
    for (int k = 0; k < count; ++k) {
        const BYTE* s = entry + 1 + 4 * k;
        double ends[2][2] = {{static_cast<double>(static_cast<signed char>(s[0])),
                              static_cast<double>(static_cast<signed char>(s[1]))},
                             {static_cast<double>(static_cast<signed char>(s[2])),
                              static_cast<double>(static_cast<signed char>(s[3]))}};
        int device[2][2];
        for (int e = 0; e < 2; ++e) {
            double* p = ends[e];
            // The order matters: the quarter turn comes before scaling because the cell centre is
            // in glyph units, and the rotation comes last so that it turns the slanted shape. The
            // slant shifts x by the scaled distance from origin.y, so at 45 degrees a point 10
            // away moves by 10.
            if (vertical)
                RotatePointAbout(cell, kGlyphQuarterTurns3, p);
            p[0] = p[0] * xScale + origin.x;
            p[1] = p[1] * yScale + origin.y;
            if (slant != 0.0)
                p[0] += (p[1] - origin.y) * t;
            if (rotation != 0.0)
                RotatePointAbout(rotationCentre, rotation, p);
            r.WorldToDevice(p[0], p[1], device[e]);
        }
        const CPoint a(device[0][0], device[0][1]), b(device[1][0], device[1][1]);
        if (!clipAlways && r.m_bNoClip) {
            dc->MoveTo(a.x, a.y);
            dc->LineTo(b.x, b.y);
            continue;
        }
        // The RECT carries two end points, left/top and right/bottom, so left may be greater than
        // right.
        RECT clipped;
        if (!r.ClipDeviceSegment(a, b, clipped))
            continue;
        dc->MoveTo(clipped.left, clipped.top);
        dc->LineTo(clipped.right, clipped.bottom);
    }
}

}  // namespace

int GetAnkGlyphIndex(unsigned code)
{
    const unsigned c = code & 0xFF;
    if (c >= 32 && c <= 126)
        return static_cast<int>(c) - 32;
    // Codes 127 to 160 have no glyph. Subtracting 66 closes that gap: 126 gives 94 and 161 gives
    // 95.
    if (c >= 161 && c <= 224)
        return static_cast<int>(c) - 66;
    return -1;
}

int GetKanjiGlyphIndex(const wchar_t* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    unsigned char b[2] = {};
    if (ShiftJisBytesOf(text[0], b) != 2)
        return 0;
    int lead = b[0], trail = b[1];
    const int sjis = lead * 256 + trail;
    // This range is refused before the formula, which would otherwise number it: 0x81AD would
    // become JIS 0x222F and glyph 111.
    if (sjis >= 0x81AD && sjis <= 0x824E)
        return 0;
    // Each lead byte covers two JIS rows, and this is the first of them: 0x81 gives 0x21. The
    // larger offset above 0x9F skips the lead values that are single-byte characters, so 0x9F
    // gives 0x5D and 0xE0 gives 0x5F.
    int row = (lead - (lead > 0x9F ? 0xB1 : 0x71)) * 2 + 1;
    // Trail bytes leave out 0x7F, so those above it move down by one to make the cells continuous:
    // 0x7E gives cell 0x5F and 0x80 gives 0x60.
    if (trail > 0x7F)
        trail -= 1;
    int cell;
    if (trail < 0x9E) {
        cell = trail - 0x1F;
    } else {
        cell = trail - 0x7D;
        row += 1;
    }
    // The table holds 96 places per row, so 160 is taken off for each row past the start of a
    // block; the division by 255 yields that row count for the cells in use. For 0x82A0 the row is
    // 0x24 and the cell 0x22, and 0x2422 gives 770 - 160 * 3 = 290.
    const int jis = row * 256 + cell;
    int glyph = 0;
    if (jis >= 0x2121 && jis <= 0x277F)
        glyph = jis - 0x2120 - 160 * ((jis - 0x2100) / 255);
    else if (jis >= 0x2D20 && jis <= 0x2D7C)
        glyph = jis - 0x1101 - 160 * ((jis - 0x2D00) / 255);
    else if (jis >= 0x3020 && jis <= 0x737F)
        glyph = jis - 0x2D80 - 160 * ((jis - 0x3000) / 255);
    // Two glyphs of the font file stand in each other's place.
    if (glyph == 3670)
        glyph = 5702;
    else if (glyph == 5702)
        glyph = 3670;
    return glyph >= 1 && glyph <= kFullWidthGlyphs ? glyph : 0;
}

int IsRotatedAnkChar(int code)
{
    switch (code & 0xFF) {
    case 40: case 41: case 45: case 60: case 61: case 62:
    case 91: case 93: case 123: case 125: case 176:
        return 1;
    default:
        return 0;
    }
}

int IsRotatedKanjiChar(unsigned short lead, unsigned short trail)
{
    if ((lead & 0xFF) != 0x81)
        return 0;
    const int t = trail & 0xFF;
    // These trail bytes are the bracket pairs from the round to the double angle ones; the switch
    // adds long bars, dashes, the wave and a few signs.
    if (t >= 0x69 && t <= 0x74)
        return 1;
    switch (t) {
    case 0x50: case 0x51: case 0x5B: case 0x5C: case 0x60: case 0x79:
    case 0x7A: case 0x7C: case 0x81: case 0x83: case 0x84:
        return 1;
    default:
        return 0;
    }
}

void RotatePointAbout(const CDoublePoint& centre, double angle, double* point)
{
    CDoublePoint p(point[0], point[1]);
    const double c[2] = {centre.x, centre.y};
    p.Rotate(angle, c);
    point[0] = p.x;
    point[1] = p.y;
}

void CVectorGlyphs::DrawAnkGlyph(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, int code, double yScale,
                                 double xScale, const CDoublePoint& rotationCentre, double rotation, double slant,
                                 const int* vertical)
{
    const int glyph = GetAnkGlyphIndex(static_cast<unsigned>(code));
    if (glyph < 0)
        return;
    DrawGlyphStrokes(r, dc, g_halfWidthStrokes[glyph], 15, kAnkCellCentreX, kAnkCellCentreY, origin, yScale,
                     xScale, rotationCentre, rotation, slant, vertical && *vertical, false);
}

void CVectorGlyphs::DrawKanjiGlyph(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, const wchar_t* text,
                                   double yScale, double xScale, const CDoublePoint& rotationCentre,
                                   double rotation, double slant, const int* vertical)
{
    const int glyph = GetKanjiGlyphIndex(text);
    if (glyph == 0)
        return;
    // Glyph numbers start at 1 because 0 means none, hence the - 1 for the table row.
    DrawGlyphStrokes(r, dc, g_fullWidthStrokes[glyph - 1], 31, kKanjiCellCentre, kKanjiCellCentre, origin, yScale,
                     xScale, rotationCentre, rotation, slant, vertical && *vertical, true);
}

int CVectorGlyphs::DrawVectorChar(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, wchar_t ch,
                                  double yScale, double xScale, const CDoublePoint& rotationCentre,
                                  double rotation, double slant, BOOL verticalWriting)
{
    unsigned char b[2] = {};
    const int n = ShiftJisBytesOf(ch, b);
    if (n == 1) {
        const int turn = verticalWriting ? IsRotatedAnkChar(b[0]) : 0;
        DrawAnkGlyph(r, dc, origin, b[0], yScale, xScale, rotationCentre, rotation, slant, &turn);
    } else if (n == 2) {
        const int turn = verticalWriting ? IsRotatedKanjiChar(b[0], b[1]) : 0;
        const wchar_t text[2] = {ch, 0};
        DrawKanjiGlyph(r, dc, origin, text, yScale, xScale, rotationCentre, rotation, slant, &turn);
    }
    // The byte count is returned even when the character has no glyph: code 127 draws nothing but
    // still gives 1.
    return n;
}

int CVectorGlyphs::DrawMultiStrokeLine(CDC* dc, int x1, int y1, int x2, int y2, int strokes)
{
    dc->MoveTo(x1, y1);
    int result = dc->LineTo(x2, y2);
    // The angle is that of the line turned by 90 degrees, with y negated because device y grows
    // downwards. For a horizontal line drawn to the right, (ux, uy) is practically (0, -1), one
    // pixel up.
    const double theta = std::atan2(static_cast<double>(y1 - y2), static_cast<double>(x2 - x1)) + M_PI / 2.0;
    const double ux = std::cos(theta), uy = -std::sin(theta);
    for (int k = 2; k <= strokes; ++k) {
        // Offsets run -1, 1, -2, 2 for k = 2 to 5, so an even number of strokes has one more on
        // the negative side.
        const double d = k % 2 == 0 ? -(k / 2) : (k - 1) / 2;
        const double dx = d * ux, dy = d * uy;
        dc->MoveTo(static_cast<int>(x1 + dx), static_cast<int>(y1 + dy));
        result = dc->LineTo(static_cast<int>(x2 + dx), static_cast<int>(y2 + dy));
    }
    return result;
}

bool CVectorGlyphs::IsArcPieceOn(int style, int i)
{
    switch (style) {
    // Each pattern begins with a drawn piece. Style 4, for instance, repeats every 8 pieces: three
    // on, two off, one on, two off.
    case 1: return i % 2 == 0;
    case 2: return (i / 2) % 2 == 0;
    case 3: return (i / 3) % 2 == 0;
    case 4: { const int m = i % 8; return m <= 2 || m == 5; }
    case 5: { const int m = i % 11; return m <= 4 || m == 7 || m == 8; }
    case 6: { const int m = i % 8; return m <= 2 || m == 4 || m == 6; }
    case 7: { const int m = i % 15; return m <= 4 || m == 7 || m == 8 || m == 11 || m == 12; }
    default: return false;
    }
}

void CVectorGlyphs::DrawStyledArc(CDC* dc, double cx, double cy, double radius, int, int style, double start,
                                  double sweep)
{
    if (style < 1 || style > 7 || !(radius > 0.0))
        return;
    const double piece = dc->IsPrinting() ? 10.0 : 4.0;
    const double n = radius * 2.0 * M_PI / piece;
    const double stepDegrees = 360.0 / n;
    // Room for the points of a full circle: radius 100 on screen gives n = 157.08, a step of about
    // 2.29 degrees and room for 158 points.
    const int room = static_cast<int>(360.0 / stepDegrees) + 1;
    // Guards a radius so large that the point array could not be made.
    if (room < 1 || room > 1000000)
        return;
    std::vector<double> points(static_cast<size_t>(room) * 2);
    double first[2];
    const double arc[5] = {cx, cy, radius, start, sweep};
    const int count = GeoArcPoints(arc, stepDegrees * kGlyphDegree, first, points.data(), room);
    if (count <= 0)
        return;
    auto device = [](const double* p) {
        // Rounding comes before the cast, which alone would cut 9.7 to 9. Neighbouring pieces
        // round their shared point alike, so a dash has no breaks.
        return CPoint(static_cast<int>(RoundToDecimals(p[0], 0)), static_cast<int>(RoundToDecimals(p[1], 0)));
    };
    // Piece i runs from the point before it (the arc's start for the first)
    // to point i.
    for (int i = 0; i < count; ++i) {
        if (!IsArcPieceOn(style, i))
            continue;
        const CPoint a = device(i == 0 ? first : &points[static_cast<size_t>(i - 1) * 2]);
        const CPoint b = device(&points[static_cast<size_t>(i) * 2]);
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
}
