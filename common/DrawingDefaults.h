#pragma once
// default.zhw in the program folder: the drawing settings that new drawings
// start with, as one 16384-byte header image.

#include "platform/core/Types.h"

struct ZbnHeaderED;

// Copies the carried fields from default.zhw into the header. 1 when the
// file could be opened (a cut file leaves the header unchanged), else 0.
int ReadDrawingDefaults(ZbnHeaderED& header);
// Writes the carried fields of the header as default.zhw; 1 when written.
int WriteDrawingDefaults(const ZbnHeaderED& header);
// Byte-wise comparison of the two records: 0 equal, else the sign of the
// first differing byte.
int CompareDrawingHeaders(const ZbnHeaderED& a, const ZbnHeaderED& b);
