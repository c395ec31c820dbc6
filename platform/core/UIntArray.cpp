/*
 * Supplies the run-time class information that CUIntArray's header declares.
 */
#include "platform/core/UIntArray.h"

IMPLEMENT_DYNAMIC(CUIntArray, CObject)
