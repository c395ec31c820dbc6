#pragma once
// The program-wide stroke glyph tables: ank.vfn (160 half-width glyphs of up
// to 15 segments) and knj.vfn (7291 full-width glyphs of up to 31). An entry
// is the segment count followed by the segments as x1, y1, x2, y2 bytes.
// The application's loader fills them once at start-up; the renderer only
// reads them.

#include "platform/core/Types.h"

constexpr int kHalfWidthGlyphs = 160;
constexpr int kHalfWidthRecord = 32;
constexpr int kHalfWidthEntry = 63;
constexpr int kFullWidthGlyphs = 7291;
constexpr int kFullWidthRecord = 64;
constexpr int kFullWidthEntry = 125;

extern BYTE g_halfWidthStrokes[kHalfWidthGlyphs][kHalfWidthEntry];
extern BYTE g_fullWidthStrokes[kFullWidthGlyphs][kFullWidthEntry];
// 1 when both glyph files were loaded at start-up.
extern int g_nVectorFontLoaded;
