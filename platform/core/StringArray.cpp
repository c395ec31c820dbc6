/*
 * Defines the serialization support that CStringArray declares, at schema number 0.
 */
#include "platform/core/StringArray.h"

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
