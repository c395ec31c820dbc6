#pragma once
// Where a page's connections lie, for the circuit commands' questions to
// the view: a connection point at a point, the wire spacing of a bundle
// through a point, and whether a point lies on a line, a connect line or an
// OR branch. The walks read the entity list only.

#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CObList;

// 1 when a connection point (kind 21) lies within 0.1 of p on both axes.
int KvConnectionPointAt(const CObList* list, const CDoublePoint& p);

// The spacing of the first multi-wire bundle through (x, y): vertical
// bundles (their spacing across) unless horizontal, whose spacing down is
// answered; -1 when none is hit or the list is empty.
int KvBundleSpacingAt(const CObList* list, double x, double y, BOOL horizontal);

// What the connection test answers: -1 for none, else not -1 (a hit
// inside a line or wire, or two ends meeting at p). wires (may be null)
// receives the wire count of the last connection examined (1 for a line).
// excludeFreeLines skips plain lines; openEnds lets a closed connect line
// count its lower or right end.
struct KvConnectionQuery {
    BOOL excludeFreeLines = FALSE;
    BOOL openEnds = FALSE;
};
int KvConnectionAt(const CObList* list, const CDoublePoint& p, const KvConnectionQuery& query, int* wires);

// The n-th decimal digit (from the left, 0-based) of a wire pattern less
// 1: the wire's offset count; a pattern with fewer digits keeps the wire
// in its own place (n).
int KvWireOffsetCount(unsigned pattern, int n);
