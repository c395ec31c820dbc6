// Previews built from temporary entities: the flow outline (mode 44), the
// text being placed (45), the circuit-grid row range (64), a new connect
// line through its points (66), a new leader (67) and leaders whose points
// are moved (70). Temporary entities and copies are deleted before the
// drawing returns.

#include "commands/RubberBand.h"

#include "commands/CommandMessages.h"
#include "commands/PresetAttributes.h"
#include "common/CircuitLineDefaults.h"
#include "common/MarkOutlines.h"
#include "common/PageGrid.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/View.h"
#include "platform/core/ObList.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds short-lived entities from the points in m_ptWorld, or duplicates of existing ones, and
// passes them to the renderer so that the preview looks like the finished object. DrawEntityShape
// selects the shape by m_nMode. For connect lines and leaders, m_nCount is the index of the last
// point in m_ptWorld, so index 0 is the start and there are m_nCount further points. The flow
// outline and the grid row range are drawn straight to the device context without the renderer.
// Orthogonal leader moves write the corrected point back to m_ptWorld.
constexpr int kEntityBandColour = 20;
constexpr UINT kPointOnConnection = 33298;  // view: -1 when no line lies at the point
constexpr int kLeaderPreset = 2;             // the fixed attributes of leaders

// The leg's end follows its start's y (mostly horizontal) or x.
CDoublePoint OrthogonalEnd(const CDoublePoint& start, const CDoublePoint& end, bool& horizontal)
{
    // A tie counts as horizontal: from (0, 0) to (5, 5) the leg ends at (5, 0).
    horizontal = std::fabs(end.y - start.y) <= std::fabs(end.x - start.x);
    return horizontal ? CDoublePoint(end.x, start.y) : CDoublePoint(start.x, end.y);
}

}  // namespace

BOOL CRubberBand::IsConnectionAt(const CDoublePoint& world) const
{
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr)
        return FALSE;
    // The message carries the address of this local copy. That works because SendMessage returns
    // only after the view has handled it; a posted message would outlive the variable.
    CDoublePoint at = world;
    return m_pView->SendMessage(kPointOnConnection, reinterpret_cast<WPARAM>(&at), 0) != -1 ? TRUE : FALSE;
}

BOOL CRubberBand::DrawEntityShape(CDC* dc, CPoint s, CPoint c)
{
    switch (m_nMode) {
    case 44:
        DrawFlowOutline(dc, ToWorld(s), ToWorld(c));
        return TRUE;
    case 45:
        DrawTextAtPointer(dc, ToWorld(c));
        return TRUE;
    case 47: case 48:
        DrawCircuitShape(dc);
        return TRUE;
    case 64:
        DrawGridRowRange(dc);
        return TRUE;
    case 66:
        DrawNewConnectLine(dc);
        return TRUE;
    case 67:
        DrawNewLeader(dc);
        return TRUE;
    case 70:
        DrawMovedLeaders(dc);
        return TRUE;
    default:
        return FALSE;
    }
}

void CRubberBand::DrawFlowOutline(CDC* dc, const CDoublePoint& from, const CDoublePoint& to)
{
    int count = 0;
    // The returned array belongs to this method and is freed with delete[] by the unique_ptr. The
    // outline has count - 1 segments, so it closes only if its last point repeats the first.
    std::unique_ptr<CDoublePoint[]> points(MakeFlowShapePoints(from, to, CEntity::m_dCurrentFlowRatio,
                                                                CEntity::m_dCurrentFlowArcRectRatio,
                                                                CEntity::m_nCurrentFlowKind, &count));
    if (!points || count < 2)
        return;
    for (int i = 0; i + 1 < count; ++i)
        SegmentUnclipped(dc, ToClient(points[i]), ToClient(points[i + 1]));
}

// The text being placed, built about the origin, moved to the pointer.
void CRubberBand::DrawTextAtPointer(CDC* dc, const CDoublePoint& pointer)
{
    if (m_pRenderer == nullptr || m_pText == nullptr)
        return;
    std::unique_ptr<CText> moved(static_cast<CText*>(m_pText->Duplicate()));
    if (!moved)
        return;
    // The origin of m_pText is an offset from the pointer: (-10, 5) with a pointer at (100, 50)
    // gives (90, 55). Moving the duplicate keeps that offset unchanged; moving m_pText itself
    // would add up the pointer positions.
    moved->m_ptOrigin = CDoublePoint(m_pText->m_ptOrigin.x + pointer.x, m_pText->m_ptOrigin.y + pointer.y);
    m_pRenderer->DrawEntity(dc, moved.get(), -1);
}

