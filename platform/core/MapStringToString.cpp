/*
 * Registers the map as serialisable, with schema 0, and creatable by name.
 */
#include "platform/core/MapStringToString.h"

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
