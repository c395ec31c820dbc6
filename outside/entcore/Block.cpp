#include "outside/entcore/Block.h"

IMPLEMENT_DYNCREATE(CBlock, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CBlock, CEntity)

CBlock::CBlock()
{
    m_nType = ENTITY_BLOCK;
}

CBlock::CBlock(const CBlock& src) = default;
CBlock& CBlock::operator=(const CBlock& src) = default;

bool CBlock::operator==(const CBlock& other) const
{
    return true;
}
