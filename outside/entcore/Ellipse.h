#pragma once
// An ellipse kind that the drawings do not use: circles carry their ellipses. Not drawn.

#include "outside/entcore/Entity.h"

class CEllipse : public CEntity {
    DECLARE_DYNCREATE(CEllipse)
    KV_ENTITY_COPY_DECLARE(CEllipse)
public:
    CEllipse();



    bool operator==(const CEllipse& other) const;
    bool operator!=(const CEllipse& other) const { return !(*this == other); }


};
