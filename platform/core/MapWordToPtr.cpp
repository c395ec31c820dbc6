/*
 * Registers the class under its name; it cannot be created dynamically.
 */
#include "platform/core/MapWordToPtr.h"

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
