/*
 * Registers the array with schema 0 and a function that creates it.
 */
#include "platform/core/ObArray.h"

IMPLEMENT_SERIAL(CObArray, CObject, 0)
