/*
 * Collects points, then sets a row or stack of dimensions between them. Clicks and rectangles add
 * to m_markPoints or take from it; a decide request starts placing, which in flat mode first asks
 * for a level point, kept in m_points[0]. The final click goes to CreateDimensionSet, which sorts
 * the points, pairs them by layout and calls NewDimension for each pair. The rubber band keeps the
 * current layout and is given the collected points, so both must stay until the set is made. Along
 * and Across let the same code serve horizontal and vertical sets.
 */
#include "tools/PDMeasureXPoints.h"

#include "common/CircleCuts.h"

#include "commands/CommandMessages.h"
#include "commands/DimensionCore.h"
#include "commands/RubberBand.h"
#include "commands/SelectMessages.h"
#include "common/CircleCuts.h"
#include "document/DataContainer.h"
#include "outside/entcore/Measurement.h"
#include "platform/win/WinDefs.h"
#include "render/EntitySearch.h"
#include "settings/ProgramSettings.h"
#include "tools/DimensionToolSupport.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace kvtools;
using namespace kvdims;

namespace {

// Two held points closer than this along the axis are one position.
constexpr double kXPointsAlongMerge = 0.1;

} // namespace

UINT CPDMeasureXPointsV::NameId() const { return IDS_DIM_YPOINTS_NAME; }

UINT CPDMeasureXPoints::NameId() const { return IDS_DIM_XPOINTS_NAME; }

bool CPDMeasureXPoints::IsFlat() const { return TheProgramSettings().dimension.xspFlat != 0; }

void CPDMeasureXPoints::Start()
{
    if (m_bArea) {
        ShowToolPrompt(*this, 24025);
    } else if (WaitsForLeader()) {
        ShowToolPrompt(*this, IDS_DIM_LEADER_START);
    } else if (m_bPlacing) {
        ShowToolPrompt(*this, IDS_DIM_PLACE_LAYOUT);
    } else {
        ShowToolPrompt(*this, m_nMarkCount < 2 ? IDS_DIM_COLLECT_ONE : IDS_DIM_COLLECT_MORE, m_nMarkCount + 1);
    }
}

bool CPDMeasureXPoints::AddMarkPoint(const CDoublePoint& p)
{
    if (m_nMarkCount >= kToolPointLimit) {
        Warn(*this, IDS_TOOL_POINT_LIMIT);
        return false;
    }
    m_markPoints[m_nMarkCount++] = p;
    m_nPoints = m_nMarkCount;
    SendToToolView(*this, VM_MARK_POINT, reinterpret_cast<WPARAM>(&m_markPoints[m_nMarkCount - 1]), 0);
    return true;
}

// The unmark message carries the address of the slot, so it goes out before the copy moves the
// next point into it. Removing index 1 of 4 moves points 2 and 3 down to 1 and 2.
void CPDMeasureXPoints::RemoveMarkPoint(int index)
{
    if (index < 0 || index >= m_nMarkCount) {
        return;
    }
    SendToToolView(*this, VM_MARK_POINT, reinterpret_cast<WPARAM>(&m_markPoints[index]), 1);
    std::copy(m_markPoints + index + 1, m_markPoints + m_nMarkCount, m_markPoints + index);
    --m_nMarkCount;
    m_nPoints = m_nMarkCount;
}

