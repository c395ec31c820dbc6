/*
 * Walks the list once, tries the three entity classes in turn and writes only where the stored
 * size differs, so the result counts real changes.
 */
#include "settings/DotMarkSizeChange.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"

int ChangeDotAndMarkSize(CEntityList& entities, int size)
{
    // The size is a diameter: 5 gives a radius of 2.5, where an integer division would give 2.
    // Both radii of a dot must match it to count as unchanged.
    const double radius = size / 2.0;
    const WORD mark = static_cast<WORD>(size);
    int changed = 0;
    for (POSITION pos = entities.GetHeadPosition(); pos != nullptr;) {
        CEntity* entity = entities.GetNext(pos);
        if (CCircle* circle = DYNAMIC_DOWNCAST(CCircle, entity)) {
            if (circle->m_bConnectDot && (circle->m_dRadius != radius || circle->m_dRadius2 != radius)) {
                circle->m_dRadius = radius;
                circle->m_dRadius2 = radius;
                ++changed;
            }
        } else if (CElecLine* line = DYNAMIC_DOWNCAST(CElecLine, entity)) {
            if (line->m_nMarkSize != mark) {
                line->m_nMarkSize = mark;
                ++changed;
            }
        } else if (COR* branch = DYNAMIC_DOWNCAST(COR, entity)) {
            if (branch->m_nMarkSize != mark) {
                branch->m_nMarkSize = mark;
                ++changed;
            }
        }
    }
    return changed;
}
