/*
 * Cuts a gap between two parallel lines and draws a break mark at each end of it. The first pick
 * stores its line, segment, angle and point; the second must hit another line at the same angle,
 * and then BuildBreak cuts both lines and AddBreakMark draws the arcs. m_nPoints tells which pick
 * is due, and m_pFirst is set only between the two. The pieces go in as one step, which the last
 * arc or, failing that, a view command closes.
 */
#include "tools/PDPipeCut.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "common/TangentCircles.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arc.h"
#include "platform/afx/WinApp.h"
#include "render/EntitySearch.h"
#include "tools/ArcToolSupport.h"
#include "tools/PDEditErase2P.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

namespace {

constexpr unsigned kLineFilter = 1;
constexpr UINT IDS_PIPE_NO_LINE = 25412;
constexpr UINT IDS_SAME_ELEMENT = 24143;
constexpr UINT IDS_NOT_PARALLEL = 24620;

int PipeThickness()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(L"PARAMS", L"PIPECUT_ATUMI", 30)) : 30;
}

CDoublePoint PipeMid(const CDoublePoint& a, const CDoublePoint& b)
{
    return CDoublePoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

} // namespace

void CPDPipeCut::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24070 : 24076);
}

UINT CPDPipeCut::NameId() const { return 24619; }

int CPDPipeCut::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    m_nPoints = 0;
    m_pFirst = nullptr;
    Start();
    return 1;
}

// An entity here holds just its end point, so the segment's start is read from the entity before
// it in the container. Without a hit or a predecessor the result is null and segment stays
// untouched.
CEntity* CPDPipeCut::PickLine(CDoubleLine& segment)
{
    if (m_pDataContainer == nullptr || m_pDataContainer->m_pList == nullptr) {
        return nullptr;
    }
    CEntitySearch search(m_pDataContainer, GetSearchContext());
    CDoubleRect box = m_pickRect;
    box.NormalizeRect();
    CEntity* e = search.FindNearest(box, kLineFilter, 0, 0, 0, 0);
    if (e == nullptr) {
        return nullptr;
    }
    CEntity* start = m_pDataContainer->GetPrevEntity(e);
    if (start == nullptr) {
        return nullptr;
    }
    SendToToolView(*this, VM_FLASH_ENTITY, reinterpret_cast<WPARAM>(e), 0);
    segment = CDoubleLine(start->GetFirstPoint(), e->GetFirstPoint());
    return e;
}

void CPDPipeCut::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        CDoubleLine segment;
        CEntity* e = PickLine(segment);
        if (e == nullptr) {
            Warn(*this, IDS_PIPE_NO_LINE);
        } else {
            m_pFirst = e;
            m_firstSegment = segment;
            m_angle = NormalizeRadiansPi(segment.Rad());
            m_points[0] = segment.Lvfcrsp(*point);
            SendToToolView(*this, VM_BAND_CREATE, 63, reinterpret_cast<LPARAM>(m_points));
            if (m_pRubberBand != nullptr) {
                m_pRubberBand->m_dLineAngle = m_angle;
            }
            m_nPoints = 1;
        }
        Start();
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    CDoubleLine segment;
    CEntity* e = PickLine(segment);
    // After a refused second pick m_nPoints stays 1 and m_pFirst is kept, so the user can simply
    // pick another second line.
    if (e == nullptr) {
        Warn(*this, IDS_PIPE_NO_LINE);
    } else if (e == m_pFirst) {
        Warn(*this, IDS_SAME_ELEMENT);
    } else if (NormalizeRadiansPi(segment.Rad()) != m_angle) {
        Warn(*this, IDS_NOT_PARALLEL);
    } else {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_nPoints = 0;
        m_points[1] = segment.Lvfcrsp(*point);
        BuildBreak(e, segment);
        m_pFirst = nullptr;
    }
    Start();
}

// m_pFirst must still be set here, so OnPoint clears it after this call. Each mark runs from a
// picked point on one line to the matching point on the other, and its angle is taken along the
// cut, from p0 to q0 or from p1 to q1.
void CPDPipeCut::BuildBreak(CEntity* second, const CDoubleLine& secondSegment)
{
    const CDoublePoint p0 = m_points[0];
    const CDoublePoint p1 = m_points[1];
    const CDoublePoint q0 = CDoubleLine(p0, m_angle, 100.0).Lvfcrsp(p1);
    const CDoublePoint q1 = CDoubleLine(p1, m_angle, 100.0).Lvfcrsp(p0);
    CutLineBetween(*this, m_pFirst, m_firstSegment.m_ptStart, p0, q0);
    CutLineBetween(*this, second, secondSegment.m_ptStart, p1, q1);
    const int t = PipeThickness();
    AddBreakMark(p0, q1, p0.Rad(q0), t, false);
    if (AddBreakMark(p1, q0, p1.Rad(q1), t, true) < 3) {
        // The arc that would have closed the step is missing: close it here,
        // so the cut is not left open to join the next action's step.
        SendToToolView(*this, WM_COMMAND, 32887, 0);
    }
    ElementDone(*this);
}

// The first half of the mark gets one arc, the second half two that bulge opposite ways and close
// a loop. With s (0,0), e (40,0), a = pi/2 and t = 30, the quarter length is 10 and h is 3, so the
// arcs pass through (10,3), (30,3) and (30,-3).
int CPDPipeCut::AddBreakMark(const CDoublePoint& s, const CDoublePoint& e, double a, int t, bool commitLast)
{
    const CDoublePoint m = PipeMid(s, e);
    const CDoublePoint d1 = PipeMid(s, m);
    const CDoublePoint d2 = PipeMid(m, e);
    const double h = s.Dist(d1) * t / 100.0;
    const CDoublePoint bulge(h * std::cos(a), h * std::sin(a));
    const CDoublePoint through[3][3] = {
        {s, CDoublePoint(d1.x + bulge.x, d1.y + bulge.y), m},
        {m, CDoublePoint(d2.x + bulge.x, d2.y + bulge.y), e},
        {m, CDoublePoint(d2.x - bulge.x, d2.y - bulge.y), e},
    };
    int drawn = 0;
    // The loop ends at the first arc that cannot be made, so a result below 3 tells the caller
    // that the arc carrying commitLast was not added.
    for (int i = 0; i < 3; ++i) {
        CDoublePoint centre;
        double r = 0.0, start = 0.0, sweep = 0.0;
        if (!CalcArcFrom3Points(through[i][0], through[i][1], through[i][2], centre, r, start, sweep)) {
            break;
        }
        AddEntity(*this, NewToolArc(centre, r, start, sweep), commitLast && i == 2);
        ++drawn;
    }
    return drawn;
}