// Each found point is compared with the held ones, including those added earlier in the same loop:
// an identical one is removed, one at about the same position along the axis competes with the
// held one, and the rest are added.
void CPDMeasureXPoints::CollectRectangle(const CDoublePoint& corner)
{
    m_bArea = 0;
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    CDoublePointArray found;
    if (m_pDataContainer != nullptr && m_pDataContainer->m_pList != nullptr) {
        CEntitySearch search(m_pDataContainer, GetSearchContext());
        CDoubleRect box(m_points[0].x, m_points[0].y, corner.x, corner.y);
        box.NormalizeRect();
        search.CollectEndPoints(box, found, 0, static_cast<unsigned>(TheProgramSettings().search.filter), 0);
    }
    if (found.GetSize() == 0) {
        Warn(*this, IDS_DIM_NO_POINT_FOUND);
        return;
    }
    // Drawn towards larger across-axis values: of two points at one
    // position the larger one stays, else the smaller.
    const bool towardsLarger = Across(corner) > Across(m_points[0]);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        const CDoublePoint* q = found[i];
        if (q == nullptr) {
            continue;
        }
        const CDoublePoint p = *q;
        int match = -1;
        bool same = false;
        for (int k = 0; k < m_nMarkCount; ++k) {
            if (p.IsSame(m_markPoints[k], kToolSamePoint)) {
                match = k;
                same = true;
                break;
            }
            if (std::fabs(Along(p) - Along(m_markPoints[k])) <= kXPointsAlongMerge) {
                match = k;
                break;
            }
        }
        if (same) {
            RemoveMarkPoint(match);
            continue;
        }
        if (match >= 0) {
            // In a horizontal set with the rectangle drawn towards larger y, a point at (10.05, 8)
            // replaces a held (10, 5); drawn the other way, the held one stays.
            const double held = Across(m_markPoints[match]);
            const bool preferred = towardsLarger ? Across(p) > held : Across(p) < held;
            if (!preferred) {
                continue;
            }
            RemoveMarkPoint(match);
        }
        if (!AddMarkPoint(p)) {
            break;
        }
    }
    // The loop above may leave by break when the point limit is reached, so the found points are
    // freed in a loop of their own that covers all of them.
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        delete found[i];
    }
}

void CPDMeasureXPoints::StartSetPreview(const CDoublePoint& p)
{
    // m_points[0] may hold the leader level, so the preview point goes into the next slot.
    m_points[1] = p;
    SendToToolView(*this, VM_BAND_CREATE, m_bVertical ? 43 : 42, reinterpret_cast<LPARAM>(&m_points[1]));
    // These fields belong to the band just created, so they are set after VM_BAND_CREATE and
    // before PointerMoved. The layout starts again at 0.
    if (CRubberBand* band = m_pRubberBand) {
        band->m_pMarkPoints = m_markPoints;
        band->m_nMarkCount = m_nMarkCount;
        band->m_bFlat = IsFlat() ? 1 : 0;
        band->m_ptLevel = m_points[0];
        band->m_nLayout = 0;
        band->m_bNoPitch = CtrlHeld() ? 1 : 0;
    }
    PointerMoved(*this);
}

// The order of the branches matters: an open rectangle takes the next point even if it comes with
// a decide request, and a decide while placing counts as the leader point or the placement.
void CPDMeasureXPoints::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (point == nullptr) {
        return;
    }
    const CDoublePoint p = *point;
    if (!m_bPlacing && !m_bArea && !decide && ShiftHeld()) {
        m_points[0] = p;
        m_bArea = 1;
        SendToToolView(*this, VM_BAND_CREATE, 15, reinterpret_cast<LPARAM>(m_points));
    } else if (m_bArea) {
        CollectRectangle(p);
    } else if (decide && !m_bPlacing) {
        // One point makes no pair: placing it would end the command as if
        // a dimension had been set where none is.
        if (m_nMarkCount < 2) {
            return;
        }
        m_bPlacing = 1;
        m_bLeaderGiven = 0;
        m_nPoints = 0;
        if (!IsFlat()) {
            StartSetPreview(p);
        }
    } else if (!m_bPlacing) {
        if (m_nMarkCount >= kToolPointLimit) {
            Warn(*this, IDS_TOOL_POINT_LIMIT);
            return;
        }
        for (int k = 0; k < m_nMarkCount; ++k) {
            if (p.IsSame(m_markPoints[k], kToolSamePoint)) {
                RemoveMarkPoint(k);
                Start();
                return;
            }
        }
        // Two points at one position along the axis would give a dimension of length 0. The test
        // is exact here, while the rectangle merges within 0.1, so clicks at 10 and 10.05 on
        // different levels both stay.
        for (int k = 0; k < m_nMarkCount; ++k) {
            if (Along(p) == Along(m_markPoints[k])) {
                Warn(*this, IDS_DIM_UNSUITABLE);
                Start();
                return;
            }
        }
        AddMarkPoint(p);
    } else if (WaitsForLeader()) {
        m_points[0] = p;
        m_bLeaderGiven = 1;
        StartSetPreview(p);
    } else {
        SendToToolView(*this, VM_BAND_ERASE, 1, 0);
        // On refusal the band and the points stay, so another place can be clicked. On success the
        // band is dropped afterwards, because CreateDimensionSet reads the layout from it.
        if (!CreateDimensionSet(p, CtrlHeld() ? 1 : 0)) {
            Warn(*this, IDS_DIM_UNSUITABLE);
            return;
        }
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
        for (int k = 0; k < m_nMarkCount; ++k) {
            SendToToolView(*this, VM_MARK_POINT, reinterpret_cast<WPARAM>(&m_markPoints[k]), 1);
        }
        m_nMarkCount = 0;
        m_bPlacing = 0;
        m_bLeaderGiven = 0;
        m_nPoints = 0;
        ElementDone(*this);
    }
    Start();
}

