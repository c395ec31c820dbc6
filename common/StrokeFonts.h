#pragma once
// The loader of the renderer's stroke glyphs: ank.vfn and knj.vfn read into
// the program-wide tables of common/StrokeFontTables.h.

#include "common/StrokeFontTables.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

// "<folder>\ank.vfn" / "<folder>\knj.vfn". FALSE when the file cannot be
// opened or is shorter than its records (the table is then left empty).
// A glyph whose segment count is outside 0..15 (0..31) is left empty.
BOOL LoadHalfWidthStrokeFont(const CString& programFolder);
BOOL LoadFullWidthStrokeFont(const CString& programFolder);
// The half-width loader, then the full-width one; sets the flag when both
// succeed.
BOOL LoadStrokeFonts(const CString& programFolder);
