#pragma once
// Stroke-font (vector) glyphs of the renderer: character to glyph number,
// the characters that turn in vertical writing, and the drawing of a glyph's
// strokes under scale, slant and rotation. Also the two stroke operations of
// the figure drawers: a line as parallel one-pixel strokes, and an arc drawn
// piece by piece in a dash pattern.
//
// The glyph tables are common/StrokeFontTables.h, filled at start-up; fonts
// that were never loaded have no strokes and draw nothing.

#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CDC;
class CEntityRenderer;

// ANK glyph of a single-byte code (low byte counts): 32..126 -> 0..94,
// 161..224 -> 95..158, else -1.
int GetAnkGlyphIndex(unsigned code);
// Kanji glyph (1..7291) of the first character of text through its Shift-JIS
// form and JIS row and cell; 0 when it has none.
int GetKanjiGlyphIndex(const wchar_t* text);
// 1 for the single-byte characters that turn in vertical writing.
int IsRotatedAnkChar(int code);
// 1 for the double-byte characters (lead, trail bytes) that turn in vertical
// writing.
int IsRotatedKanjiChar(unsigned short lead, unsigned short trail);
// Turns point (x, y) about centre by angle radians.
void RotatePointAbout(const CDoublePoint& centre, double angle, double* point);

// Turning centres of the two glyph cells.
inline constexpr double kAnkCellCentreX = 3.0;
inline constexpr double kAnkCellCentreY = 4.5;
inline constexpr double kKanjiCellCentre = 7.5;

class CVectorGlyphs {
public:
    // One single-byte glyph at origin (world); xScale and yScale per glyph
    // unit, slant in degrees, rotation in radians about rotationCentre;
    // vertical (may be null) turns the glyph in its cell first.
    static void DrawAnkGlyph(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, int code, double yScale,
                             double xScale, const CDoublePoint& rotationCentre, double rotation, double slant,
                             const int* vertical);
    // One double-byte glyph of the first character of text.
    static void DrawKanjiGlyph(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, const wchar_t* text,
                               double yScale, double xScale, const CDoublePoint& rotationCentre, double rotation,
                               double slant, const int* vertical);
    // One character of a vector text: ANK when its Shift-JIS form is one
    // byte, kanji when two; in vertical writing only the characters of the
    // turn lists turn. The number of Shift-JIS bytes (0: not convertible,
    // nothing drawn), for the caller's advance.
    static int DrawVectorChar(CEntityRenderer& r, CDC* dc, const CDoublePoint& origin, wchar_t ch, double yScale,
                              double xScale, const CDoublePoint& rotationCentre, double rotation, double slant,
                              BOOL verticalWriting);

    // The segment and strokes - 1 more beside it, one pixel apart and
    // alternately on both sides; the last LineTo result.
    static int DrawMultiStrokeLine(CDC* dc, int x1, int y1, int x2, int y2, int strokes);
    // An arc (device coordinates, radians) in pieces of 4 pixels (10 on a
    // printer), the pieces drawn by the pattern of style 1..7.
    static void DrawStyledArc(CDC* dc, double cx, double cy, double radius, int ignored, int style, double start,
                              double sweep);
    // Whether piece i of a styled arc is drawn.
    static bool IsArcPieceOn(int style, int i);
};
