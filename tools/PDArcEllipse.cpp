/*
 * Two commands run as small state machines on m_nPoints: an accepted point moves the state on,
 * then Start and ShowInputBar refresh the prompt and the bar for the new state. Typed values are
 * mostly turned into a point and sent through OnPoint, so mouse and keyboard share one path; the
 * ellipse's offset step is the exception and builds its copies directly. The ellipse keeps its
 * radii and tilt in members because that later step reads them again. The polygon takes its edge
 * count and form from the program settings and ends up as separate pen moves and lines.
 */
#include "tools/PDArcEllipse.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/GeometryHelpers.h"
#include "geometry/GeoAngle.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "tools/ArcToolSupport.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

namespace {

// The renderer takes the same constant off again.
constexpr double kEllipseQuarterTurn = 1.57079628;
constexpr double kPolygonTwoPi = 6.283185307179586;
constexpr int kEllipseDecimals = 2;

// Formats in two passes: the first builds the format string, the second puts the value in. With
// label "R" and value 12.5 the form is "R:%.2f" and the result "R:12.50". The label becomes part
// of a format string, so a percent sign in that resource would be read as a field.
CString EllipseRadiusText(UINT labelId, double value)
{
    CString label;
    label.LoadString(labelId);
    CString form;
    form.Format(L"%s:%%.%df", static_cast<const wchar_t*>(label), kEllipseDecimals);
    CString out;
    out.Format(form, value);
    return out;
}

} // namespace

// ---------------------------------------------------------------- ellipse

double CPDArcEllipse::Inclination(const CDoublePoint& centre, const CDoublePoint& p)
{
    // Ordering the two points by x makes p and its mirror image about the centre give one tilt.
    // For centre (0,0), both (1,1) and (-1,-1) give the direction 45 degrees, stored as 135 after
    // the quarter turn. With equal x the centre is the tail.
    const CDoublePoint& tail = p.x < centre.x ? p : centre;
    const CDoublePoint& head = p.x < centre.x ? centre : p;
    const double a = GeoAngleOfXY(head.x - tail.x, head.y - tail.y);
    return NormalizeRadians(a + kEllipseQuarterTurn);
}

void CPDArcEllipse::Start()
{
    // States 1 and 2 share one text, with the state number filled in as the step.
    switch (m_nPoints) {
    case 0:
        ShowToolPrompt(*this, 24021);
        break;
    case 1:
    case 2: {
        CString n;
        n.Format(L"%d", m_nPoints);
        CString step;
        AfxFormatString1(step, 24049, n);
        CString name;
        GetName(name);
        CString prompt;
        FormatPrompt(prompt, name, step);
        SendToToolFrame(FM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(prompt)));
        break;
    }
    case 3:
        ShowToolPrompt(*this, 24048);
        break;
    default:
        ShowToolPrompt(*this, IDS_ARC_OFFSET_STEP);
        break;
    }
}

UINT CPDArcEllipse::NameId() const { return 24044; }

void CPDArcEllipse::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    switch (m_nPoints) {
    case 0:
        StartBand(*this, *point, 23);
        break;
    case 1:
    case 2: {
        // Both radius points are compared with the centre, not with each other, so equal radii are
        // allowed but a zero radius is not. The return leaves state and band as they were.
        if (point->IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        const int mode = m_nPoints == 1 ? 24 : 25;
        BandAppend(*this, *point, mode);
        if (mode == 24 && m_pRubberBand != nullptr) {
            m_pRubberBand->m_nCount = 2;
        }
        m_points[m_nPoints] = *point;
        ++m_nPoints;
        break;
    }
    case 3: {
        // Just the distances of points 1 and 2 count; their directions are dropped and the tilt
        // comes from this last point. Centre (0,0) with (30,0), (0,10) and then (5,5) gives radii
        // 30 and 10 and a tilt of 135 degrees.
        m_radius = m_points[0].Dist(m_points[1]);
        m_radius2 = m_points[0].Dist(m_points[2]);
        m_tiltAngle = Inclination(m_points[0], *point);
        auto* e = new CCircle;
        e->m_ptCenter = m_points[0];
        e->m_dRadius = m_radius;
        e->m_dRadius2 = m_radius2;
        e->m_dAngle = m_tiltAngle;
        // The 4 equals OffsetState(), the state in which ApplyTypedInput makes offset copies.
        HandOverRoundFigure(*this, e, 4);
        break;
    }
    default:
        // A point given during the offset step ends that step; its position is not used, and the
        // next point is the new centre.
        m_nPoints = 0;
        break;
    }
    Start();
    ShowInputBar();
}

