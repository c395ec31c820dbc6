/*
 * Fills one grouped finding; it stores bare pointers, so page and reference must outlive it.
 */
#include "circuit/CircuitCheckTable.h"

CCircuitCheckTable::CCircuitCheckTable(const CString& key, int page, const CPageInfo* info, const CReference* ref,
                                       const CString& second)
    : m_strKey(key), m_nPage(page), m_pPageInfo(info), m_pReference(ref), m_strSecond(second)
{
}
