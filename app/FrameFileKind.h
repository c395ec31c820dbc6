#pragma once
// The frame's kind of a file, by the text after the last '.' of its path
// (case ignored): 0 project, 1 PDN drawing, 4 FTL and 7 FMT formats ... 25
// anything else. Start-up and the relay decide what to open by it.

#include "platform/core/String.h"

int GetFileKind(const CString& path);
// Kinds that are drawings: PDN, ZMN, PDW, ZMW, ZMX, PDG.
bool IsDrawingFileKind(int kind);
