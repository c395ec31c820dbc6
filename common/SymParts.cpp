/*
 * Supplies CSymParts with its dynamic creation support and default construction.
 */
#include "common/SymParts.h"

IMPLEMENT_DYNCREATE(CSymParts, CObject)

CSymParts::CSymParts() = default;
CSymParts::~CSymParts() = default;
