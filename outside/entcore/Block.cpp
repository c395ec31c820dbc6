/*
 * Defines an entity without fields of its own, so any two compare equal.
 */
#include "outside/entcore/Block.h"

IMPLEMENT_DYNCREATE(CBlock, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CBlock, CEntity)

CBlock::CBlock()
{
    m_nType = ENTITY_BLOCK;
}

bool CBlock::operator==(const CBlock& other) const
{
    return true;
}
