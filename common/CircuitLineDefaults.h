#pragma once
// The user's current circuit settings that every new connect line, power
// line and OR junction takes. One program-wide copy that the settings
// module loads, the circuit settings pages edit and the settings save.

#include "platform/core/Types.h"

class CElecLine;
class COR;

struct CircuitLineSettings {
    // A block of per-kind tables (one entry for each line kind 1..4, index
    // 0 unused) and three shared values.
    template <int Tables>
    struct Block {
        DWORD table[Tables][5] = {};
        DWORD shared[3] = {};
    };

    int lineKind = 1;           // the number of wires, 1..4
    WORD value = 0;             // goes with the line kind into every new entity
    Block<6> elecLine;          // connect lines
    Block<6> powerLine;         // power lines
    Block<8> orJunction;        // OR junctions
    DWORD crossing[2] = {};     // shared by all three
    BOOL divideLine = TRUE;     // CIRCUIT DIVEDE_LINE: mark wires through placed symbols
};

CircuitLineSettings& TheCircuitLineSettings();

// Give a new entity the current settings of its block.
void SetCircuitLineDefaults2(CElecLine& line);  // connect line
void SetCircuitLineDefaults3(CElecLine& line);  // power line
void SetCircuitLineDefaults(COR& junction);     // OR junction
