/*
 * Defines the serialization support that CStringList declares, at schema number 0.
 */
#include "platform/core/StringList.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)
