/*
 * Marks symbol numbers in a flag array, checking the range on both write and read.
 */
#include "document/UsedSymbol.h"

CUsedSymbol::~CUsedSymbol() = default;

void CUsedSymbol::SetUsed(int number)
{
    if (number >= 0 && number < kFlagCount)
        m_Flags[number] = 1;
}

BOOL CUsedSymbol::IsUsed(int number) const { return number >= 0 && number < kFlagCount && m_Flags[number] != 0; }
