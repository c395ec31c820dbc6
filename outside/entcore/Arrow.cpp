#include "outside/entcore/Arrow.h"

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CArrow, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CArrow, CEntity)

CArrow::CArrow()
{
    m_nType = ENTITY_ARROW;
    m_dArrowSize = GetCurrentArrowSize();
    m_nArrowKind = GetCurrentArrowKind();
    m_dBaloonR = GetCurrentArrowBaloonR();
    m_Text.m_dHeight = GetCurrentArrowTextSize();
}

CArrow::CArrow(const CArrow& src)
    : CEntity(src), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)), m_Text(src.m_Text)
{
    CopyValues(src);
    m_nCount = m_pPoints ? src.m_nCount : 0;
}

CArrow::~CArrow()
{
    delete[] m_pPoints;
}

CArrow& CArrow::operator=(const CArrow& src)
{
    if (this == &src)
        return *this;
    CDoublePoint* points = KvCopyPoints(src.m_pPoints, src.m_nCount);
    CEntity::operator=(src);
    CopyValues(src);
    m_Text = src.m_Text;
    delete[] m_pPoints;
    m_pPoints = points;
    m_nCount = points ? src.m_nCount : 0;
    return *this;
}

void CArrow::CopyValues(const CArrow& s)
{
    m_nStyle = s.m_nStyle;
    m_ptStart = s.m_ptStart;
    m_bBoth = s.m_bBoth;
    m_nLineForm = s.m_nLineForm;
    m_dArrowSize = s.m_dArrowSize;
    m_nArrowKind = s.m_nArrowKind;
    m_nCommentKind = s.m_nCommentKind;
    m_dBaloonR = s.m_dBaloonR;
    m_ptBaloon = s.m_ptBaloon;
    m_bComment = s.m_bComment;
    m_ptRef2 = s.m_ptRef2;
    m_nArrowType = s.m_nArrowType;
}

void CArrow::SetPoints(const CDoublePoint* points, int n)
{
    if (n > 0xFFFF)
        n = 0xFFFF;
    CDoublePoint* copy = KvCopyPoints(points, n);
    delete[] m_pPoints;
    m_pPoints = copy;
    m_nCount = copy ? static_cast<WORD>(n) : 0;
}

bool CArrow::operator==(const CArrow& o) const
{
    if (m_nCount != o.m_nCount)
        return false;
    if (m_pPoints && o.m_pPoints && !KvSamePoints(m_pPoints, o.m_pPoints, m_nCount))
        return false;
    return m_nStyle == o.m_nStyle && m_ptStart == o.m_ptStart && m_bBoth == o.m_bBoth &&
           m_nLineForm == o.m_nLineForm && m_dArrowSize == o.m_dArrowSize && m_nArrowKind == o.m_nArrowKind &&
           m_nCommentKind == o.m_nCommentKind && m_dBaloonR == o.m_dBaloonR && m_ptBaloon == o.m_ptBaloon &&
           m_bComment == o.m_bComment && m_Text == o.m_Text && m_ptRef2 == o.m_ptRef2 &&
           m_nArrowType == o.m_nArrowType;
}
