/*
 * Draws a horizontal segment from two points, taking only x from the second. m_nPoints is the
 * step: at 0 OnPoint stores the start and opens the band, at 1 it sends the segment and returns to
 * 0. Typed input is made into a point and fed to the same OnPoint.
 */
#include "tools/PDLineH.h"

#include "commands/CommandMessages.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

void CPDLineH::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24017 : 24018);
}

CString CPDLineH::GetName(CString& name)
{
    name.LoadString(24030);
    return name;
}

void CPDLineH::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        m_points[0] = *point;
        m_nPoints = 1;
        SendToToolView(*this, VM_BAND_CREATE, 1, reinterpret_cast<LPARAM>(m_points));
    } else {
        CDoublePoint p = *point;
        // Typed ends come with decide at 1 and skip the snap, which could alter the typed length.
        if (!decide) {
            SnapToVirtualIntersection(&m_points[0], 0.0, &p);
        }
        // The end, not the click, decides whether the segment has a length.
        const CDoublePoint end(p.x, m_points[0].y);
        // With the start at (10, 20), an end at (10, 35) falls back onto the start and is refused.
        // m_nPoints stays 1, so another end can be given.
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

void CPDLineH::ShowInputBar()
{
    ShowBarLayout(*this, m_nPoints == 0 ? 1 : 10);
}

void CPDLineH::ToggleInputMode() {}

void CPDLineH::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    if (m_nPoints == 0) {
        CDoublePoint p = TypedAbsolute(*this, v[0], v[1]);
        OnPoint(&p, nullptr, 0);
        return;
    }
    // The sign is kept, so a negative length runs left.
    CDoublePoint end(m_points[0].x + v[0] * GetUnitFactor(), m_points[0].y);
    OnPoint(&end, nullptr, 1);
}

CString CPDLineH::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
    } else if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
    } else {
        text = FormatLengthStatus(point->x - m_points[0].x);
    }
    return text;
}
