#pragma once
// The stroke glyphs of the renderer: ank.vfn (160 half-width glyphs of up
// to 15 segments) and knj.vfn (7291 full-width glyphs of up to 31), each
// read into a program-wide table whose entry is the segment count followed
// by the segments as x1, y1, x2, y2 bytes.

#include "platform/core/String.h"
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

// "<folder>\ank.vfn" / "<folder>\knj.vfn". FALSE when the file cannot be
// opened or is shorter than its records (the table is then left empty).
// A glyph whose segment count is outside 0..15 (0..31) is left empty.
BOOL LoadHalfWidthStrokeFont(const CString& programFolder);
BOOL LoadFullWidthStrokeFont(const CString& programFolder);
// The half-width loader, then the full-width one; sets the flag when both
// succeed.
BOOL LoadStrokeFonts(const CString& programFolder);
