#pragma once
// A block kind that the drawings do not use. Not drawn.

#include "outside/entcore/Entity.h"

class CBlock : public CEntity {
    DECLARE_DYNCREATE(CBlock)
    KV_ENTITY_COPY_DECLARE(CBlock)
public:
    CBlock();



    bool operator==(const CBlock& other) const;
    bool operator!=(const CBlock& other) const { return !(*this == other); }


};
