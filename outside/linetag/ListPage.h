#pragma once
// What the wire number list and the sheet tables share when they lay out
// list pages: the paper of a page, and plain texts and lines added to it.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

class CPageInfo;
class CText;

// The page's paper in 0.1 mm: its own size when it has one, else its
// kind's; A3 landscape without a page or for an unknown kind.
void KvListPaperSize(const CPageInfo* info, double& width, double& height);
// A level text of that height at (x, y), centred in height; none for an
// empty text.
CText* KvAddListText(CEntityList& page, const CString& text, double x, double y, double height, WORD horizontal);
// A line as a move pen and the line that starts from it.
void KvAddListLine(CEntityList& page, const CDoublePoint& from, const CDoublePoint& to);
