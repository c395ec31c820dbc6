/*
 * Formats a record's pages for display; an end page not above the first page gives the single
 * number.
 */
#include "outside/sheetkit/CoverInfo.h"

IMPLEMENT_DYNAMIC(CCoverInfo, CObject)

CString CCoverInfo::PageText() const
{
    CString text;
    if (m_nEndPage > m_nPage)
        text.Format(L"%u-%u", static_cast<unsigned>(m_nPage), static_cast<unsigned>(m_nEndPage));
    else
        text.Format(L"%u", static_cast<unsigned>(m_nPage));
    return text;
}
