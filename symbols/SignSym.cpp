/*
 * Defines the symbol's virtual destructor out of line; members clean themselves up.
 */
#include "symbols/SignSym.h"

CSignSym::~CSignSym() = default;
