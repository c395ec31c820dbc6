/*
 * Registers the class by name without a creation function, so CreateObject returns null.
 */
#include "platform/core/MapPtrToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