// The value is the distance along the measured axis alone: (0,0) to (30,40) gives 30 when
// horizontal and 40 when vertical, divided by the dimension scale. With the cutline setting the
// three points are passed on by address and may move first, so this works on its own copies.
CMeasurement* CPDMeasureXPoints::NewDimension(CDoublePoint a, CDoublePoint b, CDoublePoint linePoint, int vertical)
{
    CMeasurement* m = NewToolDimension(true);
    if (m == nullptr) {
        return nullptr;
    }
    if (TheProgramSettings().dimension.cutline) {
        SnapToExtensionLines(&a, &b, &linePoint, 1, 0.0, vertical);
    }
    m->m_nKind = vertical ? 2 : 1;
    const CDoublePoint points[2] = {a, b};
    m->SetPoints(points, 2);
    m->m_ptPos = linePoint;
    m->m_ptMid = linePoint;
    m->m_bFree = 0;
    m->m_Text.m_dAngle = vertical ? 90.0 : 0.0;
    m->m_Text.m_nPosiV = 2;
    m->m_Text.m_nPosiH = 0;
    m->m_Text.m_bProportional = ValueTextProportional();
    const double length = vertical ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
    SetDimensionValueText(*m, length / DimensionScale());
    return m;
}

int CPDMeasureXPoints::CreateDimensionSet(const CDoublePoint& p, int free)
{
    const int n = m_nMarkCount;
    if (n < 2) {
        return 0;
    }
    const bool flat = IsFlat();
    const int layout = m_pRubberBand != nullptr ? m_pRubberBand->m_nLayout : 0;
    if (!flat) {
        // The placement must lie on one side of the whole set. Levels 0, 10 and 20 with a click at
        // 15 count 2 of 3, so it is refused; a click at 25 counts 3 and passes.
        int larger = 0;
        for (int k = 0; k < n; ++k) {
            larger += Across(p) > Across(m_markPoints[k]) ? 1 : 0;
        }
        if (larger != 0 && larger != n) {
            return 0;
        }
    }
    // Horizontal sets run left to right; vertical ones top down; layouts 2
    // and 4 the other way. Points of one place keep their order.
    bool descending = layout == 2 || layout == 4;
    if (m_bVertical) {
        descending = !descending;
    }
    std::vector<double> coordinates;
    for (int k = 0; k < n; ++k) {
        coordinates.push_back(m_markPoints[k].x);
        coordinates.push_back(m_markPoints[k].y);
    }
    SortPointArray(coordinates.data(), n, m_bVertical ? 1 : 0, descending ? 1 : 0);
    std::vector<CDoublePoint> sorted;
    for (int k = 0; k < n; ++k) {
        sorted.emplace_back(coordinates[2 * static_cast<size_t>(k)], coordinates[2 * static_cast<size_t>(k) + 1]);
    }
    const CDoublePoint leader = m_points[0];
    // Without flat mode one point is enough for this test, since the check above has made sure
    // that they share a side.
    const bool above = Across(p) > (flat ? Across(leader) : Across(sorted[0]));
    double low = flat ? Across(leader) : Across(sorted[0]);
    double high = low;
    if (!flat) {
        for (const CDoublePoint& q : sorted) {
            low = std::min(low, Across(q));
            high = std::max(high, Across(q));
        }
    }
    const double pitch = CEntity::GetCurrentMMHeight();
    double line;
    // The line distance is counted from the outermost level on the clicked side, or the line goes
    // straight through the click when free is set.
    if (free) {
        line = Across(p);
    } else if (above) {
        line = high + RoundToPitch(pitch, std::fabs(high - Across(p)));
    } else {
        line = low - RoundToPitch(pitch, std::fabs(low - Across(p)));
    }

    // Four points in layout 0 give (0,1), (1,2), (2,3); the other layouts give (0,1), (0,2),
    // (0,3), with the sort order deciding which end is point 0.
    std::vector<std::pair<int, int>> pairs;
    for (int k = 1; k < n; ++k) {
        pairs.emplace_back(layout == 0 ? k - 1 : 0, k);
    }
    const double border = CEntity::GetCurrentMMChgVal();
    // False beyond the last pair, so the test for a following neighbour needs no bound of its own.
    auto shortPair = [&](size_t i) {
        return i < pairs.size() &&
               std::fabs(Along(sorted[pairs[i].second]) - Along(sorted[pairs[i].first])) < border;
    };
    const double valueGap = TheProgramSettings().dimension.valueGap;
    const double over = CEntity::GetCurrentMMAmount();
    const double stack = TheProgramSettings().dimension.xspStandardPitch;
    for (size_t i = 0; i < pairs.size(); ++i) {
        CDoublePoint a = sorted[pairs[i].first];
        CDoublePoint b = sorted[pairs[i].second];
        // Just the position along the axis is kept; both measured points move to the leader level.
        if (flat) {
            a = Make(Along(a), Across(leader));
            b = Make(Along(b), Across(leader));
        }
        const CDoublePoint linePoint = Make((Along(a) + Along(b)) / 2.0, line);
        CMeasurement* m = NewDimension(a, b, linePoint, m_bVertical);
        if (m == nullptr) {
            continue;
        }
        m->m_Text.SetPoint(m_bVertical ? CDoublePoint(linePoint.x - valueGap, linePoint.y)
                                       : CDoublePoint(linePoint.x, linePoint.y + valueGap));
        // The shorter of both distances: a line at 50 over points at 10 and 30 gives 20.
        m->m_dHeight = std::min(std::fabs(line - Across(a)), std::fabs(line - Across(b)));
        if (layout == 0 && shortPair(i)) {
            // A dot where a short neighbour follows; other ends keep the mark.
            if (i > 0 && shortPair(i - 1))
                m->m_bOuterArrow1 = 1;
            if (shortPair(i + 1))
                m->m_bOuterArrow2 = 1;
        }
        // The cumulative layouts put the value at the far end b, turned across the line and past
        // it by over, instead of in the middle.
        if (layout == 3 || layout == 4) {
            m->m_dChgVal = 0.0;
            if (m_bVertical) {
                m->m_Text.m_dAngle = 0.0;
                m->m_Text.SetPoint(CDoublePoint(above ? line + over : line - over, b.y));
            } else {
                m->m_Text.m_dAngle = 90.0;
                m->m_Text.SetPoint(CDoublePoint(b.x, above ? line + over : line - over));
            }
            m->m_Text.m_nPosiH = above ? 1 : 2;
            if (layout == 4) {
                m->m_Text.m_nPosiV = 0;
            }
            m->m_bOuterArrow1 = 1;
        }
        AddEntity(*this, m, false);
        // With line at 50 and a stack of 8, the dimensions lie at 50, 58, 66 above the points, or
        // at 50, 42, 34 below them.
        if (layout == 1 || layout == 2) {
            line += above ? stack : -stack;
        }
    }
    SendToToolView(*this, WM_COMMAND, VC_COMMIT, 0);
    return 1;
}

