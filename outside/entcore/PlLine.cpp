#include "outside/entcore/PlLine.h"

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CPlLine, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CPlLine, CEntity)

CPlLine::CPlLine()
{
    m_nType = ENTITY_PLLINE;
}

CPlLine::CPlLine(const CPlLine& src)
    : CEntity(src), m_ptStart(src.m_ptStart), m_nCount(src.m_nCount),
      m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)), m_nState(src.m_nState),
      m_MarkedPoints(src.m_MarkedPoints)
{
}

CPlLine::~CPlLine()
{
    delete[] m_pPoints;
}

CPlLine& CPlLine::operator=(const CPlLine& src)
{
    if (this == &src)
        return *this;
    CDoublePoint* points = KvCopyPoints(src.m_pPoints, src.m_nCount);
    CEntity::operator=(src);
    delete[] m_pPoints;
    m_pPoints = points;
    m_nCount = points ? src.m_nCount : 0;
    m_ptStart = src.m_ptStart;
    m_nState = src.m_nState;
    m_MarkedPoints = src.m_MarkedPoints;
    return *this;
}

void CPlLine::SetPoints(const CDoublePoint& start, const CDoublePoint* points, int n)
{
    if (n > 0xFFFF)
        n = 0xFFFF;
    CDoublePoint* copy = KvCopyPoints(points, n);
    delete[] m_pPoints;
    m_pPoints = copy;
    m_nCount = copy ? static_cast<WORD>(n) : 0;
    m_ptStart = start;
}

BOOL CPlLine::IsClosed() const
{
    return m_nCount > 0 && m_pPoints && m_pPoints[m_nCount - 1] == m_ptStart;
}

bool CPlLine::operator==(const CPlLine& o) const
{
    if (m_ptStart != o.m_ptStart || m_nCount != o.m_nCount || m_nState != o.m_nState ||
        m_MarkedPoints != o.m_MarkedPoints)
        return false;
    if (!m_pPoints || !o.m_pPoints)
        return m_pPoints == o.m_pPoints || m_nCount == 0;
    return KvSamePoints(m_pPoints, o.m_pPoints, m_nCount);
}
