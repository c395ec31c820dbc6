#include "outside/entcore/Paint.h"

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CPaint, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CPaint, CEntity)

CPaint::CPaint()
{
    m_nType = ENTITY_PAINT;
}

CPaint::CPaint(const CPaint& src)
    : CEntity(src), m_nCount(src.m_nCount), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)),
      m_nHatch(src.m_nHatch), m_bOutline(src.m_bOutline), m_bOpaque(src.m_bOpaque)
{
}

CPaint::~CPaint()
{
    delete[] m_pPoints;
}

CPaint& CPaint::operator=(const CPaint& src)
{
    if (this == &src)
        return *this;
    CDoublePoint* points = KvCopyPoints(src.m_pPoints, src.m_nCount);
    CEntity::operator=(src);
    delete[] m_pPoints;
    m_pPoints = points;
    m_nCount = points ? src.m_nCount : 0;
    m_nHatch = src.m_nHatch;
    m_bOutline = src.m_bOutline;
    m_bOpaque = src.m_bOpaque;
    return *this;
}

void CPaint::SetRect(const CDoublePoint& p1, const CDoublePoint& p2)
{
    const CDoublePoint corners[4] = {p1, CDoublePoint(p2.x, p1.y), p2, CDoublePoint(p1.x, p2.y)};
    SetPolygon(corners, 4);
}

void CPaint::SetPolygon(const CDoublePoint* points, int n)
{
    if (n > 0xFFFF)
        n = 0xFFFF;
    CDoublePoint* copy = KvCopyPoints(points, n);
    delete[] m_pPoints;
    m_pPoints = copy;
    m_nCount = copy ? static_cast<WORD>(n) : 0;
}

bool CPaint::operator==(const CPaint& o) const
{
    if (m_nCount != o.m_nCount || m_nHatch != o.m_nHatch || m_bOutline != o.m_bOutline || m_bOpaque != o.m_bOpaque)
        return false;
    if (!m_pPoints || !o.m_pPoints)
        return m_pPoints == o.m_pPoints || m_nCount == 0;
    return KvSamePoints(m_pPoints, o.m_pPoints, m_nCount);
}
