#include "platform/core/ObList.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