// In flat mode placing takes two steps back: first the leader point, then the placing itself. The
// collected points stay, and m_nPoints, set to 0 for placing, gets their count again.
int CPDMeasureXPoints::Back()
{
    if (m_bArea) {
        m_bArea = 0;
        SendToToolView(*this, VM_BAND_DROP, 1, 0);
    } else if (m_bPlacing) {
        if (!WaitsForLeader()) {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
        }
        if (IsFlat() && m_bLeaderGiven) {
            m_bLeaderGiven = 0;
        } else {
            m_bPlacing = 0;
            m_nPoints = m_nMarkCount;
        }
    } else {
        if (m_nMarkCount == 0) {
            return 0;
        }
        RemoveMarkPoint(m_nMarkCount - 1);
    }
    Start();
    return 1;
}

int CPDMeasureXPoints::Cancel()
{
    // Each Back takes one step away; the steps are bounded by the points.
    for (int i = 0; i < kCommandPointCapacity + 8 && Back(); ++i) {
    }
    return 1;
}

void CPDMeasureXPoints::OnKeyDown(UINT key, UINT)
{
    if (key == 8) {
        Back();
        return;
    }
    if (key != 32 || !m_bPlacing || WaitsForLeader() || m_pRubberBand == nullptr) {
        return;
    }
    // Erased in the old layout before the change, then drawn in the new one; the cycle runs 0, 1,
    // 2, 3, 4 and back to 0.
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    m_pRubberBand->m_nLayout = (m_pRubberBand->m_nLayout + 1) % 5;
    PointerMoved(*this);
}

