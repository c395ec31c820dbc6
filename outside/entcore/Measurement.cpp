#include "outside/entcore/Measurement.h"

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CMeasurement, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CMeasurement, CEntity)

CMeasurement::CMeasurement()
{
    m_nType = ENTITY_MEASUREMENT;
    m_nMark = GetCurrentMMMark();
    m_dDist = GetCurrentMMDist();
    m_dHeight = GetCurrentMMHeight();
    m_dAmount = GetCurrentMMAmount();
    m_dChgVal = GetCurrentMMChgVal();
    m_nKeta = GetCurrentMMKeta();
    m_bDecimalCut = GetCurrentMMDecimalCut();
    m_dArrow = GetCurrentMMArrow();
    m_dMimi = GetCurrentMMMimi();
    m_dScale = GetCurrentScale();
    m_Text.m_dHeight = GetCurrentMMTextSize();
}

CMeasurement::CMeasurement(const CMeasurement& src)
    : CEntity(src), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nPointCount)), m_Text(src.m_Text)
{
    CopyValues(src);
    m_nPointCount = m_pPoints ? src.m_nPointCount : 0;
}

CMeasurement::~CMeasurement()
{
    delete[] m_pPoints;
}

CMeasurement& CMeasurement::operator=(const CMeasurement& src)
{
    if (this == &src)
        return *this;
    CDoublePoint* points = KvCopyPoints(src.m_pPoints, src.m_nPointCount);
    CEntity::operator=(src);
    CopyValues(src);
    m_Text = src.m_Text;
    delete[] m_pPoints;
    m_pPoints = points;
    m_nPointCount = points ? src.m_nPointCount : 0;
    return *this;
}

void CMeasurement::CopyValues(const CMeasurement& s)
{
    m_nKind = s.m_nKind;
    m_nMark = s.m_nMark;
    m_dDist = s.m_dDist;
    m_dHeight = s.m_dHeight;
    m_dAmount = s.m_dAmount;
    m_dChgVal = s.m_dChgVal;
    m_nKeta = s.m_nKeta;
    m_ptMid = s.m_ptMid;
    m_ptPos = s.m_ptPos;
    m_bDecimalCut = s.m_bDecimalCut;
    m_dAngle = s.m_dAngle;
    m_bFree = s.m_bFree;
    m_ptCenter = s.m_ptCenter;
    m_dRadius = s.m_dRadius;
    m_dStartAngle = s.m_dStartAngle;
    m_dSweepAngle = s.m_dSweepAngle;
    m_nRadiusMode = s.m_nRadiusMode;
    m_bOuterArrow1 = s.m_bOuterArrow1;
    m_bOuterArrow2 = s.m_bOuterArrow2;
    m_bWork = s.m_bWork;
    m_bNoCenterMark = s.m_bNoCenterMark;
    m_strUpper = s.m_strUpper;
    m_strLower = s.m_strLower;
    m_dArrow = s.m_dArrow;
    m_dMimi = s.m_dMimi;
    m_dScale = s.m_dScale;
}

void CMeasurement::SetPoints(const CDoublePoint* points, int n)
{
    if (n > 0xFFFF)
        n = 0xFFFF;
    CDoublePoint* copy = KvCopyPoints(points, n);
    delete[] m_pPoints;
    m_pPoints = copy;
    m_nPointCount = copy ? static_cast<WORD>(n) : 0;
}

bool CMeasurement::operator==(const CMeasurement& o) const
{
    if (m_nPointCount != o.m_nPointCount)
        return false;
    if (m_pPoints && o.m_pPoints && !KvSamePoints(m_pPoints, o.m_pPoints, m_nPointCount))
        return false;
    return m_nKind == o.m_nKind && m_nMark == o.m_nMark && m_dDist == o.m_dDist && m_dHeight == o.m_dHeight &&
           m_dAmount == o.m_dAmount && m_dChgVal == o.m_dChgVal && m_nKeta == o.m_nKeta && m_ptMid == o.m_ptMid &&
           m_ptPos == o.m_ptPos && m_bDecimalCut == o.m_bDecimalCut && m_dAngle == o.m_dAngle &&
           m_bFree == o.m_bFree && m_ptCenter == o.m_ptCenter && m_dRadius == o.m_dRadius &&
           m_dStartAngle == o.m_dStartAngle && m_dSweepAngle == o.m_dSweepAngle && m_Text == o.m_Text &&
           m_nRadiusMode == o.m_nRadiusMode && m_bOuterArrow1 == o.m_bOuterArrow1 &&
           m_bOuterArrow2 == o.m_bOuterArrow2 && m_bWork == o.m_bWork && m_bNoCenterMark == o.m_bNoCenterMark &&
           m_strUpper == o.m_strUpper && m_strLower == o.m_strLower && m_dArrow == o.m_dArrow &&
           m_dMimi == o.m_dMimi && m_dScale == o.m_dScale;
}
