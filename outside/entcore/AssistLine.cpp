#include "outside/entcore/AssistLine.h"

IMPLEMENT_DYNCREATE(CAssistLine, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CAssistLine, CEntity)

CAssistLine::CAssistLine()
{
    m_nType = ENTITY_ASSISTLINE;
}

CAssistLine::CAssistLine(const CAssistLine& src) = default;
CAssistLine& CAssistLine::operator=(const CAssistLine& src) = default;

bool CAssistLine::operator==(const CAssistLine& other) const
{
    return m_Point == other.m_Point && m_dAngle == other.m_dAngle;
}
