/*
 * Registers the map with schema 0 and a creation function for by-name creation.
 */
#include "platform/core/MapStringToOb.h"

IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