// Highlights whole rows between the row of the first point and the row of the pointer. Nothing is
// shown unless both points fall on a grid cell.
void CRubberBand::DrawGridRowRange(CDC* dc)
{
    if (m_pPageInfo == nullptr || m_nCount < 1)
        return;
    const CPageInfo& page = *m_pPageInfo;
    double x1 = m_ptWorld[0].x, y1 = m_ptWorld[0].y;
    double x2 = m_ptWorld[m_nCount].x, y2 = m_ptWorld[m_nCount].y;
    WORD r1 = 0, r2 = 0, column = 0;
    if (GetPageCellAtPoint(page, x1, y1, r1, column) != 0 || GetPageCellAtPoint(page, x2, y2, r2, column) != 0)
        return;
    if (r1 > r2)
        std::swap(r1, r2);
    // In layout 1 the number of cells along a row comes from rowCount, in the other layouts from
    // columnCount.
    const int lastColumn = (page.gridLayout == 1 ? page.rowCount : page.columnCount) - 1;
    if (lastColumn < 0)
        return;
    const int halfX = page.columnPitch / 2;
    const int halfY = page.rowPitch / 2;
    CBrush brush(RGB(127, 0, 127));
    CBrush* oldBrush = dc->SelectObject(&brush);
    auto fill = [&](WORD from, WORD to) {
        CDoublePoint a, b;
        if (!GetPageCellPoint(page, from, 0, a) || !GetPageCellPoint(page, to, static_cast<WORD>(lastColumn), b))
            return;
        // The cell points are widened by half a pitch on each side so that the box covers the
        // outer cells in full. The halves are integers, so a pitch of 25 adds 12.
        const CDoublePoint low(std::min(a.x, b.x) - halfX, std::min(a.y, b.y) - halfY);
        const CDoublePoint high(std::max(a.x, b.x) + halfX, std::max(a.y, b.y) + halfY);
        CRect box(ToClient(low), ToClient(high));
        // Converting from world to client can swap top and bottom, and PatBlt below is given a
        // width and height that should be positive.
        box.NormalizeRect();
        // PATINVERT combines brush and screen by XOR, so filling the same box a second time
        // restores the picture.
        dc->PatBlt(box.left, box.top, box.Width(), box.Height(), PATINVERT);
    };
    const WORD split = page.leftRows;
    // In layout 2 a range that crosses leftRows is filled as two boxes, since one box spanned by
    // the first and last row would not follow the two blocks. With leftRows 10, rows 7 to 12
    // become 7 to 9 and 10 to 12.
    if (page.gridLayout == 2 && split > 0 && r1 < split && r2 >= split) {
        fill(r1, static_cast<WORD>(split - 1));
        fill(split, r2);
    } else {
        fill(r1, r2);
    }
    // The brush is destroyed at the end of the method and must not be selected in the device
    // context at that moment.
    dc->SelectObject(oldBrush);
}

// Draws one CElecLine per leg, from each stored point to the next, the last one ending at the
// pointer. A leg starts at its stored point and not at the squared end of the leg before, so the
// legs join only where the stored points are already level or plumb.
void CRubberBand::DrawNewConnectLine(CDC* dc)
{
    if (m_pRenderer == nullptr || m_nCount < 1)
        return;
    const CProgramSettings::ShapeEl& shapes = TheProgramSettings().shapeEl;
    for (int i = 0; i < m_nCount; ++i) {
        const bool last = i + 1 == m_nCount;
        const CDoublePoint& start = m_ptWorld[i];
        bool horizontal = true;
        const CDoublePoint end = OrthogonalEnd(start, m_ptWorld[i + 1], horizontal);
        // The leg to the pointer shows only once it has length.
        if (last && end == start)
            continue;
        CElecLine leg;
        leg.m_nLineKind = 1;
        // The defaults go in before the geometry and the end settings, so that the values set
        // below win, and m_nPitchT can be taken from pitches that are already filled in.
        SetCircuitLineDefaults2(leg);
        leg.m_ptStart = start;
        leg.m_ptEnd = end;
        leg.m_bHorizontal = horizontal ? 1 : 0;
        // Inner joints are marked on both legs that meet there. With three legs, the first has its
        // end marked, the second both sides and the third its start; the two outer ends get a
        // shape instead.
        if (i > 0)
            leg.m_nPatternStart = 1234;
        if (!last) {
            leg.m_nPatternEnd = 1234;
            leg.m_nPitchT = horizontal ? leg.m_nPitchX : leg.m_nPitchY;
        }
        if (i == 0)
            leg.m_nShapeStart = IsConnectionAt(start) ? shapes.startOl : shapes.start;
        if (last)
            leg.m_nShapeEnd = IsConnectionAt(m_ptWorld[m_nCount]) ? shapes.endOl : shapes.end;
        m_pRenderer->DrawEntity(dc, &leg, -1);
    }
}

