/*
 * Registers the class for kind tests and name look-up, not dynamic creation.
 */
#include "platform/core/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
