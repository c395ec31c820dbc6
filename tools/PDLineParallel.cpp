/*
 * Draws a segment along the direction of a picked line, or across it when m_bPerpendicular is set.
 * m_nPoints steps through three inputs: the line, the start point, and an end point whose foot on
 * the line through the start ends the segment. A typed offset, given before the start point, sets
 * m_offsetBase, and the start is then projected onto the line through it. The rubber band keeps
 * its own mode, angle and points, so a change of step must update it as well as the members.
 */
#include "tools/PDLineParallel.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "platform/core/ObList.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

namespace {

// Brings an angle into one positive turn. fmod keeps the sign of its operand, so a negative
// remainder needs a full turn added: -90 degrees becomes 270.
double NormalLineAngle(double a)
{
    a = std::fmod(a, 2.0 * M_PI);
    if (a < 0.0) {
        a += 2.0 * M_PI;
    }
    return a;
}

// The crossing of the endless lines through a and b in their directions.
bool CrossOfDirections(const CDoublePoint& a, double angleA, const CDoublePoint& b, double angleB, CDoublePoint& out)
{
    const CDoubleLine la(a, angleA, 100.0);
    const CDoubleLine lb(b, angleB, 100.0);
    return la.CrossPoint(lb, out) != 0;
}

} // namespace

CPDLineParallel::CPDLineParallel()
{
    m_pSelection = new CObList(10);
}

void CPDLineParallel::EmptySelectionList()
{
    if (m_pSelection != nullptr) {
        m_pSelection->RemoveAll();
    }
}

void CPDLineParallel::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24053 : m_nPoints == 1 ? 24744 : 24018);
}

UINT CPDLineParallel::NameId() const { return 24038; }

