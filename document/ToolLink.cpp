#include "document/ToolLink.h"

namespace {
ToolQuery g_dragging = nullptr;
ToolQuery g_holdsRedraw = nullptr;
ToolPageHook g_pageHook = nullptr;
}

void SetToolPageHook(ToolPageHook hook) { g_pageHook = hook; }

void HandPageToActiveTool(CDataContainer* page)
{
    if (g_pageHook != nullptr) {
        g_pageHook(page);
    }
}

void SetToolDraggingQuery(ToolQuery query) { g_dragging = query; }

BOOL IsToolDragging() { return g_dragging != nullptr && g_dragging(); }

void SetToolHoldsRedrawQuery(ToolQuery query) { g_holdsRedraw = query; }

BOOL ToolHoldsViewRedraw() { return g_holdsRedraw != nullptr && g_holdsRedraw(); }
