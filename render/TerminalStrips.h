#pragma once
// Terminal strips of symbols: a symbol whose definition holds a terminal
// marking ("%%..." text, common/MarkText.h) is drawn with one short stroke
// per terminal, and marks on the terminals the instance lists as used.

#include "common/MarkText.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CDC;
class CEntityRenderer;

// The mask of used terminals has 16 bits; terminals from 16 on are never
// marked.
inline constexpr int kMarkableTerminals = 16;

struct KvTerminalMarkRecord {
    CDC* dc = nullptr;
    CDoublePoint origin;            // world, where the strip starts
    const CamSwitchMark* marking = nullptr;
    COLORREF markingColor = 0;      // the marking text's own colour
    int count = 0;                  // terminals
    WORD used = 0;                  // bit k: terminal k is used
    double angle = 0.0;             // degrees
    double scale = 1.0;
    CDoublePoint scaleOrigin;
    int color = -1;                 // colour override; 10 erases
};

class CTerminalStrips {
public:
    // Strokes and marks of one strip (erased by invalidation with colour 10).
    static void DrawTerminalMarks(CEntityRenderer& r, const KvTerminalMarkRecord& record);
};