void CPDLineParallel::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        double angle = 0.0;
        CDoubleLine nearest;
        // The parallel needs the segment as well as the angle, because a typed offset is measured
        // from m_pickedSegment. The perpendicular does with the angle alone.
        const bool picked = m_bPerpendicular ? PickLineAngle(0, angle) != 0
                                             : PickLineAngle(0, angle) != 0 && PickNearestLine(0, nearest) != 0;
        if (!picked) {
            Warn(*this, 25412);
            return;
        }
        if (m_bPerpendicular) {
            angle = NormalLineAngle(angle + M_PI / 2.0);
        } else {
            m_pickedSegment = nearest;
        }
        m_points[0] = *point;
        m_nPoints = 1;
        m_lineAngle = angle;
        SendToToolView(*this, VM_BAND_CREATE, m_bPerpendicular ? 6 : 3, reinterpret_cast<LPARAM>(m_points));
        // The create message carries only the mode and the points, so the angle is handed to the
        // band afterwards.
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_dLineAngle = angle;
        }
    } else if (m_nPoints == 1) {
        CDoublePoint p = *point;
        if (m_bOffsetMode && !m_bPerpendicular) {
            CDoublePoint moved;
            // In offset mode the click is dropped at a right angle onto the offset line: for angle
            // 0 and base (0, 5), a click at (8, 9) becomes (8, 5).
            if (CrossOfDirections(m_offsetBase, m_lineAngle, p, m_lineAngle + M_PI / 2.0, moved)) {
                p = moved;
            }
        }
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_ptWorld[1] = p;
            m_pRubberBand->m_nCount = 2;
            m_pRubberBand->SetMode(m_bPerpendicular ? 7 : 4);
        }
        m_points[1] = p;
        m_nPoints = 2;
    } else {
        const double angle = m_pRubberBand != nullptr ? m_pRubberBand->m_dLineAngle : m_lineAngle;
        CDoublePoint p = *point;
        if (!decide) {
            SnapToVirtualIntersection(&m_points[1], angle, &p);
        }
        if (p.IsSame(m_points[1], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        const CDoublePoint start = m_points[1];
        CDoublePoint foot;
        // Only the part along the line counts: start (0, 0), angle 0 and p (7, 3) give the foot
        // (7, 0).
        if (!CrossOfDirections(start, angle, p, angle + M_PI / 2.0, foot) || foot.IsSame(start, kToolSamePoint)) {
            // An end straight across from the start gives no length.
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        // Both refusals lie before this point, so a rejected end leaves the band and the step as
        // they were.
        m_points[2] = p;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        SendSegment(*this, start, foot, true);
        EmptySelectionList();
        m_nPoints = 0;
        // An offset serves one segment; the next pick begins without it.
        if (!m_bPerpendicular) {
            m_bOffsetMode = 0;
        }
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

// Takes back one step and returns 0 when there is none. Without an offset that is one point, and
// reaching zero also drops the band. With an offset the start point goes first; the next call
// clears the offset but leaves m_nPoints at 1, so the line stays picked.
int CPDLineParallel::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    if (!m_bOffsetMode) {
        --m_nPoints;
        if (m_nPoints == 0) {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            EmptySelectionList();
        } else {
            SendToToolView(*this, VM_BAND_ERASE, 1, 0);
            if (m_pRubberBand != nullptr) {
                if (m_nPoints == 1) {
                    m_pRubberBand->SetMode(3);
                }
                m_pRubberBand->m_nCount = m_nPoints;
            }
        }
    } else if (m_nPoints == 1) {
        // The offset goes; the start point may be given again.
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        m_bOffsetMode = 0;
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->SetMode(3);
        }
    } else {
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->SetMode(5);
            m_pRubberBand->m_nCount = 1;
        }
        m_nPoints = 1;
    }
    Start();
    ShowInputBar();
    return 1;
}

// The longest way back is three calls, for the start point, the offset and the picked line, so the
// limit of 8 is never what stops it.
int CPDLineParallel::Cancel()
{
    // Each Back takes a point or the offset away, so this ends.
    for (int i = 0; m_nPoints != 0 && i < 8; ++i) {
        Back();
    }
    return 1;
}

void CPDLineParallel::ShowInputBar()
{
    if (m_nPoints == 0) {
        HideBar(*this);
    } else if (m_nPoints == 1) {
        ShowBarLayout(*this, m_inputMode == 1 ? 5 : 1);
    } else {
        ShowBarLayout(*this, 10);
    }
}

void CPDLineParallel::ToggleInputMode()
{
    // Only the start point has two input modes, coordinates or an offset.
    if (m_nPoints != 1) {
        return;
    }
    m_inputMode = m_inputMode == 0 ? 1 : 0;
    ShowInputBar();
}

void CPDLineParallel::ApplyTypedInput()
{
    double v[2];
    if (m_nPoints == 0 || !ReadBarValues(*this, v, 2)) {
        return;
    }
    const double unit = GetUnitFactor();
    if (m_nPoints == 2) {
        double phi = m_lineAngle;
        if (m_pRubberBand != nullptr) {
            // A visible preview decides the direction through its foot point, so a positive length
            // runs to the side that the preview shows, even against the line's own angle.
            phi = m_pRubberBand->m_bVisible ? m_points[1].Rad(m_pRubberBand->m_ptFoot) : m_pRubberBand->m_dLineAngle;
        }
        CDoublePoint end(m_points[1].x + v[0] * unit * std::cos(phi), m_points[1].y + v[0] * unit * std::sin(phi));
        OnPoint(&end, nullptr, 1);
        return;
    }
    if (m_inputMode != 1 || m_bPerpendicular) {
        CDoublePoint p = TypedAbsolute(*this, v[0], v[1]);
        OnPoint(&p, nullptr, 0);
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    m_offset = v[0] * unit;
    m_bOffsetMode = 1;
    const CDoublePoint p1 = m_pickedSegment.m_ptStart;
    const CDoublePoint p2 = m_pickedSegment.m_ptEnd;
    CDoublePoint base = p1;
    // Lines parallel to an axis are treated apart. A positive offset means greater x beside a
    // vertical line, but smaller y beside a horizontal one, where neither side has the greater x.
    if (p1.x == p2.x) {
        base.x += m_offset;
    } else if (p1.y == p2.y) {
        base.y -= m_offset;
    } else {
        // A positive offset lies on the side of greater x.
        const CDoublePoint a(p1.x + m_offset * std::cos(m_lineAngle - M_PI / 2.0),
                             p1.y + m_offset * std::sin(m_lineAngle - M_PI / 2.0));
        const CDoublePoint b(p1.x + m_offset * std::cos(m_lineAngle + M_PI / 2.0),
                             p1.y + m_offset * std::sin(m_lineAngle + M_PI / 2.0));
        // a and b lie on opposite sides of the line, and a negative offset must take the one with
        // smaller x. For a line through (0, 0) at 45 degrees and offset -2, a is about (-1.41,
        // 1.41) and b (1.41, -1.41), so a is taken.
        if (m_offset >= 0.0) {
            base = a.x > p1.x ? a : b;
        } else {
            base = a.x > p1.x ? b : a;
        }
    }
    m_offsetBase = base;
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_ptWorld[0] = base;
        m_pRubberBand->SetMode(5);
    }
    Start();
    ShowInputBar();
}

int CPDLineParallel::WantsSnap()
{
    // No element snap while the line is picked.
    return m_nPoints != 0 ? 1 : 0;
}

CString CPDLineParallel::GetStatusText(CString& text, CDoublePoint*)
{
    text.Empty();
    return text;
}

int CPDLineParallel::GetCursorShape()
{
    // These are the states in which the next point is projected onto a known line. An angle of 30
    // degrees is passed on as 330.
    if (m_nPoints == 2 || (m_nPoints == 1 && m_bOffsetMode)) {
        // The cross-hair follows the line; client y runs down.
        TheCommandViewState().cursorRotation = NormalLineAngle(2.0 * M_PI - m_lineAngle);
        return 5;
    }
    return CPDLine2p::GetCursorShape();
}

int CPDLineParallel::GetSnapFilter()
{
    return 4177;
}
