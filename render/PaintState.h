#pragma once
// Program-wide values the paint and the renderer read and the commands,
// dialogs and the view set: the attribute-edit state of a symbol, what the
// drawing tools show while they run, the comparison-source flag of a paint,
// the attribute texts the input-order command has taken, and the questions
// the renderer asks of the running command (the command manager lies above
// the renderer, so it answers through a hook). User-interface thread only.

#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <set>
#include <vector>

class CDocument;
class CEntity;

// Set while a symbol's attribute texts are edited in place: the symbol's
// texts always draw and the rest of it is left alone.
struct KvAttributeEditState {
    BOOL on = FALSE;
    CEntity* symbol = nullptr;  // the symbol under edit, not owned
    BOOL second = FALSE;
};
KvAttributeEditState& KvAttributeEdit();

// Shown by the drawing tools while they run.
struct KvDrawingToolState {
    BOOL highlight = FALSE;       // draw highlightRect (world) at each paint
    CDoubleRect highlightRect;
    BOOL textFollowUp = FALSE;    // the text command places a text: the paint calls it back
    // The document, page and point the placing text command noted; the
    // frame relays the follow-up cross to that page's views, which draw it
    // at the point.
    CDocument* textDocument = nullptr;
    int textPage = 0;
    CDoublePoint textPoint;
};
KvDrawingToolState& TheDrawingToolState();

// Set only while a page's comparison list is painted, so that the
// document's connection lookups work on that list.
BOOL& KvComparisonSourceFlag();

// The attribute texts the input-order command has taken, by their entity
// serials (a taken text may be freed, and its place reused, while the
// command runs); the command empties it when it starts.
std::set<unsigned long long>& KvAttributeOrderTaken();

// What the renderer asks of the command manager.
class CRenderCommandSource {
public:
    virtual ~CRenderCommandSource() = default;
    // The running command hides the grips of selected entities.
    virtual BOOL HidesSelectionMarks() { return FALSE; }
    // Texts are being typed in (the text command of kind 6 runs without an
    // interrupt): selected texts show no selection marks meanwhile.
    virtual BOOL IsTextInputRunning() { return FALSE; }
};
CRenderCommandSource& KvRenderCommandSource();
// Installs the program's answers (null puts the default back).
void KvSetRenderCommandSource(CRenderCommandSource* source);
