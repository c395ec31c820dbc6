#include "outside/entcore/Flow.h"

IMPLEMENT_DYNCREATE(CFlow, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CFlow, CEntity)

CFlow::CFlow()
{
    m_nType = ENTITY_FLOW;
    m_nShape = GetCurrentFlowKind();
    m_bFill = GetCurrentFlowFill();
    m_dTailRatio = GetCurrentFlowRatio();
    m_dCornerRatio = GetCurrentFlowArcRectRatio();
    m_Text.m_dHeight = GetCurrentFlowTextSize();
}

CFlow::CFlow(const CFlow& src) = default;
CFlow& CFlow::operator=(const CFlow& src) = default;

bool CFlow::operator==(const CFlow& o) const
{
    return m_rcFrame.x1 == o.m_rcFrame.x1 && m_rcFrame.y1 == o.m_rcFrame.y1 && m_rcFrame.x2 == o.m_rcFrame.x2 &&
           m_rcFrame.y2 == o.m_rcFrame.y2 && m_ptTail == o.m_ptTail && m_ptCorner == o.m_ptCorner &&
           m_dAngle == o.m_dAngle && m_ptCenter == o.m_ptCenter && m_dTailRatio == o.m_dTailRatio &&
           m_dCornerRatio == o.m_dCornerRatio && m_dBodyRatio == o.m_dBodyRatio && m_nShape == o.m_nShape &&
           m_bFill == o.m_bFill && m_Text == o.m_Text && m_strComment == o.m_strComment;
}
