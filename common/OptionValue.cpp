/*
 * Supplies COptionValue's run-time creation support and its default construction.
 */
#include "common/OptionValue.h"

IMPLEMENT_DYNCREATE(COptionValue, CObject)

COptionValue::COptionValue() = default;
COptionValue::~COptionValue() = default;
