/*
 * Sets the ellipse's kind code; two ellipses always compare equal, having no members of their own.
 */
#include "outside/entcore/Ellipse.h"

IMPLEMENT_DYNCREATE(CEllipse, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CEllipse, CEntity)

CEllipse::CEllipse()
{
    m_nType = ENTITY_ELLIPSE;
}

bool CEllipse::operator==(const CEllipse& other) const
{
    return true;
}
