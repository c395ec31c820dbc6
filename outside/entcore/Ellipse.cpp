#include "outside/entcore/Ellipse.h"

IMPLEMENT_DYNCREATE(CEllipse, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CEllipse, CEntity)

CEllipse::CEllipse()
{
    m_nType = ENTITY_ELLIPSE;
}

CEllipse::CEllipse(const CEllipse& src) = default;
CEllipse& CEllipse::operator=(const CEllipse& src) = default;

bool CEllipse::operator==(const CEllipse& other) const
{
    return true;
}