int CPDArcEllipse::Back()
{
    // Undoes one point and returns 0 when there is none. From 4 it goes straight to 0, since the
    // ellipse has already been handed over. The modes 24 and 23 are those OnPoint set on reaching
    // states 2 and 1.
    switch (m_nPoints) {
    case 0:
        return 0;
    case 4:
        m_nPoints = 0;
        break;
    case 3:
        m_nPoints = 2;
        BandBackTo(*this, 24, 2);
        break;
    case 2:
        m_nPoints = 1;
        BandBackTo(*this, 23, 1);
        break;
    default:
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        break;
    }
    Start();
    ShowInputBar();
    return 1;
}

void CPDArcEllipse::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 3);
    } else if (m_nPoints <= 3) {
        static const UINT labels[3] = {24091, 24092, 24093};
        ShowLabelledBar(*this, &labels[m_nPoints - 1], 1);
    } else {
        ShowBarLayout(*this, 16);
    }
}

void CPDArcEllipse::ToggleInputMode() {}

void CPDArcEllipse::ApplyTypedInput()
{
    if (m_nPoints == 4) {
        const CDoublePoint centre = m_points[0];
        const double tilt = m_tiltAngle;
        // The centre and tilt are local copies, while the radii are read from the members at each
        // call, so a copy takes the radii that stand at that moment.
        RunOffsetRepeat(*this, true, [&](bool commit) {
            CCircle* e = NewToolCircle(centre, m_radius, m_radius2, 0);
            e->m_dAngle = tilt;
            AddEntity(*this, e, commit);
        });
        return;
    }
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else if (m_nPoints <= 2) {
        // OnPoint measures just the distance, so a point straight to the right of the centre will
        // do. With centre (10,5), unit factor 1 and 30 typed, p is (40,5).
        p = CDoublePoint(m_points[0].x + v[0] * GetUnitFactor(), m_points[0].y);
    } else {
        // The distance 100 has no effect on the result, as Inclination uses the direction alone. A
        // typed 30 is stored as 120 degrees.
        p = CDoublePoint(m_points[0].x + 100.0, m_points[0].y);
        p.Rotate(v[0] * kDegToRad, m_points[0]);
    }
    OnPoint(&p, nullptr, 0);
}

CString CPDArcEllipse::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (point == nullptr) {
        return text;
    }
    // Lengths are divided by the factor that typed values are multiplied by; the fallback to 1
    // avoids a division by zero.
    const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
    switch (m_nPoints) {
    case 0:
        text = FormatPointStatus(*point);
        break;
    case 1:
        text = EllipseRadiusText(24091, m_points[0].Dist(*point) / unit);
        break;
    case 2:
        text = EllipseRadiusText(24091, m_points[0].Dist(m_points[1]) / unit) + L" " +
               EllipseRadiusText(24092, m_points[0].Dist(*point) / unit);
        break;
    case 3:
        text = FormatAngleStatus(m_points[0].Rad(*point) * kRadToDeg);
        break;
    default:
        break;
    }
    return text;
}

// ---------------------------------------------------------------- polygon

CPDArcPolygon::CPDArcPolygon()
{
    PolygonEdges();
}

void CPDArcPolygon::Start()
{
    static const UINT steps[3] = {24021, 24120, 24022};
    ShowToolPrompt(*this, steps[m_nPoints >= 0 && m_nPoints < 3 ? m_nPoints : 0]);
}

UINT CPDArcPolygon::NameId() const { return 24045; }

