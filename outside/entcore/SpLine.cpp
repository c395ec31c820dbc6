#include "outside/entcore/SpLine.h"

IMPLEMENT_DYNCREATE(CSpLine, CPlLine)
KV_ENTITY_COPY_IMPLEMENT(CSpLine, CPlLine)

CSpLine::CSpLine()
{
    m_nType = ENTITY_SPLINE;
}

CSpLine::CSpLine(const CSpLine& src) = default;
CSpLine& CSpLine::operator=(const CSpLine& src) = default;

bool CSpLine::operator==(const CSpLine& o) const
{
    return CPlLine::operator==(o) && m_bOpen == o.m_bOpen;
}
