// Dimensions over the view's marked points (modes 42 horizontal, 43
// vertical): extension lines to the pointer's level, snapped to whole
// dimension heights, in one line or stacked.

#include "commands/RubberBand.h"

#include "commands/DimensionCore.h"
#include "outside/entcore/Entity.h"
#include "platform/gdi/DC.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Works for both modes by naming coordinates along and across the dimension line: for mode 43
// along is y and across is x, for mode 42 the reverse. The level of the dimension line is fixed
// first, then the extension lines and the line or stack are drawn to it.
void CRubberBand::DrawMarkedDimensions(CDC* dc, CPoint client)
{
    if (m_pMarkPoints == nullptr || m_nMarkCount < 2) {
        return;
    }
    const bool vertical = m_nMode == 43;
    // World and client coordinates along the dimension line and across it.
    auto worldAcross = [&](const CDoublePoint& p) { return vertical ? p.x : p.y; };
    auto clientAlong = [&](CPoint p) { return vertical ? p.y : p.x; };
    auto clientAcross = [&](CPoint p) { return vertical ? p.x : p.y; };
    auto make = [&](int along, int across) { return vertical ? CPoint(across, along) : CPoint(along, across); };

    CDoublePoint pointer = ToWorld(client);
    const double pointerAcross = worldAcross(pointer);
    // Unless m_bFlat is set, the pointer must lie strictly to one side of all the points. With
    // points at heights 10 and 20 a pointer at 15 draws nothing and one at 25 goes on; a pointer
    // level with a point counts for neither side.
    if (!m_bFlat) {
        int above = 0;
        int below = 0;
        for (int i = 0; i < m_nMarkCount; ++i) {
            const double d = pointerAcross - worldAcross(m_pMarkPoints[i]);
            above += d > 0.0 ? 1 : 0;
            below += d < 0.0 ? 1 : 0;
        }
        if (above != m_nMarkCount && below != m_nMarkCount) {
            return;
        }
    }
    if (!m_bNoPitch) {
        // The distance is measured from m_ptLevel in the flat case, otherwise from the marked
        // point nearest to the pointer.
        CDoublePoint ref = m_ptLevel;
        if (!m_bFlat) {
            ref = m_pMarkPoints[0];
            for (int i = 1; i < m_nMarkCount; ++i) {
                if (std::fabs(pointerAcross - worldAcross(m_pMarkPoints[i])) <
                    std::fabs(pointerAcross - worldAcross(ref))) {
                    ref = m_pMarkPoints[i];
                }
            }
        }
        const double distance = std::fabs(pointerAcross - worldAcross(ref));
        m_dOffset = RoundToPitch(CEntity::GetCurrentMMHeight(), distance);
        // The rounded distance has no sign, so the pointer's side is put back here. With the
        // reference at 20 and an offset of 30 the level is 50 or -10.
        const double level = worldAcross(ref) + (pointerAcross >= worldAcross(ref) ? m_dOffset : -m_dOffset);
        (vertical ? pointer.x : pointer.y) = level;
    }
    const int level = clientAcross(ToClient(pointer));
    const int k = LengthToClient(CEntity::GetCurrentMMAmount());
    const int flatAcross = clientAcross(ToClient(m_ptLevel));

    std::vector<CPoint> points;
    for (int i = 0; i < m_nMarkCount; ++i) {
        points.push_back(ToClient(m_pMarkPoints[i]));
    }
    // The start of a point's extension line.
    auto from = [&](CPoint p) { return m_bFlat ? make(clientAlong(p), flatAcross) : p; };

    if (m_nLayout == 1 || m_nLayout == 2) {
        // A copy is sorted, so the marked points keep their own order.
        std::vector<CDoublePoint> sorted(m_pMarkPoints, m_pMarkPoints + m_nMarkCount);
        std::sort(sorted.begin(), sorted.end(), [&](const CDoublePoint& a, const CDoublePoint& b) {
            return vertical ? a.y < b.y : a.x < b.x;
        });
        std::vector<CPoint> s;
        for (const CDoublePoint& p : sorted) {
            s.push_back(ToClient(p));
        }
        const int n = static_cast<int>(s.size());
        const int t = LengthToClient(TheProgramSettings().dimension.xspStandardPitch);
        const int away = level < clientAcross(s[0]) ? -1 : 1;
        // Chooses which end of the sorted points all the stacked dimensions start from. Layout 1
        // takes the smallest x, or the largest y for vertical dimensions; layout 2 takes the
        // opposite end.
        const bool fromFirst = vertical ? m_nLayout == 2 : m_nLayout == 1;
        const CPoint base = fromFirst ? s[0] : s[n - 1];
        // The base line must reach the outermost of the n - 1 levels. With four points, level 100,
        // t 20, k 5 and away 1, the dimension lines lie at 100, 120 and 140 and this line ends at
        // 145.
        SegmentUnclipped(dc, base, make(clientAlong(base), level + away * ((n - 2) * t + k)));
        for (int j = 1; j < n; ++j) {
            const CPoint p = fromFirst ? s[j] : s[n - 1 - j];
            SegmentUnclipped(dc, from(p), make(clientAlong(p), level + away * ((j - 1) * t + k)));
            const int at = level + away * (j - 1) * t;
            SegmentUnclipped(dc, make(clientAlong(p), at), make(clientAlong(base), at));
        }
        return;
    }

    int low = clientAlong(points[0]);
    int high = low;
    for (CPoint p : points) {
        const CPoint start = from(p);
        // The extension line overshoots the level by k, away from its start.
        const int far = level >= clientAcross(start) ? 1 : -1;
        SegmentUnclipped(dc, start, make(clientAlong(p), level + far * k));
        low = std::min(low, clientAlong(p));
        high = std::max(high, clientAlong(p));
    }
    SegmentUnclipped(dc, make(low, level), make(high, level));
    if (m_nLayout == 3 || m_nLayout == 4) {
        const int far = level >= clientAcross(from(points[0])) ? 1 : -1;
        // Layouts 3 and 4 add an arrow beside the line, half as long as the span and centred on
        // it. For a span from 100 to 300 it runs from 150 to 250, with its tip at 250 in layout 3
        // and at 150 in layout 4.
        const int across = level + far * (k + 10);
        const int mid = (low + high) / 2;
        const int w = (high - low) / 4;
        SegmentUnclipped(dc, make(mid - w, across), make(mid + w, across));
        const int tip = m_nLayout == 3 ? mid + w : mid - w;
        const int back = m_nLayout == 3 ? -10 : 10;
        SegmentUnclipped(dc, make(tip + back, across - 10), make(tip, across));
        SegmentUnclipped(dc, make(tip + back, across + 10), make(tip, across));
    }
}
