/*
 * Defines the runtime class data of CPtrList, with CObject as its base.
 */
#include "platform/core/PtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
