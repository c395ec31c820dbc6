#pragma once
// The running corner join of two lines (Connect 2 lines, Corner Arc, Corner
// Cut): the candidate segments of each pattern, the new entities already
// on the page, and the preview that puts a pattern (with the fillet or the
// chamfer) into them in place. The pattern dialogs and the view's messages
// 33193-33195 both come here. The last radius and length are program-wide.

#include "uitools/DoublePoint.h"

class CEntity;
class CArc;
class CView;

enum CornerJoinKind : int { kJoinConnect = 0, kJoinArc = 1, kJoinCut = 2 };

// View messages a pattern dialog sends with the pattern index (the view
// redraws the join's entities).
constexpr unsigned kJoinConnectPatternMessage = 33193;
constexpr unsigned kJoinArcPatternMessage = 33194;
constexpr unsigned kJoinCutPatternMessage = 33195;

// The smallest and largest radius or length Decide takes. A typed value is
// previewed (and kept as the last one) anywhere above 0 up to the largest,
// so a fillet below one unit can be looked at while typing.
constexpr double kJoinPi = 3.14159265358979323846;
constexpr double kJoinValueMin = 1.0;
constexpr double kJoinValueMax = 25600.0;
inline bool IsJoinValueValid(double v) { return v > 0.0 && v <= kJoinValueMax; }

struct CornerJoinSegment {
    CDoublePoint start;
    CDoublePoint end;
};

struct CornerJoinValues {
    double lastRadius = 100.0;
    double lastLength = 100.0;
};
CornerJoinValues& TheCornerJoinValues();

class CCornerJoin {
public:
    // Puts pattern k's segments into the two lines' new entities.
    void SetPattern(int k);
    // Pattern k with the fillet (last radius) or chamfer (last length) in
    // world units (times the scale factor); 0 when k is out of range.
    int Preview(int k);
    void Clear() { *this = CCornerJoin(); }

    int kind = kJoinConnect;
    int patterns = 0;
    CDoublePoint cross;
    CornerJoinSegment rowA[4];
    CornerJoinSegment rowB[4];
    // The new start and line entities of the first and second line, the
    // corner arc, the cut line's start and line entity.
    CEntity* start1 = nullptr;
    CEntity* end1 = nullptr;
    CEntity* start2 = nullptr;
    CEntity* end2 = nullptr;
    CArc* arc = nullptr;
    CEntity* cutStart = nullptr;
    CEntity* cutEnd = nullptr;
    double scaleFactor = 1.0;
    int lastPattern = -1;
};
CCornerJoin& TheCornerJoin();

// Where x lies on the segment s -> e: -1 at or beyond s, +1 at or beyond
// e, 0 strictly inside.
int CornerJoinPosition(const CDoublePoint& s, const CDoublePoint& e, const CDoublePoint& x);

// The modal pattern dialog of a join; IDOK or IDCANCEL. Tests install
// their own; null restores the dialogs.
using CornerJoinDialogRunner = int (*)(CView* view, int kind, int patterns);
void KvSetCornerJoinDialogRunner(CornerJoinDialogRunner runner);
int RunCornerJoinDialog(CView* view, int kind, int patterns);
