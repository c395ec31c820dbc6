/*
 * Defines the runtime class data of CPtrArray, with CObject as its base.
 */
#include "platform/core/PtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
