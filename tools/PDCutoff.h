#pragma once
// CPDCutoff: Clipping. The user spans a box, or a circle by its diameter;
// the elements in or across it go in flat form to the area cutter, and what
// comes back replaces them on the page. The part inside can go into the
// paste buffer and be pasted at once. Elements on locked layers take no
// part: they cannot leave the page, so their cut copies would double them.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

class CEntity;

class CPDCutoff : public CPDFunc {
public:
    CPDCutoff() = default;

    KV_COMMAND_STEPS_DECLARE
    KV_COMMAND_INPUT_BAR_DECLARE
    int WantsSnap() override { return 1; }

private:
    void Clip(const CDoublePoint& second);
    // Duplicates of the elements to cut, a line after a duplicate of its
    // move pen; -1 when a line has no move pen.
    int PrepareElements(int circle, const CDoublePoint& centre, double radius, CObList& out);
};

// Whether an element lies wholly outside the circle; a line's start is the
// move pen before it. Points on the radius count as inside.
bool KvCutoffOutsideCircle(const CEntity& e, const CEntity* movePen, const CDoublePoint& centre, double radius);

// The paste buffer filled by a clipping run is placed by the view: the
// buffer's source (path and page), its base point, and with paste the paste
// command started at once. The program installs the view's answer; the
// default has no view and answers FALSE.
using KvCutoffPasteStarter = BOOL (*)(CView* view, const CString& path, int page, const CDoublePoint& base,
                                      BOOL paste);
void KvSetCutoffPasteStarter(KvCutoffPasteStarter starter);
KvCutoffPasteStarter KvCutoffPasteStarterInForce();
