/*
 * Draws one segment from two points, with m_nPoints telling which of them is awaited. Clicks and
 * typed values both end in OnPoint, which starts the band or passes the end to FinishSegment, then
 * refreshes prompt and bar. The input mode decides how typed numbers and the status text are read
 * once the start is fixed.
 */
#include "tools/PDLine2p.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

void CPDLine2p::Start()
{
    if (m_nPoints == 0) {
        ShowToolPrompt(*this, 24017);
    } else {
        ShowToolPrompt(*this, m_bOrthoMode ? 24018 : 25427);
    }
}

UINT CPDLine2p::NameId() const { return 24019; }

void CPDLine2p::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        // Each new segment starts free, even if the previous one was drawn orthogonally.
        m_bOrthoMode = 0;
        StartBand(*this, *point, 0);
    } else {
        CDoublePoint end = *point;
        // Correcting before FinishSegment matters: its check for a zero-length segment must see
        // the end that will really be used.
        if (m_bOrthoMode) {
            OrthoCorrect(end, m_points[0]);
        }
        if (!FinishSegment(end)) {
            return;
        }
    }
    Start();
    ShowInputBar();
}

// CloseBand comes first because its refusal must leave the start point held and nothing sent.
BOOL CPDLine2p::FinishSegment(const CDoublePoint& end)
{
    if (!CloseBand(*this, end))
        return FALSE;
    SendSegment(*this, m_points[0], end, true);
    ElementDone(*this);
    return TRUE;
}

int CPDLine2p::Back()
{
    return DropBand(*this, true);
}

int CPDLine2p::Cancel()
{
    // The qualified call bypasses any override of Back in a derived class.
    return CPDLine2p::Back();
}

void CPDLine2p::ShowInputBar()
{
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 1);
    } else if (m_inputMode == CoordinateRelative) {
        ShowBarLayout(*this, 4);
    } else if (m_inputMode == CoordinatePolar) {
        ShowBarLayout(*this, 11);
    } else {
        ShowBarLayout(*this, 2);
    }
}

void CPDLine2p::ToggleInputMode()
{
    if (m_nPoints != 1) {
        return;
    }
    // Cycles through the three modes: 2 is followed by (2 + 1) % 3 = 0.
    m_inputMode = (m_inputMode + 1) % 3;
    ShowInputBar();
}

void CPDLine2p::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    // The first point is absolute in every mode, since there is no start to measure from.
    if (m_nPoints == 0 || m_inputMode == CoordinateAbsolute) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else if (m_inputMode == CoordinateRelative) {
        p = TypedRelative(*this, v[0], v[1], m_points[0]);
    } else {
        p = TypedPolar(*this, v[0], v[1], m_points[0]);
    }
    OnPoint(&p, nullptr, 0);
}

CString CPDLine2p::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
        return text;
    }
    if (m_nPoints == 0) {
        text = FormatPointStatus(*point);
        return text;
    }
    // Offsets count from the chain's first point.
    if (m_inputMode == CoordinatePolar) {
        text = FormatAngleLengthStatus(m_points[0].Rad(*point) * kRadToDeg, m_points[0].Dist(*point));
    } else {
        // A unit factor of zero counts as 1 to avoid dividing by zero. With a factor of 10, an
        // offset of 50 shows as 5.
        const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
        text = FormatRelativeStatus((point->x - m_points[0].x) / unit, (point->y - m_points[0].y) / unit);
    }
    return text;
}

void CPDLine2p::OnShiftDown()
{
    SetLineOrtho(*this, m_bOrthoMode, 1);
}

void CPDLine2p::OnShiftUp()
{
    SetLineOrtho(*this, m_bOrthoMode, 0);
}
