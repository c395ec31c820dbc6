#pragma once
// What the document asks of the command framework while it edits a page:
// whether a tool is dragging, and whether a dragging tool holds its view's
// redraw. The framework registers its answers; without them (a batch run,
// a test) no tool is active.

#include "platform/core/Types.h"

using ToolQuery = BOOL (*)();

void SetToolDraggingQuery(ToolQuery query);
BOOL IsToolDragging();
void SetToolHoldsRedrawQuery(ToolQuery query);
BOOL ToolHoldsViewRedraw();
// The registered answers (null when none), for the program's start-up tests.
ToolQuery GetToolDraggingQuery();
ToolQuery GetToolHoldsRedrawQuery();

// The active tool works on a page's container from now on (NULL: none).
class CDataContainer;
using ToolPageHook = void (*)(CDataContainer* page);
void SetToolPageHook(ToolPageHook hook);
ToolPageHook GetToolPageHook();
void HandPageToActiveTool(CDataContainer* page);
