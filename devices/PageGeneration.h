#pragma once
// The small builders every list, table and sheet writer puts its page
// entities together with: texts, framed texts, lines and rectangles,
// appended to a list the caller owns and commits. No redraw, undo or
// modified flag here.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <optional>

class CObList;

// One text; 1, or 0 when it cannot be made (nothing appended).
int AddTextEntity(CObList* list, const wchar_t* text, CDoublePoint point, WORD posiH, WORD posiV, int height,
                  double wratio, double pratio);
// One text laid into the box (its place then follows the box and the two
// origin codes); 1, or 0 when it cannot be made.
int AddBoxedTextEntity(CObList* list, const wchar_t* text, CDoublePoint point, WORD posiH, WORD posiV, int height,
                       double wratio, double pratio, const CDoubleRect* box);
// The one builder of a straight line as the program stores it: a move pen
// at start, then a line to end that starts at it. With a pen both take it
// (low 16 bits) and layer 0; without, both keep their constructors' values.
// 1, or 0 when an entity cannot be made (a made move pen stays appended).
int AppendLinePair(CObList* list, CDoublePoint start, CDoublePoint end, std::optional<int> pen);
// A move to start and a line to end with the pen (low 16 bits) on layer 0.
int AddLineEntity(CObList* list, CDoublePoint start, CDoublePoint end, int pen);
// Four sides from the first corner round: along y1, down x2, back along
// y2, up x1.
int AddRectangleEntity(CObList* list, CDoublePoint first, CDoublePoint second, int pen);
void SetEntityPenAndClearLayer(CEntity* entity, int pen);

// Cuts the text in place to at most length bytes of its Shift-JIS form
// (only the low 16 bits of length count), never inside a character. The
// buffer holds at least length + 1 units.
void CutWithoutSplittingDoubleByte(wchar_t* text, int length);
// The same on a string.
CString CutWithoutSplittingDoubleByte(const CString& text, int length);
