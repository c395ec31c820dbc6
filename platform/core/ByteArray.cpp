/*
 * Supplies the serialization code that CByteArray declares with DECLARE_SERIAL, schema 0.
 */
#include "platform/core/ByteArray.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