void CRubberBand::DrawNewLeader(CDC* dc)
{
    if (m_pRenderer == nullptr || m_nCount < 1)
        return;
    CArrow leader;
    // Drawn as the leader command will make it: with the leaders' preset.
    ApplyPresetAttributes(&leader, kLeaderPreset);
    leader.m_nStyle = 2;
    leader.m_nArrowKind = m_nArrowStyle;
    leader.m_ptStart = m_ptWorld[0];
    leader.m_nCount = static_cast<WORD>(m_nCount);
    // Holds the points after the start, which is stored separately: an m_nCount of 2 copies
    // m_ptWorld[1] and m_ptWorld[2].
    leader.m_pPoints = new CDoublePoint[m_nCount];
    std::copy(m_ptWorld + 1, m_ptWorld + 1 + m_nCount, leader.m_pPoints);
    m_pRenderer->DrawEntity(dc, &leader, kEntityBandColour);
}

void CRubberBand::DrawMovedLeaders(CDC* dc)
{
    if (m_pRenderer == nullptr || m_pEntities == nullptr || m_nCount < 1)
        return;
    auto draw = [&](std::unique_ptr<CArrow> copy) { m_pRenderer->DrawEntity(dc, copy.get(), kEntityBandColour); };
    auto copyOf = [](const CArrow& a) { return std::unique_ptr<CArrow>(static_cast<CArrow*>(a.Duplicate())); };
    if (m_nArrowEdit == 0) {
        // Every leader's last vertex goes to the pointer along one axis.
        for (POSITION pos = m_pEntities->GetHeadPosition(); pos;) {
            auto* leader = dynamic_cast<CArrow*>(static_cast<CObject*>(m_pEntities->GetNext(pos)));
            if (leader == nullptr || leader->m_nType != ENTITY_ARROW || leader->m_nCount == 0
                || leader->m_pPoints == nullptr)
                continue;
            std::unique_ptr<CArrow> copy = copyOf(*leader);
            CDoublePoint& vertex = copy->m_pPoints[copy->m_nCount - 1];
            // The locked coordinate is taken from each leader's own vertex and the free one stays
            // the pointer's, so all the vertices end on a common level or plumb line. With
            // m_bOrtho set, vertices (10, 5) and (30, 8) and a pointer at (50, 40) become (10, 40)
            // and (30, 40).
            if (m_bOrtho)
                m_ptWorld[1].x = vertex.x;
            else
                m_ptWorld[1].y = vertex.y;
            // Measured before the vertex is overwritten, so that the text can move by the same
            // amount and keep its distance from the leader's end.
            const CDoublePoint shift(m_ptWorld[1].x - vertex.x, m_ptWorld[1].y - vertex.y);
            vertex = m_ptWorld[1];
            copy->m_Text.m_ptOrigin = CDoublePoint(copy->m_Text.m_ptOrigin.x + shift.x,
                                                   copy->m_Text.m_ptOrigin.y + shift.y);
            draw(std::move(copy));
        }
        return;
    }
    // The remaining edits concern a single leader; with any other number of entities nothing is
    // drawn.
    if (m_pEntities->GetCount() != 1)
        return;
    auto* leader = dynamic_cast<CArrow*>(static_cast<CObject*>(m_pEntities->GetHead()));
    if (leader == nullptr)
        return;
    if (m_bOrtho && m_nCount >= 1) {
        // Onto the level through the point before only when it runs more
        // than it rises; a tie goes to the vertical.
        CDoublePoint& moving = m_ptWorld[m_nCount];
        const CDoublePoint& before = m_ptWorld[m_nCount - 1];
        if (std::fabs(moving.y - before.y) < std::fabs(moving.x - before.x))
            moving.y = before.y;
        else
            moving.x = before.x;
    }
    std::unique_ptr<CArrow> copy = copyOf(*leader);
    if (m_nArrowEdit == 1) {
        copy->m_ptStart = m_ptWorld[1];
    } else if (m_nArrowEdit == 2 && m_nArrowVertex >= 0 && m_nArrowVertex < copy->m_nCount
               && copy->m_pPoints != nullptr) {
        CDoublePoint& vertex = copy->m_pPoints[m_nArrowVertex];
        const CDoublePoint shift(m_ptWorld[1].x - vertex.x, m_ptWorld[1].y - vertex.y);
        vertex = m_ptWorld[1];
        // The text hangs on the last vertex, so moving the start or an inner vertex leaves it in
        // place.
        if (m_nArrowVertex == copy->m_nCount - 1)
            copy->m_Text.m_ptOrigin = CDoublePoint(copy->m_Text.m_ptOrigin.x + shift.x,
                                                   copy->m_Text.m_ptOrigin.y + shift.y);
    }
    draw(std::move(copy));
}
