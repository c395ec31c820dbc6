#include "outside/entcore/Line.h"

IMPLEMENT_DYNCREATE(CLine, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CLine, CEntity)

CLine::CLine()
{
    m_nType = ENTITY_LINE;
}

CLine::CLine(const CDoublePoint& point) : m_Point(point)
{
    m_nType = ENTITY_LINE;
}

CLine::CLine(const CLine& src) = default;
CLine& CLine::operator=(const CLine& src) = default;

bool CLine::operator==(const CLine& other) const
{
    return m_Point == other.m_Point && m_nAux == other.m_nAux && m_nDivide == other.m_nDivide;
}