void CPDArcPolygon::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        PolygonEdges();
        StartBand(*this, *point, 26);
    } else if (m_nPoints == 1) {
        // The point's position is ignored here: a click just accepts the current edge count. The
        // band is made anew in mode 27 about the same centre.
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        SendToToolView(*this, VM_BAND_CREATE, 27, reinterpret_cast<LPARAM>(m_points));
        m_nPoints = 2;
    } else {
        // A point on the centre would give neither a radius nor a direction for the first corner.
        if (point->IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        const CDoublePoint centre = m_points[0];
        const int n = PolygonEdges();
        double r = centre.Dist(*point);
        double theta = centre.Rad(*point);
        const double step = kPolygonTwoPi / n;
        // Converts the distance to an edge into the distance to a corner, and turns by half a step
        // to reach that corner. With 4 edges, centre (0,0) and point (10,0), r becomes 14.14 and
        // theta 45 degrees, so the first corner is (10,10).
        if (TheProgramSettings().params.polygonOuter != 0) {
            // The given point is the middle of an edge.
            r /= std::cos(step / 2.0);
            theta += step / 2.0;
        }
        CDoublePoint v(centre.x + r, centre.y);
        v.Rotate(theta, centre);
        const CDoublePoint first = v;
        auto* pen = new CMovePen(v);
        // An edge is a pen move to its start followed by a line to its end. The loop makes n - 1
        // edges and leaves one pen move over for the closing edge. That edge ends at the saved
        // first corner, not at a rotated one, so rounding leaves no gap. The last call alone
        // passes true: for 4 edges, seven entities go in with false and the eighth with true.
        for (int i = 1; i < n; ++i) {
            v.Rotate(step, centre);
            auto* line = new CLine(v);
            AddEntity(*this, pen, false);
            AddEntity(*this, line, false);
            pen = new CMovePen(v);
        }
        AddEntity(*this, pen, false);
        AddEntity(*this, new CLine(first), true);
        m_nPoints = 0;
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

int CPDArcPolygon::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    // Restores mode 26 and a count of 1, so the edge count can be chosen again about the same
    // centre. The erase comes before the mode change.
    if (m_nPoints == 2) {
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        if (CRubberBand* band = m_pRubberBand) {
            band->SetMode(26);
            band->m_nCount = 1;
        }
    } else {
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    }
    Start();
    ShowInputBar();
    return 1;
}

int CPDArcPolygon::Cancel()
{
    // Takes back a single step, so cancelling with the edge count chosen returns to that choice.
    return Back();
}

void CPDArcPolygon::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 3);
    } else if (m_nPoints == 1) {
        CString count;
        count.Format(L"%d", PolygonEdges());
        static const UINT labels[1] = {24121};
        ShowLabelledBar(*this, labels, 1, count);
    } else {
        ShowBarLayout(*this, 7);
    }
}

void CPDArcPolygon::ToggleInputMode()
{
    if (m_nPoints != 1 && m_nPoints != 2) {
        return;
    }
    // The erase is sent while the old form is still set; flipping the setting first would change
    // the shape before it is removed. PointerMoved then brings the preview up to date.
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    int& outer = TheProgramSettings().params.polygonOuter;
    outer = outer != 0 ? 0 : 1;
    PointerMoved(*this);
}

void CPDArcPolygon::OnKeyDown(UINT key, UINT)
{
    // 32 is the space key.
    if (key == 32) {
        ToggleInputMode();
    }
}

void CPDArcPolygon::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else if (m_nPoints == 1) {
        // The band is erased before the count changes and redrawn after it. The point (0,0) is a
        // mere placeholder, since OnPoint ignores the position in state 1.
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        TheProgramSettings().params.polygonEdge = ClampPolygonEdges(v[0]);
        SendToToolView(*this, VM_BAND_REDRAW, 0, 0);
        p = CDoublePoint(0.0, 0.0);
    } else {
        // Puts a corner, or the middle of an edge in the outer form, straight to the right of the
        // centre.
        p = CDoublePoint(m_points[0].x + v[0] * GetUnitFactor(), m_points[0].y);
    }
    OnPoint(&p, nullptr, 0);
}

int CPDArcPolygon::WantsSnap()
{
    // Snapping is off while the edge count is due, because the position of that click is not used.
    return m_nPoints == 1 ? 0 : 1;
}

CString CPDArcPolygon::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
        return text;
    }
    text = FormatPointStatus(*point);
    return text;
}
