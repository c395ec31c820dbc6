/*
 * Walks a list of entities and overwrites their colours by layer, from a table or for one layer.
 */
#include "common/LayerColors.h"

#include "outside/entcore/Entity.h"

int ApplyIndexedValues(CObList& entities, const int table[256])
{
    int changed = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        // The range is tested first, so a layer above 255 never indexes the table.
        if (entity->m_nLayer > 255 || table[entity->m_nLayer] == -1)
            continue;
        entity->m_Color = static_cast<COLORREF>(table[entity->m_nLayer]);
        ++changed;
    }
    return changed;
}

int SetColorOfLayerEntities(CObList& entities, int layer, COLORREF color)
{
    int changed = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        if (entity->m_nLayer != layer)
            continue;
        entity->m_Color = color;
        // Counts matching entities, including those that already had this colour.
        ++changed;
    }
    return changed;
}
