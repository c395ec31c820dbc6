/*
 * Implements CDWordArray's serialization support, with CObject as base and schema 0.
 */
#include "platform/core/DWordArray.h"

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
