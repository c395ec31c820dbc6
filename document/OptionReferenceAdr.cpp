/*
 * Defines the destructor out of line; members release themselves.
 */
#include "document/OptionReferenceAdr.h"

COptionReferenceAdr::~COptionReferenceAdr() = default;
