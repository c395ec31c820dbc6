/*
 * Gives CSymConnect its out-of-line destructor; the point needs no cleanup.
 */
#include "document/SymConnect.h"

CSymConnect::~CSymConnect() = default;
