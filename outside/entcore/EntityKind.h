#pragma once
// The 16-bit kind codes of the entities. Code everywhere tests CEntity's
// m_nType against these numbers; where a flat record exists they share its
// type code.

#include "platform/core/Types.h"

enum EntityKind : WORD {
    ENTITY_MOVEPEN = 0,
    ENTITY_LINE = 1,
    ENTITY_CIRCLE = 2,
    ENTITY_ARC = 3,
    ENTITY_PLLINE = 4,
    ENTITY_SPLINE = 5,
    ENTITY_IPOINT = 6,
    ENTITY_ELLIPSE = 7,
    ENTITY_PAINT = 8,
    ENTITY_BLOCK = 9,
    ENTITY_TEXT = 10,
    ENTITY_CIRCUMSTR = 11,
    ENTITY_MEASUREMENT = 12,
    ENTITY_ASSISTLINE = 14,
    ENTITY_OPTION = 15,
    ENTITY_SYMBOL = 20,
    ENTITY_CONTPOINT = 21,
    ENTITY_ARROW = 40,
    ENTITY_FLOW = 45,
    ENTITY_MARKING = 61,
    ENTITY_ELECLINE = 100,
    ENTITY_OR = 101,
    ENTITY_TACHIAGE = 111,
    ENTITY_OLEOBJECT = 200,
    // A page record no other kind holds, carried as its page-file bytes.
    ENTITY_KEPTRECORD = 250,
};
