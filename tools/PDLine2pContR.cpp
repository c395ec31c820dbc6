/*
 * Draws a chain of segments whose corners are rounded with arcs of one common radius. OnPoint
 * collects the points while the rubber band previews the rounding; DecideChain then works out the
 * fillets and adds segments and arcs in drawing order. The radius is shared by all chains, so a
 * typed value stays in force for the next one. PassRadiusToPreview must run after each change of
 * the radius, or the preview would differ from the result.
 */
#include "tools/PDLine2pContR.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "common/TangentCircles.h"
#include "outside/entcore/Arc.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"
#include "uitools/DoubleLine.h"

#include <vector>

using namespace kvtools;

// Held in the user's units; it is multiplied by the unit factor wherever geometry needs it.
double g_cornerRadius = 25.0;

void CPDLine2pContR::Start()
{
    ShowChainPrompt(*this, 25285, 25286, 25287);
}

UINT CPDLine2pContR::NameId() const { return 24130; }

void CPDLine2pContR::PassRadiusToPreview() const
{
    CRubberBand::SetFilletRadius(g_cornerRadius * GetUnitFactor());
}

void CPDLine2pContR::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (decide) {
        DecideChain();
    } else if (point != nullptr) {
        if (m_nPoints == 0) {
            // The band gets the radius before the chain starts, so its first drawing already uses
            // the current value.
            PassRadiusToPreview();
            StartChain(*this, *point, 0);
        } else {
            if (!AppendLineChainClick(*this, *point, m_bOrthoMode, 10)) {
                return;
            }
        }
    }
    Start();
    ShowInputBar();
}

// Walks the corners while current holds the end of the outline drawn so far. A corner that cannot
// be rounded stays sharp. With two or more points, the last piece is the only one added with the
// closing flag true, and it is always a segment, never an arc. A single point adds nothing but
// still ends the command.
void CPDLine2pContR::DecideChain()
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    const int n = m_nPoints;
    const bool close = TheProgramSettings().params.contlClose != 0;
    const double r = g_cornerRadius * GetUnitFactor();
    if (n == 2 && !close) {
        // No corner to round: the plain segment.
        AddSegment(*this, m_points[0], m_points[1], true, false);
    } else if (n >= 2) {
        struct Corner {
            CDoublePoint at;
            CDoublePoint next;
        };
        std::vector<Corner> corners;
        // For four points, a closed chain has the corners 1, 2, 3, 0, with point 0 last; an open
        // one has only 1 and 2, as its ends are not rounded.
        if (close) {
            for (int i = 1; i <= n; ++i) {
                corners.push_back({m_points[i % n], m_points[(i + 1) % n]});
            }
        } else {
            for (int i = 1; i < n - 1; ++i) {
                corners.push_back({m_points[i], m_points[i + 1]});
            }
        }
        CDoublePoint current = m_points[0];
        bool firstRounded = false;
        // The list cannot be empty here, so the subtraction does not wrap: two open points were
        // handled above, three give one corner, and a closed pair gives two.
        const size_t last = corners.size() - 1;
        for (size_t c = 0; c < corners.size(); ++c) {
            const CDoublePoint k = corners[c].at;
            const CDoublePoint next = corners[c].next;
            CDoubleLine seg1, seg2;
            CDoublePoint centre;
            double start = 0.0;
            double sweep = 0.0;
            if (CalcCornerFillet(current, k, next, r, seg1, seg2, centre, start, sweep)) {
                // The first side is held back because its start, point 0, is rounded last. Take
                // the closed square (0,0), (100,0), (100,100), (0,100) with radius 25: the first
                // arc begins at (75,0), the last one ends at (25,0), and the closing segment runs
                // between them.
                if (close && c == 0) {
                    // The figure closes on this corner's first tangent point.
                    firstRounded = true;
                    corners[last].next = seg1.m_ptEnd;
                } else {
                    AddSegment(*this, current, seg1.m_ptEnd, false, false);
                }
                auto* arc = new CArc;
                arc->m_ptCenter = centre;
                arc->m_dRadius = r;
                arc->m_dRadius2 = r;
                arc->m_dStartAngle = start;
                arc->m_dSweepAngle = sweep;
                AddEntity(*this, arc, false);
                if (c == last) {
                    AddSegment(*this, seg2.m_ptStart, next, true, false);
                }
                current = seg2.m_ptStart;
            } else {
                // When the first corner stayed sharp, the side leaving point 0 is already drawn,
                // so reaching point 0 completes the figure. Otherwise one more segment must run to
                // the first tangent point.
                const bool closesHere = c == last && close && !firstRounded;
                AddSegment(*this, current, k, closesHere, false);
                if (c == last && !closesHere) {
                    AddSegment(*this, k, next, true, false);
                }
                current = k;
            }
        }
    }
    m_nPoints = 0;
    ElementDone(*this);
}

int CPDLine2pContR::Back()
{
    return BackChain(*this, true);
}

int CPDLine2pContR::Cancel()
{
    return CancelChain(*this);
}

void CPDLine2pContR::ShowInputBar()
{
    if (m_bOrthoMode) {
        HideBar(*this);
        return;
    }
    // Before the first point the mode is ignored. After it, mode 1 takes absolute coordinates,
    // mode 2 offsets, and mode 0 the radius.
    if (m_nPoints == 0) {
        ShowBarLayout(*this, 1);
        return;
    }
    if (m_inputMode == 1) {
        ShowBarLayout(*this, 6);
        return;
    }
    if (m_inputMode == 2) {
        ShowBarLayout(*this, 4);
        return;
    }
    CString label;
    label.LoadString(24131);
    label += L" R:";
    CString value;
    value.Format(L"%.1f", g_cornerRadius);
    ShowOneFieldBar(*this, label, 0, value);
}

void CPDLine2pContR::ToggleInputMode()
{
    if (m_nPoints == 0 || m_bOrthoMode) {
        return;
    }
    m_inputMode = (m_inputMode + 1) % 3;
    ShowInputBar();
}

void CPDLine2pContR::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    // In mode 0 the typed number is the radius and no point is added. The band is erased before
    // the radius changes and redrawn through PointerMoved afterwards.
    if (m_nPoints > 0 && m_inputMode == 0) {
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        g_cornerRadius = v[0];
        PassRadiusToPreview();
        PointerMoved(*this);
        return;
    }
    // Offsets count from the latest point of the chain, not from its first.
    CDoublePoint p = m_nPoints == 0 || m_inputMode == 1 ? TypedAbsolute(*this, v[0], v[1])
                                                        : TypedRelative(*this, v[0], v[1], m_points[m_nPoints - 1]);
    OnPoint(&p, nullptr, 0);
}

int CPDLine2pContR::CanDecide()
{
    return m_nPoints >= 3 ? 1 : 0;
}

int CPDLine2pContR::OnDoubleClick()
{
    return m_nPoints > 0 ? 1 : 0;
}

void CPDLine2pContR::OnShiftDown()
{
    SetLineOrtho(*this, m_bOrthoMode, 1);
}

void CPDLine2pContR::OnShiftUp()
{
    SetLineOrtho(*this, m_bOrthoMode, 0);
}

void CPDLine2pContR::OnCtrlDown() {}

// Leaves orthogonal mode as releasing SHIFT does, then brings back the bar that the mode had
// hidden.
void CPDLine2pContR::OnCtrlUp()
{
    if (!m_bOrthoMode || m_pRubberBand == nullptr) {
        return;
    }
    OnShiftUp();
    Start();
    ShowInputBar();
}
