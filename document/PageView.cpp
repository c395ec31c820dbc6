#include "document/PageView.h"

#include "document/EntityListFunctions.h"
#include "outside/entcore/Entity.h"

void CPageView::InvalidateViewEntities(const CEntityList& entities)
{
    if (!entities.IsEmpty())
        InvalidateViewArea(EntityListExtent(entities));
}
