/*
 * Gives the circle, arc and polygon tools their common steps: reading settings, building figures,
 * handing them to the view and repeating them at an offset. Figures are created on the heap and
 * passed to the view by pointer, and whoever sends one gives it up. Where several entities form
 * one action, only the last carries the commit, so that undo takes them back together.
 */
#include "tools/ArcToolSupport.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "outside/entcore/Arc.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>

namespace kvtools {

namespace {
int g_toolBeeps = 0;
}

bool ArcOffsetInputOn()
{
    return TheProgramSettings().config.offsetInput != 0;
}

bool ArcSectorOn()
{
    return TheProgramSettings().params.arcfan != 0;
}

int CirclePaintFlag()
{
    return TheProgramSettings().params.paintCircle != 0 ? 1 : 0;
}

void ArcOffsetCursor(CPDFunc& f, CPoint* pos, int offsetState)
{
    if (f.m_nPoints == offsetState) {
        ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kArcOffsetCursor)));
        return;
    }
    // The qualified call goes straight to the base version; a virtual call would loop forever for
    // a tool whose own SetCursor calls this function.
    f.CPDFunc::SetCursor(pos);
}

// Takes ownership of the figure: it goes to the view or, without a live view, is deleted. The tool
// then waits in offsetState if offset input is on, and otherwise starts over at 0.
void HandOverRoundFigure(CPDFunc& f, CCircle* figure, int offsetState)
{
    SendToToolView(f, VM_BAND_DROP, 1, 0);
    if (HasLiveView(f)) {
        SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(figure), 0);
    } else {
        delete figure;
    }
    f.m_nPoints = ArcOffsetInputOn() ? offsetState : 0;
    ElementDone(f);
}

CCircle* NewToolCircle(const CDoublePoint& centre, double r1, double r2, int paint)
{
    auto* c = new CCircle;
    c->m_ptCenter = centre;
    c->m_dRadius = r1;
    c->m_dRadius2 = r2;
    c->m_bPaint = paint;
    return c;
}

CArc* NewToolArc(const CDoublePoint& centre, double r, double start, double sweep)
{
    auto* a = new CArc;
    a->m_ptCenter = centre;
    a->m_dRadius = r;
    a->m_dRadius2 = r;
    a->m_dStartAngle = start;
    a->m_dSweepAngle = sweep;
    return a;
}

void AddToolArc(CPDFunc& f, CArc* arc, bool commit)
{
    if (!ArcSectorOn()) {
        AddEntity(f, arc, commit);
        return;
    }
    // The end points are worked out before the arc is handed over, as it must not be read
    // afterwards. Both start at angle 0 on the radius and are rotated about the centre, by the
    // start angle and by start plus sweep.
    const CDoublePoint centre = arc->m_ptCenter;
    CDoublePoint start(centre.x + arc->m_dRadius, centre.y);
    CDoublePoint end = start;
    start.Rotate(arc->m_dStartAngle, centre);
    end.Rotate(arc->m_dStartAngle + arc->m_dSweepAngle, centre);
    AddEntity(f, arc, false);
    AddEntity(f, new CMovePen(centre), false);
    AddEntity(f, new CLine(start), false);
    AddEntity(f, new CMovePen(centre), false);
    AddEntity(f, new CLine(end), commit);
}

void SendToolArc(CPDFunc& f, CArc* arc)
{
    if (ArcSectorOn()) {
        AddToolArc(f, arc, true);
        return;
    }
    if (!HasLiveView(f)) {
        delete arc;
        return;
    }
    SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(arc), 0);
}

// The radii grow cumulatively: from 10 with offset 5 and count 3, build runs at 15, 20 and 25, and
// only the last call gets commit true. With offset -4 the radii are 6, 2 and -2, so the third copy
// is skipped and the step is closed separately.
void RunOffsetRepeat(CPDFunc& f, bool bothRadii, const std::function<void(bool commit)>& build)
{
    double v[2];
    if (!ReadBarValues(f, v, 2)) {
        return;
    }
    SendToToolView(f, VM_CROSS_HAIR, 0, 0);
    const double offset = v[0] * f.GetUnitFactor();
    // Truncated, and kept to the field's range before it becomes an int.
    const int n = static_cast<int>(std::clamp(std::trunc(v[1]), 0.0, static_cast<double>(kArcMostOffsetCopies)));
    bool lastBuilt = false;
    for (int i = 1; i <= n; ++i) {
        f.m_radius += offset;
        if (bothRadii) {
            f.m_radius2 += offset;
        }
        lastBuilt = f.m_radius > 0.0 && (!bothRadii || f.m_radius2 > 0.0);
        if (lastBuilt) {
            build(i == n);
        }
    }
    if (n >= 1 && !lastBuilt) {
        // The copies already added still form one undo step.
        SendToToolView(f, WM_COMMAND, VC_CLOSE_UNDO_STEP, 0);
    }
    SendToToolView(f, VM_CROSS_HAIR, 1, 0);
    f.m_nPoints = 0;
    f.Start();
    f.ShowInputBar();
}

void ShowLabelledBar(const CPDFunc& f, const UINT* labels, int count, const wchar_t* firstText)
{
    CWnd* bar = f.GetInputBar();
    if (bar == nullptr) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    // Hidden while the fields are reset, filled and laid out, and shown again only when complete.
    // The labels array must hold at least count string ids.
    host.ShowInput(bar, 0);
    host.ResetFields(bar, count);
    if (firstText != nullptr) {
        host.SetFieldText(bar, 0, firstText);
    }
    for (int i = 0; i < count; ++i) {
        CString label;
        label.LoadString(labels[i]);
        host.SetField(bar, i, label, 0, 0, 0, 0.0, 0.0);
    }
    host.LayoutFields(bar);
    host.ShowInput(bar, 1);
}

void ToolBeep()
{
    ++g_toolBeeps;
    ::MessageBeep(0xFFFFFFFF);
}

int ToolBeepCount()
{
    return g_toolBeeps;
}

int ClampPolygonEdges(double n)
{
    if (!std::isfinite(n)) {
        return 3;
    }
    // Clamped before the cast, since converting an out-of-range double to int is undefined. 7.9
    // gives 7 and 2 gives 3.
    return static_cast<int>(std::clamp(std::trunc(n), 3.0, static_cast<double>(kMostPolygonEdges)));
}

int PolygonEdges()
{
    // A stored count outside the range would give a degenerate figure (0 no
    // step angle at all); the preview reads the same value.
    int& stored = TheProgramSettings().params.polygonEdge;
    // Written back through the reference, so a stored 0 becomes 3 for other readers of the setting
    // too.
    stored = ClampPolygonEdges(stored);
    return stored;
}

} // namespace kvtools