int CPDMeasureXPoints::WantsSnap()
{
    if (m_bPlacing) {
        return 1;
    }
    return !ShiftHeld() && !m_bArea ? CPDFunc::WantsSnap() : 0;
}

int CPDMeasureXPoints::HasInput() { return m_nMarkCount > 0 || m_bPlacing || m_bArea ? 1 : 0; }

// Not while placing: the view's decide point is no placement.
int CPDMeasureXPoints::CanDecide() { return !m_bPlacing && !m_bArea && m_nMarkCount > 1 ? 1 : 0; }

int CPDMeasureXPoints::OnDoubleClick() { return !m_bPlacing && m_nMarkCount > 0 ? 1 : 0; }

// Keeps just the preview in step with the key; the final click reads CtrlHeld itself.
void CPDMeasureXPoints::OnCtrlDown()
{
    if (m_pRubberBand == nullptr || !m_bPlacing) {
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_pRubberBand->m_bNoPitch = 1;
    PointerMoved(*this);
}

void CPDMeasureXPoints::OnCtrlUp()
{
    if (m_pRubberBand == nullptr || !m_bPlacing) {
        return;
    }
    SendToToolView(*this, VM_BAND_ERASE, 0, 0);
    m_pRubberBand->m_bNoPitch = 0;
    PointerMoved(*this);
}

int CPDMeasureXPoints::EscapeCancels() { return !m_bPlacing && !m_bArea ? 1 : 0; }

CString CPDMeasureXPoints::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    // The height is shown while it is bound to the pitch; otherwise the pointer position is.
    if (m_bPlacing && !WaitsForLeader() && m_pRubberBand != nullptr && !m_pRubberBand->m_bNoPitch) {
        text = FormatHeightStatus(m_pRubberBand->m_dOffset);
    } else if (point != nullptr) {
        text = FormatPointStatus(*point);
    }
    return text;
}
