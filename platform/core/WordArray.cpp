/*
 * Supplies the out-of-class serialization code for the 16-bit array, schema number 0.
 */
#include "platform/core/WordArray.h"

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
