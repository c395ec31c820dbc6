#include "outside/entcore/OR.h"

IMPLEMENT_DYNCREATE(COR, CEntity)
KV_ENTITY_COPY_IMPLEMENT(COR, CEntity)

COR::COR()
{
    m_nType = ENTITY_OR;
    m_nMarkSize = GetCurrentMark2R();
    m_nCrossStateStart = GetCurrentCrossStateStart();
    m_nCrossStateEnd = GetCurrentCrossStateEnd();
}

COR::COR(const COR& src) = default;
COR& COR::operator=(const COR& src) = default;

bool COR::operator==(const COR& o) const
{
    for (int i = 0; i < 4; ++i) {
        if (m_Points[i] != o.m_Points[i] || m_nPattern[i] != o.m_nPattern[i])
            return false;
    }
    return m_nCount == o.m_nCount && m_nDir == o.m_nDir && m_nPhase == o.m_nPhase &&
           m_nShapeStart == o.m_nShapeStart && m_nShapeEnd == o.m_nShapeEnd && m_nMarkSize == o.m_nMarkSize &&
           m_nPitchX == o.m_nPitchX && m_nPitchY == o.m_nPitchY && m_nPitchT == o.m_nPitchT &&
           m_bConnectStart == o.m_bConnectStart && m_bConnectEnd == o.m_bConnectEnd &&
           m_nCrossStateStart == o.m_nCrossStateStart && m_nCrossStateEnd == o.m_nCrossStateEnd &&
           m_nEndCount == o.m_nEndCount && m_nPatternGroup == o.m_nPatternGroup &&
           m_nPickSegment == o.m_nPickSegment && m_nPickSide == o.m_nPickSide;
}
