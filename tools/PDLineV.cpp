/*
 * Draws a vertical segment from two points, taking only y from the second. At step 0 OnPoint
 * stores the start and opens the band; at step 1 it sends the segment and returns to step 0.
 * ApplyTypedInput makes a point of the typed values and calls OnPoint, so typed ends pass the same
 * length check.
 */
#include "tools/PDLineV.h"

#include "commands/CommandMessages.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

void CPDLineV::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24017 : 24018);
}

CString CPDLineV::GetName(CString& name)
{
    name.LoadString(24031);
    return name;
}

void CPDLineV::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        m_points[0] = *point;
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_CREATE, 2, reinterpret_cast<LPARAM>(m_points));
    } else {
        CDoublePoint p = *point;
        // Typed ends have decide at 1 and must keep their length, so they are not snapped.
        if (!decide) {
            SnapToVirtualIntersection(&m_points[0], M_PI / 2.0, &p);
        }
        // The end, not the click, decides whether the segment has a length.
        const CDoublePoint end(m_points[0].x, p.y);
        // From the start (10, 20), an end at (35, 20) collapses onto the start and is refused,
        // while the start and its band remain.
        if (end.IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        m_nPoints = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        SendSegment(*this, m_points[0], end, true);
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

void CPDLineV::ShowInputBar()
{
    ShowBarLayout(*this, m_nPoints == 0 ? 1 : 10);
}

void CPDLineV::ToggleInputMode() {}

void CPDLineV::ApplyTypedInput()
{
    // Both steps read two values, but the length step uses only the first.
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    if (m_nPoints == 0) {
        CDoublePoint p = TypedAbsolute(*this, v[0], v[1]);
        OnPoint(&p, nullptr, 0);
        return;
    }
    // A positive length runs down the page.
    CDoublePoint end(m_points[0].x, m_points[0].y - v[0] * GetUnitFactor());
    OnPoint(&end, nullptr, 1);
}

CString CPDLineV::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
    } else if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
    } else {
        text = FormatLengthStatus(point->y - m_points[0].y);
    }
    return text;
}
