/*
 * Holds the storage of the stroke tables and the load flag, zero at start.
 */
#include "common/StrokeFontTables.h"

BYTE g_halfWidthStrokes[kHalfWidthGlyphs][kHalfWidthEntry];
BYTE g_fullWidthStrokes[kFullWidthGlyphs][kFullWidthEntry];
int g_nVectorFontLoaded = 0;
