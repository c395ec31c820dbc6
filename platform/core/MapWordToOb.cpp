/*
 * Registers the map with schema 0, making it creatable by class name.
 */
#include "platform/core/MapWordToOb.h"

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
