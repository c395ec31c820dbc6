/*
 * Holds three function pointers that the Set functions replace and the other calls go through.
 * Each starts as null and may be set back to null: the two queries then answer FALSE, and
 * HandPageToActiveTool does nothing.
 */
#include "document/ToolLink.h"

namespace {
ToolQuery g_dragging = nullptr;
ToolQuery g_holdsRedraw = nullptr;
ToolPageHook g_pageHook = nullptr;
}

void SetToolPageHook(ToolPageHook hook) { g_pageHook = hook; }
ToolPageHook GetToolPageHook() { return g_pageHook; }

void HandPageToActiveTool(CDataContainer* page)
{
    if (g_pageHook != nullptr) {
        g_pageHook(page);
    }
}

void SetToolDraggingQuery(ToolQuery query) { g_dragging = query; }
ToolQuery GetToolDraggingQuery() { return g_dragging; }

BOOL IsToolDragging() { return g_dragging != nullptr && g_dragging(); }

void SetToolHoldsRedrawQuery(ToolQuery query) { g_holdsRedraw = query; }
ToolQuery GetToolHoldsRedrawQuery() { return g_holdsRedraw; }

BOOL ToolHoldsViewRedraw() { return g_holdsRedraw != nullptr && g_holdsRedraw(); }
