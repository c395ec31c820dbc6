/*
 * Draws a parallelogram from three clicks: two ends of a diagonal, then a third vertex, with the
 * fourth computed. m_nPoints runs from 0 to 2 and selects the prompt, the band mode and the
 * meaning of the click. In the base class 2 stands for the offset step, so the overrides here keep
 * that behaviour out.
 */
#include "tools/PDRectSlant.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

void CPDRectSlant::Start()
{
    static const UINT steps[3] = {24034, 24035, 24048};
    ShowToolPrompt(*this, steps[m_nPoints >= 0 && m_nPoints < 3 ? m_nPoints : 0]);
}

UINT CPDRectSlant::NameId() const { return 24037; }

void CPDRectSlant::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 15);
    } else if (m_nPoints == 1) {
        if (point->IsSame(m_points[0], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        // The band needs both diagonal ends fixed and converted before mode 17 is set, as the
        // pointer now moves the third vertex.
        if (CRubberBand* band = m_pRubberBand) {
            band->m_ptWorld[1] = *point;
            band->m_nCount = 2;
            // The second corner's client position from its world point.
            band->RecomputeClientPoints();
            band->SetMode(17);
        }
        m_points[1] = *point;
        m_nPoints = 2;
    } else {
        if (point->IsSame(m_points[0], kToolSamePoint) || point->IsSame(m_points[1], kToolSamePoint)) {
            Warn(*this, IDS_TOOL_SAME_POINT);
            return;
        }
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        const CDoublePoint p = *point;
        CDoublePoint mid;
        m_points[0].MidPoint(m_points[1], mid);
        // The diagonals of a parallelogram halve each other, so q is p mirrored in mid. For the
        // diagonal (0,0) to (10,4) and p (3,6), mid is (5,2) and q is (7,-2).
        const CDoublePoint q(2.0 * mid.x - p.x, 2.0 * mid.y - p.y);
        const CDoublePoint corners[5] = {m_points[0], p, m_points[1], q, m_points[0]};
        for (int i = 0; i < 4; ++i) {
            // Only the fourth side passes true, so the four sides end as one step.
            AddSegment(*this, corners[i], corners[i + 1], i == 3, false);
        }
        m_nPoints = 0;
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

int CPDRectSlant::Back()
{
    if (m_nPoints == 0) {
        return 0;
    }
    if (m_nPoints == 1) {
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        m_nPoints = 0;
    } else {
        BandBackTo(*this, 15, 1);
        m_nPoints = 1;
    }
    Start();
    ShowInputBar();
    return 1;
}

int CPDRectSlant::Cancel()
{
    return CPDRectSlant::Back();
}

// Calls CPDFunc directly: the base class would show its offset cursor at two points, which here is
// still an ordinary pick.
void CPDRectSlant::SetCursor(CPoint* pos)
{
    CPDFunc::SetCursor(pos);
}

void CPDRectSlant::ShowInputBar()
{
    CPDFunc::ShowInputBar();
}

// Left empty so that the base class cannot change the corner mode or read typed values during this
// command.
void CPDRectSlant::ToggleInputMode() {}
void CPDRectSlant::ApplyTypedInput() {}

int CPDRectSlant::WantsSnap()
{
    return 1;
}

CString CPDRectSlant::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
    } else {
        text = FormatPointStatus(*point);
    }
    return text;
}

int CPDRectSlant::GetCursorShape()
{
    return CPDFunc::GetCursorShape();
}
