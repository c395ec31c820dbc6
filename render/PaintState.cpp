/*
 * Holds state shared across the paint in function-local statics, made at the first call and handed
 * out by reference, so that callers read and change the same objects.
 */
#include "render/PaintState.h"

KvAttributeEditState& KvAttributeEdit()
{
    static KvAttributeEditState state;
    return state;
}

KvDrawingToolState& TheDrawingToolState()
{
    static KvDrawingToolState state;
    return state;
}

BOOL& KvComparisonSourceFlag()
{
    static BOOL flag = FALSE;
    return flag;
}

std::set<unsigned long long>& KvAttributeOrderTaken()
{
    static std::set<unsigned long long> taken;
    return taken;
}

namespace {
CRenderCommandSource* g_renderCommandSource = nullptr;
}  // namespace

CRenderCommandSource& KvRenderCommandSource()
{
    static CRenderCommandSource fallback;
    return g_renderCommandSource ? *g_renderCommandSource : fallback;
}

void KvSetRenderCommandSource(CRenderCommandSource* source)
{
    // Only the pointer is kept, so the source must outlive its installation.
    g_renderCommandSource = source;
}
