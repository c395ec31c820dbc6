#pragma once
// Limits that the record reader and writer share, so that every record the
// writer stores reads back.

#include "platform/core/Types.h"

// Nested groups deeper than this are taken for a damaged page.
constexpr int kMaxGroupDepth = 64;
constexpr int kMaxTextBytes = 1000;
constexpr int kMaxLabelTextBytes = 256;
constexpr DWORD kMaxStrokes = 1280;
