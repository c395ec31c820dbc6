/*
 * Draws a segment locked to the horizontal or the vertical through its start point, with
 * m_bVertical choosing between them. The first point opens the rubber band; the second is
 * projected onto the axis by OnAxis and finishes the segment. Typed values are turned into points
 * and go through the same OnPoint, so keyboard and mouse share one path.
 */
#include "tools/PDLineAxis.h"

#include "commands/CommandMessages.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

CDoublePoint CPDLineAxis::OnAxis(const CDoublePoint& p) const
{
    return m_bVertical ? CDoublePoint(m_points[0].x, p.y) : CDoublePoint(p.x, m_points[0].y);
}

void CPDLineAxis::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24017 : 24018);
}

UINT CPDLineAxis::NameId() const { return m_bVertical ? 24031 : 24030; }

void CPDLineAxis::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, m_bVertical ? 2 : 1);
    } else {
        CDoublePoint p = *point;
        // A typed end arrives with decide at 1 and is left alone, since snapping could change its
        // length.
        if (!decide) {
            SnapToVirtualIntersection(&m_points[0], m_bVertical ? M_PI / 2.0 : 0.0, &p);
        }
        // The end, not the click, decides whether the segment has a length.
        const CDoublePoint end = OnAxis(p);
        if (!FinishSegment(end)) {
            return;
        }
    }
    Start();
    ShowInputBar();
}

void CPDLineAxis::ShowInputBar()
{
    ShowBarLayout(*this, m_nPoints == 0 ? 1 : 10);
}

void CPDLineAxis::ToggleInputMode() {}

void CPDLineAxis::ApplyTypedInput()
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
    // A positive length runs right, or down the page.
    const double length = v[0] * GetUnitFactor();
    // The length is subtracted because y grows up the page: from (10, 50) a typed 20 with a unit
    // factor of 1 ends at (10, 30).
    CDoublePoint end = m_bVertical ? CDoublePoint(m_points[0].x, m_points[0].y - length)
                                   : CDoublePoint(m_points[0].x + length, m_points[0].y);
    OnPoint(&end, nullptr, 1);
}

CString CPDLineAxis::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
    } else if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
    } else {
        text = FormatLengthStatus(m_bVertical ? point->y - m_points[0].y : point->x - m_points[0].x);
    }
    return text;
}
